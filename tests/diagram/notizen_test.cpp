/*
 * Exercises CNotizen, the time-sorted list of notes with a modified flag. Add, SetNotiz and Delete
 * keep the notes ordered by date and time, with equal times kept in the order they were added.
 * Save writes a byte image, which the tests compare with hex literals, and then clears the flag.
 * Load replaces whatever the list held and reports one of the Load* results. The helpers build
 * notes on days of one month and the expected bytes, and every file lives in a TTempDir, so each
 * test starts from an empty folder.
 */
#include "asserts.h"
#include "notizen.h"
#include "testfiles.h"
#include "xmlsettings.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/filename.h>

namespace {

// Bytes that open every file; the LoadResults cases change only its last two bytes to get versions
// 0 and 2, and cut it short or alter its start to get damaged files.
const char* const Head = "51 56 5F 44 41 42 52 45 4C 5F 4E 4F 54 45 50 41 44 5F  01 00";
// 2024-05-01 10:20:30, category 2, node 5, author "Jörg", text "Pumpe\r\ngetauscht".
const char* const Record1 =
    "4E 3E 3E 3E  E8 07 05 01  0A 14 1E  02 05"
    "  05 00 00 00  4A C3 B6 72 67"
    "  10 00 00 00  50 75 6D 70 65 0D 0A 67 65 74 61 75 73 63 68 74";
// 2024-05-02 08:00:00, category 0, no node, empty author and text.
const char* const Record2 = "4E 3E 3E 3E  E8 07 05 02  08 00 00  00 00  00 00 00 00  00 00 00 00";

// The bytes without the last n.
std::vector<uint8_t> Cut(std::vector<uint8_t> bytes, size_t n)
{
    // n must not exceed the size, since the subtraction is unsigned; the vector comes in by value,
    // so the caller's bytes stay as they were.
    bytes.resize(bytes.size() - n);
    return bytes;
}

// A note on day tag of the month the tests use, at std:min:sek; every field but the time and text
// is left as the TNotiz constructor sets it. Record2 is the saved form of Notiz(2, 8, 0, 0).
TNotiz Notiz(int tag, int std, int min, int sek, const char* text = "")
{
    TNotiz n(TDatumUhrzeit(TDatum(tag, 5, 2024), TUhrzeit(std, min, sek)));
    n.m_Text = wxString::FromUTF8(text);
    return n;
}

TNotiz Notiz1()
{
    // The note that Record1 holds, so Save's output and Load's fields can both be checked against
    // that literal.
    TNotiz n = Notiz(1, 10, 20, 30, "Pumpe\r\ngetauscht");
    n.m_Kategorie = 2;
    n.m_CanKnoten = 5;
    // Spelled as UTF-8 escapes so the author matches Record1's bytes whatever character set the
    // compiler uses for plain literals.
    n.m_Autor = wxString::FromUTF8("J\xC3\xB6rg");
    return n;
}

// Texts of all notes in index order, which is how the tests check where notes ended up.
std::vector<wxString> Texts(const CNotizen& notizen)
{
    std::vector<wxString> texts;
    for (int i = 0; i < notizen.GetAnzNotizen(); ++i)
        texts.push_back(notizen[i].m_Text);
    return texts;
}

} // namespace

TEST(Notizen, SaveWritesTheExactFile)
{
    TTempDir dir;
    CNotizen notizen;
    // The later note is added first, yet Record1 comes before Record2 in the expected file: Add
    // sorts by time and Save writes in index order.
    notizen.Add(Notiz(2, 8, 0, 0));
    notizen.Add(Notiz1());
    ASSERT_TRUE(notizen.IsModified());
    ASSERT_TRUE(notizen.Save(dir.File("Notes.log")));
    EXPECT_FALSE(notizen.IsModified());
    EXPECT_EQ(ReadBytes(dir.File("Notes.log")), HexBytes({Head, Record1, Record2}));
    // Only the file itself is left behind.
    wxArrayString files;
    wxDir::GetAllFiles(dir.Path(), &files);
    EXPECT_EQ(files.size(), 1u);

    CNotizen loaded;
    // The loaded fields must round-trip every value Notiz1 set, and a clean load into a fresh list
    // leaves it unmodified.
    ASSERT_EQ(loaded.Load(dir.File("Notes.log")), LoadOk);
    ASSERT_EQ(loaded.GetAnzNotizen(), 2);
    const TNotiz& n = loaded[0];
    EXPECT_EQ(n.m_Datum, TDatum(1, 5, 2024));
    EXPECT_EQ(n.m_Uhrzeit.GetMsOfDay(), TUhrzeit(10, 20, 30).GetMsOfDay());
    EXPECT_EQ(n.m_Kategorie, 2);
    EXPECT_EQ(n.m_CanKnoten, 5);
    EXPECT_EQ(n.m_Autor, wxString::FromUTF8("J\xC3\xB6rg"));
    EXPECT_EQ(n.m_Text, "Pumpe\r\ngetauscht");
    EXPECT_TRUE(loaded[1].m_Autor.empty());
    EXPECT_TRUE(loaded[1].m_Text.empty());
    EXPECT_FALSE(loaded.IsModified());
}

TEST(Notizen, LoadResults)
{
    struct TCase {
        const char* name;
        std::vector<uint8_t> bytes;
        int result;
        int anz;  // notes loaded
    };
    // Each case gives a file image, the result Load must report and how many notes it keeps. Up to
    // three bytes after the last full record are ignored and the load is fine. Version 0 still
    // loads, version 2 gives LoadTooNew with no notes, and anything wrong in the header loads
    // nothing. Damage after the header keeps every note read before it, so the cut-record case
    // keeps Record2.
    const std::vector<TCase> cases = {
        {"magic and version only", HexBytes({Head}), LoadOk, 0},
        {"one stray byte", HexBytes({Head, Record1, "4E"}), LoadOk, 1},
        {"three stray bytes", HexBytes({Head, Record1, Record2, "4E 3E 3E"}), LoadOk, 2},
        {"version 0", HexBytes({"51 56 5F 44 41 42 52 45 4C 5F 4E 4F 54 45 50 41 44 5F 00 00", Record1}), LoadOk, 1},
        {"version 2", HexBytes({"51 56 5F 44 41 42 52 45 4C 5F 4E 4F 54 45 50 41 44 5F 02 00", Record1}), LoadTooNew, 0},
        {"empty file", {}, LoadDamaged, 0},
        {"short magic", HexBytes({"51 56 5F 44 41"}), LoadDamaged, 0},
        {"other magic", HexBytes({"51 56 5F 44 41 42 52 45 4C 5F 4C 4F 47 5F 46 49 4C 45 01 00"}), LoadDamaged, 0},
        {"one version byte", HexBytes({"51 56 5F 44 41 42 52 45 4C 5F 4E 4F 54 45 50 41 44 5F 01"}), LoadDamaged, 0},
        {"bad marker after a note", HexBytes({Head, Record1, "4E 3E 3E 3F", Record2}), LoadDamaged, 1},
        {"record cut in its fields", HexBytes({Head, Record1, "4E 3E 3E 3E E8 07 05"}), LoadDamaged, 1},
        {"record cut in its text", Cut(HexBytes({Head, Record2, Record1}), 3), LoadDamaged, 1},
        // A count of 4 GiB - 1 must not be allocated, just found damaged.
        {"text count beyond the file", HexBytes({Head, Record2, "4E 3E 3E 3E E8 07 05 01 0A 14 1E 02 05 FF FF FF FF 41"}),
         LoadDamaged, 1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TTempDir dir;
        WriteBytes(dir.File("Notes.log"), c.bytes);
        CNotizen notizen;
        // A note already in the list, so a count of 0 or 1 shows that Load discarded it rather
        // than appending.
        notizen.Add(Notiz(9, 0, 0, 0)); // replaced by the load
        EXPECT_EQ(notizen.Load(dir.File("Notes.log")), c.result);
        EXPECT_EQ(notizen.GetAnzNotizen(), c.anz);
        // Every result but LoadOk leaves the list flagged as modified, including a partial load
        // that kept notes.
        EXPECT_EQ(notizen.IsModified(), c.result != LoadOk);
    }
}

TEST(Notizen, MissingOrUnreadableFileLoadsNothingUnmodified)
{
    TTempDir dir;
    CNotizen notizen;
    notizen.Add(Notiz(9, 0, 0, 0));
    // A missing file empties the list and leaves it unmodified.
    EXPECT_EQ(notizen.Load(dir.File("Notes.log")), LoadMissing);
    EXPECT_EQ(notizen.GetAnzNotizen(), 0);
    EXPECT_FALSE(notizen.IsModified());
    // A folder at the file's name makes the path exist but not readable as a file, giving
    // LoadNoAccess instead of LoadMissing; the list is emptied here too and, unlike after a
    // damaged file, stays unmodified.
    ASSERT_TRUE(wxFileName::Mkdir(dir.File("Notes.log")));
    notizen.Add(Notiz(9, 0, 0, 0));
    EXPECT_EQ(notizen.Load(dir.File("Notes.log")), LoadNoAccess);
    EXPECT_EQ(notizen.GetAnzNotizen(), 0);
    EXPECT_FALSE(notizen.IsModified());
}

TEST(Notizen, RecordFieldsAreTakenAsStored)
{
    TTempDir dir;
    // Category 7 is none of the five and becomes 0; the node is kept.
    WriteBytes(dir.File("Notes.log"),
               HexBytes({Head, "4E 3E 3E 3E E8 07 05 01 0A 14 1E 07 3E 00 00 00 00 01 00 00 00 41"}));
    CNotizen notizen;
    ASSERT_EQ(notizen.Load(dir.File("Notes.log")), LoadOk);
    ASSERT_EQ(notizen.GetAnzNotizen(), 1);
    EXPECT_EQ(notizen[0].m_Kategorie, 0);
    EXPECT_EQ(notizen[0].m_CanKnoten, 62);
    EXPECT_EQ(notizen[0].m_Text, "A");
}

TEST(Notizen, EqualTimesKeepTheOrderOfAddingThroughSaveAndLoad)
{
    TTempDir dir;
    CNotizen notizen;
    notizen.Add(Notiz(1, 12, 0, 0, "b"));
    notizen.Add(Notiz(1, 9, 0, 0, "a"));
    notizen.Add(Notiz(1, 12, 0, 0, "c"));
    notizen.Add(Notiz(3, 0, 0, 0, "e"));
    // Add returns the new index: a at 9:00 is 0, b and c at 12:00 are 1 and 2, so d, equal in time
    // to both, goes after them at 3, ahead of e two days later.
    EXPECT_EQ(notizen.Add(Notiz(1, 12, 0, 0, "d")), 3);
    const std::vector<wxString> order = {"a", "b", "c", "d", "e"};
    EXPECT_EQ(Texts(notizen), order);

    // Loading back gives the same order, so equal times are not reordered by Save or Load.
    ASSERT_TRUE(notizen.Save(dir.File("Notes.log")));
    CNotizen loaded;
    ASSERT_EQ(loaded.Load(dir.File("Notes.log")), LoadOk);
    EXPECT_EQ(Texts(loaded), order);
}

TEST(Notizen, ChangingANote)
{
    CNotizen notizen;
    notizen.Add(Notiz(1, 9, 0, 0, "a"));
    notizen.Add(Notiz(2, 9, 0, 0, "b"));
    notizen.Add(Notiz(3, 9, 0, 0, "c"));
    // Cleared so that each later step can show whether it sets the flag.
    notizen.SetModified(false);

    // Only the text changes: the note keeps its place.
    EXPECT_EQ(notizen.SetNotiz(1, Notiz(2, 9, 0, 0, "B")), 1);
    // SetNotiz marks the list modified even when the note keeps its position.
    EXPECT_TRUE(notizen.IsModified());
    // Another time moves it.
    EXPECT_EQ(notizen.SetNotiz(1, Notiz(4, 0, 0, 0, "B")), 2);
    EXPECT_EQ(Texts(notizen), (std::vector<wxString>{"a", "c", "B"}));

    notizen.SetModified(false);
    // With three notes, index 3 is out of range: nothing is removed and the flag stays clear, as
    // the texts below confirm.
    notizen.Delete(3);
    EXPECT_FALSE(notizen.IsModified());
    notizen.Delete(0);
    EXPECT_TRUE(notizen.IsModified());
    EXPECT_EQ(Texts(notizen), (std::vector<wxString>{"c", "B"}));

    // FindFirstLater wants a time strictly after the given one: c sits exactly at day 3, 9:00, so
    // the answer is B at 1. At day 4, 0:00, B itself is not later, and -1 means none is.
    EXPECT_EQ(notizen.FindFirstLater(TDatumUhrzeit(TDatum(3, 5, 2024), TUhrzeit(9, 0, 0))), 1);
    EXPECT_EQ(notizen.FindFirstLater(TDatumUhrzeit(TDatum(4, 5, 2024), TUhrzeit(0, 0, 0))), -1);
}

TEST(Notizen, SwapExchangesNotesAndFlag)
{
    CNotizen a, b;
    a.Add(Notiz(1, 9, 0, 0, "a"));
    // b is cleared explicitly so that after the swap, a's clear flag can only have come from b.
    b.SetModified(false);
    a.Swap(b);
    EXPECT_EQ(a.GetAnzNotizen(), 0);
    EXPECT_FALSE(a.IsModified());
    EXPECT_EQ(Texts(b), std::vector<wxString>{"a"});
    EXPECT_TRUE(b.IsModified());
}

TEST(Notizen, FilterSelectsWholeDays)
{
    CNotizen notizen;
    TNotiz before = Notiz(30, 23, 59, 59, "before");
    // Set one month back, so this note on day 30 comes before all the others.
    before.m_Datum.m_Monat = 4;
    notizen.Add(before);
    notizen.Add(Notiz(1, 0, 0, 0, "first"));
    notizen.Add(Notiz(1, 23, 59, 59, "last"));
    notizen.Add(Notiz(2, 0, 0, 0, "after"));

    const auto texts = [&](const TNotizenFilter& f) {
        std::vector<wxString> t;
        for (int i : notizen.GetNotizIndices(f))
            t.push_back(notizen[i].m_Text);
        return t;
    };
    TNotizenFilter filter;
    // A default filter selects every note, in index order.
    EXPECT_EQ(texts(filter), (std::vector<wxString>{"before", "first", "last", "after"}));
    // A single-day range takes the whole day, from 0:00:00 to 23:59:59.
    filter.SetZeitraum(TDatum(1, 5, 2024), TDatum(1, 5, 2024));
    EXPECT_EQ(texts(filter), (std::vector<wxString>{"first", "last"}));
    // An empty start date leaves the range open below.
    filter.SetZeitraum(TDatum(), TDatum(1, 5, 2024));
    EXPECT_EQ(texts(filter), (std::vector<wxString>{"before", "first", "last"}));
    filter.SetZeitraum(TDatum(3, 5, 2024), TDatum(9, 5, 2024));
    EXPECT_TRUE(texts(filter).empty());
    {
        // A range that ends before it starts brings one assertion, and the filter keeps its
        // previous range.
        TExpectAsserts expect;
        filter.SetZeitraum(TDatum(2, 5, 2024), TDatum(1, 5, 2024));
        EXPECT_EQ(expect.Count(), 1);
    }
    EXPECT_EQ(filter.m_Von, TDatum(3, 5, 2024));
    EXPECT_EQ(filter.m_Bis, TDatum(9, 5, 2024));
    // Set directly, bypassing SetZeitraum; an empty end leaves the range open above, so only the
    // note of day 2 is taken.
    filter.m_Von = TDatum(2, 5, 2024);
    filter.m_Bis = TDatum();
    EXPECT_EQ(texts(filter), std::vector<wxString>{"after"});
    // An empty list gives no indices, even with a filter that would take everything.
    EXPECT_TRUE(CNotizen().GetNotizIndices(TNotizenFilter()).empty());
}

TEST(Notizen, FailedSaveKeepsTheOldFileAndTheFlag)
{
    TTempDir dir;
    const wxString path = dir.File("Notes.log");
    CNotizen notizen;
    notizen.Add(Notiz1());
    // The first save succeeds, and its bytes are the reference the failed save must not change.
    ASSERT_TRUE(notizen.Save(path));
    const std::vector<uint8_t> before = ReadBytes(path);

    // Two hundred notes with long texts make the new image far larger than the old file plus the
    // 100 bytes the limit allows.
    for (int i = 0; i < 200; ++i)
        notizen.Add(Notiz(2, 8, 0, 0, "a longer text that makes the file grow beyond the limit"));
    {
        // The disk fills up in the middle of the new notes.
        TFileSizeLimit limit(before.size() + 100);
        EXPECT_FALSE(notizen.Save(path));
    }
    // A failed Save leaves the flag set, the old file byte for byte as it was and no extra file in
    // the folder.
    EXPECT_TRUE(notizen.IsModified());
    EXPECT_EQ(ReadBytes(path), before);
    wxArrayString files;
    wxDir::GetAllFiles(dir.Path(), &files);
    EXPECT_EQ(files.size(), 1u);

    // A folder that does not exist makes Save fail too, again without clearing the flag.
    EXPECT_FALSE(notizen.Save(dir.File("missing/Notes.log")));
    EXPECT_TRUE(notizen.IsModified());
}

TEST(Notizen, CategoryNames)
{
    // InitNotizKategorien fills the table; an index past the last category gives an empty text.
    InitNotizKategorien();
    ASSERT_EQ(NotizKategorien.size(), size_t(AnzNotizKategorien));
    EXPECT_EQ(GetNotizKategorieTxt(0), "Kommentar");
    EXPECT_EQ(GetNotizKategorieTxt(4), "Parameter");
    EXPECT_EQ(GetNotizKategorieTxt(5), "");
}

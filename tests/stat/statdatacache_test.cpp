/*
 * Tests the per-year statistics cache: CStatCacheData loads one year's file from a folder, hands
 * out entry slots by period kind and date, encodes them back to bytes and saves. Expected files
 * are built from hex fragments: a header and version, then year, month and day sections, each
 * closed by an end byte. The tests cover byte-exact round trips, reading an older version,
 * rejecting damaged and foreign files, switching years, failed saves and slot lookup.
 */
#include "asserts.h"
#include "statdatacache.h"
#include "statzeitp.h"
#include "testfiles.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>

namespace {

// Magic and version together are 20 bytes, the length the cut cases use as the border between a
// foreign and a damaged file.
const char* const Magic = "51 56 5F 44 41 42 52 45 4C 5F 4C 47 53 5F 46 49 4C 45";
const char* const Version1 = "01 00";
// Section markers, each written with End even when the section is empty: 18 + 2 + 3 * (4 + 1)
// gives the 35-byte empty file.
const char* const SecY = "59 3E 3E 3E";
const char* const SecM = "4D 3E 3E 3E";
const char* const SecD = "44 3E 3E 3E";
const char* const End = "3C";

// Year entry: newest file 31.12.2024, modified 31.12.2024 23:59:58.500, 300 files
// back; three devices, the second without records.
const char* const YearEntry = "59  E8 07 0C 1F  E8 07 0C 1F  24 56 26 05  2C 01"
                              "  03  02  01 23 E8 03 00 00 C4 09 00 00  04 42 FF FF FF FF 05 00 00 00"
                              "  00  01  00 24 07 00 00 00 09 00 00 00";
// March: newest file 14.3.2024, modified 15.3.2024 08:15:00.007, 13 files back.
const char* const MarchEntry = "4D 03  E8 07 03 0E  E8 07 03 0F  A7 2F C5 01  0D 00"
                               "  01  01  01 23 E8 03 00 00 C4 09 00 00";
// Like MarchEntry with a day byte after the month and without the two span bytes. It is what
// MarchEntryObj(0) encodes to in the day section.
const char* const DayEntry = "44 03 0E  E8 07 03 0E  E8 07 03 0F  A7 2F C5 01"
                             "  01  01  01 23 E8 03 00 00 C4 09 00 00";

// The complete file with one entry in every section, exactly as the round-trip test writes it.
std::vector<uint8_t> FullFile()
{
    return HexBytes({Magic, Version1, SecY, YearEntry, End, SecM, MarchEntry, End, SecD, DayEntry, End});
}

// Built without limits, matching what the read side yields (see the GetLimits check), so read
// entries compare equal to these.
TStatCacheMessw Rec(int index, int code, int32_t start, int32_t ende)
{
    TStatCacheMessw m;
    m.m_Index = index;
    m.m_Einheit = TEinheit(code, nullptr);
    m.m_Start = start;
    m.m_Ende = ende;
    return m;
}

// messw is indexed by device first, then holds that device's records.
std::unique_ptr<TStatCacheZeitp> Entry(TDatum newest, TDatumUhrzeit zeit, int span,
                                       std::vector<std::vector<TStatCacheMessw>> messw)
{
    auto e = std::make_unique<TStatCacheZeitp>();
    e->m_NewestDatum = newest;
    e->m_NewestZeit = zeit;
    e->m_FileSpan = span;
    e->m_Messw = std::move(messw);
    return e;
}

// Object form of YearEntry; the empty middle vector is the device without records.
std::unique_ptr<TStatCacheZeitp> YearEntryObj()
{
    return Entry({31, 12, 2024}, {{31, 12, 2024}, {23, 59, 58, 500}}, 300,
                 {{Rec(1, 35, 1000, 2500), Rec(4, 66, -1, 5)}, {}, {Rec(0, 36, 7, 9)}});
}

// Span 13 for the month section; the day section writes no span, so 0 round-trips there.
std::unique_ptr<TStatCacheZeitp> MarchEntryObj(int span)
{
    return Entry({14, 3, 2024}, {{15, 3, 2024}, {8, 15, 0, 7}}, span, {{Rec(1, 35, 1000, 2500)}});
}

// Dereferences the slot directly, so kind and date must be valid; GetSlot returns nullptr for bad
// ones.
TStatCacheZeitp* Slot(CStatCacheData& cache, int kind, TDatum datum)
{
    return cache.GetSlot(kind, datum)->get();
}

// The cache file of the year in a fresh customer folder.
struct TCacheDir {
    TTempDir dir;
    // Not created here; Save makes the "stat" folder itself.
    wxString folder = dir.File("stat");
    wxString Path(int year) const { return folder + wxString::Format("/stat%d.lgs", year); }
};

} // namespace

TEST(StatCacheData, EmptyCacheIs35Bytes)
{
    TCacheDir d;
    CStatCacheData cache(d.folder);
    cache.Load(2024);
    // Save clears this mark, as checked next.
    cache.SetChanged();
    ASSERT_TRUE(cache.Save());  // creates the folder "stat"
    EXPECT_FALSE(cache.IsChanged());
    const std::vector<uint8_t> bytes = ReadBytes(d.Path(2024));
    EXPECT_EQ(bytes.size(), 35u);
    EXPECT_EQ(bytes, HexBytes({Magic, Version1, SecY, End, SecM, End, SecD, End}));
}

TEST(StatCacheData, WritesAndReadsEveryEntryKindByteExact)
{
    TCacheDir d;
    CStatCacheData cache(d.folder);
    cache.Load(2024);
    *cache.GetSlot(TStatZeitpArr::Jahre, {1, 1, 2024}) = YearEntryObj();
    *cache.GetSlot(TStatZeitpArr::Jahr, {1, 3, 2024}) = MarchEntryObj(13);
    *cache.GetSlot(TStatZeitpArr::Monat, {14, 3, 2024}) = MarchEntryObj(0);
    ASSERT_TRUE(cache.Save());
    EXPECT_EQ(ReadBytes(d.Path(2024)), FullFile());

    CStatCacheData back(d.folder);
    back.Load(2024);
    ASSERT_NE(Slot(back, TStatZeitpArr::Jahre, {1, 1, 2024}), nullptr);
    EXPECT_EQ(*Slot(back, TStatZeitpArr::Jahre, {1, 1, 2024}), *YearEntryObj());
    ASSERT_NE(Slot(back, TStatZeitpArr::Jahr, {1, 3, 2024}), nullptr);
    EXPECT_EQ(*Slot(back, TStatZeitpArr::Jahr, {1, 3, 2024}), *MarchEntryObj(13));
    // A week slot of a day is the same slot as the month-kind one, so the day entry reads back
    // under Woche.
    ASSERT_NE(Slot(back, TStatZeitpArr::Woche, {14, 3, 2024}), nullptr);
    EXPECT_EQ(*Slot(back, TStatZeitpArr::Woche, {14, 3, 2024}), *MarchEntryObj(0));
    // April has no entry, so its slot holds null.
    EXPECT_EQ(Slot(back, TStatZeitpArr::Jahr, {1, 4, 2024}), nullptr);
    // Re-encoding what was read reproduces the file byte for byte.
    EXPECT_EQ(back.Encode(), FullFile());

    // Only day entries: the year and month sections stay empty.
    CStatCacheData days(d.folder);
    // A year without a file loads empty.
    days.Load(2023);
    *days.GetSlot(TStatZeitpArr::Monat, {14, 3, 2023}) = MarchEntryObj(0);
    EXPECT_EQ(days.Encode(), HexBytes({Magic, Version1, SecY, End, SecM, End, SecD, DayEntry, End}));
}

TEST(StatCacheData, ReadingKeepsOnlyLogUnitsAndTheLastOfTwoEntries)
{
    TCacheDir d;
    wxMkdir(d.folder);
    // Unit 70 (a display form) reads as 0, 66 stays; the second March entry wins.
    std::string year = YearEntry;
    year.replace(year.find("04 42"), 5, "04 46");
    // A second March entry for the 15th with span 14 and a zero device count; as the later one it
    // replaces MarchEntry.
    const char* const march2 = "4D 03  E8 07 03 0F  E8 07 03 0F  A7 2F C5 01  0E 00  00";
    WriteBytes(d.Path(2024), HexBytes({Magic, "00 00", SecY, year.c_str(), End, SecM, MarchEntry, march2, End, SecD,
                                    End, "FF FF"}));  // version 0; anything after the end is ignored
    CStatCacheData cache(d.folder);
    cache.Load(2024);
    const TStatCacheZeitp* y = Slot(cache, TStatZeitpArr::Jahre, {1, 1, 2024});
    ASSERT_NE(y, nullptr);
    // The unit that is not a log unit comes back as keine, while the record itself is kept.
    EXPECT_EQ(y->FindMessw(0, 4)->m_Einheit.GetCode(), TEinheit::keine);
    EXPECT_EQ(y->FindMessw(0, 1)->m_Einheit.GetCode(), 35);
    EXPECT_EQ(y->FindMessw(0, 1)->m_Einheit.GetLimits(), nullptr);
    const TStatCacheZeitp* m = Slot(cache, TStatZeitpArr::Jahr, {1, 3, 2024});
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->m_NewestDatum, TDatum(15, 3, 2024));
    EXPECT_EQ(m->m_FileSpan, 14);
    // The winning entry's zero device count leaves no records.
    EXPECT_TRUE(m->m_Messw.empty());
}

// Damage after the version drops every entry and clears the changed mark; a file
// that is not a cache of this version leaves the mark as it was.
TEST(StatCacheData, DamagedAndForeignFilesLeaveTheCacheEmpty)
{
    const std::vector<uint8_t> full = FullFile();
    struct TCase {
        const char* what;
        std::vector<uint8_t> bytes;
        bool damaged;  // false: foreign
    };
    // Swaps month and day, the hex text after the "44 " marker.
    auto dayWith = [](const char* monthDay) {
        std::string e = DayEntry;
        e.replace(3, 5, monthDay);
        return HexBytes({Magic, Version1, SecY, End, SecM, End, SecD, e.c_str(), End});
    };
    // Swaps the month byte after the "4D " marker.
    auto monthWith = [](const char* month) {
        std::string e = MarchEntry;
        e.replace(3, 2, month);
        return HexBytes({Magic, Version1, SecY, End, SecM, e.c_str(), End, SecD, End});
    };
    std::string unsorted = YearEntry;
    // Turns the second record's index 4 into 1, so the first device's indexes no longer ascend.
    unsorted.replace(unsorted.find("04 42"), 2, "01");
    std::vector<TCase> cases = {
        {"version 2", HexBytes({Magic, "02 00", SecY, End, SecM, End, SecD, End}), false},
        {"other magic", HexBytes({"51 56 5F 44 41 42 52 45 4C 5F 4C 4F 47 5F 46 49 4C 45 01 00"}), false},
        {"year marker", HexBytes({Magic, Version1, "59 3E 3E 3C", YearEntry, End}), true},
        {"letter in year section", HexBytes({Magic, Version1, SecY, MarchEntry, End, SecM, End, SecD, End}), true},
        {"month 0", monthWith("00"), true},
        {"month 13", monthWith("0D"), true},
        {"day month 13", dayWith("0D 0E"), true},
        {"day 0", dayWith("03 00"), true},
        {"day 32", dayWith("01 20"), true},
        {"30 February", dayWith("02 1E"), true},
        {"unsorted records", HexBytes({Magic, Version1, SecY, unsorted.c_str(), End, SecM, End, SecD, End}), true},
    };
    // Every cut: within magic and version the file is foreign, after them damaged.
    for (size_t len = 0; len < full.size(); ++len)
        cases.push_back({"cut", std::vector<uint8_t>(full.begin(), full.begin() + len), len >= 20});

    TCacheDir d;
    wxMkdir(d.folder);
    for (size_t i = 0; i < cases.size(); ++i) {
        const TCase& c = cases[i];
        SCOPED_TRACE(testing::Message() << c.what << " " << c.bytes.size());
        WriteBytes(d.Path(2024), c.bytes);
        CStatCacheData cache(d.folder);
        // Marked before Load, so the mark afterwards tells whether Load cleared it: damage clears
        // it, a foreign file keeps it.
        cache.SetChanged();
        cache.Load(2024);
        // Only the empty 35 bytes remain, even for cuts late in the file, after year and month
        // entries were already read.
        EXPECT_EQ(cache.Encode().size(), 35u);
        EXPECT_EQ(cache.IsChanged(), !c.damaged);
        // The year is kept even when the file is rejected.
        EXPECT_EQ(cache.GetYear(), 2024);
    }
}

TEST(StatCacheData, LoadingAnotherYearDropsTheEntries)
{
    TCacheDir d;
    wxMkdir(d.folder);
    WriteBytes(d.Path(2024), FullFile());
    CStatCacheData cache(d.folder);
    cache.Load(2024);
    ASSERT_NE(Slot(cache, TStatZeitpArr::Jahre, {1, 1, 2024}), nullptr);
    cache.SetChanged();
    cache.Load(2025);  // no file: empty, the mark stays
    // The file name follows the loaded year.
    EXPECT_EQ(cache.GetFilename().GetFullName(), "stat2025.lgs");
    EXPECT_EQ(cache.Encode().size(), 35u);
    EXPECT_TRUE(cache.IsChanged());
}

TEST(StatCacheData, FailedSaveKeepsTheOldFileAndTheMark)
{
    TCacheDir d;
    CStatCacheData cache(d.folder);
    cache.Load(2024);
    ASSERT_TRUE(cache.Save());
    *cache.GetSlot(TStatZeitpArr::Jahre, {1, 1, 2024}) = YearEntryObj();
    cache.SetChanged();
    {
        // The full file is larger than 40 bytes, so writing it fails.
        TFileSizeLimit full(40);
        EXPECT_FALSE(cache.Save());
    }
    EXPECT_TRUE(cache.IsChanged());
    // The previous 35-byte file is still there unchanged.
    EXPECT_EQ(ReadBytes(d.Path(2024)).size(), 35u);
    wxArrayString files;
    wxDir::GetAllFiles(d.folder, &files);
    EXPECT_EQ(files.size(), 1u);  // no temporary file left behind

    // Only the folder "stat" is made, not a missing customer folder above it.
    CStatCacheData lost(d.dir.File("gone/stat"));
    lost.Load(2024);
    EXPECT_FALSE(lost.Save());
    EXPECT_FALSE(wxDirExists(d.dir.File("gone")));

    CStatCacheData noYear(d.folder);
    // Without a Load there is no year: Save fails with exactly one assertion.
    TExpectAsserts expect;
    EXPECT_FALSE(noYear.Save());
    EXPECT_EQ(expect.Count(), 1);
}

TEST(StatCacheData, SlotsByKind)
{
    CStatCacheData cache("x");
    // Week and month kinds both address day entries.
    EXPECT_EQ(cache.GetSlot(TStatZeitpArr::Woche, {5, 2, 2024}), cache.GetSlot(TStatZeitpArr::Monat, {5, 2, 2024}));
    // Year-kind slots are per month, whatever the day.
    EXPECT_EQ(cache.GetSlot(TStatZeitpArr::Jahr, {1, 2, 2024}), cache.GetSlot(TStatZeitpArr::Jahr, {9, 2, 2024}));
    EXPECT_NE(cache.GetSlot(TStatZeitpArr::Jahr, {1, 2, 2024}), cache.GetSlot(TStatZeitpArr::Jahr, {1, 3, 2024}));
    // Multi-year kind has one slot regardless of the date.
    EXPECT_EQ(cache.GetSlot(TStatZeitpArr::Jahre, {1, 1, 2020}), cache.GetSlot(TStatZeitpArr::Jahre, {5, 6, 2021}));
    TExpectAsserts expect;
    // An invalid kind, day 0 and month 13 each assert once and yield nullptr.
    EXPECT_EQ(cache.GetSlot(4, {1, 1, 2024}), nullptr);
    EXPECT_EQ(cache.GetSlot(TStatZeitpArr::Woche, {0, 1, 2024}), nullptr);
    EXPECT_EQ(cache.GetSlot(TStatZeitpArr::Jahr, {1, 13, 2024}), nullptr);
    EXPECT_EQ(expect.Count(), 3);
}

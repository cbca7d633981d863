/*
 * Tests a settings store that writes a wxXmlDocument whose root element carries a format number
 * and reads it back through a callback. It also covers the attribute parsers, the positional child
 * walk and the backup copies taken of a file. Saving goes through SaveXmlSettings into a fresh
 * TTempDir. Loading goes through LoadTest, which fixes the root name and the newest accepted
 * format at 2 and returns a Load result code. Backups are named after the file and a time, and one
 * content gets one backup.
 */
#include "cfgtesthelpers.h"
#include "xmlsettings.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/xml/xml.h>

#include <sys/stat.h>

namespace {

const char* const Decl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

// The format text is placed right after the root's name, so cases can spell out malformed or
// missing format attributes.
std::string WithRoot(const std::string& format, const std::string& children = "")
{
    return std::string(Decl) + "<Dabrel_Test" + format + ">" + children + "</Dabrel_Test>\n";
}

// Loads a test file; format is set only when the file was read.
int LoadTest(const wxString& path, int& format, const std::function<void(const wxXmlNode*)>& read = {})
{
    // The callback runs only for a file that loaded, so format keeps the caller's value otherwise;
    // with 2 as the newest format, 3 is too new.
    return LoadXmlSettings(path, "Dabrel_Test", 2, [&](const wxXmlNode* root, int f) {
        format = f;
        if (read)
            read(root);
    });
}

} // namespace

TEST(XmlSettings, ParseInt32IsStrictAndLeavesTheValueOnFailure)
{
    struct Case { const char* text; bool ok; int value; };
    // Leading blanks and a sign are accepted, but trailing characters, a hex prefix and anything
    // outside -2147483648..2147483647 are not; the lowest value is written as -2147483647 - 1 to
    // keep the literal an int, and failures leave 99 in place.
    const Case cases[] = {
        {"0", true, 0}, {"-17", true, -17}, {" 2", true, 2}, {"+5", true, 5},
        {"2147483647", true, 2147483647}, {"-2147483648", true, -2147483647 - 1},
        {"2147483648", false, 99}, {"-2147483649", false, 99}, {"4294967296", false, 99},
        {"2x", false, 99}, {"2 ", false, 99}, {"", false, 99}, {"0x10", false, 99}, {"abc", false, 99},
    };
    for (const Case& c : cases) {
        int value = 99;
        EXPECT_EQ(ParseInt32(c.text, value), c.ok) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

TEST(XmlSettings, AttributeRules)
{
    wxXmlNode node(wxXML_ELEMENT_NODE, "E");
    TXmlNodeRef e(&node);
    e.AddAttr("t1", "1");
    e.AddAttr("tTrue", "true");
    e.AddAttr("tYes", "yes");
    e.AddAttr("red", "255");
    e.AddAttr("white", "16777215");
    e.AddAttr("minus1", "-1");
    e.AddAttr("abc", "abc");
    e.AddAttr("big", "4294967296");

    // Only "1" reads as true; "true" and "yes" are present and read as false, and a missing
    // attribute returns false with the value left alone.
    bool b = false;
    EXPECT_TRUE(e.GetAttrBool("t1", b));
    EXPECT_TRUE(b);
    for (const char* name : {"tTrue", "tYes"}) {
        b = true;
        EXPECT_TRUE(e.GetAttrBool(name, b));
        EXPECT_FALSE(b) << name;
    }
    b = true;
    EXPECT_FALSE(e.GetAttrBool("missing", b));
    EXPECT_TRUE(b);

    // A colour is one integer with red in the lowest byte: 255 is pure red and 16777215 is white;
    // -1 also gives white, while text, 2^32 or a missing attribute fail and leave the colour.
    const TRgb keep(1, 2, 3);
    TRgb c = keep;
    EXPECT_TRUE(e.GetAttrColor("red", c));
    EXPECT_EQ(c, TRgb(255, 0, 0));
    EXPECT_TRUE(e.GetAttrColor("white", c));
    EXPECT_EQ(c, TRgb(255, 255, 255));
    c = keep;
    EXPECT_TRUE(e.GetAttrColor("minus1", c));
    EXPECT_EQ(c, TRgb(255, 255, 255));
    for (const char* name : {"abc", "big", "missing"}) {
        c = keep;
        EXPECT_FALSE(e.GetAttrColor(name, c)) << name;
        EXPECT_EQ(c, keep) << name;
    }

    int i = 7;
    // 2^32 does not fit in an int either, so i keeps 7.
    EXPECT_FALSE(e.GetAttrInt("big", i));
    EXPECT_EQ(i, 7);
}

TEST(XmlSettings, WrittenFormsAndOrder)
{
    TTempDir dir;
    const wxString path = dir.File("Test.xml");
    wxXmlDocument doc;
    TXmlNodeRef root = NewXmlSettings(doc, "Dabrel_Test", 2);
    TXmlNodeRef first = root.AddChild("First");
    first.AddAttrInt("n", -5);
    first.AddAttrBool("b", true);
    // This is written as 1 + 2*256 + 3*65536 = 197121, red in the lowest byte.
    first.AddAttrColor("c", TRgb(1, 2, 3));
    first.AddAttrBool("f", false);
    root.AddChild("Second").AddAttr("t", "a<b&\"c\"");
    // The expected text fixes the declaration, two-space indentation, attributes in the order
    // added, booleans as 1 and 0, and escaping of <, & and " inside attribute values.
    ASSERT_TRUE(SaveXmlSettings(doc, path));
    EXPECT_EQ(ReadText(path), std::string(Decl) +
                                  "<Dabrel_Test format=\"2\">\n"
                                  "  <First n=\"-5\" b=\"1\" c=\"197121\" f=\"0\"/>\n"
                                  "  <Second t=\"a&lt;b&amp;&quot;c&quot;\"/>\n"
                                  "</Dabrel_Test>\n");
}

TEST(XmlSettings, LoadResultsAndFormatRules)
{
    TTempDir dir;
    struct Case { std::string text; int result; int format; };
    // The format is read as ParseInt32 reads it: a leading blank, 0 and negatives load, while
    // trailing text, an empty or absent attribute or a value beyond 32 bits make the file damaged;
    // above 2 is too new, the root name is case-sensitive, and an unclosed root or an empty file
    // is damaged.
    const Case cases[] = {
        {WithRoot(" format=\"2\""), LoadOk, 2},
        {WithRoot(" format=\" 2\""), LoadOk, 2},
        {WithRoot(" format=\"0\""), LoadOk, 0},
        {WithRoot(" format=\"-3\""), LoadOk, -3},
        {WithRoot(" format=\"2x\""), LoadDamaged, -1},
        {WithRoot(" format=\"\""), LoadDamaged, -1},
        {WithRoot(""), LoadDamaged, -1},
        {WithRoot(" format=\"3\""), LoadTooNew, -1},
        {WithRoot(" format=\"99999999999\""), LoadDamaged, -1},
        {std::string(Decl) + "<dabrel_test format=\"1\"/>", LoadDamaged, -1},
        {std::string(Decl) + "<Dabrel_Test format=\"1\">", LoadDamaged, -1},
        {"", LoadDamaged, -1},
    };
    for (const Case& c : cases) {
        const wxString path = dir.File("Test.xml");
        WriteText(path, c.text);
        int format = -1;
        EXPECT_EQ(LoadTest(path, format), c.result) << c.text;
        EXPECT_EQ(format, c.format) << c.text;
    }
    int format = -1;
    // A file that does not exist has its own result, distinct from a damaged one.
    EXPECT_EQ(LoadTest(dir.File("none.xml"), format), LoadMissing);
}

TEST(XmlSettings, UnreadableFileIsNoAccess)
{
    // Root can read a file of mode 0, so the check would not hold.
    SKIP_IF_ROOT();
    TTempDir dir;
    const wxString path = dir.File("Test.xml");
    WriteText(path, WithRoot(" format=\"1\""));
    ASSERT_EQ(::chmod(path.fn_str(), 0), 0);
    int format = -1;
    EXPECT_EQ(LoadTest(path, format), LoadNoAccess);
}

TEST(XmlSettings, PositionWalkCountsEveryNode)
{
    TTempDir dir;
    const wxString path = dir.File("Test.xml");
    // The comment takes position 1, so B (expected at 1) and C (expected at 2) shift
    // away from their places; only A is read.
    WriteText(path, WithRoot(" format=\"1\"", "<A v=\"1\"/><!-- note --><B v=\"2\"/><C v=\"3\"/>"));
    int format = 0;
    bool read = false;
    ASSERT_EQ(LoadTest(path, format, [&](const wxXmlNode* root) {
                  // Each Next looks only at the next position and moves on whether or not the name
                  // matched, so a mismatch never triggers a search.
                  TXmlChildWalk walk(root);
                  EXPECT_TRUE(walk.Next("A"));
                  EXPECT_FALSE(walk.Next("B"));
                  EXPECT_FALSE(walk.Next("C"));
                  EXPECT_FALSE(walk.Next("D"));  // C sits here
                  EXPECT_FALSE(walk.Next("E"));  // past the end
                  read = true;
              }),
              LoadOk);
    EXPECT_TRUE(read);
}

TEST(XmlSettings, ControlCharactersStillLoad)
{
    TTempDir dir;
    const wxString path = dir.File("Test.xml");
    // U+0001, U+001F and U+FFFF are not allowed in XML 1.0, while tab and newline are.
    const wxString text = wxString("a") + wxUniChar(1) + "b\tc\nd" + wxUniChar(0x1F) + wxUniChar(0xFFFF) + "e";
    wxXmlDocument doc;
    NewXmlSettings(doc, "Dabrel_Test", 1).AddChild("E").AddAttr("t", text);
    ASSERT_TRUE(SaveXmlSettings(doc, path));

    int format = 0;
    wxString read;
    ASSERT_EQ(LoadTest(path, format, [&](const wxXmlNode* root) { TXmlChildWalk(root).Next("E").GetAttr("t", read); }),
              LoadOk);
    const wxString bad(wxUniChar(0xFFFD));
    // The file still loads, and each disallowed character comes back as U+FFFD while tab and
    // newline survive.
    EXPECT_EQ(read, "a" + bad + "b\tc\nd" + bad + bad + "e");
}

TEST(XmlSettings, FailedWriteKeepsTheOldFile)
{
    SKIP_IF_ROOT();
    TTempDir dir;
    const wxString path = dir.File("Test.xml");
    const std::string old = WithRoot(" format=\"1\"");
    WriteText(path, old);
    // With mode 0500 no temporary file can be made in the folder, so the save fails before the
    // target is touched.
    ASSERT_EQ(::chmod(dir.Path().fn_str(), 0500), 0);
    wxXmlDocument doc;
    NewXmlSettings(doc, "Dabrel_Test", 2);
    EXPECT_FALSE(SaveXmlSettings(doc, path));
    ::chmod(dir.Path().fn_str(), 0700);
    EXPECT_EQ(ReadText(path), old);
}

TEST(XmlSettings, FullDiskKeepsTheOldFile)
{
    TTempDir dir;
    const wxString path = dir.File("Test.xml");
    const std::string old = WithRoot(" format=\"1\"");
    WriteText(path, old);
    wxXmlDocument doc;
    NewXmlSettings(doc, "Dabrel_Test", 2);
    // A 4096-character attribute makes the document far larger than the 64-byte limit below, so
    // its write is cut short.
    doc.GetRoot()->AddAttribute("filler", wxString('x', 4096));
    {
        TFileSizeLimit full(64);
        EXPECT_FALSE(SaveXmlSettings(doc, path));
    }
    EXPECT_EQ(ReadText(path), old);
    wxArrayString left;
    // Only the old file remains, and no temporary file is left behind.
    EXPECT_EQ(wxDir::GetAllFiles(dir.Path(), &left), 1u);
}

TEST(XmlSettings, BackupCopyBesideTheDamagedFile)
{
    // The name is the full path, "_", the date as year-month-day, "_", the time as six digits, and
    // ".bak".
    const wxDateTime when(5, wxDateTime::Mar, 2024, 7, 8, 9);
    EXPECT_EQ(GetBackupFileName("/d/Dabrel.xml", when), "/d/Dabrel.xml_2024-03-05_070809.bak");

    TTempDir dir;
    const wxString path = dir.File("Setup.xml");
    WriteText(path, "<damaged");
    const wxString backup = MakeBackupCopy(path);
    ASSERT_FALSE(backup.empty());
    EXPECT_TRUE(backup.StartsWith(path + "_"));
    EXPECT_TRUE(backup.EndsWith(".bak"));
    EXPECT_EQ(ReadText(backup), "<damaged");
    EXPECT_EQ(ReadText(path), "<damaged");
    // Another content in the same second gets a name of its own.
    WriteText(path, "<other");
    const wxString again = MakeBackupCopy(path);
    EXPECT_NE(again, backup);
    EXPECT_EQ(ReadText(again), "<other");
    EXPECT_EQ(ReadText(backup), "<damaged");
    // Without a file to copy the result is an empty name.
    EXPECT_TRUE(MakeBackupCopy(dir.File("missing.xml")).empty());
}

TEST(XmlSettings, OneBackupForOneContent)
{
    TTempDir dir;
    const wxString path = dir.File("Dabrel.xml");
    // These backups exist before any call; MakeBackupCopy must hand back the one whose content
    // equals the file's instead of making another.
    const wxString other = path + "_2020-01-01_000000.bak", same = path + "_2021-01-01_000000.bak";
    WriteText(other, "<other");
    WriteText(same, "<damaged");
    // A FIFO named as a backup of an empty file: never read, never taken for the backup.
    const wxString fifo = path + "_2019-01-01_000000.bak";
    ASSERT_EQ(::mkfifo(fifo.fn_str(), 0600), 0);
    const auto count = [&] {
        wxArrayString found;
        wxDir::GetAllFiles(dir.Path(), &found, "Dabrel.xml_*.bak", wxDIR_FILES);
        return found.size();
    };

    WriteText(path, "<damaged");
    // The matching backup is reused, so the count stays at 3: two backups and the FIFO.
    EXPECT_EQ(MakeBackupCopy(path), same);
    EXPECT_EQ(count(), 3u);
    WriteText(path, "<third");
    const wxString third = MakeBackupCopy(path);
    EXPECT_NE(third, other);
    EXPECT_NE(third, same);
    EXPECT_EQ(ReadText(third), "<third");
    // Unchanged content returns the same backup again rather than adding one.
    EXPECT_EQ(MakeBackupCopy(path), third);
    EXPECT_EQ(count(), 4u);
    EXPECT_EQ(ReadText(other), "<other");

    // An empty file still gets a backup, and it must be a new regular file, not the FIFO whose
    // name could pass for it.
    WriteText(path, "");
    const wxString empty = MakeBackupCopy(path);
    EXPECT_NE(empty, fifo);
    EXPECT_NE(empty, third);
    EXPECT_TRUE(wxFileName::FileExists(empty)) << empty;
    EXPECT_EQ(MakeBackupCopy(path), empty);
    EXPECT_EQ(count(), 5u);
    EXPECT_EQ(ReadText(third), "<third");
}

TEST(XmlSettings, OneBackupForOneContentOfAnySize)
{
    TTempDir dir;
    const wxString path = dir.File("Dabrel.xml");
    const auto count = [&] {
        wxArrayString found;
        wxDir::GetAllFiles(dir.Path(), &found, "Dabrel.xml_*.bak", wxDIR_FILES);
        return found.size();
    };
    // 17 MiB of noise, and the same but for its last byte (it differs only past the
    // first chunks compared).
    std::vector<uint8_t> noise(17u << 20);
    // A shift-xor generator with a fixed seed fills the buffer, so the data is the same on every
    // run without a stored file.
    uint32_t x = 2463534242u;
    for (uint8_t& b : noise) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        b = uint8_t(x);
    }
    WriteBytes(path, noise);
    const wxString first = MakeBackupCopy(path);
    ASSERT_FALSE(first.empty());
    for (int run = 0; run < 2; ++run)
        EXPECT_EQ(MakeBackupCopy(path), first);
    EXPECT_EQ(count(), 1u);

    // Flipping the last byte's lowest bit keeps the size and every other byte, so only a
    // comparison reaching the end tells the two contents apart.
    noise.back() ^= 1;
    WriteBytes(path, noise);
    const wxString second = MakeBackupCopy(path);
    EXPECT_NE(second, first);
    EXPECT_FALSE(second.empty());
    EXPECT_EQ(MakeBackupCopy(path), second);
    EXPECT_EQ(count(), 2u);
    // The whole second content, last byte included, must be what the new backup holds.
    EXPECT_TRUE(ReadBytes(second) == noise);
}

/*
 * These tests check how day log files are named, parsed, found on disk and searched. The layout is
 * <folder>/<year>/DYYYY-MM-DD.log. CLogFileName builds the path for one date, and its static
 * ParseName turns a bare name back into a date. Each test writes files into temporary folders and
 * then calls CLogFileList::Init, which scans the year folders. Init keeps only names written
 * exactly as Set writes them, sorts them by date and drops whatever an earlier Init found. Date
 * limits, links, FIFOs and the three index searches are covered last.
 */
#include "asserts.h"
#include "logfilename.h"
#include "testfiles.h"

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Copies the dates in list order so a whole listing can be compared against one vector; an empty
// list yields an empty vector.
std::vector<TDatum> Dates(const CLogFileList& list)
{
    std::vector<TDatum> out;
    for (int i = 0; i < list.GetAnzFiles(); ++i)
        out.push_back(list.GetDatum(i));
    return out;
}

void Touch(const TTempDir& dir, const char* name)
{
    WriteBytes(dir.File(wxString::FromUTF8(name)), {1});
}

}  // namespace

// A default name is invalid and has an empty path. Set formats the path without checking the
// calendar, so 30 February still gets a path but IsValid turns false.
TEST(LogFileName, SetBuildsYearFolderAndName)
{
    CLogFileName none;
    EXPECT_FALSE(none.IsValid());
    EXPECT_EQ(none.GetDatum(), TDatum());
    EXPECT_TRUE(none.GetFullPath().empty());

    CLogFileName name;
    name.Set("/data/LogX", 2024, 3, 31);
    EXPECT_EQ(name.GetFullPath(), "/data/LogX/2024/D2024-03-31.log");
    EXPECT_TRUE(name.IsValid());
    EXPECT_EQ(name.GetDatum(), TDatum(31, 3, 2024));

    name.Set("/data/LogX", 2024, 2, 30);
    EXPECT_EQ(name.GetFullPath(), "/data/LogX/2024/D2024-02-30.log");
    EXPECT_FALSE(name.IsValid());
}

// Only an uppercase D, a four-digit year, a two-digit month and day, hyphens and nothing after
// them pass. The date must also exist, so 29 February fails in 2023 and passes in 2024.
TEST(LogFileName, ParseNameTakesOnlyWrittenNames)
{
    struct Case {
        const char* name;
        bool ok;
    } cases[] = {
        {"D2024-03-31", true},  {"D2024-3-31", false},  {"E2024-03-31", false}, {"D2024_03_31", false},
        {"D2023-02-29", false}, {"D2024-02-29", true},  {"d2024-03-31", false}, {"D+024-03-31", false},
        {"D 024-03-31", false}, {"D2024-03-3x", false}, {"D2024-03-311", false}, {"", false},
    };
    for (const Case& c : cases) {
        // Seeded with a non-default date so the test can see that a failed parse resets it to
        // TDatum().
        TDatum date(9, 9, 9);
        EXPECT_EQ(CLogFileName::ParseName(c.name, date), c.ok) << c.name;
        if (!c.ok) {
            EXPECT_EQ(date, TDatum()) << c.name;
        }
    }
    TDatum date;
    ASSERT_TRUE(CLogFileName::ParseName("D2024-03-31", date));
    EXPECT_EQ(date, TDatum(31, 3, 2024));
}

TEST(LogFileName, FileSizeAndModificationTime)
{
    TTempDir dir;
    CLogFileName name;
    name.Set(dir.Path(), 2024, 3, 31);
    // Before the file exists, the size is an empty optional and the modification time is invalid.
    EXPECT_FALSE(name.GetFileSize().has_value());
    EXPECT_FALSE(name.GetModificationTime().IsValid());

    WriteBytes(name.GetFullPath(), std::vector<uint8_t>(1234, 7));
    ASSERT_TRUE(name.GetFileSize().has_value());
    EXPECT_EQ(*name.GetFileSize(), 1234u);

    // Milliseconds count: the statistics cache tells two writes in one second apart.
    const timespec times[2] = {{1711879872, 345678901}, {1711879872, 345678901}};
    // Both access and modification time get 345678901 ns; the expected value is 1711879872 * 1000
    // + 345, so the 678901 ns below the millisecond are dropped.
    ASSERT_EQ(utimensat(AT_FDCWD, name.GetFullPath().fn_str(), times, 0), 0);
    const wxDateTime mtime = name.GetModificationTime();
    ASSERT_TRUE(mtime.IsValid());
    EXPECT_EQ(mtime.GetValue(), wxLongLong(1711879872345LL));
}

// Five good files are written out of date order, among many near-misses in the file name, the
// extension or the year folder. Only the five may come back, sorted by date.
TEST(LogFileList, ListsExactlyTheWrittenNamesInDateOrder)
{
    TTempDir dir;
    for (const char* f : {"2025/D2025-01-02.log", "2023/D2023-12-31.log", "2023/D2023-01-15.log",
                          "2024/D2024-02-29.log", "2024/D2024-01-01.log"})
        Touch(dir, f);
    // Everything else the folder may hold is passed over.
    for (const char* f : {"2024/D2023-12-30.log",  // another year's file in 2024
                          "2024/d2024-01-05.log", "2024/D2024-01-06.LOG", "2024/D2024-01-07.tmp",
                          "2024/D2024-1-08.log", "2024/D2024-02-30.log", "2024/D2024-01-09.log.bak",
                          "2024/X.log", "Backup/D2024-01-10.log", "24/D2024-01-11.log",
                          "1899/D1899-06-01.log", "1900/D1900-01-01.log", "+024/D2024-01-12.log",
                          "D2024-01-13.log", "2024/D2024-01-15.logx", "2024/D2024-01-16log", "2024/.log",
                          "2024/D2024-01-17.log ", "2024/ D2024-01-18.log", "2024/.D2024-01-19.log",
                          "2024/D2024-1-020.log", "2024/D20240-1-21.log", "2024/D2024-13-01.log",
                          "2024/D2024-00-10.log", "2024/D2024-01-00.log", "2024/D2O24-01-22.log",
                          "2024/D\xef\xbc\x92" "024-01-23.log",  // a full-width digit
                          "2024 /D2024-01-24.log", "02024/D2024-01-25.log", "2O24/D2024-01-26.log"})
        Touch(dir, f);
    // A folder bearing a valid day-file name is not a day file.
    ASSERT_TRUE(wxFileName::Mkdir(dir.File("2024/D2024-01-14.log")));  // a folder, not a file

    CLogFileList list;
    list.Init(dir.Path());
    EXPECT_EQ(list.GetFolder(), dir.Path());
    const std::vector<TDatum> expected = {TDatum(15, 1, 2023), TDatum(31, 12, 2023), TDatum(1, 1, 2024),
                                          TDatum(29, 2, 2024), TDatum(2, 1, 2025)};
    EXPECT_EQ(Dates(list), expected);
    // Index 2 after sorting is 2024-01-01, although it was written last.
    EXPECT_EQ(list[2].GetFullPath(), dir.File("2024/D2024-01-01.log"));
    EXPECT_TRUE(list[2].IsValid());

    {
        // Each out-of-range index, in either direction, raises exactly one assertion and yields an
        // invalid name.
        TExpectAsserts expect;
        EXPECT_FALSE(list[5].IsValid());
        EXPECT_FALSE(list[-1].IsValid());
        EXPECT_EQ(expect.Count(), 2);
    }

    // Init starts afresh.
    list.Init(dir.File("missing"));
    // Init on a folder that does not exist leaves the list empty, even though it held five entries
    // before.
    EXPECT_TRUE(list.IsEmpty());
}

// A link to a regular file counts under the link's own name and place, and a link to a year folder
// is scanned like a real one. A plain file named 2023 is not entered, and the FIFO in 2026 is
// skipped.
TEST(LogFileList, TakesRegularFilesAndFoldersThroughLinksOnly)
{
    TTempDir dir;
    TTempDir other;
    Touch(dir, "2024/D2024-01-01.log");
    Touch(other, "D2024-01-02.log");
    Touch(other, "2025/D2025-01-03.log");
    Touch(dir, "2023");  // a file named like a year folder
    ASSERT_TRUE(wxFileName::Mkdir(dir.File("2026")));
    const std::string root(dir.Path().fn_str());
    const std::string away(other.Path().fn_str());
    // Links are followed as opening the file would.
    ASSERT_EQ(symlink((away + "/D2024-01-02.log").c_str(), (root + "/2024/D2024-01-02.log").c_str()), 0);
    ASSERT_EQ(symlink((away + "/2025").c_str(), (root + "/2025").c_str()), 0);
    // A dangling link, a link to a folder and a FIFO (reading it would block) are no day files.
    ASSERT_EQ(symlink((away + "/none.log").c_str(), (root + "/2024/D2024-01-04.log").c_str()), 0);
    ASSERT_EQ(symlink(away.c_str(), (root + "/2024/D2024-01-05.log").c_str()), 0);
    ASSERT_EQ(mkfifo((root + "/2026/D2026-01-06.log").c_str(), 0600), 0);

    CLogFileList list;
    list.Init(dir.Path());
    EXPECT_EQ(Dates(list), (std::vector<TDatum>{TDatum(1, 1, 2024), TDatum(2, 1, 2024), TDatum(3, 1, 2025)}));
    // The path is reported through the linked year folder under dir, not under the other temporary
    // folder.
    EXPECT_EQ(list[2].GetFullPath(), dir.File("2025/D2025-01-03.log"));

    // A file given as the log folder lists nothing.
    list.Init(dir.File("2023"));
    // Giving a regular file as the log folder yields an empty list.
    EXPECT_TRUE(list.IsEmpty());
}

// Both limits are inclusive, and a default TDatum() leaves that side open; 2024-06-30 is kept
// while 2024-07-01 is cut.
TEST(LogFileList, DateLimits)
{
    TTempDir dir;
    for (const char* f : {"2023/D2023-12-31.log", "2024/D2024-01-01.log", "2024/D2024-06-30.log",
                          "2024/D2024-07-01.log", "2025/D2025-01-01.log"})
        Touch(dir, f);
    CLogFileList list;
    list.Init(dir.Path(), TDatum(1, 1, 2024), TDatum(30, 6, 2024));
    EXPECT_EQ(Dates(list), (std::vector<TDatum>{TDatum(1, 1, 2024), TDatum(30, 6, 2024)}));
    list.Init(dir.Path(), TDatum(1, 7, 2024), TDatum());
    EXPECT_EQ(Dates(list), (std::vector<TDatum>{TDatum(1, 7, 2024), TDatum(1, 1, 2025)}));
    list.Init(dir.Path(), TDatum(), TDatum(31, 12, 2023));
    EXPECT_EQ(Dates(list), (std::vector<TDatum>{TDatum(31, 12, 2023)}));
    list.Init(dir.Path());
    EXPECT_EQ(list.GetAnzFiles(), 5);
}

TEST(LogFileList, Searches)
{
    TTempDir dir;
    for (const char* f : {"2024/D2024-01-10.log", "2024/D2024-01-20.log", "2024/D2024-02-01.log"})
        Touch(dir, f);
    CLogFileList list;
    list.Init(dir.Path());
    ASSERT_EQ(list.GetAnzFiles(), 3);

    // Find needs an exact date. FindLastBefore and FindFirstAfter are strict, so on 10 January
    // 2024 they give -1 and 1 and skip index 0. Each returns -1 when nothing qualifies. The last
    // case shows the whole date is compared, not just day and month.
    struct Case {
        TDatum date;
        int find, lastBefore, firstAfter;
    } cases[] = {
        {TDatum(1, 1, 2024), -1, -1, 0},   // before the first
        {TDatum(10, 1, 2024), 0, -1, 1},   // the first
        {TDatum(15, 1, 2024), -1, 0, 1},   // between
        {TDatum(20, 1, 2024), 1, 0, 2},
        {TDatum(1, 2, 2024), 2, 1, -1},    // the last
        {TDatum(1, 1, 2025), -1, 2, -1},   // after the last
        {TDatum(10, 1, 2023), -1, -1, 0},  // same day and month, earlier year
    };
    for (const Case& c : cases) {
        EXPECT_EQ(list.Find(c.date), c.find) << c.date.StrIso();
        EXPECT_EQ(list.FindLastBefore(c.date), c.lastBefore) << c.date.StrIso();
        EXPECT_EQ(list.FindFirstAfter(c.date), c.firstAfter) << c.date.StrIso();
    }

    // An empty list answers -1 to all three searches.
    CLogFileList empty;
    empty.Init(dir.File("none"));
    EXPECT_EQ(empty.Find(TDatum(10, 1, 2024)), -1);
    EXPECT_EQ(empty.FindLastBefore(TDatum(10, 1, 2024)), -1);
    EXPECT_EQ(empty.FindFirstAfter(TDatum(10, 1, 2024)), -1);
}

/*
 * Tests the Raven file helpers against the simulator: the forms of year names, data-file paths and
 * list lines; listing data files from a day on, both over the device and over a copy of its SD
 * card; and clearing both. One shared scenario builds five data files over three years, plus
 * entries in the folders that are not data files, so every listing and clearing test sees the same
 * card. The second half checks CRavenFetchedFiles, which holds fetched files in memory up to
 * MemoryMax and puts the rest in a nameless temporary file. A read-out fixture then runs whole
 * read-outs with that bound changed, and with a full disk.
 */
#include "ravenfiles.h"

#include "datumuhrzeit.h"
#include "ravensim.h"
#include "readouttest.h"
#include "testfiles.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <map>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Five data files over three years, and things in the folders that are no data files.
const std::string Scenario = R"({
  "devices": [{"type": 128, "values": [{"channel": 0, "unit": 1, "size": 2, "base": 200, "step": 3},
                                      {"channel": 16, "unit": 43, "size": 1}]}],
  "files": [{"start": "2023-12-31 22:00:00", "count": 2},
            {"start": "2024-04-30 23:00:00", "count": 2},
            {"start": "2024-05-01 00:00:00", "count": 3},
            {"start": "2024-05-01 12:30:00", "count": 2},
            {"start": "2025-01-02 08:00:00", "count": 1}],
  "extra": [{"path": "LOG/LOG_old/data_2024_06_01_00_00_00.log", "text": "x"},
            {"path": "LOG/24/data_2024_06_01_00_00_00.log", "text": "x"},
            {"path": "LOG/2024/notes.log", "text": "x"},
            {"path": "LOG/2024/.data_2024_06_01_00_00_00.log", "text": "x"},
            {"path": "LOG/2024/data_2024_06_01_00_00_00.LOG", "text": "x"},
            {"path": "LOG/2024/data_2024_6_01_00_00_00.log", "text": "x"},
            {"dir": "LOG/.2026"},
            {"dir": "LOG/2024/data_2024_07_01_00_00_00.log"}]
})";

// The paths of the five data files, as the listings hand them out (with the leading slash); an
// SD-card folder plus one of these is the file itself.
const char* const F2023 = "/LOG/2023/data_2023_12_31_22_00_00.log";
const char* const F0430 = "/LOG/2024/data_2024_04_30_23_00_00.log";
const char* const F0501 = "/LOG/2024/data_2024_05_01_00_00_00.log";
const char* const F0501b = "/LOG/2024/data_2024_05_01_12_30_00.log";
const char* const F2025 = "/LOG/2025/data_2025_01_02_08_00_00.log";

// A listing case: the day to list from, the names expected in sorted order, and the year lists the
// device is expected to be asked for.
struct TListCase {
    TDatum from;
    std::vector<std::string> names;
    std::vector<std::string> yearLists; // fetched from the device, in this order
};

// With the scenario's years 2023 to 2025, an invalid day lists every file and fetches every year.
// From 15 Jan 2024, 2024 has no file before the day, so 2023 is fetched last and gives F2023. From
// 1 Mar 2026, no year is at or after the day, so only 2025 is fetched and its last file is kept.
const TListCase ListCases[] = {
    // The last file before the day is kept: it may run on past it. Earlier years are
    // not looked at.
    {{1, 5, 2024}, {F0430, F0501, F0501b, F2025}, {"2024", "2025"}},
    {{2, 5, 2024}, {F0501b, F2025}, {"2024", "2025"}},
    {{}, {F2023, F0430, F0501, F0501b, F2025}, {"2023", "2024", "2025"}},
    // No file of the year before the day: the newest earlier year gives its last.
    {{15, 1, 2024}, {F2023, F0430, F0501, F0501b, F2025}, {"2024", "2025", "2023"}},
    {{2, 1, 2025}, {F0501b, F2025}, {"2025", "2024"}},
    {{1, 3, 2026}, {F2025}, {"2025"}},
    {{1, 1, 2023}, {F2023, F0430, F0501, F0501b, F2025}, {"2023", "2024", "2025"}},
};

// Names a case's day in failure messages; an invalid day has no ISO text, so it prints as
// "invalid".
std::string What(const TDatum& d)
{
    return d.IsValid() ? d.StrIso().utf8_string() : "invalid";
}

// Turns a wxArrayString into UTF-8 strings, in its own order, so it can be compared with the
// expected vectors.
std::vector<std::string> Strings(const wxArrayString& a)
{
    std::vector<std::string> out;
    for (const wxString& s : a)
        out.push_back(s.utf8_string());
    return out;
}

// Sizes of the listed files in the SD-card copy.
std::vector<int64_t> SizesIn(const wxString& folder, const std::vector<std::string>& names)
{
    // One size per name, in the order of names, taken from the files on disk; these are the sizes
    // both listings must report.
    std::vector<int64_t> sizes;
    for (const std::string& n : names)
        sizes.push_back(wxFileName::GetSize(folder + n).GetValue());
    return sizes;
}

// The year lists among the paths requested.
std::vector<std::string> YearLists(const std::vector<std::string>& paths)
{
    // "/LOG/info" is 9 characters, so substr(9, 4) takes the year of a year list:
    // "/LOG/info2024.log" gives "2024". The info text "/LOG/infoh.log" has the same prefix and is
    // left out.
    std::vector<std::string> years;
    for (const std::string& p : paths)
        if (p.rfind("/LOG/info", 0) == 0 && p != "/LOG/infoh.log")
            years.push_back(p.substr(9, 4));
    return years;
}

// Keeps a file from being deleted while it lives, also for root: the file is made
// immutable, or (without that right) its folder read-only.
class TUndeletable {
public:
    // Tries the immutable flag first. If that fails and the process is not root, it makes the
    // folder 0555 so no entry can be removed. Root ignores folder modes, so for root the flag is
    // the only way, and IsOk() reports false when it fails.
    explicit TUndeletable(const wxString& file) : m_File(file), m_Folder(wxFileName(file).GetPath())
    {
        if (SetImmutable(true))
            m_Immutable = true;
        else if (::geteuid() != 0)
            m_ReadOnlyFolder = ::chmod(m_Folder.fn_str(), 0555) == 0;
    }
    // Undoes only what the constructor did. The folder is set back to 0755, not to whatever mode
    // it had before.
    ~TUndeletable()
    {
        if (m_Immutable)
            SetImmutable(false);
        if (m_ReadOnlyFolder)
            ::chmod(m_Folder.fn_str(), 0755);
    }
    bool IsOk() const { return m_Immutable || m_ReadOnlyFolder; }

private:
    // Reads the file's inode flags with FS_IOC_GETFLAGS, sets or clears FS_IMMUTABLE_FL, and
    // writes them back with FS_IOC_SETFLAGS. It returns false when the file cannot be opened or
    // either ioctl fails, as happens without the privilege to change that flag. The descriptor is
    // closed on every path after open.
    bool SetImmutable(bool on)
    {
        const int fd = ::open(m_File.fn_str(), O_RDONLY);
        if (fd < 0)
            return false;
        int flags = 0;
        bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (ok) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return ok;
    }

    wxString m_File;
    wxString m_Folder;
    // At most one of these two becomes true; the destructor undoes whichever one it is.
    bool m_Immutable = false;
    bool m_ReadOnlyFolder = false;
};

} // namespace

TEST(RavenFiles, PathForms)
{
    // A year is exactly four ASCII digits: no sign, no spaces, no other length.
    for (const char* good : {"0000", "2024", "9999"})
        EXPECT_TRUE(RavenIsYear(good)) << good;
    for (const char* bad : {"", "202", "20245", "24", "2o24", " 2024", "2024 ", "../2", "LOG_old", "-202"})
        EXPECT_FALSE(RavenIsYear(bad)) << bad;

    EXPECT_TRUE(RavenIsDataFileName("data_2024_05_01_12_30_00.log"));
    EXPECT_TRUE(RavenIsDataFilePath("/LOG/2024/data_2024_05_01_12_30_00.log"));
    // A data-file path must be exactly "/LOG/", four digits, "/" and a data-file name with a
    // lowercase ".log". Any other root, case, folder depth, "..", host form, query or trailing
    // slash fails.
    for (const char* bad : {
             "/LOG/2024/data_2024_05_01_12_30_00.LOG",      "/LOG/2024/data_2024_05_01_12_30_00xlog",
             "/LOG/2024/data_2024_5_01_12_30_00.log",       "/LOG/2024/notes.log",
             "/LOG/2024/../data_2024_05_01_12_30_00.log",   "/LOG/24/data_2024_05_01_12_30_00.log",
             "/LOG/2024/x/data_2024_05_01_12_30_00.log",    "@evil.example/2024/data_2024_05_01_12_30_00.log",
             "//evil.example/data_2024_05_01_12_30_00.log", "http://evil/LOG/2024/data_2024_05_01_12_30_00.log",
             "/LOG/2024/data_2024_05_01_12_30_00.log?x=1",  "/log/2024/data_2024_05_01_12_30_00.log",
             "LOG/2024/data_2024_05_01_12_30_00.log",       "/LOG/2024/data_2024_05_01_12_30_00.log/",
         })
        EXPECT_FALSE(RavenIsDataFilePath(bad)) << bad;

    EXPECT_EQ(RavenYearText(TDatum(1, 5, 2024)), "2024");
    // A day without a valid date falls back to the year 1900.
    EXPECT_EQ(RavenYearText(TDatum()), "1900");
    EXPECT_EQ(RavenFirstFilePath(TDatum(7, 3, 2024)), "/LOG/2024/data_2024_03_07_00_00_00.log");
    // 31 Feb 2024 is no valid date, so the first file path falls back to year 1900 with every date
    // and time field zero.
    EXPECT_EQ(RavenFirstFilePath(TDatum(31, 2, 2024)), "/LOG/1900/data_1900_00_00_00_00_00.log");
}

TEST(RavenFiles, FileLines)
{
    const char* const path = "/LOG/2024/data_2024_05_01_12_30_00.log";
    // A line is a data-file path, one space, and a size from 0 to 2147483647. Text after the size
    // is allowed, and so is one leading space. Two spaces, a missing size, a sign, a trailing
    // letter, or a value beyond the int range all fail.
    const struct {
        std::string line;
        bool ok;
        int size;
    } cases[] = {
        {std::string(path) + " 1234", true, 1234},
        {std::string(path) + " 1234 more text", true, 1234},
        {std::string(" ") + path + " 0", true, 0},
        {std::string(path) + " 2147483647", true, 2147483647},
        {std::string(path) + " 2147483648", false, 0},
        {std::string(path) + " -5", false, 0},
        {std::string(path) + " 12x", false, 0},
        {std::string(path) + "  12", false, 0},
        {std::string(path), false, 0},
        {"/LOG/2024/../../etc/data_2024_05_01_12_30_00.log 12", false, 0},
        {"@evil.example/LOG/2024/data_2024_05_01_12_30_00.log 12", false, 0},
    };
    for (const auto& c : cases) {
        wxString got;
        // Starts at -1, so a parse that succeeds without setting the size shows up in the check.
        int size = -1;
        EXPECT_EQ(RavenParseFileLine(c.line, got, size), c.ok) << c.line;
        if (c.ok) {
            // Only a successful parse is checked for its path and size; after a failure, neither
            // output is looked at.
            EXPECT_EQ(got, path);
            EXPECT_EQ(size, c.size) << c.line;
        }
    }
}

TEST(RavenFiles, ListsFromTheDayOnOverTheDeviceAndTheSdCard)
{
    // The SD-card copy is built once and the device serves the same scenario, so both listings are
    // checked against the same names and sizes for each case.
    const TRavenScenario scenario(Scenario);
    const wxString sd = scenario.BuildSdCard();
    TRavenDevice device(scenario);
    // A running count of the device requests over all cases; each case adds the info text and its
    // year lists.
    size_t requests = 0; // so far
    for (const TListCase& c : ListCases) {
        const std::vector<int64_t> sizes = SizesIn(sd, c.names);
        {
            CHttpPortSdCard channel(sd);
            ASSERT_TRUE(channel.Open());
            // Built sorted; the listings add to it and the expected names are given in that order.
            wxArrayString names(true); // sorted, as the read-out keeps them
            // Starts with a stray entry: the equality below only holds if the listing replaces the
            // sizes instead of appending to them.
            std::vector<int64_t> got{99};
            ASSERT_TRUE(RavenListSdCardFiles(channel, c.from, names, got)) << What(c.from);
            EXPECT_EQ(Strings(names), c.names) << What(c.from);
            EXPECT_EQ(got, sizes) << What(c.from);
        }
        {
            const size_t before = requests;
            // The info text is one request, and each year list in c.yearLists is one more.
            requests += 1 + c.yearLists.size();
            auto channel = device.Channel();
            ASSERT_TRUE(channel->Open());
            wxArrayString names(true);
            std::vector<int64_t> got{99};
            ASSERT_TRUE(RavenListDeviceFiles(*channel, c.from, names, got)) << What(c.from);
            EXPECT_EQ(Strings(names), c.names) << What(c.from);
            EXPECT_EQ(got, sizes) << What(c.from);
            // The paths requested so far; those from position before on belong to this case, and
            // the year lists among them must come in the expected order.
            const std::vector<std::string> paths = device.Paths(requests);
            EXPECT_EQ(YearLists(std::vector<std::string>(paths.begin() + before, paths.end())), c.yearLists)
                << What(c.from);
        }
    }
}

// A link in the card's copy is not followed (it may lead out of it) and lists nothing;
// a file over 2 GiB keeps its size.
TEST(RavenFiles, SdCardListingSkipsLinksAndKeepsLargeSizes)
{
    const TRavenScenario scenario(Scenario);
    const wxString sd = scenario.BuildSdCard();
    const TTempDir outside;
    WriteBytes(outside.File("data.log"), std::vector<uint8_t>(10, 0));
    const wxString year = sd + "/LOG/2024/";
    // Three links named like data files: one to a file outside the copy, one to a folder outside
    // it, and one to nothing. None of them may be listed.
    ASSERT_EQ(::symlink(outside.File("data.log").fn_str(), (year + "data_2024_05_02_00_00_00.log").fn_str()), 0);
    ASSERT_EQ(::symlink(outside.Path().fn_str(), (year + "data_2024_05_03_00_00_00.log").fn_str()), 0);
    ASSERT_EQ(::symlink((year + "gone").fn_str(), (year + "data_2024_05_04_00_00_00.log").fn_str()), 0);
    const wxString big = year + "data_2024_05_05_00_00_00.log";
    // 3 GiB lies beyond the int range, so a size kept in 32 bits would come out wrong.
    const int64_t bigSize = int64_t(3) << 30;
    {
        const int fd = ::open(big.fn_str(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, off_t(bigSize)), 0);  // sparse: no room needed
        ::close(fd);
    }
    CHttpPortSdCard channel(sd);
    ASSERT_TRUE(channel.Open());
    wxArrayString names(true);
    std::vector<int64_t> sizes;
    ASSERT_TRUE(RavenListSdCardFiles(channel, TDatum(2, 5, 2024), names, sizes));
    // The links are left out; the sparse file is listed between the two real files, sorted by
    // name.
    ASSERT_EQ(Strings(names), (std::vector<std::string>{F0501b, "/LOG/2024/data_2024_05_05_00_00_00.log", F2025}));
    EXPECT_EQ(sizes[1], bigSize);
}

TEST(RavenFiles, DeviceListsFailOnAnythingButYearsAndDataFiles)
{
    // Each case puts one bad line into the year list of where, or into the info list ("info").
    // afterEmpty places it after an empty line, and ok says whether the listing must still
    // succeed.
    const struct {
        const char* where;
        const char* line;
        bool afterEmpty;
        bool ok;
    } cases[] = {
        {"2024", "@evil.example/LOG/2024/data_2024_05_01_00_00_00.log 10", false, false},
        {"2024", "/LOG/2024/../../etc/data_2024_05_01_00_00_00.log 10", false, false},
        {"2025", "/LOG/2025/data_2025_05_01_00_00_00.log zehn", false, false},
        {"info", "../2024", false, false},
        {"info", "20245", false, false},
        // A list ends at its first empty line.
        {"2025", "/LOG/2025/data_2025_05_01_00_00_00.log zehn", true, true},
        {"info", "../2024", true, true},
        // Lists of years before the from day are not read.
        {"2023", "/LOG/2023/data_2023_05_01_00_00_00.log zehn", false, true},
    };
    for (const auto& c : cases) {
        // Cuts the scenario at its last closing brace and appends a "faults" member before closing
        // it again, so the JSON stays one object.
        const std::string json = Scenario.substr(0, Scenario.rfind('}')) + R"(, "faults": {"bad_line": [{"year": ")" +
                                 c.where + R"(", "line": ")" + c.line + R"(", "after_empty": )" +
                                 (c.afterEmpty ? "true" : "false") + "}]}}";
        const TRavenScenario scenario(json);
        TRavenDevice device(scenario);
        auto channel = device.Channel();
        ASSERT_TRUE(channel->Open());
        wxArrayString names;
        std::vector<int64_t> sizes;
        EXPECT_EQ(RavenListDeviceFiles(*channel, TDatum(1, 5, 2024), names, sizes), c.ok) << c.where << ": " << c.line;
        // Whatever the bad line says, the only requests are the info text and the lists of 2024
        // and 2025. No path from a bad line is fetched, and 2023 is skipped because 2024 has a
        // file before 1 May.
        for (const std::string& p : device.Paths())
            EXPECT_TRUE(p == "/LOG/infoh.log" || p == "/LOG/info2024.log" || p == "/LOG/info2025.log") << p;
    }
}

TEST(RavenFiles, ListingFailsWhenAYearCannotBeRead)
{
    const TRavenScenario scenario(Scenario);
    {
        // The simulator answers 404 for the 2025 list, so one unreadable year fails the whole
        // listing.
        TRavenDevice device(scenario, {"--status", "/LOG/info2025.log=404"});
        auto channel = device.Channel();
        ASSERT_TRUE(channel->Open());
        wxArrayString names;
        std::vector<int64_t> sizes;
        EXPECT_FALSE(RavenListDeviceFiles(*channel, TDatum(1, 5, 2024), names, sizes));
    }
    const wxString sd = scenario.BuildSdCard();
    CHttpPortSdCard channel(sd);
    wxArrayString names;
    std::vector<int64_t> sizes;
    // With "/LOG" renamed to "/log" the copy has no "/LOG" folder, and the SD-card listing must
    // fail rather than return nothing.
    ASSERT_TRUE(wxRenameFile(sd + "/LOG", sd + "/log"));
    EXPECT_FALSE(RavenListSdCardFiles(channel, TDatum(1, 5, 2024), names, sizes));
}

TEST(RavenFiles, SdCardListingFailsOnAYearFolderThatCannotBeOpened)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not restrict root";
    const TRavenScenario scenario(Scenario);
    const wxString sd = scenario.BuildSdCard();
    CHttpPortSdCard channel(sd);
    wxArrayString names;
    std::vector<int64_t> sizes;
    ::chmod((sd + "/LOG/2025").fn_str(), 0);
    EXPECT_FALSE(RavenListSdCardFiles(channel, TDatum(1, 5, 2024), names, sizes));
    ::chmod((sd + "/LOG/2025").fn_str(), 0755);
}

TEST(RavenFiles, DeviceClearRequest)
{
    const struct {
        const char* reply;
        bool ok;
    } cases[] = {{"OK\\r\\n", true}, {"OKAY, whatever", true}, {"OK", true}, {"O", false}, {"NOK", false}, {"", false}};
    for (const auto& c : cases) {
        const TRavenScenario scenario(Scenario.substr(0, Scenario.rfind('}')) + R"(, "faults": {"clear_reply": ")" +
                                      c.reply + "\"}}");
        TRavenDevice device(scenario);
        auto channel = device.Channel();
        EXPECT_EQ(RavenClearDevice(*channel), c.ok) << c.reply;
        // Whatever the reply, the clear is exactly one request, for "/LOG/clear.log".
        EXPECT_EQ(device.Paths(1), std::vector<std::string>{"/LOG/clear.log"});
    }
    const TRavenScenario scenario(Scenario);
    // A 404 for the clear request must fail, even with no reply text.
    TRavenDevice device(scenario, {"--status", "/LOG/clear.log=404"});
    EXPECT_FALSE(RavenClearDevice(*device.Channel()));
}

TEST(RavenFiles, SdCardClearDeletesTheLogFilesOfTheYearFolders)
{
    const TRavenScenario scenario(Scenario);
    const wxString sd = scenario.BuildSdCard();
    WriteBytes(sd + "/LOG/2025/readme.txt", {1});
    CHttpPortSdCard channel(sd);
    EXPECT_TRUE(RavenClearSdCard(channel));

    // 2023 had only its data file, so its emptied folder is removed. 2025 keeps readme.txt, so its
    // folder stays.
    EXPECT_FALSE(wxDirExists(sd + "/LOG/2023"));
    EXPECT_TRUE(wxDirExists(sd + "/LOG/2025"));
    EXPECT_FALSE(wxFileExists(sd + F2025));
    EXPECT_TRUE(wxFileExists(sd + "/LOG/2025/readme.txt"));
    // Every visible ".log" file in a year folder goes, even one whose name is not a proper
    // data-file name, such as notes.log or a month without its leading zero.
    EXPECT_FALSE(wxFileExists(sd + "/LOG/2024/notes.log"));
    EXPECT_FALSE(wxFileExists(sd + "/LOG/2024/data_2024_6_01_00_00_00.log"));
    // Hidden files, files of other names, other folders and the info text stay.
    EXPECT_TRUE(wxFileExists(sd + "/LOG/2024/.data_2024_06_01_00_00_00.log"));
    EXPECT_TRUE(wxFileExists(sd + "/LOG/2024/data_2024_06_01_00_00_00.LOG"));
    EXPECT_TRUE(wxFileExists(sd + "/LOG/LOG_old/data_2024_06_01_00_00_00.log"));
    EXPECT_TRUE(wxFileExists(sd + "/LOG/24/data_2024_06_01_00_00_00.log"));
    EXPECT_TRUE(wxFileExists(sd + "/LOG/infoh.log"));
    EXPECT_TRUE(wxDirExists(sd + "/LOG/.2026"));

    // Nothing to clear without "/LOG".
    EXPECT_TRUE(RavenClearSdCard(CHttpPortSdCard(scenario.File("nothing"))));
}

TEST(RavenFiles, SdCardClearGoesOnPastAFileThatStays)
{
    const TRavenScenario scenario(Scenario);
    const wxString sd = scenario.BuildSdCard();
    // Only with a file that really cannot be deleted does the test make sense; otherwise it is
    // skipped.
    TUndeletable stays(sd + F2023);
    if (!stays.IsOk())
        GTEST_SKIP() << "no way to keep a file from being deleted here";
    // The clear reports failure, but it still deletes every other data file and removes the
    // emptied 2025 folder.
    EXPECT_FALSE(RavenClearSdCard(CHttpPortSdCard(sd)));
    EXPECT_TRUE(wxFileExists(sd + F2023));
    for (const char* gone : {F0430, F0501, F0501b, F2025})
        EXPECT_FALSE(wxFileExists(sd + gone)) << gone;
    EXPECT_FALSE(wxDirExists(sd + "/LOG/2025"));
}

// ---- the fetched files of a read-out ----

namespace {

// Lowers the bytes a read-out holds in memory for a test.
struct TMemoryMaxScope {
    // MemoryMax is static, so the old value is saved here and restored when the scope ends, to
    // keep it from leaking into other tests.
    size_t m_Old = CRavenFetchedFiles::MemoryMax;
    explicit TMemoryMaxScope(size_t n) { CRavenFetchedFiles::MemoryMax = n; }
    ~TMemoryMaxScope() { CRavenFetchedFiles::MemoryMax = m_Old; }
};

// Builds n bytes counting up from first, wrapping at 256: with first 200, byte 100 is 44. Each
// test file thus has its own recognisable content.
THttpBuffer Bytes(unsigned int n, uint8_t first)
{
    THttpBuffer b;
    for (unsigned int i = 0; i < n; ++i) {
        const uint8_t c = uint8_t(first + i);
        b.Append(&c, 1);
    }
    return b;
}

std::vector<uint8_t> Vec(const THttpBuffer& b)
{
    return std::vector<uint8_t>(b.GetData(), b.GetData() + b.GetSize());
}

// Every file below folder.
wxArrayString FilesIn(const wxString& folder)
{
    // Lists files in every folder below, hidden ones included, so a leftover temporary file with a
    // name would be found.
    wxArrayString files;
    wxDir::GetAllFiles(folder, &files, wxEmptyString, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
    return files;
}

} // namespace

// The bytes of the files this process holds open in folder that have no name there.
int64_t NamelessBytes(const wxString& folder)
{
    // Walks this process's open descriptors in /proc/self/fd. A link that points below folder and
    // ends in " (deleted)" is an open file whose name is gone; stat on the descriptor link gives
    // that file's size. readlink does not end the text with a zero byte, so only its n bytes are
    // used.
    int64_t bytes = 0;
    const std::string prefix = folder.utf8_string() + "/";
    wxArrayString fds;
    wxDir::GetAllFiles("/proc/self/fd", &fds, wxEmptyString, wxDIR_FILES);
    for (const wxString& fd : fds) {
        char target[4096];
        const ssize_t n = readlink(fd.fn_str(), target, sizeof target - 1);
        if (n <= 0)
            continue;
        const std::string path(target, size_t(n));
        struct stat st;
        if (path.rfind(prefix, 0) == 0 && path.find(" (deleted)") != std::string::npos &&
            ::stat(fd.fn_str(), &st) == 0)
            bytes += st.st_size;
    }
    return bytes;
}

TEST(RavenFetchedFiles, InMemoryUpToTheBoundTheOthersInANamelessFile)
{
    TTempDir dir;
    TMemoryMaxScope bound(250);
    // With 250 bytes in memory: the first two make 200. The third would make 300, so it goes to
    // the file; the fourth makes 240 and still fits; the fifth would make 540. The file thus holds
    // 100 + 300 = 400 bytes.
    const unsigned int sizes[] = {100, 100, 100, 40, 300};
    CRavenFetchedFiles kept(dir.Path(), true);
    for (size_t i = 0; i < 5; ++i) {
        THttpBuffer b = Bytes(sizes[i], uint8_t(i * 50));
        ASSERT_TRUE(kept.Keep(std::move(b)));
        // Keep takes the bytes out of the buffer it is given and leaves it empty.
        EXPECT_EQ(b.GetSize(), 0u);
    }
    // The third and the fifth go beyond the bound; the fourth still fits beside the two.
    EXPECT_EQ(NamelessBytes(dir.Path()), 400);
    EXPECT_TRUE(FilesIn(dir.Path()).IsEmpty()) << "the temporary file has no name";
    // Taken in mixed order, so the files in the temporary file are found by their own places, not
    // by reading in sequence. A size stays known after its bytes are taken.
    for (size_t i : {4, 0, 2, 3, 1}) {
        SCOPED_TRACE(i);
        THttpBuffer b;
        ASSERT_TRUE(kept.Take(i, b));
        EXPECT_EQ(Vec(b), Vec(Bytes(sizes[i], uint8_t(i * 50))));
        EXPECT_EQ(kept.GetSize(i), sizes[i]);
        EXPECT_FALSE(kept.Take(i, b)) << "taken once";
    }

    // Only the sizes, to be read again.
    CRavenFetchedFiles sizesOnly(dir.Path(), false);
    ASSERT_TRUE(sizesOnly.Keep(Bytes(70, 1)));
    THttpBuffer b;
    EXPECT_FALSE(sizesOnly.Take(0, b));
    EXPECT_EQ(sizesOnly.GetSize(0), 70u);
    // Still 400 bytes, the first object's file alone: the sizes-only object put nothing into a
    // nameless file.
    EXPECT_EQ(NamelessBytes(dir.Path()), 400) << "the first one's file alone";
}

TEST(RavenFetchedFiles, AFailedWriteSaysWhereAndWhy)
{
    TTempDir dir;
    // A bound of 0 sends every file to the temporary file.
    TMemoryMaxScope bound(0);
    CRavenFetchedFiles kept(dir.Path(), true);
    {
        // 200 bytes are allowed: 150 fit, but another 100 would make 250, so that write fails with
        // EFBIG.
        TFileSizeLimit full(200);
        ASSERT_TRUE(kept.Keep(Bytes(150, 0)));
        EXPECT_FALSE(kept.Keep(Bytes(100, 0)));
    }
    const wxString text = kept.GetErrTxt();
    // The error text has two lines: the folder that could not hold the files, then the system's
    // text for the error.
    EXPECT_TRUE(text.StartsWith(wxString::Format(
        "Die gelesenen Dateien des Loggers konnten im Ordner %s nicht zwischengespeichert werden.\n", dir.Path())))
        << text;
    EXPECT_EQ(text.AfterFirst('\n'), wxSysErrorMsgStr(EFBIG));
    // What was kept before stays whole.
    THttpBuffer b;
    ASSERT_TRUE(kept.Take(0, b));
    EXPECT_EQ(Vec(b), Vec(Bytes(150, 0)));
}

namespace {

// Six files a day apart, a record a minute: each of FileBytes (the head, two value
// descriptions, 120 records of 17 bytes).
constexpr size_t FileBytes = 18 + 2 * 80 + 120 * 17;
// Six files a day apart, 120 records each; the read-out time set in SetUp, 7 May 2024, comes after
// all of them.
const std::string SixDays = R"({
  "devices": [{"type": 128, "values": [{"channel": 0, "unit": 1, "size": 2, "base": 200, "step": 3},
                                      {"channel": 16, "unit": 43, "size": 1}]}],
  "files": [{"start": "2024-05-01 08:00:00", "count": 120}, {"start": "2024-05-02 08:00:00", "count": 120},
            {"start": "2024-05-03 08:00:00", "count": 120}, {"start": "2024-05-04 08:00:00", "count": 120},
            {"start": "2024-05-05 08:00:00", "count": 120}, {"start": "2024-05-06 08:00:00", "count": 120}]
})";

// The byte progress a read-out reported.
struct TByteProgress {
    std::vector<std::pair<int, int>> reports;  // done, total
    // A progress callback for the read-out: it records only reports with phase 1 and kind 1, the
    // byte progress, and returns 0 in every case.
    static int Record(void* obj, int phase, int done, int total, int kind)
    {
        if (phase == 1 && kind == 1)
            static_cast<TByteProgress*>(obj)->reports.emplace_back(done, total);
        return 0;
    }
};

class RavenFetchedFilesReadOut : public TReadOutFixture {
protected:
    void SetUp() override
    {
        TReadOutFixture::SetUp();
        // Noon on 7 May 2024, after the last of the six files; the test's clock is fixed to it.
        m_RdTime = TDatumUhrzeit(TDatum(7, 5, 2024), TUhrzeit(12, 0, 0, 0));
    }
    // A setup of one device of type 128, with the logger reset set to automatic, so a successful
    // read-out ends by clearing the device.
    TSetupData SetupOf(const TRavenDevice& device) const
    {
        TSetupData setup = device.Setup();
        setup.SetAnzDev(1);
        setup.SetDevID(0, 128);
        setup.SetLoggerResetMode(TSetupData::resetAuto);
        return setup;
    }
    wxString KundeDir() const { return GetKundeDir(m_Dir.Path(), "Kunde"); }
    // The data files the device serves, with their sizes.
    static std::map<std::string, int64_t> DataFiles(const TRavenDevice& device)
    {
        std::map<std::string, int64_t> files;
        wxArrayString paths;
        wxDir::GetAllFiles(device.Root() + "/LOG", &paths, "data_*.log");
        for (const wxString& p : paths)
            files[p.Mid(device.Root().length()).utf8_string()] = wxFileName::GetSize(p).GetValue();
        return files;
    }
    // How often each data file was requested.
    static std::map<std::string, int> DataRequests(TRavenDevice& device)
    {
        // Counts only data-file requests; info texts and the clear request are left out.
        std::map<std::string, int> count;
        for (const std::string& p : device.Paths())
            if (p.find("/data_") != std::string::npos)
                ++count[p];
        return count;
    }
};

} // namespace

TEST_F(RavenFetchedFilesReadOut, EachFileIsRequestedOnceAlsoBeyondTheBound)
{
    const TRavenScenario scenario(SixDays);
    std::map<wxString, std::vector<uint8_t>> stored;  // of the read-out that keeps all in memory
    // All in memory; three files in it; none in it.
    for (size_t bound : {CRavenFetchedFiles::MemoryMax, 3 * FileBytes, size_t(0)}) {
        SCOPED_TRACE(bound);
        {
            wxLogNull quiet;  // nothing to forget at first
            ForgetRecords();
        }
        TMemoryMaxScope memory(bound);
        TRavenDevice device(scenario);
        const std::map<std::string, int64_t> files = DataFiles(device);
        ASSERT_EQ(files.size(), 6u);
        TByteProgress progress;
        // A new read-out for each bound, writing its messages to m_Msgs.
        m_Ro = std::make_unique<CReadOut>(nullptr, m_Dir.Path(), true, &m_Msgs);
        const TFixedClock clock(*m_RdTime);
        ASSERT_TRUE(m_Ro->ReadOutLoggerToLogFile("Kunde", SetupOf(device), &progress, TByteProgress::Record));
        EXPECT_TRUE(m_Msgs.empty()) << m_Msgs[0];
        EXPECT_FALSE(m_Ro->m_bIncomplete);

        std::map<std::string, int> once;
        int64_t all = 0;
        for (const auto& [path, size] : files) {
            once[path] = 1;
            all += size;
        }
        // The simulator is stopped before its request list is read.
        device.Peer().Process().Stop();
        // Every data file exactly once, whatever the bound: files kept in the temporary file are
        // read back from it, not fetched again.
        EXPECT_EQ(DataRequests(device), once);
        // With automatic reset, the last request is the clear.
        EXPECT_EQ(device.Paths().back(), "/LOG/clear.log");

        // The progress counts every byte, forward only, and ends with all of them.
        ASSERT_FALSE(progress.reports.empty());
        for (size_t i = 1; i < progress.reports.size(); ++i)
            EXPECT_LE(progress.reports[i - 1].first, progress.reports[i].first);
        // The last report has done equal to total, both the sum of the six files' sizes.
        EXPECT_EQ(progress.reports.back(), std::make_pair(int(all), int(all)));

        // The same day files whichever way the files waited, and nothing left beside them.
        wxArrayString left = FilesIn(KundeDir());
        std::map<wxString, std::vector<uint8_t>> days;
        for (const wxString& f : left) {
            EXPECT_TRUE(f.StartsWith(LogX() + "/")) << f;
            days[f] = ReadBytes(f);
        }
        EXPECT_EQ(days.size(), 6u);
        // The first bound's day files become the reference; the other two bounds must produce the
        // same bytes.
        if (stored.empty())
            stored = days;
        EXPECT_EQ(days, stored);
    }
}

TEST_F(RavenFetchedFilesReadOut, AFullDiskWhileFilesWaitStoresAndClearsNothing)
{
    const TRavenScenario scenario(SixDays);
    // Two files fit in memory, and the file size limit allows two more in the temporary file, so
    // the fifth file cannot be kept.
    TMemoryMaxScope memory(2 * FileBytes);
    {
        TRavenDevice device(scenario);
        {
            // Room for two files beside the two in memory.
            TFileSizeLimit full(2 * FileBytes);
            EXPECT_FALSE(Run(SetupOf(device), false));
        }
        // Exactly one message, number 79. Its text is the fetched-files error, followed by the
        // note that nothing was stored and so the logger is not cleared.
        ASSERT_EQ(m_Ui.ShownNumbers(), std::vector<int>{79});
        EXPECT_EQ(m_Ui.Shown()[0].text,
                  wxString::Format("Die gelesenen Dateien des Loggers konnten im Ordner %s nicht zwischengespeichert "
                                   "werden.\n%s\nEs wurden keine Daten gespeichert.\nDer Datenspeicher des Loggers wird "
                                   "deshalb nicht gelöscht.",
                                   KundeDir(), wxSysErrorMsgStr(EFBIG)));
        // Busy depth 0: every busy state begun during the failed read-out was ended.
        EXPECT_EQ(m_Ui.BusyDepth(), 0);
        EXPECT_TRUE(FilesIn(KundeDir()).IsEmpty());
        device.Peer().Process().Stop();
        // No request may mention "clear": after the failure, the device's data must stay.
        for (const std::string& p : device.Paths())
            EXPECT_EQ(p.find("clear"), std::string::npos) << p;
    }
    // With room again, all of it.
    TRavenDevice device(scenario);
    // With no size limit, the same read-out succeeds, stores all six day files, and adds no
    // message box.
    EXPECT_TRUE(Run(SetupOf(device), false));
    EXPECT_TRUE(m_Ui.Shown().size() == 1) << "only the first read-out's box";
    EXPECT_EQ(FilesIn(LogX()).size(), 6u);
}

#include "localescope.h"
#include "setupdata.h"
#include "setupfile.h"
#include "testfiles.h"
#include "unsavedrecords.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/filefn.h>

#include <algorithm>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <string>

namespace {

std::vector<wxString> FilesIn(const wxString& folder)
{
    wxArrayString files;
    wxDir::GetAllFiles(folder, &files, wxEmptyString, wxDIR_FILES);
    files.Sort();
    return std::vector<wxString>(files.begin(), files.end());
}

const std::string Bom = "\xEF\xBB\xBF";
const std::string Header2 = "Auslesen;Datum;Uhrzeit;Meldung;1/S1;1/S2;1/S3;1/A1;2/S1;2/S2;2/S3;2/S4;2/A1;2/A2\r\n";
const std::string Header1 = "Auslesen;Datum;Uhrzeit;Meldung;S1;S2;S3;A1\r\n";

// Records of two devices as a logger gives them (3 + 1 and 4 + 2 values); sensor 1
// holds 215 + n, the second device is left out when short.
class UnsavedRecordsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Locale.IsOk()) << "locale de_DE.UTF-8 missing: run scripts/setup.sh";
        m_Setup.SetAnzDev(2);
        m_Setup.SetDevID(0, 48);
        m_Setup.SetDevID(1, 16);
        m_Data.Init();
    }

    const TLoggedZeitp& Record(const TDatum& datum, const TUhrzeit& zeit, int n, bool shortOne = false)
    {
        auto block = std::make_unique<TLoggedDevInfoBlock>();
        block->emplace_back(48, 3, 1);
        if (!shortOne)
            block->emplace_back(16, 4, 2);
        TLoggedZeitp& zp = m_Data.m_ZpArr[m_Data.AddZeitp(std::move(block), 1)];
        zp.m_Datum = datum;
        zp.m_Uhrzeit = zeit;
        const TMesswSlice first = zp.m_Messw[0];
        first.m_Analog[0] = TMesswAnalog(TEinheit(9), 215 + n);
        first.m_Analog[1] = TMesswAnalog(TEinheit(9), -5);
        first.m_Digital[0] = TMesswDigital(1, true);
        if (!shortOne) {
            const TMesswSlice second = zp.m_Messw[1];
            for (int j = 0; j < 4; ++j)
                second.m_Analog[size_t(j)] = TMesswAnalog(TEinheit(13), 100 + j);
            second.m_Digital[0] = TMesswDigital(1, false);
        }
        return zp;
    }
    const TLoggedZeitp& Record(int n) { return Record(TDatum(1, 3, 2024), TUhrzeit(12, n, 0), n); }

    wxString Path() const { return m_Dir.File("Ungespeichert.csv"); }

    TLocaleScope m_Locale{"de_DE.UTF-8"};
    TTempDir m_Dir;
    TSetupData m_Setup;
    TLoggedData m_Data;
    const TDatumUhrzeit m_RdTime{TDatum(5, 3, 2024), TUhrzeit(8, 30, 5)};
};

} // namespace

TEST_F(UnsavedRecordsTest, WritesAHeaderAndALinePerRecordInTheExportsForms)
{
    TUnsavedRecords kept(m_Dir.Path(), m_Setup);
    EXPECT_EQ(kept.GetPath(), Path());
    EXPECT_EQ(TUnsavedRecords::FileName, "Ungespeichert.csv");
    wxString err;
    // Nothing added: nothing written.
    EXPECT_TRUE(kept.Commit(err));
    EXPECT_FALSE(wxFileExists(Path()));

    EXPECT_TRUE(kept.Add(m_RdTime, Record(3), 171));
    // An impossible stamp (a 1.090 record) is written as the logger gave it; a
    // device the record lacks leaves its cells empty; room temperature by its mode.
    TLoggedZeitp& odd = const_cast<TLoggedZeitp&>(Record(TDatum(31, 2, 2000), TUhrzeit(25, 61, 7), 1, true));
    odd.m_Messw[0].m_Analog[2] = TMesswAnalog(TEinheit(10), (1 << 9) | 230);
    EXPECT_TRUE(kept.Add(m_RdTime, odd, 90));
    ASSERT_TRUE(kept.Commit(err)) << err;
    const std::string expected =
        Bom + Header2 + "2024-03-05 08:30:05;2024-03-01;12:03:00;1.171;21,8;-0,5;;1;100;101;102;103;0;\r\n"
                        "2024-03-05 08:30:05;2000-02-31;25:61:07;1.090;21,6;-0,5;23,0;1;;;;;;\r\n";
    EXPECT_EQ(FileText(Path()), expected);
    EXPECT_EQ(FilesIn(m_Dir.Path()), std::vector<wxString>{Path()});
    // Committed lines are not written again.
    EXPECT_TRUE(kept.Commit(err));
    EXPECT_EQ(FileText(Path()), expected);
}

TEST_F(UnsavedRecordsTest, TheHeaderNamesTheValuesAsTheUserDid)
{
    TSetupFile setupFile;
    setupFile.m_SetupData = m_Setup;
    setupFile.m_Bezeichnungen.Dev(0).SetBezAnalog(0, "Vor;lauf");
    setupFile.m_Bezeichnungen.Dev(1).SetBezDigital(1, wxString::FromUTF8("K\xC3\xBC" "che"));
    ASSERT_TRUE(setupFile.Store(m_Dir.File("Setup.xml")));
    TUnsavedRecords kept(m_Dir.Path(), m_Setup);
    EXPECT_TRUE(kept.Add(m_RdTime, Record(0), 91));
    wxString err;
    ASSERT_TRUE(kept.Commit(err)) << err;
    const std::string text = FileText(Path());
    EXPECT_EQ(text.substr(0, text.find('\n') + 1), Bom +
                                                     "Auslesen;Datum;Uhrzeit;Meldung;\"1/S1 - Vor;lauf\";1/S2;1/S3;1/A1;"
                                                     "2/S1;2/S2;2/S3;2/S4;2/A1;2/A2 - K\xC3\xBC" "che\r\n");
}

TEST_F(UnsavedRecordsTest, ARecordIsNeverKeptTwice)
{
    wxString err;
    {
        TUnsavedRecords first(m_Dir.Path(), m_Setup);
        EXPECT_TRUE(first.Add(m_RdTime, Record(1), 171));
        // The same record again in the same read-out, also for another reason.
        EXPECT_FALSE(first.Add(m_RdTime, Record(1), 91));
        EXPECT_TRUE(first.Add(m_RdTime, Record(2), 171));
        ASSERT_TRUE(first.Commit(err)) << err;
    }
    const std::string once = FileText(Path());

    // A later read-out of the same memory, at another time and in another locale.
    TLocaleScope english("en_US.UTF-8");
    ASSERT_TRUE(english.IsOk());
    const TDatumUhrzeit later(TDatum(6, 3, 2024), TUhrzeit(9, 0, 0));
    TUnsavedRecords second(m_Dir.Path(), m_Setup);
    EXPECT_FALSE(second.Add(later, Record(1), 171));
    EXPECT_FALSE(second.Add(later, Record(2), 90));
    ASSERT_TRUE(second.Commit(err)) << err;
    EXPECT_EQ(FileText(Path()), once);

    // The same stamp with other values, or the same values at another stamp, is another record.
    TLoggedZeitp& changed = const_cast<TLoggedZeitp&>(Record(2));
    changed.m_Messw[1].m_Digital[1] = TMesswDigital(1, true);
    EXPECT_TRUE(second.Add(later, changed, 171));
    EXPECT_TRUE(second.Add(later, Record(TDatum(2, 3, 2024), TUhrzeit(12, 1, 0), 1), 171));
    ASSERT_TRUE(second.Commit(err)) << err;
    // The file's numbers keep its form, whatever the locale of the later read-out.
    EXPECT_EQ(FileText(Path()), once +
                                "2024-03-06 09:00:00;2024-03-01;12:02:00;1.171;21,7;-0,5;;1;100;101;102;103;0;1\r\n"
                                "2024-03-06 09:00:00;2024-03-02;12:01:00;1.171;21,6;-0,5;;1;100;101;102;103;0;\r\n");
}

// Records that only their note tells apart (damaged ones, without stamp or values)
// are kept one by one, and known again from the lines alone when the index is gone.
TEST_F(UnsavedRecordsTest, ANoteTellsRecordsApartAlsoFromTheLines)
{
    wxString err;
    const TLoggedZeitp& damaged = Record(TDatum(), TUhrzeit(), 0, true);
    {
        TUnsavedRecords first(m_Dir.Path(), m_Setup);
        EXPECT_TRUE(first.Add(m_RdTime, damaged, 90, "/LOG/2026/a.log Byte 7: 0F0C"));
        EXPECT_TRUE(first.Add(m_RdTime, damaged, 90, "/LOG/2026/a.log Byte 39: 0F0D"));
        EXPECT_FALSE(first.Add(m_RdTime, damaged, 90, "/LOG/2026/a.log Byte 39: 0F0D"));
        ASSERT_TRUE(first.Commit(err)) << err;
    }
    const std::string once = FileText(Path());
    EXPECT_NE(once.find(";1.090;"), std::string::npos);
    EXPECT_NE(once.find(";/LOG/2026/a.log Byte 39: 0F0D\r\n"), std::string::npos) << once;
    ASSERT_TRUE(wxRemoveFile(m_Dir.File(".Ungespeichert.csv.idx")));
    TUnsavedRecords again(m_Dir.Path(), m_Setup);
    EXPECT_FALSE(again.Add(m_RdTime, damaged, 90, "/LOG/2026/a.log Byte 7: 0F0C"));
    EXPECT_FALSE(again.Add(m_RdTime, damaged, 90, "/LOG/2026/a.log Byte 39: 0F0D"));
    EXPECT_TRUE(again.Add(m_RdTime, damaged, 90, "/LOG/2026/b.log Byte 7: 0F0C"));
    ASSERT_TRUE(again.Commit(err)) << err;
}

// A file begun in a locale with a decimal point keeps it in a locale with a comma; a
// new file takes the locale's.
TEST_F(UnsavedRecordsTest, OneNumberFormPerFile)
{
    wxString err;
    {
        TLocaleScope english("en_GB.UTF-8");
        ASSERT_TRUE(english.IsOk());
        TUnsavedRecords first(m_Dir.Path(), m_Setup);
        EXPECT_TRUE(first.Add(m_RdTime, Record(1), 171));
        ASSERT_TRUE(first.Commit(err)) << err;
    }
    TUnsavedRecords second(m_Dir.Path(), m_Setup);
    EXPECT_TRUE(second.Add(m_RdTime, Record(2), 171));
    ASSERT_TRUE(second.Commit(err)) << err;
    EXPECT_EQ(FileText(Path()), Bom + Header2 +
                                "2024-03-05 08:30:05;2024-03-01;12:01:00;1.171;21.6;-0.5;;1;100;101;102;103;0;\r\n"
                                "2024-03-05 08:30:05;2024-03-01;12:02:00;1.171;21.7;-0.5;;1;100;101;102;103;0;\r\n");
    // Read from the lines themselves when the index is gone.
    ASSERT_TRUE(wxRemoveFile(m_Dir.File(".Ungespeichert.csv.idx")));
    TUnsavedRecords third(m_Dir.Path(), m_Setup);
    EXPECT_TRUE(third.Add(m_RdTime, Record(3), 171));
    ASSERT_TRUE(third.Commit(err)) << err;
    EXPECT_NE(FileText(Path()).find("12:03:00;1.171;21.8;-0.5;"), std::string::npos);
}

// A read-out appends: the lines before keep their bytes and the file its identity;
// one that keeps nothing new does not write it at all.
TEST_F(UnsavedRecordsTest, ACommitOnlyAppends)
{
    wxString err;
    {
        TUnsavedRecords first(m_Dir.Path(), m_Setup);
        for (int n = 0; n < 20; ++n)
            EXPECT_TRUE(first.Add(m_RdTime, Record(n), 171));
        ASSERT_TRUE(first.Commit(err)) << err;
    }
    const std::string before = FileText(Path());
    struct stat was {};
    ASSERT_EQ(::stat(Path().fn_str(), &was), 0);
    {
        TUnsavedRecords again(m_Dir.Path(), m_Setup);
        for (int n = 0; n < 20; ++n)
            EXPECT_FALSE(again.Add(m_RdTime, Record(n), 91));
        ASSERT_TRUE(again.Commit(err)) << err;
    }
    struct stat now {};
    ASSERT_EQ(::stat(Path().fn_str(), &now), 0);
    EXPECT_EQ(now.st_mtim.tv_nsec, was.st_mtim.tv_nsec);
    EXPECT_EQ(now.st_mtim.tv_sec, was.st_mtim.tv_sec);
    TUnsavedRecords more(m_Dir.Path(), m_Setup);
    EXPECT_TRUE(more.Add(m_RdTime, Record(25), 171));
    ASSERT_TRUE(more.Commit(err)) << err;
    ASSERT_EQ(::stat(Path().fn_str(), &now), 0);
    EXPECT_EQ(now.st_ino, was.st_ino);
    EXPECT_EQ(FileText(Path()).substr(0, before.size()), before);
}

// Records kept over many read-outs are found again, through the index and, when it is
// gone, through the file it is built from anew.
TEST_F(UnsavedRecordsTest, ManyRecordsAreKeptOnce)
{
    const auto record = [&](int n) -> const TLoggedZeitp& {
        return Record(TDatum(1 + n / 1440, 3, 2024), TUhrzeit(n / 60 % 24, n % 60, 0), n);
    };
    wxString err;
    for (int from = 0; from < 3000; from += 1000) {
        TUnsavedRecords kept(m_Dir.Path(), m_Setup);
        for (int n = from; n < from + 1000; ++n)
            ASSERT_TRUE(kept.Add(m_RdTime, record(n), 171)) << n;
        ASSERT_TRUE(kept.Commit(err)) << err;
    }
    for (const bool withIndex : {true, false}) {
        if (!withIndex) {
            ASSERT_TRUE(wxRemoveFile(m_Dir.File(".Ungespeichert.csv.idx")));
        }
        TUnsavedRecords again(m_Dir.Path(), m_Setup);
        int added = 0;
        for (int n = 0; n < 4000; n += 3)
            added += again.Add(m_RdTime, record(n), 171);
        EXPECT_EQ(added, 334) << withIndex;  // 3000 to 3999
    }
}

// A look-up reads the index a page at a time: every key is found and no other, also
// where its bucket or the bucket's entry lies across two pages, and a bucket damaged
// on its page is said to be.
TEST_F(UnsavedRecordsTest, TheIndexFindsEveryKeyAcrossItsPages)
{
    std::vector<uint64_t> keys;
    uint64_t x = 12345;
    for (int i = 0; i < 20000; ++i) {
        x = x * 6364136223846793005ull + 1442695040888963407ull;
        keys.push_back(x);
    }
    const wxString path = m_Dir.File("index");
    {
        TUnsavedIndex index(path);
        ASSERT_TRUE(index.Store(keys, TUnsavedIndexHead()));
    }
    std::vector<uint64_t> sorted = keys;
    std::sort(sorted.begin(), sorted.end());
    TUnsavedIndex index(path);
    ASSERT_TRUE(index.Load());
    int found = 0, others = 0;
    for (size_t i = 0; i < keys.size(); ++i) {
        found += index.Holds(keys[(i * 7919) % keys.size()]);
        const uint64_t other = keys[i] ^ 0x5555;
        others += !std::binary_search(sorted.begin(), sorted.end(), other) && index.Holds(other);
    }
    EXPECT_EQ(found, 20000);
    EXPECT_EQ(others, 0);
    EXPECT_FALSE(index.Damaged());

    // A byte of the sorted hashes changed in the middle of a page's worth of them.
    std::string bytes = FileText(path);
    bytes[bytes.size() - 8 * 10000 + 3] ^= 0x40;
    WriteFileText(path, bytes);
    TUnsavedIndex damaged(path);
    ASSERT_TRUE(damaged.Load());
    found = 0;
    for (const uint64_t key : keys)
        found += damaged.Holds(key);
    EXPECT_TRUE(damaged.Damaged());
    EXPECT_LT(found, 20000);
}

// The file is read whole only where its index is lost or of an older form, and then
// said as it goes: bytes read from none to all of them. A file made by an append, or
// appended to, is known by its index at once.
TEST_F(UnsavedRecordsTest, AFileIsReadWholeOnlyWithoutItsIndex)
{
    std::vector<std::pair<uint64_t, uint64_t>> told;
    const auto readOut = [&](int from, int to) {
        TUnsavedRecords kept(m_Dir.Path(), m_Setup);
        kept.SetRebuildProgress([&](uint64_t done, uint64_t total) { told.emplace_back(done, total); });
        int added = 0;
        for (int n = from; n < to; ++n)
            added += kept.Add(m_RdTime, Record(TDatum(1, 3, 2024), TUhrzeit(n / 60, n % 60, 0), n), 171);
        wxString err;
        EXPECT_TRUE(kept.Commit(err)) << err;
        return added;
    };
    EXPECT_EQ(readOut(0, 1000), 1000);
    EXPECT_EQ(readOut(500, 1400), 400);
    EXPECT_EQ(readOut(0, 1400), 0);
    EXPECT_TRUE(told.empty());
    const wxString index = m_Dir.File(".Ungespeichert.csv.idx");
    for (const bool lost : {true, false}) {
        SCOPED_TRACE(lost ? "index lost" : "index of an older form");
        if (lost) {
            ASSERT_TRUE(wxRemoveFile(index));
        } else {
            std::string bytes = FileText(index);
            bytes.replace(0, 8, "DUNIDX1\n");
            WriteFileText(index, bytes);
        }
        told.clear();
        const uint64_t size = FileText(Path()).size();
        EXPECT_EQ(readOut(0, lost ? 1440 : 1480), 40);
        ASSERT_GE(told.size(), 2u);
        EXPECT_EQ(told.front(), std::make_pair(uint64_t(0), size));
        EXPECT_EQ(told.back(), std::make_pair(size, size));
        EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
    }
}

// The user edits the file (a line removed, one changed): the next read-out goes by
// what the file holds now.
TEST_F(UnsavedRecordsTest, AnEditedFileIsReadAgain)
{
    wxString err;
    {
        TUnsavedRecords first(m_Dir.Path(), m_Setup);
        for (int n = 1; n <= 3; ++n)
            EXPECT_TRUE(first.Add(m_RdTime, Record(n), 171));
        ASSERT_TRUE(first.Commit(err)) << err;
    }
    std::string text = FileText(Path());
    const std::string line2 = "2024-03-05 08:30:05;2024-03-01;12:02:00;1.171;21,7;-0,5;;1;100;101;102;103;0;\r\n";
    ASSERT_NE(text.find(line2), std::string::npos);
    text.erase(text.find(line2), line2.size());
    WriteFileText(Path(), text);
    TUnsavedRecords second(m_Dir.Path(), m_Setup);
    EXPECT_FALSE(second.Add(m_RdTime, Record(1), 171));
    EXPECT_TRUE(second.Add(m_RdTime, Record(2), 171));
    EXPECT_FALSE(second.Add(m_RdTime, Record(3), 171));
    ASSERT_TRUE(second.Commit(err)) << err;
    EXPECT_EQ(FileText(Path()), text + line2);
}

// A read-out killed while it appends (here by the file size limit's signal part way
// through a line) leaves a half line: the next read-out cuts it, keeps the whole
// lines before it, and keeps nothing twice.
TEST_F(UnsavedRecordsTest, AnAppendKilledPartWayIsCutAtTheNextOpen)
{
    wxString err;
    {
        TUnsavedRecords first(m_Dir.Path(), m_Setup);
        EXPECT_TRUE(first.Add(m_RdTime, Record(0), 171));
        ASSERT_TRUE(first.Commit(err)) << err;
    }
    const std::string before = FileText(Path());
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        rlimit limit{before.size() + 200, RLIM_INFINITY};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::signal(SIGXFSZ, SIG_DFL);
        TUnsavedRecords killed(m_Dir.Path(), m_Setup);
        for (int n = 1; n < 30; ++n)
            killed.Add(m_RdTime, Record(n), 171);
        wxString childErr;
        killed.Commit(childErr);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    const std::string half = FileText(Path());
    ASSERT_EQ(half.size(), before.size() + 200);
    ASSERT_NE(half.back(), '\n');

    TUnsavedRecords next(m_Dir.Path(), m_Setup);
    int added = 0;
    for (int n = 0; n < 30; ++n)
        added += next.Add(m_RdTime, Record(n), 171);
    ASSERT_TRUE(next.Commit(err)) << err;
    const std::string text = FileText(Path());
    const size_t whole = half.rfind('\n') + 1;
    EXPECT_EQ(text.substr(0, whole), half.substr(0, whole));
    EXPECT_EQ(added, 30 - 1 - int(std::count(half.begin() + before.size(), half.begin() + whole, '\n')));
    // Every record once, every line whole.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1 + 30);
    for (size_t at = 0; (at = text.find("\r\n2024-03-05", at)) != std::string::npos; ++at)
        EXPECT_EQ(text.compare(text.find('\n', at + 2) - 4, 4, ";0;\r"), 0) << text.substr(at, 100);
}

// A memory read again may show only then which clock was right: a record stored at
// last leaves the file, every other line stays as it was.
TEST_F(UnsavedRecordsTest, ARecordStoredAtLastLeavesTheFile)
{
    const std::string foreign = "Notiz: Zähler getauscht\r\n";
    wxString err;
    {
        TUnsavedRecords first(m_Dir.Path(), m_Setup);
        EXPECT_FALSE(first.Forget(Record(1)));   // nothing kept yet
        EXPECT_TRUE(first.Add(m_RdTime, Record(1), 171));
        EXPECT_TRUE(first.Add(m_RdTime, Record(2), 171));
        ASSERT_TRUE(first.Commit(err)) << err;
    }
    WriteFileText(Path(), FileText(Path()) + foreign);
    const std::string line2 = "2024-03-05 08:30:05;2024-03-01;12:02:00;1.171;21,7;-0,5;;1;100;101;102;103;0;\r\n";
    TUnsavedRecords second(m_Dir.Path(), m_Setup);
    EXPECT_TRUE(second.Forget(Record(1)));
    EXPECT_FALSE(second.Forget(Record(1)));
    EXPECT_FALSE(second.Forget(Record(3)));
    ASSERT_TRUE(second.Commit(err)) << err;
    EXPECT_EQ(FileText(Path()), Bom + Header2 + line2 + foreign);
}

TEST_F(UnsavedRecordsTest, ChangedColumnsGetANewHeader)
{
    wxString err;
    {
        TUnsavedRecords two(m_Dir.Path(), m_Setup);
        EXPECT_TRUE(two.Add(m_RdTime, Record(1), 171));
        ASSERT_TRUE(two.Commit(err)) << err;
    }
    m_Setup.SetAnzDev(1);
    for (int i = 0; i < 2; ++i) {
        TUnsavedRecords one(m_Dir.Path(), m_Setup);
        EXPECT_TRUE(one.Add(m_RdTime, Record(5 + i), 171));
        ASSERT_TRUE(one.Commit(err)) << err;
    }
    EXPECT_EQ(FileText(Path()), Bom + Header2 +
                                "2024-03-05 08:30:05;2024-03-01;12:01:00;1.171;21,6;-0,5;;1;100;101;102;103;0;\r\n" +
                                Header1 +
                                "2024-03-05 08:30:05;2024-03-01;12:05:00;1.171;22,0;-0,5;;1\r\n"
                                "2024-03-05 08:30:05;2024-03-01;12:06:00;1.171;22,1;-0,5;;1\r\n");
}

TEST_F(UnsavedRecordsTest, DamagedAndForeignLinesStayAsTheyAre)
{
    // A kept line, a foreign one, and a half line at the end of a file without mark.
    const std::string line1 = "2024-03-05 08:30:05;2024-03-01;12:01:00;1.171;21,6;-0,5;;1;100;101;102;103;0;";
    const std::string old = Header2 + line1 + "\nNotiz: Zähler getauscht\r\n" + line1.substr(0, 50);
    WriteFileText(Path(), old);
    TUnsavedRecords kept(m_Dir.Path(), m_Setup);
    EXPECT_FALSE(kept.Add(m_RdTime, Record(1), 171));
    EXPECT_TRUE(kept.Add(m_RdTime, Record(2), 171));
    wxString err;
    ASSERT_TRUE(kept.Commit(err)) << err;
    // After the foreign line the header is said again.
    EXPECT_EQ(FileText(Path()), old + "\r\n" + Header2 +
                                "2024-03-05 08:30:05;2024-03-01;12:02:00;1.171;21,7;-0,5;;1;100;101;102;103;0;\r\n");
}

TEST_F(UnsavedRecordsTest, AFullDiskLeavesTheFileAsItWas)
{
    const std::string old = Bom + Header2 + "2024-03-05 08:30:05;2024-03-01;12:01:00;1.171;21,6\r\n";
    WriteFileText(Path(), old);
    TUnsavedRecords kept(m_Dir.Path(), m_Setup);
    for (int n = 2; n < 40; ++n)
        EXPECT_TRUE(kept.Add(m_RdTime, Record(n), 171));
    wxString err;
    {
        TFileSizeLimit full(old.size() + 100);
        EXPECT_FALSE(kept.Commit(err));
    }
    EXPECT_TRUE(err.StartsWith("Die Datei " + Path() + " konnte nicht geschrieben werden. (")) << err;
    EXPECT_EQ(FileText(Path()), old);
    EXPECT_EQ(FilesIn(m_Dir.Path()), std::vector<wxString>{Path()});
    // With room again, the same commit writes every record.
    err.clear();
    ASSERT_TRUE(kept.Commit(err)) << err;
    const std::string now = FileText(Path());
    EXPECT_EQ(now.substr(0, old.size()), old);
    EXPECT_EQ(std::count(now.begin(), now.end(), '\n'), 2 + 38);
}

TEST_F(UnsavedRecordsTest, AFolderThatCannotBeWrittenGivesAReason)
{
    wxString err;
    TUnsavedRecords missing(m_Dir.File("weg"), m_Setup);
    EXPECT_TRUE(missing.Add(m_RdTime, Record(1), 171));
    EXPECT_FALSE(missing.Commit(err));
    EXPECT_TRUE(err.StartsWith("Die Datei " + m_Dir.File("weg/Ungespeichert.csv") + " konnte nicht geschrieben"))
        << err;

    // A folder, or a link to one, where the file should be: not read, not replaced,
    // and named.
    const TTempDir elsewhere;
    const struct {
        bool link;
        const char* reason;
    } cases[] = {{false, "(Dort liegt ein Ordner.)"}, {true, "(Dort liegt eine Verknüpfung auf einen Ordner.)"}};
    for (const auto& c : cases) {
        const TTempDir dir;
        const wxString path = dir.File("Ungespeichert.csv");
        ASSERT_TRUE(c.link ? ::symlink(elsewhere.Path().fn_str(), path.fn_str()) == 0 : wxMkdir(path));
        TUnsavedRecords blocked(dir.Path(), m_Setup);
        EXPECT_TRUE(blocked.Add(m_RdTime, Record(1), 171));
        err.clear();
        EXPECT_FALSE(blocked.Commit(err));
        EXPECT_EQ(err, "Die Datei " + path + " konnte nicht geschrieben werden. " + c.reason);
        EXPECT_TRUE(wxDirExists(path));
    }
}

// A record's key is taken from its values without writing them: every unit, in and
// out of its limits, the room temperature in each mode, told again from the lines
// alone (the index gone).
TEST_F(UnsavedRecordsTest, EveryUnitsValueIsToldAgainFromItsLine)
{
    const int raws[] = {0, 7, -7, 1234, -1234, 99999999, -99999999, (1 << 9) | 230, (3 << 9) | 17};
    for (int code = 0; code < 71; ++code) {
        for (size_t r = 0; r < std::size(raws); ++r) {
            const int n = code * int(std::size(raws)) + int(r);
            TLoggedZeitp& zp = const_cast<TLoggedZeitp&>(Record(TDatum(1, 3, 2024), TUhrzeit(n / 60, n % 60, 0), n));
            zp.m_Messw[0].m_Analog[1] = TMesswAnalog(TEinheit(code), raws[r]);
        }
    }
    const auto& records = m_Data.m_ZpArr;
    wxString err;
    {
        TUnsavedRecords kept(m_Dir.Path(), m_Setup);
        for (const TLoggedZeitp& zp : records)
            EXPECT_TRUE(kept.Add(m_RdTime, zp, 171));
        ASSERT_TRUE(kept.Commit(err)) << err;
    }
    ASSERT_TRUE(wxRemoveFile(m_Dir.File(".Ungespeichert.csv.idx")));
    TUnsavedRecords again(m_Dir.Path(), m_Setup);
    for (size_t i = 0; i < records.size(); ++i)
        EXPECT_FALSE(again.Add(m_RdTime, records[i], 171)) << "code " << i / std::size(raws) << " raw "
                                                             << raws[i % std::size(raws)];
}

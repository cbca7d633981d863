// "Ungespeichert.csv" and its index under kills at every step of a read-out's writes,
// with links, folders and FIFOs at their names, damaged indexes, files edited by other
// programs meanwhile or saved by a spreadsheet program.
//
// A kill at a counted step: the writing calls of this test program (write, pwrite,
// ftruncate, rename, unlink, fsync, fdatasync) are counted in a child process, which
// kills itself at the step given; a write is also cut after its first byte, half way
// and before its last byte. The steps are tried one by one until the child gets through.
#include "kunden.h"
#include "loggeddata.h"
#include "localescope.h"
#include "readout.h"
#include "readouttest.h"
#include "recordfate.h"
#include "setupdata.h"
#include "setupfile.h"
#include "testfiles.h"
#include "unsavedrecords.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <map>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Steps left before the kill; none counted while negative. Writes counted while
// g_CountWrites.
long g_StepsLeft = -1;
long g_Writes = 0;
bool g_CountWrites = false;
// An index that cannot be written (read-only, immutable, a full disk): its writes and
// a rename onto it fail with this error while it is not 0.
int g_IndexErr = 0;
// A write to the kept file is cut after this many bytes and the program killed; none
// while negative.
long g_CutKeptAfter = -1;

bool EndsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

bool FdIs(int fd, const std::string& name)
{
    char link[4096];
    const ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), link, sizeof link);
    return n > 0 && EndsWith(std::string(link, size_t(n)), "/" + name);
}

[[noreturn]] void Die()
{
    ::syscall(SYS_kill, ::getpid(), SIGKILL);
    for (;;)
        ::pause();
}

// One step of a call that changes a file: the kill comes before it.
void Step()
{
    if (g_StepsLeft >= 0 && g_StepsLeft-- == 0)
        Die();
}

ssize_t RealWrite(int fd, const void* buf, size_t n)
{
    return ssize_t(::syscall(SYS_write, fd, buf, n));
}

} // namespace

extern "C" {

ssize_t write(int fd, const void* buf, size_t n)
{
    if (g_CountWrites)
        ++g_Writes;
    if (g_CutKeptAfter >= 0 && size_t(g_CutKeptAfter) < n && FdIs(fd, "Ungespeichert.csv")) {
        RealWrite(fd, buf, size_t(g_CutKeptAfter));
        Die();
    }
    if (g_StepsLeft >= 0 && n > 0) {
        // Cut before it, after its first byte, half way, before its last byte.
        const size_t cuts[] = {0, 1, n / 2, n - 1};
        for (const size_t cut : cuts) {
            if (g_StepsLeft-- == 0) {
                for (size_t done = 0; done < cut;) {
                    const ssize_t w = RealWrite(fd, static_cast<const char*>(buf) + done, cut - done);
                    if (w <= 0)
                        break;
                    done += size_t(w);
                }
                Die();
            }
        }
    }
    return RealWrite(fd, buf, n);
}

// With 64-bit file offsets the headers name it pwrite64, as they name ftruncate64.
ssize_t pwrite(int fd, const void* buf, size_t n, off_t at)
{
    Step();
    if (g_IndexErr != 0 && FdIs(fd, ".Ungespeichert.csv.idx")) {
        errno = g_IndexErr;
        return -1;
    }
    return ssize_t(::syscall(SYS_pwrite64, fd, buf, n, at));
}

int ftruncate(int fd, off_t length) noexcept
{
    Step();
    return int(::syscall(SYS_ftruncate, fd, length));
}

int rename(const char* from, const char* to) noexcept
{
    Step();
    if (g_IndexErr != 0 && EndsWith(to, "/.Ungespeichert.csv.idx")) {
        errno = g_IndexErr;
        return -1;
    }
    return int(::syscall(SYS_renameat, AT_FDCWD, from, AT_FDCWD, to));
}

int unlink(const char* path) noexcept
{
    Step();
    return int(::syscall(SYS_unlinkat, AT_FDCWD, path, 0));
}

int fsync(int fd)
{
    Step();
    return int(::syscall(SYS_fsync, fd));
}

int fdatasync(int fd)
{
    Step();
    return int(::syscall(SYS_fdatasync, fd));
}

} // extern "C"

namespace {

// Runs work in a child killed at step; whether it was killed (false: it got through).
bool KilledAt(long step, const std::function<void()>& work)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        g_StepsLeft = step;
        work();
        g_StepsLeft = -1;
        ::_exit(0);
    }
    int status = 0;
    EXPECT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) << status;
    return WIFSIGNALED(status);
}

std::vector<wxString> TempFilesIn(const wxString& folder)
{
    wxArrayString files;
    wxDir::GetAllFiles(folder, &files, "*.tmp", wxDIR_FILES | wxDIR_HIDDEN);
    return std::vector<wxString>(files.begin(), files.end());
}

// A kept file's record lines by their stamp, and whether every line is whole.
struct TKeptLines {
    std::map<std::string, int> count;   // "date;time" -> lines
    bool whole = true;
};

TKeptLines KeptLines(const std::string& text)
{
    TKeptLines out;
    // As many cells as the header has.
    const size_t cells = size_t(std::count(text.begin(), text.begin() + long(text.find('\n') + 1), ';')) + 1;
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = text.find('\n', at);
        if (end == std::string::npos || end == at || text[end - 1] != '\r') {
            out.whole = false;
            break;
        }
        const std::string line = text.substr(at, end - 1 - at);
        at = end + 1;
        if (line.empty() || line[0] < '0' || line[0] > '9')
            continue;
        if (size_t(std::count(line.begin(), line.end(), ';')) + 1 != cells)
            out.whole = false;
        const size_t d = line.find(';');
        ++out.count[line.substr(d + 1, line.find(';', line.find(';', d + 1) + 1) - d - 1)];
    }
    return out;
}

// Records of one Stork device (two values, one state) as FillLoggedData makes them.
class UnsavedFaults : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Locale.IsOk());
        m_Setup.SetAnzDev(1);
        m_Setup.SetDevID(0, 16);
        std::vector<TTestZeitp> points;
        for (int n = 0; n < 200; ++n)
            points.push_back(At(n));
        FillLoggedData(m_Data, points, 16);
    }
    static TTestZeitp At(int n) { return {TDatum(1, 3, 2024), TUhrzeit(12 + n / 60, n % 60, 0), 200 + n}; }
    static std::string StampOf(int n)
    {
        return wxString::Format("2024-03-01;%02d:%02d:00", 12 + n / 60, n % 60).ToStdString();
    }
    const TLoggedZeitp& Record(int n) const { return m_Data.m_ZpArr[size_t(n)]; }
    wxString Path() const { return m_Dir.File("Ungespeichert.csv"); }
    wxString IndexPath() const { return m_Dir.File(".Ungespeichert.csv.idx"); }

    // One read-out: records [from, to) kept, those in forget leave the file.
    bool ReadOut(int from, int to, const std::vector<int>& forget = {}, wxString* err = nullptr)
    {
        TUnsavedRecords kept(m_Dir.Path(), m_Setup);
        for (const int n : forget)
            kept.Forget(Record(n));
        for (int n = from; n < to; ++n)
            kept.Add(m_RdTime, Record(n), 171);
        wxString why;
        const bool ok = kept.Commit(why);
        if (err)
            *err = why;
        return ok;
    }
    // How many of records [from, to) a read-out would keep now.
    int WouldKeep(int from, int to)
    {
        TUnsavedRecords kept(m_Dir.Path(), m_Setup);
        int n = 0;
        for (int i = from; i < to; ++i)
            n += kept.Add(m_RdTime, Record(i), 171);
        return n;
    }
    // Each record of [from, to) but those in gone kept once, whole lines, no leftover,
    // and the index says what the file says.
    void ExpectKeptOnce(int from, int to, const std::vector<int>& gone = {})
    {
        const TKeptLines lines = KeptLines(FileText(Path()));
        EXPECT_TRUE(lines.whole) << FileText(Path());
        for (int n = from; n < to; ++n) {
            const bool isGone = std::find(gone.begin(), gone.end(), n) != gone.end();
            const auto it = lines.count.find(StampOf(n));
            EXPECT_EQ(it == lines.count.end() ? 0 : it->second, isGone ? 0 : 1) << n;
        }
        EXPECT_EQ(lines.count.size(), size_t(to - from) - gone.size());
        EXPECT_TRUE(TempFilesIn(m_Dir.Path()).empty());
        EXPECT_EQ(WouldKeep(0, 200), int(200 - lines.count.size()));
        wxRemoveFile(IndexPath());
        EXPECT_EQ(WouldKeep(0, 200), int(200 - lines.count.size()));
    }

    wxLogNull m_Quiet;  // files removed that may not be there
    TLocaleScope m_Locale{"de_DE.UTF-8"};
    TTempDir m_Dir;
    TSetupData m_Setup;
    TLoggedData m_Data;
    const TDatumUhrzeit m_RdTime{TDatum(5, 3, 2024), TUhrzeit(8, 30, 5)};
};

} // namespace

// A read-out killed at any step of its append, of the append that makes the file, and
// of the rewrite that drops forgotten records: the next read-out of the same memory
// keeps every record once, in whole lines, and leaves nothing behind.
TEST_F(UnsavedFaults, AReadOutKilledAtAnyStepLosesNothingAndKeepsNothingTwice)
{
    const struct {
        const char* what;
        int before;              // records kept by an earlier read-out: [0, before)
        int from, to;            // the read-out killed keeps these
        std::vector<int> forget; // and drops these
    } cases[] = {
        {"append", 20, 15, 40, {}},
        {"the append that makes the file", 0, 0, 6, {}},
        {"the rewrite", 20, 15, 30, {5, 6, 7}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        long step = 0;
        for (; step < 400; ++step) {
            SCOPED_TRACE(step);
            wxRemoveFile(Path());
            wxRemoveFile(IndexPath());
            if (c.before > 0) {
                ASSERT_TRUE(ReadOut(0, c.before));
            }
            if (!KilledAt(step, [&] { ReadOut(c.from, c.to, c.forget); }))
                break;
            // The memory read again: the same records, the same forgotten.
            ASSERT_TRUE(ReadOut(c.from, c.to, c.forget));
            ExpectKeptOnce(0, std::max(c.before, c.to), c.forget);
            if (HasFailure())
                return;
        }
        EXPECT_GT(step, 4);
        EXPECT_LT(step, 400);
    }
}

// A half line at the end that no append of ours left (a note the user added without
// its line end) stays whole; one that ours left ends in a lone CR or in the first line's
// middle is cut from the committed end, never from the file's start.
TEST_F(UnsavedFaults, OnlyAHalfLineOfOursIsCut)
{
    ASSERT_TRUE(ReadOut(0, 10));
    const std::string before = FileText(Path());
    WriteFileText(Path(), before + "Notiz ohne Zeilenende");
    ASSERT_TRUE(ReadOut(10, 11));
    EXPECT_EQ(FileText(Path()).substr(0, before.size() + 23), before + "Notiz ohne Zeilenende\r\n");
    EXPECT_EQ(KeptLines(FileText(Path())).count.size(), 11u);
}

// What is in the way at the file's name is named, nothing outside is written, and the
// read-out's records stay on the logger.
TEST_F(UnsavedFaults, ALinkFolderOrFifoAtTheFilesNameIsNamedAndNeverWrittenThrough)
{
    const TTempDir outside;
    const wxString target = outside.File("andere.csv");
    const struct {
        const char* what;
        std::function<bool(const wxString&)> make;
        const char* reason;
    } cases[] = {
        {"link", [&](const wxString& p) { return ::symlink(target.fn_str(), p.fn_str()) == 0; },
         "(Dort liegt eine Verknüpfung.)"},
        {"dangling link", [&](const wxString& p) { return ::symlink("/nirgends/da.csv", p.fn_str()) == 0; },
         "(Dort liegt eine Verknüpfung.)"},
        {"FIFO", [](const wxString& p) { return ::mkfifo(p.fn_str(), 0600) == 0; },
         "(Dort liegt keine gewöhnliche Datei.)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFileText(target, "fremd\r\n");
        wxRemoveFile(Path());
        ASSERT_TRUE(c.make(Path()));
        wxString err;
        EXPECT_FALSE(ReadOut(0, 3, {}, &err));
        EXPECT_EQ(err, "Die Datei " + Path() + " konnte nicht geschrieben werden. " + c.reason);
        EXPECT_EQ(FileText(target), "fremd\r\n");
        struct stat st;
        ASSERT_EQ(::lstat(Path().fn_str(), &st), 0);
        EXPECT_FALSE(S_ISREG(st.st_mode));
    }

    // Through the read-out's last step: said as 1.174, the logger not cleared.
    wxRemoveFile(Path());
    ASSERT_EQ(::symlink("/nirgends/da.csv", Path().fn_str()), 0);
    wxFileName::Mkdir(GetKundeDir(m_Dir.Path(), ""), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    TSetupData setup;
    setup.SetAnzDev(1);
    setup.SetDevID(0, 16);
    TRecordFate fate(m_Dir.Path(), m_Dir.File("LogX"), setup, TDatumUhrzeit(TDatum(1, 3, 2024), TUhrzeit(13, 0, 0)),
                     TDatumUhrzeit(TDatum(1, 3, 2024), TUhrzeit(14, 0, 0)));
    TLoggedData data;
    FillLoggedData(data, {At(1), At(2)}, 16);
    fate.JudgeMemory(data);
    std::vector<int> numbers;
    wxArrayString msgs;
    const TRecordFate::TOutcome outcome = fate.Finish(
        [&](int number, const wxString& text) {
            numbers.push_back(number);
            msgs.Add(text);
        },
        false);
    EXPECT_FALSE(outcome.m_bMayClear);
    ASSERT_FALSE(numbers.empty());
    EXPECT_EQ(numbers.back(), 174);
    EXPECT_TRUE(msgs.back().Contains("(Dort liegt eine Verknüpfung.)")) << msgs.back();
}

// The index as a link (to the kept file, to another file), a folder, a FIFO, damaged:
// never written through, no kept line lost, nothing kept twice. A folder takes no mark
// of an append: nothing is appended, and said, till it is gone.
TEST_F(UnsavedFaults, AnIndexInTheWayCostsNoKeptLine)
{
    const TTempDir outside;
    const wxString other = outside.File("andere.txt");
    const struct {
        const char* what;
        std::function<bool()> make;
        bool takesTheMark;
    } cases[] = {
        {"link to the kept file", [&] { return ::symlink("Ungespeichert.csv", IndexPath().fn_str()) == 0; }, true},
        {"link outside", [&] { return ::symlink(other.fn_str(), IndexPath().fn_str()) == 0; }, true},
        {"folder", [&] { return wxMkdir(IndexPath()); }, false},
        {"FIFO", [&] { return ::mkfifo(IndexPath().fn_str(), 0600) == 0; }, true},
        {"damaged", [&] {
             WriteFileText(IndexPath(), std::string(300, 'x'));
             return true;
         }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        wxRemoveFile(Path());
        wxRemoveFile(IndexPath());
        wxRmdir(IndexPath());
        WriteFileText(other, "fremd");
        ASSERT_TRUE(ReadOut(0, 20));
        wxRemoveFile(IndexPath());
        ASSERT_TRUE(c.make());
        if (!c.takesTheMark) {
            const std::string before = FileText(Path());
            wxString err;
            EXPECT_FALSE(ReadOut(10, 30, {}, &err));
            EXPECT_EQ(err, "Die Datei " + IndexPath() + " konnte nicht geschrieben werden. (Dort liegt ein Ordner.)");
            EXPECT_EQ(FileText(Path()), before);
            ASSERT_TRUE(wxRmdir(IndexPath()));
        }
        ASSERT_TRUE(ReadOut(10, 30));
        ASSERT_TRUE(ReadOut(25, 40, {3}));
        EXPECT_EQ(FileText(other), "fremd");
        const TKeptLines lines = KeptLines(FileText(Path()));
        EXPECT_TRUE(lines.whole);
        EXPECT_EQ(lines.count.size(), 39u);
        EXPECT_EQ(WouldKeep(0, 60), 21);
        wxRmdir(IndexPath());
    }
}

// An index that cannot take the mark of an append (read-only, immutable, a full disk
// where it must be made anew) and a read-out killed part way through the append's
// write: the append never begins, the records are not kept (the read-out says so and
// leaves them on the logger), and the memory read again keeps each once, in whole
// lines.
TEST_F(UnsavedFaults, AnAppendBeginsOnlyWithItsMark)
{
    const struct {
        const char* what;
        bool warm;  // the index there and matching the file
        int err;
    } cases[] = {{"an index that cannot be written", true, EROFS}, {"a full disk, no index", false, ENOSPC}};
    for (const auto& c : cases) {
        for (const long cut : {1L, 40L, 4000L}) {
            SCOPED_TRACE(std::string(c.what) + ", killed after byte " + std::to_string(cut));
            wxRemoveFile(Path());
            wxRemoveFile(IndexPath());
            ASSERT_TRUE(ReadOut(0, 20));
            if (!c.warm) {
                ASSERT_TRUE(wxRemoveFile(IndexPath()));
            }
            const std::string before = FileText(Path());
            {
                g_IndexErr = c.err;
                wxString err;
                EXPECT_FALSE(ReadOut(15, 200, {}, &err));
                EXPECT_EQ(err, "Die Datei " + IndexPath() + " konnte nicht geschrieben werden. (" +
                                   wxSysErrorMsgStr(c.err) + ")");
                g_IndexErr = 0;
            }
            const pid_t pid = ::fork();
            if (pid == 0) {
                g_IndexErr = c.err;
                g_CutKeptAfter = cut;
                ::_exit(ReadOut(15, 200) ? 0 : 1);
            }
            int status = 0;
            ASSERT_EQ(::waitpid(pid, &status, 0), pid);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
            EXPECT_EQ(FileText(Path()), before);
            // Writable again.
            ASSERT_TRUE(ReadOut(15, 200));
            ExpectKeptOnce(0, 200);
            if (HasFailure())
                return;
        }
    }
}

// A read-out whose values are named otherwise than the last header says writes its own
// header first; killed at any step before that header is written, the next read-out
// still writes it: no record under another's header.
TEST_F(UnsavedFaults, ANewHeaderIsClaimedOnlyOnceWritten)
{
    const wxString setupPath = m_Dir.File("Setup.xml");
    // The header above each record's line, by the record's stamp.
    const auto headers = [&] {
        std::map<std::string, std::string> above;
        const std::string text = FileText(Path());
        std::string header;
        for (size_t at = 0; at < text.size();) {
            const size_t end = std::min(text.find('\n', at), text.size());
            const std::string line = text.substr(at, end - at);
            at = end + 1;
            if (line.empty() || line[0] < '0' || line[0] > '9')
                header = line;
            else
                above[line.substr(line.find(';') + 1, 19)] = header;
        }
        return above;
    };
    long step = 0;
    for (; step < 400; ++step) {
        SCOPED_TRACE(step);
        wxRemoveFile(Path());
        wxRemoveFile(IndexPath());
        wxRemoveFile(setupPath);
        ASSERT_TRUE(ReadOut(0, 20));
        TSetupFile setupFile;
        setupFile.m_SetupData = m_Setup;
        setupFile.m_Bezeichnungen.Dev(0).SetBezAnalog(0, "Vorlauf");
        ASSERT_TRUE(setupFile.Store(setupPath));
        if (!KilledAt(step, [&] { ReadOut(20, 40); }))
            break;
        ASSERT_TRUE(ReadOut(20, 40));
        ExpectKeptOnce(0, 40);
        const auto above = headers();
        for (int n = 0; n < 40; ++n)
            EXPECT_EQ(above.at(StampOf(n)).find("Vorlauf") != std::string::npos, n >= 20) << n;
        if (HasFailure())
            return;
    }
    EXPECT_GT(step, 2);
    EXPECT_LT(step, 400);
}

// The index's own checks: a damaged head, bucket entry, bucket or later hash is found,
// as is an index of an older form, and the index built again from the file.
TEST_F(UnsavedFaults, ADamagedIndexIsBuiltAgain)
{
    // Offsets of the index's form: a head of 128 bytes (the last header line's hash at
    // 72), an entry of 56 bytes per bucket (its filter at 8), the sorted hashes, the
    // later ones.
    const struct {
        const char* what;
        std::function<void(std::string&)> damage;
    } cases[] = {
        {"head", [](std::string& b) { b[72] ^= 1; }},
        {"an older form", [](std::string& b) { b.replace(0, 8, "DUNIDX1\n"); }},
        {"entry", [](std::string& b) { std::fill_n(&b[128 + 8], 32, '\0'); }},
        {"bucket", [](std::string& b) { b[128 + 56 * 2] ^= 1; }},
        {"later hash", [](std::string& b) { b[b.size() - 3] ^= 1; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        wxRemoveFile(Path());
        ASSERT_TRUE(ReadOut(0, 40));
        wxRemoveFile(IndexPath());
        ASSERT_EQ(WouldKeep(0, 40), 0);  // built from the file: 40 sorted hashes, 2 buckets
        ASSERT_TRUE(ReadOut(40, 50));    // 10 later ones
        std::string bytes = FileText(IndexPath());
        ASSERT_EQ(bytes.size(), 128u + 2 * 56 + 50 * 8);
        c.damage(bytes);
        WriteFileText(IndexPath(), bytes);
        EXPECT_EQ(WouldKeep(0, 60), 10);
        ASSERT_TRUE(ReadOut(0, 60));
        const std::string text = FileText(Path());
        EXPECT_EQ(KeptLines(text).count.size(), 60u);
        EXPECT_EQ(text.find("Auslesen", 10), std::string::npos);  // one header
    }
}

// A file edited by another program: at its start (its length grown), replaced by another
// file, or written to during a read-out; the read-out goes by what the file holds.
TEST_F(UnsavedFaults, AFileChangedByAnotherProgramIsReadAgain)
{
    // Records 0 to 199, more than the checks of the file's two ends take in.
    ASSERT_TRUE(ReadOut(0, 200));
    const std::string text = FileText(Path());
    ASSERT_GT(text.size(), 2 * 4096u);
    const std::string line0 = "2024-03-01;12:00:00;1.171;200;";
    const std::string line100 = "2024-03-01;13:40:00;1.171;300;";
    ASSERT_NE(text.find(line0), std::string::npos);
    ASSERT_NE(text.find(line100), std::string::npos);
    const std::string note = "Notiz\r\n";
    for (const bool replaced : {false, true}) {
        SCOPED_TRACE(replaced ? "replaced in the middle" : "edited at the start");
        // The record's first value changed: another record in its place.
        std::string edited = text;
        const std::string& was = replaced ? line100 : line0;
        edited[edited.find(was) + was.size() - 2] += 1;
        edited += note;
        if (replaced) {
            WriteFileText(Path() + ".neu", edited);
            ASSERT_EQ(::rename((Path() + ".neu").fn_str(), Path().fn_str()), 0);
        } else {
            WriteFileText(Path(), edited);
        }
        EXPECT_EQ(WouldKeep(0, 200), 1);
        WriteFileText(Path(), text);
        ASSERT_EQ(WouldKeep(0, 200), 0);
    }

    // Written to by another read-out between this one's look-ups and its commit: the
    // records it kept meanwhile are not kept twice, and those added here not lost when
    // this one also drops a record.
    for (const bool forget : {false, true}) {
        SCOPED_TRACE(forget ? "with a record dropped" : "appending");
        wxRemoveFile(Path());
        ASSERT_TRUE(ReadOut(0, 10));
        TUnsavedRecords slow(m_Dir.Path(), m_Setup);
        if (forget) {
            ASSERT_TRUE(slow.Forget(Record(2)));
        }
        for (int n = 10; n < 20; ++n)
            ASSERT_TRUE(slow.Add(m_RdTime, Record(n), 91));
        ASSERT_TRUE(ReadOut(15, 25));
        wxString err;
        ASSERT_TRUE(slow.Commit(err)) << err;
        ExpectKeptOnce(0, 25, forget ? std::vector<int>{2} : std::vector<int>{});
    }
}

// A file saved by a spreadsheet program: no byte-order mark, "45,0" as "45", dates as
// "01.03.2024", quoted header. Its records are still known, and still dropped when
// stored.
TEST_F(UnsavedFaults, AFileSavedByASpreadsheetProgramKeepsItsRecords)
{
    ASSERT_TRUE(ReadOut(0, 30));
    const std::string text = FileText(Path()).substr(3);
    std::string saved;
    for (size_t at = 0; at < text.size();) {
        const size_t end = text.find("\r\n", at);
        const wxArrayString cells = wxSplit(text.substr(at, end - at), ';', 0);
        at = end + 2;
        std::string line;
        for (size_t c = 0; c < cells.size(); ++c) {
            std::string cell = cells[c].ToStdString();
            if (cells[0][0] < '0' || cells[0][0] > '9')
                cell = '"' + cell + '"';
            else if (c < 2)  // 2024-03-05 08:30:05, 2024-03-01
                cell = cell.substr(8, 2) + "." + cell.substr(5, 2) + "." + cell.substr(0, 4) + cell.substr(10, 6);
            else if (c > 3 && !cell.empty())
                cell += ",0";
            line += (c > 0 ? ";" : "") + cell;
        }
        saved += line + "\r\n";
    }
    ASSERT_NE(saved.find("\r\n05.03.2024 08:30;01.03.2024;12:07:00;1.171;207,0;-207,0;;;1,0;\r\n"), std::string::npos)
        << saved;
    WriteFileText(Path(), saved);
    EXPECT_EQ(WouldKeep(0, 40), 10);
    ASSERT_TRUE(ReadOut(30, 40, {7}));
    const std::string now = FileText(Path());
    const size_t line7 = saved.find("05.03.2024 08:30;01.03.2024;12:07:00");
    EXPECT_EQ(now.substr(0, line7), saved.substr(0, line7));
    EXPECT_EQ(now.find("12:07:00"), std::string::npos);
    // Its quoted header is the header of the new lines.
    EXPECT_EQ(std::count(now.begin(), now.end(), '\n'), 1 + 29 + 10);
    EXPECT_EQ(WouldKeep(0, 40), 1);
}

namespace {

// The cells of a line as CSV quotes them.
std::vector<std::string> CellsOf(const std::string& line)
{
    std::vector<std::string> cells(1);
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '"' && quoted && i + 1 < line.size() && line[i + 1] == '"')
            cells.back() += line[++i];
        else if (c == '"')
            quoted = !quoted;
        else if (c == ';' && !quoted)
            cells.emplace_back();
        else
            cells.back() += c;
    }
    return cells;
}

bool IsNumber(const std::string& cell)
{
    size_t i = cell.size() > 1 && cell[0] == '-' ? 1 : 0;
    const size_t digits = cell.find_first_not_of("0123456789", i);
    return digits != i && (digits == std::string::npos ||
                           (cell[digits] == ',' && cell.find_first_not_of("0123456789", digits + 1) == std::string::npos));
}

} // namespace

// A file saved by a spreadsheet program with its cells quoted (every one, the text
// cells only, every one but the first; with line feeds alone and without byte-order
// mark), a header label with the separator and a quote in it: its records are known as
// kept, leave it once stored, and the header stays the one header.
TEST_F(UnsavedFaults, AFileSavedWithQuotedCellsKeepsItsRecords)
{
    TSetupFile setupFile;
    setupFile.m_SetupData = m_Setup;
    setupFile.m_Bezeichnungen.Dev(0).SetBezAnalog(0, "Vor;lauf \"alt\"");
    ASSERT_TRUE(setupFile.Store(m_Dir.File("Setup.xml")));
    const auto quote = [](const std::string& cell) {
        std::string out = "\"";
        for (const char c : cell)
            out.append(c == '"' ? 2 : 1, c);
        return out + "\"";
    };
    const struct {
        const char* what;
        std::function<bool(const std::string& cell, size_t at)> quoted;
        const char* lineEnd;
        bool bom;
    } forms[] = {
        {"every cell", [](const std::string&, size_t) { return true; }, "\r\n", true},
        {"text cells", [](const std::string& cell, size_t) { return !cell.empty() && !IsNumber(cell); }, "\r\n", true},
        {"every cell but the first", [](const std::string&, size_t at) { return at > 0; }, "\r\n", true},
        {"every cell, line feeds, no mark", [](const std::string&, size_t) { return true; }, "\n", false},
    };
    for (const auto& form : forms) {
        SCOPED_TRACE(form.what);
        wxRemoveFile(Path());
        wxRemoveFile(IndexPath());
        ASSERT_TRUE(ReadOut(0, 100));
        const std::string text = FileText(Path()).substr(3);
        std::string saved = form.bom ? "\xEF\xBB\xBF" : "";
        for (size_t at = 0; at < text.size();) {
            const size_t end = text.find("\r\n", at);
            const std::vector<std::string> cells = CellsOf(text.substr(at, end - at));
            at = end + 2;
            for (size_t c = 0; c < cells.size(); ++c)
                saved += (c > 0 ? ";" : "") + (form.quoted(cells[c], c) ? quote(cells[c]) : cells[c]);
            saved += form.lineEnd;
        }
        ASSERT_NE(saved.find("\"2024-03-01\";\"12:07:00\""), std::string::npos) << saved;
        ASSERT_NE(saved.find("\"S1 - Vor;lauf \"\"alt\"\"\""), std::string::npos) << saved;
        WriteFileText(Path(), saved);
        EXPECT_EQ(WouldKeep(0, 110), 10);
        ASSERT_TRUE(ReadOut(100, 110, {3, 50, 99}));
        const std::string now = FileText(Path());
        const size_t line3 = saved.find("12:03:00");
        EXPECT_EQ(now.substr(0, line3), saved.substr(0, line3));
        for (const char* gone : {"12:03:00", "12:50:00", "13:39:00"})
            EXPECT_EQ(now.find(gone), std::string::npos) << gone;
        EXPECT_EQ(now.find("Auslesen", 10), std::string::npos);  // one header
        EXPECT_EQ(WouldKeep(0, 110), 3);
        wxRemoveFile(IndexPath());
        EXPECT_EQ(WouldKeep(0, 110), 3);
    }
}

// The rewrite that drops a record writes the file in large blocks, not a call a line.
TEST_F(UnsavedFaults, ARewriteWritesInBlocks)
{
    std::vector<TTestZeitp> many;
    for (int n = 0; n < 2000; ++n)
        many.push_back({TDatum(2, 3, 2024), TUhrzeit(n / 60, n % 60, 0), n});
    TLoggedData data;
    FillLoggedData(data, many, 16);
    {
        TUnsavedRecords kept(m_Dir.Path(), m_Setup);
        for (const TLoggedZeitp& zp : data.m_ZpArr)
            kept.Add(m_RdTime, zp, 91);
        wxString err;
        ASSERT_TRUE(kept.Commit(err)) << err;
    }
    TUnsavedRecords kept(m_Dir.Path(), m_Setup);
    ASSERT_TRUE(kept.Forget(data.m_ZpArr[7]));
    wxString err;
    g_Writes = 0;
    g_CountWrites = true;
    const bool ok = kept.Commit(err);
    g_CountWrites = false;
    ASSERT_TRUE(ok) << err;
    EXPECT_LE(g_Writes, 6);
}

namespace {

// The kept file through the read-out's fate, on real day files: a memory not cleared,
// read again.
class UnsavedFate : public ::testing::Test {
protected:
    void SetUp() override { wxFileName::Mkdir(LogX(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL); }
    wxString KundeDir() const { return GetKundeDir(m_Dir.Path(), ""); }
    wxString LogX() const { return GetKundeLogXDir(m_Dir.Path(), ""); }
    static TTestZeitp At(int hour, int minute, int value) { return {TDatum(2, 5, 2024), TUhrzeit(hour, minute, 0), value}; }

    // The last stamp the day files hold; year 0 when none.
    TDatumUhrzeit Stored() const
    {
        const std::vector<TTestZeitp> stored = ReadDayFiles(LogX());
        return stored.empty() ? TDatumUhrzeit(TDatum(1, 1, 0), TUhrzeit())
                              : TDatumUhrzeit(stored.back().datum, stored.back().zeit);
    }
    // One read-out of the memory as the memory path does it; limit: a file-size limit
    // for the day files (dayLimit) or for the kept file's commit.
    TRecordFate::TOutcome ReadMemory(const std::vector<TTestZeitp>& points, rlim_t dayLimit = RLIM_INFINITY,
                                     rlim_t keptLimit = RLIM_INFINITY)
    {
        TLoggedData data;
        FillLoggedData(data, points, 16);
        TSetupData setup;
        setup.SetAnzDev(1);
        setup.SetDevID(0, 16);
        TRecordFate fate(KundeDir(), LogX(), setup, Stored(), m_RdTime);
        fate.DropInvalid(data);
        fate.JudgeMemory(data);
        CReadOut ro(nullptr, m_Dir.Path(), true, nullptr);
        {
            std::unique_ptr<TFileSizeLimit> limit;
            if (dayLimit != RLIM_INFINITY)
                limit = std::make_unique<TFileSizeLimit>(dayLimit);
            ro.WriteLogFiles(data, "", fate);
        }
        m_Numbers.clear();
        m_Msgs.clear();
        std::unique_ptr<TFileSizeLimit> limit;
        if (keptLimit != RLIM_INFINITY)
            limit = std::make_unique<TFileSizeLimit>(keptLimit);
        return fate.Finish(
            [this](int number, const wxString& text) {
                m_Numbers.push_back(number);
                m_Msgs.Add(text);
            },
            true);
    }
    // Of the records given, how many the day files and the kept file hold each.
    void ExpectEachOnce(const std::vector<TTestZeitp>& points)
    {
        const std::vector<TTestZeitp> stored = ReadDayFiles(LogX());
        const TKeptLines kept = KeptLines(FileText(KundeDir() + "/Ungespeichert.csv"));
        EXPECT_TRUE(kept.whole);
        for (const TTestZeitp& p : points) {
            const std::string stamp = p.datum.StrIso().ToStdString() + ";" +
                                      wxString::Format("%02d:%02d:00", p.zeit.m_Std, p.zeit.m_Min).ToStdString();
            const auto it = kept.count.find(stamp);
            EXPECT_EQ(std::count(stored.begin(), stored.end(), p) + (it == kept.count.end() ? 0 : it->second), 1)
                << stamp;
        }
        EXPECT_TRUE(TempFilesIn(KundeDir()).empty());
    }
    bool Said(int number) const { return std::count(m_Numbers.begin(), m_Numbers.end(), number) > 0; }

    wxLogNull m_Quiet;
    TTempDir m_Dir;
    const TDatumUhrzeit m_RdTime{TDatum(2, 5, 2024), TUhrzeit(12, 0, 0)};
    std::vector<int> m_Numbers;
    wxArrayString m_Msgs;
};

} // namespace

// A record kept because it overlapped (1.091) is kept with that number; when the day
// files hold it later but the kept file's rewrite failed or was killed, the next
// read-out drops it from the kept file and says so (1.175): never stored and kept.
TEST_F(UnsavedFate, AForgetThatFailedIsFinishedByTheNextReadOut)
{
    const std::vector<TTestZeitp> memory = {At(10, 0, 1), At(9, 0, 2)};
    const std::vector<TTestZeitp> again = {At(9, 0, 2), At(10, 0, 1)};
    ASSERT_TRUE(ReadMemory(memory).m_bMayClear);
    std::vector<wxArrayString> lines;
    for (const wxString& line : wxSplit(wxString::FromUTF8(FileText(KundeDir() + "/Ungespeichert.csv")), '\n'))
        if (!line.empty() && line[0] >= '0' && line[0] <= '9')
            lines.push_back(wxSplit(line, ';', 0));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0][2], "09:00:00");
    EXPECT_EQ(lines[0][3], "1.091");

    // The day files lost; read again, 09:00 is stored, but its line cannot be dropped.
    wxFileName::Rmdir(LogX(), wxPATH_RMDIR_RECURSIVE);
    const std::string keptBefore = FileText(KundeDir() + "/Ungespeichert.csv");
    EXPECT_FALSE(ReadMemory(again, RLIM_INFINITY, 10).m_bMayClear);
    EXPECT_TRUE(Said(174));
    EXPECT_FALSE(Said(175));
    EXPECT_EQ(FileText(KundeDir() + "/Ungespeichert.csv"), keptBefore);

    // The next read-out finishes it.
    const TRecordFate::TOutcome next = ReadMemory(again);
    EXPECT_TRUE(Said(175)) << wxJoin(m_Msgs, '|');
    EXPECT_FALSE(next.m_bNoNewData);
    ExpectEachOnce(again);
}

// A day file that fails to be written: the records kept earlier that it was to hold
// stay kept.
TEST_F(UnsavedFate, ADayFileThatFailsKeepsTheEarlierKeptLines)
{
    ASSERT_TRUE(ReadMemory({At(10, 0, 1), At(9, 0, 2)}).m_bMayClear);
    wxFileName::Rmdir(LogX(), wxPATH_RMDIR_RECURSIVE);
    ReadMemory({At(9, 0, 2), At(10, 0, 1)}, 10);
    EXPECT_FALSE(Said(175));
    EXPECT_EQ(ReadDayFiles(LogX()).size(), 0u);
    ExpectEachOnce({At(9, 0, 2)});
}

// Killed at any step of writing the day files and the kept file: the next read-out of
// the same memory leaves each record stored or kept, once.
TEST_F(UnsavedFate, AReadOutKilledAtAnyStepLeavesEachRecordStoredOrKeptOnce)
{
    const std::vector<TTestZeitp> memory = {At(10, 0, 1), At(9, 0, 2), At(9, 30, 3)};
    const std::vector<TTestZeitp> again = {At(9, 0, 2), At(9, 30, 3), At(10, 0, 1), At(10, 30, 4)};
    long step = 0;
    for (; step < 2000; ++step) {
        SCOPED_TRACE(step);
        wxFileName::Rmdir(LogX(), wxPATH_RMDIR_RECURSIVE);
        wxRemoveFile(KundeDir() + "/Ungespeichert.csv");
        wxRemoveFile(KundeDir() + "/.Ungespeichert.csv.idx");
        ASSERT_TRUE(ReadMemory(memory).m_bMayClear);
        // The day files lost: read again, the kept records are stored and leave the file.
        wxFileName::Rmdir(LogX(), wxPATH_RMDIR_RECURSIVE);
        if (!KilledAt(step, [&] { ReadMemory(again); }))
            break;
        ReadMemory(again);
        ExpectEachOnce(again);
        if (HasFailure())
            return;
    }
    EXPECT_GT(step, 10);
    EXPECT_LT(step, 2000);
}

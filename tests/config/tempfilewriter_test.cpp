/*
 * Tests a writer that puts new content into a locked temporary file beside its target and moves it
 * into place only on Commit. It also tests the helpers that recognise temporary files and clear
 * those left by writers that died. Each test builds files in a fresh TTempDir and drives
 * CTempFileWriter, RemoveTempFileLeftovers, IsTempFileName(Of) or CopyRegularFile. It then checks
 * the target's content and mode and which entries remain in the folder. To reach the failure
 * paths, some tests fork a child, cap file size, or make links, FIFOs, folders or unreadable
 * folders.
 */
#include "cfgtesthelpers.h"
#include "tempfilewriter.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/filename.h>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <utime.h>

namespace {

// Strips everything up to the last '/' and sorts, so a folder's whole content, folders and hidden
// entries included, can be compared with plain names such as "a b".
wxArrayString FilesIn(const wxString& dir)
{
    wxArrayString files;
    wxDir::GetAllFiles(dir, &files, wxEmptyString, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
    for (wxString& f : files)
        f = f.AfterLast('/');
    files.Sort();
    return files;
}

// Whether another open file description can take the file's lock now.
bool IsUnlocked(const wxString& path)
{
    // A fresh open makes a new open file description, and flock locks held through another
    // description conflict with it, so LOCK_NB fails while a writer holds its lock; a file that
    // cannot be opened also counts as not free.
    const int fd = ::open(path.fn_str(), O_RDONLY | O_CLOEXEC);
    const bool free = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    if (fd >= 0)
        ::close(fd);
    return free;
}

void SetAge(const wxString& path, int seconds)
{
    // Backdates both access and modification time by the given seconds; being a fatal assertion in
    // a void helper, a failure only returns from this helper.
    const time_t then = time(nullptr) - seconds;
    const utimbuf times{then, then};
    ASSERT_EQ(::utime(path.fn_str(), &times), 0);
}

std::string RealPath(const wxString& path)
{
    // realpath with a null buffer allocates its result, which is freed here after copying; a path
    // that cannot be resolved gives an empty string.
    char* real = ::realpath(path.fn_str(), nullptr);
    const std::string result = real ? real : "";
    std::free(real);
    return result;
}

size_t CountFiles(const wxString& dir)
{
    wxArrayString files;
    // Unlike FilesIn, folders are not counted, so a temporary file shows up as the second file.
    wxDir::GetAllFiles(dir, &files, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN);
    return files.size();
}

} // namespace

TEST(TempFileWriter, ReplacesOnlyOnCommit)
{
    TTempDir dir;
    const wxString path = dir.File("data.bin");
    WriteText(path, "old");
    {
        CTempFileWriter out(path);
        ASSERT_TRUE(out.IsOk());
        EXPECT_TRUE(out.Write("new", 3));
        // Bytes written through GetStream land in the same temporary file as Write, so the
        // committed content is "new" followed by "er".
        out.GetStream().Write("er", 2);
        EXPECT_EQ(ReadText(path), "old");
        EXPECT_EQ(CountFiles(dir.Path()), 2u);
        EXPECT_TRUE(out.Commit());
    }
    EXPECT_EQ(ReadText(path), "newer");
    EXPECT_EQ(CountFiles(dir.Path()), 1u);

    {
        CTempFileWriter out(path);
        // No Commit here: leaving the scope must drop the temporary file and leave "newer"
        // untouched.
        out.Write("abandoned", 9);
    }
    EXPECT_EQ(ReadText(path), "newer");
    EXPECT_EQ(CountFiles(dir.Path()), 1u);
}

TEST(TempFileWriter, Permissions)
{
    TTempDir dir;
    const wxString secret = dir.File("secret");
    {
        // The explicit mode is what the committed file ends up with, owner-only here.
        CTempFileWriter out(secret, 0600);
        out.Write("x", 1);
        ASSERT_TRUE(out.Commit());
    }
    EXPECT_EQ(FileMode(secret), 0600);

    // Without a mode the replaced file keeps its own.
    const wxString shared = dir.File("shared");
    WriteText(shared, "a");
    ASSERT_EQ(::chmod(shared.fn_str(), 0640), 0);
    {
        CTempFileWriter out(shared);
        out.Write("b", 1);
        ASSERT_TRUE(out.Commit());
    }
    EXPECT_EQ(FileMode(shared), 0640);
}

TEST(TempFileWriter, MissingFolderFailsCleanly)
{
    TTempDir dir;
    // The parent folder does not exist, so no temporary file can be made and every later call
    // reports failure.
    CTempFileWriter out(dir.File("no/such/file"));
    EXPECT_FALSE(out.IsOk());
    EXPECT_FALSE(out.Write("x", 1));
    EXPECT_FALSE(out.Commit());
}

TEST(TempFileWriter, TemporaryFileIsNamedAfterItsTargetAndLocked)
{
    TTempDir dir;
    const wxString path = dir.File("Setup.xml");
    CTempFileWriter out(path);
    ASSERT_TRUE(out.IsOk());
    const wxArrayString files = FilesIn(dir.Path());
    ASSERT_EQ(files.size(), 1u);
    EXPECT_TRUE(IsTempFileNameOf(files[0], "Setup.xml")) << files[0];
    // The writer holds a lock on its temporary file for as long as it lives, and a locked
    // temporary file is kept by RemoveTempFileLeftovers even when it is an hour old.
    EXPECT_FALSE(IsUnlocked(dir.File(files[0])));
    // A writer at work keeps its file, whatever its age.
    SetAge(dir.File(files[0]), 3600);
    EXPECT_EQ(RemoveTempFileLeftovers(path), 0);
    EXPECT_TRUE(out.Write("x", 1));
    EXPECT_TRUE(out.Commit());
    EXPECT_EQ(ReadText(path), "x");
}

TEST(TempFileWriter, NamesOfTemporaryFiles)
{
    // By these cases a temporary file's name is the target's full name, a dot, exactly six ASCII
    // letters or digits and a lowercase ".tmp" with nothing after; five or seven characters, a
    // '-', a doubled dot, another target or a prefix all fail.
    const struct {
        const char* name;
        bool ours;
    } cases[] = {
        {"Setup.xml.a1B2c3.tmp", true},   {"Setup.xml.ZZZZZZ.tmp", true},    {"Setup.xml.a1B2c.tmp", false},
        {"Setup.xml.a1B2c34.tmp", false}, {"Setup.xml.a1-2c3.tmp", false},   {"Setup.xml.a1B2c3.tmp.bak", false},
        {"Setup.xmla1B2c3", false},       {"Notes.log.a1B2c3.tmp", false},   {"xSetup.xml.a1B2c3.tmp", false},
        {"Setup.xml.a1B2c3.TMP", false},  {"Setup.xml..a1B2c3.tmp", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsTempFileNameOf(c.name, "Setup.xml"), c.ours) << c.name;

    // IsTempFileName recovers the target from the name alone and needs a non-empty target; for
    // "stat2024.lgs.a1B2c3.tmp.tmp" the part before the final ".tmp" ends in "tmp", three
    // characters rather than six, so it is rejected.
    const struct {
        const char* name;
        const char* target;  // null: no temporary file's name
    } targets[] = {
        {"D2024-03-31.log.a1B2c3.tmp", "D2024-03-31.log"}, {"D2024-03-31.a1B2c3.tmp", "D2024-03-31"},
        {"x.a1B2c3.tmp", "x"},                             {".a1B2c3.tmp", nullptr},
        {"a1B2c3.tmp", nullptr},                           {"stat2024.lgs.a1B2c3.tmp.tmp", nullptr},
    };
    for (const auto& t : targets) {
        wxString target;
        EXPECT_EQ(IsTempFileName(t.name, &target), t.target != nullptr) << t.name;
        if (t.target) {
            EXPECT_EQ(target, t.target);
        }
    }
}

TEST(TempFileWriter, LeftoverOfAKilledWriterIsRemovedAndNothingElse)
{
    TTempDir dir;
    const wxString path = dir.File("Setup.xml");
    WriteText(path, "old");
    // A program killed while storing: its temporary file stays, its lock goes with it.
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        auto* out = new CTempFileWriter(path);
        out->Write("half", 4);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_EQ(FilesIn(dir.Path()).size(), 2u);
    // Files that are not a writer's own, a folder and a FIFO of such a name among them.
    const char* foreign[] = {"Setup.xml.old.tmp", "Setup.xmlAb12Cd", "Setup.xml.Ab12Cd.tmp.bak", "Notes.log.Ab12Cd.tmp"};
    for (const char* name : foreign)
        WriteText(dir.File(name), "keep");
    ASSERT_TRUE(wxMkdir(dir.File("Setup.xml.Folder.tmp")));
    ASSERT_EQ(::mkfifo(dir.File("Setup.xml.FiFo00.tmp").fn_str(), 0600), 0);
    ASSERT_EQ(::symlink(path.fn_str(), dir.File("Setup.xml.Link00.tmp").fn_str()), 0);
    // A writer of this program at work.
    CTempFileWriter working(path);
    ASSERT_TRUE(working.IsOk());
    const size_t before = FilesIn(dir.Path()).size();

    // Exactly one entry goes, the dead child's file, even though it was only just made and no age
    // limit is given; the live writer's locked file stays and it can still commit afterwards.
    EXPECT_EQ(RemoveTempFileLeftovers(path), 1);
    EXPECT_EQ(FilesIn(dir.Path()).size(), before - 1);
    EXPECT_EQ(ReadText(path), "old");
    for (const char* name : foreign)
        EXPECT_EQ(ReadText(dir.File(name)), "keep") << name;
    EXPECT_TRUE(wxDirExists(dir.File("Setup.xml.Folder.tmp")));
    EXPECT_TRUE(working.Write("new", 3));
    EXPECT_TRUE(working.Commit());
    EXPECT_EQ(ReadText(path), "new");
}

TEST(TempFileWriter, LeftoverYoungerThanTheAgeLimitStays)
{
    TTempDir dir;
    const wxString path = dir.File("Dabrel.xml");
    const wxString leftover = dir.File("Dabrel.xml.Ab12Cd.tmp");
    WriteText(leftover, "half");
    // The limit is in seconds: a just-written leftover is younger than 600 and stays, and once
    // backdated by 601 it is older and removed.
    EXPECT_EQ(RemoveTempFileLeftovers(path, 600), 0);
    SetAge(leftover, 601);
    EXPECT_EQ(RemoveTempFileLeftovers(path, 600), 1);
    EXPECT_FALSE(wxFileName::Exists(leftover, wxFILE_EXISTS_ANY));
}

// A read that fails while copying fails the writer: the target stays as it was.
TEST(TempFileWriter, FailedReadOfACopyKeepsTheTarget)
{
    TTempDir dir;
    const wxString path = dir.File("data.bin");
    WriteText(path, "old");
    ASSERT_TRUE(wxMkdir(dir.File("folder")));
    // On Linux a folder can be opened read-only with fopen, but reads from it fail, which gives a
    // stream whose copy must fail.
    FILE* fp = std::fopen(dir.File("folder").fn_str(), "rb");
    ASSERT_NE(fp, nullptr);
    CTempFileWriter out(path);
    EXPECT_FALSE(out.CopyFrom(fp));
    std::fclose(fp);
    // After the failed copy the writer refuses to commit, and its temporary file is already gone
    // while the writer still exists.
    EXPECT_FALSE(out.Commit());
    EXPECT_EQ(ReadText(path), "old");
    EXPECT_EQ(CountFiles(dir.Path()), 1u);
}

TEST(TempFileWriter, CopyTakesOnlyRegularFiles)
{
    TTempDir dir;
    WriteText(dir.File("from"), "data");
    ASSERT_EQ(::chmod(dir.File("from").fn_str(), 0640), 0);
    // The copy takes the source's mode 0640 along with its bytes; a folder or a missing source
    // fails and leaves no destination file.
    EXPECT_TRUE(CopyRegularFile(dir.File("from"), dir.File("to")));
    EXPECT_EQ(ReadText(dir.File("to")), "data");
    EXPECT_EQ(FileMode(dir.File("to")), 0640);
    ASSERT_TRUE(wxMkdir(dir.File("folder")));
    EXPECT_FALSE(CopyRegularFile(dir.File("folder"), dir.File("none")));
    EXPECT_FALSE(CopyRegularFile(dir.File("missing"), dir.File("none")));
    EXPECT_FALSE(wxFileName::Exists(dir.File("none"), wxFILE_EXISTS_ANY));
}

// A disk that fills up within the last write of a stream (a write cut short, no error
// yet) fails the commit: the target is never replaced by a cut copy.
TEST(TempFileWriter, StreamCutShortByTheDiskFailsTheCommit)
{
    TTempDir dir;
    const wxString path = dir.File("data.xml");
    WriteText(path, "old");
    const std::string text(1000, 'x');
    {
        // With the 600-byte limit held for this scope, the 1000-byte stream write is cut short;
        // Commit is the first call that must report it.
        TFileSizeLimit limit(600);
        CTempFileWriter out(path);
        out.GetStream().Write(text.data(), text.size());
        EXPECT_FALSE(out.Commit());
    }
    EXPECT_EQ(ReadText(path), "old");
    EXPECT_EQ(CountFiles(dir.Path()), 1u);
}

TEST(TempFileWriter, ALinkStaysAndTheFileItLeadsToIsReplaced)
{
    // The umask can only be read by setting it, so it is set and restored at once; the dangling
    // case expects 0666 & ~mask, e.g. 0644 for a mask of 022.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    struct TCase {
        const char* what;
        // A target starting with '@' is made absolute inside the test folder; other targets are
        // stored as written and resolve from the link's own folder, as "../deep/real" does from
        // "other/hop".
        std::vector<std::pair<const char*, const char*>> links; // name in the test folder, its target
        const char* target;                                     // the file the first link leads to
        int mode;                                               // the target's before, -1: none
        int expectedMode;
    } cases[] = {
        {"relative, same folder", {{"cfg", "real"}}, "real", 0640, 0640},
        {"absolute, into another folder", {{"cfg", "@other/real"}}, "other/real", 0600, 0600},
        {"a chain, each relative to its folder", {{"cfg", "other/hop"}, {"other/hop", "../deep/real"}},
         "deep/real", 0604, 0604},
        {"dangling: the target is made", {{"cfg", "other/new"}}, "other/new", -1, 0666 & ~int(mask)},
    };
    // For each layout the writer opens the link "cfg". Afterwards the link must still be a link,
    // the file it leads to must hold "new" with its mode kept (or taken from the umask when new),
    // and no ".tmp" entry may remain.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        TTempDir dir;
        ASSERT_TRUE(wxMkdir(dir.File("other")));
        ASSERT_TRUE(wxMkdir(dir.File("deep")));
        for (const auto& [name, to] : c.links) {
            const wxString target = to[0] == '@' ? dir.File(to + 1) : wxString(to);
            ASSERT_EQ(::symlink(target.fn_str(), dir.File(name).fn_str()), 0);
        }
        if (c.mode >= 0) {
            WriteText(dir.File(c.target), "old");
            ASSERT_EQ(::chmod(dir.File(c.target).fn_str(), mode_t(c.mode)), 0);
        }
        CTempFileWriter out(dir.File("cfg"));
        ASSERT_TRUE(out.Write("new", 3));
        ASSERT_TRUE(out.Commit());
        // After Commit GetPath names the resolved file; both sides go through realpath so
        // different spellings of the same file still compare equal.
        EXPECT_EQ(RealPath(out.GetPath()), RealPath(dir.File(c.target)));
        for (const auto& [name, to] : c.links) {
            struct stat st;
            ASSERT_EQ(::lstat(dir.File(name).fn_str(), &st), 0);
            EXPECT_TRUE(S_ISLNK(st.st_mode)) << name;
        }
        EXPECT_EQ(ReadText(dir.File("cfg")), "new");
        EXPECT_EQ(FileMode(dir.File(c.target)), c.expectedMode);
        wxArrayString left;
        wxDir::GetAllFiles(dir.Path(), &left, "*.tmp", wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
        EXPECT_TRUE(left.empty()) << wxJoin(left, ' ');
    }

    // Links that lead round in a circle replace nothing.
    TTempDir dir;
    // Two links pointing at each other never reach a file, so the writer fails from the start and
    // the folder still holds only the two links.
    ASSERT_EQ(::symlink("b", dir.File("a").fn_str()), 0);
    ASSERT_EQ(::symlink("a", dir.File("b").fn_str()), 0);
    CTempFileWriter out(dir.File("a"));
    EXPECT_FALSE(out.IsOk());
    EXPECT_FALSE(out.Commit());
    EXPECT_EQ(wxJoin(FilesIn(dir.Path()), ' '), "a b");
}

TEST(TempFileWriter, AFolderThatCannotBeReadStillTakesTheNewFile)
{
    // Root ignores permission bits, so the unreadable folder would test nothing.
    SKIP_IF_ROOT();
    TTempDir dir;
    const wxString folder = dir.File("sub");
    ASSERT_TRUE(wxMkdir(folder));
    WriteText(folder + "/file", "old");
    // Only the folder's sync needs to read it; the rename does not.
    ASSERT_EQ(::chmod(folder.fn_str(), 0300), 0);
    CTempFileWriter out(folder + "/file");
    // && short-circuits, so Commit only runs after a successful Write.
    const bool written = out.Write("new", 3) && out.Commit();
    ::chmod(folder.fn_str(), 0700);
    EXPECT_TRUE(written) << strerror(errno);
    EXPECT_EQ(ReadText(folder + "/file"), "new");
}

#include "cfgtesthelpers.h"
#include "lockwaitnotice.h"
#include "peerprocess.h"
#include "scriptedinteraction.h"
#include "tempfilewriter.h"
#include "updatelock.h"

#include <gtest/gtest.h>
#include <wx/filefn.h>

#include <algorithm>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

TEST(UpdateLock, OneHolderAtATimeAndABoundedWait)
{
    TTempDir dir;
    const wxString path = dir.File("Autostarts.txt");
    {
        const CUpdateLock held(path);
        ASSERT_TRUE(held.IsOk());
        ASSERT_TRUE(held.IsLocked());
        EXPECT_EQ(held.GetLockPath(), dir.File(".Autostarts.txt.lock"));
        // Another process waits for it, and gives up after its bound.
        EXPECT_EQ(RunInChildrenAtOnce(1, [&](int) { return !CUpdateLock(path, 100).IsOk(); }), 1);
        const CUpdateLock second(path, 100);
        EXPECT_FALSE(second.IsOk());
        EXPECT_FALSE(second.IsLocked());
        EXPECT_EQ(second.GetFailure(), "another program held its lock \"" + held.GetLockPath() + "\" for 100 ms");
        EXPECT_EQ(second.GetFailureForUser().m_Kind, TUpdateLockFailure::HeldByOther);
        EXPECT_TRUE(LockFailureText(second.GetFailureForUser()).Contains("\"" + held.GetLockPath() + "\""));
        EXPECT_EQ(held.GetFailureForUser().m_Kind, TUpdateLockFailure::None);
        EXPECT_TRUE(LockFailureText(held.GetFailureForUser()).empty());
    }
    // No lock file is left, and the next gets the lock at once.
    EXPECT_FALSE(wxFileExists(dir.File(".Autostarts.txt.lock")));
    EXPECT_TRUE(CUpdateLock(path, 0).IsLocked());
}

TEST(UpdateLock, ProgramsAtTheSameTimeHoldItOneAfterTheOther)
{
    TTempDir dir;
    const wxString path = dir.File("count");
    WriteText(path, "");
    // Each appends one letter by read, change, replace: a lost update loses a letter.
    constexpr int Runs = 16;
    EXPECT_EQ(RunInChildrenAtOnce(Runs,
                                  [&](int) {
                                      const CUpdateLock lock(path);
                                      if (!lock.IsLocked())
                                          return false;
                                      const std::string text = ReadText(path) + "x";
                                      CTempFileWriter out(path);
                                      return out.Write(text.data(), text.size()) && out.Commit();
                                  }),
              Runs);
    EXPECT_EQ(ReadText(path), std::string(Runs, 'x'));
    EXPECT_FALSE(wxFileExists(dir.File(".count.lock")));
}

TEST(UpdateLock, EveryUserMayOpenTheLockFile)
{
    TTempDir dir;
    const mode_t mask = ::umask(077);
    const CUpdateLock lock(dir.File("Dabrel.xml"));
    ::umask(mask);
    EXPECT_TRUE(lock.IsLocked());
    EXPECT_EQ(FileMode(lock.GetLockPath()), 0644);
}

// Anything else at the lock file's name would let runs change the file at the same
// time: the lock cannot be had, and nothing there is followed, opened or removed.
TEST(UpdateLock, SomethingElseAtTheLockFilesNameIsNoLock)
{
    TTempDir dir;
    ASSERT_EQ(::symlink(dir.File("elsewhere").fn_str(), dir.File(".a.lock").fn_str()), 0);
    ASSERT_TRUE(wxMkdir(dir.File(".b.lock")));
    ASSERT_EQ(::mkfifo(dir.File(".c.lock").fn_str(), 0644), 0);
    // A link to a file that exists: a lock that follows it would lock that file.
    WriteText(dir.File("report.odt"), "report");
    ASSERT_EQ(::symlink(dir.File("report.odt").fn_str(), dir.File(".d.lock").fn_str()), 0);
    struct TCase {
        const char* name;
        const char* why;
    } cases[] = {
        {"a", "it is a symbolic link"},
        {"b", "it is a folder"},
        {"c", "it is no regular file"},
        {"d", "it is a symbolic link"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        const CUpdateLock lock(dir.File(c.name), 100);
        EXPECT_FALSE(lock.IsOk());
        EXPECT_FALSE(lock.IsLocked());
        EXPECT_EQ(lock.GetFailure(),
                  wxString::Format("its lock \"%s\" cannot be used: %s", dir.File(wxString(".") + c.name + ".lock"),
                                   c.why));
        EXPECT_EQ(lock.GetFailureForUser().m_Kind, TUpdateLockFailure::Unusable);
        EXPECT_EQ(lock.GetFailureForUser().m_LockPath, lock.GetLockPath());
        // Nothing holds the file the link leads to.
        const int fd = ::open(dir.File("report.odt").fn_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
        ::close(fd);
    }
    EXPECT_FALSE(wxFileExists(dir.File("elsewhere")));
    EXPECT_TRUE(wxDirExists(dir.File(".b.lock")));
    EXPECT_EQ(ReadText(dir.File("report.odt")), "report");
    for (const char* link : {".a.lock", ".d.lock"}) {
        struct stat st {};
        EXPECT_TRUE(::lstat(dir.File(link).fn_str(), &st) == 0 && S_ISLNK(st.st_mode)) << link;
    }
    // Where no lock file can be made, the change goes on and fails or succeeds by itself.
    const CUpdateLock none(dir.File("no/such/folder/d"), 100);
    EXPECT_TRUE(none.IsOk());
    EXPECT_FALSE(none.IsLocked());
}

// A file another user keeps to themselves at the lock's name locks nobody out.
TEST(UpdateLock, AnotherUsersPrivateFileAtTheLockFilesNameIsNoLock)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to be another user";
    TTempDir dir;
    ASSERT_EQ(::chmod(dir.Path().fn_str(), 0777), 0);
    WriteText(dir.File(".Autostarts.txt.lock"), "");
    ASSERT_EQ(::chmod(dir.File(".Autostarts.txt.lock").fn_str(), 0600), 0);
    EXPECT_EQ(RunInChildrenAtOnce(1,
                                  [&](int) {
                                      if (::setgid(65534) != 0 || ::setuid(65534) != 0)
                                          return false;
                                      const CUpdateLock lock(dir.File("Autostarts.txt"), 100);
                                      return lock.GetFailure() ==
                                             "its lock \"" + dir.File(".Autostarts.txt.lock") +
                                                 "\" cannot be used: Permission denied";
                                  }),
              1);
    EXPECT_TRUE(wxFileExists(dir.File(".Autostarts.txt.lock")));
}

TEST(UpdateLock, TheFileOfALinkIsLockedWhereItLies)
{
    TTempDir dir;
    ASSERT_TRUE(wxMkdir(dir.File("dotfiles")));
    ASSERT_EQ(::symlink("dotfiles/dabrel.xml", dir.File("Dabrel.xml").fn_str()), 0);
    const CUpdateLock lock(dir.File("Dabrel.xml"));
    EXPECT_TRUE(lock.IsLocked());
    EXPECT_EQ(lock.GetLockPath(), dir.File("dotfiles/.dabrel.xml.lock"));
}

// The poll sees the time waited grow and may end the wait long before its bound.
TEST(UpdateLock, ThePollMayGiveTheWaitUp)
{
    TTempDir dir;
    const wxString path = dir.File("Dabrel.xml");
    const CUpdateLock held(path);
    ASSERT_TRUE(held.IsLocked());
    std::vector<std::int64_t> waited;
    const CUpdateLock second(path, 600000, [&](std::int64_t ms, int waitMs) {
        EXPECT_EQ(waitMs, 600000);
        waited.push_back(ms);
        return ms < 200;
    });
    EXPECT_FALSE(second.IsOk());
    EXPECT_FALSE(second.IsLocked());
    EXPECT_EQ(second.GetFailureForUser().m_Kind, TUpdateLockFailure::GivenUp);
    EXPECT_EQ(second.GetFailure(), "the wait for its lock \"" + held.GetLockPath() + "\" was given up");
    EXPECT_TRUE(LockFailureText(second.GetFailureForUser()).Contains("\"" + held.GetLockPath() + "\""));
    ASSERT_GE(waited.size(), 2u);
    EXPECT_TRUE(std::is_sorted(waited.begin(), waited.end()));
    EXPECT_GE(waited.back(), 200);
    EXPECT_LT(waited.back(), 60000);
    // A free lock is had without asking.
    bool asked = false;
    const CUpdateLock free(dir.File("other.xml"), 1000, [&](std::int64_t, int) { return asked = true; });
    EXPECT_TRUE(free.IsLocked());
    EXPECT_FALSE(asked);
}

// While the wait lasts the user sees a report to end it; a short wait shows none.
TEST(LockWaitNotice, ShowsTheWaitAndLetsItBeGivenUp)
{
    struct TCase {
        const char* name;
        int waitMs;
        int cancelAt; // the report's value (tenths of a second) that asks to stop; -1 never
        TUpdateLockFailure::TKind kind;
        bool reported;
    } cases[] = {
        {"short wait", CLockWaitNotice::ShowAfterMs / 2, -1, TUpdateLockFailure::HeldByOther, false},
        {"whole wait", 1000, -1, TUpdateLockFailure::HeldByOther, true},
        {"given up", 600000, 5, TUpdateLockFailure::GivenUp, true},
    };
    TTempDir dir;
    const wxString path = dir.File("Dabrel.xml");
    const CUpdateLock held(path);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        CScriptedInteraction ui;
        TInteractionScope scope(ui);
        ui.CancelProgressAt(c.cancelAt);
        TUpdateLockFailure::TKind kind;
        {
            CLockWaitNotice notice(path, nullptr);
            kind = CUpdateLock(path, c.waitMs, notice.Poll()).GetFailureForUser().m_Kind;
        }
        EXPECT_EQ(kind, c.kind);
        ASSERT_EQ(ui.Progress().size(), c.reported ? 1u : 0u);
        if (!c.reported)
            continue;
        const auto& report = ui.Progress()[0];
        EXPECT_TRUE(report.text.Contains("\"" + held.GetLockPath() + "\"")) << report.text;
        EXPECT_EQ(report.range, c.waitMs / 100);
        ASSERT_FALSE(report.values.empty());
        EXPECT_GE(report.values.front(), CLockWaitNotice::ShowAfterMs / 100);
        EXPECT_LE(report.values.back(), report.range);
        if (c.cancelAt >= 0) {
            EXPECT_GE(report.values.back(), c.cancelAt);
            EXPECT_LT(report.values.back(), 600);
        }
        EXPECT_TRUE(report.closed);
    }
}

#include "cfgtesthelpers.h"
#include "peerprocess.h"
#include "tempfilewriter.h"
#include "updatelock.h"

#include <gtest/gtest.h>
#include <wx/filefn.h>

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

TEST(UpdateLock, WhereNoLockCanBeHadTheChangeGoesOnUnlocked)
{
    TTempDir dir;
    // A link planted at the lock file's name is not followed.
    ASSERT_EQ(::symlink(dir.File("elsewhere").fn_str(), dir.File(".a.lock").fn_str()), 0);
    ASSERT_TRUE(wxMkdir(dir.File(".b.lock")));
    for (const char* name : {"a", "b", "no/such/folder/c"}) {
        SCOPED_TRACE(name);
        const CUpdateLock lock(dir.File(name), 100);
        EXPECT_TRUE(lock.IsOk());
        EXPECT_FALSE(lock.IsLocked());
    }
    EXPECT_FALSE(wxFileExists(dir.File("elsewhere")));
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

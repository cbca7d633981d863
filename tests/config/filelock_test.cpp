/*
 * Tests a lock that marks a file as being edited by creating a lock file beside it, holding the
 * owner's name as UTF-16 text. THolderProcess forks a child that takes the lock and reports its
 * state through one pipe. The child then holds the lock until the parent closes a second pipe or
 * kills it, so the tests can see a lock held by another process. TLockFixture gives each test a
 * fresh temporary directory with the target path and its lock path.
 */
#include "cfgtesthelpers.h"
#include "filelock.h"

#include <gtest/gtest.h>
#include <wx/filename.h>

#include <csignal>
#include <sys/wait.h>

namespace {

// Another process that locks a file and holds it until it is told to release
// (Release) or is killed (Kill).
class THolderProcess {
public:
    // Returns only after the child has reported its lock state through the ready pipe, so State()
    // is valid at once; if a pipe cannot be made, no child starts and State() stays -1.
    THolderProcess(const wxString& file, const wxString& owner)
    {
        int ready[2], go[2];
        if (::pipe(ready) != 0 || ::pipe(go) != 0)
            return;
        m_Pid = ::fork();
        if (m_Pid == 0) {
            ::close(ready[0]);
            ::close(go[1]);
            CFileLock lock;
            lock.Lock(file, owner);
            // The state enum travels as one character offset from '0', and the parent subtracts
            // '0' again.
            const char state = char('0' + lock.GetLockState());
            if (::write(ready[1], &state, 1) != 1)
                ::_exit(2);
            char c;
            // Blocks until the parent closes its end of the go pipe, at which point read returns
            // 0; only an interrupted read is retried.
            while (::read(go[0], &c, 1) < 0 && errno == EINTR) {
            }
            // Unlocks, then leaves through _exit, so the forked copy runs no atexit handlers and
            // flushes none of the stdio buffers it inherited.
            lock.Unlock();
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(go[0]);
        m_Go = go[1];
        char state = '?';
        if (::read(ready[0], &state, 1) == 1)
            m_State = state - '0';
        ::close(ready[0]);
    }
    ~THolderProcess() { Release(); }

    int State() const { return m_State; }
    // Closing the write end is the release signal; waiting for the child means its Unlock has
    // finished when this returns, which the lock-file checks right after Release rely on.
    void Release()
    {
        if (m_Go >= 0)
            ::close(m_Go);
        m_Go = -1;
        Wait();
    }
    // SIGKILL gives the child no chance to unlock, so its lock file stays behind; the child is
    // reaped before the pipe is closed.
    void Kill()
    {
        if (m_Pid > 0)
            ::kill(m_Pid, SIGKILL);
        Wait();
        if (m_Go >= 0)
            ::close(m_Go);
        m_Go = -1;
    }

private:
    void Wait()
    {
        if (m_Pid > 0)
            ::waitpid(m_Pid, nullptr, 0);
        m_Pid = -1;
    }
    pid_t m_Pid = -1;
    int m_Go = -1;
    int m_State = -1;
};

// Builds the expected lock-file bytes: each character followed by a zero byte, so "Ab" becomes the
// four bytes 'A', 0, 'b', 0; only ASCII input comes out as UTF-16.
std::string Utf16(const std::string& ascii)
{
    std::string out;
    for (char c : ascii) {
        out += c;
        out += '\0';
    }
    return out;
}

struct TLockFixture {
    TTempDir dir;
    wxString file = dir.File("Setup.xml");
    wxString lockFile = dir.File(".~$Setup.xml.lck");
};

} // namespace

TEST(FileLock, LockFileNameAndContent)
{
    TLockFixture f;
    EXPECT_EQ(CFileLock::GetLockPath(f.file), f.lockFile);
    CFileLock lock;
    ASSERT_TRUE(lock.Lock(f.file, "Alice"));
    EXPECT_EQ(lock.GetLockState(), CFileLock::LockHeld);
    EXPECT_EQ(ReadText(f.lockFile), Utf16("Alice"));
    EXPECT_EQ(lock.GetLockOwner(), "Alice");
    lock.Unlock();
    EXPECT_FALSE(wxFileName::Exists(f.lockFile));
    EXPECT_EQ(lock.GetLockState(), CFileLock::LockNone);
}

TEST(FileLock, SecondOpenerSeesTheHolder)
{
    TLockFixture f;
    THolderProcess holder(f.file, "Alice (Autostart)");
    ASSERT_EQ(holder.State(), CFileLock::LockHeld);

    CFileLock second;
    EXPECT_FALSE(second.Lock(f.file, "Bob"));
    EXPECT_EQ(second.GetLockState(), CFileLock::LockOther);
    EXPECT_EQ(second.GetLockOwner(), "Alice (Autostart)");
    // The holder's text is untouched by the failed attempt.
    EXPECT_EQ(ReadText(f.lockFile), Utf16("Alice (Autostart)"));

    holder.Release();
    EXPECT_FALSE(wxFileName::Exists(f.lockFile));
    EXPECT_TRUE(second.Lock(f.file, "Bob"));
}

TEST(FileLock, TwoLocksInOneProcessExcludeEachOther)
{
    TLockFixture f;
    CFileLock first, second;
    ASSERT_TRUE(first.Lock(f.file, "Alice"));
    EXPECT_FALSE(second.Lock(f.file, "Bob"));
    EXPECT_EQ(second.GetLockOwner(), "Alice");
}

TEST(FileLock, HolderReadingItsOwnLockFileKeepsTheLock)
{
    TLockFixture f;
    CFileLock lock;
    ASSERT_TRUE(lock.Lock(f.file, "Alice"));
    wxString owner;
    // Reading the lock file from the holding process must not drop the lock: Validate still passes
    // and a second process is still refused.
    ASSERT_TRUE(LockFileImpl::ReadLockOwner(f.lockFile, owner));
    EXPECT_EQ(owner, "Alice");
    EXPECT_TRUE(lock.Validate());

    THolderProcess other(f.file, "Bob");
    EXPECT_EQ(other.State(), CFileLock::LockOther);
}

TEST(FileLock, KilledHoldersLockIsTaken)
{
    TLockFixture f;
    THolderProcess holder(f.file, "Alice");
    ASSERT_EQ(holder.State(), CFileLock::LockHeld);
    holder.Kill();
    // The file stays behind, but nobody holds it.
    EXPECT_EQ(ReadText(f.lockFile), Utf16("Alice"));
    CFileLock lock;
    ASSERT_TRUE(lock.Lock(f.file, "Bob"));
    EXPECT_EQ(lock.GetLockOwner(), "Bob");
    EXPECT_EQ(ReadText(f.lockFile), Utf16("Bob"));
}

TEST(FileLock, LongOwnerTextIsCutAt256Bytes)
{
    TLockFixture f;
    const wxString longName(wxUniChar('x'), 200);
    CFileLock holder, other;
    ASSERT_TRUE(holder.Lock(f.file, longName));
    EXPECT_FALSE(other.Lock(f.file, "Bob"));
    // 200 characters are 400 bytes in the file; cut at 256 bytes, 128 characters come back.
    EXPECT_EQ(other.GetLockOwner(), wxString(wxUniChar('x'), 128));
}

TEST(FileLock, ValidateSeesChangesFromOutside)
{
    TLockFixture f;
    WriteText(f.file, "<setup/>");
    CFileLock lock;
    ASSERT_TRUE(lock.Lock(f.file, "Alice"));
    EXPECT_TRUE(lock.Validate());
    EXPECT_EQ(lock.GetValidState(), CFileLock::ValidOk);

    // Another user saves through a temporary file: a new file under the same name.
    WriteText(f.dir.File("tmp"), "<setup/>");
    // The rename puts a new file with identical content under the same name, and Validate still
    // reports a change.
    ASSERT_EQ(::rename(f.dir.File("tmp").fn_str(), f.file.fn_str()), 0);
    EXPECT_FALSE(lock.Validate());
    EXPECT_EQ(lock.GetValidState(), CFileLock::ValidChanged);

    lock.UpdateModificationTime();
    EXPECT_TRUE(lock.Validate());
    WriteText(f.file, "<setup changed=\"1\"/>");
    EXPECT_FALSE(lock.Validate());
    EXPECT_EQ(lock.GetValidState(), CFileLock::ValidChanged);
}

TEST(FileLock, ValidateTakesALostLockAgain)
{
    TLockFixture f;
    CFileLock lock;
    ASSERT_TRUE(lock.Lock(f.file, "Alice"));
    ASSERT_EQ(::unlink(f.lockFile.fn_str()), 0);
    // With the lock file deleted but nobody else holding the lock, Validate takes it again and
    // rewrites the owner text.
    EXPECT_TRUE(lock.Validate());
    EXPECT_EQ(ReadText(f.lockFile), Utf16("Alice"));

    // Lost, and someone else took it meanwhile.
    ASSERT_EQ(::unlink(f.lockFile.fn_str()), 0);
    THolderProcess other(f.file, "Bob");
    ASSERT_EQ(other.State(), CFileLock::LockHeld);
    // Now another process holds the lock, so Validate fails with ValidOther and reports that
    // process's owner text.
    EXPECT_FALSE(lock.Validate());
    EXPECT_EQ(lock.GetValidState(), CFileLock::ValidOther);
    EXPECT_EQ(lock.GetLockOwner(), "Bob");
    // Our release leaves the other holder's file alone.
    lock.Unlock();
    EXPECT_EQ(ReadText(f.lockFile), Utf16("Bob"));
}

TEST(FileLock, LeftoverOrForeignFiles)
{
    TLockFixture f;
    // A file nobody holds is no lock, whatever it says.
    WriteText(f.lockFile, Utf16("Ghost"));
    CFileLock lock;
    ASSERT_TRUE(lock.Lock(f.file, "Alice"));
    lock.Unlock();

    // A link in place of the lock file is never followed.
    WriteText(f.dir.File("victim"), "keep");
    ASSERT_EQ(::symlink(f.dir.File("victim").fn_str(), f.lockFile.fn_str()), 0);
    // A symbolic link at the lock path makes Lock fail with LockNone rather than LockOther, and
    // the link's target keeps its content.
    EXPECT_FALSE(lock.Lock(f.file, "Alice"));
    EXPECT_EQ(lock.GetLockState(), CFileLock::LockNone);
    EXPECT_EQ(ReadText(f.dir.File("victim")), "keep");
}

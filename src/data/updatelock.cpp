#include "updatelock.h"

#include "errnotext.h"
#include "filesync.h"
#include "safeopen.h"
#include "yield.h"

#include <wx/filename.h>
#include <wx/intl.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Never through a link: the lock file may lie in a folder others write to.
constexpr int LockOpenFlags = O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK;

// OpenLockFile's results besides a descriptor.
constexpr int NoLockFile = -1; // none can be made here: the change goes on unlocked
constexpr int TryAgain = -2;   // others made and removed it meanwhile

struct TLockFile {
    int m_Fd = NoLockFile;
    wxString m_Obstacle; // set when something else lies at the lock file's name
};

wxString ObstacleText(mode_t mode)
{
    if (S_ISLNK(mode))
        return "it is a symbolic link";
    if (S_ISDIR(mode))
        return "it is a folder";
    return "it is no regular file";
}

// Opens the lock file, making it when missing.
TLockFile OpenLockFile(const wxString& path)
{
    const std::string name(path.fn_str());
    TLockFile result;
    for (int attempt = 0; attempt < 8; ++attempt) {
        int fd = ::open(name.c_str(), O_RDONLY | LockOpenFlags);
        if (fd >= 0) {
            struct stat st {};
            if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
                result.m_Fd = fd;
                return result;
            }
            result.m_Obstacle = ObstacleText(st.st_mode);
            ::close(fd);
            return result;
        }
        const int openErr = errno;
        if (openErr != ENOENT) {
            // Something lies there that we may not open (another user's private file,
            // a link): the runs that use it could not wait for each other.
            struct stat st;
            if (::lstat(name.c_str(), &st) == 0)
                result.m_Obstacle = S_ISREG(st.st_mode) ? ErrnoText(openErr) : ObstacleText(st.st_mode);
            else if (errno == ENOENT)
                continue; // gone meanwhile
            return result;
        }
        // Made under a name of its own and readable by every user before it takes the
        // lock's name: whoever finds it can open it, whatever the maker's umask.
        wxString made;
        fd = CreateUniqueFile(path, ".tmp", made);
        if (fd < 0)
            return result;
        const bool named = ::fchmod(fd, 0644) == 0 && ::link(made.fn_str(), name.c_str()) == 0;
        const int err = errno;
        ::unlink(made.fn_str());
        if (named) {
            result.m_Fd = fd;
            return result;
        }
        ::close(fd);
        // Another made it first; a file system without links gets no lock.
        if (err != EEXIST)
            return result;
    }
    result.m_Fd = TryAgain;
    return result;
}

wxString WaitText(int waitMs)
{
    return waitMs % 1000 == 0 ? wxString::Format("%d seconds", waitMs / 1000) : wxString::Format("%d ms", waitMs);
}

// The open file still has a name and path names it: a lock file removed from
// outside while we waited locks nobody else out.
bool NamesFile(int fd, const wxString& path)
{
    struct stat opened, named;
    return ::fstat(fd, &opened) == 0 && opened.st_nlink > 0 && ::lstat(path.fn_str(), &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

} // namespace

wxString CUpdateLock::LockPathOf(const wxString& file)
{
    wxFileName name(file);
    name.MakeAbsolute();
    wxString target;
    if (ResolveLinkTarget(name.GetFullPath(), target))
        name.Assign(target);
    return wxFileName(name.GetPath(), "." + name.GetFullName() + ".lock").GetFullPath();
}

CUpdateLock::CUpdateLock(const wxString& file, int waitMs, const TLockWaitPoll& poll)
    : m_LockPath(LockPathOf(file))
{
    const std::int64_t start = MonotonicMs();
    const std::int64_t deadline = start + waitMs;
    const wxString timedOut =
        wxString::Format("another program held its lock \"%s\" for ", m_LockPath) + WaitText(waitMs);
    const wxString unusable = wxString::Format("its lock \"%s\" cannot be used: ", m_LockPath);
    // False when the poll gave the wait up.
    const auto goOn = [&] {
        if (!poll || poll(MonotonicMs() - start, waitMs))
            return true;
        m_Failure = wxString::Format("the wait for its lock \"%s\" was given up", m_LockPath);
        m_FailureKind = TUpdateLockFailure::GivenUp;
        return false;
    };
    int pauseMs = 5;
    for (;;) {
        const TLockFile lockFile = OpenLockFile(m_LockPath);
        if (!lockFile.m_Obstacle.empty()) {
            m_Failure = unusable + lockFile.m_Obstacle;
            m_FailureKind = TUpdateLockFailure::Unusable;
            return;
        }
        const int fd = lockFile.m_Fd;
        if (fd == NoLockFile)
            return;
        if (fd >= 0) {
            for (;;) {
                if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
                    break;
                const int err = errno;
                if (err != EWOULDBLOCK && err != EINTR) {
                    m_Failure = unusable + ErrnoText(err);
                    m_FailureKind = TUpdateLockFailure::Unusable;
                    ::close(fd);
                    return;
                }
                const std::int64_t left = deadline - MonotonicMs();
                if (left <= 0) {
                    ::close(fd);
                    m_Failure = timedOut;
                    m_FailureKind = TUpdateLockFailure::HeldByOther;
                    return;
                }
                if (!goOn()) {
                    ::close(fd);
                    return;
                }
                ::usleep(useconds_t(std::min<std::int64_t>(pauseMs, left)) * 1000);
                pauseMs = std::min(pauseMs * 2, 100);
            }
            if (NamesFile(fd, m_LockPath)) {
                m_Fd = fd;
                return;
            }
            ::close(fd);
        } else {
            if (!goOn())
                return;
            ::usleep(useconds_t(pauseMs) * 1000);
        }
        if (MonotonicMs() >= deadline) {
            m_Failure = timedOut;
            m_FailureKind = TUpdateLockFailure::HeldByOther;
            return;
        }
    }
}

CUpdateLock::~CUpdateLock()
{
    if (m_Fd < 0)
        return;
    // Removed while still locked: a waiter that locks the removed file sees that it has
    // no name any more and takes the next one. Where we may not remove it (a folder
    // with the sticky bit), it stays for the next holder.
    if (NamesFile(m_Fd, m_LockPath))
        ::unlink(m_LockPath.fn_str());
    ::close(m_Fd);
}

wxString LockFailureText(const TUpdateLockFailure& failure)
{
    switch (failure.m_Kind) {
    case TUpdateLockFailure::HeldByOther:
        return wxString::Format(_("Ein anderes Programm hielt die Sperrdatei \"%s\" zu lange belegt."),
                                failure.m_LockPath);
    case TUpdateLockFailure::Unusable:
        return wxString::Format(_("Die Sperrdatei \"%s\" ist im Weg: Dort liegt keine gewöhnliche Datei, "
                                  "oder sie lässt sich nicht öffnen."),
                                failure.m_LockPath);
    case TUpdateLockFailure::GivenUp:
        return wxString::Format(_("Das Warten auf die Sperrdatei \"%s\" wurde abgebrochen."), failure.m_LockPath);
    case TUpdateLockFailure::None:
        break;
    }
    return wxString();
}

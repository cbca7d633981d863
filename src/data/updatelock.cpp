#include "updatelock.h"

#include "filesync.h"
#include "safeopen.h"
#include "yield.h"

#include <wx/filename.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Never through a link: the lock file may lie in a folder others write to.
constexpr int LockOpenFlags = O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK;

bool IsRegular(int fd)
{
    struct stat st;
    return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

// Opens the lock file, making it when missing; -1 when it cannot be had.
int OpenLockFile(const wxString& path)
{
    const std::string name(path.fn_str());
    for (int attempt = 0; attempt < 8; ++attempt) {
        int fd = ::open(name.c_str(), O_RDONLY | LockOpenFlags);
        if (fd >= 0) {
            if (IsRegular(fd))
                return fd;
            ::close(fd);
            return -1;
        }
        if (errno != ENOENT)
            return -1;
        // Made under a name of its own and readable by every user before it takes the
        // lock's name: whoever finds it can open it, whatever the maker's umask.
        wxString made;
        fd = CreateUniqueFile(path, ".tmp", made);
        if (fd < 0)
            return -1;
        const bool named = ::fchmod(fd, 0644) == 0 && ::link(made.fn_str(), name.c_str()) == 0;
        const int err = errno;
        ::unlink(made.fn_str());
        if (named)
            return fd;
        ::close(fd);
        // Another made it first; a file system without links gets no lock.
        if (err != EEXIST)
            return -1;
    }
    return -1;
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

CUpdateLock::CUpdateLock(const wxString& file, int waitMs) : m_LockPath(LockPathOf(file))
{
    const std::int64_t deadline = MonotonicMs() + waitMs;
    int pauseMs = 5;
    for (;;) {
        const int fd = OpenLockFile(m_LockPath);
        if (fd < 0)
            return;
        for (;;) {
            if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
                break;
            if (errno != EWOULDBLOCK && errno != EINTR) {
                ::close(fd);
                return;
            }
            const std::int64_t left = deadline - MonotonicMs();
            if (left <= 0) {
                ::close(fd);
                m_bTimedOut = true;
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
        if (MonotonicMs() >= deadline) {
            m_bTimedOut = true;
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

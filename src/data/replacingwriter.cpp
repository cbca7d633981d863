/*
 * Writes a file under a unique, locked temporary name and on Commit renames it over the target.
 * Write buffers small blocks, and Flush and WriteOut push them to the descriptor. Once a write
 * fails, m_Failed makes every later call fail. The destructor removes the temporary file unless
 * Commit has renamed it.
 */
#include "replacingwriter.h"

#include "safeopen.h"

#include <wx/filename.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr size_t BufSize = 64 * 1024;

} // namespace

TReplacingWriter::TReplacingWriter(const wxString& path, int mode) : m_Path(path)
{
    // Up to 8 tries; a failure to create the file ends them at once.
    for (int attempt = 0; attempt < 8 && m_Fd < 0; ++attempt) {
        const int fd = CreateUniqueFile(path, ".tmp", m_TempPath);
        if (fd < 0)
            break;
        // Locked from its creation: a cleaner that locked it first removes the name,
        // and another is made.
        struct stat mine, named;
        const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        // EWOULDBLOCK means another process holds the lock. Any other error is taken to mean a
        // file system without locks, and the file is used unlocked.
        if (!locked && errno != EWOULDBLOCK) {
            m_Fd = fd;  // a file system without locks
        } else if (locked && ::fstat(fd, &mine) == 0 && ::lstat(m_TempPath.fn_str(), &named) == 0 &&
                   mine.st_dev == named.st_dev && mine.st_ino == named.st_ino) {
            // The lock counts only while the name still leads to this file's device and inode.
            m_Fd = fd;
        } else {
            ::close(fd);
            m_TempPath.clear();
        }
    }
    if (m_Fd >= 0) {
        // The umask can only be read by setting it, so it is set to 0 and put back. With a umask
        // of 022, the default mode becomes 0644.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(m_Fd, mode >= 0 ? mode_t(mode) : 0666 & ~mask);
        m_Buf.reserve(BufSize);
    }
}

TReplacingWriter::~TReplacingWriter()
{
    if (!m_TempPath.empty())
        ::unlink(m_TempPath.fn_str());
    if (m_Fd >= 0)
        ::close(m_Fd);
}

bool TReplacingWriter::WriteOut(const char* data, size_t size)
{
    while (!m_Failed && size > 0) {
        const ssize_t n = ::write(m_Fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A write of 0 bytes is reported as a full disk.
            if (n == 0)
                errno = ENOSPC;
            m_Failed = true;
        } else {
            data += n;
            size -= size_t(n);
        }
    }
    return !m_Failed;
}

bool TReplacingWriter::Flush()
{
    const bool ok = WriteOut(m_Buf.data(), m_Buf.size());
    m_Buf.clear();
    return ok;
}

bool TReplacingWriter::Write(const void* data, size_t size)
{
    if (!IsOk())
        return false;
    // With 60 KiB buffered, a 10 KiB block first flushes the buffer and is then buffered itself.
    if (m_Buf.size() + size > BufSize && !Flush())
        return false;
    // A large block goes out as it is, not through the buffer.
    if (size >= BufSize)
        return WriteOut(static_cast<const char*>(data), size);
    m_Buf.append(static_cast<const char*>(data), size);
    return true;
}

bool TReplacingWriter::Commit()
{
    // The data reaches the disk before the rename, so the name never shows a partly written file.
    if (!IsOk() || !Flush() || ::fdatasync(m_Fd) != 0 || ::rename(m_TempPath.fn_str(), m_Path.fn_str()) != 0) {
        const int err = errno ? errno : EIO;
        m_Failed = true;
        ::unlink(m_TempPath.fn_str());
        m_TempPath.clear();
        errno = err;
        return false;
    }
    // Cleared because the temporary name no longer exists, and the destructor must not unlink it.
    m_TempPath.clear();
    // The new name survives a crash.
    const wxString folder = wxFileName(m_Path).GetPath();
    const int dir = ::open(folder.empty() ? "." : static_cast<const char*>(folder.fn_str()),
                           O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

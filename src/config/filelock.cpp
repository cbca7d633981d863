#include "filelock.h"

#include "utf16.h"

#include <wx/utils.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A reader takes at most this much of a lock file.
constexpr size_t MaxOwnerBytes = 256;
// A holder that releases removes its lock file; an opener that locked the removed
// file tries again this often.
constexpr int MaxAttempts = 8;

int OpenLockFile(const wxString& path, int flags)
{
    // Never through a link: the lock file lies in a folder others may write to.
    return ::open(path.fn_str(), flags | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0666);
}

struct flock WholeFile(short type)
{
    struct flock fl = {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    return fl;
}

// The open file still has a name and path names it.
bool NamesFile(int fd, const wxString& path)
{
    struct stat opened, named;
    return ::fstat(fd, &opened) == 0 && opened.st_nlink > 0 && ::lstat(path.fn_str(), &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

bool IsRegularFile(int fd)
{
    struct stat st;
    return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

bool WriteAll(int fd, const std::vector<uint8_t>& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done, off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return true;
}

// Whether a lock file we may not write is held by someone; false also when it
// cannot be read at all.
bool IsHeldForeign(const wxString& path, bool& held)
{
    const int fd = OpenLockFile(path, O_RDONLY | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct flock fl = WholeFile(F_WRLCK);
    const bool ok = ::fcntl(fd, F_OFD_GETLK, &fl) == 0;
    ::close(fd);
    held = fl.l_type != F_UNLCK;
    return ok;
}

} // namespace

int LockFileImpl::CreateLockFile(const wxString& lockPath, const wxString& owner)
{
    wxCHECK_MSG(m_hFile < 0, Failed, "m_hFile == -1");
    m_Path = lockPath;
    m_Owner = owner;
    m_OtherOwner = owner;

    for (int attempt = 0; attempt < MaxAttempts; ++attempt) {
        // Not truncated: the text of a holder stays until the lock is ours.
        const int fd = OpenLockFile(lockPath, O_RDWR | O_CREAT);
        if (fd < 0) {
            if (errno != EACCES && errno != EPERM)
                return Failed;
            // A file of another user that we may read but not write: held, or left
            // behind by a crash, in which case it makes room for ours.
            bool held = false;
            if (!IsHeldForeign(lockPath, held))
                return Failed;
            if (held) {
                ReadLockOwner(lockPath, m_OtherOwner);
                return HeldByOther;
            }
            if (::unlink(lockPath.fn_str()) != 0)
                return Failed;
            continue;
        }
        if (!IsRegularFile(fd)) {
            ::close(fd);
            return Failed;
        }
        struct flock fl = WholeFile(F_WRLCK);
        if (::fcntl(fd, F_OFD_SETLK, &fl) != 0) {
            const int error = errno;
            ::close(fd);
            if (error != EAGAIN && error != EACCES)
                return Failed;
            if (!ReadLockOwner(lockPath, m_OtherOwner))
                m_OtherOwner.clear();
            return HeldByOther;
        }
        // The holder before us may have removed the file between our open and our lock.
        if (!NamesFile(fd, lockPath)) {
            ::close(fd);
            continue;
        }
        if (::ftruncate(fd, 0) != 0 || !WriteAll(fd, ToUtf16Le(owner)) || ::fsync(fd) != 0) {
            ::unlink(lockPath.fn_str());
            ::close(fd);
            return Failed;
        }
        m_hFile = fd;
        return Created;
    }
    return Failed;
}

bool LockFileImpl::ReadLockOwner(const wxString& lockPath, wxString& owner)
{
    owner.clear();
    const int fd = OpenLockFile(lockPath, O_RDONLY | O_NONBLOCK);
    if (fd < 0)
        return false;
    uint8_t bytes[MaxOwnerBytes];
    size_t size = 0;
    while (size < sizeof(bytes)) {
        const ssize_t n = ::pread(fd, bytes + size, sizeof(bytes) - size, off_t(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        size += size_t(n);
    }
    ::close(fd);
    // The text ends at a 16-bit zero or where the bytes end; a surrogate pair cut
    // by the limit is dropped.
    size_t end = 0;
    while (end + 1 < size && (bytes[end] != 0 || bytes[end + 1] != 0))
        end += 2;
    if (!FromUtf16Le(bytes, end, owner) && end >= 2)
        FromUtf16Le(bytes, end - 2, owner);
    return true;
}

bool LockFileImpl::IsStillValid() const
{
    return m_hFile >= 0 && NamesFile(m_hFile, m_Path);
}

void LockFileImpl::Close()
{
    if (m_hFile < 0)
        return;
    // Only our own file goes; one that replaced it belongs to someone else.
    if (NamesFile(m_hFile, m_Path))
        ::unlink(m_Path.fn_str());
    ::close(m_hFile);
    m_hFile = -1;
}

bool CFileLock::TFileStamp::operator==(const TFileStamp& o) const
{
    return m_Time.tv_sec == o.m_Time.tv_sec && m_Time.tv_nsec == o.m_Time.tv_nsec && m_Inode == o.m_Inode &&
           m_Size == o.m_Size;
}

wxString CFileLock::GetLockPath(const wxString& file)
{
    const wxFileName fn(file);
    return wxFileName(fn.GetPath(wxPATH_GET_VOLUME), ".~$" + fn.GetFullName() + ".lck").GetFullPath();
}

bool CFileLock::ReadStamp(TFileStamp& stamp) const
{
    struct stat st;
    if (::stat(m_File.GetFullPath().fn_str(), &st) != 0)
        return false;
    stamp.m_Time = st.st_mtim;
    stamp.m_Inode = st.st_ino;
    stamp.m_Size = st.st_size;
    return true;
}

bool CFileLock::Lock(const wxString& file, const wxString& owner)
{
    Unlock();
    m_File.Assign(file);
    m_pImpl = std::make_unique<LockFileImpl>();
    m_LockState = m_pImpl->CreateLockFile(GetLockPath(file), owner.empty() ? GetLockUserName() : owner);
    if (m_LockState != LockHeld)
        return false;
    m_bTimeKnown = ReadStamp(m_Stamp);
    return true;
}

void CFileLock::Unlock()
{
    if (!m_pImpl)
        return;
    m_pImpl.reset();
    m_LockState = LockNone;
    m_ValidState = ValidError;
}

wxString CFileLock::GetLockOwner() const
{
    return m_pImpl ? m_pImpl->GetOtherOwner() : wxString();
}

bool CFileLock::Validate()
{
    if (m_LockState != LockHeld || !m_pImpl) {
        m_ValidState = ValidOther;
        return false;
    }
    if (!m_pImpl->IsStillValid()) {
        // Lost (removed or replaced from outside): take it again unless someone else has.
        m_pImpl->Close();
        const int result = m_pImpl->CreateLockFile(m_pImpl->GetPath(), m_pImpl->GetOwner());
        if (result != LockFileImpl::Created) {
            m_ValidState = result == LockFileImpl::HeldByOther ? ValidOther : ValidError;
            return false;
        }
    }
    TFileStamp now;
    if (!ReadStamp(now) || (m_bTimeKnown && now == m_Stamp)) {
        m_ValidState = ValidOk;
        return true;
    }
    m_ValidState = ValidChanged;
    return false;
}

void CFileLock::UpdateModificationTime()
{
    m_bTimeKnown = ReadStamp(m_Stamp);
}

wxString GetLockUserName()
{
    const wxString name = wxGetUserName();
    return name.empty() ? wxGetUserId() : name;
}

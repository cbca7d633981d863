#include "tempfilewriter.h"

#include "filesync.h"
#include "safeopen.h"

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char TempSuffix[] = ".tmp";
constexpr size_t TempRandomLen = 6;

// Creates "<path>.XXXXXX.tmp" exclusively and locks it; the descriptor or -1.
int CreateLockedTempFile(const wxString& path, wxString& tmpPath)
{
    // A cleaner may take a file for a leftover in the moment between its creation
    // and its lock, and remove it: then the file under the name is no longer ours,
    // and a new one is made.
    for (int attempt = 0; attempt < 8; ++attempt) {
        const int fd = CreateUniqueFile(path, TempSuffix, tmpPath);
        if (fd < 0)
            return -1;
        // A file system without locks leaves the file unlocked (it is then never removed).
        const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        if (!locked && errno != EWOULDBLOCK)
            return fd;
        struct stat mine, named;
        if (locked && ::fstat(fd, &mine) == 0 && ::stat(tmpPath.fn_str(), &named) == 0 &&
            mine.st_dev == named.st_dev && mine.st_ino == named.st_ino)
            return fd;
        // The cleaner that holds the lock, or held it, removes the name.
        ::close(fd);
        tmpPath.clear();
    }
    errno = EEXIST;
    return -1;
}

// Mode of a new file when the caller gives none: that of the file it replaces, else
// what open() would give.
mode_t DefaultMode(const wxString& path)
{
    struct stat st;
    if (::stat(path.fn_str(), &st) == 0)
        return st.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// The stream of a writer: every write goes through CTempFileWriter::Write, so that a
// write cut short by a full disk fails the stream (wxFile would take it as done).
class TWriterStream : public wxOutputStream {
public:
    explicit TWriterStream(CTempFileWriter& writer) : m_Writer(writer) {}

protected:
    size_t OnSysWrite(const void* buffer, size_t size) override
    {
        if (m_Writer.Write(buffer, size))
            return size;
        m_lasterror = wxSTREAM_WRITE_ERROR;
        return 0;
    }

private:
    CTempFileWriter& m_Writer;
};

} // namespace

CTempFileWriter::CTempFileWriter(const wxString& path, int permissions)
{
    wxLogNull noLog;
    wxFileName name(path);
    name.MakeAbsolute();
    // A link (as dotfile managers keep settings) stays: its target is replaced, by a
    // temporary file in the target's folder, and keeps the target's mode.
    if (!ResolveLinkTarget(name.GetFullPath(), m_Path)) {
        m_Failed = true;
        return;
    }
    const int fd = CreateLockedTempFile(m_Path, m_TempPath);
    if (fd < 0) {
        m_Failed = true;
        return;
    }
    m_File.Attach(fd);
    const mode_t mode = permissions >= 0 ? mode_t(permissions) : DefaultMode(m_Path);
    if (::fchmod(m_File.fd(), mode) != 0)
        m_Failed = true;
    m_Stream = std::make_unique<TWriterStream>(*this);
}

CTempFileWriter::~CTempFileWriter()
{
    Discard();
}

bool CTempFileWriter::IsOk() const
{
    return !m_Failed && m_File.IsOpened() && m_Stream && m_Stream->GetLastError() == wxSTREAM_NO_ERROR;
}

bool CTempFileWriter::Write(const void* data, size_t size)
{
    if (!IsOk())
        return false;
    // A short write (a full disk, a file-size limit) is written on until the system
    // says why: errno then holds the reason.
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(m_File.fd(), bytes, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            m_Failed = true;
            break;
        }
        bytes += n;
        size -= size_t(n);
    }
    return !m_Failed;
}

wxOutputStream& CTempFileWriter::GetStream()
{
    if (!m_Stream) {
        // On a writer that failed: every write fails and Commit reports it.
        m_Stream = std::make_unique<TWriterStream>(*this);
    }
    return *m_Stream;
}

bool CTempFileWriter::CopyFrom(FILE* fp)
{
    if (!IsOk())
        return false;
    if (!ReadChunks(fp, [this](const char* data, size_t size) { return Write(data, size); }))
        m_Failed = true;
    return !m_Failed;
}

bool CTempFileWriter::Commit()
{
    wxLogNull noLog;
    // The lock goes with the descriptor: it stays open until the file has its
    // final name, so that no cleaner takes it for a leftover before.
    bool ok = IsOk() && m_File.Flush();
    int err = errno;
    if (ok) {
        ok = ReplaceFileDurably(m_TempPath, m_Path);
        err = errno;
        if (ok)
            m_TempPath.clear();
    }
    m_Stream.reset();
    if (m_File.IsOpened() && !m_File.Close() && ok) {
        // The rename has happened; a file system that reports a write error only
        // at the close (network folders) may have lost the data.
        err = errno;
        ok = false;
    }
    if (ok)
        return true;
    Discard();
    errno = err ? err : EIO;
    return false;
}

void CTempFileWriter::Discard()
{
    wxLogNull noLog;
    m_Stream.reset();
    // The name goes while the lock is still held.
    if (!m_TempPath.empty()) {
        wxRemoveFile(m_TempPath);
        m_TempPath.clear();
    }
    if (m_File.IsOpened())
        m_File.Close();
    m_Failed = true;
}

bool IsTempFileName(const wxString& fileName, wxString* targetName)
{
    const size_t tail = TempRandomLen + sizeof TempSuffix - 1;
    // At least one character of the target and the dot before the random part.
    if (fileName.length() < tail + 2 || !fileName.EndsWith(TempSuffix))
        return false;
    const size_t head = fileName.length() - tail;
    if (fileName[head - 1] != '.')
        return false;
    for (size_t i = head; i < head + TempRandomLen; ++i) {
        const wxUniChar c = fileName[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    }
    if (targetName)
        *targetName = fileName.Left(head - 1);
    return true;
}

bool IsTempFileNameOf(const wxString& fileName, const wxString& targetName)
{
    wxString target;
    return !targetName.empty() && IsTempFileName(fileName, &target) && target == targetName;
}

int RemoveLeftoversNamed(const wxString& folder, const std::function<bool(const wxString&)>& isLeftover,
                         int minAgeSeconds)
{
    wxLogNull noLog;
    wxDir dir;
    if (!wxDir::Exists(folder) || !dir.Open(folder))
        return 0;
    wxArrayString leftovers;
    wxString name;
    for (bool more = dir.GetFirst(&name, "*" + wxString(TempSuffix), wxDIR_FILES | wxDIR_HIDDEN); more;
         more = dir.GetNext(&name)) {
        if (isLeftover(name))
            leftovers.Add(wxFileName(folder, name).GetFullPath());
    }
    int removed = 0;
    const time_t now = std::time(nullptr);
    for (const wxString& path : leftovers) {
        const int fd = ::open(path.fn_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
        if (fd < 0)
            continue;
        struct stat st;
        // A writer holds its lock until the file has its final name; a lock we get
        // belongs to nobody who still writes.
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && now - st.st_mtime >= minAgeSeconds &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::unlink(path.fn_str()) == 0)
            ++removed;
        ::close(fd);
    }
    return removed;
}

int RemoveTempFileLeftovers(const wxString& target, int minAgeSeconds)
{
    // Where the writer of a link put its temporary files.
    wxString resolved;
    return RemoveLeftoversBeside(ResolveLinkTarget(target, resolved) ? resolved : target, minAgeSeconds);
}

int RemoveLeftoversBeside(const wxString& path, int minAgeSeconds)
{
    const wxFileName fileName(path);
    const wxString name = fileName.GetFullName();
    return RemoveLeftoversNamed(
        fileName.GetPath(), [&](const wxString& file) { return IsTempFileNameOf(file, name); }, minAgeSeconds);
}

bool CopyRegularFile(const wxString& from, const wxString& to)
{
    wxLogNull noLog;
    FILE* fp = OpenRegularFileForReading(from);
    if (!fp)
        return false;
    struct stat st;
    const int mode = ::fstat(::fileno(fp), &st) == 0 ? int(st.st_mode & 07777) : -1;
    CTempFileWriter out(to, mode);
    const bool copied = out.CopyFrom(fp);
    std::fclose(fp);
    return copied && out.Commit();
}

#include "tempfilewriter.h"

#include "filesync.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <sys/stat.h>

namespace {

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

} // namespace

CTempFileWriter::CTempFileWriter(const wxString& path, int permissions)
{
    wxLogNull noLog;
    wxFileName name(path);
    name.MakeAbsolute();
    m_Path = name.GetFullPath();
    m_TempPath = wxFileName::CreateTempFileName(m_Path, &m_File);
    if (m_TempPath.empty() || !m_File.IsOpened()) {
        m_TempPath.clear();
        m_Failed = true;
        return;
    }
    const mode_t mode = permissions >= 0 ? mode_t(permissions) : DefaultMode(m_Path);
    if (::fchmod(m_File.fd(), mode) != 0)
        m_Failed = true;
    m_Stream = std::make_unique<wxFileOutputStream>(m_File);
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
    wxLogNull noLog;
    if (size > 0 && m_File.Write(data, size) != size)
        m_Failed = true;
    return !m_Failed;
}

wxOutputStream& CTempFileWriter::GetStream()
{
    if (!m_Stream) {
        // A stream on a closed file: every write fails and Commit reports it.
        m_Stream = std::make_unique<wxFileOutputStream>(m_File);
    }
    return *m_Stream;
}

bool CTempFileWriter::Commit()
{
    wxLogNull noLog;
    bool ok = IsOk() && m_File.Flush();
    ok = m_File.Close() && ok;
    if (ok)
        ok = ReplaceFileDurably(m_TempPath, m_Path);
    if (ok) {
        m_TempPath.clear();
        m_Stream.reset();
        return true;
    }
    Discard();
    return false;
}

void CTempFileWriter::Discard()
{
    wxLogNull noLog;
    m_Stream.reset();
    if (m_File.IsOpened())
        m_File.Close();
    if (!m_TempPath.empty()) {
        wxRemoveFile(m_TempPath);
        m_TempPath.clear();
    }
    m_Failed = true;
}

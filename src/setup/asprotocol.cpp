/*
 * Builds the lines of one protocol entry and keeps the protocol file as a buffer of lines. The
 * file is read in the chosen encoding, with Latin-1 as a fallback. It is cut at an entry header to
 * at most MaxLines, given the new entry at the top and written back with CR LF through a temporary
 * file. WriteAsProtocolEntry holds the file's lock around this whole sequence.
 */
#include "asprotocol.h"

#include "cfgdir.h"
#include "emptyobject.h"
#include "errnotext.h"
#include "tempfilewriter.h"
#include "textconv.h"

#include <wx/debug.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/strconv.h>
#include <wx/translation.h>

#include <cerrno>

const char* const AsProtocolHeaderPrefix = "# ";

const TAsFailedKunde& TAsProtocolEntry::GetFailed(size_t index) const
{
    wxCHECK_MSG(index < m_Failed.size(), EmptyObject<TAsFailedKunde>(), "index < m_Failed.size()");
    return m_Failed[index];
}

namespace {

// A message as protocol lines: "    - " before its first line, six blanks before the others.
void AddMsgLines(wxArrayString& lines, const wxString& msg)
{
    // An empty message still gives one bullet line with nothing after it.
    wxArrayString parts = wxSplit(msg, '\n', '\0');
    if (parts.empty())
        parts.Add(wxString());
    // A line feed at the end closes the last line; it starts none.
    if (parts.size() > 1 && parts.back().empty())
        parts.pop_back();
    for (size_t i = 0; i < parts.size(); ++i)
        lines.Add((i == 0 ? "    - " : "      ") + parts[i]);
}

} // namespace

wxArrayString TAsProtocolEntry::GetLines() const
{
    wxArrayString lines;
    // The prefix lets LimitLineCount find this line as an entry boundary.
    wxString header = AsProtocolHeaderPrefix + _("Autostart") + " ";
    if (!m_Marker.empty())
        header += m_Marker + " ";
    header += m_Start.StrIso() + " " + m_Start.Str(2) + " ";
    // A run with failures has no status: its header ends with the blank.
    if (m_Failed.empty() && m_RunMsgs.empty())
        header += wxString::Format("[%s]", _("erfolgreich"));
    lines.Add(header);
    for (const wxString& msg : m_RunMsgs)
        AddMsgLines(lines, msg);
    for (const TAsFailedKunde& kunde : m_Failed) {
        lines.Add("  > " + kunde.m_Name);
        for (const wxString& msg : kunde.m_Msgs)
            AddMsgLines(lines, msg);
    }
    // An empty line closes each entry and separates it from the older one below.
    lines.Add(wxString());
    return lines;
}

CAsProtocolFile::CAsProtocolFile(const wxString& path, wxFontEncoding encoding)
    : CSafeTextFile(path), m_Path(path),
      m_Encoding(encoding == wxFONTENCODING_SYSTEM ? GetSystemTextEncoding() : encoding),
      m_Conv(MakeTextConv(m_Encoding))
{
}

CAsProtocolFile::~CAsProtocolFile() = default;

bool CAsProtocolFile::Read()
{
    wxLogNull noLog;
    // A missing file is no error: the buffer stays empty and the new entry becomes its only
    // content.
    if (!wxFileExists(m_Path))
        return true;
    if (!Open(m_Path, *m_Conv)) {
        m_Errno = errno;
        return false;
    }
    // Content the converter cannot decode reads as nothing at all. Written by
    // another program or in another locale: Latin-1 takes every byte.
    if (GetLineCount() == 0 && wxFileName::GetSize(m_Path) > 0) {
        Close();
        if (!Open(m_Path, wxConvISO8859_1)) {
            m_Errno = errno;
            return false;
        }
    }
    return true;
}

void CAsProtocolFile::LimitLineCount()
{
    if (GetLineCount() <= MaxLines)
        return;
    size_t keep = 0;
    for (size_t i = MaxLines; i >= 1; --i) {
        if (GetLine(i).StartsWith(AsProtocolHeaderPrefix)) {
            keep = i;
            break;
        }
    }
    while (GetLineCount() > keep)
        RemoveLine(GetLineCount() - 1);
}

void CAsProtocolFile::AddEntry(const TAsProtocolEntry& entry)
{
    const wxArrayString lines = entry.GetLines();
    for (size_t k = 0; k < lines.size(); ++k)
        InsertLine(lines[k], k, wxTextFileType_Dos);
}

bool CAsProtocolFile::WriteFile()
{
    wxString text;
    for (size_t i = 0; i < GetLineCount(); ++i)
        text << GetLine(i) << "\r\n";
    // A first pass without a buffer measures the encoded length. When it fails, the text goes
    // through KeepConvertible and is measured again, and a second failure ends with EILSEQ.
    size_t len = m_Conv->FromWChar(nullptr, 0, text.wc_str(), text.length());
    if (len == wxCONV_FAILED) {
        text = KeepConvertible(text, *m_Conv);
        len = m_Conv->FromWChar(nullptr, 0, text.wc_str(), text.length());
        if (len == wxCONV_FAILED) {
            m_Errno = EILSEQ;
            return false;
        }
    }
    std::vector<char> bytes(len);
    if (len > 0)
        m_Conv->FromWChar(bytes.data(), len, text.wc_str(), text.length());
    // errno is taken at once: the writer removes its temporary file after a failure.
    CTempFileWriter writer(m_Path);
    if (!writer.Write(bytes.data(), bytes.size())) {
        m_Errno = errno;
        return false;
    }
    if (!writer.Commit()) {
        m_Errno = errno;
        return false;
    }
    return true;
}

wxString TAsProtocolError::Text() const
{
    // A lock failure names its own reason, so it stands in place of any error number.
    wxString text = m_bRead ? "cannot be read" : "cannot be written";
    if (!m_LockFailure.empty())
        return text + ": " + m_LockFailure;
    if (m_Errno == 0)
        return text;
    return text + ": " + ErrnoText(m_Errno);
}

bool WriteAsProtocolEntry(const wxString& dataDir, const TAsProtocolEntry& entry, wxFontEncoding encoding,
                          TAsProtocolError* error, int lockWaitMs)
{
    CAsProtocolFile file(wxFileName(dataDir, "Autostarts.txt").GetFullPath(), encoding);
    // The lock lives until return, so the read and the replacement of the file both happen under
    // it.
    const CUpdateLock lock(file.GetPath(), lockWaitMs);
    if (!lock.IsOk()) {
        if (error) {
            *error = TAsProtocolError();
            error->m_LockPath = lock.GetLockPath();
            error->m_LockFailure = lock.GetFailure();
        }
        return false;
    }
    // A failed read skips the write, leaving the existing file as it is. m_bRead tells the two
    // failures apart.
    const bool read = file.Read();
    if (read) {
        file.LimitLineCount();
        file.AddEntry(entry);
        if (file.WriteFile())
            return true;
    }
    if (error) {
        error->m_bRead = !read;
        error->m_Errno = file.GetErrno();
    }
    return false;
}

int RemoveAsProtocolTempLeftovers(const wxString& dataDir)
{
    const wxString protocol = wxFileName(dataDir, "Autostarts.txt").GetFullPath();
    // A run killed while it made the protocol's lock file leaves it unnamed, beside the
    // lock's name: a link there leads to nothing of ours.
    return RemoveTempFileLeftovers(protocol, CfgTempLeftoverAge) +
           RemoveLeftoversBeside(CUpdateLock::LockPathOf(protocol), CfgTempLeftoverAge);
}

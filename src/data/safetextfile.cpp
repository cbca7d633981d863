#include "safetextfile.h"

#include "safeopen.h"

bool CSafeTextFile::OnOpen(const wxString& path, wxTextBufferOpenMode mode)
{
    if (mode != ReadAccess)
        return wxTextFile::OnOpen(path, mode);
    return ReadRegularFile(path, m_Bytes);
}

bool CSafeTextFile::OnClose()
{
    m_Bytes.clear();
    m_Bytes.shrink_to_fit();
    return wxTextFile::OnClose();
}

bool CSafeTextFile::OnRead(const wxMBConv& conv)
{
    // As with the library's own reading, a text the converter cannot decode has no lines.
    const wxString text(m_Bytes.data(), conv, m_Bytes.size());
    // Lines end in LF, CR LF or a lone CR; the last one may have no end.
    wxString::const_iterator lineStart = text.begin();
    const wxString::const_iterator end = text.end();
    for (wxString::const_iterator p = lineStart; p != end; ++p) {
        const wxUniChar ch = *p;
        if (ch != '\n' && ch != '\r')
            continue;
        wxTextFileType type = wxTextFileType_Unix;
        if (ch == '\r') {
            const wxString::const_iterator next = p + 1;
            type = next != end && *next == '\n' ? wxTextFileType_Dos : wxTextFileType_Mac;
        }
        AddLine(wxString(lineStart, p), type);
        if (type == wxTextFileType_Dos)
            ++p;
        lineStart = p + 1;
    }
    if (lineStart != end)
        AddLine(wxString(lineStart, end), wxTextFileType_None);
    return true;
}

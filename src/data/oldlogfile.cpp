/*
 * Lists and reads the monthly log files of earlier versions so they can be converted.
 * CLogFileOldName builds and parses the "<letter><yyyy><mm>" names. CLogFileOldList collects the
 * valid names of one type in a folder, sorted by month. CLogFileOld opens one file, reads its head
 * record and then its data records in order. ReadHeader must succeed before GetAnzFrames or
 * ReadFrame, which assert while the record size is still 0.
 */
#include "oldlogfile.h"

#include "logfile.h"
#include "logfilename.h"
#include "safeopen.h"

#include <wx/debug.h>
#include <wx/dir.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// A letter, four year digits and two month digits, as in "Y202305".
constexpr int NameLength = 7;

// Device model named by byte 7 of a 'Y' head.
int DevTypeOfHead(uint8_t code)
{
    switch (code) {
    case 6: return 144;
    case 7: return 128;
    case 8: return 112;
    case 9: return 133;
    case 10: return 132;
    default: return -1;
    }
}

int FrameSizeOfType(int type)
{
    // Any type other than 0 gets the 'Y' size; ReadHeader only passes on types that IsValid
    // accepted.
    return type == 0 ? CLogFileOld::FrameSizeU : CLogFileOld::FrameSizeY;
}

}  // namespace

void CLogFileOldName::Set(const wxString& folder, int type, int year, int month)
{
    m_Type = type;
    m_Year = year;
    m_Month = month;
    if (type == -1)
        m_FileName.Clear();
    else
        m_FileName.Assign(folder, wxString::Format("%c%04d%02d.log", GetFileTypeChar(type), year, month));
}

wxChar CLogFileOldName::GetFileTypeChar(int type)
{
    switch (type) {
    case 0: return 'U';
    case 1: return 'Y';
    default: break;
    }
    wxFAIL_MSG("CLogFileOldName::GetFileTypeChar");
    return '/';
}

void CLogFileOldName::ParseName(const wxString& name, int& type, int& year, int& month)
{
    type = -1;
    year = 0;
    month = 0;
    // A shorter name keeps -1, 0, 0. A name with another first letter keeps type -1 but may still
    // get a year and month.
    if (name.length() < NameLength)
        return;
    if (name[0] == 'U')
        type = 0;
    else if (name[0] == 'Y')
        type = 1;
    int value;
    if (ParseDecimalDigits(name, 1, 4, value))
        year = value;
    if (ParseDecimalDigits(name, 5, 2, value))
        month = value;
}

bool CLogFileOldName::IsValid() const
{
    return m_FileName.GetName().length() == NameLength && m_Type != -1 && m_Year >= 1 && m_Month >= 1
           && m_Month <= 12;
}

void CLogFileOldList::Update()
{
    Free();
    // Folder errors are not logged; a missing or unreadable folder leaves the list empty.
    wxLogNull noLog;
    wxDir dir;
    if (m_Type == -1 || !wxDir::Exists(m_Folder) || !dir.Open(m_Folder))
        return;
    const wxString pattern = wxString::Format("%c*.log", CLogFileOldName::GetFileTypeChar(m_Type));
    wxString file;
    for (bool more = dir.GetFirst(&file, pattern, wxDIR_FILES); more; more = dir.GetNext(&file)) {
        int type, year, month;
        CLogFileOldName::ParseName(file.BeforeLast('.'), type, year, month);
        if (type != m_Type)
            continue;
        CLogFileOldName name;
        // "Y2023051.log" parses as May 2023 but is rebuilt as "Y202305.log", so the test below
        // skips it.
        name.Set(m_Folder, type, year, month);
        // Only names exactly as the program wrote them.
        if (name.IsValid() && name.GetFileName().GetFullName() == file)
            m_Names.push_back(name);
    }
    // Ascending by year, then month, so index 0 is the oldest month.
    std::sort(m_Names.begin(), m_Names.end(), [](const CLogFileOldName& a, const CLogFileOldName& b) {
        return a.GetYear() != b.GetYear() ? a.GetYear() < b.GetYear() : a.GetMonth() < b.GetMonth();
    });
    m_ListSize = static_cast<int>(m_Names.size());
}

void CLogFileOldList::Free()
{
    m_Names.clear();
    m_ListSize = 0;
}

const CLogFileOldName& CLogFileOldList::operator[](int index) const
{
    // An index out of range returns this default name, which IsValid rejects.
    static const CLogFileOldName none;
    wxCHECK_MSG(index >= 0 && index < static_cast<int>(m_Names.size()), none, "index < m_ListSize");
    return m_Names[index];
}

int CLogFileOld::ReadHeader(const CLogFileOldName& name)
{
    // Resets the record size first, so after a failed open the reader stays unusable until a later
    // open succeeds.
    Close();
    if (!name.IsValid())
        return OpenBadName;
    m_Type = name.GetType();
    m_Year = name.GetYear();
    m_Month = name.GetMonth();
    m_DevType = -1;
    {
        wxLogNull noLog;
        // Not blocking and regular files only: a FIFO must not hang the conversion.
        FILE* fp = OpenRegularFileForReading(name.GetFullPath());
        if (!fp)
            return OpenCannotOpen;
        m_File.Attach(fp, "rb");
    }
    const int size = FrameSizeOfType(m_Type);
    m_Record.resize(size);
    if (std::fread(m_Record.data(), 1, size, m_File.fp()) != static_cast<size_t>(size)) {
        Close();
        return OpenBadHead;
    }
    if (m_Type == 1)
        m_DevType = DevTypeOfHead(m_Record[7]);
    // Set only once the head has been read whole, so a short head leaves the size at 0 and the
    // readers assert.
    m_FileFrameSize = size;
    return OpenOk;
}

void CLogFileOld::Close()
{
    if (m_File.IsOpened()) {
        wxLogNull noLog;
        m_File.Close();
    }
    m_FileFrameSize = 0;
}

wxString CLogFileOld::GetOpenErrTxt(int result)
{
    // The same texts as the day files' (which also know a damaged file).
    if (result >= OpenBadName && result <= OpenBadVersion)
        return CLogFile::GetOpenErrTxt(result);
    wxFAIL_MSG("CLogFileOld::GetOpenErrTxt");
    return _("Unbekannter Fehler.");
}

int CLogFileOld::GetAnzFrames() const
{
    wxCHECK_MSG(m_FileFrameSize > 0, 0, "m_FileFrameSize>0");
    wxLogNull noLog;
    const wxFileOffset length = m_File.Length();
    // The first record is the head. 1818 bytes of 18-byte records give 1818 / 18 - 1 = 100 data
    // records. A file holding only a head, or less, gives 0. A trailing partial record is not
    // counted.
    if (length <= m_FileFrameSize)
        return 0;
    return static_cast<int>(length / m_FileFrameSize - 1);
}

bool CLogFileOld::ReadFrame(int& day, int& hour, int& minute, int& second, TByteArray& deviceData)
{
    wxCHECK_MSG(m_FileFrameSize > 0, false, "m_FileFrameSize>0");
    if (std::fread(m_Record.data(), 1, m_FileFrameSize, m_File.fp()) != static_cast<size_t>(m_FileFrameSize))
        return false;
    day = m_Record[0];
    hour = m_Record[1];
    minute = m_Record[2];
    second = m_Record[3];
    // A day or time that cannot exist is damage: the file ends before it, as a day file
    // does, rather than handing the conversion a record it would write as 255:255:255
    // or into the day file of 0 December.
    if (hour > 23 || minute > 59 || second > 59 || !TDatum(day, m_Month, m_Year).IsValid())
        return false;
    // 14 device bytes for 'U' records and 55 for 'Y' records.
    const int mwSize = m_FileFrameSize - TimeBytes;
    wxASSERT_MSG(mwSize == deviceData.GetSize(), "MwSize == pMesswData->GetSize()");
    // Copies no more than deviceData holds, even when the assertion is compiled out.
    const int count = std::min(mwSize, deviceData.GetSize());
    if (count > 0)
        std::memcpy(deviceData.GetData(), m_Record.data() + TimeBytes, count);
    return true;
}

#include "logfilename.h"

#include "safeopen.h"

#include <wx/debug.h>
#include <wx/dir.h>
#include <wx/log.h>
#include <algorithm>

#ifdef __linux__
#include <sys/stat.h>
#endif

bool ParseDecimalDigits(const wxString& text, size_t pos, size_t len, int& value)
{
    value = 0;
    if (pos + len > text.length())
        return false;
    for (size_t i = pos; i < pos + len; ++i) {
        const wxUniChar c = text[i];
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + static_cast<int>(c.GetValue() - '0');
    }
    return true;
}

void CLogFileName::Set(const wxString& logFolder, int year, int month, int day)
{
    m_FileName.Assign(logFolder + wxFILE_SEP_PATH + wxString::Format("%d", year),
                      wxString::Format("%c%04d-%02d-%02d.log", TypeChar, year, month, day));
    m_Datum = TDatum(day, month, year);
    m_bValid = m_Datum.IsValid();
}

bool CLogFileName::ParseName(const wxString& name, TDatum& date)
{
    date = TDatum();
    if (name.length() != 11 || name[0] != TypeChar || name[5] != '-' || name[8] != '-')
        return false;
    int year, month, day;
    if (!ParseDecimalDigits(name, 1, 4, year) || !ParseDecimalDigits(name, 6, 2, month)
        || !ParseDecimalDigits(name, 9, 2, day))
        return false;
    const TDatum parsed(day, month, year);
    if (!parsed.IsValid())
        return false;
    date = parsed;
    return true;
}

std::optional<uint64_t> CLogFileName::GetFileSize() const
{
    wxLogNull noLog;
    const wxULongLong size = m_FileName.GetSize();
    if (size == wxInvalidSize)
        return std::nullopt;
    return size.GetValue();
}

wxDateTime CLogFileName::GetModificationTime() const
{
#ifdef __linux__
    // wxFileName gives whole seconds only; two writes within one second must differ.
    struct stat st;
    if (stat(GetFullPath().fn_str(), &st) != 0)
        return wxInvalidDateTime;
    wxDateTime time(static_cast<time_t>(st.st_mtim.tv_sec));
    time.SetMillisecond(static_cast<wxDateTime::wxDateTime_t>(st.st_mtim.tv_nsec / 1000000));
    return time;
#else
    wxLogNull noLog;
    return m_FileName.GetModificationTime();
#endif
}

void CLogFileList::Init(const wxString& logFolder)
{
    Init(logFolder, TDatum(), TDatum());
}

void CLogFileList::Init(const wxString& logFolder, const TDatum& first, const TDatum& last)
{
    m_Files.clear();
    m_Folder = logFolder;
    m_First = first;
    m_Last = last;

    wxLogNull noLog;
    wxDir dir;
    if (!wxDir::Exists(logFolder) || !dir.Open(logFolder))
        return;
    std::vector<int> years;
    wxString sub;
    for (bool more = dir.GetFirst(&sub, wxEmptyString, wxDIR_DIRS); more; more = dir.GetNext(&sub)) {
        int year;
        if (sub.length() == 4 && ParseDecimalDigits(sub, 0, 4, year) && year >= 1900
            && (!m_First.IsValid() || year >= m_First.m_Jahr) && (!m_Last.IsValid() || year <= m_Last.m_Jahr))
            years.push_back(year);
    }
    std::sort(years.begin(), years.end());
    for (int year : years)
        ReadYear(logFolder + wxFILE_SEP_PATH + wxString::Format("%04d", year), year);
}

void CLogFileList::ReadYear(const wxString& yearFolder, int year)
{
    wxDir dir;
    if (!dir.Open(yearFolder))
        return;
    const size_t start = m_Files.size();
    const TDatum epoch(1, 1, 1900);
    const wxString pattern = wxString::Format("%c*.log", CLogFileName::TypeChar);
    wxString file;
    for (bool more = dir.GetFirst(&file, pattern, wxDIR_FILES); more; more = dir.GetNext(&file)) {
        // The pattern is matched case-sensitively here, but make sure of the extension.
        if (!file.EndsWith(".log"))
            continue;
        TDatum date;
        if (!CLogFileName::ParseName(file.Left(file.length() - 4), date) || date.m_Jahr != year
            || !(date > epoch) || !InRange(date))
            continue;
        CLogFileName name;
        name.Set(m_Folder, date);
        // Reading anything else (a FIFO) could block.
        if (!IsRegularFile(name.GetFullPath()))
            continue;
        m_Files.push_back(name);
    }
    std::sort(m_Files.begin() + start, m_Files.end(),
              [](const CLogFileName& a, const CLogFileName& b) { return a.GetDatum() < b.GetDatum(); });
}

bool CLogFileList::InRange(const TDatum& date) const
{
    return (!m_First.IsValid() || !(date < m_First)) && (!m_Last.IsValid() || !(m_Last < date));
}

const CLogFileName& CLogFileList::operator[](int index) const
{
    static const CLogFileName none;
    wxCHECK_MSG(index >= 0 && index < GetAnzFiles(), none, "index < GetAnzFiles()");
    return m_Files[index];
}

namespace {

bool DateLess(const CLogFileName& file, const TDatum& date) { return file.GetDatum() < date; }
bool LessDate(const TDatum& date, const CLogFileName& file) { return date < file.GetDatum(); }

}  // namespace

int CLogFileList::Find(const TDatum& date) const
{
    const auto it = std::lower_bound(m_Files.begin(), m_Files.end(), date, DateLess);
    if (it == m_Files.end() || it->GetDatum() != date)
        return -1;
    return static_cast<int>(it - m_Files.begin());
}

int CLogFileList::FindLastBefore(const TDatum& date) const
{
    const auto it = std::lower_bound(m_Files.begin(), m_Files.end(), date, DateLess);
    return static_cast<int>(it - m_Files.begin()) - 1;
}

int CLogFileList::FindFirstAfter(const TDatum& date) const
{
    const auto it = std::upper_bound(m_Files.begin(), m_Files.end(), date, LessDate);
    if (it == m_Files.end())
        return -1;
    return static_cast<int>(it - m_Files.begin());
}

/*
 * Turns dates into day-file paths and lists a log folder's day files in date order. A name counts
 * only when it is exactly "Dyyyy-mm-dd" in digits and names a day that exists. Init walks the
 * folder's four-digit year folders with POSIX directory calls and collects the dates of regular
 * ".log" files within the bounds. It sorts them once and turns each into a name through Assign,
 * sharing one folder prefix. The Find methods then binary-search that sorted list by date.
 */
#include "logfilename.h"

#include <wx/debug.h>
#include <wx/log.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The wxUniChar overload serves wxString texts; the char overload serves directory-entry bytes
// seen through string_view.
int DigitOf(wxUniChar c) { return c >= '0' && c <= '9' ? static_cast<int>(c.GetValue() - '0') : -1; }
int DigitOf(char c) { return c >= '0' && c <= '9' ? c - '0' : -1; }

template <class Text>
bool ParseDigits(const Text& text, size_t pos, size_t len, int& value)
{
    // value is set before any check, so it is defined on failure too. Example: pos 0, len 4 over
    // "2024" gives 2, 20, 202, then 2024.
    value = 0;
    if (pos + len > text.length())
        return false;
    for (size_t i = pos; i < pos + len; ++i) {
        const int digit = DigitOf(text[i]);
        if (digit < 0)
            return false;
        value = value * 10 + digit;
    }
    return true;
}

// "Dyyyy-mm-dd" of a wxString or of a directory entry's bytes alike.
template <class Text>
bool ParseDayName(const Text& name, TDatum& date)
{
    // Reset first, so every false return leaves the date at 0.0.0.
    date = TDatum();
    // A length of 11 fixes every position: in "D2024-03-31" the dashes stand at 5 and 8.
    if (name.length() != 11 || name[0] != CLogFileName::TypeChar || name[5] != '-' || name[8] != '-')
        return false;
    int year, month, day;
    if (!ParseDigits(name, 1, 4, year) || !ParseDigits(name, 6, 2, month) || !ParseDigits(name, 9, 2, day))
        return false;
    // The digits alone would take 31 February; IsValid turns away days that do not exist.
    const TDatum parsed(day, month, year);
    if (!parsed.IsValid())
        return false;
    date = parsed;
    return true;
}

}  // namespace

bool ParseDecimalDigits(const wxString& text, size_t pos, size_t len, int& value)
{
    return ParseDigits(text, pos, len, value);
}

void CLogFileName::Set(const wxString& logFolder, int year, int month, int day)
{
    Assign(FolderPrefix(logFolder), TDatum(day, month, year));
}

wxString CLogFileName::FolderPrefix(const wxString& logFolder)
{
    // Separators as wxFileName puts them: doubled ones merged, one at the end.
    const wxString prefix = wxFileName::DirName(logFolder + wxFILE_SEP_PATH).GetPath(wxPATH_GET_SEPARATOR);
    // When wxFileName gives nothing, a lone separator is used, so the prefix still ends in one.
    return prefix.empty() ? wxString(wxFILE_SEP_PATH) : prefix;
}

void CLogFileName::Assign(const wxString& folder, const TDatum& date)
{
    char name[64];
    // For 31.3.2024 on a '/' system this gives "2024/D2024-03-31.log"; the year folder is part of
    // the name appended to the prefix.
    std::snprintf(name, sizeof name, "%d%c%c%04d-%02d-%02d.log", date.m_Jahr, static_cast<char>(wxFILE_SEP_PATH),
                  TypeChar, date.m_Jahr, date.m_Monat, date.m_Tag);
    // Reserving first lets the copy and the append share one allocation, which matters when a list
    // assigns thousands of names.
    m_Path.reserve(folder.length() + std::strlen(name));
    m_Path = folder;
    m_Path += wxString::FromAscii(name);
    m_Datum = date;
    // Validity comes from the date alone; the file is never looked at.
    m_bValid = m_Datum.IsValid();
}

bool CLogFileName::ParseName(const wxString& name, TDatum& date)
{
    return ParseDayName(name, date);
}

std::optional<uint64_t> CLogFileName::GetFileSize() const
{
    // Silences wx's error message for a missing file; the failure shows only as the empty result.
    wxLogNull noLog;
    const wxULongLong size = wxFileName::GetSize(m_Path);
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
    // stat's seconds and nanoseconds are combined, the nanoseconds cut to milliseconds: 123456789
    // ns gives 123 ms.
    wxDateTime time(static_cast<time_t>(st.st_mtim.tv_sec));
    time.SetMillisecond(static_cast<wxDateTime::wxDateTime_t>(st.st_mtim.tv_nsec / 1000000));
    return time;
#else
    wxLogNull noLog;
    return GetFileName().GetModificationTime();
#endif
}

void CLogFileList::Init(const wxString& logFolder)
{
    Init(logFolder, TDatum(), TDatum());
}

namespace {

struct TDirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};
using TDirHandle = std::unique_ptr<DIR, TDirCloser>;

// The type of an entry as opening it would meet it: symbolic links are followed, and
// only file systems that leave the type out cost a stat.
mode_t EntryType(DIR* dir, const dirent& entry)
{
    // The type the directory entry already holds costs nothing; only links and unknown types are
    // looked up.
    switch (entry.d_type) {
    case DT_REG:
        return S_IFREG;
    case DT_DIR:
        return S_IFDIR;
    case DT_LNK:
    case DT_UNKNOWN: {
        struct stat st;
        // Flags 0 follow symbolic links, so a link to a folder counts as a folder; a failed stat
        // gives 0, which matches no wanted type.
        return ::fstatat(::dirfd(dir), entry.d_name, &st, 0) == 0 ? st.st_mode & S_IFMT : 0;
    }
    default:
        return 0;  // FIFOs, sockets, devices
    }
}

// Day numbers that sort like dates.
int DayKey(const TDatum& date) { return (date.m_Jahr * 100 + date.m_Monat) * 100 + date.m_Tag; }

}  // namespace

void CLogFileList::Init(const wxString& logFolder, const TDatum& first, const TDatum& last)
{
    // The state is reset before the folder is opened, so an unreadable folder leaves an empty list
    // with the new bounds.
    m_Files.clear();
    m_Folder = logFolder;
    m_First = first;
    m_Last = last;

    const TDirHandle dir(::opendir(logFolder.fn_str()));
    if (!dir)
        return;
    std::vector<TDatum> dates;
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string_view sub(entry->d_name);
        int year;
        // The cheap name and year-bound tests come first; the type test, which may cost a stat,
        // runs only for names that passed.
        if (sub.length() == 4 && ParseDigits(sub, 0, 4, year) && year >= 1900
            && (!m_First.IsValid() || year >= m_First.m_Jahr) && (!m_Last.IsValid() || year <= m_Last.m_Jahr)
            && EntryType(dir.get(), *entry) == S_IFDIR)
            ReadYear(::dirfd(dir.get()), entry->d_name, year, dates);
    }
    // Each year's dates lie within the year, so one sort orders the years too.
    std::sort(dates.begin(), dates.end(), [](const TDatum& a, const TDatum& b) { return DayKey(a) < DayKey(b); });
    const wxString prefix = CLogFileName::FolderPrefix(m_Folder);
    m_Files.resize(dates.size());
    for (size_t i = 0; i < dates.size(); ++i)
        m_Files[i].Assign(prefix, dates[i]);
}

void CLogFileList::ReadYear(int logFolderFd, const char* yearName, int year, std::vector<TDatum>& dates) const
{
    // openat resolves the year name inside the log folder already opened.
    const int fd = ::openat(logFolderFd, yearName, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    const TDirHandle dir(::fdopendir(fd));
    // Until fdopendir succeeds the descriptor is not owned by a DIR, so it is closed here;
    // afterwards closedir closes it.
    if (!dir) {
        ::close(fd);
        return;
    }
    const TDatum epoch(1, 1, 1900);
    static constexpr std::string_view extension = ".log";
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string_view file(entry->d_name);
        if (file.length() <= extension.length() || file.substr(file.length() - extension.length()) != extension)
            continue;
        TDatum date;
        // A day file must lie in the folder of its own year. The test against the epoch skips
        // 1.1.1900 itself and anything earlier.
        if (!ParseDayName(file.substr(0, file.length() - extension.length()), date) || date.m_Jahr != year
            || !(date > epoch) || !InRange(date))
            continue;
        // Reading anything else (a FIFO) could block.
        if (EntryType(dir.get(), *entry) != S_IFREG)
            continue;
        dates.push_back(date);
    }
}

bool CLogFileList::InRange(const TDatum& date) const
{
    // Both bounds are inclusive; an invalid bound leaves that end open.
    return (!m_First.IsValid() || !(date < m_First)) && (!m_Last.IsValid() || !(m_Last < date));
}

const CLogFileName& CLogFileList::operator[](int index) const
{
    // An empty, invalid name returned by reference when the index is out of range.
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
    // lower_bound gives the first file not dated before the date; it is a match only when its date
    // is equal.
    const auto it = std::lower_bound(m_Files.begin(), m_Files.end(), date, DateLess);
    if (it == m_Files.end() || it->GetDatum() != date)
        return -1;
    return static_cast<int>(it - m_Files.begin());
}

int CLogFileList::FindLastBefore(const TDatum& date) const
{
    const auto it = std::lower_bound(m_Files.begin(), m_Files.end(), date, DateLess);
    // One before the first file not before the date. Example: files of the 1st, 3rd and 5th, date
    // the 4th: lower_bound is at index 2, giving 1, the 3rd. Date the 1st gives -1.
    return static_cast<int>(it - m_Files.begin()) - 1;
}

int CLogFileList::FindFirstAfter(const TDatum& date) const
{
    // upper_bound passes over a file of the same date, so the result is strictly later.
    const auto it = std::upper_bound(m_Files.begin(), m_Files.end(), date, LessDate);
    if (it == m_Files.end())
        return -1;
    return static_cast<int>(it - m_Files.begin());
}

#include "ravenfiles.h"

#include "datumuhrzeit.h"
#include "interfacehttp.h"
#include "safeopen.h"

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/regex.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// '#' stands for a digit, every other character for itself.
bool MatchesForm(const wxString& text, const char* form)
{
    size_t i = 0;
    for (; form[i] != '\0'; ++i) {
        if (i >= text.length())
            return false;
        const wxUniChar c = text[i];
        if (form[i] == '#' ? !(c >= '0' && c <= '9') : c != wxUniChar(form[i]))
            return false;
    }
    return i == text.length();
}

const char* const LogDir = "/LOG";
const char* const ClearFile = "/LOG/clear.log";

// One listed data file; key is what the from day is compared with.
struct TEntry {
    wxString m_Path;
    wxString m_Key;
    int64_t m_Size = 0;
};

void SortByPath(std::vector<TEntry>& entries)
{
    std::stable_sort(entries.begin(), entries.end(),
                     [](const TEntry& a, const TEntry& b) { return a.m_Path < b.m_Path; });
}

// Drops the entries whose key lies below first, except the last of them: a file
// that began before the from day may still hold later time points. True when such
// an entry was kept.
bool KeepFromDay(std::vector<TEntry>& entries, const wxString& first)
{
    int lastBelow = -1;
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].m_Key < first)
            lastBelow = static_cast<int>(i);
    std::vector<TEntry> kept;
    for (size_t i = 0; i < entries.size(); ++i)
        if (static_cast<int>(i) == lastBelow || !(entries[i].m_Key < first))
            kept.push_back(entries[i]);
    entries.swap(kept);
    return lastBelow >= 0;
}

// When the years from the from day's year on hold no file before the day: the last
// file of the newest earlier year that has one; read gives a year's entries.
template <typename TReadYear>
bool AddLastEarlier(const std::vector<wxString>& years, const wxString& yearText, std::vector<TEntry>& entries,
                    TReadYear read)
{
    for (auto it = years.rbegin(); it != years.rend(); ++it) {
        if (!(*it < yearText))
            continue;
        std::vector<TEntry> earlier;
        if (!read(*it, earlier))
            return false;
        if (!earlier.empty()) {
            SortByPath(earlier);
            entries.insert(entries.begin(), earlier.back());
            return true;
        }
    }
    return true;
}

// The entries of the years from the from day's year on (read gives a year's entries),
// ascending, from the day on and with the last one before it (first is compared with
// the entries' keys).
template <typename TReadYear>
bool CollectFromDay(const std::vector<wxString>& years, const TDatum& from, const wxString& first, TReadYear read,
                    std::vector<TEntry>& entries)
{
    const wxString yearText = RavenYearText(from);
    for (const wxString& y : years)
        if (!(y < yearText) && !read(y, entries))
            return false;
    SortByPath(entries);
    return KeepFromDay(entries, first) || AddLastEarlier(years, yearText, entries, read);
}

void AddParallel(const std::vector<TEntry>& entries, wxArrayString& names, std::vector<int64_t>& sizes)
{
    for (const TEntry& e : entries) {
        const size_t at = names.Add(e.m_Path);
        sizes.insert(sizes.begin() + std::min(at, sizes.size()), e.m_Size);
    }
}

// The device's list of one year: "/LOG/info<year>.log".
bool ReadDeviceYear(CHttpPortBase& channel, const wxString& year, std::vector<TEntry>& entries)
{
    THttpBuffer buffer;
    if (!channel.GetFile("/LOG/info" + year + ".log", buffer))
        return false;
    wxArrayString lines;
    if (!RavenReadListText(RavenBytes(buffer), lines))
        return false;
    for (const wxString& line : lines) {
        TEntry e;
        int size = 0;
        if (!RavenParseFileLine(line, e.m_Path, size))
            return false;
        e.m_Size = size;
        e.m_Key = e.m_Path;
        entries.push_back(e);
    }
    return true;
}

// Names of the entries of a folder: subfolders (never hidden ones) or files of a
// pattern (hidden ones too when asked).
bool ListDir(const wxString& path, int flags, const wxString& pattern, wxArrayString& names)
{
    wxLogNull quiet; // a folder that cannot be read is reported by the result
    wxDir dir(path);
    if (!dir.IsOpened())
        return false;
    wxString name;
    for (bool more = dir.GetFirst(&name, pattern, flags); more; more = dir.GetNext(&name))
        names.Add(name);
    return true;
}

std::vector<wxString> SdYears(const CHttpPortSdCard& channel, bool& ok)
{
    wxArrayString dirs;
    ok = ListDir(channel.GetFullPath(LogDir), wxDIR_DIRS, wxEmptyString, dirs);
    std::vector<wxString> years;
    for (const wxString& d : dirs)
        if (RavenIsYear(d))
            years.push_back(d);
    std::sort(years.begin(), years.end());
    return years;
}

// The data files of a year folder with their sizes: one look at each (a card of years
// holds a file a day, listed at every read-out). Only regular files count: a folder of
// such a name is none, and a link is not followed (it may lead out of the card's copy).
bool ReadSdYear(const CHttpPortSdCard& channel, const wxString& year, std::vector<TEntry>& entries)
{
    wxArrayString files;
    const wxString folder = wxString(LogDir) + "/" + year;
    if (!ListDir(channel.GetFullPath(folder), wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN, "*.log", files))
        return false;
    for (const wxString& name : files) {
        if (!RavenIsDataFileName(name))
            continue;
        const wxString path = folder + "/" + name;
        struct stat st;
        if (::lstat(channel.GetFullPath(path).fn_str(), &st) != 0)
            return false;
        if (S_ISREG(st.st_mode))
            entries.push_back({path, name, static_cast<int64_t>(st.st_size)});
    }
    return true;
}

} // namespace

bool RavenIsYear(const wxString& text)
{
    return MatchesForm(text, "####");
}

bool RavenIsDataFileName(const wxString& text)
{
    return MatchesForm(text, "data_####_##_##_##_##_##.log");
}

bool RavenIsDataFilePath(const wxString& text)
{
    return MatchesForm(text, "/LOG/####/data_####_##_##_##_##_##.log");
}

wxString RavenYearText(const TDatum& from)
{
    return from.IsValid() ? wxString::Format("%04d", from.m_Jahr) : wxString("1900");
}

wxString RavenFirstFileName(const TDatum& from)
{
    if (!from.IsValid())
        return "data_1900_00_00_00_00_00.log";
    return wxString::Format("data_%04d_%02d_%02d_00_00_00.log", from.m_Jahr, from.m_Monat, from.m_Tag);
}

wxString RavenFirstFilePath(const TDatum& from)
{
    return wxString(LogDir) + "/" + RavenYearText(from) + "/" + RavenFirstFileName(from);
}

bool RavenParseFileLine(const wxString& line, wxString& path, int& size)
{
    // The first two runs of non-blank characters with one blank between them.
    static const wxRegEx pattern("([^[:space:]]+)[[:space:]]([^[:space:]]+)", wxRE_EXTENDED);
    if (!pattern.Matches(line))
        return false;
    path = pattern.GetMatch(line, 1);
    return RavenIsDataFilePath(path) && RavenReadDecInt(pattern.GetMatch(line, 2), size) && size >= 0;
}

bool RavenReadListText(const TRavenBytes& buf, wxArrayString& lines)
{
    size_t pos = 0;
    TRavenInfo info;
    TRavenLogHeader header;
    if (!info.Read(buf, pos, false) || !header.Read(buf, pos))
        return false;
    while (pos < buf.m_Size) {
        const wxString line = RavenReadTxtLine(buf, pos);
        if (line.empty())
            break;
        lines.Add(line);
    }
    return true;
}

bool RavenListDeviceFiles(CHttpPortBase& channel, const TDatum& from, wxArrayString& names,
                          std::vector<int64_t>& sizes)
{
    names.Clear();
    sizes.clear();
    wxArrayString yearLines;
    if (!RavenReadListText(RavenBytes(channel.GetBuffer()), yearLines))
        return false;
    std::vector<wxString> years;
    for (const wxString& y : yearLines) {
        if (!RavenIsYear(y))
            return false;
        years.push_back(y);
    }
    std::sort(years.begin(), years.end());

    std::vector<TEntry> entries;
    auto read = [&channel](const wxString& y, std::vector<TEntry>& e) { return ReadDeviceYear(channel, y, e); };
    if (!CollectFromDay(years, from, RavenFirstFilePath(from), read, entries))
        return false;
    AddParallel(entries, names, sizes);
    return true;
}

bool RavenListSdCardFiles(const CHttpPortSdCard& channel, const TDatum& from, wxArrayString& names,
                          std::vector<int64_t>& sizes)
{
    names.Clear();
    sizes.clear();
    bool ok = false;
    const std::vector<wxString> years = SdYears(channel, ok);
    if (!ok)
        return false;

    std::vector<TEntry> entries;
    auto read = [&channel](const wxString& y, std::vector<TEntry>& e) { return ReadSdYear(channel, y, e); };
    if (!CollectFromDay(years, from, RavenFirstFileName(from), read, entries))
        return false;
    AddParallel(entries, names, sizes);
    return true;
}

bool RavenClearDevice(CHttpPortBase& channel)
{
    THttpBuffer reply;
    return channel.GetFile(ClearFile, reply) && reply.GetSize() >= 2 && reply[0] == 'O' && reply[1] == 'K';
}

bool RavenClearSdCard(const CHttpPortSdCard& channel)
{
    bool ok = true;
    wxArrayString dirs;
    if (!ListDir(channel.GetFullPath(LogDir), wxDIR_DIRS, wxEmptyString, dirs))
        return true; // nothing to clear
    for (const wxString& year : dirs) {
        if (!RavenIsYear(year))
            continue;
        const wxString yearDir = channel.GetFullPath(wxString(LogDir) + "/" + year);
        wxArrayString files;
        if (!ListDir(yearDir, wxDIR_FILES, "*.log", files)) {
            ok = false;
            continue;
        }
        wxLogNull quiet; // failures are counted, not shown
        for (const wxString& name : files)
            if (!wxRemoveFile(yearDir + "/" + name))
                ok = false;
        wxFileName::Rmdir(yearDir); // only when emptied; its result does not count
    }
    return ok;
}

CRavenFetchedFiles::CRavenFetchedFiles(const wxString& folder, bool keepBytes)
    : m_Folder(folder), m_bKeepBytes(keepBytes)
{
}

CRavenFetchedFiles::~CRavenFetchedFiles()
{
    if (m_Fd >= 0)
        ::close(m_Fd);
}

bool CRavenFetchedFiles::OpenTemp()
{
#ifdef O_TMPFILE
    // Never named: nothing to find, to follow or to leave behind.
    m_Fd = ::open(m_Folder.fn_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (m_Fd >= 0)
        return true;
#endif
    // A file system without nameless files: made exclusively (never through a link)
    // and its name removed at once. A cleaner that removed it first did the same.
    wxString path;
    m_Fd = CreateUniqueFile(wxFileName(m_Folder, TempStem).GetFullPath(), ".tmp", path);
    if (m_Fd < 0) {
        m_Errno = errno;
        return false;
    }
    ::unlink(path.fn_str());
    return true;
}

bool CRavenFetchedFiles::WriteTemp(const uint8_t* bytes, size_t n)
{
    int64_t at = m_TempEnd;
    while (n > 0) {
        const ssize_t written = ::pwrite(m_Fd, bytes, n, off_t(at));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            // A write that makes no progress without saying why: the disk is full.
            m_Errno = written == 0 ? ENOSPC : errno;
            return false;
        }
        bytes += written;
        n -= size_t(written);
        at += written;
    }
    m_TempEnd = at;
    return true;
}

bool CRavenFetchedFiles::Keep(THttpBuffer&& bytes)
{
    m_Files.emplace_back();
    TFile& f = m_Files.back();
    f.m_Size = bytes.GetSize();
    THttpBuffer taken(std::move(bytes));
    bytes = THttpBuffer();
    if (!m_bKeepBytes)
        return true;
    if (m_MemoryBytes + f.m_Size <= MemoryMax) {
        m_MemoryBytes += f.m_Size;
        f.m_Bytes = std::move(taken);
        return true;
    }
    const int64_t at = m_TempEnd;
    if ((m_Fd < 0 && !OpenTemp()) || !WriteTemp(taken.GetData(), f.m_Size))
        return false;
    f.m_Offset = at;
    return true;
}

bool CRavenFetchedFiles::Take(size_t i, THttpBuffer& bytes)
{
    bytes = THttpBuffer();
    if (i >= m_Files.size())
        return false;
    TFile& f = m_Files[i];
    if (f.m_Offset < 0) {
        if (f.m_Bytes.GetSize() != f.m_Size || f.m_Size == 0)
            return false;
        bytes = std::move(f.m_Bytes);
        f.m_Bytes = THttpBuffer();
        m_MemoryBytes -= f.m_Size;
        return true;
    }
    THttpBuffer read(f.m_Size);
    std::vector<uint8_t> chunk(std::min<size_t>(f.m_Size, 256 * 1024));
    int64_t at = f.m_Offset;
    for (size_t left = f.m_Size; left > 0;) {
        const ssize_t n = ::pread(m_Fd, chunk.data(), std::min(left, chunk.size()), off_t(at));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        read.Append(chunk.data(), unsigned(n));
        left -= size_t(n);
        at += n;
    }
    f.m_Offset = -1;
    bytes = std::move(read);
    return true;
}

wxString CRavenFetchedFiles::GetErrTxt() const
{
    return wxString::Format(_("Die gelesenen Dateien des Loggers konnten im Ordner %s nicht zwischengespeichert "
                              "werden."),
                            m_Folder) +
           "\n" + wxSysErrorMsgStr(m_Errno);
}

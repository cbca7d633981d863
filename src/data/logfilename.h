// Names of the day log files and the date-sorted list of a log folder's day files.
// Layout below the log folder: <year>/D<yyyy>-<mm>-<dd>.log
#pragma once

#include "datumuhrzeit.h"

#include <wx/datetime.h>
#include <wx/filename.h>
#include <wx/string.h>
#include <cstdint>
#include <optional>
#include <vector>

// Reads len decimal digits of text from pos; false when any is not a digit (signs and
// blanks included), so only names as the program writes them are taken.
bool ParseDecimalDigits(const wxString& text, size_t pos, size_t len, int& value);

class CLogFileName {
public:
    static constexpr char TypeChar = 'D';

    // Empty name, date 0.0.0, not valid.
    CLogFileName() = default;

    // The file of that day in logFolder's year folder; valid when the day exists.
    // The file itself is not looked at.
    void Set(const wxString& logFolder, int year, int month, int day);
    void Set(const wxString& logFolder, const TDatum& date) { Set(logFolder, date.m_Jahr, date.m_Monat, date.m_Tag); }

    // Reads a file name without its extension, exactly as Set writes it
    // ("Dyyyy-mm-dd", digits only). date is 0.0.0 unless the result is true.
    static bool ParseName(const wxString& name, TDatum& date);

    wxFileName GetFileName() const { return wxFileName(m_Path); }
    const wxString& GetFullPath() const { return m_Path; }
    const TDatum& GetDatum() const { return m_Datum; }
    bool IsValid() const { return m_bValid; }

    // Size of the file in bytes; nothing when it cannot be read.
    std::optional<uint64_t> GetFileSize() const;
    // Modification time of the file in local time, to the millisecond where the file
    // system keeps it; invalid when it cannot be read.
    wxDateTime GetModificationTime() const;

private:
    friend class CLogFileList;
    // Folder: the log folder as FolderPrefix gives it.
    void Assign(const wxString& folder, const TDatum& date);
    // The log folder in the form the paths take, with a separator at its end.
    static wxString FolderPrefix(const wxString& logFolder);

    // A plain path: a list holds thousands of names.
    wxString m_Path;
    TDatum m_Datum;
    bool m_bValid = false;
};

class CLogFileList {
public:
    // Empties the list and reads logFolder, all dates.
    void Init(const wxString& logFolder);
    // Likewise, keeping only the files dated from first to last (both included); an
    // invalid date (0.0.0) leaves that end open.
    void Init(const wxString& logFolder, const TDatum& first, const TDatum& last);

    const wxString& GetFolder() const { return m_Folder; }
    int GetAnzFiles() const { return static_cast<int>(m_Files.size()); }
    bool IsEmpty() const { return m_Files.empty(); }
    // An index outside the list asserts and gives an empty, invalid name.
    const CLogFileName& operator[](int index) const;
    const TDatum& GetDatum(int index) const { return (*this)[index].GetDatum(); }

    // Index of the file of exactly that date, or -1.
    int Find(const TDatum& date) const;
    // Index of the last file dated strictly before the date, or -1.
    int FindLastBefore(const TDatum& date) const;
    // Index of the first file dated strictly after the date, or -1.
    int FindFirstAfter(const TDatum& date) const;

private:
    // Adds the dates of the day files in the year folder yearName below the open log folder.
    void ReadYear(int logFolderFd, const char* yearName, int year, std::vector<TDatum>& dates) const;
    bool InRange(const TDatum& date) const;

    wxString m_Folder;
    TDatum m_First;  // 0.0.0: open
    TDatum m_Last;   // 0.0.0: open
    std::vector<CLogFileName> m_Files;  // strictly ascending by date
};

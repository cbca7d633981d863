// The Raven's data files as a list and their clearing: from the device or the web
// portal, which publish one list per year, or from a copy of the SD card in a folder.
// Years and file paths become request and local paths only in their exact forms:
// "YYYY" and "/LOG/YYYY/data_YYYY_MM_DD_hh_mm_ss.log".
#pragma once

#include "httpbuffer.h"
#include "ravenformat.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <cstdint>
#include <vector>

class CHttpPortBase;
class CHttpPortSdCard;
struct TDatum;

inline TRavenBytes RavenBytes(const THttpBuffer& buffer)
{
    return TRavenBytes(buffer.GetData(), buffer.GetSize());
}

bool RavenIsYear(const wxString& text);
bool RavenIsDataFileName(const wxString& text);
bool RavenIsDataFilePath(const wxString& text);

// The year of from as "%04d", "1900" for an invalid date.
wxString RavenYearText(const TDatum& from);
// The name of a file that begins at 00:00:00 on the from day; for an invalid date
// one below every data file.
wxString RavenFirstFileName(const TDatum& from);
// "/LOG/" + year text + "/" + that name.
wxString RavenFirstFilePath(const TDatum& from);

// One line "path size" of a year list: the first two runs of non-blank characters
// (more behind them is ignored). False unless the path has the data-file form and the
// size is a number from 0 to INT_MAX.
bool RavenParseFileLine(const wxString& line, wxString& path, int& size);
// Info text, value descriptions, then text lines up to the end or an empty line.
bool RavenReadListText(const TRavenBytes& buf, wxArrayString& lines);

// The data files from the from day on, ascending, with their sizes in bytes at the same
// positions (also when names sorts itself). Beside those, the last file that began
// before that day is listed too: it may run on past it. Both lists are emptied first;
// false on any failure (they may then hold part of the entries).
bool RavenListDeviceFiles(CHttpPortBase& channel, const TDatum& from, wxArrayString& names,
                          std::vector<int64_t>& sizes);
bool RavenListSdCardFiles(const CHttpPortSdCard& channel, const TDatum& from, wxArrayString& names,
                          std::vector<int64_t>& sizes);

// The device's clear request; true when it answered "OK".
bool RavenClearDevice(CHttpPortBase& channel);
// Deletes the "*.log" files (not hidden ones) in the year folders of the SD-card copy
// and removes the year folders so emptied. True when nothing failed; a missing "/LOG"
// has nothing to clear.
bool RavenClearSdCard(const CHttpPortSdCard& channel);

// The data files of a read-out from the look at all their stamps until their turn to
// be stored, each fetched once: in memory while all held there stay within MemoryMax,
// the others in a temporary file of the given folder. That file has no name (or loses
// it as soon as it is made), so nothing of it outlives the read-out, however it ends.
class CRavenFetchedFiles {
public:
    // Bytes held in memory at most; tests lower it.
    static inline size_t MemoryMax = 16 * 1024 * 1024;
    // The name of the temporary file while it has one: "<stem>.XXXXXX.tmp", a
    // leftover of which the holder of the customer's lock removes.
    static constexpr const char* TempStem = ".Raven-Dateien";

    // folder: where the temporary file goes. keepBytes false: only the sizes are kept
    // (an SD card's files are cheaper to read again).
    CRavenFetchedFiles(const wxString& folder, bool keepBytes);
    ~CRavenFetchedFiles();
    CRavenFetchedFiles(const CRavenFetchedFiles&) = delete;
    CRavenFetchedFiles& operator=(const CRavenFetchedFiles&) = delete;

    // Keeps the bytes of the next file (index GetCount()); bytes is emptied. False
    // when the temporary file could not be made or written (GetErrTxt says why): the
    // file is then not kept.
    bool Keep(THttpBuffer&& bytes);
    // The bytes of file i as they were kept; each file can be taken once. False when
    // they were not kept or cannot be read back: fetch the file again.
    bool Take(size_t i, THttpBuffer& bytes);
    size_t GetCount() const { return m_Files.size(); }
    // The size of file i as it was fetched.
    unsigned int GetSize(size_t i) const { return m_Files[i].m_Size; }
    // Why the last Keep failed.
    wxString GetErrTxt() const;

private:
    struct TFile {
        unsigned int m_Size = 0;
        int64_t m_Offset = -1;  // in the temporary file; -1: in memory or not kept
        THttpBuffer m_Bytes;
    };
    bool OpenTemp();
    bool WriteTemp(const uint8_t* bytes, size_t n);

    wxString m_Folder;
    bool m_bKeepBytes;
    std::vector<TFile> m_Files;
    size_t m_MemoryBytes = 0;
    int m_Fd = -1;
    int64_t m_TempEnd = 0;
    int m_Errno = 0;
};

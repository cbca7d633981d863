// Conversion of a customer's old monthly log files (one folder per device) into day
// log files: the months from that of the newest stored time point on, without the
// time points stored already.
#pragma once

#include "datumuhrzeit.h"
#include "yield.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <cstdint>
#include <set>

class CDevList;
class CLogFileOldList;
class TSetupFile;
class TLoggedData;

class CLogFileOldConverter {
public:
    // Progress: (cbObj, pos, max); max is FilePos per monthly file to convert.
    using TCallback = void (*)(void* cbObj, int pos, int max);
    static constexpr int FilePos = 62;
    // Callbacks of one reading or writing pass come at least this far apart.
    static constexpr int64_t CallbackPauseMs = 500;

    // kunde: empty for the own data. Failures are appended to errors, one text each.
    CLogFileOldConverter(const wxString& dataDir, const wxString& kunde, wxArrayString& errors,
                         TCallback cbFunc = nullptr);

    // Converts what is not converted yet; nothing and no callback when there is nothing.
    void ConvertKunde(void* cbObj);
    // How many monthly files ConvertKunde would convert; -1 (reported) when the
    // settings or the newest day file cannot be read.
    int CountFilesToConvert();

    // The newest time point stored in the customer's day log files; 1.1.0 00:00:00 when
    // there is none. False (reported) when it cannot be read.
    bool GetLastZeitpNew(TDatumUhrzeit& last);
    // Reads one month of all devices into zp (one time point per record of the first
    // device's file). False (reported) when the first device's file cannot be opened.
    bool ReadLogFileOld(TLoggedData& zp, const CDevList& devList, int year, int month);
    // Appends the valid time points to the day files. False (reported) when a day
    // file cannot be opened, written or committed; that day keeps its old contents.
    bool WriteLogFilesNew(const TLoggedData& zp);

    // The clock of the callback pauses (tests).
    TMilliClock m_Clock = MonotonicMs;

private:
    // What ConvertKunde converts: list from index first on; false when nothing.
    bool PlanFiles(TSetupFile& setup, CLogFileOldList& list, int& first, TDatumUhrzeit& last);
    void Callback(int pos);
    // Removes the statistics caches of the years written to.
    void RemoveStatCaches();
    // A callback unless the previous one of the pass came less than the pause ago.
    void PassCallback(int pos, bool& first, int64_t& last);

    wxString m_DataDir;
    wxString m_Kunde;
    wxArrayString& m_Errors;
    TCallback m_CbFunc;
    void* m_pCbkObj = nullptr;
    bool m_bCallback = false;  // set while there is something to convert
    int m_FileIndex = 0;       // of the monthly file being converted
    int m_AnzFiles = 0;        // monthly files to convert
    std::set<int> m_WrittenYears;
};

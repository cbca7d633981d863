/*
 * Converts one customer's old monthly log files into the newer per-day log files. PlanFiles loads
 * the customer's setup, finds the newest time point already stored in the new format and picks the
 * monthly files from that month on; CountFilesToConvert and ConvertKunde both start from it.
 * ConvertKunde reads each month with ReadLogFileOld, marks already-stored points invalid in the
 * first month read, and writes the rest day by day with WriteLogFilesNew. It stops the customer at
 * the first failed write. Errors go into the caller's list m_Errors and progress goes to the
 * callback in shares of FilePos per file. The years written are collected so RemoveStatCaches can
 * delete their statistics caches.
 */
#include "logfileoldconv.h"

#include "anzdevmax.h"
#include "bytearray.h"
#include "devlist.h"
#include "kunden.h"
#include "loggeddata.h"
#include "logfile.h"
#include "logfilename.h"
#include "oldlogfile.h"
#include "setupfile.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/translation.h>

#include <algorithm>
#include <array>

CLogFileOldConverter::CLogFileOldConverter(const wxString& dataDir, const wxString& kunde, wxArrayString& errors,
                                           TCallback cbFunc)
    : m_DataDir(dataDir), m_Kunde(kunde), m_Errors(errors), m_CbFunc(cbFunc)
{
}

void CLogFileOldConverter::Callback(int pos)
{
    // Silent outside ConvertKunde's run; the total is FilePos per file, so with 3 files the bar
    // ends at 3 * FilePos.
    if (m_bCallback && m_CbFunc)
        m_CbFunc(m_pCbkObj, pos, FilePos * m_AnzFiles);
}

void CLogFileOldConverter::PassCallback(int pos, bool& first, int64_t& last)
{
    const int64_t now = m_Clock();
    // The first call always passes; later calls pass only once CallbackPauseMs has gone by since
    // the last one that passed, which keeps long files from flooding the callback.
    if (!first && now - last < CallbackPauseMs)
        return;
    first = false;
    last = now;
    Callback(pos);
}

bool CLogFileOldConverter::PlanFiles(TSetupFile& setup, CLogFileOldList& list, int& first, TDatumUhrzeit& last)
{
    const int loaded = setup.Load(wxFileName(GetKundeDir(m_DataDir, m_Kunde), "Setup.xml").GetFullPath());
    if (loaded != LoadOk) {
        // A customer that never had settings nor monthly files has nothing to convert
        // (the own data of a folder where only named customers logged).
        if (loaded == LoadMissing && !wxDirExists(GetKundeLogDir(m_DataDir, m_Kunde, 0)) &&
            !wxDirExists(GetKundeLogDir(m_DataDir, m_Kunde, 1)))
            return false;
        // Any other load failure, or a missing setup while log folders exist, is an error; callers
        // tell this apart from "nothing to do" by the growth of m_Errors.
        m_Errors.Add(_("Fehler beim Laden der Setupdatei."));
        return false;
    }
    CDevList devList(setup.m_SetupData);
    // Without a device there is no folder and no kind of monthly file to look for.
    if (devList.GetAnzDev() == 0)
        return false;
    // GetLastZeitpNew has already added its error when it fails.
    if (!GetLastZeitpNew(last))
        return false;

    list.m_Folder = GetKundeLogDir(m_DataDir, m_Kunde, setup.m_SetupData.GetAnzDev() == 1 ? 0 : 1);
    // All monthly files are listed by the first device's file type.
    list.m_Type = devList[0].GetLogFileOldType();
    list.Update();
    // The month of the newest stored time point is converted again, without what is stored.
    first = 0;
    // Example: with the newest stored point in month M, files for M-2, M and M+1 give first = 1,
    // so M and M+1 are converted.
    while (first < list.m_ListSize && (list[first].GetYear() < last.m_Jahr ||
                                       (list[first].GetYear() == last.m_Jahr && list[first].GetMonth() < last.m_Monat)))
        ++first;
    // Also false when every file is older than that month.
    return first < list.m_ListSize;
}

int CLogFileOldConverter::CountFilesToConvert()
{
    TSetupFile setup;
    CLogFileOldList list;
    int first = 0;
    TDatumUhrzeit last;
    const size_t errors = m_Errors.size();
    const bool any = PlanFiles(setup, list, first, last);
    // An error added by PlanFiles gives -1, which is distinct from 0 files to convert.
    if (m_Errors.size() > errors)
        return -1;
    return any ? list.m_ListSize - first : 0;
}

void CLogFileOldConverter::ConvertKunde(void* cbObj)
{
    TSetupFile setup;
    CLogFileOldList list;
    int first = 0;
    TDatumUhrzeit last;
    if (!PlanFiles(setup, list, first, last))
        return;
    CDevList devList(setup.m_SetupData);

    m_pCbkObj = cbObj;
    m_bCallback = true;
    // The file count sets the progress total that Callback reports.
    m_AnzFiles = list.m_ListSize - first;
    bool filtered = false;
    for (m_FileIndex = 0; m_FileIndex < m_AnzFiles; ++m_FileIndex) {
        const CLogFileOldName& name = list[first + m_FileIndex];
        Callback(FilePos * m_FileIndex);
        TLoggedData zp;
        // An unreadable month is skipped; its error is already in m_Errors.
        if (!ReadLogFileOld(zp, devList, name.GetYear(), name.GetMonth()))
            continue;
        // Filtering is done once, in the first month read, which is the month that can overlap the
        // stored points.
        if (!filtered) {
            filtered = true;
            for (TLoggedZeitp& z : zp.m_ZpArr) {
                if (z.m_bInvalid)
                    continue;
                // Points are in time order, so the first one past the stored end stops the filter;
                // every valid point before it, up to and including last, is dropped.
                if (TDatumUhrzeit(z.m_Datum, z.m_Uhrzeit) > last)
                    break;
                z.m_bInvalid = true;
            }
        }
        // A failed write stops the customer: later months would leave a gap behind them.
        if (!WriteLogFilesNew(zp)) {
            m_bCallback = false;
            // Caches are still removed for the years already written.
            RemoveStatCaches();
            return;
        }
    }
    RemoveStatCaches();
    // Reports the full total, so the progress bar ends complete.
    Callback(FilePos * m_AnzFiles);
    m_bCallback = false;
}

void CLogFileOldConverter::RemoveStatCaches()
{
    // The statistics cache of a year (<customer>/stat/stat<year>.lgs) would keep the
    // totals of before the conversion; the statistics page builds it anew.
    wxLogNull noLog;
    wxFileName cache = wxFileName::DirName(GetKundeDir(m_DataDir, m_Kunde));
    cache.AppendDir("stat");
    for (int year : m_WrittenYears) {
        cache.SetFullName(wxString::Format("stat%d.lgs", year));
        if (cache.FileExists())
            wxRemoveFile(cache.GetFullPath());
    }
    m_WrittenYears.clear();
}

bool CLogFileOldConverter::GetLastZeitpNew(TDatumUhrzeit& last)
{
    // Day 1, month 1, year 0 at midnight is earlier than any time read, so when there are no new
    // files nothing is filtered.
    last = TDatumUhrzeit(TDatum(1, 1, 0), TUhrzeit(0, 0, 0, 0));
    CLogFileList list;
    list.Init(GetKundeLogXDir(m_DataDir, m_Kunde));
    if (list.IsEmpty())
        return true;
    // The last entry of the list is taken as the newest day.
    const CLogFileName& newest = list[list.GetAnzFiles() - 1];
    CLogFile file;
    if (file.Open(newest) != CLogFile::OpenOk) {
        m_Errors.Add(wxString::Format(_("Fehler beim Prüfen der vorhandenen Log-Datei: %s"), newest.GetFullPath()));
        return false;
    }
    TUhrzeit zeit;
    if (!file.ReadDataFrame(&zeit, nullptr)) {
        m_Errors.Add(_("Fehler beim Ermitteln des letzten Zeitpunkts der vorhandenen Log-Dateien.") + "\n" +
                     newest.GetFullPath());
        return false;
    }
    // The file's date and the time read from it form the newest stored point.
    last = TDatumUhrzeit(newest.GetDatum(), zeit);
    return true;
}

bool CLogFileOldConverter::ReadLogFileOld(TLoggedData& zp, const CDevList& devList, int year, int month)
{
    // Capped at TAnzDevMax, so the arrays of that size below are never overrun.
    int anzDev = std::min(devList.GetAnzDev(), TAnzDevMax);
    std::array<CLogFileOld, TAnzDevMax> files;
    std::array<bool, TAnzDevMax> missing{};
    std::array<wxString, TAnzDevMax> paths;
    for (int i = 0; i < anzDev; ++i) {
        CLogFileOldName name;
        // A single device uses folder 0; several devices use folders 1, 2 and so on, one per
        // device.
        name.Set(GetKundeLogDir(m_DataDir, m_Kunde, anzDev == 1 ? 0 : i + 1), devList[i].GetLogFileOldType(), year,
                 month);
        paths[i] = name.GetFullPath();
        missing[i] = !wxFileExists(name.GetFullPath());
        // A later device without a file this month is skipped quietly; the first device's header
        // is read even when its file is missing, and a failure there ends the month.
        if (i > 0 && missing[i])
            continue;
        const int result = files[i].ReadHeader(name);
        if (result != CLogFileOld::OpenOk) {
            m_Errors.Add(wxString::Format(_("Fehler beim Laden der Log-Datei: %s"), name.GetFullPath()) + "\n" +
                         CLogFileOld::GetOpenErrTxt(result));
            missing[i] = true;
            // Without the first device there are no time stamps, so the month is not read.
            if (i == 0)
                return false;
        }
    }
    // Devices missing at the end are left out of the month's layout; those between
    // present ones keep their place with the values they were made with.
    while (anzDev > 1 && missing[anzDev - 1])
        --anzDev;

    auto info = std::make_unique<TLoggedDevInfoBlock>();
    for (int i = 0; i < anzDev; ++i) {
        const CDevice& dev = devList[i];
        const bool fix = dev.HasAnzMesswFix();
        info->emplace_back(dev.GetDevID(), fix ? dev.GetAnzAnalog() : 0, fix ? dev.GetAnzDigital() : 0);
    }
    const int anzFrames = files[0].GetAnzFrames();
    // The frames fill the time points from index base on, so frame k lands at base + k.
    const int base = zp.AddZeitp(std::move(info), anzFrames);

    // About 31 progress steps per month: 8928 frames give step 288, so k / step runs from 0 to 30;
    // the write phase continues at 30 plus the day, from 31 to 61.
    const int step = std::max(anzFrames / 31, 1);
    bool firstCb = true;
    int64_t lastCb = 0;
    std::array<TByteArray, TAnzDevMax> records;
    for (int i = 0; i < anzDev; ++i)
        records[i].Create(devList[i].GetLogMesswSize());
    for (int k = 0; k < anzFrames; ++k) {
        TLoggedZeitp& z = zp.m_ZpArr[base + k];
        for (int i = 0; i < anzDev; ++i) {
            // A later device whose file is missing or has ended leaves its slots of this time
            // point untouched.
            if (i > 0 && missing[i])
                continue;
            int day, hour, minute, second;
            if (!files[i].ReadFrame(day, hour, minute, second, records[i])) {
                missing[i] = true;
                // A record within the file that cannot be read ends it; the user is told
                // which file, the months after it are converted. A shorter file of a
                // later device only ends its values.
                if (k < files[i].GetAnzFrames())
                    m_Errors.Add(wxString::Format(_("Fehler beim Laden der Log-Datei: %s"), paths[i]) + "\n" +
                                 CLogFile::GetOpenErrTxt(CLogFile::OpenDamaged));
                if (i > 0)
                    continue;
                // The first device's file ends early: the records before stay.
                for (int t = base + k; t < zp.AnzZeitp(); ++t)
                    zp.m_ZpArr[t].m_bInvalid = true;
                return true;
            }
            // Day and time come only from the first device's record; month and year come from the
            // file name.
            if (i == 0) {
                z.m_Datum = TDatum(day, month, year);
                z.m_Uhrzeit = TUhrzeit(hour, minute, second, 0);
            }
            const CDevice& dev = devList[i];
            TMesswerte mw(dev.GetAnzAnalog(), dev.GetAnzDigital());
            dev.GetLogMessw(mw, records[i]);
            const TMesswSlice target = z.m_Messw[i];
            // Only as many values as both sides hold are copied, so a slice with fewer slots than
            // the device reports takes just its share.
            std::copy_n(mw.m_Analog.begin(), std::min(mw.AnzAnalog(), target.AnzAnalog()), target.m_Analog.begin());
            std::copy_n(mw.m_Digital.begin(), std::min(mw.AnzDigital(), target.AnzDigital()), target.m_Digital.begin());
        }
        if (k % step == 0)
            PassCallback(FilePos * m_FileIndex + k / step, firstCb, lastCb);
    }
    return true;
}

bool CLogFileOldConverter::WriteLogFilesNew(const TLoggedData& zp)
{
    const wxString logDir = GetKundeLogXDir(m_DataDir, m_Kunde);
    CLogFileTmp tmp;
    CLogFileName name;
    bool open = false;
    bool firstCb = true;
    int64_t lastCb = 0;
    wxString detail;
    bool ok = true;
    for (const TLoggedZeitp& z : zp.m_ZpArr) {
        if (z.m_bInvalid)
            continue;
        // A new day, or the first valid point, commits the previous day's file and opens the next
        // one, so points must arrive grouped by day.
        if (!open || z.m_Datum != name.GetDatum()) {
            if (open && !tmp.Commit()) {
                ok = false;
                break;
            }
            open = false;
            // Progress of the write phase: 30 plus the day puts day 1 at 31 within this file's
            // share.
            PassCallback(FilePos * m_FileIndex + 30 + z.m_Datum.m_Tag, firstCb, lastCb);
            name.Set(logDir, z.m_Datum);
            // The year is recorded before the open is tried.
            m_WrittenYears.insert(z.m_Datum.m_Jahr);
            const int result = tmp.Open(name);
            if (result != CLogFile::OpenOk) {
                detail = CLogFile::GetOpenErrTxt(result);
                ok = false;
                break;
            }
            open = true;
        }
        if (!tmp.GetLogFile().WriteDataFrame(z.m_Uhrzeit, z.m_Messw, z.m_pInfo, false)) {
            ok = false;
            break;
        }
    }
    // The last day is committed only after the loop.
    if (ok && open)
        ok = tmp.Commit();
    if (ok)
        return true;
    // The day being written keeps its old contents: its temporary copy goes with tmp.
    wxString text = wxString::Format(_("Fehler beim Schreiben der Log-Datei: %s"), name.GetFullPath());
    if (!detail.empty())
        text += "\n" + detail;
    // The added line tells the reader that this customer's conversion stopped here.
    m_Errors.Add(text + "\n--> " + _("Konvertierung abgebrochen."));
    return false;
}

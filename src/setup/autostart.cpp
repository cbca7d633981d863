#include "autostart.h"

#include "asprotocol.h"
#include "configdabrel.h"
#include "errnotext.h"
#include "exportcsv.h"
#include "kundelock.h"
#include "kunden.h"
#include "readout.h"
#include "setupfile.h"

#include <wx/debug.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/translation.h>

#include <memory>

namespace {

// A name from outside becomes a folder path: it must pass the customer name rule.
// Control characters would also break the protocol's lines.
bool IsAutostartKundeOk(const wxString& kunde)
{
    if (!IsValidKundeRef(kunde))
        return false;
    for (const wxUniChar c : kunde)
        if (c < 0x20 || c == 0x7f)
            return false;
    return true;
}

// A rejected name as it may stand in one protocol line.
wxString Printable(const wxString& name)
{
    wxString out;
    for (const wxUniChar c : name)
        out += (c < 0x20 || c == 0x7f) ? wxUniChar('?') : c;
    return out;
}

} // namespace

wxArrayString GetAutostartKundenList(const wxArrayString* cmdLine, const TAutostartCfgData& cfg,
                                     const wxString& dataDir, int* listErrno)
{
    if (listErrno)
        *listErrno = 0;
    if (cmdLine)
        return *cmdLine;
    if (!cfg.m_bAlleAnderen)
        return cfg.m_Kunden;
    wxArrayString all(true); // sorted by character code: the own data ("") first
    all.Add(wxString());
    const TKundenList kunden(dataDir);
    if (listErrno)
        *listErrno = kunden.GetListErrno();
    for (const wxString& name : kunden.GetNames())
        all.Add(name);
    for (const wxString& name : cfg.m_Kunden) {
        const int i = all.Index(name, true);
        if (i != wxNOT_FOUND)
            all.RemoveAt(size_t(i));
    }
    wxArrayString list;
    for (const wxString& name : all)
        list.Add(name);
    return list;
}

wxString GetAutostartDisplayName(const wxString& kunde)
{
    return kunde.empty() ? " " + _("eigene Daten") : kunde;
}

wxString GetAutostartCsvFileName(const TDatumUhrzeit& start)
{
    return wxString::Format("AE%s_%02d%02d%02d.csv", start.Datum().StrIso(), start.m_Std, start.m_Min,
                            start.m_Sek);
}

CAutostart::CAutostart(wxWindow* parent, const CConfigMain* cfgMain,
                       const wxArrayString* cmdLineKunden)
    : m_pParent(parent), m_pCfgMain(cfgMain), m_pCmdLineKunden(cmdLineKunden)
{
}

TDatumUhrzeit CAutostart::GetRunStart() const
{
    TDatumUhrzeit start;
    start.Set(wxDateTime::Now());
    start.m_MSek = 0;
    return start;
}

void CAutostart::Run()
{
    wxCHECK_RET(m_pCfgMain, "m_pCfgMain");
    // Library log output would reach the user as a window (or stderr of cron).
    wxLogNull noLog;
    const wxString dataDir = m_pCfgMain->GetDataDir();
    const wxArrayString kunden =
        GetAutostartKundenList(m_pCmdLineKunden, m_pCfgMain->GetAutostartCfg(), dataDir, &m_KundenListErrno);
    const int anz = int(kunden.size());
    m_AnzKunden = anz;
    m_FailedKunden.clear();
    SetAnzKunden(anz);

    const TDatumUhrzeit start = GetRunStart();
    TAsProtocolEntry entry(start, m_pCmdLineKunden ? "[-c]" : "");
    if (m_KundenListErrno != 0)
        entry.AddRunMsg(wxString::Format(_("Fehler beim Zugriff auf das Verzeichnis '%s'."),
                                         GetKundenRootDir(dataDir)) +
                        " (" + ErrnoText(m_KundenListErrno) + ")");
    for (int i = 0; i < anz; ++i) {
        const wxString& kunde = kunden[size_t(i)];
        wxArrayString msgs;
        m_bFirstRdOutProgress = true;
        m_bFirstExportProgress = true;
        const wxString name = IsAutostartKundeOk(kunde) ? GetAutostartDisplayName(kunde) : Printable(kunde);
        SetKunde(i + 1, wxString::Format(_("Kunde (%1$d von %2$d): %3$s"), i + 1, anz, name));
        const TKundeResult result = RunKunde(dataDir, kunde, start, msgs);
        if (result != KundeOk || !msgs.empty())
            entry.AddFailed(name, msgs);
        if (result == KundeFailed)
            m_FailedKunden.Add(name);
    }
    SetKunde(anz, wxString());
    // The caller says so when this fails (the error output, the exit code).
    m_ProtocolError = TAsProtocolError();
    m_bProtocolWritten = WriteAsProtocolEntry(dataDir, entry, wxFONTENCODING_SYSTEM, &m_ProtocolError);
}

CAutostart::TKundeResult CAutostart::RunKunde(const wxString& dataDir, const wxString& kunde,
                                              const TDatumUhrzeit& start, wxArrayString& msgs)
{
    if (!IsAutostartKundeOk(kunde)) {
        msgs.Add(wxString::Format(_("Der Kundenname '%s' ist ungültig."), Printable(kunde)));
        return KundeFailed;
    }
    CKundeLock lock;
    if (!lock.Lock(dataDir, kunde, true)) {
        msgs.Add(lock.GetLockErrTxt());
        return KundeFailed;
    }
    TSetupFile setupFile;
    if (setupFile.Load(wxFileName(GetKundeDir(dataDir, kunde), "Setup.xml").GetFullPath()) != 0) {
        msgs.Add(_("Fehler beim Laden der Setupdatei."));
        return KundeFailed;
    }
    auto readOut = std::make_unique<CReadOut>(m_pParent, dataDir, true, &msgs);
    const bool readOk = readOut->ReadOutLoggerToLogFile(kunde, setupFile.m_SetupData, this, WrapperToObjRdOutCallback);
    // The note on the clocks goes into the protocol under the customer, but a computer
    // on UTC beside a logger on local time would otherwise fail every run.
    const size_t notes = readOut->m_bClockNote ? 1 : 0;
    if (!readOk) {
        // The engine's last text says that there is nothing new; one before it (such as
        // time stamps that could not be used) is a message like any other.
        return readOut->m_bNoNewData && msgs.size() <= 1 + notes ? KundeNoNewData : KundeFailed;
    }

    const TAutostartCfgData& cfg = m_pCfgMain->GetAutostartCfg();
    if (cfg.m_bExportCsv) {
        // A folder that cannot be made shows up as the exporter's file error.
        const wxString csvDir = GetKundeCsvDir(dataDir, kunde);
        if (!wxDirExists(csvDir))
            wxMkdir(csvDir);
        ExportCsv exporter(m_pParent, dataDir, true, &msgs);
        exporter.ExportLogs(readOut->m_WrittenDays, readOut->m_bFirstNewZeitp ? &readOut->m_FirstNewZeitp : nullptr,
                            kunde, setupFile.m_SetupData, setupFile.m_Bezeichnungen,
                            wxFileName(csvDir, GetAutostartCsvFileName(start)).GetFullPath(),
                            cfg.GetExportCsvType(), this, WrapperToObjExportCsvCallback);
    }
    return msgs.size() <= notes ? KundeOk : KundeFailed;
}

int CAutostart::WrapperToObjRdOutCallback(void* pCbkObj, int status, int pos, int total, int unit)
{
    wxCHECK_MSG(pCbkObj, 0, "pCbkObj");
    static_cast<CAutostart*>(pCbkObj)->OnRdOutProgress(status, pos, total, unit);
    return 0;
}

void CAutostart::WrapperToObjExportCsvCallback(void* pCbkObj, int pos, int total)
{
    wxCHECK_RET(pCbkObj, "pCbkObj");
    static_cast<CAutostart*>(pCbkObj)->OnExportCsvProgress(pos, total);
}

void CAutostart::OnRdOutProgress(int status, int pos, int total, int unit)
{
    SetStatusTxt(CReadOut::GetStatusTxt(status));
    if (status != 1)
        return;
    if (m_bFirstRdOutProgress) {
        SetProgressRange(total, CReadOut::GetReadStatusTxt(total, total, unit));
        m_bFirstRdOutProgress = false;
    }
    SetProgressPos(pos, CReadOut::GetReadStatusTxt(pos, total, unit));
}

void CAutostart::OnExportCsvProgress(int pos, int total)
{
    if (m_bFirstExportProgress) {
        SetStatusTxt(_("Daten exportieren..."));
        SetProgressRange(total, wxString());
        m_bFirstExportProgress = false;
    }
    SetProgressPos(pos, wxString());
}

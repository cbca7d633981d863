// The automatic read-out: reads out a list of customers one after the other without
// questions, exports new data as CSV when set, and writes one protocol entry.
// The application start-up picks the runner and whether the computer is switched off.
// Everything here is windowless: the background runner needs no display.
#pragma once

#include "asprotocol.h"
#include "datumuhrzeit.h"

#include <wx/arrstr.h>
#include <wx/string.h>

class CConfigMain;
class TAutostartCfgData;
class wxWindow;

// The customers of a run, in their order; the empty name is the own customer.
// cmdLine (may be null): the names given on the command line, used as they stand.
// Otherwise the configured names, or with "Alle, außer den Ausgewählten" every
// customer of the data folder and the own data except the configured names (exact
// comparison). listErrno (may be null) gets the system's reason when the customers'
// folder exists but cannot be listed (its customers are then missing), else 0.
wxArrayString GetAutostartKundenList(const wxArrayString* cmdLine, const TAutostartCfgData& cfg,
                                     const wxString& dataDir, int* listErrno = nullptr);

// The name a customer has in texts and in the protocol (" eigene Daten" for the own data).
wxString GetAutostartDisplayName(const wxString& kunde);

// "AE<date>_<hhmmss>.csv" of a run that started at start.
wxString GetAutostartCsvFileName(const TDatumUhrzeit& start);

class CAutostart {
public:
    // cmdLineKunden: the customers named on the command line, null when none were.
    CAutostart(wxWindow* parent, const CConfigMain* cfgMain, const wxArrayString* cmdLineKunden);
    virtual ~CAutostart() = default;

    // The whole run.
    virtual void Run();
    // After Run: how many customers it had, and the display names of those that failed.
    // A logger that only had no new data is no failure here (the protocol still names it).
    int GetAnzKunden() const { return m_AnzKunden; }
    const wxArrayString& GetFailedKunden() const { return m_FailedKunden; }
    // After Run: the system's reason when the customers' folder could not be listed for
    // "Alle, außer den Ausgewählten" (the run then failed), else 0.
    int GetKundenListErrno() const { return m_KundenListErrno; }
    // After Run: whether its protocol entry was written, and why not.
    bool IsProtocolWritten() const { return m_bProtocolWritten; }
    const TAsProtocolError& GetProtocolError() const { return m_ProtocolError; }

    // Progress callbacks of the read-out engine and the exporter; obj is the runner.
    static int WrapperToObjRdOutCallback(void* pCbkObj, int status, int pos, int total, int unit);
    static void WrapperToObjExportCsvCallback(void* pCbkObj, int pos, int total);

protected:
    virtual void SetAnzKunden(int anz) = 0;
    virtual void SetKunde(int nr, const wxString& txt) = 0;
    virtual void SetProgressRange(int total, const wxString& txt) = 0;
    virtual void SetStatusTxt(const wxString& txt) = 0;
    virtual void SetProgressPos(int pos, const wxString& txt) = 0;

    // The moment the run starts (local time, whole seconds).
    virtual TDatumUhrzeit GetRunStart() const;

    void OnRdOutProgress(int status, int pos, int total, int unit);
    void OnExportCsvProgress(int pos, int total);

    wxWindow* m_pParent;
    const CConfigMain* m_pCfgMain;
    const wxArrayString* m_pCmdLineKunden;
    bool m_bFirstRdOutProgress = true;
    bool m_bFirstExportProgress = true;

private:
    enum TKundeResult { KundeOk, KundeNoNewData, KundeFailed };
    // Reads out (and exports) one customer; failure texts go to msgs.
    TKundeResult RunKunde(const wxString& dataDir, const wxString& kunde, const TDatumUhrzeit& start,
                  wxArrayString& msgs);

    int m_AnzKunden = 0;
    wxArrayString m_FailedKunden;
    int m_KundenListErrno = 0;
    bool m_bProtocolWritten = false;
    TAsProtocolError m_ProtocolError;
};

// Shows nothing; the runner of "Im Hintergrund ausführen" and of runs without a display.
class CAutostartInBackground : public CAutostart {
public:
    CAutostartInBackground(const CConfigMain* cfgMain, const wxArrayString* cmdLineKunden)
        : CAutostart(nullptr, cfgMain, cmdLineKunden) {}

protected:
    void SetAnzKunden(int) override {}
    void SetKunde(int, const wxString&) override {}
    void SetProgressRange(int, const wxString&) override {}
    void SetStatusTxt(const wxString&) override {}
    void SetProgressPos(int, const wxString&) override {}
};

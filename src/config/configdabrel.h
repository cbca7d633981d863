// The program's own settings ("Dabrel.xml" in the configuration folder): the data
// folder, the customer management, the automatic read-out and the user colours.
#pragma once

#include "commsettings.h"

#include "customcolors.h"
#include "updatelock.h"
#include "xmlsettings.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <map>

// Customer management.
struct TKundenCfgData {
    wxString m_Aktuell;        // customer open last; empty: the own data
    bool m_bCopySetup = false; // "Einstellungen übernehmen von:" when adding a customer
    wxString m_CopyKunde;      // whose settings are copied then
};

// Kinds of CSV file the export writes (the automatic read-out's and a customer's).
enum TExportCsvType { CsvSemikolon = 0, CsvUnicode = 1 };
// A stored CSV type: 0 and 1 stay, anything else becomes 0.
int CheckedExportCsvType(int type);

// Settings of the automatic read-out.
class TAutostartCfgData {
public:
    bool m_bLoggerAuslesen = false; // "Datenlogger auslesen:"
    bool m_bAlleAnderen = false;    // false: only the listed customers; true: all but those
    wxArrayString m_Kunden;         // in the user's order; empty name: the own data
    bool m_bExportCsv = false;
    bool m_bPcShutdown = false;
    bool m_bIgnoreStd = false;      // "Standard-Autostart ignorieren"
    bool m_bBgProcess = false;      // "Im Hintergrund ausführen"

    int GetExportCsvType() const { return m_ExportCsvType; }
    // 0 and 1 are kept, anything else becomes 0.
    void SetExportCsvType(int type);

private:
    int m_ExportCsvType = CsvSemikolon;
};

// Display texts of the two CSV types.
wxString GetExportCsvTypeTxtSemikolon();
wxString GetExportCsvTypeTxtUnicode();

class CConfigMain {
public:
    static constexpr int Format = 2;

    CConfigMain() { Init(); }
    void Init();
    // TLoadResult; after a failure the object holds the defaults. Customer names that
    // do not pass IsValidKundeRef are not taken over.
    int Load(const wxString& path);
    // Through a temporary file, under the file's lock (CUpdateLock); false leaves the
    // old file as it was. Port numbers that the file holds and these settings do not
    // (given to new devices by another run since this one loaded it) are kept.
    // lockFailure: why the lock could not be had, when that stopped it; poll: asked
    // while another program holds the lock (CUpdateLock).
    bool Store(const wxString& path, TUpdateLockFailure* lockFailure = nullptr,
               const TLockWaitPoll& poll = {}) const;
    // Store for a caller that holds the file's lock already.
    bool StoreLocked(const wxString& path) const;

    // False, reading nothing, when the element is not the expected one.
    bool LoadKundenverwaltung(TXmlNodeRef element);
    bool LoadAutostart(TXmlNodeRef element);
    void StoreKundenverwaltung(TXmlNodeRef root) const;
    void StoreAutostart(TXmlNodeRef root) const;
    void StoreBenutzerfarben(TXmlNodeRef root) const;
    // Channel settings of this installation ("Verbindungen", after the colours, so
    // readers that know only the first four children ignore it).
    void LoadVerbindungen(TXmlNodeRef element);
    // With the port numbers of ports besides the own ones (the own win).
    void StoreVerbindungen(TXmlNodeRef root, const std::map<int, wxString>& otherPorts = {}) const;

    const wxString& GetDataDir() const { return m_DataDir; }
    void SetDataDir(const wxString& dir) { m_DataDir = dir; }
    const TKundenCfgData& GetKundenCfg() const { return m_KundenCfg; }
    void SetKundenCfg(const TKundenCfgData& cfg) { m_KundenCfg = cfg; }
    const TAutostartCfgData& GetAutostartCfg() const { return m_AutostartCfg; }
    void SetAutostartCfg(const TAutostartCfgData& cfg) { m_AutostartCfg = cfg; }
    const TCommSettings& GetCommSettings() const { return m_CommSettings; }
    void SetCommSettings(const TCommSettings& settings) { m_CommSettings = settings; }
    const TCustomColors& GetUserColors() const { return m_UserColors; }
    void SetUserColors(const TCustomColors& colors) { m_UserColors = colors; }

private:
    void LoadDatenpfad(TXmlNodeRef element);
    void LoadBenutzerfarben(TXmlNodeRef element);

    wxString m_DataDir;
    TKundenCfgData m_KundenCfg;
    TAutostartCfgData m_AutostartCfg;
    TCustomColors m_UserColors;
    TCommSettings m_CommSettings;
};

// Adds port numbers given to new devices to the settings file at path, each number
// the file does not hold yet, through the file's writer; a missing file is made. A
// file that does not load as it is is left alone (false), as is one that holds them all.
// why (may be null) says in English why numbers to add were not stored ("it cannot be
// read", the lock's failure); empty when there was nothing to add.
bool AddComPortNumbers(const wxString& path, const std::map<int, wxString>& numbers, wxString* why = nullptr);

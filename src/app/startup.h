// The program's start-up without windows: the command line, the settings files,
// the language and its catalogs, the data folder. The application object runs these
// steps with the windowed interaction; a run without a display runs them silently.
#pragma once

#include "configdabrel.h"
#include "configlang.h"
#include "configportal.h"
#include "configwindow.h"
#include "interaction.h"

#include <wx/arrstr.h>
#include <wx/datetime.h>
#include <wx/string.h>

class wxCmdLineParser;

enum TAutostartMode {
    AutostartNone = 0,     // normal start with the main window
    AutostartStandard = 1, // the hidden switch "auto-qv"
    AutostartExplicit = 2  // the switch "auto"
};

// Why the start-up ended the program; an automatic start says so on its error output.
enum TStartupStop {
    StartupGoesOn = 0,
    StartupStopNoSsl,         // libcurl without SSL
    StartupStopCfgUnreadable, // "Dabrel.xml" exists but cannot be opened (a silent start)
    StartupStopCfgTooNew,     // "Dabrel.xml" of a newer version, not discarded
    StartupStopCfgDamaged,    // "Dabrel.xml" damaged, empty or no regular file (a silent start)
    StartupStopCfgFailed,     // "Dabrel.xml" failed to load otherwise
    StartupStopDataDir,       // the data folder cannot be used
    StartupStopOldData,       // the data folder holds old data that need the conversion
    StartupStopKunde          // the window start cannot open its customer
};

// What the command line asked for, and what the program holds for its whole run.
struct TDabrelAppData {
    CConfigLang m_LangID;
    CConfigPortal m_CfgPortal;
    CConfigMain m_CfgMain;
    int m_AutostartMode = AutostartNone;
    wxArrayString m_CmdLineKunden;
    bool m_bOpenKunde = false;
    wxString m_OpenKunde;
    // "Dabrel.xml" existed but could not be read: this run never writes it.
    bool m_bCfgMainUnread = false;
    // "Dabrel.xml" when it exists but cannot be read.
    wxString m_UnreadableCfgFile;
    // The backup of a damaged "Dabrel.xml", empty when none was made.
    wxString m_CfgMainBackup;
    // Set when a start-up step ended the program.
    int m_StartupStop = StartupGoesOn;
};

// The four entries of the command line, without the library's help and verbose.
void AddCmdLineOptions(wxCmdLineParser& parser);

enum TCmdLineResult { CmdLineOk = 0, CmdLineIncomplete = 1, CmdLineInvalid = 2 };
// Classifies a parsed command line into data; the texts of the two failures.
int ClassifyCmdLine(const wxCmdLineParser& parser, TDabrelAppData& data);
const char* CmdLineErrorText(int result);

// The value of "customers": commas part the names, a backslash makes the next
// character literal. "A,,B" gives A, "" and B; "A\,B" gives the one name "A,B".
wxArrayString SplitCustomerList(const wxString& value);

// Catalog lookup folders for a program at exePath: "res" beside it; for a program
// three levels below a folder "build", "res" beside that folder; then
// "../share/dabrel/res" (installed) and "../res" (a program in <root>/build).
wxArrayString GetCatalogPrefixes(const wxString& exePath);

// "Lang.xml" in the configuration folder, or the machine's when only that one exists.
wxString GetLangFilePath();

// The program's language from GetLangFilePath(); German when it names none. The
// loader's result (TLoadResult).
int LoadProgramLanguage(CConfigLang& lang);

// Copies a damaged or unreadable file beside itself under its backup name
// (GetBackupFileName).
bool BackupFile(const wxString& path);

// The three loaders below keep a damaged file as a backup (LoadSettingsFile).
// Loads "Dabrel.xml" into data with the messages of a normal start (none when
// silent); false ends the start-up. A silent start also ends on a file it cannot
// open or that is damaged: it would run with none of the user's settings, and it
// leaves the file as it is for the next normal start to tell the user.
bool LoadCfgDabrel(TDabrelAppData& data, const wxString& path, bool silent);
// Loads the portal login file; reports problems unless silent, when a file that exists
// but cannot be used gets a line on the error output. The start-up goes on: the portal
// channel says why it cannot log in.
void LoadCfgPortal(TDabrelAppData& data, const wxString& path, bool silent);
// Loads "Window.xml"; a file that cannot be used leaves the defaults, without a word.
// The loader's result: a file that cannot be read must not be replaced on closing.
int LoadCfgWindow(CConfigWindow& cfg, const wxString& path);

// Asks for another data folder when the one set cannot be used.
class TDataDirQuestion : public CQuestion {
public:
    static constexpr const char* KindName = "DataDir";
    wxString Kind() const override { return KindName; }
    wxString m_Title;
    wxString m_Dir; // start folder in, the chosen one out
};

// Fills an empty data folder with the default; an inaccessible one gives message
// 1.006 and a folder choice (normal start) or false (silent).
bool CheckDataDir(TDabrelAppData& data, bool silent);

// The customer to open at start: the "open" option's, else the last one.
// False when the one from "open" cannot be used (message 1.007).
bool ChooseStartKunde(TDabrelAppData& data, wxWindow* parent = nullptr);

// A menu or label word as the program's language shows it, without its mnemonic.
wxString ShownLabel(const char* german);
// Where the portal login is entered: "Optionen > Grundeinstellungen...", as shown.
wxString BasicSettingsMenuPath();

// Fills the translated tables (units, scaling texts, note categories).
void InitTextTables();

// libcurl was built with SSL.
bool HasCurlSsl();

// Why an automatic start reads nothing out.
enum TAutostartSkip {
    AutostartSkipNone = 0,
    AutostartSkipSwitchedOff, // "Datenlogger auslesen:" is off
    AutostartSkipIgnoredStd,  // the standard autostart, which the settings ignore
    AutostartSkipNoKunde,     // "Nur die Ausgewählten" with none ticked and no list on the command line
    AutostartSkipAllExcluded  // "Alle, außer den Ausgewählten" with every customer of the data folder ticked
};

// What an automatic start does.
struct TAutostartPlan {
    bool m_bRun = false;
    bool m_bBackground = false;
    bool m_bShutdown = false;
    int m_Skip = AutostartSkipNone; // set when a start does not run
};
// cmdLineKunden: the command line names the customers; dataDir: the data folder whose
// customers "Alle, außer den Ausgewählten" reads.
TAutostartPlan PlanAutostart(int mode, const TAutostartCfgData& cfg, bool cmdLineKunden, const wxString& dataDir);

// The old-data check at start-up (CLogFileOldConvertCheck without a parent window):
// old monthly data are converted after the user agreed; false ends the start.
bool OldDataStartupCheck(const wxString& dataDir, bool silent);

class wxLocale;
// The start-up after the command line: language and catalogs (given the program's
// path), text tables, SSL check, settings, data folder, portal login, old data.
// False ends the program.
bool RunStartupSteps(TDabrelAppData& data, wxLocale& locale, const wxString& exePath, bool silent);

// Customer names of "customers" that could leave the data folder are reported on the
// terminal; they stay in the list for the run to record as failed.
void ReportInvalidCmdLineKunden(const TDabrelAppData& data);

/*
 * Turns the command line into TDabrelAppData and runs the start-up that comes before any window:
 * the language and catalogs, the translated tables, the SSL check, the settings files, the data
 * folder, the portal login and the old-data check. RunStartupSteps calls these in a fixed order
 * and stops at the first step that fails, recording the cause in data.m_StartupStop. Each step
 * takes a silent flag. A normal start speaks through GetInteraction's messages and questions; a
 * silent one asks nothing and writes at most a line to stderr. ChooseStartKunde and PlanAutostart
 * work on the settings these steps loaded.
 */
#include "startup.h"

#include "asprotocol.h"
#include "autostart.h"
#include "cfgdir.h"
#include "commsettings.h"
#include "einheit.h"
#include "kunden.h"
#include "logfileoldconvrun.h"
#include "messwerte.h"
#include "notizen.h"
#include "proglanguage.h"
#include "safeopen.h"
#include "xmlsettings.h"

#include <curl/curl.h>
#include <wx/cmdline.h>
#include <wx/msgout.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/translation.h>

#include <cstdio>

namespace {
// One name per entry, used both to register the option and to look it up, so the two always agree.
const char* const OptAutoQv = "auto-qv";
const char* const OptAuto = "auto";
const char* const OptCustomers = "customers";
const char* const OptOpen = "open";

// A settings file that a scheduler's run goes on without: one line on its error output.
void PrintUnreadSettingsFile(const wxString& path, const wxString& why, const wxString& goesOn)
{
    // Each text is converted to UTF-8 for the C stream. Each buffer lives until the end of the
    // full expression, so the pointers stay valid for the whole fprintf call.
    std::fprintf(stderr, "Dabrel: the settings file \"%s\" cannot be read: %s; %s\n",
                 static_cast<const char*>(path.utf8_str()), static_cast<const char*>(why.utf8_str()),
                 static_cast<const char*>(goesOn.utf8_str()));
}

// Why a settings file that exists cannot be used (result a TLoadResult), for the error output.
wxString SettingsFileProblem(const wxString& path, int result)
{
    // Only the three unusable results carry a reason; LoadOk, LoadMissing and any other value give
    // an empty text. Example: LoadDamaged on a folder gives "it is no regular file".
    switch (result) {
    case LoadNoAccess: return SettingsFileOpenError(path);
    case LoadDamaged: return IsRegularFile(path) ? "it is damaged" : "it is no regular file";
    case LoadTooNew: return "it is of a newer version of Dabrel";
    default: return wxString();
    }
}

// The results for a file that exists but was not used; LoadMissing is not among them, since an
// absent file simply leaves the defaults.
bool IsUnusableSettingsFile(int result)
{
    return result == LoadNoAccess || result == LoadDamaged || result == LoadTooNew;
}
} // namespace

// Drops each mnemonic '&' and keeps the character after it. Example: "A&&B" skips the first '&'
// and adds the second, giving "A&B". A trailing '&' fails the i + 1 check and stays, so "Save&"
// stays "Save&".
wxString ShownLabel(const char* german)
{
    const wxString text = wxGetTranslation(german);
    wxString shown;
    for (size_t i = 0; i < text.length(); ++i) {
        if (text[i] == '&' && i + 1 < text.length())
            ++i; // "&&" stands for one '&'
        shown += text[i];
    }
    return shown;
}

// Built from the translations, so a message names the menu path in the words the user's menus
// show.
wxString BasicSettingsMenuPath()
{
    return ShownLabel("&Optionen") + " > " + ShownLabel("Grundeinstellungen...");
}

void AddCmdLineOptions(wxCmdLineParser& parser)
{
    // Has no short name and no help text, and is hidden from the usage output.
    parser.AddSwitch("", OptAutoQv, "", wxCMD_LINE_HIDDEN);
    parser.AddSwitch("a", OptAuto, "Executes autostart.");
    parser.AddOption("c", OptCustomers,
                     "Alternative list of customers to be used instead of the configured one.");
    parser.AddOption("", OptOpen, "Opens the specified customer.");
}

// Counts the entries found, then counts those one accepted combination takes up, checked in the
// order auto-qv, auto (optionally with customers), open. Examples: "-a -c A,B" gives found 2,
// accounted 2, Ok. "--auto-qv --open K" gives found 2, accounted 1, Invalid. "-c A" alone gives
// found 1, accounted 0, Incomplete. data is filled before the verdict, so it also changes on a
// failed result.
int ClassifyCmdLine(const wxCmdLineParser& parser, TDabrelAppData& data)
{
    // The parser gives no count of what it recognised: count the entries found.
    int found = 0;
    for (const char* name : {OptAutoQv, OptAuto, OptCustomers, OptOpen})
        if (parser.Found(name))
            ++found;
    // Without any entry this is a normal start, and data is left untouched.
    if (found == 0)
        return CmdLineOk;

    int accounted = 0;
    wxString value;
    // auto-qv wins over auto and open. With it, any other entry stays unaccounted and makes the
    // line invalid.
    if (parser.Found(OptAutoQv)) {
        data.m_AutostartMode = AutostartStandard;
        accounted = 1;
    } else if (parser.Found(OptAuto)) {
        data.m_AutostartMode = AutostartExplicit;
        accounted = 1;
        // "customers" counts only together with "auto"; beside auto-qv or open it is left over.
        if (parser.Found(OptCustomers, &value)) {
            data.m_CmdLineKunden = SplitCustomerList(value);
            accounted = 2;
        }
    } else if (parser.Found(OptOpen, &value)) {
        data.m_bOpenKunde = true;
        data.m_OpenKunde = value;
        accounted = 1;
    }
    if (accounted >= found)
        return CmdLineOk;
    // accounted stays 0 only when "customers" is the sole entry, since each of the other three
    // accounts for itself.
    return accounted == 0 ? CmdLineIncomplete : CmdLineInvalid;
}

const char* CmdLineErrorText(int result)
{
    // Any value other than CmdLineIncomplete, CmdLineOk included, gives the invalid-combination
    // text.
    return result == CmdLineIncomplete ? "Incomplete combination of options."
                                       : "Invalid combination of options.";
}

wxArrayString SplitCustomerList(const wxString& value)
{
    wxArrayString names;
    wxString name;
    bool escaped = false;
    // A backslash escapes exactly one following character. A trailing backslash sets escaped and
    // is then dropped when the loop ends.
    for (wxUniChar c : value) {
        if (escaped) {
            name += c;
            escaped = false;
        } else if (c == '\\') {
            escaped = true;
        } else if (c == ',') {
            names.Add(name);
            name.clear();
        } else {
            name += c;
        }
    }
    // The last name is always added, so the list is never empty: "" gives one empty name, and "A,"
    // gives "A" and "".
    names.Add(name);
    return names;
}

// Builds the folders in a fixed lookup order and does not remove duplicates. Example:
// /usr/bin/dabrel gives /usr/bin/res, /usr/share/dabrel/res and /usr/res. For
// /root/build/x/y/dabrel the folders are root, build, x, y. "build" is third from the end, so
// /root/res is added second.
wxArrayString GetCatalogPrefixes(const wxString& exePath)
{
    const wxFileName exe(exePath);
    wxArrayString prefixes;
    wxFileName res(exe.GetPath(), "");
    res.AppendDir("res");
    prefixes.Add(res.GetPath());
    const wxArrayString dirs = exe.GetDirs();
    if (dirs.size() >= 3 && dirs[dirs.size() - 3] == "build") {
        wxFileName up(exe.GetPath(), "");
        // Three levels up from the program's folder is the folder holding "build".
        for (int i = 0; i < 3; ++i)
            up.RemoveLastDir();
        up.AppendDir("res");
        prefixes.Add(up.GetPath());
    }
    // An installed program (<prefix>/bin) and one in the build folder (<root>/build).
    wxFileName shared(exe.GetPath(), "");
    shared.RemoveLastDir();
    // Copied before "share" is appended, so both later paths hang off the parent of the program's
    // folder.
    wxFileName besideUp = shared;
    shared.AppendDir("share");
    shared.AppendDir("dabrel");
    shared.AppendDir("res");
    prefixes.Add(shared.GetPath());
    besideUp.AppendDir("res");
    prefixes.Add(besideUp.GetPath());
    return prefixes;
}

wxString GetLangFilePath()
{
    // Only a truly absent own file lets the machine's file take over.
    const wxString own = wxFileName(GetCfgDir(), "Lang.xml").GetFullPath();
    // One that exists but cannot be read is still the user's: not the machine's instead.
    if (!IsSettingsFileMissing(own))
        return own;
    const wxString machine = wxFileName(GetMachineCfgDir(), "Lang.xml").GetFullPath();
    // When neither file exists, the user's path is returned, so a missing file loads as missing
    // there.
    return wxFileExists(machine) ? machine : own;
}

int LoadProgramLanguage(CConfigLang& lang)
{
    const int result = lang.Load(GetLangFilePath());
    // Whatever the load result, an unknown language becomes German. The loader's result is still
    // returned so that an unusable file can be reported.
    if (lang.GetLangId() == wxLANGUAGE_UNKNOWN)
        lang.SetLangId(wxLANGUAGE_GERMAN);
    return result;
}

bool BackupFile(const wxString& path)
{
    // Success means MakeBackupCopy gave a non-empty name.
    return !MakeBackupCopy(path).empty();
}

bool LoadCfgDabrel(TDabrelAppData& data, const wxString& path, bool silent)
{
    // Loads through LoadSettingsFile, which classifies the result and may record a backup in
    // m_CfgMainBackup. Ok and Missing go on. NoAccess goes on with a warning in a normal start.
    // Damaged warns and goes on in a normal start. TooNew goes on only when the user agrees to
    // discard. Any other result always stops. Each silent failure stops.
    const int result = LoadSettingsFile(path, [&] { return data.m_CfgMain.Load(path); }, &data.m_CfgMainBackup);
    // Set only for LoadNoAccess; a damaged or too new file is not marked unread.
    data.m_bCfgMainUnread = result == LoadNoAccess;
    if (data.m_bCfgMainUnread)
        data.m_UnreadableCfgFile = path;
    CInteraction& ui = GetInteraction();
    bool ok = true;
    switch (result) {
    case LoadOk:
    case LoadMissing:
        break;
    case LoadNoAccess:
        if (!silent)
            ui.Message(1,
                       _("Fehler beim Öffnen der Konfigurationsdatei.\nDie Programmeinstellungen "
                         "konnten nicht geladen werden.") +
                           "\n" +
                           wxString::Format(_("Dabrel überschreibt die Datei \"%s\" nicht: Änderungen der "
                                              "Programmeinstellungen gelten nur bis zum Beenden von Dabrel."),
                                            path),
                       wxOK | wxICON_WARNING);
        // A normal start goes on despite the unreadable file; a silent one stops.
        ok = !silent;
        if (!ok)
            data.m_StartupStop = StartupStopCfgUnreadable;
        break;
    case LoadDamaged:
        if (silent) {
            // The defaults have the read-out switched off: running on would say so,
            // and that is not what the user set.
            data.m_StartupStop = StartupStopCfgDamaged;
            ok = false;
            break;
        }
        ui.Message(2, _("Fehlerhafte Konfigurationsdatei.\nDie Programmeinstellungen konnten "
                        "nicht geladen werden."),
                   wxOK | wxICON_WARNING);
        break;
    case LoadTooNew:
        // Short-circuits when silent, so no question is shown; otherwise only a Yes answer lets
        // the start go on.
        ok = !silent &&
             ui.Message(3,
                        _("Das Format der Konfigurationsdatei wird nicht unterstützt.\nEine neuere "
                          "Version von Dabrel ist dafür erforderlich!") +
                            "\n" +
                            _("Möchten Sie die Programmeinstellungen verwerfen, um das Programm "
                              "ausführen zu können?"),
                        wxYES_NO | wxNO_DEFAULT | wxICON_WARNING) == wxYES;
        if (!ok)
            data.m_StartupStop = StartupStopCfgTooNew;
        break;
    default:
        // Unknown results stop both kinds of start; only the message depends on silent.
        if (!silent)
            ui.Message(4, _("Unbekannter Fehler."), wxOK | wxICON_WARNING);
        ok = false;
        data.m_StartupStop = StartupStopCfgFailed;
        break;
    }
    // The channels take this installation's settings from here on.
    SetCommSettings(data.m_CfgMain.GetCommSettings());
    return ok;
}

void LoadCfgPortal(TDabrelAppData& data, const wxString& path, bool silent)
{
    // Never stops the start-up. Silent runs report unusable files on stderr; normal runs show one
    // message whose number depends on the result.
    const int result = LoadSettingsFile(path, [&] { return data.m_CfgPortal.Load(path); });
    // Serial and network loggers need no login; portal customers fail saying why.
    if (silent && IsUnusableSettingsFile(result))
        PrintUnreadSettingsFile(path,
                                result == LoadNoAccess ? data.m_CfgPortal.GetUnreadWhy()
                                                       : SettingsFileProblem(path, result),
                                wxString::Format("the run goes on without the portal login (enter it again in "
                                                 "\"%s\" in a start with the window).",
                                                 BasicSettingsMenuPath()));
    // A silent run returns here on every result, so a result outside the known ones gives no
    // output at all.
    if (result == LoadOk || result == LoadMissing || silent)
        return;
    // The default for a result not matched below: message 117 with the generic first line.
    int number = 117;
    wxString first = _("Fehler beim Laden der Webportal-Zugangsdaten.");
    if (result == LoadNoAccess) {
        number = 114;
    } else if (result == LoadDamaged) {
        number = 115;
        first = _("Fehlerhafte Webportal-Zugangsdaten.");
    } else if (result == LoadTooNew) {
        number = 116;
        first = _("Das Format der Webportal-Zugangsdaten wird nicht unterstützt.");
    }
    GetInteraction().Message(
        number, first + "\n" + _("Geben Sie bitte die Zugangsdaten in den Grundeinstellungen neu ein."),
        wxOK | wxICON_WARNING);
}

int LoadCfgWindow(CConfigWindow& cfg, const wxString& path)
{
    // The result is returned unchanged; a file that cannot be used leaves the defaults in cfg.
    return LoadSettingsFile(path, [&] { return cfg.Load(path); });
}

bool CheckDataDir(TDabrelAppData& data, bool silent)
{
    // The default is written into the settings, not just used, so later calls to GetDataDir see
    // it.
    if (data.m_CfgMain.GetDataDir().empty())
        data.m_CfgMain.SetDataDir(GetDefaultDataDir());
    const wxString dir = data.m_CfgMain.GetDataDir();
    if (IsDirAccessible(dir))
        return true;
    if (silent)
        return false;
    CInteraction& ui = GetInteraction();
    const wxString text =
        wxString::Format(_("Der gewählte Datenpfad \"%s\" existiert nicht bzw. kann darauf nicht "
                           "zugegriffen werden!"),
                         dir) +
        "\n\n" + _("Falls der Datenpfad nicht mehr gültig ist, können Sie einen anderen auswählen.");
    // Cancel is the default button; anything other than OK ends with false, and the folder stays
    // as set.
    if (ui.Message(6, text, wxOK | wxCANCEL | wxCANCEL_DEFAULT | wxICON_WARNING) != wxOK)
        return false;
    TDataDirQuestion question;
    question.m_Title = _("Hauptverzeichnis für die Daten von Dabrel wählen:");
    question.m_Dir = GetDefaultDataDir();
    // Set before asking, so a cancelled choice leaves the default in the settings rather than the
    // unusable folder. The chosen folder is not checked again here.
    data.m_CfgMain.SetDataDir(question.m_Dir);
    if (!ui.Ask(question))
        return false;
    data.m_CfgMain.SetDataDir(question.m_Dir);
    return true;
}

bool ChooseStartKunde(TDabrelAppData& data, wxWindow* parent)
{
    TKundenCfgData kundenCfg = data.m_CfgMain.GetKundenCfg();
    // A name given with "open" takes the place of the last opened customer.
    wxString name = data.m_bOpenKunde ? data.m_OpenKunde : kundenCfg.m_Aktuell;
    const wxString root = data.m_CfgMain.GetDataDir();
    // A name from outside must not lead out of the customers' folder.
    if (!IsValidKundeRef(name) || !IsDirAccessible(GetKundeDir(root, name))) {
        // A customer named with "open" ends the start with false and changes nothing in the
        // settings.
        if (data.m_bOpenKunde) {
            GetInteraction().Message(
                7, wxString::Format(_("Kunde \"%s\" kann nicht geladen werden."), name),
                wxOK | wxICON_WARNING, parent);
            return false;
        }
        GetInteraction().Message(
            7,
            wxString::Format(_("Der zuletzt geöffnete Kunde \"%s\" kann nicht geladen werden."), name),
            wxOK | wxICON_WARNING, parent);
        // An unusable last customer is cleared, and the cleared name is written back below.
        name.clear();
    }
    // The settings are written only when the name changed, so a valid last customer leaves them
    // untouched.
    if (name != kundenCfg.m_Aktuell) {
        kundenCfg.m_Aktuell = name;
        data.m_CfgMain.SetKundenCfg(kundenCfg);
    }
    return true;
}

void InitTextTables()
{
    // Called after the catalogs are set, since these tables hold translated texts.
    TEinheit::InitTexts();
    InitSkalList();
    InitNotizKategorien();
}

bool HasCurlSsl()
{
    // CURLVERSION_NOW asks the libcurl actually loaded at run time; a null answer counts as no
    // SSL.
    const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
    return info && (info->features & CURL_VERSION_SSL);
}

TAutostartPlan PlanAutostart(int mode, const TAutostartCfgData& cfg, bool cmdLineKunden, const wxString& dataDir)
{
    TAutostartPlan plan;
    // Checks run in a fixed order, and the first that matches sets the reason. Example: automatic
    // read-out switched off together with the standard mode gives AutostartSkipSwitchedOff, not
    // AutostartSkipIgnoredStd. Mode AutostartNone returns a plan with m_bRun false and no reason
    // set.
    if (mode == AutostartNone)
        return plan;
    if (!cfg.m_bLoggerAuslesen) {
        plan.m_Skip = AutostartSkipSwitchedOff;
        return plan;
    }
    if (mode == AutostartStandard && cfg.m_bIgnoreStd) {
        plan.m_Skip = AutostartSkipIgnoredStd;
        return plan;
    }
    // Nothing to read would still write "[erfolgreich]" and end as a success. Customers
    // that could not be listed are no choice of none: the run says so.
    int listErrno = 0;
    // A list given on the command line skips this check. An empty list whose listing failed
    // (listErrno not 0) still runs, so the run can report the failure.
    if (!cmdLineKunden && GetAutostartKundenList(nullptr, cfg, dataDir, &listErrno).empty() && listErrno == 0) {
        plan.m_Skip = cfg.m_bAlleAnderen ? AutostartSkipAllExcluded : AutostartSkipNoKunde;
        return plan;
    }
    plan.m_bRun = true;
    plan.m_bBackground = cfg.m_bBgProcess;
    plan.m_bShutdown = cfg.m_bPcShutdown;
    return plan;
}

bool OldDataStartupCheck(const wxString& dataDir, bool silent)
{
    CLogFileOldConvertCheck check;
    check.m_DataDir = dataDir;
    check.m_bSilent = silent;
    // Execute's result is passed through; false stops the start at the caller.
    return check.Execute();
}

bool RunStartupSteps(TDabrelAppData& data, wxLocale& locale, const wxString& exePath, bool silent)
{
    // Runs before any settings file in the configuration folder is read.
    RemoveCfgDirTempLeftovers(GetCfgDir());
    const int langLoaded = LoadProgramLanguage(data.m_LangID);
    wxString missingLocale;
    // The language comes first, so that all later messages and the text tables are in the
    // program's language.
    const bool catalog = InitProgramLanguage(data.m_LangID, locale, exePath, &missingLocale);
    // A scheduler's run has no window to say it in: its error output, once.
    if (silent && !missingLocale.empty())
        std::fprintf(stderr, "Dabrel: %s\n",
                     static_cast<const char*>(MissingLocaleAdvice(missingLocale).utf8_str()));
    // The text is not passed through the catalog, since the catalog is what failed to load.
    if (!catalog && !silent)
        GetInteraction().Message(5,
                                 "Language file couldn't be loaded!\nMaybe not all required "
                                 "components are installed.",
                                 wxOK | wxICON_WARNING);
    InitTextTables();
    if (!HasCurlSsl()) {
        if (!silent)
            GetInteraction().Message(137, _("Das Programm erfordert 'libcurl' mit SSL Unterstützung."),
                                     wxOK | wxICON_WARNING);
        // Recorded in both modes, unlike the message.
        data.m_StartupStop = StartupStopNoSsl;
        return false;
    }
    // The data folder and the communication settings come from this file, so it must load before
    // CheckDataDir.
    if (!LoadCfgDabrel(data, wxFileName(GetCfgDir(), "Dabrel.xml").GetFullPath(), silent))
        return false;
    // A language file that cannot be used leaves German; a silent start says so (after
    // "Dabrel.xml", which a folder that may not be searched hides as well).
    if (silent && IsUnusableSettingsFile(langLoaded))
        PrintUnreadSettingsFile(GetLangFilePath(), SettingsFileProblem(GetLangFilePath(), langLoaded),
                                "the run goes on in German.");
    if (!CheckDataDir(data, silent)) {
        data.m_StartupStop = StartupStopDataDir;
        return false;
    }
    // Runs only after the data folder has been checked as accessible.
    RemoveAsProtocolTempLeftovers(data.m_CfgMain.GetDataDir());
    // Cannot stop the start-up, whatever the login file holds.
    LoadCfgPortal(data, GetPortalLoginFile(), silent);
    if (!OldDataStartupCheck(data.m_CfgMain.GetDataDir(), silent)) {
        data.m_StartupStop = StartupStopOldData;
        return false;
    }
    return true;
}

void ReportInvalidCmdLineKunden(const TDabrelAppData& data)
{
    // Invalid names stay in the list: the automatic read-out never makes a folder of
    // them and records each as a failed customer in its protocol.
    wxMessageOutput* out = wxMessageOutput::Get();
    for (const wxString& name : data.m_CmdLineKunden)
        if (!IsValidKundeRef(name) && out)
            out->Printf("Invalid customer name: \"%s\"\n", name);
}

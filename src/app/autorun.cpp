/*
 * Runs the unattended read-out when there is no display, and turns every way an automatic or
 * windowed start ends into one line on the error output and an exit code. RunWithoutDisplay keeps
 * a fixed order: it sets up a console application and libcurl, parses and classifies the command
 * line, runs the start-up steps, and lets the plan decide whether to run. If it runs, the
 * background runner reads out, the End functions report and give the code, and a power-off may
 * follow. The wait before that power-off sits in a function-local holder that SetShutdownWait
 * swaps. All text goes through PrintErr as UTF-8 with a fixed prefix.
 */
#include "autorun.h"

#include "asprotocol.h"
#include "autostart.h"
#include "cfgdir.h"
#include "errnotext.h"
#include "kunden.h"
#include "poweroff.h"
#include "safeopen.h"
#include "startup.h"
#include "webportal.h"
#include "xmlsettings.h"

#include <curl/curl.h>
#include <wx/cmdline.h>
#include <wx/app.h>
#include <wx/filename.h>
#include <wx/init.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/stdpaths.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

bool WaitBeforePowerOff(int seconds)
{
    std::fprintf(stderr, "Dabrel: switching the computer off in %d s (stop the program to cancel).\n",
                 seconds);
    // Blocks the thread for the whole wait and always returns true, so only ending the process
    // stops the power-off.
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    return true;
}

TShutdownWait& ShutdownWait()
{
    // A function-local static, set on first use, so the holder exists before any caller swaps it.
    static TShutdownWait wait = WaitBeforePowerOff;
    return wait;
}

} // namespace

bool HasDisplay()
{
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* v = std::getenv(name);
        // Only checks that a variable is set and non-empty; whether the display can be opened is
        // not tried here.
        if (v && *v)
            return true;
    }
    return false;
}

TShutdownWait SetShutdownWait(TShutdownWait wait)
{
    // The old wait is moved out and returned; an empty wait puts the default back, so the holder
    // is never left empty.
    TShutdownWait prev = std::move(ShutdownWait());
    ShutdownWait() = wait ? std::move(wait) : TShutdownWait(WaitBeforePowerOff);
    return prev;
}

namespace {
// The window library's application must not start without a display.
class TConsoleApp : public wxAppConsole {
public:
    bool OnInit() override { return true; }
};
} // namespace

int RunWithoutDisplay(int argc, char** argv)
{
    // Set before wxInitializer, which then takes this instance as the application instead of
    // creating one.
    wxAppConsole::SetInstance(new TConsoleApp);
    wxInitializer init(argc, argv);
    if (!init.IsOk())
        return ExitStartupStopped;
    // Silences the window library's log for the whole run; all reporting goes to the error output
    // instead.
    wxLogNull noLog;
    curl_global_init(CURL_GLOBAL_ALL);
    // Its destructor runs on every return below, so libcurl is cleaned up on the early exits too.
    struct TCurlCleanup {
        ~TCurlCleanup() { curl_global_cleanup(); }
    } curlCleanup;

    // Not wxTheApp: in a window build that names a wxApp, which this console application is not.
    wxAppConsole::GetInstance()->SetAppName("Dabrel");
    wxStandardPaths::Get().UseAppInfo(wxStandardPaths::AppInfo_None);
    wxCmdLineParser parser(argc, argv);
    AddCmdLineOptions(parser);
    // Parse(false) shows no usage text of its own; any non-zero result, for an error or a help
    // request, ends with ExitCmdLine.
    if (parser.Parse(false) != 0)
        return ExitCmdLine;
    TDabrelAppData data;
    // The portal login the window's application object lends in a start with a display.
    const CStoredPortalLoginUse portalLogin(data.m_CfgPortal);
    const int result = ClassifyCmdLine(parser, data);
    if (result != CmdLineOk) {
        std::fprintf(stderr, "%s\n", CmdLineErrorText(result));
        return ExitCmdLine;
    }
    // Without an automatic start there is nothing to do without windows, so only the display error
    // remains.
    if (data.m_AutostartMode == AutostartNone) {
        PrintNoDisplayError();
        return ExitNoDisplay;
    }
    ReportInvalidCmdLineKunden(data);
    wxLocale locale;
    // A failed start-up step leaves its reason in data.m_StartupStop, which EndStoppedAutostart
    // turns into text.
    if (!RunStartupSteps(data, locale, wxStandardPaths::Get().GetExecutablePath(), true))
        return EndStoppedAutostart(data);
    const TAutostartPlan plan =
        PlanAutostart(data.m_AutostartMode, data.m_CfgMain.GetAutostartCfg(), !data.m_CmdLineKunden.empty(),
                      data.m_CfgMain.GetDataDir());
    if (!plan.m_bRun)
        return EndSkippedAutostart(plan);
    // Nothing can be shown here: the background runner, whatever the setting says.
    CAutostartInBackground runner(&data.m_CfgMain, data.m_CmdLineKunden.empty() ? nullptr : &data.m_CmdLineKunden);
    runner.Run();
    ReportPortalLoginMissing(portalLogin, data);
    const int rc = EndAutostartRun(runner, data);
    std::string why;
    // The order of the && matters: the 30 s wait runs only when the plan asks for a power-off, the
    // power-off only when the wait returns true, and EndPowerOffFailed only when the power-off
    // fails; in every other case rc stands.
    if (plan.m_bShutdown && ShutdownWait()(30) && !PlatformPowerOff(&why))
        return EndPowerOffFailed(rc, why, data);
    return rc;
}

namespace {

// One line on the error output, whatever the locale (cron mails it, journald keeps it).
void PrintErr(const wxString& text)
{
    std::fprintf(stderr, "Dabrel: %s\n", static_cast<const char*>(text.utf8_str()));
}

wxString AutostartMenuPath()
{
    return ShownLabel("&Optionen") + " > " + ShownLabel("Autostart...");
}

wxString CfgMainPath()
{
    return wxFileName(GetCfgDir(), "Dabrel.xml").GetFullPath();
}

wxString ProtocolPath(const wxString& dataDir)
{
    return wxFileName(dataDir, "Autostarts.txt").GetFullPath();
}

void PrintProtocolError(const wxString& dataDir, const TAsProtocolError& error)
{
    PrintErr(wxString::Format("the protocol of the automatic read-out \"%s\" %s; its entry of this run is lost.",
                              ProtocolPath(dataDir), error.Text()));
}

// The damaged file stays for the next normal start, which says so and lets the
// automatic read-out be set again.
wxString CfgDamagedText(const wxString& backup)
{
    const wxString path = CfgMainPath();
    const wxString todo = "start Dabrel once with its window and set \"" + AutostartMenuPath() +
                          "\" again; nothing was read out.";
    // A path that exists but is not a regular file is tested first, because its advice differs:
    // remove it as well. wxFILE_EXISTS_ANY also counts folders and other entries.
    if (wxFileName::Exists(path, wxFILE_EXISTS_ANY) && !IsRegularFile(path))
        return wxString::Format("the settings file \"%s\" is no regular file: remove it, ", path) + todo;
    if (backup.empty())
        return wxString::Format("the settings file \"%s\" is damaged: ", path) + todo;
    return wxString::Format("the settings file \"%s\" is damaged (a copy is kept as \"%s\"): ", path, backup) +
           todo;
}

} // namespace

int EndStoppedAutostart(const TDabrelAppData& data)
{
    const wxString dataDir = data.m_CfgMain.GetDataDir();
    switch (data.m_StartupStop) {
    case StartupStopNoSsl:
        PrintErr("libcurl has no SSL support; nothing was read out.");
        break;
    case StartupStopCfgUnreadable: {
        // Falls back to the main settings file when the start-up did not name the file it failed
        // on; the reason is appended after ": " only when one is known.
        const wxString path = data.m_UnreadableCfgFile.empty() ? CfgMainPath() : data.m_UnreadableCfgFile;
        const wxString why = SettingsFileOpenError(path);
        PrintErr(wxString::Format("the settings file \"%s\" cannot be read%s; nothing was read out.", path,
                                  why.empty() ? wxString() : ": " + why));
        break;
    }
    case StartupStopCfgDamaged:
        PrintErr(CfgDamagedText(data.m_CfgMainBackup));
        break;
    case StartupStopCfgTooNew:
        PrintErr(wxString::Format("the settings file \"%s\" is of a newer version of Dabrel; nothing was read out.",
                                  CfgMainPath()));
        break;
    case StartupStopDataDir:
        PrintErr(wxString::Format("the data folder \"%s\" does not exist or cannot be opened; nothing was read out.",
                                  dataDir));
        break;
    case StartupStopOldData: {
        // Every later run would stop here too: the protocol says what to do.
        TDatumUhrzeit start;
        start.Set(wxDateTime::Now());
        // The entry's time is the current time cut to whole seconds; "[-c]" marks a run with
        // customers named on the command line.
        start.m_MSek = 0;
        TAsProtocolEntry entry(start, data.m_CmdLineKunden.empty() ? "" : "[-c]");
        entry.AddRunMsg(_("Dabrel nutzt ein neues Datenformat.") + "\n" +
                        _("Um fortfahren zu können, müssen bereits vorhandene Daten in das neue "
                          "Datenformat konvertiert werden.") +
                        "\n" + _("Starten Sie Dabrel dazu einmal normal, ohne Autostart."));
        TAsProtocolError error;
        // A protocol that cannot be written is reported too, but the code stays
        // ExitStartupStopped.
        if (!WriteAsProtocolEntry(dataDir, entry, wxFONTENCODING_SYSTEM, &error))
            PrintProtocolError(dataDir, error);
        PrintErr(wxString::Format("the data in \"%s\" must be converted to the current format first: start Dabrel "
                                  "once without --auto; nothing was read out.",
                                  dataDir));
        break;
    }
    // Every other stop reason, including ones this switch does not name, gets a general load
    // failure.
    default:
        PrintErr(wxString::Format("the settings file \"%s\" cannot be loaded; nothing was read out.", CfgMainPath()));
        break;
    }
    return ExitStartupStopped;
}

int EndStoppedWindowStart(const TDabrelAppData& data)
{
    wxString why;
    switch (data.m_StartupStop) {
    case StartupStopNoSsl:
        why = "libcurl has no SSL support";
        break;
    case StartupStopCfgTooNew:
        why = wxString::Format("the settings file \"%s\" is of a newer version of Dabrel and was kept", CfgMainPath());
        break;
    case StartupStopDataDir:
        why = wxString::Format("no usable data folder was chosen (\"%s\" does not exist or cannot be opened)",
                               data.m_CfgMain.GetDataDir());
        break;
    case StartupStopOldData:
        why = wxString::Format("the data in \"%s\" were not converted to the current format",
                               data.m_CfgMain.GetDataDir());
        break;
    case StartupStopKunde: {
        // The name comes from --open when that was given, else from the current customer in the
        // settings; an empty current name gives "the own data cannot be opened".
        const wxString name = data.m_bOpenKunde ? data.m_OpenKunde : data.m_CfgMain.GetKundenCfg().m_Aktuell;
        why = data.m_bOpenKunde ? wxString::Format("the customer \"%s\" named by --open cannot be opened", name)
              : name.empty()    ? wxString("the own data cannot be opened")
                                : wxString::Format("the customer \"%s\" cannot be opened", name);
        break;
    }
    default:
        why = wxString::Format("the settings file \"%s\" cannot be loaded", CfgMainPath());
        break;
    }
    PrintErr(why + "; the program ended.");
    return ExitStartupStopped;
}

int EndSkippedAutostart(const TAutostartPlan& plan)
{
    switch (plan.m_Skip) {
    // ExitOk here, since the settings asked for nothing; every other skip gives ExitSwitchedOff.
    case AutostartSkipIgnoredStd:
        // The standard autostart that the settings say to ignore: nothing was asked for.
        PrintErr(wxString::Format("the standard autostart is ignored in the settings (\"%s\"); nothing was read out.",
                                  ShownLabel("Standard-Autostart ignorieren")));
        return ExitOk;
    case AutostartSkipNoKunde:
        PrintErr(wxString::Format("no customer is chosen for the automatic read-out (\"%s\" in \"%s\" with none "
                                  "ticked); nothing was read out.",
                                  ShownLabel("Nur die Ausgewählten"), AutostartMenuPath()));
        return ExitSwitchedOff;
    case AutostartSkipAllExcluded:
        PrintErr(wxString::Format("every customer is excluded from the automatic read-out (\"%s\" in \"%s\" with "
                                  "all of them ticked); nothing was read out.",
                                  ShownLabel("Alle, außer den Ausgewählten"), AutostartMenuPath()));
        return ExitSwitchedOff;
    default:
        PrintErr(wxString::Format("the automatic read-out is switched off in the settings (\"%s\" in \"%s\"); "
                                  "nothing was read out.",
                                  ShownLabel("Datenlogger auslesen:"), AutostartMenuPath()));
        return ExitSwitchedOff;
    }
}

void ReportPortalLoginMissing(const CStoredPortalLoginUse& use, const TDabrelAppData& data)
{
    // A login file that could not be used was named at start-up already.
    const int load = data.m_CfgPortal.GetLoadResult();
    // Prints only when the portal was asked without a login and the login file loaded or was
    // absent; other load results were reported at start-up.
    if (!use.WasAskedWithoutLogin() || (load != LoadOk && load != LoadMissing))
        return;
    PrintErr(wxString::Format("no portal login is stored in \"%s\": enter it in \"%s\" in a start with the window; "
                              "the customers read out through the portal failed.",
                              data.m_CfgPortal.GetPath(), BasicSettingsMenuPath()));
}

int EndAutostartRun(const CAutostart& runner, const TDabrelAppData& data)
{
    const wxString protocol = ProtocolPath(data.m_CfgMain.GetDataDir());
    const bool written = runner.IsProtocolWritten();
    if (!written)
        PrintProtocolError(data.m_CfgMain.GetDataDir(), runner.GetProtocolError());
    const wxArrayString& failed = runner.GetFailedKunden();
    if (!failed.empty()) {
        wxString names;
        for (const wxString& name : failed)
            names += (names.empty() ? "" : ", ") + name.Strip(wxString::leading);
        PrintErr(wxString::Format("automatic read-out: %zu of %d customers failed: %s", failed.size(),
                                  runner.GetAnzKunden(), names) +
                 (written ? wxString::Format(" (details in \"%s\").", protocol) : wxString(".")));
    }
    if (runner.GetKundenListErrno() != 0)
        PrintErr(wxString::Format("the customers' folder \"%s\" cannot be listed: %s; its customers were not read "
                                  "out",
                                  GetKundenRootDir(data.m_CfgMain.GetDataDir()),
                                  ErrnoText(runner.GetKundenListErrno())) +
                 (written ? wxString::Format(" (see \"%s\").", protocol) : wxString(".")));
    if (!written)
        return ExitProtocolFailed;
    // Precedence: an unwritten protocol gives ExitProtocolFailed even when customers failed; a
    // failed customer or an unlistable customers' folder gives ExitKundeFailed.
    return failed.empty() && runner.GetKundenListErrno() == 0 ? ExitOk : ExitKundeFailed;
}

int EndPowerOffFailed(int rc, const std::string& why, const TDabrelAppData& data)
{
    const wxString text =
        "the computer could not be switched off after the automatic read-out (" + wxString::FromUTF8(why) + ")";
    // With the protocol lost there is no result file to point to, and ExitProtocolFailed is kept
    // over ExitPowerOffFailed.
    if (rc == ExitProtocolFailed) {
        PrintErr(text + ".");
        return rc;
    }
    PrintErr(text + wxString::Format("; the read-out's result is in \"%s\".",
                                     ProtocolPath(data.m_CfgMain.GetDataDir())));
    return ExitPowerOffFailed;
}

void PrintNoDisplayError()
{
    wxString why = "neither DISPLAY nor WAYLAND_DISPLAY is set";
    // The first set variable is named, DISPLAY before WAYLAND_DISPLAY; when neither is set, the
    // default text stays.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* v = std::getenv(name);
        if (v && *v) {
            why = wxString::Format("%s=%s cannot be opened", name, wxString::FromUTF8(v));
            break;
        }
    }
    PrintErr("no display for the program's window: " + why + ".");
    std::fprintf(stderr, "Start it in a desktop session, or with scripts/run.sh (which starts a virtual display, "
                         "Xvfb); \"dabrel --auto\" runs the unattended read-out without a display.\n");
}

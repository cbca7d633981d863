/*
 * Carries out the logger menu commands by showing the matching dialogs or messages. Browser starts
 * go through a replaceable launcher slot, so tests can record the calls instead of starting a
 * browser. The slot's standard launcher calls LaunchWithStartEnvironment, which falls back to
 * wxLaunchDefaultBrowser when no desktop opener is found.
 */
#include "loggercommands.h"

#include "busycursor.h"
#include "interaction.h"
#include "launcher.h"
#include "lgrcommands.h"
#include "lgrstorkcfgdlg.h"
#include "loggerinfodlg.h"
#include "readoutdlg.h"
#include "setupdata.h"

#include <wx/intl.h>
#include <wx/utils.h>

namespace {

// Has the plain function signature that the fallback parameter needs.
bool LaunchDefaultBrowser(const wxString& url)
{
    return wxLaunchDefaultBrowser(url);
}

bool LaunchBrowser(const wxString& url)
{
    return LaunchWithStartEnvironment(url, LaunchDefaultBrowser);
}

// A function-local static: the slot exists from its first use, whether a command calls it or a
// test replaces it.
TLauncherSlot<const wxString&>& Launcher()
{
    static TLauncherSlot<const wxString&> launcher(LaunchBrowser);
    return launcher;
}

} // namespace

TBrowserLauncher SetBrowserLauncher(TBrowserLauncher launcher)
{
    // Returns the launcher that was in place, so a test can put it back; null restores
    // LaunchBrowser.
    return Launcher().Replace(std::move(launcher));
}

bool LoggerReadOut(wxWindow* frame, const CConfigMain& cfg, const TSetupFile& setupFile)
{
    CReadOutDlg dlg(frame, cfg, setupFile);
    return dlg.ShowModal() == wxID_OK;
}

void LoggerDelete(wxWindow* frame, const TSetupData& setup)
{
    if (!ConfirmDeleteLoggerData(frame))
        return;
    // Disables the program's windows while the deletion runs, so no other command can start in
    // between.
    wxWindowDisabler disabler;
    DeleteLoggerData(setup, frame);
}

void LoggerSettings(wxWindow* frame, TSetupData& setup)
{
    if (!CanEditLoggerSettings(setup)) {
        GetInteraction().Message(
            24, _("Der im Setup gewählte Logger hat keine spezifischen Geräteeinstellungen."),
            wxOK | wxICON_EXCLAMATION, frame);
        return;
    }
    CLgrStorkCfgDlg dlg(frame, &setup);
    // The dialog is shown only when reading the logger's configuration succeeded.
    if (dlg.ReadLgrCfg())
        dlg.ShowModal();
}

void LoggerWebUI(wxWindow* frame, const TSetupData& setup)
{
    wxString url;
    // An address that would not name the logger is not handed to the browser.
    if (!GetLoggerWebUrl(setup, url)) {
        GetInteraction().Message(164, _("Die Adresse der Web-Oberfläche des Loggers ist ungültig.\nBitte "
                                        "prüfen Sie die Seriennummer bzw. die IP-Adresse im Setup."),
                                 wxOK | wxICON_EXCLAMATION, frame);
        return;
    }
    bool started;
    {
        // The busy cursor ends with the block, before any error message is shown.
        TBusyCursor busy;
        started = Launcher()(url);
    }
    if (!started)
        GetInteraction().Message(113, _("Der Standard-Webbrowser des Computers konnte nicht gestartet werden."),
                                 wxOK | wxICON_EXCLAMATION, frame);
}

void LoggerInfo(wxWindow* frame, TSetupData& setup)
{
    CLoggerInfoDlg dlg(frame, &setup, false);
    dlg.ShowModal();
}

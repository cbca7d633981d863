// The commands of the main window's logger menu, for its handlers: each works on the
// open customer's setup; the handler pauses the current page's refresh around it.
#pragma once

#include <wx/string.h>

#include <functional>

class CConfigMain;
class TSetupData;
class TSetupFile;
class wxWindow;

// "Daten auslesen": the read-out dialog. True when it ended with success; the main
// window then refreshes its pages with the read-out flag.
bool LoggerReadOut(wxWindow* frame, const CConfigMain& cfg, const TSetupFile& setupFile);
// "Daten löschen": asks, then clears the memory of the logger on the setup's channel.
void LoggerDelete(wxWindow* frame, const TSetupData& setup);
// "Einstellungen...": the Stork settings dialog (read once), or message 1.024.
void LoggerSettings(wxWindow* frame, TSetupData& setup);
// "Web-Oberfläche...": the logger's web interface in the default browser.
void LoggerWebUI(wxWindow* frame, const TSetupData& setup);
// "Info...": the logger information, only shown.
void LoggerInfo(wxWindow* frame, TSetupData& setup);

// Starts the default browser with one address as its one argument; false when it
// could not be started. Tests put their own in place (null restores the default).
using TBrowserLauncher = std::function<bool(const wxString& url)>;
TBrowserLauncher SetBrowserLauncher(TBrowserLauncher launcher);

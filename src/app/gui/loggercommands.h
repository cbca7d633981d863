// The commands of the main window's logger menu, for its handlers: each works on the
// open customer's setup and pauses the current page's automatic refresh while it
// runs.
#pragma once

#include <wx/string.h>

#include <functional>

class CConfigMain;
class CMainPage;
class TSetupData;
class TSetupFile;
class wxWindow;

// Pauses a page's automatic refresh (page may be null) for as long as it lives.
class TAutoRefreshPause {
public:
    explicit TAutoRefreshPause(CMainPage* page);
    ~TAutoRefreshPause();
    TAutoRefreshPause(const TAutoRefreshPause&) = delete;
    TAutoRefreshPause& operator=(const TAutoRefreshPause&) = delete;

private:
    CMainPage* m_pPage;
};

// "Daten auslesen": the read-out dialog. True when it ended with success; the main
// window then refreshes its pages with the read-out flag.
bool LoggerReadOut(wxWindow* frame, CMainPage* page, const CConfigMain& cfg, const TSetupFile& setupFile);
// "Daten löschen": asks, then clears the memory of the logger on the setup's channel.
void LoggerDelete(wxWindow* frame, CMainPage* page, const TSetupData& setup);
// "Einstellungen...": the Stork settings dialog (read once), or message 1.024.
void LoggerSettings(wxWindow* frame, CMainPage* page, TSetupData& setup);
// "Web-Oberfläche...": the logger's web interface in the default browser.
void LoggerWebUI(wxWindow* frame, CMainPage* page, const TSetupData& setup);
// "Info...": the logger information, only shown.
void LoggerInfo(wxWindow* frame, CMainPage* page, TSetupData& setup);

// Starts the default browser with one address as its one argument; false when it
// could not be started. Tests put their own in place (null restores the default).
using TBrowserLauncher = std::function<bool(const wxString& url)>;
TBrowserLauncher SetBrowserLauncher(TBrowserLauncher launcher);

// The application object: the program's command line and start-up, and what it
// holds for the whole run (settings, portal login, language).
#pragma once

#include "startup.h"
#include "webportal.h"
#include "wxinteraction.h"

#include <wx/app.h>
#include <wx/intl.h>
#include <wx/log.h>

class CMainFrame;

class CDabrelApp : public wxApp, public TDabrelAppData {
public:
    // Sets libcurl up for the program's whole life, lends the portal channel the
    // login held here and answers the core's questions with the program's dialogs.
    CDabrelApp();
    ~CDabrelApp() override;

    // Notes when the window library could not open a display.
    bool Initialize(int& argc, wxChar** argv) override;
    bool OnInit() override;
    int OnExit() override;
    void OnInitCmdLine(wxCmdLineParser& parser) override;
    bool OnCmdLineParsed(wxCmdLineParser& parser) override;
    bool OnCmdLineError(wxCmdLineParser& parser) override;

    // The main window; null before it exists and in the automatic start modes.
    CMainFrame* m_pMainFrame = nullptr;
    wxLocale m_Locale;
    // Message boxes and dialogs of the windowless core.
    CWxInteraction m_Interaction;

private:
    // The automatic read-out with a display; ends the program afterwards. Its exit code.
    int RunAutostart();

public:
    // The exit code OnInit chose when it ended the program (an automatic start, a wrong
    // command line, a stopped start-up); -1 when it did not.
    static int GetInitExitCode() { return s_InitExitCode; }
    // The window library could not start: there is no display to show windows on.
    static bool NoDisplay() { return s_bNoDisplay; }

private:
    static int s_InitExitCode;
    static bool s_bNoDisplay;

    wxLogNull m_LogNull;
    CStoredPortalLoginUse m_PortalLoginUse;
    CInteraction* m_pPrevInteraction = nullptr;
};

// The running application object (wxTheApp); null while another application runs.
CDabrelApp* GetDabrelApp();

// The folder dialog of the data-folder question at start-up.
void RegisterStartupDialogs(CWxInteraction& ui);

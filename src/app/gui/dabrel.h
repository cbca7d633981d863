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
    // The automatic read-out with a display; ends the program afterwards.
    void RunAutostart();

public:
    // An automatic start ends from its start-up by design; the process still succeeded.
    static bool EndedAutomatically() { return s_bEndedAutomatically; }

private:
    static bool s_bEndedAutomatically;

    wxLogNull m_LogNull;
    TPortalLoginProvider m_PrevLoginProvider;
    CInteraction* m_pPrevInteraction = nullptr;
};

// The running application object (wxTheApp); null while another application runs.
CDabrelApp* GetDabrelApp();

// The folder dialog of the data-folder question at start-up.
void RegisterStartupDialogs(CWxInteraction& ui);

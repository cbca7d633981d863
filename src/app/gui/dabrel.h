// The application object. The program's start, command line and main window come
// with the application's own code; what stands here is what the channels and pages
// already rely on.
#pragma once

#include "configportal.h"
#include "webportal.h"
#include "wxinteraction.h"

#include <wx/app.h>

class CMainFrame;

class CDabrelApp : public wxApp {
public:
    // Sets libcurl up for the program's whole life, lends the portal channel the
    // login held here and answers the core's questions with the program's dialogs.
    CDabrelApp();
    ~CDabrelApp() override;

    // The main window; null before it exists and in the automatic start modes.
    CMainFrame* m_pMainFrame = nullptr;
    // The web-portal login, loaded at start-up and replaced by the basic settings.
    CConfigPortal m_CfgPortal;
    // Message boxes and dialogs of the windowless core.
    CWxInteraction m_Interaction;

private:
    TPortalLoginProvider m_PrevLoginProvider;
    CInteraction* m_pPrevInteraction = nullptr;
};

// The running application object (wxTheApp); null while another application runs.
CDabrelApp* GetDabrelApp();

#include "dabrel.h"

#include "readoutdialogs.h"

#include <curl/curl.h>

namespace {

// Read when the portal asks for a login, so a login changed meanwhile is the one used.
TPortalLogin LoginOfApp()
{
    const CDabrelApp* app = GetDabrelApp();
    if (!app)
        return TPortalLogin();
    return {app->m_CfgPortal.GetUser(), app->m_CfgPortal.GetPassword()};
}

} // namespace

CDabrelApp::CDabrelApp()
{
    curl_global_init(CURL_GLOBAL_ALL);
    m_PrevLoginProvider = SetPortalLoginProvider(LoginOfApp);
    RegisterReadOutDialogs(m_Interaction);
    m_pPrevInteraction = SetInteraction(&m_Interaction);
}

CDabrelApp::~CDabrelApp()
{
    SetInteraction(m_pPrevInteraction);
    SetPortalLoginProvider(std::move(m_PrevLoginProvider));
    curl_global_cleanup();
}

CDabrelApp* GetDabrelApp()
{
    return dynamic_cast<CDabrelApp*>(wxTheApp);
}

#include "mainpage.h"

void CMainPage::Activate(bool show)
{
    if (show)
        DoRefresh();
}

namespace {
CMainWindowServices* g_MainWindowServices = nullptr;
}

CMainWindowServices* GetMainWindowServices()
{
    return g_MainWindowServices;
}

CMainWindowServices* SetMainWindowServices(CMainWindowServices* services)
{
    CMainWindowServices* prev = g_MainWindowServices;
    g_MainWindowServices = services;
    return prev;
}

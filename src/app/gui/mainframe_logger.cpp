// Logger commands of the main window.
#include "mainframe.h"

#include "lgrcommands.h"
#include "loggercommands.h"
#include "startup.h"

void CMainFrame::OnLoggerReadOut(wxCommandEvent& event)
{
    m_LastCommand = event.GetId();
    // The menu item and the tool are disabled then, but a command may come by other means.
    if (!IsKundeWriteable())
        return;
    bool ok;
    {
        TAutoRefreshPause pause(GetCurrentMainPage());
        ok = LoggerReadOut(this, m_App.m_CfgMain, m_SetupFile);
    }
    if (ok)
        RefreshControls(REFRESH_READOUT);
}

void CMainFrame::OnLoggerDelete(wxCommandEvent& event)
{
    m_LastCommand = event.GetId();
    if (!IsKundeWriteable())
        return;
    TAutoRefreshPause pause(GetCurrentMainPage());
    LoggerDelete(this, m_SetupFile.m_SetupData);
}

void CMainFrame::OnUpdateLoggerSettings(wxUpdateUIEvent& event)
{
    // Writing the settings would disturb another program reading that logger.
    event.Enable(IsKundeWriteable() && CanEditLoggerSettings(m_SetupFile.m_SetupData));
}

void CMainFrame::OnLoggerSettings(wxCommandEvent& event)
{
    m_LastCommand = event.GetId();
    if (!IsKundeWriteable())
        return;
    TAutoRefreshPause pause(GetCurrentMainPage());
    LoggerSettings(this, m_SetupFile.m_SetupData);
}

void CMainFrame::OnUpdateLoggerWebUI(wxUpdateUIEvent& event)
{
    event.Enable(CanOpenLoggerWebUI(m_SetupFile.m_SetupData));
}

void CMainFrame::OnLoggerWebUI(wxCommandEvent& event)
{
    m_LastCommand = event.GetId();
    TAutoRefreshPause pause(GetCurrentMainPage());
    LoggerWebUI(this, m_SetupFile.m_SetupData);
}

void CMainFrame::OnLoggerInfo(wxCommandEvent& event)
{
    m_LastCommand = event.GetId();
    TAutoRefreshPause pause(GetCurrentMainPage());
    LoggerInfo(this, m_SetupFile.m_SetupData);
}

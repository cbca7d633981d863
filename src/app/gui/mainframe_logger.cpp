// Logger commands of the main window.
#include "mainframe.h"

void CMainFrame::OnLoggerReadOut(wxCommandEvent& event)
{
    m_LastCommand = event.GetId();
    TAutoRefreshPause pause(GetCurrentMainPage());
}

void CMainFrame::OnLoggerDelete(wxCommandEvent& event)
{
    m_LastCommand = event.GetId();
    TAutoRefreshPause pause(GetCurrentMainPage());
}

void CMainFrame::OnUpdateLoggerSettings(wxUpdateUIEvent& event)
{
    event.Enable(true);
}

void CMainFrame::OnLoggerSettings(wxCommandEvent& event)
{
    m_LastCommand = event.GetId();
    TAutoRefreshPause pause(GetCurrentMainPage());
}

void CMainFrame::OnUpdateLoggerWebUI(wxUpdateUIEvent& event)
{
    event.Enable(true);
}

void CMainFrame::OnLoggerWebUI(wxCommandEvent& event)
{
    m_LastCommand = event.GetId();
    TAutoRefreshPause pause(GetCurrentMainPage());
}

void CMainFrame::OnLoggerInfo(wxCommandEvent& event)
{
    m_LastCommand = event.GetId();
    TAutoRefreshPause pause(GetCurrentMainPage());
}

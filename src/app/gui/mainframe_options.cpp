// Options and help commands of the main window.
#include "mainframe.h"

#include "aboutdlg.h"

void CMainFrame::OnLanguage(wxCommandEvent& event)
{
    m_LastCommand = event.GetId();
}

void CMainFrame::OnGrundeinstellungen(wxCommandEvent& event)
{
    m_LastCommand = event.GetId();
    TAutoRefreshPause pause(GetCurrentMainPage());
}

void CMainFrame::OnAutostart(wxCommandEvent& event)
{
    m_LastCommand = event.GetId();
    TAutoRefreshPause pause(GetCurrentMainPage());
}

void CMainFrame::OnManual(wxCommandEvent& event)
{
    m_LastCommand = event.GetId();
    TAutoRefreshPause pause(GetCurrentMainPage());
}

void CMainFrame::OnAbout(wxCommandEvent& event)
{
    m_LastCommand = event.GetId();
    TAutoRefreshPause pause(GetCurrentMainPage());
    CAboutDlg dlg(this);
    dlg.ShowModal();
}

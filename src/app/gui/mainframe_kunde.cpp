// Customer and setup commands of the main window.
#include "mainframe.h"

void CMainFrame::OnKundeNew(wxCommandEvent& event)
{
    m_LastCommand = event.GetId();
    TAutoRefreshPause pause(GetCurrentMainPage());
}

void CMainFrame::OnKundeOpen(wxCommandEvent& event)
{
    m_LastCommand = event.GetId();
    TAutoRefreshPause pause(GetCurrentMainPage());
}

void CMainFrame::OnKundenVerw(wxCommandEvent& event)
{
    m_LastCommand = event.GetId();
    TAutoRefreshPause pause(GetCurrentMainPage());
}

void CMainFrame::OnSetup(wxCommandEvent& event)
{
    m_LastCommand = event.GetId();
    TAutoRefreshPause pause(GetCurrentMainPage());
}

// The customer dialog comes with the customer commands; until then the choice is
// cancelled, so opening stops with the file's message.
bool CMainFrame::ChooseOtherKunde(wxString& name)
{
    return false;
}

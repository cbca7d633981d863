// Export and print commands of the main window.
#include "mainframe.h"

void CMainFrame::OnExportCsv(wxCommandEvent& event)
{
    m_LastCommand = event.GetId();
    TAutoRefreshPause pause(GetCurrentMainPage());
}

void CMainFrame::OnPrint(wxCommandEvent& event)
{
    m_LastCommand = event.GetId();
    CMainPage* page = GetCurrentMainPage();
    if (!page || !page->CanPrint())
        return;
    TAutoRefreshPause pause(page);
    page->Print(&m_PrintDlgData);
}

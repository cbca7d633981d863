// Note commands of the main window and the note dialogs it keeps.
#include "mainframe.h"

void CMainFrame::OnNotizAdd(wxCommandEvent& event)
{
    m_LastCommand = event.GetId();
}

void CMainFrame::OnNotizenVerw(wxCommandEvent& event)
{
    m_LastCommand = event.GetId();
}

// The add-note dialog and the notes manager come with the notes; until then these
// two open nothing.
void CMainFrame::ShowNotizAddDlg(const TDatumUhrzeit& zeitp)
{
}

void CMainFrame::ShowNotizenVerwDlg(int notizIndex)
{
}

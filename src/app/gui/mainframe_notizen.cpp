// Note commands of the main window and the two modeless note dialogs it keeps.
#include "mainframe.h"

#include "notizeditdlg.h"
#include "notizenverwdlg.h"

#include <wx/toolbar.h>

void CMainFrame::OnNotizAdd(wxCommandEvent& event)
{
    m_LastCommand = event.GetId();
    TDatumUhrzeit heute;
    heute.Datum().Set(wxDateTime::Now());
    ShowNotizAddDlg(heute);
}

void CMainFrame::OnNotizenVerw(wxCommandEvent& event)
{
    m_LastCommand = event.GetId();
    ShowNotizenVerwDlg(-1);
}

void CMainFrame::ShowNotizAddDlg(const TDatumUhrzeit& zeitp)
{
    if (m_pNotizAddDlg) {
        m_pNotizAddDlg->SetFocus();
        return;
    }
    TNotiz notiz(zeitp);
    notiz.m_Uhrzeit.m_MSek = 0;
    m_pNotizAddDlg = new CNotizEditDlg(this, ID_NOTIZ_ADD_DLG, notiz, true);
    m_pNotizAddDlg->Show();
    UpdateNotizControls();
}

void CMainFrame::OnNotizAddDlgClosed(wxCommandEvent& event)
{
    if (!m_pNotizAddDlg)
        return;
    if (event.GetInt() == wxID_OK) {
        m_Notizen.Add(m_pNotizAddDlg->GetNotiz());
        RefreshControls(REFRESH_NOTIZEN);
    }
    m_pNotizAddDlg->Destroy();
    m_pNotizAddDlg = nullptr;
    UpdateNotizControls();
}

void CMainFrame::ShowNotizenVerwDlg(int notizIndex)
{
    if (m_pNotizenVerwDlg) {
        if (notizIndex != -1)
            m_pNotizenVerwDlg->SelectNotiz(notizIndex);
        m_pNotizenVerwDlg->SetFocus();
        return;
    }
    if (!GetToolBar() || !GetToolBar()->GetToolEnabled(ID_NOTIZEN_VERW))
        return;
    m_pNotizenVerwDlg = new CNotizenVerwDlg(this, &m_Notizen, &m_CfgWindow.NotizenVerwDlg());
    m_pNotizenVerwDlg->SetReadOnly(!IsKundeWriteable());
    if (notizIndex != -1)
        m_pNotizenVerwDlg->SelectNotiz(notizIndex);
    m_pNotizenVerwDlg->Show();
    UpdateNotizControls();
}

void CMainFrame::OnNotizenVerwDlgClosed(wxCommandEvent&)
{
    if (m_pNotizenVerwDlg)
        m_pNotizenVerwDlg->Destroy();
    m_pNotizenVerwDlg = nullptr;
    UpdateNotizControls();
}

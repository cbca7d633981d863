/*
 * Puts a compact list without a header into a sunken panel, and delays filling it while the panel
 * is hidden. RefreshNotizen empties a hidden list and marks a refresh as pending. The first
 * Show(true) after that fills the list once before the panel appears.
 */
#include "notizendsplpanel.h"

#include "mainpage.h"
#include "notizenlistctrl.h"

#include <wx/listctrl.h>
#include <wx/sizer.h>

CNotizenDsplPanel::CNotizenDsplPanel(wxWindow* parent, CNotizen* notizen)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_SUNKEN),
      m_pNotizen(notizen)
{
    m_pNotizenListCtrl = new CNotizenListCtrl(this, ID_LIST, notizen, true);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_pNotizenListCtrl, 1, wxEXPAND);
    SetSizer(sizer);
    m_pNotizenListCtrl->Bind(wxEVT_LIST_ITEM_ACTIVATED, &CNotizenDsplPanel::OnItemActivated, this);
}

CNotizenDsplPanel::~CNotizenDsplPanel() = default;

void CNotizenDsplPanel::RefreshNotizen()
{
    // A visible panel fills its list at once and repaints it.
    if (IsShown()) {
        m_pNotizenListCtrl->UpdateNotizen();
        m_pNotizenListCtrl->Refresh();
    } else {
        m_pNotizenListCtrl->ClearNotizen();
        m_bRefreshPending = true;
    }
}

bool CNotizenDsplPanel::Show(bool show)
{
    // Only the change from hidden to shown with a refresh pending fills the list. Showing an
    // already visible panel does nothing extra.
    if (show && !IsShown() && m_bRefreshPending) {
        m_bRefreshPending = false;
        m_pNotizenListCtrl->UpdateNotizen();
    }
    return wxPanel::Show(show);
}

void CNotizenDsplPanel::OnItemActivated(wxListEvent& event)
{
    // Without main window services, activating a note does nothing.
    if (CMainWindowServices* services = GetMainWindowServices())
        services->ShowNotizenVerwDlg(m_pNotizenListCtrl->GetSelectedNotiz());
}

// The compact notes list below a page's chart; its range is the range the chart
// shows. Activating a note opens the notes manager at it.
#pragma once

#include <wx/panel.h>

class CNotizen;
class CNotizenListCtrl;
class wxListEvent;

class CNotizenDsplPanel : public wxPanel {
public:
    enum { ID_LIST = 6209 };

    CNotizenDsplPanel(wxWindow* parent, CNotizen* notizen);
    ~CNotizenDsplPanel() override;

    // After the owner set m_pNotizenListCtrl->m_NotizenFilter or the notes changed.
    // A hidden panel empties its list and catches up when it is shown.
    void RefreshNotizen();
    bool Show(bool show = true) override;
    bool IsRefreshPending() const { return m_bRefreshPending; }

    CNotizenListCtrl* m_pNotizenListCtrl = nullptr;

private:
    void OnItemActivated(wxListEvent& event);

    CNotizen* m_pNotizen;
    bool m_bRefreshPending = false;
};

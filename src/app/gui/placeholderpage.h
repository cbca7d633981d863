// A page of the notebook whose own window has not come yet: it shows its title
// and applies refresh reasons like a real page, so the frame works around it.
#pragma once

#include "mainpage.h"

#include <wx/panel.h>

#include <vector>

class CPlaceholderPage : public wxPanel, public CMainPage {
public:
    CPlaceholderPage(wxWindow* parent, const wxString& title, bool canPrint);
    void DoRefresh() override;
    bool CanPrint() const override { return m_bCanPrint; }
    void EnableAutoRefresh(bool enable) override { m_AutoRefreshCalls.push_back(enable); }
    void Print(wxPrintDialogData*) override { ++m_Prints; }

    // What each refresh applied, and the pause/resume calls (tests read them).
    std::vector<int> m_Applied;
    std::vector<bool> m_AutoRefreshCalls;
    int m_Prints = 0;

private:
    bool m_bCanPrint;
};

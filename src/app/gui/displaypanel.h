// The current-values page of the main window: one sub-page per device of the open
// customer's setup, with the values a Grebe or Stork logger reports right now,
// asked for again every 30 seconds while the page is shown.
#pragma once

#include "aktmessw.h"
#include "devlist.h"
#include "fitlayout.h"
#include "mainpage.h"

#include <wx/panel.h>
#include <wx/scrolwin.h>
#include <wx/timer.h>

class CDevice;
class TBezDev;
class TMesswerte;
class TSetupFile;
class wxBookCtrlEvent;
class wxBoxSizer;
class wxChoicebook;
class wxListCtrl;
class wxStaticText;

class CDisplayDevPage : public wxPanel {
public:
    CDisplayDevPage(wxWindow* parent, CDevice* dev, TBezDev* bez, int devLogMode);

    void CreateControls();
    // Default and user designations of every value; the value column empty.
    void SetDsplBez();
    void ClearDsplMessw();
    // True when a value came wider than the value column was, which then widened.
    bool SetDsplMessw(const TMesswerte& messw);

    // Side by side when both groups fit into available pixels (the page's own border
    // included), else the digital group under the analog one, both sharing the height.
    // True when the arrangement changed; the page's minimum size follows it.
    bool Arrange(int available);
    TGroupsLayout GetLayout() const { return m_Layout; }

    wxListCtrl* GetListAna() const { return m_pListAna; }
    wxListCtrl* GetListDig() const { return m_pListDig; }

private:
    void ApplyLayout();
    // Each column as wide as its texts (own names up to a limit), the lists as wide as
    // their columns.
    void FitColumns();

    CDevice* m_pDev;
    TBezDev* m_pBezDev;
    int m_DevLogMode;
    wxListCtrl* m_pListAna = nullptr;
    wxListCtrl* m_pListDig = nullptr;
    wxBoxSizer* m_pSizer = nullptr;
    // The widest value text each list has shown, that its column keeps.
    int m_ValueTextAna = 0;
    int m_ValueTextDig = 0;
    TGroupsLayout m_Layout = TGroupsLayout::SideBySide;
};

class CDisplayPanel : public wxScrolledWindow, public CMainPage {
public:
    enum { ID_BOOK = 6140, ID_TIMER = 6141 };

    // setupFile: the main window's setup file of the open customer (not owned).
    CDisplayPanel(wxWindow* parent, TSetupFile* setupFile);
    ~CDisplayPanel() override;

    void DoRefresh() override;
    void Activate(bool active) override;
    void EnableAutoRefresh(bool enable) override;
    bool CanPrint() const override { return false; }
    void Print(wxPrintDialogData*) override {}

    wxChoicebook* GetBook() const { return m_pBook; }
    const TAktMesswTimer& GetRefresh() const { return m_Refresh; }
    bool IsTimerRunning() const { return m_Timer.IsRunning(); }
    // The refresh timer: its Notify() is one tick, for driving the page without waiting.
    wxTimer& GetTimer() { return m_Timer; }
    wxString GetStatusTxt() const;
    wxString GetLastUpdateTxt() const;

private:
    void CreateControls();
    void ReCreateDevPages();
    // Arranges the device pages for the page's width: every value and the device
    // choice within the window, without scrolling sideways where that is possible.
    void ArrangeDevPages();
    void OnSize(wxSizeEvent& event);
    void InitAutoRefresh();
    void UpdateStatusTxt();
    // One request; the next timer period in ms, 0 when the refresh stops.
    int UpdateMessw();
    CDisplayDevPage* DevPage(int i) const;
    void OnBookPageChanged(wxBookCtrlEvent& event);
    void OnTimer(wxTimerEvent& event);

    TSetupFile* m_pSetupFile;
    CDevList m_DevList;
    TAktMesswTimer m_Refresh;
    bool m_bReInitPending = false;
    wxTimer m_Timer;
    wxChoicebook* m_pBook = nullptr;
    wxStaticText* m_pTxtLastUpdate = nullptr;
    wxStaticText* m_pTxtStatus = nullptr;
};

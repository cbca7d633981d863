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

#include <array>
#include <utility>
#include <vector>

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
    // True when the values changed the room their columns need (the first values, or
    // one wider than its row showed before); the columns then follow.
    bool SetDsplMessw(const TMesswerte& messw);

    // Arranges the groups and the columns of the lists for a page available pixels wide
    // (its own border included) and height high inside: every row in view where that
    // is possible, a long list going on beside itself. True when the arrangement
    // changed; the page's minimum size follows it.
    bool Arrange(int available, int height);
    TGroupsLayout GetLayout() const { return m_Layout.groups; }
    const TValueListsLayout& GetListsLayout() const { return m_Layout; }

    wxListCtrl* GetListAna() const { return m_Ana.ctrl; }
    wxListCtrl* GetListDig() const { return m_Dig.ctrl; }
    // The values of a list (digital: the outputs), and what value i's cell col (0 the
    // default designation, 1 the user's, 2 the value) shows, its whole text, and where
    // it stands in the list's client area.
    int GetAnz(bool digital) const { return static_cast<int>(List(digital).texts.size()); }
    wxString GetText(bool digital, int i, int col) const;
    const wxString& GetWholeText(bool digital, int i, int col) const { return List(digital).texts[i][col]; }
    bool GetCellRect(bool digital, int i, int col, wxRect& rect) const;
    // The list shows that text shortened (then whole on hover).
    bool IsCut(bool digital, int i, int col) const;

private:
    // A list's texts, one row of three per value, and the columns it shows them in.
    struct TValueList {
        wxListCtrl* ctrl = nullptr;
        std::vector<std::array<wxString, 3>> texts;
        int columns = 1;
        // The widest value text each row has shown (0: none yet), that its column keeps.
        std::vector<int> valueWidths;
    };
    const TValueList& List(bool digital) const { return digital ? m_Dig : m_Ana; }
    // Where value i's text col stands: the list's row and column.
    static std::pair<int, int> CellOf(const TValueList& list, int i, int col);
    // Puts the texts into the list's rows in its columns.
    void Fill(TValueList& list);
    void ApplyLayout();
    // Each column as wide as its texts (names up to the layout's limits), the names
    // shortened to their cells, the lists as wide as their columns.
    void FitColumns();
    // Shows the designations col of list shortened to the cells they are in.
    void ShortenNames(TValueList& list, int col);
    // What the page puts around the lists' lines, in its font.
    TValueListsFrame Frame() const;
    // The widths of list's texts.
    TValueListShape Shape(const TValueList& list) const;
    // The text of the cell at at in lines (list's rows) as its tooltip when it is cut.
    void ShowCutText(const TValueList& list, wxWindow* lines, const wxPoint& at);
    int ScrollBarWidth(const wxListCtrl* list) const;
    int ColumnGap() const { return FromDIP(10); }

    CDevice* m_pDev;
    TBezDev* m_pBezDev;
    int m_DevLogMode;
    TValueList m_Ana;
    TValueList m_Dig;
    wxBoxSizer* m_pSizer = nullptr;
    TValueListsLayout m_Layout{TGroupsLayout::SideBySide, 1, 1, 0, 0, false};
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
    bool m_bArrangePending = false;
    wxTimer m_Timer;
    wxChoicebook* m_pBook = nullptr;
    wxStaticText* m_pTxtLastUpdate = nullptr;
    wxStaticText* m_pTxtStatus = nullptr;
};

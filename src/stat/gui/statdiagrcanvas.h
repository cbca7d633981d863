// The chart panel of the statistics page: paints the windowless chart double
// buffered, highlights the time point under the mouse, answers a few keys and prints
// the chart on one page.
#pragma once

#include "statchart.h"

#include <wx/bitmap.h>
#include <wx/font.h>
#include <wx/panel.h>

class wxDC;

// What the canvas asks of its page.
class CStatPageHost {
public:
    virtual ~CStatPageHost() = default;
    virtual void NextZeitraum() = 0;
    virtual void PrevZeitraum() = 0;
    virtual void UpdateToolGrid() = 0;
    // Ctrl+End and Ctrl+Home: the newest (oldest) day with data; nothing without
    // day files.
    virtual void GotoNewest() = 0;
    virtual void GotoOldest() = 0;
    // The x range's days for the notes panel, which reads its notes anew.
    virtual void SetNotizenZeitraum(const TDatum& first, const TDatum& last) = 0;
};

class CStatDiagrCanvas : public wxPanel {
public:
    CStatDiagrCanvas(wxWindow* parent, CStatPageHost* page);
    ~CStatDiagrCanvas() override;

    CStatChart& Chart() { return m_Chart; }
    const CStatChart& Chart() const { return m_Chart; }

    // 0 lengths, margins and font heights; 1 legend and layout; 2 layout.
    void SetDrawMembers(int what);
    // New graph attributes; the data are not ready until the next refresh.
    TStatGraphsAttribute* CreateGraphsAttribute(int n);
    // Before the page rebuilds the time points and loads.
    void BeginLoad();
    // 0 customer, 1 other profile, 2 other graphs, 3 other period of the same
    // resolution (y axis kept), 4 other resolution.
    void RefreshDiagr(int mode);
    void ShowGrid(bool show);
    void AutoScaleY();
    void ToggleLongNames();

    // What the window showed at its last paint: the chart and the hover overlay.
    const wxBitmap& GetScreenBuffer() const { return m_ScreenBuffer; }

    void DrawDiagr(wxDC& dc);
    // The screen layout scaled to the page; nothing before the first layout.
    void PrintDiagr(wxDC& dc, int margin = 0);

    int m_FontSizeTitel = 11;
    int m_FontSizeLegende = 9;
    int m_FontSizeAchse = 8;

private:
    wxFont Font(int size) const;
    void SetDrawRects(wxDC& dc);
    void LayoutOnClient();
    void DrawAxes(wxDC& dc);
    void DrawGrid(wxDC& dc);
    void DrawBars(wxDC& dc, int iZp);
    void InitLegend();
    void DrawLegend(wxDC& dc);
    void DrawInfoBoxData(wxDC& dc);
    void DrawInfoBox(wxDC& dc);
    void DrawHighlight(wxDC& dc);
    void Repaint();

    void OnSize(wxSizeEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnSetFocus(wxFocusEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeaveWindow(wxMouseEvent& event);
    void OnKeyDown(wxKeyEvent& event);

    CStatChart m_Chart;
    CStatPageHost* m_pPage;
    bool m_bDirty = true;
    wxBitmap m_ChartBitmap;
    wxBitmap m_ScreenBuffer;
    wxBitmap m_BoxBitmap;
};

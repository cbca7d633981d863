// The diagram window: hands mouse and keys to the diagram model and paints what it
// computes, on the screen and on a printer's DC.
#pragma once

#include "diagrview.h"

#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/font.h>
#include <wx/panel.h>

class wxDC;

// Draws the model's geometry with the DC's current pen and brush; thick polylines as
// shifted one-pixel polylines, long ones in pieces.
class CDcDiagrPainter : public CDiagrPainter {
public:
    // Points per piece: far fewer and the calls cost more than the stroking saves.
    static constexpr size_t PiecePoints = 200;

    explicit CDcDiagrPainter(wxDC& dc) : m_Dc(dc) {}
    void Line(int x1, int y1, int x2, int y2) override { m_Dc.DrawLine(x1, y1, x2, y2); }
    void Lines(const std::vector<TPoint>& p) override;
    void Rect(int x, int y, int w, int h) override { m_Dc.DrawRectangle(x, y, w, h); }

private:
    wxDC& m_Dc;
};

class CMesswDiagrCanvas : public wxPanel {
public:
    CMesswDiagrCanvas(wxWindow* parent, CDiagrHost* host);
    ~CMesswDiagrCanvas() override;

    CDiagrView& View() { return m_View; }
    const CDiagrView& View() const { return m_View; }

    // Lengths, fonts and text metrics for this window's resolution.
    void SetDrawMembers();
    // Legend width (after new graphs data or names) and the rectangles.
    void SetLegendWidth();
    // After a model operation: repaints what it marked.
    void Sync();
    void ShowCursor(bool show);
    void RefreshDiagr(int mode);

    void DrawDiagr(wxDC& dc);
    void DrawNotizen(wxDC& dc);
    void DrawCursor(wxDC& dc);
    // The diagram as on the screen, scaled to the DC's page within margin (device
    // units), its texts no wider than on the screen.
    void PrintDiagr(wxDC& dc, int margin = 0);

    // Font point sizes: title, cursor date, values and legend, axis labels.
    int m_FontSizeTitel = 11;
    int m_FontSizeDatum = 9;
    int m_FontSizeWerte = 9;
    int m_FontSizeAchse = 8;

private:
    wxFont Font(int size, bool bold = false) const;
    // The factor for the print's font sizes that keeps its texts as wide as here.
    double PrintFontFactor(wxDC& dc);
    void DrawLegends(wxDC& dc);
    void DrawGrid(wxDC& dc, const std::vector<TXTick>& xt, const std::vector<TYTick>& yt);
    void DrawAxes(wxDC& dc, const std::vector<TXTick>& xt, const std::vector<TYTick>& yt);

    void OnSize(wxSizeEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnMouse(wxMouseEvent& event);
    void OnWheel(wxMouseEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);

    CDiagrView m_View;
    CDiagrHost* m_pHost;
    wxBitmap m_DiagrImage;
    wxBitmap m_WindowImage;
    double m_FontFactor = 1;  // below 1 while printing only
};

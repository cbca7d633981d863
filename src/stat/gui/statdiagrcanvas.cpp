/*
 * Draws the statistics bar chart held in m_Chart into a panel and routes mouse, focus and key
 * events back to the chart and the host page. The chart is painted into m_ChartBitmap only while
 * m_bDirty is set; each paint copies it into m_ScreenBuffer and draws the hover highlight and info
 * box over the copy, so hovering never redraws the whole chart. Layout needs font metrics:
 * SetDrawMembers(0) passes lengths and font heights, LayoutOnClient the rectangles. Data, scale
 * and name changes lay out again, and every change marks the bitmap dirty and repaints at once.
 */
#include "statdiagrcanvas.h"

#include "printpage.h"
#include "statlegend.h"
#include "wxrgb.h"

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>
#include <wx/utils.h>

#include <algorithm>
#include <cmath>

namespace {

const wxColour Background(235, 235, 235);
const wxColour GridColour(100, 100, 100);

wxRect ToWx(const TStatRect& r)
{
    return wxRect(r.x, r.y, r.w, r.h);
}

// A graph without attributes or without a colour is drawn black.
wxColour GraphColour(const TStatGraphAttr* a)
{
    return a && a->m_Colour ? ToWxColour(*a->m_Colour) : *wxBLACK;
}

// Draws the x axis's ticks and label rows with the pen and font selected.
void DrawSkalX(wxDC& dc, const CStatSkalX& x)
{
    int first = 0, last = 0;
    // Nothing is drawn when the axis reports no labelled range.
    if (!x.GetLabelledRange(first, last))
        return;
    for (int i = first; i <= last; i += x.m_LabelStep) {
        const int l = x.SlotLeft(i), r = x.SlotRight(i);
        dc.DrawLine(l, x.m_AxisY, l, x.m_AxisY + x.m_TickLen);
        // With a label step above 1 a slot's right edge gets a tick as well, except for the last
        // slot.
        if (x.m_LabelStep != 1 && i != x.m_AnzZp - 1)
            dc.DrawLine(r, x.m_AxisY, r, x.m_AxisY + x.m_TickLen);
        const int cx = l + (r - l) / 2;
        for (int row = 0; row < x.AnzRows(); ++row) {
            const wxArrayString& texts = x.m_Rows[row];
            const int y = x.m_AxisY + x.m_LabelOffset + row * (x.m_LabelHeight + x.m_RowGap);
            // A row holding one text per slot centres each text under its slot; a row of a single
            // text is drawn once, at the first labelled slot, centred under the whole axis width.
            if (texts.size() > 1 && size_t(i) < texts.size()) {
                dc.DrawText(texts[i], cx - dc.GetTextExtent(texts[i]).x / 2, y);
            } else if (texts.size() == 1 && i == first) {
                dc.DrawText(texts[0], x.m_Left + (x.m_AxisWidth - dc.GetTextExtent(texts[0]).x) / 2, y);
            }
        }
    }
}

// Draws the y axis's ticks and labels with the pen and font selected.
void DrawSkalY(wxDC& dc, const CStatSkalY& y)
{
    for (int64_t v : y.GetLabelValues()) {
        // Label values are in display units; multiplied by the divisor they become the values GetY
        // maps to a pixel row.
        const int row = y.GetY(v * y.GetDivisor());
        dc.DrawLine(y.m_Left - y.m_TickLen, row, y.m_Left, row);
        const wxString text = y.GetValTxtEh(v);
        const int tx = y.m_Left - y.m_TickLen - y.m_LabelDist - dc.GetTextExtent(text).x;
        const int ty = row - y.m_LabelHeight / 2;
        // The tick is always drawn, but its label only if it fits within the plot height widened
        // by the overhangs allowed above and below.
        if (ty + y.m_LabelHeight <= y.m_Bottom + y.m_OverhangBelow && ty >= y.m_Bottom - y.m_Height + 1 - y.m_OverhangAbove)
            dc.DrawText(text, tx, ty);
    }
}

} // namespace

CStatDiagrCanvas::CStatDiagrCanvas(wxWindow* parent, CStatPageHost* page)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
              wxBORDER_SUNKEN | wxWANTS_CHARS | wxFULL_REPAINT_ON_RESIZE, "panel"),
      m_pPage(page)
{
    // Together with the empty erase handler this leaves every pixel to OnPaint, so the background
    // is never erased separately before painting.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // The chart needs its lengths and font heights before any layout can be computed.
    SetDrawMembers(0);
    Bind(wxEVT_SIZE, &CStatDiagrCanvas::OnSize, this);
    Bind(wxEVT_PAINT, &CStatDiagrCanvas::OnPaint, this);
    Bind(wxEVT_ERASE_BACKGROUND, [](wxEraseEvent&) {});
    Bind(wxEVT_SET_FOCUS, &CStatDiagrCanvas::OnSetFocus, this);
    Bind(wxEVT_MOTION, &CStatDiagrCanvas::OnMotion, this);
    Bind(wxEVT_LEFT_DOWN, &CStatDiagrCanvas::OnLeftDown, this);
    Bind(wxEVT_LEAVE_WINDOW, &CStatDiagrCanvas::OnLeaveWindow, this);
    Bind(wxEVT_KEY_DOWN, &CStatDiagrCanvas::OnKeyDown, this);
}

CStatDiagrCanvas::~CStatDiagrCanvas() = default;

wxFont CStatDiagrCanvas::Font(int size) const
{
    return wxFont(wxFontInfo(size).Family(wxFONTFAMILY_SWISS));
}

// Case 0 measures lengths and fonts on the screen; cases 1 and 2 both lay out the rectangles; any
// other value only asserts.
void CStatDiagrCanvas::SetDrawMembers(int what)
{
    wxClientDC dc(this);
    switch (what) {
    case 0: {
        const double scale = GetContentScaleFactor();
        const wxSize ppi = dc.GetPPI();
        m_Chart.SetDrawLengths(
            TStatLengths::FromPpi(StatPixelsPerInch(ppi.x, scale), StatPixelsPerInch(ppi.y, scale)));
        dc.SetFont(Font(m_FontSizeTitel));
        const int titleH = dc.GetCharHeight();
        dc.SetFont(Font(m_FontSizeAchse));
        // The title height is measured in the title font, then the axis font gives label height,
        // character width and the width of four digits.
        m_Chart.SetFontHeights(titleH, dc.GetCharHeight(), dc.GetCharWidth(), dc.GetTextExtent("0000").x);
        break;
    }
    case 1:
    case 2:
        SetDrawRects(dc);
        break;
    default:
        wxFAIL_MSG("Assert failure");
        break;
    }
}

TStatGraphsAttribute* CStatDiagrCanvas::CreateGraphsAttribute(int n)
{
    return m_Chart.CreateGraphsAttribute(n);
}

void CStatDiagrCanvas::BeginLoad()
{
    m_Chart.BeginLoad();
}

void CStatDiagrCanvas::SetDrawRects(wxDC& dc)
{
    TStatLayoutMetrics metrics;
    dc.SetFont(Font(m_FontSizeAchse));
    metrics.labelHeight = dc.GetCharHeight();
    metrics.labelWidth = [&dc](const wxString& s) { return dc.GetTextExtent(s).x; };
    // The legend's metrics in its own font; the text widths are measured at once.
    wxMemoryDC legendDc;
    // A memory DC measures text only with a bitmap selected; creating the probe at the window's
    // DPI scale lets the legend measure as the window would.
    wxBitmap probe;
    probe.CreateWithDIPSize(10, 10, GetDPIScaleFactor());
    legendDc.SelectObject(probe);
    legendDc.SetFont(Font(m_FontSizeLegende));
    metrics.legend = DcTextMeasure(legendDc);
    const wxSize size = dc.GetSize();
    m_Chart.SetDrawRects(size.x, size.y, metrics);
}

void CStatDiagrCanvas::LayoutOnClient()
{
    wxClientDC dc(this);
    SetDrawRects(dc);
}

void CStatDiagrCanvas::Repaint()
{
    Refresh(false);
    Update();
}

void CStatDiagrCanvas::RefreshDiagr(int mode)
{
    // Only modes 0 to 4 reach the chart.
    if (mode < 0 || mode > 4) {
        wxFAIL_MSG("Assert failure");
        return;
    }
    const bool setX = m_Chart.RefreshData(mode);
    const TStatGraphsAttribute* g = m_Chart.Graphs();
    // When RefreshData returns true and there is at least one point, the page's notes get the span
    // from the first point's start to the last point's end.
    if (setX && g && g->GetZeitpArr().AnzZeitp() > 0 && m_pPage) {
        const TStatZeitpArr& arr = g->GetZeitpArr();
        m_pPage->SetNotizenZeitraum(arr.Zeitp(0)->m_ZeitraumBeg, arr.Zeitp(arr.AnzZeitp() - 1)->m_ZeitraumEnd);
    }
    InitLegend();
    LayoutOnClient();
    // The points may have moved under the mouse, so hover is tested again; setting m_iBoxed to -1
    // forces the info box to be rebuilt on the next paint.
    const wxPoint p = ScreenToClient(wxGetMousePosition());
    m_Chart.HitTestZeitp(p.x, p.y);
    m_Chart.m_iBoxed = -1;
    m_bDirty = true;
    Repaint();
}

void CStatDiagrCanvas::ShowGrid(bool show)
{
    m_Chart.m_bGrid = show;
    m_bDirty = true;
    Repaint();
}

void CStatDiagrCanvas::AutoScaleY()
{
    // When AutoScaleY returns false, nothing is laid out or repainted.
    if (!m_Chart.AutoScaleY())
        return;
    LayoutOnClient();
    m_bDirty = true;
    Repaint();
}

void CStatDiagrCanvas::ToggleLongNames()
{
    // The name length changes legend and info box texts, so the legend is rebuilt and laid out
    // again and the box is rebuilt on the next paint.
    m_Chart.m_bLongNames = !m_Chart.m_bLongNames;
    m_Chart.m_iBoxed = -1;
    InitLegend();
    LayoutOnClient();
    m_bDirty = true;
    Repaint();
}

void CStatDiagrCanvas::InitLegend()
{
    m_Chart.m_Legend.Init(m_Chart.Graphs(), m_Chart.m_bLongNames);
}

// --- drawing ------------------------------------------------------------------------------

void CStatDiagrCanvas::DrawDiagr(wxDC& dc)
{
    // With a graphics context, antialiasing is switched off so bar edges and thin lines are drawn
    // unblended.
    if (wxGraphicsContext* gc = dc.GetGraphicsContext())
        gc->SetAntialiasMode(wxANTIALIAS_NONE);
    const CStatChart& c = m_Chart;
    if (!c.m_Titel.empty()) {
        dc.SetFont(Font(m_FontSizeTitel));
        dc.SetTextForeground(*wxBLACK);
        dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        const wxRect r = ToWx(c.m_TitleRect);
        wxDCClipper clip(dc, r);
        const wxSize ext = dc.GetTextExtent(c.m_Titel);
        // A title narrower than its rectangle is centred, a wider one starts at the left edge and
        // is clipped; either way it sits on the rectangle's bottom.
        const int x = ext.x < r.width ? r.x + (r.width - ext.x) / 2 : r.x;
        dc.DrawText(c.m_Titel, x, r.y + r.height - ext.y);
    }
    const TStatRect& p = c.m_PlotRect;
    // The plot is drawn only when its rectangle has size: grid first, then all bars (-1), then
    // frame and axes on top.
    if (p.w > 1 && p.h > 0) {
        if (c.m_bGrid)
            DrawGrid(dc);
        DrawBars(dc, -1);
        dc.SetPen(wxPen(*wxBLACK, c.Lengths().line));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawRectangle(ToWx(p));
        DrawAxes(dc);
    }
    dc.SetFont(Font(m_FontSizeLegende));
    DrawLegend(dc);
}

void CStatDiagrCanvas::DrawAxes(wxDC& dc)
{
    dc.SetPen(wxPen(*wxBLACK, m_Chart.Lengths().line));
    dc.SetFont(Font(m_FontSizeAchse));
    dc.SetTextForeground(*wxBLACK);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    DrawSkalX(dc, m_Chart.m_SkalX);
    DrawSkalY(dc, m_Chart.m_SkalY);
}

void CStatDiagrCanvas::DrawGrid(wxDC& dc)
{
    const int w = m_Chart.Lengths().grid;
    // Grid widths below 2 are drawn dotted at that width, wider ones solid at half the width; a
    // width of 3 gives a solid 1-pixel pen.
    dc.SetPen(w < 2 ? wxPen(GridColour, w, wxPENSTYLE_DOT) : wxPen(GridColour, w / 2));
    const CStatSkalY& y = m_Chart.m_SkalY;
    const TStatRect& p = m_Chart.m_PlotRect;
    for (int64_t v : y.GetLabelValues()) {
        const int row = y.GetY(v * y.GetDivisor());
        dc.DrawLine(p.x, row, p.x + p.w, row);
    }
}

void CStatDiagrCanvas::DrawBars(wxDC& dc, int iZp)
{
    const CStatBars* bars = m_Chart.m_Bars.Bars();
    const TStatGraphsAttribute* graphs = m_Chart.Graphs();
    if (!bars || !graphs)
        return;
    wxDCClipper clip(dc, ToWx(bars->GetPlotRect()));
    // An iZp of -1 draws every point, otherwise only that point; the clipper keeps bars inside the
    // bars' plot rectangle.
    const int from = iZp < 0 ? 0 : iZp, to = iZp < 0 ? bars->AnzZeitp() - 1 : std::min(iZp, bars->AnzZeitp() - 1);
    for (int g = 0; g < graphs->AnzGraphs(); ++g) {
        const wxColour col = GraphColour(graphs->Graph(g));
        dc.SetPen(wxPen(col, 1));
        dc.SetBrush(wxBrush(col));
        for (int i = from; i <= to; ++i) {
            const std::vector<TStatBar>& list = bars->List(i).m_Bars;
            // Bars that are not summable or have no height are skipped, and a point with fewer
            // bars than graphs lacks the rest.
            if (g < int(list.size()) && CStatBars::IsSummable(list[g]) && list[g].m_Rect.h > 0)
                dc.DrawRectangle(ToWx(list[g].m_Rect));
        }
    }
    // s is 3.5 mm in pixels, since an inch is 25.4 mm; at 96 PPI, 96 × 35 / 254 gives 13.
    const int s = int(std::lround(dc.GetPPI().y)) * 35 / 254;
    // Each overflow mark is a white box with a black triangle drawn on it.
    for (const TStatOverflowMark& m : bars->GetOverflowMarks(iZp, s)) {
        dc.SetPen(*wxWHITE_PEN);
        dc.SetBrush(*wxWHITE_BRUSH);
        dc.DrawRectangle(ToWx(m.box));
        dc.SetPen(*wxBLACK_PEN);
        dc.SetBrush(*wxBLACK_BRUSH);
        const wxPoint tri[3] = {{m.triangle[0], m.triangle[1]}, {m.triangle[2], m.triangle[3]},
                                {m.triangle[4], m.triangle[5]}};
        dc.DrawPolygon(3, tri);
    }
    // The DC is left without the pens and brushes set here.
    dc.SetPen(wxNullPen);
    dc.SetBrush(wxNullBrush);
}

void CStatDiagrCanvas::DrawLegend(wxDC& dc)
{
    dc.SetTextForeground(*wxBLACK);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    ::DrawLegend(dc, m_Chart.m_Legend);
}

void CStatDiagrCanvas::DrawInfoBoxData(wxDC& dc)
{
    CStatChart& c = m_Chart;
    // Content and bitmap of the box are rebuilt only when the hovered point differs from the one
    // last built; setting m_iBoxed to -1 elsewhere forces a rebuild.
    if (c.m_iHover != c.m_iBoxed) {
        c.m_InfoBox.Init(c.Graphs(), c.m_bLongNames);
        c.m_Bars.SetInfoBoxData(c.m_iHover, c.m_InfoBox);
        m_BoxBitmap = CreateInfoBoxBitmap(c.m_InfoBox, Font(m_FontSizeLegende), GetDPIScaleFactor());
        c.m_iBoxed = c.m_iHover;
    }
    const CStatSkalX& x = c.m_SkalX;
    // The position is computed on every paint from the slot and the mouse's y, so the box follows
    // the mouse without being rebuilt.
    const TStatPoint pos = PlaceInfoBox(x.SlotLeft(c.m_iHover), x.m_SlotWidth, c.m_MouseY, c.m_InfoBox.m_Width,
                                        c.m_InfoBox.m_Height, c.m_PlotRect);
    dc.DrawBitmap(m_BoxBitmap, pos.x, pos.y);
}

void CStatDiagrCanvas::DrawHighlight(wxDC& dc)
{
    const CStatChart& c = m_Chart;
    const int i = c.m_iHover;
    const TStatRect& p = c.m_PlotRect;
    const int l = c.m_SkalX.SlotLeft(i), r = c.m_SkalX.SlotRight(i);
    dc.SetPen(*wxWHITE_PEN);
    dc.SetBrush(*wxWHITE_BRUSH);
    // The hovered slot is blanked in white, edged with grid-style lines, and its grid and bars are
    // redrawn clipped to it.
    dc.DrawRectangle(l, p.y, r - l + 1, p.h);
    const int w = c.Lengths().grid;
    dc.SetPen(w < 2 ? wxPen(GridColour, w, wxPENSTYLE_DOT) : wxPen(GridColour, w / 2));
    dc.DrawLine(l, p.y, l, p.y + p.h - 1);
    dc.DrawLine(r, p.y, r, p.y + p.h - 1);
    wxDCClipper clip(dc, wxRect(l, p.y, r - l + 1, p.h));
    if (c.m_bGrid)
        DrawGrid(dc);
    DrawBars(dc, i);
}

void CStatDiagrCanvas::DrawInfoBox(wxDC& dc)
{
    // Highlight and box appear only while the canvas has the focus and a point is hovered over a
    // chart that can be laid out and has bars.
    if (!HasFocus() || m_Chart.m_iHover < 0 || !m_Chart.CanLayout() || !m_Chart.m_Bars.HasBars())
        return;
    DrawHighlight(dc);
    DrawInfoBoxData(dc);
}

void CStatDiagrCanvas::PrintDiagr(wxDC& dc, int margin)
{
    const wxSize page = dc.GetSize();
    // Inside the page's margins, so that its right-hand texts stay whole.
    const TPrintPlacement at = TPrintPage::Place(m_Chart.m_LayoutW, m_Chart.m_LayoutH, page.x, page.y, margin);
    // A canvas never laid out has nothing to scale.
    if (at.scale <= 0 || m_Chart.m_bDataNotReady)
        return;
    // Origin and user scale map the chart's layout size onto the area placed on the page.
    dc.SetMapMode(wxMM_TEXT);
    dc.SetDeviceOrigin(at.x, at.y);
    dc.SetUserScale(at.scale, at.scale);
    // Font sizes are multiplied by the DPI scale factor for printing and restored afterwards; a
    // size of 10 at factor 1.5 prints at 15.
    const double f = GetDPIScaleFactor();
    const int old[3] = {m_FontSizeTitel, m_FontSizeLegende, m_FontSizeAchse};
    m_FontSizeTitel = int(old[0] * f);
    m_FontSizeLegende = int(old[1] * f);
    m_FontSizeAchse = int(old[2] * f);
    DrawDiagr(dc);
    m_FontSizeTitel = old[0];
    m_FontSizeLegende = old[1];
    m_FontSizeAchse = old[2];
}

// --- events -------------------------------------------------------------------------------

void CStatDiagrCanvas::OnSize(wxSizeEvent& event)
{
    // Skipped by the chart while the loader runs: the bars may not match the points.
    LayoutOnClient();
    // The two bitmaps are recreated in DIPs at the new size; an empty client area keeps the old
    // ones and leaves m_bDirty unchanged.
    const wxSize size = GetClientSize();
    if (size.x > 0 && size.y > 0) {
        const double scale = GetDPIScaleFactor();
        m_ChartBitmap.CreateWithDIPSize(wxSize(size.x, size.y) / scale, scale);
        m_ScreenBuffer.CreateWithDIPSize(wxSize(size.x, size.y) / scale, scale);
        m_bDirty = true;
    }
    event.Skip();
}

void CStatDiagrCanvas::OnPaint(wxPaintEvent&)
{
    const wxSize size = GetClientSize();
    // wxWidgets needs a paint DC in every paint handler, even when nothing is drawn.
    if (!m_ChartBitmap.IsOk() || !m_ScreenBuffer.IsOk() || size.x < 1 || size.y < 1) {
        wxPaintDC dc(this);
        return;
    }
    if (m_bDirty) {
        wxMemoryDC mdc(m_ChartBitmap);
        mdc.SetBrush(wxBrush(Background));
        mdc.SetPen(*wxTRANSPARENT_PEN);
        // The fill reaches two pixels past every edge, covering the whole bitmap.
        mdc.DrawRectangle(-2, -2, size.x + 4, size.y + 4);
        if (!m_Chart.m_bDataNotReady)
            DrawDiagr(mdc);
        // While the data is not ready the bitmap stays dirty, so the chart is drawn on the first
        // paint after it becomes ready.
        m_bDirty = m_Chart.m_bDataNotReady;
    }
    {
        // The cached chart is copied so the overlay never touches it; the inner scope releases
        // both bitmaps from their memory DCs before the buffered DC uses m_ScreenBuffer.
        wxMemoryDC src(m_ChartBitmap);
        wxMemoryDC dst(m_ScreenBuffer);
        dst.Blit(0, 0, size.x, size.y, &src, 0, 0);
    }
    // The overlay is drawn into m_ScreenBuffer, which the buffered DC copies to the window when it
    // goes out of scope.
    wxBufferedPaintDC dc(this, m_ScreenBuffer);
    if (!m_Chart.m_bDataNotReady)
        DrawInfoBox(dc);
}

void CStatDiagrCanvas::OnSetFocus(wxFocusEvent&)
{
    // Testing the point under the mouse on focus shows the box without waiting for a mouse move.
    const wxPoint p = ScreenToClient(wxGetMousePosition());
    m_Chart.HitTestZeitp(p.x, p.y);
    Repaint();
}

void CStatDiagrCanvas::OnMotion(wxMouseEvent& event)
{
    // A repaint happens only when HitTestZeitp returns true.
    if (m_Chart.HitTestZeitp(event.GetX(), event.GetY()))
        Repaint();
    event.Skip();
}

void CStatDiagrCanvas::OnLeftDown(wxMouseEvent& event)
{
    // GTK does not focus a panel on a click by itself; the box needs the focus.
    if (!HasFocus())
        SetFocus();
    event.Skip();
}

void CStatDiagrCanvas::OnLeaveWindow(wxMouseEvent& event)
{
    // A repaint happens only when LeaveWindow returns true.
    if (m_Chart.LeaveWindow())
        Repaint();
    event.Skip();
}

void CStatDiagrCanvas::OnKeyDown(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    const bool plain = event.GetModifiers() == wxMOD_NONE;
    // A, G and L count only without modifiers; End, Home, Up and Down are taken with any, so End
    // and Home without Ctrl are consumed but do nothing.
    const bool handled = (plain && (key == 'A' || key == 'G' || key == 'L')) || key == WXK_END ||
                         key == WXK_HOME || key == WXK_UP || key == WXK_DOWN;
    if (!handled) {
        event.Skip();
        return;
    }
    // Before the first refresh there is nothing to act on.
    if (!m_Chart.HasRefreshed() || !m_pPage)
        return;
    switch (key) {
    case 'A':
        AutoScaleY();
        break;
    case 'G':
        ShowGrid(!m_Chart.m_bGrid);
        // The page's grid tool is updated to match the toggled state.
        m_pPage->UpdateToolGrid();
        break;
    case 'L':
        ToggleLongNames();
        break;
    case WXK_END:
        if (event.ControlDown())
            m_pPage->GotoNewest();
        break;
    case WXK_HOME:
        if (event.ControlDown())
            m_pPage->GotoOldest();
        break;
    case WXK_UP:
        // Up moves to the next period, Down to the previous one.
        m_pPage->NextZeitraum();
        break;
    case WXK_DOWN:
        m_pPage->PrevZeitraum();
        break;
    }
}

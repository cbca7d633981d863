/*
 * Draws a measured-value diagram in a panel and turns the panel's mouse, wheel and key events into
 * calls on its CDiagrView (m_View), which holds the layout, the cursor and the drag state. After
 * each event, Sync asks for a repaint when the view has set m_bRedraw or m_bRefresh. Painting has
 * two layers. The full diagram (title, digital bands, grid, analog graphs, frames, axes and
 * legends) is redrawn into m_DiagrImage only while m_bRedraw is set. Every paint copies that image
 * into m_WindowImage and draws the cursor, the note markers and the drag band on top, so moving
 * the cursor does not redraw the graphs. Printing runs the same drawing code on the printer's DC,
 * with a user scale and font sizes adjusted for the page.
 */
#include "messwdiagrcanvas.h"

#include "printpage.h"
#include "wxrgb.h"

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>

#include <algorithm>

namespace {

// Fills the whole diagram image before each full redraw; GridColour is the grey of the dotted or
// solid grid lines.
const wxColour Background(235, 235, 235);
const wxColour GridColour(100, 100, 100);

// A graph with no colour set is drawn and labelled in black.
wxColour GraphColour(const TGraphAttr& g)
{
    return g.m_bColourSet ? ToWxColour(g.m_Colour) : *wxBLACK;
}

// Lines of a pen drawn at many places. A dotted line costs cairo a polygon per dot,
// most of a redraw for the grid; on a bitmap each shape of line is therefore drawn
// once into a masked stamp and copied to its places: the same pixels, since the dots
// start at the line's start and the places differ by whole pixels. Other DCs (the
// printer's) get the lines themselves.
class TLineStamps {
public:
    // Stamping is used only for a non-solid pen on a memory DC with unit user and content scale
    // and both origins at zero. In any other case a copied stamp could land on different pixels
    // than a drawn line, so m_Gc stays null and Line draws directly. The pen is set on the DC
    // either way, because the direct path needs it.
    TLineStamps(wxDC& dc, const wxPen& pen) : m_Dc(dc), m_Pen(pen)
    {
        double sx = 0, sy = 0;
        dc.GetUserScale(&sx, &sy);
        m_Gc = pen.GetStyle() != wxPENSTYLE_SOLID && dynamic_cast<wxMemoryDC*>(&dc) && sx == 1 && sy == 1 &&
                       dc.GetContentScaleFactor() == 1 && dc.GetLogicalOrigin() == wxPoint(0, 0) &&
                       dc.GetDeviceOrigin() == wxPoint(0, 0)
                   ? dc.GetGraphicsContext()
                   : nullptr;
        dc.SetPen(pen);
    }

    // Stamps are looked up by the line's shape (dx, dy), so lines of the same direction and length
    // share one. For example, x ticks from (100, 400) to (100, 50) and from (160, 400) to (160,
    // 50) both have shape (0, -350): the first call builds the stamp and the second only copies
    // it.
    void Line(int x1, int y1, int x2, int y2)
    {
        if (!m_Gc) {
            m_Dc.DrawLine(x1, y1, x2, y2);
            return;
        }
        const wxSize shape(x2 - x1, y2 - y1);
        auto it = std::find_if(m_Stamps.begin(), m_Stamps.end(), [&](const TStamp& t) { return t.shape == shape; });
        if (it == m_Stamps.end())
            it = m_Stamps.insert(m_Stamps.end(), MakeStamp(shape));
        m_Gc->DrawBitmap(it->bitmap, x1 + it->box.x, y1 + it->box.y, it->box.width, it->box.height);
    }

private:
    struct TStamp {
        wxSize shape;
        // The box is stored relative to the line's start so that one stamp serves every place;
        // Line adds the start point to the box's corner.
        wxRect box;  // relative to the line's start
        wxGraphicsBitmap bitmap;
    };

    // The box is the line's bounding box inflated by the pen width plus 2, so caps and dots fit.
    // Example: shape (0, -350) with a 1-pixel pen gives pad 3 and a box of x -3, y -353, 7 by 357.
    // The line is then drawn in the bitmap from (3, 353) to (3, 3), which is the start shifted by
    // minus the box's corner.
    TStamp MakeStamp(const wxSize& shape) const
    {
        const int pad = m_Pen.GetWidth() + 2;
        TStamp t;
        t.shape = shape;
        t.box = wxRect(wxPoint(std::min(0, shape.x), std::min(0, shape.y)),
                       wxPoint(std::max(0, shape.x), std::max(0, shape.y)))
                    .Inflate(pad);
        // The mask colour must differ from the pen's colour, otherwise the line itself would be
        // masked away. That is why a white pen gets a black background.
        const wxColour transparent = m_Pen.GetColour() == *wxWHITE ? *wxBLACK : *wxWHITE;
        wxBitmap bmp(t.box.width, t.box.height, 24);
        {
            wxMemoryDC mdc(bmp);
            // The stamp is drawn with the target's antialias mode so that its pixels match those
            // of a line drawn in place.
            if (wxGraphicsContext* gc = mdc.GetGraphicsContext())
                gc->SetAntialiasMode(m_Gc->GetAntialiasMode());
            mdc.SetBackground(wxBrush(transparent));
            mdc.Clear();
            mdc.SetPen(m_Pen);
            mdc.DrawLine(-t.box.x, -t.box.y, shape.x - t.box.x, shape.y - t.box.y);
        }
        // The mask turns the background colour transparent, so copying the stamp changes only the
        // line's own pixels.
        bmp.SetMask(new wxMask(bmp, transparent));
        t.bitmap = m_Gc->CreateBitmap(bmp);
        return t;
    }

    wxDC& m_Dc;
    wxPen m_Pen;
    wxGraphicsContext* m_Gc;
    // Stamps accumulate for the lifetime of the object, which in DrawGrid is one grid drawing.
    std::vector<TStamp> m_Stamps;
};

} // namespace

// Draws a polyline in the pieces that SplitPolyline returns, each piece given by a first index and
// a count into pts. Pens 2 pixels wide or more are replaced by 1-pixel lines drawn side by side.
void CDcDiagrPainter::Lines(const std::vector<TPoint>& p)
{
    std::vector<wxPoint> pts;
    pts.reserve(p.size());
    for (const TPoint& q : p)
        pts.emplace_back(q.x, q.y);
    const std::vector<TPolylinePiece> pieces = SplitPolyline(pts.size(), PiecePoints);
    const auto draw = [&](int dx, int dy) {
        for (const TPolylinePiece& piece : pieces)
            m_Dc.DrawLines(int(piece.count), pts.data() + piece.first, dx, dy);
    };
    const wxPen pen = m_Dc.GetPen();
    // A pen that is not ok counts as 1 pixel wide and takes the plain path.
    const int w = pen.IsOk() ? pen.GetWidth() : 1;
    if (w < 2) {
        draw(0, 0);
        return;
    }
    wxPen thin(pen);
    thin.SetWidth(1);
    m_Dc.SetPen(thin);
    // Each offset s is drawn once shifted vertically and once horizontally, so the line thickens
    // in both directions. Example w = 3: s runs 1, 0, -1, giving six draws, two of them unshifted.
    // The original pen is restored afterwards.
    for (int i = 0; i < w; ++i) {
        const int s = w / 2 - i;
        draw(0, s);
        draw(s, 0);
    }
    m_Dc.SetPen(pen);
}

CMesswDiagrCanvas::CMesswDiagrCanvas(wxWindow* parent, CDiagrHost* host)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
              wxBORDER_SUNKEN | wxWANTS_CHARS | wxFULL_REPAINT_ON_RESIZE, "panel"),
      m_View(host), m_pHost(host)
{
    // The paint style means wx does not erase the background; OnPaint covers the whole client area
    // from its buffer. wxWANTS_CHARS lets keys such as the arrows reach OnKeyDown.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_SIZE, &CMesswDiagrCanvas::OnSize, this);
    Bind(wxEVT_PAINT, &CMesswDiagrCanvas::OnPaint, this);
    // All mouse button and motion events share OnMouse, which dispatches them by event type.
    for (const auto& t : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_RIGHT_DOWN, wxEVT_RIGHT_UP, wxEVT_MOTION,
                          wxEVT_LEFT_DCLICK})
        Bind(t, &CMesswDiagrCanvas::OnMouse, this);
    Bind(wxEVT_MOUSEWHEEL, &CMesswDiagrCanvas::OnWheel, this);
    Bind(wxEVT_KEY_DOWN, &CMesswDiagrCanvas::OnKeyDown, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &CMesswDiagrCanvas::OnCaptureLost, this);
    // Fonts are measured once at construction, so the view's metrics exist before the first size
    // event or paint.
    SetDrawMembers();
}

CMesswDiagrCanvas::~CMesswDiagrCanvas()
{
    // A canvas destroyed while dragging would otherwise leave the mouse captured.
    if (HasCapture())
        ReleaseMouse();
}

wxFont CMesswDiagrCanvas::Font(int size, bool bold) const
{
    // m_FontFactor is 1 on screen; PrintDiagr sets it while printing so that texts keep their
    // on-screen proportions on the page.
    return wxFont(wxFontInfo(size * m_FontFactor).Family(wxFONTFAMILY_SWISS).Bold(bold));
}

void CMesswDiagrCanvas::SetDrawMembers()
{
    wxClientDC dc(this);
    // A zero or negative content scale counts as 1.
    const double scale = GetContentScaleFactor() > 0 ? GetContentScaleFactor() : 1.0;
    const wxSize ppi = dc.GetPPI();
    TDiagrMetrics& m = m_View.Metrics();
    // The PPI is converted to device-independent units. Example: 192 ppi at scale 2 gives 96.
    m.SetLengths(int(ppi.x / scale + 0.5), int(ppi.y / scale + 0.5));
    dc.SetFont(Font(m_FontSizeTitel));
    m.titleH = dc.GetCharHeight();
    dc.SetFont(Font(m_FontSizeDatum));
    m.cursorDateH = dc.GetCharHeight();
    m.cursorDate17 = 17 * dc.GetCharWidth();
    dc.SetFont(Font(m_FontSizeWerte));
    m.valuesH = dc.GetCharHeight();
    dc.SetFont(Font(m_FontSizeWerte, true));
    m.boldValues16 = 16 * dc.GetCharWidth();
    dc.SetFont(Font(m_FontSizeAchse));
    m.axisH = dc.GetCharHeight();
    m.axis3 = 3 * dc.GetCharWidth();
    // w2 and w5 are the widths of a two-digit and a time label in the axis font.
    m.w2 = dc.GetTextExtent("00").x;
    m.w5 = dc.GetTextExtent("00:00").x;
    m.w17 = 17 * dc.GetCharWidth();
    SetLegendWidth();
}

// Measures the legend labels in the bold value font; the client size is then passed again so that
// the view lays itself out around the new legend width.
void CMesswDiagrCanvas::SetLegendWidth()
{
    wxClientDC dc(this);
    dc.SetFont(Font(m_FontSizeWerte, true));
    m_View.SetLegendWidth([&](const wxString& s) { return dc.GetTextExtent(s).x; });
    const wxSize size = GetClientSize();
    m_View.SetClientSize(size.x, size.y);
}

void CMesswDiagrCanvas::Sync()
{
    // m_bRedraw is left set for OnPaint to consume, while m_bRefresh is cleared here.
    // Refresh(false) does not erase the background.
    if (m_View.m_bRedraw || m_View.m_bRefresh) {
        m_View.m_bRefresh = false;
        Refresh(false);
    }
}

void CMesswDiagrCanvas::ShowCursor(bool show)
{
    m_View.ShowCursor(show);
    Sync();
}

void CMesswDiagrCanvas::RefreshDiagr(int mode)
{
    // Only modes 0, 2 and 3 measure the legend widths again before the view refreshes.
    if (mode == 0 || mode == 2 || mode == 3)
        SetLegendWidth();
    m_View.RefreshDiagr(mode);
    Sync();
}

void CMesswDiagrCanvas::OnSize(wxSizeEvent& event)
{
    const wxSize size = GetClientSize();
    m_View.SetClientSize(size.x, size.y);
    // A zero-sized client keeps its old images. OnPaint then draws nothing, because of its size
    // check.
    if (size.x >= 1 && size.y >= 1) {
        const double scale = GetContentScaleFactor();
        // The images are created at DIP size with the content scale, so they have the window's
        // physical pixels.
        m_DiagrImage.CreateWithDIPSize(wxSize(size.x, size.y) / scale, scale);
        m_WindowImage.CreateWithDIPSize(wxSize(size.x, size.y) / scale, scale);
        m_View.m_bRedraw = true;
    }
    Refresh(false);
    // Skip lets the base panel handle the size event as well.
    event.Skip();
}

void CMesswDiagrCanvas::OnPaint(wxPaintEvent&)
{
    const wxSize size = GetClientSize();
    // A paint DC is still created, so that the paint event counts as handled even when there is
    // nothing to draw.
    if (!m_DiagrImage.IsOk() || size.x < 1 || size.y < 1) {
        wxPaintDC dc(this);
        return;
    }
    if (m_View.m_bRedraw) {
        wxMemoryDC mdc(m_DiagrImage);
        mdc.SetBrush(wxBrush(Background));
        mdc.SetPen(*wxTRANSPARENT_PEN);
        // The fill overshoots the image by 2 pixels on each side, so that its transparent pen's
        // edge leaves no unfilled border.
        mdc.DrawRectangle(-2, -2, size.x + 4, size.y + 4);
        DrawDiagr(mdc);
        m_View.m_bRedraw = false;
    }
    {
        // The scope releases both memory DCs before wxBufferedPaintDC takes m_WindowImage as its
        // buffer.
        wxMemoryDC src(m_DiagrImage);
        wxMemoryDC dst(m_WindowImage);
        dst.Blit(0, 0, size.x, size.y, &src, 0, 0);
    }
    wxBufferedPaintDC dc(this, m_WindowImage);
    DrawCursor(dc);
    DrawNotizen(dc);
    const int mode = m_View.GetMouseMode();
    if (mode == CDiagrView::MOUSE_BAND_PLOT || mode == CDiagrView::MOUSE_BAND_STRIP) {
        const TRect& b = m_View.GetBand();
        wxPen pen(*wxBLACK, std::max(m_View.Metrics().bandLine, 1), wxPENSTYLE_LONG_DASH);
        pen.SetCap(wxCAP_BUTT);
        pen.SetJoin(wxJOIN_MITER);
        dc.SetPen(pen);
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        // The band's width and height are negative when it is dragged left or up, so the rectangle
        // is normalised. Example: x 200 with w -50 is drawn from x 150 with a width of 51.
        dc.DrawRectangle(std::min(b.x, b.x + b.w), std::min(b.y, b.y + b.h), std::abs(b.w) + 1, std::abs(b.h) + 1);
    }
}

void CMesswDiagrCanvas::DrawDiagr(wxDC& dc)
{
    const CDiagrView& v = m_View;
    const TDiagrMetrics& m = v.Metrics();
    // Pixel-exact lines: smoothing thousands of curve segments costs most of a redraw
    // and blurs one-pixel lines.
    if (wxGraphicsContext* gc = dc.GetGraphicsContext())
        gc->SetAntialiasMode(wxANTIALIAS_NONE);
    // The order below places the light digital bands first, then the grid, the analog graphs, the
    // frame and the axes, then the digital lines over their bands, and the legends last.
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.SetTextForeground(*wxBLACK);
    if (!v.m_Titel.empty()) {
        const TRect& r = v.TitleRect();
        wxDCClipper clip(dc, wxRect(r.x, r.y, std::max(r.w, 0), std::max(r.h, 0)));
        dc.SetFont(Font(m_FontSizeTitel));
        const int w = dc.GetTextExtent(v.m_Titel).x;
        // A title that fits is centred; a wider one starts at the left edge and is cut by the
        // clip. Its text sits on the rectangle's bottom.
        const int x = w < r.w ? r.x + (r.w - w) / 2 : r.x;
        dc.DrawText(v.m_Titel, x, r.y + r.h - dc.GetCharHeight());
    }
    const TRect plot = v.PlotRect(), strip = v.StripRect();
    TGraphsData* g = v.GetGraphsData();
    // Nothing is drawn from graphs when the plot is at most 1 pixel wide or no data is set; the
    // legends are still drawn.
    if (plot.w > 1 && g) {
        TDrawXData xd;
        v.GetXKoordinaten(xd);
        CDcDiagrPainter painter(dc);
        const auto digitalPen = [&](int k, const wxColour& c) {
            const TGraphAttrDig& a = *g->m_GraphsAttr.Digital(unsigned(k));
            // Line state 2 selects the thick graph width in the bands, the graphs and the legends.
            wxPen pen(c, std::max(a.m_LineState == 2 ? m.thickGraph : m.graph, 1));
            pen.SetCap(wxCAP_PROJECTING);
            pen.SetJoin(wxJOIN_MITER);
            return pen;
        };
        {
            wxDCClipper clip(dc, wxRect(strip.x, strip.y, std::max(strip.w, 0), std::max(strip.h, 0)));
            for (int k = 0; k < g->AnzDigital(); ++k) {
                const TGraphAttrDig& a = *g->m_GraphsAttr.Digital(unsigned(k));
                if (!a.IsDrawn())
                    continue;
                // The band is filled and outlined in a lightened copy of the graph's colour; the
                // line drawn later uses the full colour.
                const wxColour light = GraphColour(a).ChangeLightness(150);
                dc.SetPen(digitalPen(k, light));
                dc.SetBrush(wxBrush(light));
                v.DrawDigitalBand(painter, xd, k);
            }
        }
        if (plot.h > 0) {
            dc.SetFont(Font(m_FontSizeAchse));
            const auto xt = v.GetXTicks([&](const wxString& s) { return dc.GetTextExtent(s).x; });
            const auto yt = v.GetYTicks();
            // The grid is drawn before the graphs so that the graphs cover it.
            if (v.m_bGrid)
                DrawGrid(dc, xt, yt);
            {
                wxDCClipper clip(dc, wxRect(plot.x, plot.y, plot.w, plot.h));
                for (int k = 0; k < g->AnzAnalog(); ++k) {
                    const TGraphAttrAna& a = *g->m_GraphsAttr.Analog(unsigned(k));
                    if (!a.IsDrawn())
                        continue;
                    wxPen pen(GraphColour(a), std::max(a.m_LineState == 2 ? m.thickGraph : m.graph, 1));
                    pen.SetCap(wxCAP_ROUND);
                    dc.SetPen(pen);
                    v.DrawGraphAnalog(painter, xd, k);
                }
            }
            // The left and bottom frame lines are thick, the top and right ones thin.
            dc.SetPen(wxPen(*wxBLACK, std::max(m.thickFrame, 1)));
            dc.DrawLine(plot.x, v.PlotBottom(), v.PlotRight(), v.PlotBottom());
            dc.DrawLine(plot.x, plot.y, plot.x, v.PlotBottom());
            dc.SetPen(wxPen(*wxBLACK, std::max(m.thinFrame, 1)));
            dc.DrawLine(plot.x, plot.y, v.PlotRight(), plot.y);
            dc.DrawLine(v.PlotRight(), plot.y, v.PlotRight(), v.PlotBottom());
            DrawAxes(dc, xt, yt);
        }
        {
            wxDCClipper clip(dc, wxRect(strip.x, strip.y, std::max(strip.w, 0), std::max(strip.h, 0)));
            for (int k = 0; k < g->AnzDigital(); ++k) {
                const TGraphAttrDig& a = *g->m_GraphsAttr.Digital(unsigned(k));
                if (!a.IsDrawn())
                    continue;
                dc.SetPen(digitalPen(k, GraphColour(a)));
                v.DrawGraphDigital(painter, xd, k);
            }
        }
        if (strip.h > 0) {
            dc.SetPen(wxPen(*wxBLACK, std::max(m.thickFrame, 1)));
            dc.DrawLine(strip.x, strip.y, strip.x, strip.y + strip.h);
            dc.SetPen(wxPen(*wxBLACK, std::max(m.thinFrame, 1)));
            dc.DrawLine(strip.x, strip.y + strip.h, strip.x + strip.w, strip.y + strip.h);
            dc.DrawLine(strip.x, strip.y, strip.x + strip.w, strip.y);
            dc.DrawLine(strip.x + strip.w, strip.y, strip.x + strip.w, strip.y + strip.h);
        }
    }
    DrawLegends(dc);
}

void CMesswDiagrCanvas::DrawGrid(wxDC& dc, const std::vector<TXTick>& xt, const std::vector<TYTick>& yt)
{
    const CDiagrView& v = m_View;
    const TDiagrMetrics& m = v.Metrics();
    const TGridPen gp = GetGridPen(m.grid);
    TLineStamps lines(dc, wxPen(GridColour, gp.width, gp.dotted ? wxPENSTYLE_DOT : wxPENSTYLE_SOLID));
    const TRect plot = v.PlotRect(), strip = v.StripRect();
    for (const TXTick& t : xt)
        lines.Line(t.m_X, v.PlotBottom() - 1, t.m_X, strip.y);
    // A tick at m_YMax is skipped because the top frame line already lies there.
    for (const TYTick& t : yt)
        if (t.m_Value < v.m_YMax)
            lines.Line(plot.x, t.m_Y, v.PlotRight(), t.m_Y);
    if (TGraphsData* g = v.GetGraphsData())
        for (int i = 0; i < g->AnzDigital(); ++i) {
            // One grid line is drawn under each digital row. Example: rowGap 4 and row 10 give
            // strip.y + 12 for row 0 and strip.y + 26 for row 1.
            const int y = strip.y + m.rowGap / 2 + m.row + i * (m.row + m.rowGap);
            lines.Line(strip.x, y, strip.x + strip.w, y);
        }
}

void CMesswDiagrCanvas::DrawAxes(wxDC& dc, const std::vector<TXTick>& xt, const std::vector<TYTick>& yt)
{
    const CDiagrView& v = m_View;
    const TDiagrMetrics& m = v.Metrics();
    dc.SetPen(wxPen(*wxBLACK, std::max(m.thickFrame, 1)));
    dc.SetFont(Font(m_FontSizeAchse));
    // Ticks straddle the bottom frame. Example: tick 6 gives y0 = bottom - 4, so each x tick runs
    // from bottom - 4 to bottom + 2.
    const int y0 = v.PlotBottom() - m.tick / 2 - 1;
    const int labelY = y0 + m.tick + m.labelGapV;
    for (const TXTick& t : xt) {
        dc.DrawLine(t.m_X, y0, t.m_X, y0 + m.tick);
        if (t.m_bLabel)
            dc.DrawText(t.m_Label, t.m_LabelX, labelY);
        // A tick carrying a date shows it on a second line under its label.
        if (!t.m_Date.empty())
            dc.DrawText(t.m_Date, t.m_LabelX, labelY + m.axisH + m.dateGap);
    }
    const int x = v.PlotRect().x;
    for (const TYTick& t : yt) {
        dc.DrawLine(x - m.tick / 2, t.m_Y, x + m.tick / 2, t.m_Y);
        if (t.m_bLabel) {
            const wxString s = wxString::Format("%d", t.m_Value);
            const int w = dc.GetTextExtent(s).x;
            // Y labels are right-aligned against the tick's left end and centred on its height.
            dc.DrawText(s, x - m.tick / 2 - m.labelGapH - w, t.m_Y - m.axisH / 2);
        }
    }
}

void CMesswDiagrCanvas::DrawLegends(wxDC& dc)
{
    const CDiagrView& v = m_View;
    const TDiagrMetrics& m = v.Metrics();
    TGraphsData* g = v.GetGraphsData();
    if (!g)
        return;
    const TRect& lr = v.LegendRect();
    // The clip reaches a third of the column gap beyond each side of the legend.
    wxDCClipper clip(dc, wxRect(lr.x - m.columnGap / 3, lr.y, std::max(lr.w + 2 * m.columnGap / 3, 0),
                                std::max(lr.h, 0)));
    const int right = v.m_ClientW - m.outerH;
    // Cut to the legend's room in this DC's font (the printer's too).
    const auto labels = [&](bool digital) {
        dc.SetFont(Font(m_FontSizeWerte, true));
        return v.GetLegendLabels(digital, [&](const wxString& s) { return dc.GetTextExtent(s).x; });
    };
    const std::vector<wxString> labelsDig = labels(true), labelsAna = labels(false);
    const auto legend = [&](TGraphAttr& a, int top, int i, const wxString& label) {
        const int cy = v.RowCentre(top, i);
        if (a.IsDrawn()) {
            wxPen pen(GraphColour(a), std::max(a.m_LineState == 2 ? m.thickLegendSample : m.legendSample, 1));
            pen.SetCap(wxCAP_BUTT);
            dc.SetPen(pen);
            dc.DrawLine(lr.x, cy, lr.x + m.sampleLen, cy);
        }
        // The label is bold for a thick graph, with or without a drawn line sample.
        dc.SetFont(Font(m_FontSizeWerte, a.m_LineState == 2));
        dc.DrawText(label, lr.x + m.sampleLen + m.sampleGap, cy - dc.GetCharHeight() / 2);
    };
    const auto rule = [&](int width, int y) {
        wxPen pen(*wxBLACK, std::max(width, 1));
        pen.SetCap(wxCAP_BUTT);
        dc.SetPen(pen);
        dc.DrawLine(lr.x, y, right, y);
    };
    // A thick rule opens the first group of legends; when digital rows exist, the analog group
    // opens with a thin rule instead.
    if (g->AnzDigital() > 0) {
        rule(m.thickLegendRule, v.StripRect().y);
        for (int i = 0; i < g->AnzDigital(); ++i)
            legend(*g->m_GraphsAttr.Digital(unsigned(i)), v.StripRect().y, i, labelsDig[size_t(i)]);
    }
    if (g->AnzAnalog() > 0) {
        rule(g->AnzDigital() > 0 ? m.thinLegendRule : m.thickLegendRule, v.PlotRect().y);
        for (int i = 0; i < g->AnzAnalog(); ++i)
            legend(*g->m_GraphsAttr.Analog(unsigned(i)), v.PlotRect().y, i, labelsAna[size_t(i)]);
    }
}

void CMesswDiagrCanvas::DrawCursor(wxDC& dc)
{
    const CDiagrView& v = m_View;
    // Nothing is drawn unless the cursor is switched on and the view has one.
    if (!v.m_bCursor || !v.HasCursor())
        return;
    const TDiagrMetrics& m = v.Metrics();
    const TRect plot = v.PlotRect();
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.SetTextForeground(*wxBLACK);
    // The dashed line is drawn only while the cursor's time lies in view; the date, time and
    // values are drawn even when it does not.
    if (plot.w > 0 && plot.h > 0 && v.IsCursorInView()) {
        const int x = int(v.XToCol(double(v.GetCursorMs())));
        dc.SetPen(wxPen(*wxBLACK, std::max(m.cursorLine, 1), wxPENSTYLE_LONG_DASH));
        dc.DrawLine(x, v.PlotBottom() - 1, x, v.StripRect().y);
    }
    const TRect& c = v.CursorRect();
    const int colRight = c.x + c.w;
    // Date and time are right-aligned to the cursor column at its top.
    const TDatumUhrzeit z = v.GetCursorZeitp();
    dc.SetFont(Font(m_FontSizeDatum));
    const wxString datum = z.Datum().StrWochentag();
    dc.DrawText(datum, colRight - dc.GetTextExtent(datum).x, m.outerV);
    dc.SetFont(Font(m_FontSizeWerte));
    const wxString zeit = z.Uhrzeit().Str(2);
    dc.DrawText(zeit, colRight - dc.GetTextExtent(zeit).x, m.outerV + m.cursorDateH + m.headerGap);

    TGraphsData* g = v.GetGraphsData();
    // The values shown come from day m_iCursorTag at time point m_iCursorTZp.
    const TDiagrTag& day = g->MesswTage().Tag(v.m_iCursorTag);
    const int zp = v.m_iCursorTZp;
    wxDCClipper clip(dc, wxRect(c.x - m.columnGap / 3, c.y, std::max(c.w + 2 * m.columnGap / 3, 0), std::max(c.h, 0)));
    const auto value = [&](const wxString& text, bool bold, int cy) {
        dc.SetFont(Font(m_FontSizeWerte, bold));
        dc.DrawText(text, colRight - dc.GetTextExtent(text).x, cy - dc.GetCharHeight() / 2);
    };
    // Rows are bounded by both the graph count and the day's count, so a day with fewer values
    // leaves the remaining rows empty.
    for (int i = 0; i < g->AnzDigital() && i < day.AnzDigital(); ++i)
        value(day.Digital(zp, i).GetText(true), g->m_GraphsAttr.Digital(unsigned(i))->m_LineState == 2,
              v.RowCentre(v.StripRect().y, i));
    for (int i = 0; i < g->AnzAnalog() && i < day.AnzAnalog(); ++i)
        value(day.Analog(zp, i).GetText(), g->m_GraphsAttr.Analog(unsigned(i))->m_LineState == 2,
              v.RowCentre(v.PlotRect().y, i));
}

void CMesswDiagrCanvas::DrawNotizen(wxDC& dc)
{
    const CDiagrView& v = m_View;
    const TDiagrMetrics& m = v.Metrics();
    int s = m.noteMarker;
    // The marker size is made odd so that the triangle is symmetric about mark.x. Example:
    // noteMarker 8 gives s 7 and half 3, so the triangle spans from x - 3 to x + 3.
    if (s % 2 == 0)
        --s;
    const int half = s / 2;
    const int base = v.PlotBottom() - m.tick / 2;
    dc.SetPen(wxPen(*wxBLACK, 1));
    for (const CDiagrView::TNotizMark& mark : v.GetNotizMarks()) {
        // A selected note is marked in cyan, every other one in yellow.
        dc.SetBrush(wxBrush(mark.selected ? wxColour(0, 255, 255) : wxColour(255, 255, 0)));
        const wxPoint tri[3] = {{mark.x, base - 1}, {mark.x - half, base + s - 2}, {mark.x + half, base + s - 2}};
        dc.DrawPolygon(3, tri);
    }
}

double CMesswDiagrCanvas::PrintFontFactor(wxDC& dc)
{
    // Each font's texts as the diagram has them: digits, dates, names, units.
    static const char* const Sample = "So, 28.04.2026 23:50:00 -10 120 Kollektor - Leistung: 45,8 kWh Aus Ein";
    const wxString sample = wxString::FromUTF8(Sample);
    wxClientDC screen(this);
    // A zero or negative content scale counts as 1, as in SetDrawMembers.
    const double scale = GetContentScaleFactor() > 0 ? GetContentScaleFactor() : 1.0;
    const double old = m_FontFactor;
    // With m_FontFactor at 1, Font gives the unscaled sizes on both DCs while they are measured;
    // the old factor is restored afterwards.
    m_FontFactor = 1;
    std::vector<std::pair<int, int>> widths;
    const std::pair<int, bool> fonts[] = {{m_FontSizeTitel, false}, {m_FontSizeDatum, false}, {m_FontSizeWerte, false},
                                          {m_FontSizeWerte, true}, {m_FontSizeAchse, false}};
    for (const auto& [size, bold] : fonts) {
        // The screen font uses the size divided by the content scale, the printer's the full size;
        // each pair of widths goes to TPrintPage::FontFactor.
        screen.SetFont(Font(int(size / scale), bold));
        dc.SetFont(Font(size, bold));
        widths.emplace_back(screen.GetTextExtent(sample).x, dc.GetTextExtent(sample).x);
    }
    m_FontFactor = old;
    return TPrintPage::FontFactor(widths);
}

void CMesswDiagrCanvas::PrintDiagr(wxDC& dc, int margin)
{
    const wxSize page = dc.GetSize();
    // A canvas never laid out has no scale to print at.
    const TPrintPlacement at = TPrintPage::Place(m_View.m_ClientW, m_View.m_ClientH, page.x, page.y, margin);
    if (at.scale <= 0)
        return;
    // The diagram keeps its client-size layout and is scaled and placed on the page as a whole.
    dc.SetDeviceOrigin(at.x, at.y);
    dc.SetUserScale(at.scale, at.scale);
    const double scale = GetContentScaleFactor();
    // The font sizes are multiplied by the content scale for the page and restored at the end.
    // Example: size 9 at scale 2 prints as 18.
    const int old[4] = {m_FontSizeTitel, m_FontSizeDatum, m_FontSizeWerte, m_FontSizeAchse};
    m_FontSizeTitel = int(old[0] * scale);
    m_FontSizeDatum = int(old[1] * scale);
    m_FontSizeWerte = int(old[2] * scale);
    m_FontSizeAchse = int(old[3] * scale);
    m_FontFactor = PrintFontFactor(dc);
    DrawDiagr(dc);
    // The markers and the cursor are drawn on the page just as OnPaint draws them over the image;
    // the drag band is not printed.
    DrawNotizen(dc);
    // The markers' brush must not colour the cursor's line and texts: some printer DCs
    // keep the last colour they were given for them.
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    DrawCursor(dc);
    // After printing, the factor is reset to 1 rather than to the value it held before.
    m_FontFactor = 1;
    m_FontSizeTitel = old[0];
    m_FontSizeDatum = old[1];
    m_FontSizeWerte = old[2];
    m_FontSizeAchse = old[3];
}

void CMesswDiagrCanvas::OnMouse(wxMouseEvent& event)
{
    const wxPoint p = event.GetPosition();
    const wxEventType t = event.GetEventType();
    // A click takes the keyboard focus, so the diagram's keys work without another click.
    if ((t == wxEVT_LEFT_DOWN || t == wxEVT_RIGHT_DOWN) && !HasFocus())
        SetFocus();
    CDiagrView::TMouseResult r = CDiagrView::MR_SKIP;
    if (t == wxEVT_LEFT_DOWN || t == wxEVT_RIGHT_DOWN)
        r = m_View.MouseDown(p.x, p.y, t == wxEVT_LEFT_DOWN);
    else if (t == wxEVT_LEFT_UP || t == wxEVT_RIGHT_UP)
        r = m_View.MouseUp(t == wxEVT_LEFT_UP);
    else if (t == wxEVT_MOTION)
        r = m_View.MouseMove(p.x, p.y);
    else if (t == wxEVT_LEFT_DCLICK)
        r = m_View.MouseDoubleClick(p.x, p.y) ? CDiagrView::MR_DONE : CDiagrView::MR_SKIP;
    // The view's result decides whether the mouse is captured for a drag or released, and whether
    // other handlers also see the event.
    if (r == CDiagrView::MR_CAPTURE && !HasCapture())
        CaptureMouse();
    else if (r == CDiagrView::MR_RELEASE && HasCapture())
        ReleaseMouse();
    if (r == CDiagrView::MR_SKIP)
        event.Skip();
    Sync();
}

void CMesswDiagrCanvas::OnWheel(wxMouseEvent& event)
{
    const wxPoint p = event.GetPosition();
    // The Ctrl state is handed to the view together with the rotation and its delta.
    if (!m_View.MouseWheel(p.x, p.y, event.GetWheelRotation(), event.GetWheelDelta(), event.ControlDown()))
        event.Skip();
    Sync();
}

void CMesswDiagrCanvas::OnKeyDown(wxKeyEvent& event)
{
    const bool longNames = m_View.m_bLongNames;
    const bool wasBand = m_View.GetMouseMode() != CDiagrView::MOUSE_NONE;
    if (!m_View.Key(event.GetKeyCode(), event.GetModifiers()))
        event.Skip();
    // A key can end a band drag, so the capture taken for that drag is released here.
    if (wasBand && m_View.GetMouseMode() == CDiagrView::MOUSE_NONE && HasCapture())
        ReleaseMouse();
    // A key that switches between long and short names changes the legend texts, so their widths
    // are measured again.
    if (longNames != m_View.m_bLongNames)
        SetLegendWidth();
    Sync();
}

void CMesswDiagrCanvas::OnCaptureLost(wxMouseCaptureLostEvent&)
{
    // Without this the drag mode would outlive the capture and swallow every key.
    m_View.CancelMouse();
    // Repaints without erasing, so a band the cancelled drag left behind disappears.
    Refresh(false);
}

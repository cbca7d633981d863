/*
 * Holds the chart's state apart from any window and turns it into a layout. Lengths are set in
 * tenths of a millimetre, converted by pixels per inch and passed on to the axes, legend and info
 * box. RefreshData rebuilds the bar set and fits or keeps the axes, then SetDrawRects places
 * title, plot, x labels and legend and sizes the bars. Hit testing and print scaling use the plot
 * rectangle and size of that last layout.
 */
#include "statchart.h"

#include <wx/debug.h>

#include <algorithm>
#include <cmath>

TStatLengths TStatLengths::FromPpi(int px, int py)
{
    const int pa = (px + py) / 2;
    // Tenths of a millimetre become pixels as p x tenths / 254, truncated: at 96 ppi the 2.5 mm
    // side margin is 2400 / 254 = 9.
    const auto len = [](int p, int tenths) { return p * tenths / 254; };
    TStatLengths l;
    l.line = len(pa, 3);
    l.grid = len(pa, 2);
    l.tickX = len(px, 20);
    l.tickY = len(py, 20);
    l.side = len(px, 25);
    l.top = len(py, 25);
    l.titleGap = len(py, 22);
    l.labelOffset = len(py, 22);
    l.labelRowGap = len(py, 3);
    l.yLabelDist = len(px, 15);
    l.legendGap = len(py, 60);
    l.legendEntryGap = len(px, 80);
    l.legendRowGap = len(py, 20);
    l.boxMargin = len(px, 15);
    l.boxColGap = len(px, 20);
    l.boxLineGap = len(py, 15);
    l.overhangBelow = len(py, 22);
    // This is 90 % of the overhang below, truncated: 8 below gives 7 above.
    l.overhangAbove = l.overhangBelow * 90 / 100;
    return l;
}

int StatPixelsPerInch(double ppi, double contentScale)
{
    // A content scale of zero or less leaves the value as is; 192 ppi at scale 2 gives 96.
    return static_cast<int>(std::lround(contentScale > 0 ? ppi / contentScale : ppi));
}

CStatChart::CStatChart()
{
    SetDrawLengths(TStatLengths::FromPpi(96, 96));
}

void CStatChart::SetDrawLengths(const TStatLengths& l)
{
    m_Len = l;
    m_SkalX.m_LabelOffset = l.labelOffset;
    m_SkalX.m_RowGap = l.labelRowGap;
    m_SkalX.m_TickLen = l.tickX;
    m_SkalY.m_TickLen = l.tickY;
    m_SkalY.m_LabelDist = l.yLabelDist;
    m_SkalY.m_OverhangBelow = l.overhangBelow;
    m_SkalY.m_OverhangAbove = l.overhangAbove;
    m_Legend.m_EntryGap = l.legendEntryGap;
    m_Legend.m_RowGap = l.legendRowGap;
    m_InfoBox.m_Margin = l.boxMargin;
    m_InfoBox.m_ColGap = l.boxColGap;
    m_InfoBox.m_LineGap = l.boxLineGap;
}

void CStatChart::SetFontHeights(int titleHeight, int labelHeight, int charWidth, int width0000)
{
    m_TitleHeight = titleHeight;
    m_SkalX.m_LabelHeight = labelHeight;
    m_SkalY.m_LabelHeight = labelHeight;
    m_SkalX.m_LabelWidthWoche = 17 * charWidth;
    m_SkalX.m_LabelWidthMonat = 3 * charWidth;
    m_SkalX.m_LabelWidthJahr = 4 * charWidth;
    m_SkalX.m_LabelWidthJahre = width0000;
}

TStatGraphsAttribute* CStatChart::CreateGraphsAttribute(int n)
{
    BeginLoad();
    // BeginLoad runs first, so the bar set is gone before the old attributes are freed; a negative
    // n gives 0 graphs.
    m_pGraphs = std::make_unique<TStatGraphsAttribute>(std::max(0, n));
    return m_pGraphs.get();
}

void CStatChart::BeginLoad()
{
    // The bar set holds pointers into the graphs' values: it must not outlive them,
    // and the loader lets size and paint events in while it works.
    m_bDataNotReady = true;
    m_Bars.Delete();
    m_iHover = -1;
    m_iBoxed = -1;
}

bool CStatChart::RefreshData(int mode)
{
    // Modes outside 0 to 4 assert and change nothing.
    if (mode < 0 || mode > 4) {
        wxFAIL_MSG("Assert failure");
        return false;
    }
    m_Bars.Create(m_DiagrType, m_pGraphs.get());
    // Mode 3 fits the bars to a y axis the user has set; an axis still at its default is fitted to
    // the data instead.
    if (mode == 3 && !m_SkalY.IsDefault()) {
        m_Bars.InitByAxis(m_SkalY.GetEinheit());
    } else {
        m_Bars.InitByData();
        m_SkalY.SetValRange(m_Bars.GetEinhForY(), m_Bars.GetMinForY(), m_Bars.GetMaxForY(), m_Bars.IsDefaultForY());
    }
    // Modes 0, 3 and 4 always set the x labels; modes 1 and 2 set them only when the number of
    // points changed.
    const bool setX = mode == 0 || mode == 3 || mode == 4;
    const int anzZp = m_pGraphs ? m_pGraphs->GetZeitpArr().AnzZeitp() : 0;
    // Kept labels that belong to another number of points would misplace the slots.
    if (anzZp > 0 && (setX || m_SkalX.m_AnzZp != anzZp))
        m_SkalX.SetValRange(m_pGraphs->GetZeitpArr());
    m_iBoxed = -1;
    m_bDataNotReady = false;
    m_bRefreshed = true;
    return setX;
}

bool CStatChart::AutoScaleY()
{
    if (!m_Bars.HasBars() || m_bDataNotReady)
        return false;
    m_Bars.InitByData();
    if (m_Bars.IsDefaultForY())
        return false;
    m_SkalY.SetValRange(m_Bars.GetEinhForY(), m_Bars.GetMinForY(), m_Bars.GetMaxForY(), false);
    m_iBoxed = -1;
    return true;
}

bool CStatChart::CanLayout() const
{
    return m_pGraphs && !m_bDataNotReady && m_pGraphs->GetZeitpArr().AnzZeitp() > 0 && m_SkalX.m_AnzZp > 0;
}

bool CStatChart::SetDrawRects(int w, int h, const TStatLayoutMetrics& metrics)
{
    if (!CanLayout())
        return false;
    m_LayoutW = w;
    m_LayoutH = h;
    m_SkalY.m_LabelHeight = metrics.labelHeight;
    m_SkalX.m_LabelHeight = metrics.labelHeight;
    if (metrics.labelWidth)
        m_SkalY.CalcLabelAreaWidth(metrics.labelWidth);
    const int a = m_SkalY.m_LabelAreaWidth;
    const int u = w - 2 * m_Len.side;
    const int n = u - a;
    int g = 0;
    if (metrics.legend.m_TextWidth) {
        m_Legend.Layout(metrics.legend, n);
        g = m_Legend.m_Height;
    }
    const int x = m_SkalX.m_LabelAreaHeight = m_SkalX.CalcLabelAreaHeight();
    const int t = m_Len.top + m_TitleHeight + m_Len.titleGap;
    // The plot height is what h leaves after both top margins, title, title gap, legend, legend
    // gap and x labels: 600 - 18 - 20 - 8 - 30 - 22 - 16 = 486.
    const int l = h - 2 * m_Len.top - g - m_Len.legendGap - m_Len.titleGap - m_TitleHeight - x;
    const int p = m_Len.side + a;
    m_SkalY.CalcStep(l);
    m_SkalY.m_Left = p;
    m_SkalY.m_Bottom = t + l;
    m_SkalX.SetAxis(p, t + l, n);
    m_Legend.m_X = p;
    m_Legend.m_Y = t + l + m_Len.legendGap + x;
    m_Bars.CalcPosSizeBars(m_SkalX, m_SkalY);
    m_TitleRect = {m_Len.side, m_Len.top, u, m_TitleHeight};
    // The plot covers rows t+1 through t+l, ending on the x axis row.
    m_PlotRect = {p, t + 1, n, l};
    return true;
}

bool CStatChart::HitTestZeitp(int x, int y)
{
    int found = -1;
    const int anz = m_pGraphs ? m_pGraphs->GetZeitpArr().AnzZeitp() : 0;
    const TStatRect& r = m_PlotRect;
    if (CanLayout() && anz == m_SkalX.m_AnzZp && x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h) {
        // The first slot whose right boundary is not left of x; boundaries belong to
        // both neighbours.
        int lo = 0, hi = anz - 1;
        // Boundaries belong to both slots: with slots 10..20 and 20..30, x = 20 finds slot 0.
        while (lo < hi) {
            const int mid = (lo + hi) / 2;
            if (m_SkalX.SlotRight(mid) < x)
                lo = mid + 1;
            else
                hi = mid;
        }
        if (x >= m_SkalX.SlotLeft(lo) && x <= m_SkalX.SlotRight(lo))
            found = lo;
    }
    // A miss reports a change only when a slot was hovered.
    if (found < 0) {
        if (m_iHover < 0)
            return false;
        m_iHover = -1;
        return true;
    }
    m_iHover = found;
    m_MouseX = x;
    m_MouseY = y;
    return true;
}

bool CStatChart::LeaveWindow()
{
    if (m_iHover < 0)
        return false;
    m_iHover = -1;
    return true;
}

double CStatChart::PrintScale(int w, int h) const
{
    // The scale keeps the aspect ratio: a 1000 x 500 layout on a 2000 x 2000 page scales by min(2,
    // 4) = 2.
    if (m_LayoutW <= 0 || m_LayoutH <= 0)
        return 0;
    return std::min(double(w) / m_LayoutW, double(h) / m_LayoutH);
}

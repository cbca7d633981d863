/*
 * Holds the diagram's view state and turns user input into changes of it; the drawing is left to a
 * painter. The x axis counts milliseconds from the start of loaded day 0, so x / MsPerDay is a day
 * index into the loaded days. m_Tag1 is that day's date and m_LenX is the end of the axis. The y
 * axis is in display values, and the cursor is a (day index, point index) pair. Keys, mouse and
 * wheel change the ranges or move the cursor; day loads go through the host (CDiagrHost).
 * LoadMesswData then moves m_XMin onto the reloaded days and restores the cursor by its date.
 * SetFirstDay only records the first wanted day, which the next LoadMesswData takes. For the
 * painter the class computes the visible columns, edge points, curve polylines, digital bands,
 * axis ticks and note marks.
 */
#include "diagrview.h"

#include "diagrdata.h"
#include "shortnames.h"

#include <wx/debug.h>
#include <wx/defs.h>
#include <wx/intl.h>

#include <algorithm>
#include <cmath>

namespace {
// Whole milliseconds, floored: coordinates before the first day stay before it.
int64_t Floor(double x)
{
    return int64_t(std::floor(x));
}
// Floors rather than truncates, so x = -1 gives day -1, not day 0.
int64_t DayIndex(double x)
{
    return Floor(x / double(MsPerDay));
}
// Drawing coordinates far outside the window are cut to what a DC can take.
int Clip(int64_t v)
{
    return int(std::clamp<int64_t>(v, -1000000, 1000000));
}
// An analog value whose unit is "keine", or a digital value with unit 0, counts as no value at
// all: curves break there.
bool HasValue(const TMesswAnalog& v)
{
    return v.m_Einheit.GetCode() != TEinheit::keine;
}
bool HasValue(const TMesswDigital& v)
{
    return v.m_Einheit != 0;
}
// Converts tenths of a millimetre to pixels at dpi dots per inch (254 tenths to the inch): Px(96,
// 25) = 2400 / 254 = 9.
int Px(int dpi, int tenths)
{
    return dpi * tenths / 254;
}
} // namespace

// Indexed by m_StdRangeX, which SetStandardRangeX keeps in 0 to 3. Its days give the menu texts,
// and its minIntervalMs is the frame spacing passed to the host when days are loaded.
const CDiagrView::TStdRangeX CDiagrView::StdRangeXTab[4] = {
    {1, 1, 300000}, {2, 5000, 7200000}, {3, 10000, 14400000}, {7, 20000, 43200000}};

// h and v are the horizontal and vertical dots per inch. Lengths along one direction use that
// direction's resolution; line widths and other lengths without a direction use the mean a. For
// example, h 96 and v 120 give a = 108 and thickFrame = 108 * 8 / 254 = 3.
void TDiagrMetrics::SetLengths(int h, int v)
{
    const int a = (h + v) / 2;
    thickLegendRule = Px(v, 7);
    thinLegendRule = Px(v, 3);
    legendSample = Px(v, 8);
    thickLegendSample = Px(v, 14);
    noteMarker = Px(v, 28);
    row = Px(v, 45);
    thickFrame = Px(a, 8);
    thinFrame = Px(a, 3);
    grid = Px(a, 2);
    cursorLine = Px(a, 6);
    graph = Px(a, 5);
    thickGraph = Px(a, 10);
    bandLine = Px(a, 3);
    tick = Px(a, 20);
    bandMin = Px(a, 50);
    sampleLen = Px(h, 35);
    outerH = Px(h, 25);
    labelGapH = Px(h, 15);
    columnGap = Px(h, 25);
    sampleGap = Px(h, 10);
    legendGap = Px(h, 60);
    outerV = Px(v, 25);
    headerGap = Px(v, 15);
    stripGap = Px(v, 20);
    rowGap = Px(v, 15);
    plotGap = Px(v, 25);
    labelGapV = Px(v, 15);
    dateGap = Px(v, 3);
}

int TDrawXData::GetAnzX() const
{
    int n = 0;
    for (const TXTag& t : m_Tage)
        n += int(t.m_X.size());
    return n;
}

// The capacity is fixed when the array is made. A point beyond it raises a wx assertion and is
// dropped, including when only the step corner fitted.
void TLinePointArray::AddPoint(int x, int y, bool step)
{
    if (m_Points.size() >= m_Capacity) {
        wxFAIL_MSG("m_Size < m_Capacity");
        return;
    }
    // A step first goes across at the old height, then up or down. From (10, 50) a step to (20,
    // 30) adds (20, 50) and then (20, 30).
    if (step && !m_Points.empty() && m_Points.back().y != y) {
        Append({x, m_Points.back().y});
        if (m_Points.size() >= m_Capacity) {
            wxFAIL_MSG("m_Size < m_Capacity");
            return;
        }
    }
    Append({x, y});
}

// Repeated points are dropped. The sign test only merges runs that keep their direction, so a run
// that turns back keeps its turning point. For example, (0, 5), (3, 5), (7, 5) becomes (0, 5), (7,
// 5), while (0, 5), (7, 5), (3, 5) stays as three points.
void TLinePointArray::Append(const TPoint& c)
{
    // A point on the straight run of the two before it adds no pixel: the run is
    // lengthened instead (a flat curve then is one line, not one per column).
    const size_t n = m_Points.size();
    if (n >= 1 && m_Points[n - 1] == c)
        return;
    if (n >= 2) {
        const TPoint& a = m_Points[n - 2];
        TPoint& b = m_Points[n - 1];
        const bool flat = a.y == b.y && b.y == c.y && (b.x - a.x) * (c.x - b.x) >= 0;
        const bool upright = a.x == b.x && b.x == c.x && (b.y - a.y) * (c.y - b.y) >= 0;
        if (flat || upright) {
            b = c;
            return;
        }
    }
    m_Points.push_back(c);
}

// Splits a polyline into pieces of at most maxPoints points, each starting at the last point of
// the one before, so the joins stay connected. For example, 10 points with maxPoints 4 give pieces
// at 0, 3 and 6, each of 4 points. Fewer than 2 points give no piece, and maxPoints below 2 counts
// as 2.
std::vector<TPolylinePiece> SplitPolyline(size_t points, size_t maxPoints)
{
    std::vector<TPolylinePiece> pieces;
    const size_t step = std::max<size_t>(maxPoints, 2) - 1;  // segments per piece
    for (size_t first = 0; first + 1 < points; first += step)
        pieces.push_back({first, std::min(step, points - 1 - first) + 1});
    return pieces;
}

TGridPen GetGridPen(int gridLength)
{
    // Grid lengths of 2 or more give half the length and false; 0 or 1 keep the length and true.
    // For example, 5 gives {2, false}.
    return gridLength >= 2 ? TGridPen{gridLength / 2, false} : TGridPen{gridLength, true};
}

CDiagrView::CDiagrView(CDiagrHost* host) : m_pHost(host) {}

wxArrayString CDiagrView::GetStdXRangeTexts()
{
    wxArrayString texts;
    for (const TStdRangeX& r : StdRangeXTab)
        texts.Add(wxString::Format(wxPLURAL("%d Tag", "%d Tage", r.days), r.days));
    return texts;
}

void CDiagrView::SetGraphsData(std::unique_ptr<TGraphsData> g)
{
    // Indices into the old days mean nothing in the new ones: the cursor returns by
    // its date (and point index) when the days are loaded again.
    if (HasCursor()) {
        // The cursor's date and point index are saved before the old data goes away, so the next
        // LoadMesswData can put the cursor back on the new days.
        m_CursorDatum = m_pGraphsData->MesswTage().Tag(m_iCursorTag).m_Datum;
        m_PendingCursorZp = m_iCursorTZp;
    }
    m_pGraphsData = std::move(g);
    ClearCursor();
    m_bRedraw = true;
}

void CDiagrView::SetClientSize(int w, int h)
{
    m_ClientW = w;
    m_ClientH = h;
    // The rectangles depend on the client size, so they are worked out again and the whole view is
    // marked for redrawing.
    SetDrawRects();
    m_bRedraw = true;
}

int CDiagrView::AnzTage() const
{
    return m_pGraphsData ? m_pGraphsData->MesswTage().AnzTage() : 0;
}

int CDiagrView::AnzZeitp(int day) const
{
    // A day index outside the loaded days has no points, so loops over days need no separate range
    // check.
    return day >= 0 && day < AnzTage() ? m_pGraphsData->MesswTage().Tag(day).AnzZeitp() : 0;
}

TDatum CDiagrView::DatumOfDay(int day) const
{
    if (day >= 0 && day < AnzTage())
        return m_pGraphsData->MesswTage().Tag(day).m_Datum;
    // Days outside the loaded ones still get a date, counted from m_Tag1; with no loaded days and
    // no m_Tag1 the result is the zero date.
    return m_Tag1.IsValid() ? AddDays(m_Tag1, day) : TDatum();
}

int CDiagrView::DayOf(double x) const
{
    return int(DayIndex(x));
}

// --- ranges --------------------------------------------------------------------------

void CDiagrView::SetStandardRangeX(int index)
{
    // Any index outside 0 to 3 falls back to 0.
    if (index < 0 || index > 3)
        index = 0;
    m_StdRangeX = index;
    // Until days are loaded, the axis covers the range's days plus one, less one millisecond.
    m_LenX = (DaysOfRange() + 1) * MsPerDay - 1;
}

bool CDiagrView::SetStandardRangeY(double min, double max)
{
    // The negated comparison also rejects NaN bounds. The span must be at least TYZoomInRangeMax,
    // and both bounds must lie within the total limits.
    if (!(min + TYZoomInRangeMax <= max) || min < TYMinTotal || max > TYMaxTotal) {
        wxFAIL_MSG("invalid range");
        return false;
    }
    m_StdYMin = min;
    m_StdYMax = max;
    return true;
}

// A width outside MinWidth to MaxWidth is brought into range around its centre. The start is then
// kept at 0 or more, and a range that runs past m_LenX is moved back so that it ends there. For
// example, with m_LenX 1000, width 300 and start 800, the range becomes 700 to 1000. If the width
// exceeds m_LenX, the range becomes 0 to m_LenX.
void CDiagrView::SetRangeX(int64_t s, int64_t e)
{
    int64_t w = e - s;
    const int64_t m = MinWidth(), M = MaxWidth();
    if (w < m) {
        s -= (m - w) / 2;
        w = m;
    }
    if (w > M) {
        s -= (w - M) / 2;
        w = M;
    }
    s = std::max<int64_t>(s, 0);
    if (s + w > m_LenX) {
        m_XMin = double(std::max<int64_t>(m_LenX - w, 0));
        m_XMax = double(m_LenX);
    } else {
        m_XMin = double(s);
        m_XMax = double(s + w);
    }
    Repaint();
}

// Does the same for y as SetRangeX does for x, but without a repaint, so callers can change
// several things before one repaint. A span narrower than TYZoomInRangeMax is widened about its
// centre, and the range is kept between TYMinTotal and TYMaxTotal.
void CDiagrView::SetRangeYRules(double a, double b)
{
    double span = b - a;
    if (span < TYZoomInRangeMax) {
        a -= (TYZoomInRangeMax - span) * 0.5;
        span = TYZoomInRangeMax;
    }
    a = std::max(a, TYMinTotal);
    if (a + span > TYMaxTotal) {
        m_YMin = std::max(TYMaxTotal - span, TYMinTotal);
        m_YMax = TYMaxTotal;
    } else {
        m_YMin = a;
        m_YMax = a + span;
    }
}

void CDiagrView::SetRangeY(double min, double max)
{
    SetRangeYRules(min, max);
    Repaint();
}

void CDiagrView::ResetRangeX()
{
    m_XMin = 0;
    m_XMax = double(MaxWidth());
    // Clearing the noted days makes the next UpdateDsplDays report to the host even if the dates
    // have not changed.
    m_NotizTag1 = TDatum();
    m_NotizAnzTage = 0;
    Repaint();
}

void CDiagrView::SetStandardScaleY()
{
    SetRangeYRules(m_StdYMin, m_StdYMax);
    Repaint();
}

TDatum CDiagrView::GetDatumXMin() const
{
    return DatumOfDay(DayOf(m_XMin));
}

TDatum CDiagrView::GetDatumXMax() const
{
    return DatumOfDay(DayOf(m_XMax));
}

// Counts the days from the first visible day to the last, for SetFirstDay when a date is meant as
// the last visible day. With edgeRule, a last day is left out of the count if its visible part is
// under 10 % of the width and under 34560000 ms. For example, a view from day 3 into day 5 gives
// 2, or 1 when only a sliver of day 5 shows.
int CDiagrView::GetEdgeDayOffset(bool fromLast, bool edgeRule) const
{
    if (!fromLast)
        return 0;
    const int64_t a = DayIndex(m_XMin), b = DayIndex(m_XMax);
    const int n = int(b - a);
    if (edgeRule && n >= 1 && m_XMax > m_XMin) {
        const int share = int(Floor((m_XMax - double(b * MsPerDay)) * 100 / (m_XMax - m_XMin)));
        if (share < 10 && Floor(m_XMax) - b * MsPerDay < 34560000)
            return n - 1;
    }
    return n;
}

void CDiagrView::SetFirstDay(const TDatum& d, bool fromLast, bool edgeRule)
{
    // Only records the requested first day; nothing is loaded until LoadMesswData takes the
    // request.
    m_ReqTag1 = AddDays(d, -GetEdgeDayOffset(fromLast, edgeRule));
}

// Loads DaysOfRange days of margin on each side of the visible days. With g = 2 and a view
// crossing one midnight, 2 * 2 + 1 + 1 = 6 days are loaded from d0 - 2. Without force or a pending
// request, nothing is loaded while the loaded days still cover that window.
void CDiagrView::LoadMesswData(bool force, bool keepCursor)
{
    if (!m_pGraphsData || !m_pHost)
        return;
    const bool requested = m_ReqTag1.IsValid();
    TDatum d0 = requested ? m_ReqTag1 : GetDatumXMin();
    m_ReqTag1 = TDatum();
    if (!d0.IsValid())
        return;
    const int g = DaysOfRange();
    const int64_t a = DayIndex(m_XMin), b = DayIndex(m_XMax);
    const TDatum first = AddDays(d0, -g);
    const int n = int(2 * g + (b - a) + 1);
    const TDatum end = AddDays(first, n);
    if (!force && !requested && AnzTage() > 0 && first >= m_Tag1 && end <= AddDays(m_Tag1, AnzTage()))
        return;

    // The cursor survives a reload by its date (its index moves with the days).
    TDatum cursorDatum;
    int cursorZp = m_iCursorTZp;
    if (HasCursor()) {
        cursorDatum = m_pGraphsData->MesswTage().Tag(m_iCursorTag).m_Datum;
    } else if (m_PendingCursorZp >= 0) {
        cursorDatum = m_CursorDatum;
        cursorZp = m_PendingCursorZp;
    }
    // The saved cursor is used at most once: after this load it is either restored or gone.
    m_PendingCursorZp = -1;
    (void)keepCursor;  // the cursor always survives by its date; callers that move it set it anew

    // force makes the host drop every loaded day, so the days are read again even if they would
    // fit.
    m_pHost->LoadMesswTage(*m_pGraphsData, first, n, StdRangeXTab[m_StdRangeX].minIntervalMs, force);

    ClearCursor();
    if (cursorDatum.IsValid()) {
        const int day = m_pGraphsData->MesswTage().FindTag(cursorDatum);
        // A day that became shorter keeps the cursor on its last point.
        if (day >= 0 && AnzZeitp(day) > 0)
            SetCursorZp(day, std::clamp(cursorZp, 0, AnzZeitp(day) - 1));
    }
    // d0 is the first visible day; its new index decides where m_XMin lands.
    int i = m_pGraphsData->MesswTage().FindTag(d0);
    wxASSERT_MSG(i != -1, "iDsplDay1New != -1");
    if (i < 0)
        i = 0;
    const int64_t x0 = Floor(m_XMin);
    // The time of day at m_XMin is kept and moved onto d0's new index, and m_XMax moves by the
    // same amount so the width stays. The double modulo keeps that time positive for negative x.
    // For example, m_XMin at 1.5 days with d0 now at index 2 becomes 2.5 days.
    const int64_t xMin = (x0 % MsPerDay + MsPerDay) % MsPerDay + i * MsPerDay;
    m_XMax += double(xMin - x0);
    m_XMin = double(xMin);
    m_Tag1 = first;
    m_LenX = n * MsPerDay - 1;
    Repaint();
}

// The view keeps an anchor in place across the change of range. The anchor is the cursor, at its
// place in the width, when the cursor is shown and in view; otherwise it is the centre at one
// half. The new start is the anchor time less that share of the new width, split into whole days
// and a time of day. After the forced reload, the cursor goes to the point of its own date nearest
// its old time of day.
void CDiagrView::ChangeStandardRangeX(int index)
{
    const bool had = HasCursor();
    TDatum cDatum;
    int cTime = 0;
    bool inView = false;
    if (had) {
        cDatum = DatumOfDay(m_iCursorTag);
        cTime = int(GetCursorMs() - m_iCursorTag * MsPerDay);
        inView = IsCursorInView();
    }
    TDatum anchorDatum;
    int64_t anchorTime;
    double rel;
    if (m_bCursor && had && inView) {
        anchorDatum = cDatum;
        anchorTime = cTime;
        rel = (double(GetCursorMs()) - m_XMin) / (m_XMax - m_XMin);
    } else {
        const int64_t c = Floor((m_XMax - m_XMin) * 0.5 + m_XMin);
        anchorDatum = DatumOfDay(int(c / MsPerDay));
        anchorTime = c % MsPerDay;
        rel = 0.5;
    }
    SetStandardRangeX(index);
    const int64_t w = MaxWidth();
    const int64_t total = anchorTime - int64_t(double(w) * rel);
    // This is floor division, so negative totals round towards earlier days. For example, an
    // anchor at 1 h with width one day and share 0.5 gives total -11 h: the view starts the day
    // before the anchor at 13:00.
    const int64_t shift = total >= 0 ? total / MsPerDay : -((-total + MsPerDay - 1) / MsPerDay);
    const TDatum startDatum = anchorDatum.IsValid() ? AddDays(anchorDatum, int(shift)) : TDatum();
    const int64_t startTime = total - shift * MsPerDay;
    if (startDatum.IsValid())
        SetFirstDay(startDatum, false, false);
    SetRangeX(startTime, startTime + w);
    LoadMesswData(true, false);
    ClearCursor();
    if (had && m_pGraphsData) {
        const int day = m_pGraphsData->MesswTage().FindTag(cDatum);
        if (day >= 0) {
            const int zp = FindNearestZpOfDay(day, cTime);
            if (zp >= 0)
                SetCursorZp(day, zp);
        }
    }
    UpdateDsplDays();
    Repaint();
}

// --- zoom and scrolling ----------------------------------------------------------------

void CDiagrView::ZoomXAt(double w, double t)
{
    // The width is clamped first; then t keeps its place in the width. For example, range 0 to 100
    // with t = 25 and w = 50 gives start 12.5, and 12 to 62 after truncation.
    w = std::clamp(w, double(MinWidth()), double(MaxWidth()));
    const double start = t - (t - m_XMin) / (m_XMax - m_XMin) * w;
    SetRangeX(int64_t(start), int64_t(start + w));
}

void CDiagrView::ZoomInXAt(double t)
{
    // Halves the width but not below MinWidth. A narrower view needs no new days, so nothing is
    // loaded.
    ZoomXAt(std::min(std::max(double(MinWidth()), (m_XMax - m_XMin) * 0.5), double(MaxWidth())), t);
    UpdateDsplDays();
    Repaint();
}

void CDiagrView::ZoomOutXAt(double t)
{
    // Doubles the width up to MaxWidth. The wider view may need days beyond those loaded, so a
    // load is checked.
    ZoomXAt(std::min(std::max(double(MinWidth()), (m_XMax - m_XMin) * 2), double(MaxWidth())), t);
    LoadMesswData(false, true);
    UpdateDsplDays();
    Repaint();
}

void CDiagrView::ZoomInX()
{
    // Zooms about the cursor when it is shown and in view, otherwise about the centre of the view.
    ZoomInXAt(m_bCursor && IsCursorInView() ? double(GetCursorMs()) : m_XMin + (m_XMax - m_XMin) * 0.5);
}

void CDiagrView::ZoomOutX()
{
    ZoomOutXAt(m_bCursor && IsCursorInView() ? double(GetCursorMs()) : m_XMin + (m_XMax - m_XMin) * 0.5);
}

void CDiagrView::ZoomInYAt(double v)
{
    // Divides the span by 1.2, but not below TYZoomInRangeMax. The value v keeps its row.
    const double span = std::max(TYZoomInRangeMax, (m_YMax - m_YMin) / 1.2);
    const double min = v - (v - m_YMin) / (m_YMax - m_YMin) * span;
    SetRangeY(min, min + span);
}

void CDiagrView::ZoomOutYAt(double v)
{
    const double span = std::max(TYZoomInRangeMax, (m_YMax - m_YMin) * 1.2);
    const double min = v - (v - m_YMin) / (m_YMax - m_YMin) * span;
    SetRangeY(min, min + span);
}

void CDiagrView::ZoomToRect(TRect band, bool withY)
{
    // A band narrower or lower than bandMin counts as a click, not a zoom: it only clears the band
    // from the screen.
    if (std::abs(band.w) < m_M.bandMin || std::abs(band.h) < m_M.bandMin) {
        Refresh();
        return;
    }
    // A band dragged up or to the left zooms out: full width at the same centre, plus the standard
    // y range when y is included.
    if (band.w < 0 || band.h < 0) {
        if (withY)
            SetRangeYRules(m_StdYMin, m_StdYMax);
        ZoomXAt(double(MaxWidth()), m_XMin + (m_XMax - m_XMin) * 0.5);
        LoadMesswData(false, true);
    } else {
        // The band's bottom row gives the lower value, because rows grow downward. The y range is
        // only narrowed while the current one is wider than TYZoomInRangeMax.
        if (withY && m_YMax - m_YMin > TYZoomInRangeMax)
            SetRangeYRules(RowToValue(band.y + band.h - 1), RowToValue(band.y));
        const double width = m_XMax - m_XMin;
        // The x range is only narrowed while it is wider than MinWidth. The band's columns map
        // linearly onto the current x range.
        if (width > double(MinWidth()) && m_PlotRect.w > 0) {
            const double dx = band.x - m_PlotRect.x;
            SetRangeX(int64_t(dx * width / m_PlotRect.w + m_XMin),
                      int64_t((band.w + dx - 1) * width / m_PlotRect.w + m_XMin));
        }
    }
    UpdateDsplDays();
    Repaint();
}

void CDiagrView::ScrollX(bool forward)
{
    // Scrolls by 1/48 of the width; the load check fetches days that come into reach.
    int64_t d = Floor((m_XMax - m_XMin) / 48);
    if (!forward)
        d = -d;
    SetRangeX(Floor(m_XMin) + d, Floor(m_XMax) + d);
    LoadMesswData(false, true);
    UpdateDsplDays();
    Repaint();
}

void CDiagrView::ScrollY(bool up)
{
    // Scrolls by 1/40 of the span; SetRangeY stops at the total limits.
    double d = (m_YMax - m_YMin) / 40;
    if (!up)
        d = -d;
    SetRangeY(m_YMin + d, m_YMax + d);
}

void CDiagrView::ScrollToDayBegin()
{
    // Keeps the width and starts at midnight of the first visible day.
    const int64_t s = DayIndex(m_XMin) * MsPerDay;
    SetRangeX(s, s + Floor(m_XMax - m_XMin));
    UpdateDsplDays();
    Repaint();
}

void CDiagrView::ScrollToDayEnd()
{
    // Keeps the width and ends at the last millisecond of the last visible day.
    const int64_t e = DayIndex(m_XMax) * MsPerDay + MsPerDay - 1;
    SetRangeX(e - Floor(m_XMax - m_XMin), e);
    UpdateDsplDays();
    Repaint();
}

// Finds the lowest and highest drawn values in view, including the values drawn at the plot's
// edges, and widens them by 1 % of the spread on each side. For example, 10 to 30 becomes 9.8 to
// 30.2. With no values, or all equal, hi is not above lo and the range stays as it is.
void CDiagrView::AutoScaleY()
{
    if (!m_pGraphsData)
        return;
    TDrawXData xd;
    GetXKoordinaten(xd);
    double lo = TYMaxTotal, hi = TYMinTotal;
    CollectAutoScale(xd, lo, hi);
    if (!(hi > lo))
        return;
    const double margin = (hi - lo) * 0.01;
    lo -= margin;
    if (lo < TYMinTotal)
        lo = TYMinTotal;
    else if (lo > TYMaxTotal)
        lo = 275;
    hi += margin;
    if (hi < TYMinTotal)
        hi = -65;
    hi = std::min(hi, TYMaxTotal);
    double span = hi - lo;
    // Too narrow a result is widened about its centre to TYZoomInRangeMax.
    if (span < TYZoomInRangeMax) {
        lo -= (TYZoomInRangeMax - span) * 0.5;
        span = TYZoomInRangeMax;
    }
    SetRangeY(lo, lo + span);
}

void CDiagrView::UpdateDsplDays()
{
    const TDatum d = GetDatumXMin();
    const int k = int(DayIndex(m_XMax) - DayIndex(m_XMin) + 1);
    // The host is told only when the first visible date or the number of visible days changes.
    if (d == m_NotizTag1 && k == m_NotizAnzTage)
        return;
    m_NotizTag1 = d;
    m_NotizAnzTage = k;
    if (m_pHost && d.IsValid())
        m_pHost->OnDsplDaysChanged(d, GetDatumXMax());
    Refresh();
}

void CDiagrView::RefreshDiagr(int mode)
{
    // Mode 0 resets everything, discards the loaded days and moves the cursor to the end of the
    // newest day file, which loads the days again. Mode 2 restores the standard y range and then,
    // like mode 3, lays out and reloads the days by force. Mode 4 only redraws. Any other mode
    // raises a wx assertion.
    switch (mode) {
    case 0:
        SetRangeYRules(m_StdYMin, m_StdYMax);
        ResetRangeX();
        m_NotizZeitp.clear();
        m_iNotizSel = -1;
        SetDrawRects();
        if (m_pGraphsData)
            m_pGraphsData->MesswTage().DeleteTage(0, AnzTage());
        ClearCursor();
        m_PendingCursorZp = -1;
        MoveCursorToTotalEnd();
        break;
    case 2:
        SetRangeYRules(m_StdYMin, m_StdYMax);
        [[fallthrough]];
    case 3:
        SetDrawRects();
        LoadMesswData(true, true);
        Repaint();
        break;
    case 4:
        Refresh();
        break;
    default:
        wxFAIL_MSG("Assert failure");
        break;
    }
}

void CDiagrView::ShowGrid(bool show)
{
    m_bGrid = show;
    Repaint();
}

void CDiagrView::ShowCursor(bool show)
{
    m_bCursor = show;
    // Showing the cursor adds a header and a value column, so the layout is computed again.
    SetDrawRects();
    Repaint();
}

void CDiagrView::ToggleLongNames()
{
    m_bLongNames = !m_bLongNames;
    Repaint();
}

// --- cursor -----------------------------------------------------------------------------

bool CDiagrView::HasCursor() const
{
    // Indices can be left behind by a reload. The cursor counts only if its point still exists in
    // its day.
    return m_iCursorTag >= 0 && m_iCursorTZp >= 0 && m_iCursorTZp < AnzZeitp(m_iCursorTag);
}

int64_t CDiagrView::GetZpMs(int day, int zp) const
{
    // An invalid point gives the midnight of its day.
    if (zp < 0 || zp >= AnzZeitp(day))
        return int64_t(day) * MsPerDay;
    return int64_t(day) * MsPerDay + m_pGraphsData->MesswTage().Tag(day).GetMsOfDay(zp);
}

bool CDiagrView::IsCursorInView() const
{
    if (!HasCursor())
        return false;
    const double x = double(GetCursorMs());
    return x >= m_XMin && x <= m_XMax;
}

bool CDiagrView::SetCursorZp(int day, int zp)
{
    // Invalid indices raise a wx assertion and leave the cursor unchanged.
    if (!(day >= 0 && day < AnzTage() && zp >= 0 && zp < AnzZeitp(day))) {
        wxFAIL_MSG("(iTag >= 0) && (iTag < AnzTage()) && (iTZp >= 0) && (iTZp < AnzZeitp())");
        return false;
    }
    m_iCursorTag = day;
    m_iCursorTZp = zp;
    Refresh();
    return true;
}

TDatumUhrzeit CDiagrView::GetCursorZeitp() const
{
    if (!HasCursor())
        return TDatumUhrzeit();
    const TDiagrTag& day = m_pGraphsData->MesswTage().Tag(m_iCursorTag);
    return TDatumUhrzeit(day.m_Datum, day.GetUhrzeit(m_iCursorTZp));
}

// Uses binary search for the first point at or after t, then compares it with the point before.
// Ties go to the later point. For example, points at 1000 and 3000 with t = 2000 are both 1000
// away, so point 1 is chosen. A t before all points gives 0, and a t after all points gives the
// last. A day without points gives -1.
int CDiagrView::FindNearestZpOfDay(int day, int t) const
{
    const int n = AnzZeitp(day);
    if (n == 0)
        return -1;
    const TDiagrTag& tag = m_pGraphsData->MesswTage().Tag(day);
    int lo = 0, hi = n;  // first point not below t
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (tag.GetMsOfDay(mid) < t)
            lo = mid + 1;
        else
            hi = mid;
    }
    const int p = lo - 1;
    if (p < 0)
        return 0;
    if (p == n - 1)
        return p;
    const int dp = t - tag.GetMsOfDay(p);
    const int dn = tag.GetMsOfDay(p + 1) - t;
    return dn <= dp ? p + 1 : p;
}

// Takes the nearest point in the day of x when that point has a neighbour in the same day on the
// other side of x. FindNearestZpOfDay has then already compared the two. Otherwise the nearest
// point of the next day with points on the other side is compared too. With visibleOnly, only
// visible days are searched. At equal distance the later point wins, and with no point at all the
// result is (-1, -1).
std::pair<int, int> CDiagrView::FindNearestZp(int64_t x, bool visibleOnly) const
{
    const int n = AnzTage();
    if (n == 0)
        return {-1, -1};
    int lo = 0, hi = n - 1;
    if (visibleOnly) {
        lo = std::max(lo, DayOf(m_XMin));
        hi = std::min(hi, DayOf(m_XMax));
    }
    const int e = int(DayIndex(double(x)));
    const int t = int(x - int64_t(e) * MsPerDay);
    const auto firstLater = [&](int from) -> std::pair<int, int> {
        for (int d = std::max(from, lo); d <= hi; ++d)
            if (AnzZeitp(d) > 0)
                return {d, 0};
        return {-1, -1};
    };
    const auto lastEarlier = [&](int from) -> std::pair<int, int> {
        for (int d = std::min(from, hi); d >= lo; --d)
            if (AnzZeitp(d) > 0)
                return {d, AnzZeitp(d) - 1};
        return {-1, -1};
    };
    std::pair<int, int> a{-1, -1}, b{-1, -1};
    if (e >= lo && e <= hi && AnzZeitp(e) > 0) {
        const int p = FindNearestZpOfDay(e, t);
        const int64_t pt = GetZpMs(e, p);
        if ((pt < x && p != AnzZeitp(e) - 1) || (pt >= x && p != 0))
            return {e, p};
        a = {e, p};
        b = pt < x ? firstLater(e + 1) : lastEarlier(e - 1);
    } else {
        a = lastEarlier(e - 1);
        b = firstLater(e + 1);
    }
    if (a.first < 0)
        return b;
    if (b.first < 0)
        return a;
    const int64_t da = std::llabs(GetZpMs(a.first, a.second) - x);
    const int64_t db = std::llabs(GetZpMs(b.first, b.second) - x);
    if (da != db)
        return da < db ? a : b;
    return GetZpMs(a.first, a.second) > GetZpMs(b.first, b.second) ? a : b;
}

void CDiagrView::SetCursorAt(bool inView, int relDay, int timeOfDay)
{
    // In view means relDay days after the first visible day at timeOfDay; otherwise the centre of
    // the view. Only visible days are searched, and if none has points the cursor is removed.
    const int64_t x = inView ? (DayIndex(m_XMin) + relDay) * MsPerDay + timeOfDay
                             : Floor(m_XMin + (m_XMax - m_XMin) * 0.5);
    const auto [day, zp] = FindNearestZp(x, true);
    if (day < 0)
        ClearCursor();
    else
        SetCursorZp(day, zp);
}

// placement 0 puts a near the left edge, w/300 in, but the view does not start before a's
// midnight. Placement 4 is the same at the right edge, without passing the end of a's day.
// Placement 1 centres a but starts no earlier than its day and ends no later than the end of the
// day k days later, where k is the whole days in w. Placement 3 is the mirror of 1, and any other
// value simply centres a.
void CDiagrView::EnsureCursorVisible(int64_t a, int placement)
{
    const int64_t w = Floor(m_XMax - m_XMin);
    const int64_t s = DayIndex(double(a)) * MsPerDay, e = s + MsPerDay - 1;
    const int64_t k = w / MsPerDay;
    int64_t start = 0;
    switch (placement) {
    case 0:
        // For example, with a width of 300000 ms and a at noon, the view starts 1000 ms before
        // noon.
        start = std::max(s, a - w / 300);
        break;
    case 4:
        start = std::min(e, a + w / 300) - w;
        break;
    case 1: {
        start = a - w / 2;
        const int64_t limit = s + (k + 1) * MsPerDay - 1;  // end of the day k days later
        if (start + w > limit)
            start = limit - w;
        if (start < s)
            start = s;
        break;
    }
    case 3: {
        start = a - w / 2;
        const int64_t limit = s - k * MsPerDay;
        if (start < limit)
            start = limit;
        if (start + w > e)
            start = e - w;
        break;
    }
    default:
        start = a - w / 2;
        break;
    }
    SetRangeX(start, start + w);
}

// Days without points are skipped. When no point follows, the result is false and day and zp are
// left as they were.
bool CDiagrView::NextZp(int& day, int& zp) const
{
    if (zp + 1 < AnzZeitp(day)) {
        ++zp;
        return true;
    }
    for (int d = day + 1; d < AnzTage(); ++d)
        if (AnzZeitp(d) > 0) {
            day = d;
            zp = 0;
            return true;
        }
    return false;
}

bool CDiagrView::PrevZp(int& day, int& zp) const
{
    if (zp > 0) {
        --zp;
        return true;
    }
    for (int d = day - 1; d >= 0; --d)
        if (AnzZeitp(d) > 0) {
            day = d;
            zp = AnzZeitp(d) - 1;
            return true;
        }
    return false;
}

void CDiagrView::MoveCursorForward(bool big)
{
    MoveCursor(true, big);
}

void CDiagrView::MoveCursorBackward(bool big)
{
    MoveCursor(false, big);
}

// A small step goes to the neighbouring point. A big step, or any move without a cursor, aims at a
// target: 1/24 of the width beyond the cursor, or the view's centre. It takes the nearest point to
// that target. When no point is found, a day file beyond the loaded days is loaded as the new last
// (or first) visible day. Failing that, the cursor stops at the far end of the day it reached.
void CDiagrView::MoveCursor(bool forward, bool big)
{
    if (!m_pGraphsData)
        return;
    const bool had = HasCursor();
    const bool wasInView = !had || IsCursorInView();
    const int a0 = DayOf(m_XMin), b0 = DayOf(m_XMax);
    const auto step = [&](int& day, int& zp) { return forward ? NextZp(day, zp) : PrevZp(day, zp); };
    // Beyond the target in the direction of the move.
    const auto beyond = [&](int64_t t, int64_t target) { return forward ? t < target : t > target; };
    int day = -1, zp = -1;
    // The day the move reaches: a jump or a cursor-less move may reach another day
    // than the cursor's even where no point lies beyond.
    int reached = had ? m_iCursorTag : -1;
    bool found = false;
    if (!had || big) {
        const int64_t jump = Floor((m_XMax - m_XMin) / 24);
        const int64_t target = had ? GetCursorMs() + (forward ? jump : -jump) : Floor(m_XMin + (m_XMax - m_XMin) * 0.5);
        std::tie(day, zp) = FindNearestZp(target, false);
        found = day >= 0;
        if (found)
            reached = day;
        // If the nearest point lies before the target (after it, moving backward), or is the
        // cursor itself, one more step is taken. A jump thus lands at or past its target and
        // always moves.
        if (found && (beyond(GetZpMs(day, zp), target) || (had && day == m_iCursorTag && zp == m_iCursorTZp)))
            found = step(day, zp);
    } else {
        day = m_iCursorTag;
        zp = m_iCursorTZp;
        found = step(day, zp);
    }
    bool reloaded = false;
    if (!found) {
        // A day file beyond the loaded days: it becomes the last (first) visible day.
        if ((forward ? m_pGraphsData->m_bTagNach : m_pGraphsData->m_bTagVor) && m_pHost) {
            const TDatum next = forward ? m_pHost->GetNextLogDay(DatumOfDay(AnzTage() - 1))
                                        : m_pHost->GetPrevLogDay(DatumOfDay(0));
            // m_bTagNach or m_bTagVor said a neighbouring file exists, so the host is expected to
            // name its date.
            wxASSERT_MSG(next.IsValid(), forward ? "dtNxtDay.IsValid()" : "dtPreDay.IsValid()");
            if (!next.IsValid())
                return;
            SetFirstDay(next, forward, false);
            LoadMesswData(false, false);
            day = m_pGraphsData->MesswTage().FindTag(next);
            wxASSERT_MSG(day != -1, forward ? "iNxtDay != -1" : "iPreDay != -1");
            if (day < 0 || AnzZeitp(day) == 0)
                return;
            zp = forward ? 0 : AnzZeitp(day) - 1;
            reloaded = true;
        } else {
            if (reached < 0)
                return;  // no point at all
            day = reached;
            zp = forward ? AnzZeitp(day) - 1 : 0;
        }
    }
    // A cursor-less move never lands on a point that lies behind the view in the direction of the
    // move.
    if (!had && (forward ? double(GetZpMs(day, zp)) < m_XMin : double(GetZpMs(day, zp)) > m_XMax))
        return;
    SetCursorZp(day, zp);
    if (reloaded || !IsCursorInView()) {
        // Moving forward, a cursor that was in view is kept at the right edge (4); otherwise the
        // cursor is centred within its days (3). Moving backward the same applies with 0 and 1.
        EnsureCursorVisible(GetCursorMs(), forward ? (wasInView ? 4 : 3) : (wasInView ? 0 : 1));
        Repaint();
        if (reloaded) {
            UpdateDsplDays();
            Refresh();
            return;
        }
    }
    // A cursor that lands on a day outside the days visible before the move may need more days
    // loaded around it.
    if (day < a0 || day > b0)
        LoadMesswData(false, true);
    if (!wasInView || day < a0 || day > b0)
        UpdateDsplDays();
    Refresh();
}

// When there is no day file at all, the view goes to the end of today and no cursor is set.
// Otherwise the newest day file becomes the last visible day and the cursor goes to its last
// point. A day without points only moves the view to its end.
void CDiagrView::MoveCursorToTotalEnd()
{
    if (!m_pGraphsData || !m_pHost)
        return;
    const TDatum last = m_pHost->GetLastLogDay();
    if (!last.IsValid()) {
        TDatum today;
        today.Set(wxDateTime::Now());
        SetFirstDay(today, true, false);
        LoadMesswData(false, false);
        ClearCursor();
        ScrollToDayEnd();
        return;
    }
    SetFirstDay(last, true, false);
    LoadMesswData(false, false);
    const int i = m_pGraphsData->MesswTage().FindTag(last);
    wxASSERT_MSG(i != -1, "iTagNew != -1");
    if (i < 0 || AnzZeitp(i) == 0) {
        ClearCursor();
        const int64_t e = int64_t(std::max(i, 0)) * MsPerDay + MsPerDay - 1;
        SetRangeX(e - Floor(m_XMax - m_XMin), e);
        ScrollToDayEnd();
        return;
    }
    SetCursorZp(i, AnzZeitp(i) - 1);
    EnsureCursorVisible(GetCursorMs(), 3);
    UpdateDsplDays();
    Repaint();
}

// The oldest day file becomes the first visible day, with the cursor on its first point. A day
// without points only moves the view to its midnight. With no day file nothing changes.
void CDiagrView::MoveCursorToTotalBegin()
{
    if (!m_pGraphsData || !m_pHost)
        return;
    const TDatum first = m_pHost->GetFirstLogDay();
    if (!first.IsValid())
        return;
    SetFirstDay(first, false, false);
    LoadMesswData(false, false);
    const int i = m_pGraphsData->MesswTage().FindTag(first);
    wxASSERT_MSG(i != -1, "iTagNew != -1");
    if (i < 0)
        return;
    if (AnzZeitp(i) > 0) {
        SetCursorZp(i, 0);
        EnsureCursorVisible(GetCursorMs(), 1);
    } else {
        ClearCursor();
        const int64_t s = int64_t(i) * MsPerDay;
        SetRangeX(s, s + Floor(m_XMax - m_XMin));
    }
    UpdateDsplDays();
    Repaint();
}

// Moves the first visible day n days later and keeps the number of visible days v. If the first
// loaded day with points from a + n on falls outside the new window, the window is moved so that
// this day is its last. For example, a = 5, n = 1, v = 2 and points first on day 9 start the view
// at day 8. Beyond the loaded days, the host's day files decide the same way. With no later file,
// the newest file becomes the first day, but only if it is later than the current one. The cursor
// keeps its visible day and time, or goes to the centre.
void CDiagrView::MoveDayForward(int n)
{
    if (!m_pGraphsData || !m_pHost)
        return;
    const int a = DayOf(m_XMin);
    const int v = DayOf(m_XMax) - a + 1;
    const bool cursorVisible = HasCursor() && m_iCursorTag >= a && m_iCursorTag < a + v;
    const int relDay = cursorVisible ? m_iCursorTag - a : 0;
    const int time = cursorVisible ? int(GetCursorMs() - int64_t(m_iCursorTag) * MsPerDay) : 0;
    TDatum newFirst;
    int i = -1;
    for (int d = a + n; d < AnzTage(); ++d)
        if (AnzZeitp(d) > 0) {
            i = d;
            break;
        }
    if (i >= 0) {
        newFirst = i < a + n + v ? DatumOfDay(a + n) : DatumOfDay(i - v + 1);
    } else {
        const TDatum d = AddDays(DatumOfDay(a), n);
        const TDatum file = m_pHost->GetLogDayOnOrAfter(d);
        if (file.IsValid()) {
            const int k = file.GetDiffTage(d);
            // k is the number of days from d to the file: the window starts at d if the file fits
            // within v days, otherwise so that the file is its last day.
            newFirst = k < v ? d : AddDays(d, k - v + 1);
        } else {
            const TDatum last = m_pHost->GetLastLogDay();
            if (!last.IsValid() || !(DatumOfDay(a) < last))
                return;
            newFirst = last;
        }
    }
    SetFirstDay(newFirst, false, false);
    LoadMesswData(false, false);
    SetCursorAt(cursorVisible, relDay, time);
    UpdateDsplDays();
    Repaint();
}

// Does the mirror of MoveDayForward. The last visible day moves n days earlier, or far enough that
// the nearest earlier day with points becomes the first visible day. With no earlier file, the
// oldest file becomes the last day, but only if it is earlier than the current last. SetFirstDay
// is told that the date is the last visible day.
void CDiagrView::MoveDayBackward(int n)
{
    if (!m_pGraphsData || !m_pHost)
        return;
    const int a = DayOf(m_XMin);
    const int b = DayOf(m_XMax);
    const int v = b - a + 1;
    const bool cursorVisible = HasCursor() && m_iCursorTag >= a && m_iCursorTag <= b;
    const int relDay = cursorVisible ? m_iCursorTag - a : 0;
    const int time = cursorVisible ? int(GetCursorMs() - int64_t(m_iCursorTag) * MsPerDay) : 0;
    TDatum newLast;
    int i = -1;
    // The search starts no later than the last loaded day, because b - n can lie beyond the loaded
    // days.
    for (int d = std::min(b - n, AnzTage() - 1); d >= 0; --d)
        if (AnzZeitp(d) > 0) {
            i = d;
            break;
        }
    if (i >= 0) {
        newLast = i >= a - n ? DatumOfDay(b - n) : DatumOfDay(i + v - 1);
    } else {
        const TDatum d = AddDays(DatumOfDay(b), -n);
        const TDatum file = m_pHost->GetLogDayOnOrBefore(d);
        if (file.IsValid()) {
            const int k = d.GetDiffTage(file);
            newLast = k < v ? d : AddDays(d, -(k - v + 1));
        } else {
            const TDatum first = m_pHost->GetFirstLogDay();
            if (!first.IsValid() || !(first < DatumOfDay(b)))
                return;
            newLast = first;
        }
    }
    SetFirstDay(newLast, true, false);
    LoadMesswData(false, false);
    SetCursorAt(cursorVisible, relDay, time);
    UpdateDsplDays();
    Repaint();
}

// --- layout and geometry --------------------------------------------------------------

void CDiagrView::SetLegendWidth(const std::function<int(const wxString&)>& boldTextWidth)
{
    int w = 0;
    if (m_pGraphsData) {
        const TGraphsAttribute& attr = m_pGraphsData->m_GraphsAttr;
        for (int i = 0; i < attr.AnzAnalog(); ++i)
            w = std::max(w, boldTextWidth(GetGraphLabel(*attr.Analog(unsigned(i)), m_bLongNames, true)));
        for (int i = 0; i < attr.AnzDigital(); ++i)
            w = std::max(w, boldTextWidth(GetGraphLabel(*attr.Digital(unsigned(i)), m_bLongNames, true)));
    }
    m_M.legendText = w;
}

// The layout runs from the outside in. A header holds the cursor's date and values or the title,
// whichever is higher. The digital strip has one row per digital graph, and the plot sits below
// it. The legend is on the right, followed by the cursor's value column when the cursor is shown.
// The legend texts are capped so that the plot keeps about half the client width. For example, a
// client 1000 wide reserves 500 beyond margins for the plot before the texts get their share.
void CDiagrView::SetDrawRects()
{
    const TDiagrMetrics& m = m_M;
    int h0 = m_bCursor ? m.cursorDateH + m.valuesH + m.headerGap : 0;
    if (!m_Titel.empty())
        h0 = std::max(h0, m.titleH);
    const int margin = m.labelGapH + (m.tick / 2 + m.axis3);
    const int plotLeft = m.outerH + margin;
    const int cursorW = m_bCursor ? m.boldValues16 : 0;
    // The legend's texts no wider than leaves the plot half the width.
    const int rightMost = m_ClientW - m.outerH - plotLeft - m.legendGap - (m_ClientW + 1) / 2;
    const int textMost = rightMost - m.sampleGap - m.sampleLen - (m_bCursor ? m.columnGap + cursorW : 0);
    m_LegendTextW = std::max(0, std::min(m.legendText, textMost));
    const int legendW = m_LegendTextW + m.sampleGap + m.sampleLen;
    const int right = m_bCursor ? std::max(legendW + m.columnGap + cursorW, m.cursorDate17) : legendW;
    const int plotW = m_ClientW - m.outerH - plotLeft - m.legendGap - right;
    const int nDig = m_pGraphsData ? m_pGraphsData->AnzDigital() : 0;
    const int stripTop = m.outerV + m.stripGap + h0;
    const int stripH = nDig * (m.row + m.rowGap);
    const int plotTop = nDig > 0 ? stripTop + stripH + m.plotGap : stripTop;
    // The plot's bottom leaves room for the gaps, the tick half and two axis text rows below it.
    const int plotH = m_ClientH - m.outerV - m.labelGapV - m.dateGap - 2 * m.axisH - m.tick / 2 - plotTop;
    m_TitleRect = {m.outerH, m.outerV + h0 - m.titleH, margin + plotW, m.titleH};
    m_StripRect = {plotLeft, stripTop, plotW, stripH};
    m_PlotRect = {plotLeft, plotTop, plotW, plotH};
    m_LegendRect = {plotLeft + plotW + m.legendGap, stripTop, legendW, m_ClientH - m.outerV - stripTop};
    m_CursorRect = {m_LegendRect.x + legendW + m.columnGap, stripTop, cursorW, m_LegendRect.h};
    m_bRedraw = true;
}

// Each label is shortened to the legend text width. When the cursor is shown, the width of a colon
// is held back and the colon is appended after shortening, so it is never cut off. Empty labels
// get no colon.
std::vector<wxString> CDiagrView::GetLegendLabels(bool digital,
                                                  const std::function<int(const wxString&)>& boldTextWidth) const
{
    if (!m_pGraphsData)
        return {};
    const TGraphsAttribute& attr = m_pGraphsData->m_GraphsAttr;
    // The colon after a label stays; the name before it gives way.
    const int colon = m_bCursor ? boldTextWidth(":") : 0;
    std::vector<TNameCell> cells;
    const int n = digital ? attr.AnzDigital() : attr.AnzAnalog();
    for (int i = 0; i < n; ++i) {
        const TGraphAttr& a = digital ? static_cast<const TGraphAttr&>(*attr.Digital(unsigned(i)))
                                      : static_cast<const TGraphAttr&>(*attr.Analog(unsigned(i)));
        cells.push_back({GetGraphLabel(a, m_bLongNames, false), m_LegendTextW - colon});
    }
    std::vector<wxString> labels = ShortenNames(cells, boldTextWidth);
    if (m_bCursor)
        for (wxString& label : labels)
            if (!label.empty())
                label += ":";
    return labels;
}

int64_t CDiagrView::XToCol(double x) const
{
    // Floors so that times between two columns take the left one. For example, a range of 0 to
    // 1000 ms on a plot at x 50 and 200 wide puts 500 ms at column 150. Times far outside the
    // range give columns far outside the plot, which callers pass through Clip.
    return int64_t(std::floor((x - m_XMin) * m_PlotRect.w / (m_XMax - m_XMin))) + m_PlotRect.x;
}

double CDiagrView::ColToX(int col) const
{
    // A plot without width maps every column to m_XMin, which avoids a division by zero.
    if (m_PlotRect.w <= 0)
        return m_XMin;
    return m_XMin + (m_XMax - m_XMin) * (col - m_PlotRect.x) / m_PlotRect.w;
}

int64_t CDiagrView::ValueToRow(double v) const
{
    // Rows grow downward, so higher values get smaller rows. For example, a plot at y 100 and 200
    // high with y range 0 to 100 puts 25 at row 250.
    return m_PlotRect.y + m_PlotRect.h - int64_t((v - m_YMin) * m_PlotRect.h / (m_YMax - m_YMin));
}

double CDiagrView::RowToValue(int row) const
{
    if (m_PlotRect.h <= 0)
        return m_YMin;
    return double(m_PlotRect.y + m_PlotRect.h - row) * (m_YMax - m_YMin) / m_PlotRect.h + m_YMin;
}

int CDiagrView::BandTop(int i) const
{
    // Half a row gap lies above each band, so the band sits in the middle of its row.
    return m_StripRect.y + m_M.rowGap / 2 + i * (m_M.row + m_M.rowGap);
}

int CDiagrView::RowCentre(int firstRowTop, int i) const
{
    return firstRowTop + m_M.row / 2 + m_M.rowGap / 2 + i * (m_M.row + m_M.rowGap);
}

namespace {
// A row index counts from top in steps of rowH. Beyond n rows, or left, right or above the area,
// the result is -1.
int HitTestRows(int x, int y, int left, int width, int top, int rowH, int n)
{
    if (x < left || x >= left + width || y < top || rowH <= 0)
        return -1;
    const int i = (y - top) / rowH;
    return i < n ? i : -1;
}
} // namespace

int CDiagrView::HitTestLegendDigital(int x, int y) const
{
    const int n = m_pGraphsData ? m_pGraphsData->AnzDigital() : 0;
    // The click area covers the legend and, when shown, the cursor's value column. Digital rows
    // start at the strip's top and analog rows at the plot's top.
    const int w = m_LegendRect.w + (m_bCursor ? m_M.columnGap + m_CursorRect.w : 0);
    return HitTestRows(x, y, m_LegendRect.x, w, m_StripRect.y, m_M.row + m_M.rowGap, n);
}

int CDiagrView::HitTestLegendAnalog(int x, int y) const
{
    const int n = m_pGraphsData ? m_pGraphsData->AnzAnalog() : 0;
    const int w = m_LegendRect.w + (m_bCursor ? m_M.columnGap + m_CursorRect.w : 0);
    return HitTestRows(x, y, m_LegendRect.x, w, m_PlotRect.y, m_M.row + m_M.rowGap, n);
}

// --- visible points and curves ----------------------------------------------------------

void CDiagrView::GetXKoordinaten(TDrawXData& xd) const
{
    xd = TDrawXData();
    if (!m_pGraphsData || AnzTage() == 0)
        return;
    const TDiagrTage& tage = m_pGraphsData->MesswTage();
    const int d1 = tage.FindTag(GetDatumXMin());
    wxCHECK_RET(d1 != -1, "Unvollständiges Messwerttage-Array!");
    const int n = DayOf(m_XMax) - DayOf(m_XMin) + 1;
    const int dn = std::min(d1 + n - 1, AnzTage() - 1);
    const int t0 = int(Floor(m_XMin) % MsPerDay);
    const int t1 = int(Floor(m_XMax) % MsPerDay);

    // Left neighbour: last point before the range.
    int firstVis = 0;
    {
        const TDiagrTag& day = tage.Tag(d1);
        int lo = 0, hi = day.AnzZeitp();
        while (lo < hi) {
            const int mid = (lo + hi) / 2;
            if (day.GetMsOfDay(mid) < t0)
                lo = mid + 1;
            else
                hi = mid;
        }
        firstVis = lo;
        if (lo > 0) {
            xd.m_LeftKind = 1;
            xd.m_LeftDay = d1;
            xd.m_LeftZp = lo - 1;
        } else if (d1 > 0) {
            // Only the adjacent day is looked at: if it has no points, there is no left neighbour,
            // so the curve does not reach across an empty day.
            if (AnzZeitp(d1 - 1) > 0) {
                xd.m_LeftKind = 2;
                xd.m_LeftDay = d1 - 1;
                xd.m_LeftZp = AnzZeitp(d1 - 1) - 1;
            }
        } else if (m_pGraphsData->m_bTagVor && m_pGraphsData->m_TagVor.m_Datum == AddDays(tage.Tag(d1).m_Datum, -1)) {
            xd.m_LeftKind = 3;
            // The neighbour day comes before loaded day 0, so its point lies one day before d1's
            // midnight on the axis.
            xd.m_LeftX = XToCol(double(int64_t(d1) * MsPerDay +
                                       m_pGraphsData->m_TagVor.GetMsOfDay(0) - MsPerDay));
        }
        if (xd.m_LeftKind == 1 || xd.m_LeftKind == 2)
            xd.m_LeftX = XToCol(double(GetZpMs(xd.m_LeftDay, xd.m_LeftZp)));
    }
    // Right neighbour: first point after the range.
    int lastVisEnd = AnzZeitp(dn);
    {
        const TDiagrTag& day = tage.Tag(dn);
        // Here a point at exactly t1 is still visible, whereas on the left side a point at t0
        // already is.
        int lo = 0, hi = day.AnzZeitp();  // first point above t1
        while (lo < hi) {
            const int mid = (lo + hi) / 2;
            if (day.GetMsOfDay(mid) <= t1)
                lo = mid + 1;
            else
                hi = mid;
        }
        lastVisEnd = lo;
        if (lo < day.AnzZeitp()) {
            xd.m_RightKind = 1;
            xd.m_RightDay = dn;
            xd.m_RightZp = lo;
        } else if (dn + 1 < AnzTage()) {
            if (AnzZeitp(dn + 1) > 0) {
                xd.m_RightKind = 2;
                xd.m_RightDay = dn + 1;
                xd.m_RightZp = 0;
            }
        } else if (m_pGraphsData->m_bTagNach &&
                   m_pGraphsData->m_TagNach.m_Datum == AddDays(tage.Tag(dn).m_Datum, 1)) {
            xd.m_RightKind = 3;
            xd.m_RightX = XToCol(double(int64_t(dn + 1) * MsPerDay +
                                        m_pGraphsData->m_TagNach.GetMsOfDay(0)));
        }
        if (xd.m_RightKind == 1 || xd.m_RightKind == 2)
            xd.m_RightX = XToCol(double(GetZpMs(xd.m_RightDay, xd.m_RightZp)));
    }
    for (int d = d1; d <= dn; ++d) {
        TDrawXData::TXTag t;
        t.m_Day = d;
        // Only the first and the last visible day are cut to the range; days in between keep all
        // their points.
        const int from = d == d1 ? firstVis : 0;
        const int to = d == dn ? lastVisEnd : AnzZeitp(d);
        t.m_First = from;
        for (int i = from; i < to; ++i)
            t.m_X.push_back(Clip(XToCol(double(GetZpMs(d, i)))));
        xd.m_Tage.push_back(std::move(t));
    }
}

CDiagrView::TCurvePt CDiagrView::LeftNeighbour(const TDrawXData& xd) const
{
    TCurvePt p;
    p.x = xd.m_LeftX;
    // Kind 0 leaves the point without a day, which callers' presence checks treat as absent.
    if (xd.m_LeftKind == 3)
        p.Set(m_pGraphsData->m_TagVor, 0);
    else if (xd.m_LeftKind != 0)
        p.Set(m_pGraphsData->MesswTage().Tag(xd.m_LeftDay), xd.m_LeftZp);
    return p;
}

CDiagrView::TCurvePt CDiagrView::RightNeighbour(const TDrawXData& xd) const
{
    TCurvePt p;
    p.x = xd.m_RightX;
    if (xd.m_RightKind == 3)
        p.Set(m_pGraphsData->m_TagNach, 0);
    else if (xd.m_RightKind != 0)
        p.Set(m_pGraphsData->MesswTage().Tag(xd.m_RightDay), xd.m_RightZp);
    return p;
}

CDiagrView::TCurvePt CDiagrView::VisPt(const TDrawXData& xd, int visDay, int i) const
{
    const TDrawXData::TXTag& t = xd.m_Tage[size_t(visDay)];
    TCurvePt p;
    p.x = t.m_X[size_t(i)];
    p.Set(m_pGraphsData->MesswTage().Tag(t.m_Day), t.m_First + i);
    return p;
}

// Returns the four points that the edges of the plot are drawn from. L and R are the neighbours
// outside the view, P is the first visible point and Q the last. lr is set when no point lies
// between L and R, so one line crosses the whole plot. A first visible day without points can take
// P from the next day when L lies in the first day. A last visible day without points can take Q
// from the day before when R lies in the last day.
CDiagrView::TEdges CDiagrView::GetEdges(const TDrawXData& xd) const
{
    TEdges e;
    const int nVis = int(xd.m_Tage.size());
    if (nVis == 0)
        return e;
    if (xd.m_LeftKind != 0) {
        e.L = LeftNeighbour(xd);
        if (!xd.m_Tage[0].m_X.empty()) {
            e.P = VisPt(xd, 0, 0);
        } else if (nVis == 1) {
            if (xd.m_RightKind == 1 || (xd.m_LeftKind == 1 && xd.m_RightKind != 0))
                e.lr = true;
        } else if (xd.m_LeftKind == 1) {
            if (!xd.m_Tage[1].m_X.empty())
                e.P = VisPt(xd, 1, 0);
            else if (nVis == 2 && xd.m_RightKind == 1)
                e.lr = true;
        }
        if (e.lr)
            e.R = RightNeighbour(xd);
    }
    // The last visible point, and what follows it.
    const TDrawXData::TXTag& last = xd.m_Tage.back();
    if (!last.m_X.empty())
        e.Q = VisPt(xd, nVis - 1, int(last.m_X.size()) - 1);
    else if (nVis >= 2 && xd.m_RightKind == 1 && !xd.m_Tage[size_t(nVis - 2)].m_X.empty())
        e.Q = VisPt(xd, nVis - 2, int(xd.m_Tage[size_t(nVis - 2)].m_X.size()) - 1);
    // R belongs to the right edge only when there is a last visible point to draw from.
    if (e.Q.tag && xd.m_RightKind != 0 && !e.lr)
        e.R = RightNeighbour(xd);
    return e;
}

namespace {
// The value at column x on the straight line between (x1, v1) and (x2, v2).
double Interpolate(int64_t x1, double v1, int64_t x2, double v2, int64_t x)
{
    // Equal columns give v1, which avoids a division by zero; otherwise the value lies on the
    // straight line between the points. For example, (0, 10) and (10, 20) at x = 5 give 15.
    if (x2 == x1)
        return v1;
    return v1 + (v2 - v1) * double(x - x1) / double(x2 - x1);
}
} // namespace

// Units for which IsStateUnit holds are drawn as steps that hold each value until the next point.
// Other units are drawn as straight lines between points. A point without a unit breaks the curve.
// The parts are the left edge from the border, the inner points and the right edge to the border.
void CDiagrView::DrawGraphAnalog(CDiagrPainter& p, const TDrawXData& xd, int k) const
{
    if (!m_pGraphsData || k < 0 || k >= m_pGraphsData->AnzAnalog())
        return;
    const TGraphAttrAna& g = *m_pGraphsData->m_GraphsAttr.Analog(unsigned(k));
    // The lambdas read graph k at a curve point; present also rejects a point with no day.
    const auto value = [&](const TCurvePt& pt) { return pt.tag->Analog(pt.i, k); };
    const auto present = [&](const TCurvePt& pt) { return pt.tag && HasValue(value(pt)); };
    const auto isState = [&](const TCurvePt& pt) { return IsStateUnit(value(pt).m_Einheit.GetCode()); };
    const auto dv = [&](const TCurvePt& pt) { return GetDiagrValue(value(pt), g); };
    const auto row = [&](double v) { return Clip(ValueToRow(v)); };
    const int left = m_PlotRect.x, right = PlotRight();
    const TEdges e = GetEdges(xd);

    // Left edge.
    if (present(e.L) && e.lr && present(e.R)) {
        if (isState(e.L) && isState(e.R)) {
            p.Line(left, row(dv(e.L)), right, row(dv(e.L)));
        } else {
            const double vl = Interpolate(e.L.x, dv(e.L), e.R.x, dv(e.R), left);
            const double vr = Interpolate(e.L.x, dv(e.L), e.R.x, dv(e.R), right);
            p.Line(left, row(vl), right, row(vr));
        }
    } else if (present(e.L) && present(e.P)) {
        const int px = Clip(e.P.x);
        if (isState(e.L) && isState(e.P)) {
            p.Line(left, row(dv(e.L)), px, row(dv(e.L)));
            if (row(dv(e.L)) != row(dv(e.P)))
                p.Line(px, row(dv(e.L)), px, row(dv(e.P)));
        } else {
            p.Line(left, row(Interpolate(e.L.x, dv(e.L), e.P.x, dv(e.P), left)), px, row(dv(e.P)));
        }
    }

    // Inner points. Points sharing a pixel column are reduced to the first, the
    // lowest, the highest and the last of them: the same pixels, far fewer lines.
    const int anz = xd.GetAnzX();
    if (anz >= 2) {
        // Each point can add at most itself and one step corner, hence twice the point count.
        TLinePointArray buf(size_t(2 * anz));
        bool lastState = false;
        int cachedCode = -1;
        bool cachedState = false;
        double cachedScale = 0;
        struct {
            bool on = false;
            TPoint first, low, high, last;
            int iLow = 0, iHigh = 0, n = 0;
        } col;
        // Writes out the column in drawing order: first the first point, then the highest and
        // lowest points in the order they came unless they were the first or last, and last the
        // last point. For example, rows 40, 10, 60 and 30 in one column are all kept, in that
        // order. Rows 40, 45 and 50 keep only 40 and 50.
        const auto emitColumn = [&] {
            if (!col.on)
                return;
            col.on = false;
            buf.AddPoint(col.first.x, col.first.y, false);
            TPoint a = col.low, b = col.high;
            int ia = col.iLow, ib = col.iHigh;
            if (ia > ib) {
                std::swap(a, b);
                std::swap(ia, ib);
            }
            if (ia > 0 && ia < col.n - 1)
                buf.AddPoint(a.x, a.y, false);
            if (ib > 0 && ib < col.n - 1 && ib != ia)
                buf.AddPoint(b.x, b.y, false);
            if (col.n > 1)
                buf.AddPoint(col.last.x, col.last.y, false);
        };
        const auto flush = [&] {
            emitColumn();
            if (buf.Size() >= 2)
                p.Lines(buf.Points());
            buf.Clear();
        };
        for (size_t d = 0; d < xd.m_Tage.size(); ++d) {
            if (AnzZeitp(xd.m_Tage[d].m_Day) == 0) {
                flush();
                continue;
            }
            const TDrawXData::TXTag& xt = xd.m_Tage[d];
            const TDiagrTag& day = m_pGraphsData->MesswTage().Tag(xt.m_Day);
            for (size_t i = 0; i < xt.m_X.size(); ++i) {
                const int zi = xt.m_First + int(i);
                const int code = day.AnalogCode(zi, k);
                if (code == TEinheit::keine) {
                    flush();
                    continue;
                }
                // The scale of a unit is looked up once per change of the unit.
                if (code != cachedCode) {
                    cachedCode = code;
                    cachedState = IsStateUnit(code);
                    // The drawn value of a raw 1 in the unit serves as a factor, so raw values are
                    // multiplied rather than converted one by one. Only state values go through
                    // GetDiagrValue for each point.
                    cachedScale = GetDiagrValue(TMesswAnalog(day.Analog(zi, k).m_Einheit, 1), g);
                }
                const bool state = cachedState;
                const double value = state ? GetDiagrValue(day.Analog(zi, k), g) : cachedScale * day.AnalogWert(zi, k);
                const TPoint q{xt.m_X[i], row(value)};
                if (state) {
                    emitColumn();
                    // A step is drawn only from a state point to a state point within one run of
                    // the line.
                    buf.AddPoint(q.x, q.y, lastState && !buf.Empty());
                } else if (col.on && col.first.x == q.x) {
                    // Larger rows are lower on the screen, so low keeps the largest y and high the
                    // smallest.
                    if (q.y > col.low.y) {
                        col.low = q;
                        col.iLow = col.n;
                    }
                    if (q.y < col.high.y) {
                        col.high = q;
                        col.iHigh = col.n;
                    }
                    col.last = q;
                    ++col.n;
                } else {
                    emitColumn();
                    col.on = true;
                    col.first = col.low = col.high = col.last = q;
                    col.iLow = col.iHigh = 0;
                    col.n = 1;
                }
                lastState = state;
            }
        }
        flush();
    }

    // Right edge.
    if (!e.lr && present(e.Q) && present(e.R)) {
        const int qx = Clip(e.Q.x);
        if (isState(e.Q) && isState(e.R))
            p.Line(qx, row(dv(e.Q)), right, row(dv(e.Q)));
        else
            p.Line(qx, row(dv(e.Q)), right, row(Interpolate(e.Q.x, dv(e.Q), e.R.x, dv(e.R), right)));
    }
}

// Collects the same values the curves draw: the visible points and the values at the plot's
// borders. Graphs that are not drawn are skipped, as are values without a unit and values outside
// the limits of their unit's format.
void CDiagrView::CollectAutoScale(const TDrawXData& xd, double& lo, double& hi) const
{
    const TEdges e = GetEdges(xd);
    const int left = m_PlotRect.x, right = PlotRight();
    for (int k = 0; k < m_pGraphsData->AnzAnalog(); ++k) {
        const TGraphAttrAna& g = *m_pGraphsData->m_GraphsAttr.Analog(unsigned(k));
        if (!g.IsDrawn())
            continue;
        const auto take = [&](const TMesswAnalog& v, double dv) {
            const int code = v.m_Einheit.GetCode();
            if (code == TEinheit::keine)
                return;
            if (TEinheit::IsValidCode(code))
                if (const TEinheitLimits* lim = TEinheit::FormatTab[code].limits)
                    if (v.m_Wert < lim->min || v.m_Wert > lim->max)
                        return;
            lo = std::min(lo, dv);
            hi = std::max(hi, dv);
        };
        const auto val = [&](const TCurvePt& pt) { return pt.tag->Analog(pt.i, k); };
        for (size_t d = 0; d < xd.m_Tage.size(); ++d)
            for (size_t i = 0; i < xd.m_Tage[d].m_X.size(); ++i) {
                const TCurvePt pt = VisPt(xd, int(d), int(i));
                take(val(pt), GetDiagrValue(val(pt), g));
            }
        // Values drawn at the plot's edges.
        const auto edge = [&](const TCurvePt& a, const TCurvePt& b, int x) {
            if (!a.tag || !b.tag || !HasValue(val(a)) || !HasValue(val(b)))
                return;
            const double va = GetDiagrValue(val(a), g), vb = GetDiagrValue(val(b), g);
            const bool step = IsStateUnit(val(a).m_Einheit.GetCode()) && IsStateUnit(val(b).m_Einheit.GetCode());
            // Across a step the edge shows the outer point's value; otherwise the value is
            // interpolated at the border column.
            take(val(a), step ? va : Interpolate(a.x, va, b.x, vb, x));
        };
        if (e.lr) {
            edge(e.L, e.R, left);
            edge(e.L, e.R, right);
        } else {
            edge(e.L, e.P, left);
            edge(e.Q, e.R, right);
        }
    }
}

namespace {
// Runs of one digital graph along the visible points, with the edges.
struct TDigRun {
    int64_t x;
    bool on;
    bool valid;
};
} // namespace

// Fills the rows where graph k is on, from the first point of each run to the point where it
// changes. A missing value or a day without points ends a run at the last valued column. A run
// that is on at the end reaches the right border when Q and R are present. When lr is set, the
// band is filled across the whole plot if L is on and both ends have values.
void CDiagrView::DrawDigitalBand(CDiagrPainter& p, const TDrawXData& xd, int k) const
{
    if (!m_pGraphsData || k < 0 || k >= m_pGraphsData->AnzDigital())
        return;
    const auto val = [&](const TCurvePt& pt) { return pt.tag->Digital(pt.i, k); };
    const auto present = [&](const TCurvePt& pt) { return pt.tag && HasValue(val(pt)); };
    const int top = BandTop(k), left = m_PlotRect.x, right = PlotRight();
    const auto fill = [&](int64_t a, int64_t b) {
        if (b >= a)
            p.Rect(Clip(a), top, Clip(b - a + 1), m_M.row + 1);
    };
    const TEdges e = GetEdges(xd);
    if (e.lr) {
        if (present(e.L) && present(e.R) && val(e.L).m_Wert)
            fill(left, right);
        return;
    }
    bool inRun = false, runOn = false;
    int64_t runStart = 0, lastX = 0;
    // The plot starts inside a run only when both the left neighbour and the first visible point
    // have values; L's value decides whether the run is on.
    if (present(e.L) && present(e.P)) {
        inRun = true;
        runOn = val(e.L).m_Wert;
        runStart = left;
    }
    for (size_t d = 0; d < xd.m_Tage.size(); ++d) {
        if (AnzZeitp(xd.m_Tage[d].m_Day) == 0) {
            if (inRun && runOn)
                fill(runStart, lastX);
            inRun = false;
            continue;
        }
        // The day's values are read straight: this loop runs for every point of every strip.
        const TDrawXData::TXTag& xt = xd.m_Tage[d];
        const TDiagrTag& day = m_pGraphsData->MesswTage().Tag(xt.m_Day);
        for (size_t i = 0; i < xt.m_X.size(); ++i) {
            const int zi = xt.m_First + int(i);
            if (!day.HasDigital(zi, k)) {
                if (inRun && runOn)
                    fill(runStart, lastX);
                inRun = false;
                continue;
            }
            const bool on = day.DigitalOn(zi, k);
            const int64_t x = xt.m_X[i];
            if (!inRun) {
                inRun = true;
                runOn = on;
                runStart = x;
            } else if (on != runOn) {
                if (runOn)
                    fill(runStart, x);
                runOn = on;
                runStart = x;
            }
            lastX = x;
        }
    }
    if (inRun && runOn)
        fill(runStart, e.Q.tag && present(e.R) ? int64_t(right) : lastX);
}

// Draws graph k as a line at the band's top while on and at its bottom while off. The state
// changes as a step at the changing point. Only changes and the last point of each day go into the
// buffer; Append's merging keeps flat runs short. A missing value breaks the line after its last
// valued point.
void CDiagrView::DrawGraphDigital(CDiagrPainter& p, const TDrawXData& xd, int k) const
{
    if (!m_pGraphsData || k < 0 || k >= m_pGraphsData->AnzDigital())
        return;
    const auto val = [&](const TCurvePt& pt) { return pt.tag->Digital(pt.i, k); };
    const auto present = [&](const TCurvePt& pt) { return pt.tag && HasValue(val(pt)); };
    const int top = BandTop(k), left = m_PlotRect.x, right = PlotRight();
    const auto level = [&](const TCurvePt& pt) { return val(pt).m_Wert ? top : top + m_M.row; };
    const TEdges e = GetEdges(xd);
    if (e.lr) {
        if (present(e.L) && present(e.R))
            p.Line(left, level(e.L), right, level(e.L));
        return;
    }
    if (present(e.L) && present(e.P)) {
        p.Line(left, level(e.L), int(e.P.x), level(e.L));
        if (level(e.L) != level(e.P))
            p.Line(int(e.P.x), level(e.L), int(e.P.x), level(e.P));
    }
    const int anz = xd.GetAnzX();
    if (anz >= 1) {
        TLinePointArray buf(size_t(2 * anz + 2));
        TPoint lastValued{};
        bool haveValued = false;
        const auto flush = [&] {
            if (buf.Size() >= 2)
                p.Lines(buf.Points());
            buf.Clear();
        };
        for (size_t d = 0; d < xd.m_Tage.size(); ++d) {
            if (AnzZeitp(xd.m_Tage[d].m_Day) == 0) {
                flush();
                haveValued = false;
                continue;
            }
            const TDrawXData::TXTag& xt = xd.m_Tage[d];
            const TDiagrTag& day = m_pGraphsData->MesswTage().Tag(xt.m_Day);
            const size_t n = xt.m_X.size();
            for (size_t i = 0; i < n; ++i) {
                const int zi = xt.m_First + int(i);
                if (!day.HasDigital(zi, k)) {
                    // The last valued point is added before the break, so the line reaches it even
                    // though points at the same level were not buffered.
                    if (haveValued && !buf.Empty() && !(buf.Last() == lastValued))
                        buf.AddPoint(lastValued.x, lastValued.y, false);
                    flush();
                    haveValued = false;
                    continue;
                }
                const TPoint cur{xt.m_X[i], day.DigitalOn(zi, k) ? top : top + m_M.row};
                if (buf.Empty())
                    buf.AddPoint(cur.x, cur.y, false);
                else if (cur.y != buf.Last().y)
                    buf.AddPoint(cur.x, cur.y, true);
                else if (i + 1 == n)
                    buf.AddPoint(cur.x, cur.y, false);
                lastValued = cur;
                haveValued = true;
            }
        }
        flush();
    }
    if (present(e.Q) && present(e.R))
        p.Line(int(e.Q.x), level(e.Q), right, level(e.Q));
}

// --- axes -------------------------------------------------------------------------------

void CDiagrView::CalcXAxisStep(int& form, int64_t& first, int64_t& step) const
{
    static const int64_t Steps[] = {60000,   120000,   300000,   600000,   900000,   1800000,
                                    3600000, 7200000,  10800000, 14400000, 21600000, 43200000};
    const double span = m_XMax - m_XMin;
    const double W = std::max(m_PlotRect.w, 1);
    double need = m_M.w5 * span * 2.2 / W;
    if (need <= 3600000) {
        form = 1;
    } else {
        form = 0;
        need = std::max(m_M.w2 * span * 2.2 / W, 3600000.0);
    }
    step = MsPerDay;
    for (int64_t s : Steps)
        if (double(s) >= need) {
            step = s;
            break;
        }
    const int64_t c = m_LenX + step - (m_LenX % step);
    const int64_t d = int64_t(m_XMin - double(c));  // truncated towards zero
    first = d + (std::llabs(d) % step) + c;
}

wxString CDiagrView::FormatXLabel(int form, int64_t x)
{
    // The double modulo gives the time of day for negative x too.
    const int64_t t = (x % MsPerDay + MsPerDay) % MsPerDay;
    const int h = int(t / 3600000), m = int(t / 60000 % 60);
    return form == 1 ? wxString::Format("%02d:%02d", h, m) : wxString::Format("%02d", h);
}

// need is the value span of 2.5 text heights. Steps come from the table, or from the next multiple
// of 100 above: need 130 gives 200. first uses CalcXAxisStep's rounding with c = step - (280 %
// step) + 280. For example, step 20 and m_YMin -13 give c = 300 and d = -313, so -313 + 13 + 300 =
// 0.
void CDiagrView::CalcYAxisStep(int& first, int& step) const
{
    static const int Steps[] = {1, 2, 5, 10, 20, 50, 100};
    const double H = std::max(m_PlotRect.h, 1);
    const double need = (m_YMax - m_YMin) * m_M.axisH * 2.5 / H;
    step = 0;
    for (int s : Steps)
        if (s >= need) {
            step = s;
            break;
        }
    if (step == 0)
        step = (1 + int(need / 100)) * 100;
    const int c = step - (280 % step) + 280;
    const int d = int(m_YMin - c);  // truncated towards zero
    first = d + (std::abs(d) % step) + c;
}

// Gives each tick its column and text, and marks the label as shown only when it fits between the
// left margin and limit. Dates go under every u-th labelled midnight; u grows when date texts as
// wide as w17 would crowd. If no midnight got a date, the first labelled tick gets the date of its
// own day, so the range is always dated where possible.
std::vector<TXTick> CDiagrView::GetXTicks(const std::function<int(const wxString&)>& textWidth) const
{
    std::vector<TXTick> ticks;
    if (m_PlotRect.w <= 1)
        return ticks;
    int form;
    int64_t first, step;
    CalcXAxisStep(form, first, step);
    const int limit = PlotRight() + m_M.legendGap / 2 - 1;
    for (int64_t t = first; double(t) <= m_XMax; t += step) {
        TXTick tick;
        tick.m_Ms = t;
        tick.m_X = Clip(XToCol(double(t)));
        tick.m_Label = FormatXLabel(form, t);
        const int w = textWidth(tick.m_Label);
        tick.m_LabelX = tick.m_X - w / 2;
        tick.m_bLabel = tick.m_LabelX >= m_M.outerV && tick.m_LabelX + w < limit;
        ticks.push_back(tick);
    }
    // Dates at every u-th midnight that has a label.
    const double span = m_XMax - m_XMin;
    const int u = int(m_M.w17 * span * 1.5 / std::max(m_PlotRect.w, 1) / 86400001.0) + 1;
    int skip = 0;
    bool any = false;
    for (TXTick& tick : ticks) {
        if (tick.m_Ms % MsPerDay != 0 || !tick.m_bLabel)
            continue;
        if (skip > 0) {
            --skip;
            continue;
        }
        skip = u - 1;
        const TDatum datum = DatumOfDay(int(tick.m_Ms / MsPerDay));
        const wxString date = datum.IsValid() ? datum.StrWochentag() : wxString();
        if (!date.empty() && tick.m_LabelX + textWidth(date) < limit) {
            tick.m_Date = date;
            any = true;
        }
    }
    if (!any) {
        for (TXTick& tick : ticks)
            if (tick.m_bLabel) {
                const TDatum datum = DatumOfDay(int(DayIndex(double(tick.m_Ms))));
                const wxString date = datum.IsValid() ? datum.StrWochentag() : wxString();
                if (!date.empty() && tick.m_LabelX + textWidth(date) < limit)
                    tick.m_Date = date;
                break;
            }
    }
    return ticks;
}

std::vector<TYTick> CDiagrView::GetYTicks() const
{
    std::vector<TYTick> ticks;
    if (m_PlotRect.h <= 0)
        return ticks;
    int first, step;
    CalcYAxisStep(first, step);
    for (int v = first; v <= m_YMax; v += step) {
        TYTick t;
        t.m_Value = v;
        t.m_Y = Clip(ValueToRow(v));
        const int top = t.m_Y - m_M.axisH / 2;
        // A label is shown only if its text fits between half the plot gap above the plot and the
        // label gap below it.
        t.m_bLabel = top + m_M.axisH <= PlotBottom() + m_M.tick / 2 + m_M.labelGapV - 1 &&
                     top >= m_PlotRect.y - m_M.plotGap / 2;
        ticks.push_back(t);
    }
    return ticks;
}

// Only notes with a valid date that fall in the visible range get a mark. The selected note is
// kept aside and added last.
std::vector<CDiagrView::TNotizMark> CDiagrView::GetNotizMarks() const
{
    std::vector<TNotizMark> marks;
    if (m_NotizZeitp.empty() || m_PlotRect.w <= 0 || m_PlotRect.h <= 0 || !m_Tag1.IsValid())
        return marks;
    const int a = DayOf(m_XMin), b = DayOf(m_XMax);
    int selX = 0;
    bool sel = false;
    for (size_t i = 0; i < m_NotizZeitp.size(); ++i) {
        const TDatumUhrzeit& z = m_NotizZeitp[i];
        if (!z.Datum().IsValid())
            continue;
        const int day = z.Datum().GetDiffTage(m_Tag1);
        if (day < a || day > b)
            continue;
        const double x = double(int64_t(day) * MsPerDay + z.GetMsOfDay());
        if (x < m_XMin || x > m_XMax)
            continue;
        const int col = Clip(XToCol(x));
        if (int(i) == m_iNotizSel) {
            sel = true;
            selX = col;
        } else {
            marks.push_back({col, false});
        }
    }
    if (sel)
        marks.push_back({selX, true});
    return marks;
}

// --- mouse and keys ---------------------------------------------------------------------

CDiagrView::TMouseResult CDiagrView::MouseDown(int x, int y, bool left)
{
    if (m_MouseMode != MOUSE_NONE)
        return MR_DONE;
    const bool inPlot = m_PlotRect.Contains(x, y);
    const bool inStrip = m_StripRect.Contains(x, y);
    if (inPlot || inStrip) {
        m_MouseMode = inPlot ? (left ? MOUSE_BAND_PLOT : MOUSE_PAN_PLOT) : (left ? MOUSE_BAND_STRIP : MOUSE_PAN_STRIP);
        m_Start = {x, y};
        m_Band = {x, y, 0, 0};
        return MR_CAPTURE;
    }
    TGraphAttr* g = nullptr;
    if (m_pGraphsData) {
        int i = HitTestLegendDigital(x, y);
        if (i >= 0)
            g = m_pGraphsData->m_GraphsAttr.Digital(unsigned(i));
        else if ((i = HitTestLegendAnalog(x, y)) >= 0)
            g = m_pGraphsData->m_GraphsAttr.Analog(unsigned(i));
    }
    if (!g)
        return MR_SKIP;
    if (left)
        g->m_LineState = g->m_LineState == 2 ? 1 : 2;
    else
        g->m_LineState = g->m_LineState == 0 ? 1 : 0;
    Repaint();
    return MR_DONE;
}

CDiagrView::TMouseResult CDiagrView::MouseMove(int x, int y)
{
    switch (m_MouseMode) {
    case MOUSE_BAND_PLOT:
    case MOUSE_BAND_STRIP: {
        const TRect& r = m_MouseMode == MOUSE_BAND_PLOT ? m_PlotRect : m_StripRect;
        // The band stays inside the rectangle the drag began in.
        x = std::clamp(x, r.x, r.x + std::max(r.w - 1, 0));
        y = std::clamp(y, r.y, r.y + std::max(r.h - 1, 0));
        m_Band = {m_Start.x, m_Start.y, x - m_Start.x, y - m_Start.y};
        Refresh();
        return MR_DONE;
    }
    case MOUSE_PAN_PLOT:
    case MOUSE_PAN_STRIP: {
        // m_Start moves with each event, so each move pans only by its own distance. Dragging
        // right moves the range earlier. In the strip only x pans.
        const int dx = x - m_Start.x;
        const int dy = m_MouseMode == MOUSE_PAN_PLOT ? y - m_Start.y : 0;
        m_Start = {x, y};
        if (dx != 0 && m_PlotRect.w > 0) {
            const int64_t s = Floor((m_XMax - m_XMin) * dx / m_PlotRect.w);
            SetRangeX(Floor(m_XMin) - s, Floor(m_XMax) - s);
        }
        if (dy != 0 && m_PlotRect.h > 0) {
            const double d = (m_YMax - m_YMin) * dy / m_PlotRect.h;
            SetRangeYRules(m_YMin + d, m_YMax + d);
        }
        if (dx != 0)
            UpdateDsplDays();
        Repaint();
        return MR_DONE;
    }
    default:
        return MR_SKIP;
    }
}

CDiagrView::TMouseResult CDiagrView::MouseUp(bool left)
{
    // A band ends on the left button and a pan on the right. Only a band from the plot also zooms
    // y.
    if (left && (m_MouseMode == MOUSE_BAND_PLOT || m_MouseMode == MOUSE_BAND_STRIP)) {
        const bool withY = m_MouseMode == MOUSE_BAND_PLOT;
        m_MouseMode = MOUSE_NONE;
        ZoomToRect(m_Band, withY);
        return MR_RELEASE;
    }
    if (!left && (m_MouseMode == MOUSE_PAN_PLOT || m_MouseMode == MOUSE_PAN_STRIP)) {
        m_MouseMode = MOUSE_NONE;
        // Days are loaded once when the pan ends rather than on every move.
        LoadMesswData(false, true);
        Refresh();
        return MR_RELEASE;
    }
    return MR_SKIP;
}

bool CDiagrView::MouseDoubleClick(int x, int y)
{
    if (!m_PlotRect.Contains(x, y) && !m_StripRect.Contains(x, y))
        return false;
    if (m_bCursor) {
        // A double click in the plot or strip is consumed even without a cursor. With one, it
        // moves the cursor to the visible point nearest the clicked column.
        const auto [day, zp] = FindNearestZp(Floor(ColToX(x)), true);
        if (day >= 0)
            SetCursorZp(day, zp);
    }
    return true;
}

bool CDiagrView::MouseWheel(int x, int y, int rotation, int delta, bool ctrl)
{
    if (delta <= 0)
        return false;
    // The rotation is summed, and only whole multiples of delta act; the remainder waits for the
    // next event. With delta 120, two events of 60 give one step on the second.
    m_WheelRest += rotation;
    const int steps = m_WheelRest / delta;
    m_WheelRest %= delta;
    const bool inPlot = m_PlotRect.Contains(x, y);
    const bool inStrip = m_StripRect.Contains(x, y);
    if (steps == 0)
        return inPlot || inStrip;
    // With Ctrl the wheel zooms y about the value under the mouse, but only in the plot; without
    // Ctrl it zooms x about the time under the mouse in the plot or strip.
    if (ctrl) {
        if (!inPlot)
            return false;
        if (steps > 0)
            ZoomInYAt(RowToValue(y));
        else
            ZoomOutYAt(RowToValue(y));
        return true;
    }
    if (!inPlot && !inStrip)
        return false;
    if (steps > 0)
        ZoomInXAt(ColToX(x));
    else
        ZoomOutXAt(ColToX(x));
    return true;
}

bool CDiagrView::Key(int code, int mods)
{
    // Every key is consumed while a drag is under way; Escape ends a band drag without zooming.
    if (m_MouseMode != MOUSE_NONE) {
        if (code == WXK_ESCAPE && (m_MouseMode == MOUSE_BAND_PLOT || m_MouseMode == MOUSE_BAND_STRIP)) {
            m_MouseMode = MOUSE_NONE;
            Refresh();
        }
        return true;
    }
    // Letter commands need no modifiers, apart from Shift+N for a note and Ctrl+U/Z for zooming y
    // about the middle.
    const bool none = mods == wxMOD_NONE;
    const bool ctrl = (mods & wxMOD_CONTROL) != 0;
    switch (code) {
    case 'A':
        if (!none)
            return false;
        AutoScaleY();
        return true;
    case 'C':
        if (!none)
            return false;
        ShowCursor(!m_bCursor);
        if (m_pHost)
            m_pHost->UpdateToolCursor();
        return true;
    case 'G':
        if (!none)
            return false;
        ShowGrid(!m_bGrid);
        if (m_pHost)
            m_pHost->UpdateToolGrid();
        return true;
    case 'L':
        if (!none)
            return false;
        ToggleLongNames();
        return true;
    case 'N':
        if (mods != wxMOD_SHIFT)
            return false;
        // The note's time is taken from the cursor's point with its milliseconds dropped.
        if (m_bCursor && HasCursor() && m_pHost) {
            TDatumUhrzeit z = GetCursorZeitp();
            z.m_MSek = 0;
            m_pHost->AddNotiz(z);
        }
        return true;
    case 'S':
        if (!none)
            return false;
        SetStandardScaleY();
        return true;
    case 'U':
    case 'Z':
        if (none)
            code == 'U' ? ZoomOutX() : ZoomInX();
        else if (mods == wxMOD_CONTROL)
            code == 'U' ? ZoomOutYAt(m_YMin + (m_YMax - m_YMin) / 2) : ZoomInYAt(m_YMin + (m_YMax - m_YMin) / 2);
        else
            return false;
        return true;
    case WXK_PAGEUP:
        ScrollY(true);
        return true;
    case WXK_PAGEDOWN:
        ScrollY(false);
        return true;
    // With the cursor shown, Left and Right move it (Ctrl for a big jump); without it they scroll.
    case WXK_LEFT:
        if (m_bCursor)
            MoveCursorBackward(ctrl);
        else
            ScrollX(false);
        return true;
    case WXK_RIGHT:
        if (m_bCursor)
            MoveCursorForward(ctrl);
        else
            ScrollX(true);
        return true;
    case WXK_UP:
        MoveDayForward(ctrl ? 7 : 1);
        return true;
    case WXK_DOWN:
        MoveDayBackward(ctrl ? 7 : 1);
        return true;
    case WXK_END:
    case WXK_HOME: {
        const bool end = code == WXK_END;
        // With Ctrl, Home and End go to the first or last day file. Without a cursor they go to
        // the start or end of the visible days. With a cursor on a visible day, they go to that
        // day's first or last point. Otherwise they move the view to the start of the first
        // visible day or the end of the last.
        if (ctrl) {
            end ? MoveCursorToTotalEnd() : MoveCursorToTotalBegin();
            return true;
        }
        if (!m_bCursor) {
            end ? ScrollToDayEnd() : ScrollToDayBegin();
            return true;
        }
        const int a = DayOf(m_XMin), b = DayOf(m_XMax);
        if (HasCursor() && m_iCursorTag >= a && m_iCursorTag <= b) {
            SetCursorZp(m_iCursorTag, end ? AnzZeitp(m_iCursorTag) - 1 : 0);
            if (!IsCursorInView()) {
                EnsureCursorVisible(GetCursorMs(), end ? 3 : 1);
                UpdateDsplDays();
                Repaint();
            } else {
                Refresh();
            }
        } else {
            const int64_t w = Floor(m_XMax - m_XMin);
            if (end) {
                const int64_t e = int64_t(b) * MsPerDay + MsPerDay - 1;
                SetRangeX(e - w, e);
            } else {
                const int64_t s = int64_t(a) * MsPerDay;
                SetRangeX(s, s + w);
            }
            UpdateDsplDays();
            Repaint();
        }
        return true;
    }
    // Unhandled keys return false so the caller can pass them on.
    default:
        return false;
    }
}

// The diagram canvas without its window: the time and value ranges with zoom and
// scrolling, the loaded window of days, the cursor and its moves, the layout, the
// pixel columns of the visible points, curves and strips, ticks and labels, and what
// mouse and keys do. The window paints what this computes.
#pragma once

#include "graphsdata.h"

#include <wx/arrstr.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

constexpr int64_t MsPerDay = 86400000;

// What the view asks of its page: days and the log files' dates, and what it tells it.
class CDiagrHost {
public:
    virtual ~CDiagrHost() = default;
    virtual void LoadMesswTage(TGraphsData& g, const TDatum& first, int n, int minIntervalMs, bool dropAll) = 0;
    // Dates of day files; the zero date when there is none.
    virtual TDatum GetLastLogDay() = 0;
    virtual TDatum GetFirstLogDay() = 0;
    virtual TDatum GetPrevLogDay(const TDatum& d) = 0;
    virtual TDatum GetNextLogDay(const TDatum& d) = 0;
    virtual TDatum GetLogDayOnOrAfter(const TDatum& d) = 0;
    virtual TDatum GetLogDayOnOrBefore(const TDatum& d) = 0;
    // The visible days changed: the notes of first..last are listed and handed back.
    virtual void OnDsplDaysChanged(const TDatum& first, const TDatum& last) {}
    // Key commands the page answers.
    virtual void UpdateToolCursor() {}
    virtual void UpdateToolGrid() {}
    // Shift+N on the cursor: the add-note dialog for that moment.
    virtual void AddNotiz(const TDatumUhrzeit& zeitp) {}
};

struct TRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool Contains(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

struct TPoint {
    int x = 0, y = 0;
    bool operator==(const TPoint& o) const { return x == o.x && y == o.y; }
};

// Lengths (pixels) and text metrics of one device.
struct TDiagrMetrics {
    int thickLegendRule = 0, thinLegendRule = 0, legendSample = 0, thickLegendSample = 0, noteMarker = 0, row = 0;
    int thickFrame = 0, thinFrame = 0, grid = 0, cursorLine = 0, graph = 0, thickGraph = 0, bandLine = 0, tick = 0,
        bandMin = 0;
    int sampleLen = 0, outerH = 0, labelGapH = 0, columnGap = 0, sampleGap = 0, legendGap = 0;
    int outerV = 0, headerGap = 0, stripGap = 0, rowGap = 0, plotGap = 0, labelGapV = 0, dateGap = 0;
    // Character heights of the fonts: title, cursor date, values/legend, axis labels.
    int titleH = 0, cursorDateH = 0, valuesH = 0, axisH = 0;
    int cursorDate17 = 0;  // 17 character widths of the cursor-date font
    int boldValues16 = 0;  // 16 of the bold values font: the cursor column
    int axis3 = 0;         // 3 of the axis font
    int w2 = 0, w5 = 0;    // "00" and "00:00" in the axis font
    int w17 = 0;           // 17 of the axis font: a date label
    int legendText = 0;    // widest graph label with the colon, bold values font

    // The lengths for a resolution in dots per inch (already divided by the content
    // scale): pixels = dpi * tenths of a millimetre / 254.
    void SetLengths(int dpiH, int dpiV);
};

// The pixel columns of one drawing: the visible points and the two neighbours that
// carry the curves to the plot's edges.
struct TDrawXData {
    struct TXTag {
        int m_Day = 0;             // loaded-day index
        int m_First = 0;           // index of its first visible point
        std::vector<int> m_X;      // columns of its visible points
    };
    std::vector<TXTag> m_Tage;     // one per visible day
    int m_LeftKind = 0, m_LeftDay = -1, m_LeftZp = -1;
    int64_t m_LeftX = 0;
    int m_RightKind = 0, m_RightDay = -1, m_RightZp = -1;
    int64_t m_RightX = 0;
    int GetAnzX() const;
};

// A polyline buffer that turns changes of the value into steps where asked.
class TLinePointArray {
public:
    explicit TLinePointArray(size_t capacity) : m_Capacity(capacity) { m_Points.reserve(capacity); }
    // Appends (x, y); with step and a different y, first (x, last y). A point that
    // continues a horizontal or vertical run in its direction replaces the run's end.
    void AddPoint(int x, int y, bool step = true);
    const std::vector<TPoint>& Points() const { return m_Points; }
    size_t Size() const { return m_Points.size(); }
    bool Empty() const { return m_Points.empty(); }
    const TPoint& Last() const { return m_Points.back(); }
    void Clear() { m_Points.clear(); }

private:
    void Append(const TPoint& p);

    size_t m_Capacity;
    std::vector<TPoint> m_Points;
};

// A long polyline is stroked in pieces of a few hundred points: the rasteriser meets
// the whole path on every scan line it crosses, so one path of a 7-day curve costs
// several times its pieces. Each piece starts at the point where the one before ended:
// together they hold every segment once, and the two line ends where pieces meet
// cover the pixel the join covered.
struct TPolylinePiece {
    size_t first;
    size_t count;
    bool operator==(const TPolylinePiece& o) const { return first == o.first && count == o.count; }
};
std::vector<TPolylinePiece> SplitPolyline(size_t points, size_t maxPoints);

// Where the view's geometry goes: the window's DC, or a recorder in tests.
class CDiagrPainter {
public:
    virtual ~CDiagrPainter() = default;
    virtual void Line(int x1, int y1, int x2, int y2) = 0;
    // A polyline of at least 2 points.
    virtual void Lines(const std::vector<TPoint>& points) = 0;
    virtual void Rect(int x, int y, int w, int h) = 0;
};

// The grid's pen for a grid length in pixels: from 2 px on solid and half as wide,
// thinner dotted.
struct TGridPen {
    int width;
    bool dotted;
    bool operator==(const TGridPen& o) const { return width == o.width && dotted == o.dotted; }
};
TGridPen GetGridPen(int gridLength);

// One tick of the time axis with its label.
struct TXTick {
    int64_t m_Ms = 0;
    int m_X = 0;
    wxString m_Label;
    bool m_bLabel = false;  // the label fits
    int m_LabelX = 0;
    wxString m_Date;        // a date label below it, empty when none
};

struct TYTick {
    int m_Value = 0;
    int m_Y = 0;
    bool m_bLabel = false;
};

class CDiagrView {
public:
    struct TStdRangeX {
        int days;
        int minIntervalMs;
        int minWidthMs;
    };
    static const TStdRangeX StdRangeXTab[4];
    enum { SXR_1Tag = 0, SXR_2Tage, SXR_3Tage, SXR_7Tage };
    static constexpr double TYMinTotal = -70;
    static constexpr double TYMaxTotal = 280;
    static constexpr double TYZoomInRangeMax = 5;

    explicit CDiagrView(CDiagrHost* host);

    static wxArrayString GetStdXRangeTexts();

    // --- data and settings
    void SetGraphsData(std::unique_ptr<TGraphsData> g);
    TGraphsData* GetGraphsData() const { return m_pGraphsData.get(); }
    void SetMetrics(const TDiagrMetrics& m) { m_M = m; }
    const TDiagrMetrics& Metrics() const { return m_M; }
    TDiagrMetrics& Metrics() { return m_M; }
    void SetClientSize(int w, int h);
    int GetStdRangeX() const { return m_StdRangeX; }
    int64_t GetLenX() const { return m_LenX; }
    const TDatum& GetTag1() const { return m_Tag1; }

    // --- ranges
    void SetStandardRangeX(int index);
    void ChangeStandardRangeX(int index);
    // Refused (asserted) outside -70..280 or narrower than 5.
    bool SetStandardRangeY(double min, double max);
    void SetRangeX(int64_t start, int64_t end);
    void SetRangeY(double min, double max);
    void ResetRangeX();
    void SetStandardScaleY();
    int GetEdgeDayOffset(bool fromLast, bool edgeRule) const;
    void SetFirstDay(const TDatum& d, bool fromLast, bool edgeRule);
    void LoadMesswData(bool force, bool keepCursor);
    TDatum GetDatumXMin() const;
    TDatum GetDatumXMax() const;
    int DayOf(double x) const;

    // --- zoom and scrolling
    void ZoomInX();
    void ZoomOutX();
    void ZoomInXAt(double t);
    void ZoomOutXAt(double t);
    void ZoomXAt(double w, double t);
    void ZoomInYAt(double v);
    void ZoomOutYAt(double v);
    // A rubber band (x, y, w, h) from its start corner, in pixels.
    void ZoomToRect(TRect band, bool withY);
    void ScrollX(bool forward);
    void ScrollY(bool up);
    void ScrollToDayBegin();
    void ScrollToDayEnd();
    void AutoScaleY();
    void UpdateDsplDays();
    // Modes 0 (standard ranges, cursor to the newest data), 2 (standard value range,
    // then 3), 3 (relayout and reload), 4 (overlays only).
    void RefreshDiagr(int mode);
    void ShowGrid(bool show);
    void ShowCursor(bool show);
    void ToggleLongNames();

    // --- cursor
    bool HasCursor() const;
    bool IsCursorInView() const;
    int64_t GetZpMs(int day, int zp) const;
    int64_t GetCursorMs() const { return GetZpMs(m_iCursorTag, m_iCursorTZp); }
    bool SetCursorZp(int day, int zp);
    void ClearCursor() { m_iCursorTag = -1; m_iCursorTZp = -1; }
    int FindNearestZpOfDay(int day, int timeOfDay) const;
    // (day, point) nearest to x, or (-1, -1).
    std::pair<int, int> FindNearestZp(int64_t x, bool visibleOnly) const;
    void SetCursorAt(bool inView, int relDay, int timeOfDay);
    void EnsureCursorVisible(int64_t a, int placement);
    void MoveCursorForward(bool big);
    void MoveCursorBackward(bool big);
    void MoveCursorToTotalEnd();
    void MoveCursorToTotalBegin();
    void MoveDayForward(int n);
    void MoveDayBackward(int n);
    TDatumUhrzeit GetCursorZeitp() const;

    // --- layout and geometry
    void SetLegendWidth(const std::function<int(const wxString&)>& boldTextWidth);
    // The plot keeps at least half the width: the legend's texts give way first.
    void SetDrawRects();
    // The room of the legend's texts: the widest label, or less where the plot needs it.
    int LegendTextWidth() const { return m_LegendTextW; }
    // The legend's labels of the digital or the analog graphs, cut with an ellipsis to
    // the legend's room as the lists cut names (boldTextWidth measures in the bold
    // values font).
    std::vector<wxString> GetLegendLabels(bool digital,
                                          const std::function<int(const wxString&)>& boldTextWidth) const;
    const TRect& TitleRect() const { return m_TitleRect; }
    const TRect& StripRect() const { return m_StripRect; }
    const TRect& PlotRect() const { return m_PlotRect; }
    const TRect& LegendRect() const { return m_LegendRect; }
    const TRect& CursorRect() const { return m_CursorRect; }
    int PlotBottom() const { return m_PlotRect.y + m_PlotRect.h; }
    int PlotRight() const { return m_PlotRect.x + m_PlotRect.w; }
    int64_t XToCol(double x) const;
    double ColToX(int col) const;
    int64_t ValueToRow(double v) const;
    double RowToValue(int row) const;
    int BandTop(int i) const;
    int RowCentre(int firstRowTop, int i) const;
    int HitTestLegendDigital(int x, int y) const;
    int HitTestLegendAnalog(int x, int y) const;

    // --- drawing data
    void GetXKoordinaten(TDrawXData& xd) const;
    void DrawGraphAnalog(CDiagrPainter& p, const TDrawXData& xd, int k) const;
    void DrawDigitalBand(CDiagrPainter& p, const TDrawXData& xd, int k) const;
    void DrawGraphDigital(CDiagrPainter& p, const TDrawXData& xd, int k) const;
    // Form 0 "%02d" or 1 "%02d:%02d", first tick and step of the time axis.
    void CalcXAxisStep(int& form, int64_t& first, int64_t& step) const;
    static wxString FormatXLabel(int form, int64_t x);
    void CalcYAxisStep(int& first, int& step) const;
    // The ticks of both axes with the labels that fit (textWidth measures in the
    // axis font).
    std::vector<TXTick> GetXTicks(const std::function<int(const wxString&)>& textWidth) const;
    std::vector<TYTick> GetYTicks() const;
    // Columns of the note markers to draw; the selected one (if drawn) last.
    struct TNotizMark {
        int x;
        bool selected;
    };
    std::vector<TNotizMark> GetNotizMarks() const;

    // --- mouse and keys
    enum { MOUSE_NONE = 0, MOUSE_BAND_PLOT, MOUSE_BAND_STRIP, MOUSE_PAN_PLOT, MOUSE_PAN_STRIP };
    // Results for the window: capture the mouse, release it, nothing happened.
    enum TMouseResult { MR_SKIP, MR_DONE, MR_CAPTURE, MR_RELEASE };
    TMouseResult MouseDown(int x, int y, bool left);
    TMouseResult MouseMove(int x, int y);
    TMouseResult MouseUp(bool left);
    bool MouseDoubleClick(int x, int y);
    bool MouseWheel(int x, int y, int rotation, int delta, bool ctrl);
    // Ends a drag whose capture was lost: no zoom.
    void CancelMouse() { m_MouseMode = MOUSE_NONE; }
    // Key code (upper-case letters) and wxMOD_* flags; false: pass the key on.
    bool Key(int code, int modifiers);
    int GetMouseMode() const { return m_MouseMode; }
    const TRect& GetBand() const { return m_Band; }

    // Repaint marks: the diagram image (ranges, graphs, layout) and the overlays.
    bool m_bRedraw = true;
    bool m_bRefresh = false;

    // State, named as the page and the painting read it.
    wxString m_Titel;
    double m_XMin = 0, m_XMax = MsPerDay - 1;
    double m_YMin = -10, m_YMax = 130;
    double m_StdYMin = -10, m_StdYMax = 130;
    bool m_bCursor = true;
    int m_iCursorTag = -1, m_iCursorTZp = -1;
    TDatum m_CursorDatum;
    bool m_bGrid = true, m_bLongNames = true;
    std::vector<TDatumUhrzeit> m_NotizZeitp;
    int m_iNotizSel = -1;
    int m_ClientW = 0, m_ClientH = 0;

private:
    int DaysOfRange() const { return StdRangeXTab[m_StdRangeX].days; }
    int64_t MaxWidth() const { return DaysOfRange() * MsPerDay - 1; }
    int64_t MinWidth() const { return StdRangeXTab[m_StdRangeX].minWidthMs; }
    int AnzTage() const;
    int AnzZeitp(int day) const;
    // Next/previous point across days with points; false when none.
    bool NextZp(int& day, int& zp) const;
    bool PrevZp(int& day, int& zp) const;
    void MoveCursor(bool forward, bool big);
    void Repaint() { m_bRedraw = true; m_bRefresh = true; }
    void Refresh() { m_bRefresh = true; }
    void SetRangeYRules(double a, double b);
    TDatum DatumOfDay(int day) const;
    // Neighbours and values for the curves.
    struct TCurvePt {
        int64_t x = 0;
        const TDiagrTag* tag = nullptr;  // null: no point
        int i = 0;
        void Set(const TDiagrTag& t, int zp) { tag = &t; i = zp; }
    };
    TCurvePt LeftNeighbour(const TDrawXData& xd) const;
    TCurvePt RightNeighbour(const TDrawXData& xd) const;
    TCurvePt VisPt(const TDrawXData& xd, int visDay, int i) const;
    // The left and right partners of the edge segments (see DrawGraphAnalog).
    struct TEdges {
        TCurvePt L, P, R, Q;
        bool lr = false;  // L joined straight to R
    };
    TEdges GetEdges(const TDrawXData& xd) const;
    void CollectAutoScale(const TDrawXData& xd, double& lo, double& hi) const;

    CDiagrHost* m_pHost;
    std::unique_ptr<TGraphsData> m_pGraphsData;
    TDiagrMetrics m_M;
    int m_StdRangeX = 0;
    TDatum m_Tag1;
    int64_t m_LenX = 2 * MsPerDay - 1;
    TDatum m_ReqTag1;
    TDatum m_NotizTag1;
    int m_NotizAnzTage = 0;
    TRect m_TitleRect, m_StripRect, m_PlotRect, m_LegendRect, m_CursorRect;
    int m_LegendTextW = 0;
    int m_MouseMode = MOUSE_NONE;
    TPoint m_Start;
    TRect m_Band;
    int m_WheelRest = 0;
    int m_PendingCursorZp = -1;  // point index of a cursor kept by date over new graphs data
};

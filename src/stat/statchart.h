// The statistics chart without its window: graphs and time points, both axes, the
// bar set, the lengths from the device resolution, the layout of title, plot, x
// labels and legend, the refresh modes, the hovered time point and the print scale.
#pragma once

#include "statbars.h"
#include "statgraphsattr.h"
#include "statskal.h"

#include <functional>
#include <memory>

// Lengths in pixels of the device drawn on, from tenths of a millimetre.
struct TStatLengths {
    int line = 0, grid = 0;
    int tickX = 0, tickY = 0;
    int side = 0, top = 0;
    int titleGap = 0, labelOffset = 0, labelRowGap = 0, yLabelDist = 0;
    int legendGap = 0, legendEntryGap = 0, legendRowGap = 0;
    int boxMargin = 0, boxColGap = 0, boxLineGap = 0;
    int overhangBelow = 0, overhangAbove = 0;

    // px, py: pixels per inch of each direction (already divided by the content
    // scale); pa is their mean.
    static TStatLengths FromPpi(int px, int py);
};

// Pixels per inch of one direction as the lengths use them: the device's value
// divided by the window's content scale, rounded.
int StatPixelsPerInch(double ppi, double contentScale);

// What a layout needs measured in the device's fonts.
struct TStatLayoutMetrics {
    int labelHeight = 0;              // axis label font
    TStatTextWidth labelWidth;        // text width in the axis label font
    // The legend font's metrics; without them the legend takes no room.
    TTextMeasure legend;
};

class CStatChart {
public:
    enum { DiagrGruppiert = 0, DiagrGestapelt = 1, DiagrGestapelt100 = 2 };

    CStatChart();

    void SetDrawLengths(const TStatLengths& lengths);
    const TStatLengths& Lengths() const { return m_Len; }
    // Title height; axis label height, width of one character and of "0000".
    void SetFontHeights(int titleHeight, int labelHeight, int labelCharWidth, int labelWidth0000);

    // New graph attributes of n graphs with an empty time-point array. The bar set
    // pointing into the old ones goes at once, and the data count as not ready.
    TStatGraphsAttribute* CreateGraphsAttribute(int n);
    TStatGraphsAttribute* Graphs() const { return m_pGraphs.get(); }
    // Before the time points are rebuilt: drops the bar set that points into them.
    void BeginLoad();

    // Steps of a canvas refresh before the layout: a new bar set, the y axis fitted
    // or kept, the x labels set. True when the x labels (and the notes range) were set.
    bool RefreshData(int mode);
    // Fits the y axis to the data; false when the data give no range (nothing changes).
    bool AutoScaleY();
    // The layout of a device context of w x h; skipped while the data are not ready
    // or there are no graphs or time points (returns false then).
    bool SetDrawRects(int w, int h, const TStatLayoutMetrics& metrics);
    bool CanLayout() const;

    // The slot under the position; true when the hovered slot changed or stays
    // hovered (the box follows the mouse).
    bool HitTestZeitp(int x, int y);
    bool LeaveWindow();
    // Uniform scale that fits the last layout on a page; 0 before any layout.
    double PrintScale(int w, int h) const;

    // The first refresh has run: keys and auto-scaling act only from then on.
    bool HasRefreshed() const { return m_bRefreshed; }

    CStatSkalX m_SkalX;
    CStatSkalY m_SkalY;
    CStatBarGraphs m_Bars;
    wxString m_Titel;
    int m_DiagrType = DiagrGruppiert;
    bool m_bDataNotReady = true;
    bool m_bGrid = true;
    bool m_bLongNames = true;
    int m_iHover = -1;
    int m_iBoxed = -1;
    int m_MouseX = 0, m_MouseY = 0;

    TStatLegend m_Legend;
    TStatInfoBox m_InfoBox;

    int m_TitleHeight = 0;
    int m_LayoutW = 0, m_LayoutH = 0;
    TStatRect m_TitleRect;
    TStatRect m_PlotRect;

private:
    TStatLengths m_Len;
    std::unique_ptr<TStatGraphsAttribute> m_pGraphs;
    bool m_bRefreshed = false;
};

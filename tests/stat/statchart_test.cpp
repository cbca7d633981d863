/*
 * Tests chart lengths derived from screen resolution and the layout of title, plot, axis labels
 * and legend. Further tests show that rebuilding graphs drops the bar set and blocks layout until
 * the next refresh, and that a period change keeps the Y range until AutoScaleY. Hit testing
 * across time slots is checked, and so is the refresh plan chosen for each set of pending flags.
 * The StatNavi fixture writes empty log files for chosen dates into a temporary directory, so
 * period navigation can be tested over them.
 */
#include "asserts.h"
#include "logfilename.h"
#include "statfixture.h"
#include "statnavi.h"
#include "testfiles.h"

#include <gtest/gtest.h>
#include <wx/ffile.h>
#include <wx/filename.h>

TEST(StatChart, LengthsFromTenthsOfAMillimetre)
{
    const TStatLengths l = TStatLengths::FromPpi(96, 96);
    EXPECT_EQ(l.line, 1);
    EXPECT_EQ(l.grid, 0);
    EXPECT_EQ(l.tickX, 7);
    EXPECT_EQ(l.tickY, 7);
    EXPECT_EQ(l.side, 9);
    EXPECT_EQ(l.top, 9);
    EXPECT_EQ(l.titleGap, 8);
    EXPECT_EQ(l.labelOffset, 8);
    EXPECT_EQ(l.legendGap, 22);
    EXPECT_EQ(l.legendEntryGap, 30);
    EXPECT_EQ(l.overhangAbove, 7);
    // A scale-2 screen reports 192 for logical pixels of 96.
    EXPECT_EQ(StatPixelsPerInch(192, 2.0), 96);
    // At 600 ppi the same line width comes to 7 pixels, against 1 at 96 ppi.
    EXPECT_EQ(TStatLengths::FromPpi(600, 600).line, 7);
}

TEST(StatChart, LayoutOfTitlePlotLabelsAndLegend)
{
    CStatChart chart;
    chart.SetFontHeights(14, 10, 6, 24);
    FillChart(chart, 1, 3, {1, 1, 2024}, {{{35, 50}}});
    chart.m_Titel = "T";
    // Before the first refresh nothing is laid out.
    EXPECT_FALSE(chart.SetDrawRects(1000, 500, FixedMetrics()));
    // With nothing laid out yet, no print scale can be derived, and the result is 0.
    EXPECT_EQ(chart.PrintScale(4960, 7015), 0.0);
    ASSERT_TRUE(chart.RefreshData(0));
    ASSERT_TRUE(chart.SetDrawRects(1000, 500, FixedMetrics()));

    const CStatSkalY& y = chart.m_SkalY;
    const int a = y.m_LabelAreaWidth;
    EXPECT_EQ(a, 7 + 6 * int(y.GetValTxtEh(y.GetSampleValue()).length()) + 5);
    // t is the top margin plus the title height and the gap below the title.
    const int x = 8 + 10;  // label offset and one row
    const int t = 9 + 14 + 8;
    // The plot height that remains is 500 - 18 - 15 - 22 - 8 - 14 - 18 = 405. The plot therefore
    // starts at y 32 and the legend at y 31 + 405 + 22 + 18 = 476.
    const int l = 500 - 2 * 9 - 15 - 22 - 8 - 14 - x;
    EXPECT_EQ(chart.m_PlotRect, (TStatRect{9 + a, t + 1, 1000 - 18 - a, l}));
    EXPECT_EQ(chart.m_TitleRect, (TStatRect{9, 9, 982, 14}));
    // An empty legend keeps one row of the legend font.
    EXPECT_EQ(chart.m_Legend.m_Height, 15);
    EXPECT_EQ(chart.m_Legend.m_X, 9 + a);
    EXPECT_EQ(chart.m_Legend.m_Y, t + l + 22 + x);
    // The plot width is split into ten slots.
    EXPECT_EQ(chart.m_SkalX.m_SlotWidth, (1000 - 18 - a) / 10);
    EXPECT_EQ(y.m_Bottom, t + l);
    // The page width of 4960 over the laid-out width of 1000 gives 4.96.
    EXPECT_DOUBLE_EQ(chart.PrintScale(4960, 7015), 4.96);

    // A window too small for any plot still lays out without dividing by zero.
    EXPECT_TRUE(chart.SetDrawRects(3, 2, FixedMetrics()));
    EXPECT_LE(chart.m_PlotRect.w, 0);
}

TEST(StatChart, ProfileWithoutGraphsShowsTheDefaultAxis)
{
    CStatChart chart;
    FillChart(chart, 0, 0, {6, 1, 2025}, {});
    chart.RefreshData(0);
    EXPECT_TRUE(chart.SetDrawRects(800, 400, FixedMetrics()));
    EXPECT_EQ(chart.m_SkalY.GetEinheit().GetCode(), 35);
    EXPECT_EQ(chart.m_SkalY.GetMin(), 0);
    EXPECT_EQ(chart.m_SkalY.GetMax(), 200);
    EXPECT_TRUE(chart.m_SkalY.IsDefault());
}

// The loader lets size events in while it rebuilds graphs and time points: no layout
// may reach the bar set of the old ones (the sanitizer build catches a read).
TEST(StatChart, RebuildDropsTheBarSetAndStopsTheLayout)
{
    CStatChart chart;
    FillChart(chart, 2, 1, {1, 3, 2024}, {{{35, 5}, {35, 7}}});
    chart.RefreshData(0);
    ASSERT_TRUE(chart.SetDrawRects(800, 400, FixedMetrics()));
    chart.HitTestZeitp(chart.m_PlotRect.x + 1, chart.m_PlotRect.y + 1);
    EXPECT_EQ(chart.m_iHover, 0);

    // Refilling the chart drops the old bars and clears the hover. Layout and hit tests then
    // refuse until RefreshData runs.
    FillChart(chart, 3, 1, {1, 2, 2024}, {});
    EXPECT_FALSE(chart.m_Bars.HasBars());
    EXPECT_EQ(chart.m_iHover, -1);
    EXPECT_FALSE(chart.SetDrawRects(900, 400, FixedMetrics()));
    EXPECT_FALSE(chart.HitTestZeitp(chart.m_PlotRect.x + 1, chart.m_PlotRect.y + 1));

    // February 2024 has 29 days, so mode 2 builds 29 time points.
    chart.RefreshData(2);  // graphs changed: February has 29 points now
    EXPECT_EQ(chart.m_SkalX.m_AnzZp, 29);
    EXPECT_TRUE(chart.SetDrawRects(900, 400, FixedMetrics()));

    // Creating a time point after BeginLoad also drops the bar set. Layout and auto scaling then
    // report false.
    chart.BeginLoad();
    chart.Graphs()->GetZeitpArr().CreateNewStatZeitp({1, 4, 2024});
    EXPECT_FALSE(chart.m_Bars.HasBars());
    EXPECT_FALSE(chart.SetDrawRects(900, 400, FixedMetrics()));
    EXPECT_FALSE(chart.AutoScaleY());
}

TEST(StatChart, PeriodChangeKeepsTheYAxisUntilAutoScale)
{
    CStatChart chart;
    FillChart(chart, 1, 0, {6, 1, 2025}, {{{35, 100}}});
    chart.RefreshData(0);
    EXPECT_EQ(chart.m_SkalY.GetMax(), 100);

    chart.BeginLoad();
    FillChart(chart, 1, 0, {13, 1, 2025}, {{{35, 400}}});
    // Mode 3 keeps the Y range of 0 to 100. The new value of 400 then exceeds it, which gives one
    // overflow mark.
    chart.RefreshData(3);
    EXPECT_EQ(chart.m_SkalY.GetMax(), 100);
    ASSERT_TRUE(chart.SetDrawRects(800, 400, FixedMetrics()));
    EXPECT_EQ(chart.m_Bars.Bars()->GetOverflowMarks(0, 13).size(), 1u);
    EXPECT_TRUE(chart.AutoScaleY());
    EXPECT_EQ(chart.m_SkalY.GetMax(), 400);

    // A default range is not kept: mode 3 fits it.
    CStatChart empty;
    FillChart(empty, 1, 0, {6, 1, 2025}, {});
    empty.RefreshData(0);
    FillChart(empty, 1, 0, {13, 1, 2025}, {{{35, 400}}});
    empty.RefreshData(3);
    EXPECT_EQ(empty.m_SkalY.GetMax(), 400);
    // Passes unless AutoScaleY reports a change while the range is still the default one.
    EXPECT_FALSE(empty.AutoScaleY() && empty.m_SkalY.IsDefault());

    TExpectAsserts asserts;
    // An unknown mode asserts once and refreshes nothing.
    EXPECT_FALSE(chart.RefreshData(5));
    EXPECT_EQ(asserts.Count(), 1);
}

TEST(StatChart, HitTestIncludesBothSlotBoundaries)
{
    CStatChart chart;
    FillChart(chart, 1, 0, {6, 1, 2025}, {{{35, 1}}});
    chart.RefreshData(0);
    ASSERT_TRUE(chart.SetDrawRects(800, 400, FixedMetrics()));
    const CStatSkalX& x = chart.m_SkalX;
    const int y = chart.m_PlotRect.y + 5;
    EXPECT_TRUE(chart.HitTestZeitp(x.SlotLeft(0), y));
    EXPECT_EQ(chart.m_iHover, 0);
    // Both edges of a slot belong to it. One pixel right of slot 3 is already in slot 4, and the
    // right edge of slot 6 still hits slot 6.
    EXPECT_TRUE(chart.HitTestZeitp(x.SlotRight(0) - 1, y));
    EXPECT_EQ(chart.m_iHover, 0);
    EXPECT_TRUE(chart.HitTestZeitp(x.SlotRight(3) + 1, y));
    EXPECT_EQ(chart.m_iHover, 4);
    EXPECT_TRUE(chart.HitTestZeitp(x.SlotRight(6), y));
    EXPECT_EQ(chart.m_iHover, 6);
    EXPECT_EQ(chart.m_MouseY, y);
    // Leaving the plot to the side clears the hover and reports a change.
    EXPECT_TRUE(chart.HitTestZeitp(x.SlotLeft(0) - 1, y));  // left the plot
    EXPECT_EQ(chart.m_iHover, -1);
    EXPECT_FALSE(chart.HitTestZeitp(x.SlotLeft(0), chart.m_PlotRect.y - 1));
    // The hover is already cleared, so leaving the window reports false.
    EXPECT_FALSE(chart.LeaveWindow());
}

TEST(StatPage, RefreshCarriesOutEveryPendingGroup)
{
    struct TCase {
        int flags;
        bool devList, profil, logList, graphs, load;
        int mode;
        bool notizen;
    } cases[] = {
        {1, true, true, true, true, true, 0, false},
        {2 | 16, true, true, true, true, true, 0, false},
        {4, true, false, false, true, true, 2, false},
        {4 | 16, true, false, false, true, true, 2, true},
        {8, false, false, true, false, true, 3, false},
        {8 | 16, false, false, true, false, true, 3, false},
        // A setup change and a read-out while another page was shown: both.
        {4 | 8, true, false, true, true, true, 0, false},
        {16, false, false, false, false, false, -1, true},
        {0, false, false, false, false, false, -1, false},
    };
    // Each flag set maps to the groups it refreshes, and to the load mode, with -1 when nothing is
    // loaded.
    for (const TCase& c : cases) {
        const TStatRefreshPlan p = StatRefreshPlan(c.flags);
        SCOPED_TRACE(c.flags);
        EXPECT_EQ(p.createDevList, c.devList);
        EXPECT_EQ(p.refreshProfilChoice, c.profil);
        EXPECT_EQ(p.updateLogFileList, c.logList);
        EXPECT_EQ(p.createGraphs, c.graphs);
        EXPECT_EQ(p.load, c.load);
        EXPECT_EQ(p.mode, c.mode);
        EXPECT_EQ(p.refreshNotizen, c.notizen);
    }
    EXPECT_TRUE(IsXRangeZtAuflEqual(0, 1));
    EXPECT_FALSE(IsXRangeZtAuflEqual(1, 2));
    EXPECT_FALSE(IsXRangeZtAuflEqual(2, 3));
    TExpectAsserts asserts;
    // An index below range asserts and maps to 0. Index 3 passes through unchanged.
    EXPECT_EQ(StatXRangeEnum(-1), 0);
    EXPECT_EQ(StatXRangeEnum(3), 3);
    EXPECT_EQ(asserts.Count(), 1);
}

namespace {

class StatNavi : public testing::Test {
protected:
    // Creates an empty log file for each date, making its parent directories as needed, and then
    // re-reads the list from the directory.
    void Files(std::initializer_list<TDatum> dates)
    {
        for (const TDatum& d : dates) {
            CLogFileName name;
            name.Set(m_Dir.Path(), d);
            wxFileName::Mkdir(wxFileName(name.GetFullPath()).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
            wxFFile(name.GetFullPath(), "wb").Close();
        }
        m_List.Init(m_Dir.Path());
    }
    // The date after a move from the range of the kind around the date.
    TDatum Move(int kind, const TDatum& from, bool next)
    {
        // A one-graph time point array of the given kind, placed around the start date, is what
        // the navigation functions step from.
        TStatZeitpArr arr(1);
        arr.SetKind(kind);
        arr.CreateNewStatZeitp(from);
        TDatum d = from;
        const bool moved = next ? StatNextZeitraum(m_List, arr, d) : StatPrevZeitraum(m_List, arr, d);
        // A failed move yields the default TDatum, which the tests compare against.
        return moved ? d : TDatum();
    }

    TTempDir m_Dir;
    CLogFileList m_List;
};

} // namespace

TEST_F(StatNavi, NextAndPreviousSkipEmptyPeriods)
{
    EXPECT_EQ(Move(0, {1, 1, 2025}, true), TDatum());  // no files: nothing
    Files({{3, 12, 2024}, {20, 2, 2025}, {2, 1, 2025}});
    // The file of 2 January lies in the period around the start date itself, so the next move
    // skips past it to 20 February.
    EXPECT_EQ(Move(0, {1, 1, 2025}, true), TDatum(20, 2, 2025));
    EXPECT_EQ(Move(0, {1, 1, 2025}, false), TDatum(3, 12, 2024));
    EXPECT_EQ(Move(1, {2, 1, 2025}, true), TDatum(20, 2, 2025));
    EXPECT_EQ(Move(2, {2, 1, 2025}, false), TDatum(3, 12, 2024));
    // The kind-2 period around 2 January already holds the February file, so nothing newer exists.
    EXPECT_EQ(Move(2, {2, 1, 2025}, true), TDatum());
}

TEST_F(StatNavi, TenYearsMoveByAYearOrJumpToTheNextFiles)
{
    Files({{5, 5, 2016}, {7, 7, 2030}});
    EXPECT_EQ(Move(3, {31, 12, 2024}, true), TDatum(31, 12, 2025));  // 2016-2025
    // One year after 29 February 2024 clamps to 28 February 2025.
    EXPECT_EQ(Move(3, {29, 2, 2024}, true), TDatum(28, 2, 2025));
}

TEST_F(StatNavi, TenYearsJumpOverEmptyYears)
{
    Files({{5, 5, 2015}, {7, 7, 2030}});
    // A one-year step would show 2016 to 2025, which holds no file, so the move jumps to the 2030
    // file instead.
    EXPECT_EQ(Move(3, {31, 12, 2024}, true), TDatum(7, 7, 2030));  // 2021-2030
    EXPECT_EQ(Move(3, {1, 6, 2030}, true), TDatum());                // nothing newer
}

TEST_F(StatNavi, TenYearsBackShowTheOldYearFirst)
{
    Files({{3, 3, 2003}, {4, 4, 2020}});
    EXPECT_EQ(Move(3, {4, 4, 2020}, false), TDatum(3, 3, 2012));  // 2011-2020 -> 2003-2012
    EXPECT_EQ(Move(3, {4, 4, 2012}, false), TDatum());           // 2003 is shown
    Files({{5, 5, 2015}});
    // With a file in 2015, the window 2010 to 2019 is not empty, so the move goes back by one year
    // only.
    EXPECT_EQ(Move(3, {4, 4, 2020}, false), TDatum(4, 4, 2019));  // one year back
    EXPECT_EQ(Move(3, {4, 4, 2014}, false), TDatum(3, 3, 2012));
    TStatZeitpArr arr(1);
    arr.SetKind(3);
    arr.CreateNewStatZeitp({1, 1, 2020});
    TDatum d;
    // The oldest date is the end of the ten-year window that starts with the 2003 file. The newest
    // date is that of the newest file.
    ASSERT_TRUE(StatOldestDatum(m_List, arr, d));
    EXPECT_EQ(d, TDatum(3, 3, 2012));
    ASSERT_TRUE(StatNewestDatum(m_List, d));
    EXPECT_EQ(d, TDatum(4, 4, 2020));
}

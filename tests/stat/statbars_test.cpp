#include "asserts.h"
#include "statfixture.h"

#include <gtest/gtest.h>

#include <climits>

TEST(StatBars, UnitGroupsAndFactors)
{
    EXPECT_TRUE(CStatBars::IsEinhFiner(36, 35));
    EXPECT_TRUE(CStatBars::IsEinhFiner(36, 34));
    EXPECT_FALSE(CStatBars::IsEinhFiner(35, 36));
    EXPECT_FALSE(CStatBars::IsEinhFiner(35, 35));
    EXPECT_FALSE(CStatBars::IsEinhFiner(35, 48));
    struct {
        int target, source;
        double factor;
    } cases[] = {
        {35, 36, 10000}, {35, 34, 0.1},   {34, 36, 100000}, {43, 45, 3600}, {45, 43, 1.0 / 3600},
        {49, 48, 0.001}, {59, 61, 100000}, {60, 61, 100},   {4, 5, 0.1},    {57, 58, 100},
        {35, 35, 1},     {35, 49, 1},      {47, 47, 1},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(CStatBars::GetEinhFaktor(c.target, c.source), c.factor) << c.target << "<-" << c.source;
    EXPECT_EQ(CStatBars::NextFinerEinh(36), 35);
    EXPECT_EQ(CStatBars::NextFinerEinh(35), 34);
    EXPECT_EQ(CStatBars::NextFinerEinh(34), 0);
    EXPECT_EQ(CStatBars::NextFinerEinh(61), 60);
    EXPECT_EQ(CStatBars::NextFinerEinh(47), 0);
    for (int code : {5, 14, 9, 0})
        EXPECT_FALSE(CStatBars::IsSummable(code)) << code;
}

namespace {

// Grouped bars of one point per value list, in the week of 6 January 2025.
struct TBarSet {
    CStatChart chart;
    TBarSet(int type, int anzGraphs, const std::vector<std::vector<TStatVal>>& values)
    {
        chart.m_DiagrType = type;
        FillChart(chart, anzGraphs, 0, {6, 1, 2025}, values);
    }
    CStatBars& Bars() { return *chart.m_Bars.Bars(); }
};

struct TUnitCase {
    std::vector<std::vector<TStatVal>> values;
    int yUnit, min, max;
};

} // namespace

TEST(StatBars, YUnitIsTheFinestThatKeepsTheRangeIn32Bits)
{
    const TUnitCase cases[] = {
        // 2 MWh and 1.5 kWh: scaled down to 0.1 kWh, not to 0.01 kWh which no value uses.
        {{{{36, 2}, {35, 15}}}, 35, 0, 20000},
        // 300000 MWh would need 3e9 units of 0.1 kWh.
        {{{{36, 300000}, {35, 15}}}, 36, 0, 300000},
        // The first graph's group decides; m³ are read as numbers of kWh.
        {{{{35, 50}, {49, 7}}}, 35, 0, 50},
        {{{{49, 7}, {35, 50}}}, 49, 0, 50},
        // Temperatures are no counters.
        {{{{9, 500}, {35, -30}}}, 35, -30, 0},
        // No counter at all: the default range.
        {{{{9, 500}, {0, 0}}}, 35, 0, 200},
    };
    for (const TUnitCase& c : cases) {
        TBarSet s(0, 2, c.values);
        s.chart.RefreshData(0);
        EXPECT_EQ(s.chart.m_Bars.GetEinhForY().GetCode(), c.yUnit);
        EXPECT_EQ(s.chart.m_Bars.GetMinForY(), c.min);
        EXPECT_EQ(s.chart.m_Bars.GetMaxForY(), c.max);
    }
}

TEST(StatBars, StackedSumsStayIn32Bits)
{
    std::vector<TStatVal> big(8, {4, INT_MAX - 5});
    std::vector<TStatVal> small(8, {4, INT_MIN + 5});
    TBarSet s(1, 8, {big, small});
    s.chart.RefreshData(0);
    EXPECT_EQ(s.chart.m_Bars.GetMaxForY(), INT_MAX);
    EXPECT_EQ(s.chart.m_Bars.GetMinForY(), INT_MIN);
    // A fine axis unit kept from another period: 100000 MWh in hundredths of kWh.
    TBarSet t(0, 1, {{{36, 100000}}});
    t.chart.m_Bars.Create(0, t.chart.Graphs());
    t.chart.m_Bars.InitByAxis(TEinheit(34, nullptr));
    EXPECT_EQ(CStatBars::Value(t.Bars().List(0).m_Bars[0]), INT_MAX);
}

TEST(StatBars, PercentSharesInTenths)
{
    TBarSet s(2, 3, {{{35, 30}, {35, 10}, {35, -10}}, {{35, 1}, {35, 1}, {35, 1}}});
    s.chart.RefreshData(0);
    const auto& bars = s.Bars().List(0).m_Bars;
    EXPECT_EQ(bars[0].m_Przt, 600);
    EXPECT_EQ(bars[1].m_Przt, 200);
    EXPECT_EQ(bars[2].m_Przt, -200);
    // Thirds round half away from zero: 333 each.
    EXPECT_EQ(s.Bars().List(1).m_Bars[0].m_Przt, 333);
    EXPECT_EQ(s.chart.m_Bars.GetEinhForY().GetCode(), 14);
    EXPECT_EQ(s.chart.m_Bars.GetMinForY(), -200);
    EXPECT_EQ(s.chart.m_Bars.GetMaxForY(), 999);

    TBarSet zero(2, 2, {{{35, 0}, {35, 0}}});
    zero.chart.RefreshData(0);
    EXPECT_EQ(zero.chart.m_Bars.GetMinForY(), 0);
    EXPECT_EQ(zero.chart.m_Bars.GetMaxForY(), 0);
    EXPECT_EQ(zero.chart.m_SkalY.GetMax(), 1);  // the axis widens it

    TBarSet none(2, 1, {});
    none.chart.RefreshData(0);
    EXPECT_TRUE(none.chart.m_Bars.IsDefaultForY());
    EXPECT_EQ(none.chart.m_Bars.GetMaxForY(), 1000);
}

namespace {

// Axes with slot width 100 from x 0, rows 200 .. 400 for -100 .. 100: the zero row is 300.
void Axes(CStatSkalX& x, CStatSkalY& y, int anzZp)
{
    x.m_AnzZp = anzZp;
    x.SetAxis(0, 400, 100 * anzZp + 1);
    y.SetValRange(TEinheit(4, nullptr), -100, 100, false);
    y.CalcStep(201);
    y.m_Bottom = 400;
}

} // namespace

TEST(StatBars, GroupedRectangles)
{
    TBarSet s(0, 3, {{{4, 50}, {4, -20}, {9, 7}}});
    s.chart.RefreshData(0);
    CStatSkalX x;
    CStatSkalY y;
    Axes(x, y, 7);
    ASSERT_EQ(x.m_SlotWidth, 100);
    s.Bars().CalcPosSizeBars(x, y);
    const auto& bars = s.Bars().List(0).m_Bars;
    EXPECT_EQ(bars[0].m_Rect, (TStatRect{16, 250, 20, 51}));
    EXPECT_EQ(bars[1].m_Rect, (TStatRect{40, 300, 20, 21}));
    EXPECT_EQ(bars[2].m_Rect, (TStatRect{64, 300, 20, 0}));  // no counter: zero height
    // The second slot starts at its own boundary.
    EXPECT_EQ(s.Bars().List(1).m_Bars[0].m_Rect.x, 116);

    // Eight graphs in a slot of 10 pixels: those beyond the slot are empty at its limit.
    TBarSet n(0, 8, {std::vector<TStatVal>(8, {4, 10})});
    n.chart.RefreshData(0);
    x.SetAxis(0, 400, 36);  // slots of 5 pixels
    n.Bars().CalcPosSizeBars(x, y);
    const auto& nb = n.Bars().List(0).m_Bars;
    EXPECT_EQ(nb[6].m_Rect.w, 1);
    EXPECT_EQ(nb[7].m_Rect, (TStatRect{5, 300, 0, 0}));
}

TEST(StatBars, StackedRectanglesShareRows)
{
    TBarSet s(1, 4, {{{4, 30}, {4, -10}, {0, 0}, {4, 20}}});
    s.chart.RefreshData(0);
    CStatSkalX x;
    CStatSkalY y;
    Axes(x, y, 7);
    s.Bars().CalcPosSizeBars(x, y);
    const auto& bars = s.Bars().List(0).m_Bars;
    EXPECT_EQ(bars[0].m_Rect, StatRectBetween(15, 70, y.GetY(0), y.GetY(30)));
    EXPECT_EQ(bars[1].m_Rect, StatRectBetween(15, 70, y.GetY(0), y.GetY(-10)));
    EXPECT_EQ(bars[2].m_Rect, (TStatRect{15, y.GetY(30), 70, 0}));
    EXPECT_EQ(bars[3].m_Rect, StatRectBetween(15, 70, y.GetY(30), y.GetY(50)));
    EXPECT_EQ(bars[3].m_Rect.y + bars[3].m_Rect.h - 1, bars[0].m_Rect.y);
}

TEST(StatBars, OverflowMarksWhereBarsLeaveTheKeptRange)
{
    TBarSet s(0, 2, {{{4, 500}, {4, 10}}, {{4, -500}, {4, 10}}, {{4, 10}, {4, 10}}});
    s.chart.RefreshData(0);
    CStatSkalX x;
    CStatSkalY y;
    Axes(x, y, 7);  // the axis shows -100 .. 100
    s.Bars().CalcPosSizeBars(x, y);
    const auto marks = s.Bars().GetOverflowMarks(-1, 13);
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_TRUE(marks[0].up);
    // Group width: the first bar's x to the end of the last: 16 .. 84.
    EXPECT_EQ(marks[0].box, (TStatRect{16, 200, 69, 13}));
    EXPECT_FALSE(marks[1].up);
    EXPECT_EQ(marks[1].box, (TStatRect{116, 400 - 13 + 1, 69, 13}));
    // c = 7 (2 x 13 / 3 = 8, made odd), a = 3, base 13, centred in the group.
    EXPECT_EQ(marks[0].triangle, (std::array<int, 6>{44, 209, 50, 203, 56, 209}));
    EXPECT_EQ(marks[1].triangle, (std::array<int, 6>{144, 391, 150, 397, 156, 391}));
    EXPECT_TRUE(s.Bars().GetOverflowMarks(2, 13).empty());
}

TEST(StatBars, InformationBoxTexts)
{
    // The box as the canvas prepares it: one line per graph.
    const auto texts = [](TBarSet& set, int iZp, TStatInfoBox& box) {
        box.Init(set.chart.Graphs(), true);
        set.chart.m_Bars.SetInfoBoxData(iZp, box);
    };
    TBarSet g(0, 2, {{{35, 15}, {36, 2}}});
    g.chart.RefreshData(0);
    TStatInfoBox box;
    texts(g, 0, box);
    EXPECT_FALSE(box.m_bSum);
    EXPECT_EQ(box.m_Title, g.chart.Graphs()->GetZeitpArr().Zeitp(0)->GetTxt());
    ASSERT_EQ(box.AnzItems(), 2);
    EXPECT_EQ(box.m_Lines[1].m_WertText, TMesswAnalog(TEinheit(36, nullptr), 2).GetText());
    EXPECT_TRUE(box.m_SumText.empty());

    // Stacked: the sum in the finest unit used, 1.5 kWh + 2 MWh = 20015 x 0.1 kWh.
    TBarSet st(1, 2, {{{35, 15}, {36, 2}}, {{35, INT_MAX}, {35, 10}}});
    st.chart.RefreshData(0);
    texts(st, 0, box);
    EXPECT_TRUE(box.m_bSum);
    EXPECT_EQ(box.m_SumText, TMesswAnalog(TEinheit(35, nullptr), 20015).GetText());
    texts(st, 1, box);
    EXPECT_TRUE(box.m_SumText.empty());  // beyond 32 bits

    TBarSet one(1, 1, {{{35, 15}}});
    one.chart.RefreshData(0);
    texts(one, 0, box);
    EXPECT_TRUE(box.m_SumText.empty());

    TBarSet p(2, 2, {{{35, 30}, {0, 0}}});
    p.chart.RefreshData(0);
    texts(p, 0, box);
    EXPECT_TRUE(box.m_bSum);
    EXPECT_EQ(box.m_Lines[0].m_WertText, TMesswAnalog(TEinheit(14, nullptr), 1000).GetText());
    EXPECT_EQ(box.m_Lines[1].m_WertText, TMesswAnalog().GetText());
    EXPECT_TRUE(box.m_SumText.empty());

    TExpectAsserts asserts;
    p.chart.m_Bars.SetInfoBoxData(7, box);
    TStatInfoBox wrong;
    p.chart.m_Bars.SetInfoBoxData(0, wrong);
    EXPECT_EQ(asserts.Count(), 2);
}

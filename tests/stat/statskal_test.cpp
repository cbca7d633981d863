/*
 * Tests for the chart axes: CStatSkalY derives display decimals, divisor, display unit, label
 * step, label values and pixel rows from a value range, and CStatSkalX derives label rows and
 * slots from a point array. Y tests call SetValRange before CalcStep, because the step depends on
 * the range. X tests build points through FillChart, then call SetValRange and then SetAxis.
 */
#include "asserts.h"
#include "localescope.h"
#include "statfixture.h"
#include "testfiles.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

struct TRangeCase {
    int code, min, max;
    int decimals, divisor, dsplCode;
};

} // namespace

TEST(StatSkalY, DisplayDecimalsDivisorAndUnit)
{
    // Crossing a threshold moves a range to another divisor and display unit, as 99 against 100
    // for unit 35 or 7199 against 7200 for unit 43 show. The larger magnitude of min and max
    // decides, so -100000 to 5 acts as 100000.
    const TRangeCase cases[] = {
        {35, 0, 99, 1, 1, 35},          // 9.9 kWh
        {35, 0, 100, 0, 10, 35},        // 10 kWh
        {35, 0, 100000, 0, 10000, 36},  // 10000 kWh in MWh
        {35, -100000, 5, 0, 10000, 36}, // the negative end counts as well
        {34, 0, 99, 2, 1, 34},
        {34, 0, 999, 1, 10, 34},
        {43, 0, 119, 0, 1, 43},
        {43, 0, 120, 0, 60, 44},
        {43, 0, 7199, 0, 60, 44},
        {43, 0, 7200, 0, 3600, 45},
        {44, 0, 119, 0, 1, 44},
        {44, 0, 120, 0, 60, 45},
        {48, 0, 10000, 0, 1000, 49},
        {56, 0, 100000, 0, 10000, 58},
        {57, 0, 10000, 0, 1000, 58},
        {59, 0, 100000, 0, 10000, 60},
        {59, 0, 100000000, 0, 10000000, 61},
        {60, 0, 100000, 0, 10000, 61},
        {4, 0, 50, 0, 1, 4},
        {6, 0, 50, 2, 1, 6},
    };
    for (const TRangeCase& c : cases) {
        CStatSkalY y;
        y.SetValRange(TEinheit(c.code, nullptr), c.min, c.max, false);
        SCOPED_TRACE(testing::Message() << "unit " << c.code << " max " << c.max);
        EXPECT_EQ(y.GetDsplDecimals(), c.decimals);
        EXPECT_EQ(y.GetDivisor(), c.divisor);
        EXPECT_EQ(y.GetDsplEinheit().GetCode(), c.dsplCode);
    }
}

TEST(StatSkalY, EmptyRangeWidens)
{
    CStatSkalY y;
    // A range whose min equals its max is widened by one: 0..0 becomes 0..1 and 7..7 becomes 6..7.
    y.SetValRange(TEinheit(35, nullptr), 0, 0, false);
    EXPECT_EQ(y.GetMin(), 0);
    EXPECT_EQ(y.GetMax(), 1);
    y.SetValRange(TEinheit(35, nullptr), 7, 7, false);
    EXPECT_EQ(y.GetMin(), 6);
    EXPECT_EQ(y.GetMax(), 7);
}

namespace {

struct TStepCase {
    int code, max, labelHeight, height;
    int step;
};

} // namespace

// f = range x 2.5 x label height / height / divisor.
TEST(StatSkalY, StepFromTheSmallestLabelDistance)
{
    // Worked row: unit 4, max 520, label height 1 and height 100 give f = 520 x 2.5 x 1 / 100 =
    // 13, and the step becomes 20. An f of exactly 10 keeps 10 for unit 4, yet an f of 120 moves
    // on to 180 for unit 44. The last row's f far exceeds int, yet the step stays at 2000000000.
    const TStepCase cases[] = {
        {4, 12, 1, 100, 1},       // f 0.3
        {4, 520, 1, 100, 20},     // f 13
        {4, 1800, 1, 100, 50},    // f 45
        {4, 2040, 1, 100, 100},   // f 51
        {4, 400, 1, 100, 10},     // f 10: q exactly 1
        {44, 100, 61, 250, 120},  // f 61 in minutes
        {44, 100, 120, 250, 180}, // f 120 in minutes
        {44, 100, 3, 250, 5},     // f 3
        {43, 100, 14, 250, 15},   // f 14
        {4, INT_MAX, 1000, 1, 2000000000},
    };
    for (const TStepCase& c : cases) {
        CStatSkalY y;
        y.SetValRange(TEinheit(c.code, nullptr), 0, c.max, false);
        y.m_LabelHeight = c.labelHeight;
        y.CalcStep(c.height);
        EXPECT_EQ(y.GetStep(), c.step) << "unit " << c.code << " max " << c.max;
    }
}

TEST(StatSkalY, LabelsRunFromTheFirstMultipleToTheMax)
{
    CStatSkalY y;
    y.SetValRange(TEinheit(4, nullptr), -35, 120, false);
    y.m_LabelHeight = 1;
    y.CalcStep(25);  // f 15.5
    ASSERT_EQ(y.GetStep(), 20);
    // The range 155 x 2.5 / 25 gives that 15.5 and so step 20. Labels start at -20, the first
    // multiple of 20 not below -35, and run to the max 120.
    EXPECT_EQ(y.GetLabelValues(), (std::vector<int64_t>{-20, 0, 20, 40, 60, 80, 100, 120}));
    EXPECT_EQ(y.GetFirstLabel(), -20);
    EXPECT_EQ(y.GetLastLabel(), 120);
    EXPECT_EQ(y.GetSampleValue(), 200);

    // Near the 32-bit limit a 32-bit loop would wrap and never end.
    y.SetValRange(TEinheit(4, nullptr), 0, INT_MAX, false);
    y.m_LabelHeight = 1000;
    y.CalcStep(1);
    EXPECT_EQ(y.GetLabelValues(), (std::vector<int64_t>{0, 2000000000}));

    y.SetValRange(TEinheit(4, nullptr), -1234, 5, false);
    EXPECT_EQ(y.GetSampleValue(), -2000);
}

TEST(StatSkalY, RowsOfValuesAreClamped)
{
    CStatSkalY y;
    y.SetValRange(TEinheit(4, nullptr), -100, 100, false);
    // 201 pixels with bottom 300 map -100..100 onto rows 300 up to 100, one unit a pixel. Values
    // near 2^40 are clamped to -1073741824 and 1073741823 instead of wrapping.
    y.CalcStep(201);
    y.m_Bottom = 300;
    EXPECT_EQ(y.GetY(-100), 300);
    EXPECT_EQ(y.GetY(100), 100);
    EXPECT_EQ(y.GetY(0), 200);
    EXPECT_EQ(y.GetY(int64_t(1) << 40), -1073741824);
    EXPECT_EQ(y.GetY(-(int64_t(1) << 40)), 1073741823);
}

TEST(StatSkalY, LabelTextsCarryTheDisplayUnit)
{
    TLocaleScope de("de_DE.UTF-8");
    // The expected texts use German separators, so the test is skipped where that locale is
    // missing.
    if (!de.IsOk())
        GTEST_SKIP() << "de_DE.UTF-8 not installed";
    TEinheit::InitTexts();
    CStatSkalY y;
    y.SetValRange(TEinheit(35, nullptr), 0, 99, false);
    EXPECT_EQ(y.GetValTxtEh(15), "1,5 kWh");
    y.SetValRange(TEinheit(35, nullptr), 0, 1000000, false);
    EXPECT_EQ(y.GetValTxtEh(2000), "2.000 MWh");
    y.SetValRange(TEinheit(4, nullptr), 0, 10, false);
    EXPECT_EQ(y.GetValTxtEh(3), "3");
    TExpectAsserts asserts;
    // A negative exponent raises one assertion, which the scope above catches, and yields 1.
    EXPECT_EQ(CStatSkalY::pow10(-1), 1);
    EXPECT_EQ(asserts.Count(), 1);
}

TEST(StatSkalX, LabelRowsOfEveryKind)
{
    // The time zone is fixed for the weekday and date texts. Kind 0 gives seven labels, kind 1
    // gives day numbers, weekdays and a one-entry row, kind 2 gives twelve plus the year, and kind
    // 3 gives the ten years 2015 to 2024.
    TTimeZoneScope tz("Europe/Berlin");
    struct TCase {
        int kind;
        TDatum datum;
        std::vector<int> rowSizes;
    } cases[] = {
        {0, {1, 1, 2025}, {7}},
        {1, {15, 3, 2024}, {31, 31, 1}},
        {2, {15, 3, 2024}, {12, 1}},
        {3, {15, 3, 2024}, {10}},
    };
    for (const TCase& c : cases) {
        CStatChart chart;
        FillChart(chart, 1, c.kind, c.datum, {});
        CStatSkalX x;
        x.SetValRange(chart.Graphs()->GetZeitpArr());
        std::vector<int> sizes;
        for (const wxArrayString& row : x.m_Rows)
            sizes.push_back(int(row.size()));
        EXPECT_EQ(sizes, c.rowSizes) << "kind " << c.kind;
        if (c.kind == 1) {
            EXPECT_EQ(x.m_Rows[0][0], "01");
            EXPECT_EQ(x.m_Rows[0][30], "31");
            // 1 March 2024 was a Friday: the weekdays run on through the week.
            EXPECT_EQ(x.m_Rows[1][0], wxDateTime::GetWeekDayName(wxDateTime::Fri, wxDateTime::Name_Abbr));
            EXPECT_EQ(x.m_Rows[1][2], wxDateTime::GetWeekDayName(wxDateTime::Sun, wxDateTime::Name_Abbr));
            EXPECT_EQ(x.m_Rows[1][7], x.m_Rows[1][0]);
        }
        if (c.kind == 2) {
            EXPECT_EQ(x.m_Rows[1][0], "2024");
        }
        if (c.kind == 3) {
            EXPECT_EQ(x.m_Rows[0][0], "2015");
            EXPECT_EQ(x.m_Rows[0][9], "2024");
        }
    }
}

TEST(StatSkalX, NarrowWeeksLabelEverySecondOrThirdDay)
{
    CStatChart chart;
    FillChart(chart, 1, 0, {1, 1, 2025}, {});
    CStatSkalX x;
    // The week label is 102 pixels wide. At width 2000 every slot fits one, at 700 the 100-pixel
    // slots label every second day, and at 400 every third.
    x.m_LabelWidthWoche = 17 * 6;
    x.SetValRange(chart.Graphs()->GetZeitpArr());
    struct TCase {
        int width, step, first, last;
    } cases[] = {
        {2000, 1, 0, 6},  // a label fits every slot
        {700, 2, 1, 5},
        {400, 3, 2, 4},
    };
    for (const TCase& c : cases) {
        x.SetAxis(10, 100, c.width);
        int first = 0, last = 0;
        EXPECT_TRUE(x.GetLabelledRange(first, last));
        EXPECT_EQ(x.m_LabelStep, c.step) << c.width;
        EXPECT_EQ(first, c.first) << c.width;
        EXPECT_EQ(last, c.last) << c.width;
    }
    // Slots share their boundaries.
    x.SetAxis(10, 100, 701);
    // Width 701 over seven slots gives 100-pixel slots starting at 10, so the last one ends at
    // 710.
    EXPECT_EQ(x.SlotLeft(0), 10);
    EXPECT_EQ(x.SlotRight(0), 110);
    EXPECT_EQ(x.SlotLeft(1), 110);
    EXPECT_EQ(x.SlotRight(6), 710);
    // A window too small for a plot divides by nothing.
    x.SetAxis(10, 100, 0);
    // Width 0 gives slot width 0, and -50 still leaves the label step at 1 or more.
    EXPECT_EQ(x.m_SlotWidth, 0);
    x.SetAxis(10, 100, -50);
    EXPECT_GE(x.m_LabelStep, 1);
}

/*
 * Tests for TStatZeitpArr, the array of time points behind a chart, and for TStatGraphsAttribute,
 * which keeps one attribute per graph beside such an array. Either SetKind followed by
 * CreateNewStatZeitp, or SetJahr, SetJahre or SetWoche directly, build the points around a date.
 * Each point covers a period and carries one value per graph, so the array's graph count fixes the
 * size of every point's value list.
 */
#include "asserts.h"
#include "statgraphsattr.h"
#include "statzeitp.h"
#include "testfiles.h"

#include <gtest/gtest.h>

namespace {

// Kind and date are given, followed by the expected point count and the period bounds of the first
// and last point.
struct TRangeCase {
    int kind;
    TDatum datum;
    int anz;
    TDatum firstBeg;  // period begin of the first point
    TDatum firstEnd;
    TDatum lastBeg;
    TDatum lastEnd;   // period end of the last point
};

} // namespace

// Days across the daylight-saving changes must still step by one calendar day.
TEST(StatZeitpArr, RangesOfEveryKind)
{
    // Week and month points are single days, year points are months, and multi-year points are
    // years, the ten ending with the date's year. The fixed zone puts a daylight-saving change
    // inside the March 2024 week.
    TTimeZoneScope tz("Europe/Berlin");
    const TRangeCase cases[] = {
        // A Wednesday on New Year's day: the week starts in the old year.
        {TStatZeitpArr::Woche, {1, 1, 2025}, 7, {30, 12, 2024}, {30, 12, 2024}, {5, 1, 2025}, {5, 1, 2025}},
        // A Sunday belongs to the week of the Monday before it.
        {TStatZeitpArr::Woche, {5, 1, 2025}, 7, {30, 12, 2024}, {30, 12, 2024}, {5, 1, 2025}, {5, 1, 2025}},
        {TStatZeitpArr::Woche, {6, 1, 2025}, 7, {6, 1, 2025}, {6, 1, 2025}, {12, 1, 2025}, {12, 1, 2025}},
        {TStatZeitpArr::Woche, {27, 3, 2024}, 7, {25, 3, 2024}, {25, 3, 2024}, {31, 3, 2024}, {31, 3, 2024}},
        {TStatZeitpArr::Monat, {15, 2, 2024}, 29, {1, 2, 2024}, {1, 2, 2024}, {29, 2, 2024}, {29, 2, 2024}},
        {TStatZeitpArr::Monat, {28, 2, 2023}, 28, {1, 2, 2023}, {1, 2, 2023}, {28, 2, 2023}, {28, 2, 2023}},
        {TStatZeitpArr::Monat, {30, 4, 2024}, 30, {1, 4, 2024}, {1, 4, 2024}, {30, 4, 2024}, {30, 4, 2024}},
        {TStatZeitpArr::Monat, {1, 10, 2024}, 31, {1, 10, 2024}, {1, 10, 2024}, {31, 10, 2024}, {31, 10, 2024}},
        {TStatZeitpArr::Jahr, {17, 6, 2024}, 12, {1, 1, 2024}, {31, 1, 2024}, {1, 12, 2024}, {31, 12, 2024}},
        {TStatZeitpArr::Jahre, {17, 6, 2024}, 10, {1, 1, 2015}, {31, 12, 2015}, {1, 1, 2024}, {31, 12, 2024}},
    };
    for (const TRangeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " " << c.datum.StrIso());
        TStatZeitpArr arr(2);
        arr.SetKind(c.kind);
        arr.CreateNewStatZeitp(c.datum);
        ASSERT_EQ(arr.AnzZeitp(), c.anz);
        EXPECT_EQ(arr[0]->m_ZeitraumBeg, c.firstBeg);
        EXPECT_EQ(arr[0]->m_ZeitraumEnd, c.firstEnd);
        EXPECT_EQ(arr[c.anz - 1]->m_ZeitraumBeg, c.lastBeg);
        EXPECT_EQ(arr[c.anz - 1]->m_ZeitraumEnd, c.lastEnd);
        // Every point starts at its own date and begins one day after the previous period ended.
        // Each holds as many values as the array's graph count, 2 here, each zero with no unit and
        // no limits.
        for (int i = 0; i < c.anz; ++i) {
            const TStatZeitp& p = *arr[i];
            EXPECT_EQ(p.m_Datum, p.m_ZeitraumBeg) << i;
            // The periods follow each other without a gap.
            if (i > 0) {
                EXPECT_EQ(p.m_ZeitraumBeg.GetDiffTage(arr[i - 1]->m_ZeitraumEnd), 1) << i;
            }
            ASSERT_EQ(p.m_Messw.size(), 2u);
            for (const TMesswAnalog& v : p.m_Messw) {
                EXPECT_EQ(v.m_Einheit.GetCode(), TEinheit::keine);
                EXPECT_EQ(v.m_Einheit.GetLimits(), nullptr);
                EXPECT_EQ(v.m_Wert, 0);
            }
        }
    }
}

TEST(StatZeitpArr, MonthEndsOfAYear)
{
    TStatZeitpArr arr;
    for (int jahr : {2023, 2024}) {
        arr.SetJahr(TDatum(1, 1, jahr));
        // 2024 is a leap year, so its February ends on the 29th; 2023 ends it on the 28th.
        const int ends[] = {31, jahr == 2024 ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        ASSERT_EQ(arr.AnzZeitp(), 12);
        for (int m = 0; m < 12; ++m)
            EXPECT_EQ(arr[m]->m_ZeitraumEnd, TDatum(ends[m], m + 1, jahr)) << jahr << " month " << m + 1;
    }
}

TEST(StatZeitpArr, Labels)
{
    TStatZeitpArr arr;
    // Ten years ending with 1005 start at 996, and the year texts are padded to four digits.
    arr.SetJahre(TDatum(3, 3, 1005));
    ASSERT_EQ(arr.AnzZeitp(), 10);
    EXPECT_EQ(arr[0]->GetTxt(), "0996");
    EXPECT_EQ(arr[9]->GetTxt(), "1005");

    arr.SetJahr(TDatum(3, 3, 2024));
    EXPECT_TRUE(arr[2]->GetTxt().EndsWith(" 2024")) << arr[2]->GetTxt();
    EXPECT_NE(arr[2]->GetTxt(), arr[3]->GetTxt());

    // 3 March 2024 is a Sunday, so its week starts on Monday 26 February.
    arr.SetWoche(TDatum(3, 3, 2024));
    EXPECT_EQ(arr[0]->GetTxt(), TDatum(26, 2, 2024).StrWochentag());
}

TEST(StatZeitpArr, RebuildReplacesThePoints)
{
    TStatZeitpArr arr(1);
    arr.SetKind(TStatZeitpArr::Monat);
    arr.CreateNewStatZeitp(TDatum(10, 1, 2024));
    arr[0]->m_Messw[0] = TMesswAnalog(TEinheit(35), 77);
    // Rebuilding for another kind drops the month's points and their values. The week of 10
    // January 2024 starts on Monday the 8th, with zeroed values.
    arr.SetKind(TStatZeitpArr::Woche);
    arr.CreateNewStatZeitp(TDatum(10, 1, 2024));
    ASSERT_EQ(arr.AnzZeitp(), 7);
    EXPECT_EQ(arr[0]->m_Datum, TDatum(8, 1, 2024));
    EXPECT_EQ(arr[0]->m_Messw[0].m_Wert, 0);

    // Another kind asserts and keeps what was built.
    arr.SetKind(4);
    {
        // An unknown kind raises one assertion and leaves the seven week points as they were.
        TExpectAsserts expect;
        arr.CreateNewStatZeitp(TDatum(10, 6, 2024));
        EXPECT_EQ(expect.Count(), 1);
        EXPECT_EQ(arr.Zeitp(7), nullptr);
    }
    ASSERT_EQ(arr.AnzZeitp(), 7);
    EXPECT_EQ(arr[0]->m_Datum, TDatum(8, 1, 2024));
}

TEST(StatGraphsAttribute, GraphsAndPointsMatch)
{
    TStatGraphsAttribute graphs(3);
    ASSERT_EQ(graphs.AnzGraphs(), 3);
    // A new attribute set numbers its graphs from 0, sets m_Dev and m_Mw to -1 and leaves the
    // colour empty.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(graphs.Graph(i)->m_Index, i);
        EXPECT_EQ(graphs.Graph(i)->m_Dev, -1);
        EXPECT_EQ(graphs.Graph(i)->m_Mw, -1);
        EXPECT_FALSE(graphs.Graph(i)->m_Colour.has_value());
    }
    graphs.GetZeitpArr().SetJahr(TDatum(1, 1, 2024));
    EXPECT_EQ(graphs.GetZeitpArr()[5]->m_Messw.size(), 3u);

    // An index outside 0 to AnzGraphs - 1 asserts once per call and returns nullptr.
    TExpectAsserts expect;
    EXPECT_EQ(graphs.Graph(3), nullptr);
    EXPECT_EQ(graphs.Graph(-1), nullptr);
    EXPECT_EQ(expect.Count(), 2);
}

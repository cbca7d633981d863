/*
 * Tests the per-time-point cache entry. It is built from per-device request flags and keeps one
 * record for each set flag, with the value's index. FindMessw(dev, mw) returns null outside those
 * records. HasAllGraphs checks whether a request is covered by the entry. GetGraphsData writes
 * each graph's increase (end minus start) into a time point, using 32-bit wraparound, and clears
 * graphs that have no record.
 */
#include "asserts.h"
#include "statcachezeitp.h"
#include "statgraphsattr.h"

#include <gtest/gtest.h>

namespace {

TStatCacheZeitp EntryOf(const TStatMesswFlags& flags)
{
    return TStatCacheZeitp(flags);
}

} // namespace

TEST(StatCacheZeitp, RecordsOfTheRequestedValues)
{
    // Device 0 requests values 1 and 3, device 1 requests nothing, and device 2 requests value 0.
    // The arguments of FindMessw are device, then value.
    const TStatCacheZeitp entry = EntryOf({{false, true, false, true}, {}, {true}});
    ASSERT_EQ(entry.m_Messw.size(), 3u);
    ASSERT_EQ(entry.m_Messw[0].size(), 2u);
    EXPECT_EQ(entry.m_Messw[0][0].m_Index, 1);
    EXPECT_EQ(entry.m_Messw[0][1].m_Index, 3);
    EXPECT_EQ(entry.m_Messw[0][1].m_Einheit.GetCode(), TEinheit::keine);
    EXPECT_TRUE(entry.m_Messw[1].empty());
    EXPECT_NE(entry.FindMessw(2, 0), nullptr);
    EXPECT_EQ(entry.FindMessw(0, 2), nullptr);
    EXPECT_EQ(entry.FindMessw(3, 0), nullptr);
    EXPECT_EQ(entry.FindMessw(-1, 0), nullptr);
    EXPECT_EQ(entry.m_FileSpan, 0);
    EXPECT_FALSE(entry.m_NewestDatum.IsValid());
}

TEST(StatCacheZeitp, HasAllGraphs)
{
    const TStatCacheZeitp entry = EntryOf({{false, true, false, true}, {true}});
    struct {
        TStatMesswFlags requested;
        bool all;
    } cases[] = {
        {{{false, true, false, true}, {true}}, true},
        {{{false, true, false, false}, {false}}, true},
        {{{false, false, false, false, false, false}, {false, false}, {false}}, true},  // more devices, none set
        {{{false, false, true}, {true}}, false},
        {{{false, true}, {true, true}}, false},
        {{{false, true}, {true}, {true}}, false},  // a device the entry does not have
        {{}, true},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(entry.HasAllGraphs(cases[i].requested), cases[i].all) << "case " << i;
}

TEST(StatCacheZeitp, GraphsGetTheIncrease)
{
    TStatCacheZeitp entry = EntryOf({{true, true, true, true}});
    entry.m_Messw[0][0].m_Einheit = TEinheit(35);
    entry.m_Messw[0][0].m_Start = 1000;
    entry.m_Messw[0][0].m_Ende = 1234;
    // A counter that wrapped past the 32-bit limit still gives its increase.
    entry.m_Messw[0][1].m_Einheit = TEinheit(36);
    // End minus start is -4294966000. Wrapped to 32 bits (adding 2^32), this gives 1296.
    entry.m_Messw[0][1].m_Start = 2147483000;
    entry.m_Messw[0][1].m_Ende = -2147483000;
    entry.m_Messw[0][2].m_Einheit = TEinheit(35);
    // Here 2000000000 - (-2000000000) = 4e9, and subtracting 2^32 gives -294967296.
    entry.m_Messw[0][2].m_Start = -2000000000;
    entry.m_Messw[0][2].m_Ende = 2000000000;

    TStatGraphsAttribute graphs(6);
    const int devMw[6][2] = {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 0}, {0, 5}};
    for (int i = 0; i < 6; ++i) {
        graphs.Graph(i)->m_Dev = devMw[i][0];
        graphs.Graph(i)->m_Mw = devMw[i][1];
    }
    graphs.GetZeitpArr().SetJahre(TDatum(1, 1, 2024));
    TStatZeitp& p = *graphs.GetZeitpArr()[0];
    // Every value is set to 99 first, to show that GetGraphsData overwrites each graph, including
    // those without a record.
    for (TMesswAnalog& v : p.m_Messw)
        v = TMesswAnalog(TEinheit(35), 99);
    {
        TExpectAsserts expect;  // graph 5 names a value without a record
        entry.GetGraphsData(graphs, p);
        EXPECT_EQ(expect.Count(), 1);
    }
    // Graph 3's record has no unit set. Graph 4 names device 1, which the entry lacks. Graph 5
    // names value 5, which has no record. All three end as code 0 and value 0.
    const int codes[6] = {35, 36, 35, 0, 0, 0};
    const int32_t values[6] = {234, 1296, -294967296, 0, 0, 0};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(p.m_Messw[i].m_Einheit.GetCode(), codes[i]) << i;
        EXPECT_EQ(p.m_Messw[i].m_Wert, values[i]) << i;
    }
    EXPECT_EQ(p.m_Messw[0].m_Einheit.GetLimits(), TEinheit(35).GetLimits());
}

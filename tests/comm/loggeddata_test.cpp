/*
 * Tests the store of logged time points. Init sets the layout-check flag. AddZeitp takes ownership
 * of a block of device entries plus a count and returns the index of the first time point it
 * added. Each new time point points at its block and gets value slots sized by that block's
 * entries. Clear empties points and blocks and sets the flag again. The second test checks that
 * values written to early time points survive many later, larger additions.
 */
#include "asserts.h"
#include "loggeddata.h"

#include <gtest/gtest.h>

TEST(LoggedData, TimePointsAreBuiltOnTheirBlocks)
{
    TLoggedData data;
    EXPECT_FALSE(data.m_ForceLayoutCheck);
    data.Init();
    EXPECT_TRUE(data.m_ForceLayoutCheck);

    auto block = std::make_unique<TLoggedDevInfoBlock>();
    // The second and third arguments become the entry's analog and digital counts, as the checks
    // on m_Messw show.
    block->emplace_back(128, 3, 2);
    block->emplace_back(48, 1, 0);
    const TLoggedDevInfoBlock* first = block.get();
    EXPECT_EQ(data.AddZeitp(std::move(block), 2), 0);
    // A count of zero adds no time point and returns the current count, 2, yet the block is still
    // stored.
    EXPECT_EQ(data.AddZeitp(std::make_unique<TLoggedDevInfoBlock>(), 0), 2);   // no time points, block kept
    EXPECT_EQ(data.m_InfoArr.size(), 2u);
    ASSERT_EQ(data.AnzZeitp(), 2);
    // Index 1 belongs to the first block, because the second block added none.
    const TLoggedZeitp& zp = data.m_ZpArr[1];
    EXPECT_EQ(zp.m_pInfo, first);
    ASSERT_EQ(zp.m_Messw.size(), 2u);
    EXPECT_EQ(zp.m_Messw[0].AnzAnalog(), 3);
    EXPECT_EQ(zp.m_Messw[0].AnzDigital(), 2);
    EXPECT_EQ(zp.m_Messw[1].AnzAnalog(), 1);
    EXPECT_EQ(zp.m_Counter, 0);
    EXPECT_FALSE(zp.m_Datum.IsValid());
    EXPECT_FALSE(zp.m_bInvalid);

    // Clear can run twice in a row; the second call on an empty store changes nothing.
    data.Clear();
    EXPECT_EQ(data.AnzZeitp(), 0);
    EXPECT_TRUE(data.m_InfoArr.empty());
    EXPECT_TRUE(data.m_ForceLayoutCheck);
    data.Clear();
    EXPECT_EQ(data.AnzZeitp(), 0);

    // Building a time point without a block raises one assertion and gives it no values.
    TExpectAsserts expect;
    const TLoggedZeitp orphan(nullptr, TMesswDevs());
    EXPECT_TRUE(orphan.m_Messw.empty());
    EXPECT_EQ(expect.Count(), 1);
}

TEST(LoggedData, EveryTimePointKeepsItsOwnValues)
{
    TLoggedData data;
    data.Init();
    auto two = std::make_unique<TLoggedDevInfoBlock>();
    two->emplace_back(128, 3, 2);
    two->emplace_back(48, 1, 1);
    data.AddZeitp(std::move(two), 3);
    const auto write = [&data](int i, int value) {
        TLoggedZeitp& zp = data.m_ZpArr[i];
        for (size_t k = 0; k < zp.m_Messw.size(); ++k) {
            // The slice is taken by value, yet the assignments reach the time point's storage, as
            // the checks below read back. The slice views the values rather than holding its own.
            const TMesswSlice mw = zp.m_Messw[k];
            for (TMesswAnalog& a : mw.m_Analog)
                a = TMesswAnalog(TEinheit(4), value);
            for (TMesswDigital& d : mw.m_Digital)
                d = TMesswDigital(1, value % 2 != 0);
        }
    };
    for (int i = 0; i < 3; ++i)
        write(i, 10 + i);
    // A later block (many of them) moves none of the values before.
    for (int b = 0; b < 50; ++b) {
        auto one = std::make_unique<TLoggedDevInfoBlock>();
        one->emplace_back(16, 4, 2);
        const int first = data.AddZeitp(std::move(one), 1000);
        write(first + 999, -b);
    }
    ASSERT_EQ(data.AnzZeitp(), 3 + 50 * 1000);
    for (int i = 0; i < 3; ++i) {
        const TLoggedZeitp& zp = data.m_ZpArr[i];
        const TMesswerte dev0 = zp.m_Messw[0];
        const TMesswerte dev1 = zp.m_Messw[1];
        ASSERT_EQ(dev0.AnzAnalog(), 3);
        ASSERT_EQ(dev1.AnzDigital(), 1);
        EXPECT_EQ(dev0.m_Analog[2].m_Wert, 10 + i);
        EXPECT_EQ(dev1.m_Analog[0].m_Wert, 10 + i);
        EXPECT_EQ(dev1.m_Digital[0].m_Wert, i % 2 != 0);
    }
    // Index 3+999 is block 0's last point, written with -0, so 0. Index 3+998 was never written
    // and holds the default 0.
    EXPECT_EQ(data.m_ZpArr[3 + 999].m_Messw[0].m_Analog[3].m_Wert, 0);
    EXPECT_EQ(data.m_ZpArr[3 + 998].m_Messw[0].m_Analog[3].m_Wert, 0);   // untouched values stay default
    // Block 49's last point sits at 3 + 49*1000 + 999 and holds -49.
    EXPECT_EQ(data.m_ZpArr[3 + 49 * 1000 + 999].m_Messw[0].m_Analog[0].m_Wert, -49);
}

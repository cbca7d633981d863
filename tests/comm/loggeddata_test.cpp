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
    block->emplace_back(128, 3, 2);
    block->emplace_back(48, 1, 0);
    const TLoggedDevInfoBlock* first = block.get();
    EXPECT_EQ(data.AddZeitp(std::move(block), 2), 0);
    EXPECT_EQ(data.AddZeitp(std::make_unique<TLoggedDevInfoBlock>(), 0), 2);   // no time points, block kept
    EXPECT_EQ(data.m_InfoArr.size(), 2u);
    ASSERT_EQ(data.AnzZeitp(), 2);
    const TLoggedZeitp& zp = data.m_ZpArr[1];
    EXPECT_EQ(zp.m_pInfo, first);
    ASSERT_EQ(zp.m_Messw.size(), 2u);
    EXPECT_EQ(zp.m_Messw[0].AnzAnalog(), 3);
    EXPECT_EQ(zp.m_Messw[0].AnzDigital(), 2);
    EXPECT_EQ(zp.m_Messw[1].AnzAnalog(), 1);
    EXPECT_EQ(zp.m_Counter, 0);
    EXPECT_FALSE(zp.m_Datum.IsValid());
    EXPECT_FALSE(zp.m_bInvalid);

    data.Clear();
    EXPECT_EQ(data.AnzZeitp(), 0);
    EXPECT_TRUE(data.m_InfoArr.empty());
    EXPECT_TRUE(data.m_ForceLayoutCheck);
    data.Clear();
    EXPECT_EQ(data.AnzZeitp(), 0);

    TExpectAsserts expect;
    const TLoggedZeitp orphan(nullptr);
    EXPECT_TRUE(orphan.m_Messw.empty());
    EXPECT_EQ(expect.Count(), 1);
}

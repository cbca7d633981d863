#include "bigarray.h"

#include <gtest/gtest.h>

#include <cstdint>

TEST(BigArray, GrowsAcrossTheLargeBlockSizeAndKeepsItsValues)
{
    TBigArray<std::int64_t> v;
    for (std::int64_t i = 0; i < 600000; ++i)   // from a few bytes to about 5 MB
        v.push_back(i * 3);
    for (std::int64_t i = 0; i < 600000; i += 9973)
        ASSERT_EQ(v[i], i * 3);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(v.data()) % (2 << 20), 0u);   // a large block: huge-page aligned

    TBigArray<std::int64_t> small(100, 7);
    EXPECT_EQ(small[99], 7);
    v.swap(small);
    EXPECT_EQ(v.size(), 100u);
    TBigArray<std::int64_t>().swap(small);
    EXPECT_TRUE(small.empty());
}

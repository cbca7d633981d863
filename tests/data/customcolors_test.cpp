/*
 * Tests TCustomColors: every entry starts white, indices 0 to 15 are usable, and any other index
 * asserts, stores nothing and reads as white.
 */
#include "asserts.h"
#include "customcolors.h"

#include <gtest/gtest.h>

TEST(CustomColors, DefaultWhiteAndBadIndexIsHarmless)
{
    TCustomColors c;
    EXPECT_EQ(c.Get(15), TRgb(255, 255, 255));
    c.Set(3, TRgb(1, 2, 3));
    EXPECT_EQ(c.Get(3), TRgb(1, 2, 3));
    TExpectAsserts expect;
    c.Set(16, TRgb(9, 9, 9));
    c.Set(-1, TRgb(9, 9, 9));
    EXPECT_EQ(c.Get(16), TRgb(255, 255, 255));
    // Three asserts: two bad Set calls and one bad Get.
    EXPECT_EQ(expect.Count(), 3);
}

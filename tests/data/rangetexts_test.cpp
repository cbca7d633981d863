/*
 * Checks the German range labels when no catalog is loaded.
 */
#include "rangetexts.h"

#include <gtest/gtest.h>

TEST(RangeTexts, WithoutCatalogTheGermanLabels)
{
    EXPECT_EQ(GetVonTxt(), "von:");
    EXPECT_EQ(GetBisTxt(), "bis:");
}

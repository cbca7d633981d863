/*
 * Checks how a raw analogue reading becomes a diagram value from its unit and the graph's scaling,
 * and the factor looked up for a code. It also checks how a graph label joins name and
 * description, and that an out-of-range graph index gives a placeholder with index -1.
 */
#include "asserts.h"
#include "graphattr.h"

#include <gtest/gtest.h>

TEST(GraphAttr, DiagramValues)
{
    TGraphsAttribute attr(3, 0);
    TGraphAttrAna& g2 = *attr.Analog(2);
    struct {
        int unit, raw, skal;
        double expected;
    } cases[] = {
        {1, 0, 0, 20},      {1, 1, 0, 28},       {1, -5, 0, 20},    {66, 3, 0, 28}, // state bands
        {0, 1234, 0, 0},                                                            // no value
        {7, 123, 0, 1.23},  // factor 1000, 5 decimals
        {9, 215, 0, 21.5},  {9, 215, 16, 21.5},  {9, 215, 13, 215}, // scaling 16 = factor 1, 13 = 10
        {12, 5000, 0, 500}, // factor 0.1, no decimals
    };
    for (const auto& c : cases) {
        // The same graph is reused; only its scaling changes, so the unit alone decides every case
        // with scaling 0.
        g2.m_Skal = c.skal;
        EXPECT_DOUBLE_EQ(GetDiagrValue(TMesswAnalog(TEinheit(c.unit), c.raw), g2), c.expected)
            << c.unit << " " << c.raw << " " << c.skal;
    }
    EXPECT_DOUBLE_EQ(GetDiagrFactor(55), 0.001);
    EXPECT_DOUBLE_EQ(GetDiagrFactor(62), 0.01);
    EXPECT_DOUBLE_EQ(GetDiagrFactor(61), 10);
    EXPECT_DOUBLE_EQ(GetDiagrFactor(70), 1);
}

TEST(GraphAttr, LabelsAndIndices)
{
    TGraphsAttribute attr(1, 1);
    TGraphAttr& g = *attr.Analog(0);
    g.m_Name = "N";
    g.m_Beschreibung = "D";
    EXPECT_EQ(GetGraphLabel(g, true, true), "N - D:");
    EXPECT_EQ(GetGraphLabel(g, false, true), "D:");
    EXPECT_EQ(GetGraphLabel(g, false, false), "D");
    g.m_Beschreibung.clear();
    EXPECT_EQ(GetGraphLabel(g, true, true), "N:");
    EXPECT_EQ(GetGraphLabel(g, false, true), "N:");
    EXPECT_EQ(attr.Digital(0)->m_Index, 0);
    EXPECT_EQ(attr.Digital(0)->m_LineState, 1);

    TGraphsAttribute none(0, 0);
    // Created before the out-of-range lookups so that it counts the assertion each one raises, two
    // in all.
    TExpectAsserts expect;
    EXPECT_EQ(none.Analog(0)->m_Index, -1);
    EXPECT_EQ(none.Digital(5)->m_Index, -1);
    EXPECT_EQ(expect.Count(), 2);
}

/*
 * Tests that dotted IPv4 text parses into four indexed parts, that rejected text leaves the
 * earlier address in place, and that indexes outside 0 to 3 assert and read 0.
 */
#include "asserts.h"
#include "ipadr.h"

#include <gtest/gtest.h>

TEST(IPv4Adr, ParsesFourPartsUpTo255)
{
    TIPv4Adr a;
    ASSERT_TRUE(a.SetFromString("192.168.0.10"));
    EXPECT_EQ(a[0], 192);
    EXPECT_EQ(a[1], 168);
    EXPECT_EQ(a[2], 0);
    EXPECT_EQ(a[3], 10);
    EXPECT_EQ(a.Str(), "192.168.0.10");
    ASSERT_TRUE(a.SetFromString("255.255.255.255"));
    EXPECT_EQ(a.Str(), "255.255.255.255");
}

TEST(IPv4Adr, RejectsAndKeepsTheAddress)
{
    // Covers too few or too many parts, a part above 255, an empty or non-numeric part, and a
    // trailing dot.
    for (const char* text : {"192.168.0", "1.2.3.4.5", "1.2.3.256", "1..2.3", "a.b.c.d", "", "1.2.3.", "1.2.3.4."}) {
        SCOPED_TRACE(text);
        TIPv4Adr a;
        ASSERT_TRUE(a.SetFromString("10.1.2.3"));
        EXPECT_FALSE(a.SetFromString(text));
        EXPECT_EQ(a.Str(), "10.1.2.3");
    }
}

TEST(IPv4Adr, IndexBeyondThePartsAsserts)
{
    TIPv4Adr a;
    ASSERT_TRUE(a.SetFromString("1.2.3.4"));
    TExpectAsserts expect;
    EXPECT_EQ(a[4], 0);
    EXPECT_EQ(a[-1], 0);
    EXPECT_EQ(expect.Count(), 2);
}

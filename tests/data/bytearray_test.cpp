/*
 * Tests TByteArray. Create keeps the buffer only when the size is unchanged, and a zero or
 * negative size gives no buffer at all. A bad index asserts and goes to a scratch byte that reads
 * back as 0, copies are deep, a move empties the source, and Assign accepts bytes from inside the
 * array's own buffer.
 */
#include "asserts.h"
#include "bytearray.h"

#include <gtest/gtest.h>
#include <utility>

TEST(ByteArray, CreateKeepsContentsOnlyForSameSize)
{
    TByteArray a(4);
    ASSERT_EQ(a.GetSize(), 4);
    for (int i = 0; i < 4; ++i)
        a[i] = uint8_t(0xA0 + i);
    const uint8_t* before = a.GetData();
    // Same size: the same pointer comes back and the contents are kept.
    a.Create(4);
    EXPECT_EQ(a.GetData(), before);
    EXPECT_EQ(a[3], 0xA3);

    a.Create(6);
    EXPECT_EQ(a.GetSize(), 6);
    EXPECT_NE(a.GetData(), nullptr);

    for (int size : {0, -5}) {
        // Each loop pass first creates a real buffer, so both 0 and -5 are seen dropping a held
        // buffer.
        a.Create(6);
        a.Create(size);
        EXPECT_EQ(a.GetSize(), 0);
        EXPECT_EQ(a.GetData(), nullptr);
    }
    EXPECT_EQ(TByteArray(-1).GetData(), nullptr);
    EXPECT_EQ(TByteArray().GetSize(), 0);
}

TEST(ByteArray, BadIndexStaysInsideTheBuffer)
{
    const uint8_t bytes[] = {1, 2, 3};
    TByteArray a(bytes, 3);
    const TByteArray& ca = a;
    TByteArray empty;
    TExpectAsserts expect;
    a[3] = 0x55;
    a[-1] = 0x66;
    EXPECT_EQ(a[3], 0);  // the scratch byte does not keep what was written
    EXPECT_EQ(ca[100], 0);
    EXPECT_EQ(ca[-1], 0);
    empty[0] = 7;
    EXPECT_EQ(empty.GetSize(), 0);
    // Six asserts, one for each bad access: three writes and three reads.
    EXPECT_EQ(expect.Count(), 6);
    // None of the bad writes reached the real bytes.
    EXPECT_EQ(a, TByteArray(bytes, 3));
}

TEST(ByteArray, CopiesAreDeepAndMovesEmptyTheSource)
{
    const uint8_t bytes[] = {9, 8, 7, 6};
    TByteArray a(bytes, 4);
    TByteArray b(a);
    b[0] = 0;
    EXPECT_EQ(a[0], 9);
    b = a;
    EXPECT_EQ(b, a);
    b = b;  // self-assignment keeps the bytes
    EXPECT_EQ(b, a);

    TByteArray c(std::move(b));
    EXPECT_EQ(c, a);
    EXPECT_EQ(b.GetSize(), 0);
    EXPECT_EQ(b.GetData(), nullptr);

    // Assigning a part of the array's own bytes.
    c.Assign(c.GetData() + 1, 2);
    // Source and target overlap; 8 and 7 coming out shows the bytes were taken from the old buffer
    // correctly.
    ASSERT_EQ(c.GetSize(), 2);
    EXPECT_EQ(c[0], 8);
    EXPECT_EQ(c[1], 7);
}

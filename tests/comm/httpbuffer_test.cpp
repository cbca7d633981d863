/*
 * Checks THttpBuffer as the tests below use it. Appending grows the capacity only as far as the
 * bytes held need, and indexing past those bytes asserts and yields zero. Progress reports go to a
 * callback no more often than every 500 ms, and only after new bytes have come. CurlWriteCallback
 * appends into a buffer or, when given none, only reports the bytes as taken. Progress timing runs
 * on a clock the test sets, so no real time passes.
 */
#include "httpbuffer.h"

#include "asserts.h"
#include "curleasy.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct TProgressCall {
    int done, total, kind;
};

// Progress callback for SetProgress: obj is the std::vector<TProgressCall> that each call is
// appended to, and it returns 0 every time.
int RecordProgress(void* obj, int done, int total, int kind)
{
    static_cast<std::vector<TProgressCall>*>(obj)->push_back({done, total, kind});
    return 0;
}

} // namespace

TEST(HttpBuffer, GrowsExactlyToWhatItHolds)
{
    THttpBuffer buffer(10);
    EXPECT_EQ(buffer.GetCapacity(), 10u);
    EXPECT_EQ(buffer.GetSize(), 0u);
    buffer.Append("abcd", 4);
    EXPECT_EQ(buffer.GetCapacity(), 10u);
    buffer.Append("efghijkl", 8);
    // 4 bytes held plus 8 new need 12, more than the capacity of 10, so the capacity becomes
    // exactly 12 and not some larger step.
    EXPECT_EQ(buffer.GetCapacity(), 12u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer.GetData()), 12), "abcdefghijkl");
    buffer.Reserve(5); // never shrinks
    EXPECT_EQ(buffer.GetCapacity(), 12u);

    THttpBuffer copy(buffer);
    buffer.SetSize(2); // the capacity stays
    EXPECT_EQ(buffer.GetSize(), 2u);
    EXPECT_EQ(buffer.GetCapacity(), 12u);
    EXPECT_EQ(copy.GetSize(), 12u);
    EXPECT_EQ(copy[11], 'l');

    buffer.Clear();
    EXPECT_EQ(buffer.GetSize(), 0u);
    EXPECT_EQ(buffer.GetCapacity(), 0u);
    EXPECT_EQ(buffer.GetData(), nullptr);
}

TEST(HttpBuffer, IndexOutsideTheBytesAssertsAndGivesZero)
{
    THttpBuffer buffer(8);
    buffer.Append("xy", 2);
    EXPECT_EQ(buffer[1], 'y');
    // TExpectAsserts counts the asserts raised while it lives; exactly one is expected, from the
    // index past the two bytes held.
    TExpectAsserts expect;
    EXPECT_EQ(buffer[2], 0); // within the capacity, beyond the bytes held
    EXPECT_EQ(expect.Count(), 1);
}

TEST(HttpBuffer, ReportsProgressAtMostEvery500msAndOnlyOnNewBytes)
{
    std::int64_t now = 1'000'000;
    std::vector<TProgressCall> calls;
    THttpBuffer buffer;
    // The buffer reads time from now, so each step's advance is the whole time that passes; 5000
    // is handed on as the total in every report.
    buffer.SetClock([&] { return now; });
    buffer.SetProgress(&calls, RecordProgress, 5000);

    const struct {
        std::int64_t advance;
        unsigned newBytes;
        bool reports;
    } steps[] = {
        {0, 0, false},      // nothing arrived yet
        {0, 100, true},     // first bytes
        {100, 100, false},  // within 500 ms
        {399, 0, false},    // 499 ms: still too early
        {1, 0, true},       // 500 ms, and bytes came meanwhile
        {2000, 0, false},   // long quiet: nothing new
        {0, 50, true},
        {-10'000, 50, false}, // clock set back
        {9'999, 0, false},    // not yet caught up
        {501, 0, true},
    };
    int expected = 0;
    for (size_t i = 0; i < std::size(steps); ++i) {
        now += steps[i].advance;
        buffer.AddReceived(steps[i].newBytes);
        EXPECT_EQ(buffer.NotifyProgress(), steps[i].reports) << "step " << i;
        expected += steps[i].reports;
        EXPECT_EQ(static_cast<int>(calls.size()), expected) << "step " << i;
    }
    ASSERT_FALSE(calls.empty());
    // The steps add 100 + 100 + 50 + 50 bytes, so the last report shows 300 done.
    EXPECT_EQ(calls.back().done, 300);
    EXPECT_EQ(calls.back().total, 5000);
    EXPECT_EQ(calls.back().kind, LgrCallbackBytes);
}

TEST(HttpBuffer, WriteCallbackAppendsOrThrowsAway)
{
    char bytes[6] = {'a', 'b', 'c', 'd', 'e', 'f'};
    // With no buffer the callback still returns size times count (2 * 3 = 6), taking the bytes and
    // keeping none.
    EXPECT_EQ(CurlWriteCallback(bytes, 2, 3, nullptr), 6u);

    THttpBuffer buffer;
    EXPECT_EQ(CurlWriteCallback(bytes, 1, 4, &buffer), 4u);
    // One item of 2 bytes appends 'e' and 'f' after "abcd"; GetReceived counts every byte
    // appended.
    EXPECT_EQ(CurlWriteCallback(bytes + 4, 2, 1, &buffer), 2u);
    EXPECT_EQ(buffer.GetSize(), 6u);
    EXPECT_EQ(buffer.GetReceived(), 6);
    EXPECT_EQ(buffer[5], 'f');
}

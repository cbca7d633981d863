#include "asserts.h"
#include "devcodec.h"
#include "devtest.h"

#include <climits>
#include <gtest/gtest.h>

TEST(DevCodec, SensorWords)
{
    struct {
        int word;
        TRawAna expected;
    } const cases[] = {
        {0x0000, {0, 0}},      {0x0123, {0, 0}},       // no sensor, whatever the value bits
        {0x1000, {1, 0}},      {0x9000, {1, 1}},       // digital input: the sign bit is the state
        {0x2123, {9, 291}},    {0xAFFF, {9, -1}},      // temperatures 29.1 and -0.1
        {0x2FA0, {9, 4000}},   {0x2FA1, {9, 32767}},   // 4000 stays, above becomes "too high"
        {0xAC7C, {9, -900}},   {0xAC7B, {9, -9999}},   // -900 stays, below becomes "too low"
        {0x2FFF, {9, 32767}},  {0xA000, {9, -9999}},   // the 12-bit extremes
        {0x3010, {27, 64}},    {0xBFFF, {27, -4}},     // volume flow: value * 4
        {0x6320, {12, 800}},   {0xEFFF, {12, -1}},     // radiation, no clamp
        {0x7615, {10, 0x615}}, {0xF000, {10, -4096}},  // room sensor keeps its mode bits
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.word);
        EXPECT_EQ(DecodeSensorWord(c.word), c.expected);
    }
}

TEST(DevCodec, SensorWordKinds4And5AssertAndGiveNoValue)
{
    TExpectAsserts expect;
    EXPECT_EQ(DecodeSensorWord(0x4123), (TRawAna{0, 0}));
    EXPECT_EQ(DecodeSensorWord(0xD123), (TRawAna{0, 0}));
    EXPECT_EQ(expect.Count(), 2);
}

TEST(DevCodec, SensorWordEncodingInvertsDecoding)
{
    const TRawAna values[] = {{0, 0},   {1, 0},    {1, 1},    {9, 291},     {9, -1},     {9, 4000}, {9, -900},
                              {9, 0},   {9, 32767}, {9, -9999}, {27, 64},   {27, -4},    {27, 16380},
                              {12, 800}, {12, -1}, {10, 0x615}, {10, -4096}, {10, 4095}};
    for (const TRawAna& v : values) {
        SCOPED_TRACE(testing::Message() << v.unit << "/" << v.value);
        EXPECT_EQ(DecodeSensorWord(EncodeSensorWord(v)), v);
    }
}

TEST(DevCodec, StatusBytes)
{
    EXPECT_EQ(DecodeStatusByte(0x05, 3), (TRawAna{3, 5}));
    EXPECT_EQ(DecodeStatusByte(0x7F, 21), (TRawAna{21, 127}));
    EXPECT_EQ(DecodeStatusByte(0x80, 3), (TRawAna{0, 0}));
    EXPECT_EQ(DecodeStatusByte(0x85, 21), (TRawAna{0, 5}));
    for (int b = 0; b < 256; ++b)
        EXPECT_EQ(EncodeStatusByte(DecodeStatusByte(b, 3)), b);
}

TEST(DevCodec, MeterEnergy)
{
    EXPECT_EQ(DecodeEnergie(12345, 2), 22345); // the low part's 10000s are dropped
    EXPECT_EQ(DecodeEnergie(-3, 0), -3);
    EXPECT_EQ(DecodeEnergie(-12345, 0), -2345); // the remainder keeps the sign of low
    EXPECT_EQ(DecodeEnergie(9999, -1), -1);
    EXPECT_EQ(DecodeEnergie(32767, 32767), 327672767);
    // A 32-bit high part (the older Plover record) is limited, not wrapped.
    EXPECT_EQ(DecodeEnergie(0, INT_MAX), INT_MAX);
    EXPECT_EQ(DecodeEnergie(0, INT_MIN), INT_MIN);

    for (int e : {0, 1, -1, 22345, -22345, 9999, 10000, 327679999, -327679999}) {
        int low, high;
        EncodeEnergie(e, low, high);
        EXPECT_EQ(DecodeEnergie(low, high), e);
    }
}

TEST(DevCodec, PowerFormatCToA)
{
    struct {
        std::uint8_t c[4];
        int p;
    } const cases[] = {
        {{128, 5, 0, 0}, 55},            // 5.5 tenths
        {{128, 0xFF, 0xFF, 0xFF}, -15},  // integer part -1, fraction subtracted
        {{0, 0xFF, 0xFF, 0xFF}, -10},
        {{0, 0, 0, 0}, 0},
        {{255, 0, 0, 0}, 9},
        {{26, 0, 0, 0}, 1},
        {{25, 0, 0, 0}, 0},
        {{0, 0xFF, 0xFF, 0x7F}, 83886070},   // largest integer part
        {{0, 0x00, 0x00, 0x80}, -83886080},  // smallest integer part
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.p);
        EXPECT_EQ(PowerCToA(TBytesIn(c.c, 4), 0), c.p);
    }
}

TEST(DevCodec, PowerFormatAToC)
{
    for (int p : {0, 1, 9, 10, 55, 99999, 83886079, -10, -15, -19, -20, -12345, -83886080}) {
        std::uint8_t c[4] = {};
        TBytesOut out(c, 4);
        PowerAToC(p, out, 0);
        EXPECT_EQ(PowerCToA(TBytesIn(c, 4), 0), p) << p;
    }
    // -0.09 to -0.01 kW have no format-C form: the nearest one is written.
    for (int p : {-1, -4, -5, -9}) {
        std::uint8_t c[4] = {};
        TBytesOut out(c, 4);
        PowerAToC(p, out, 0);
        EXPECT_EQ(PowerCToA(TBytesIn(c, 4), 0), p > -5 ? 0 : -10) << p;
    }
}

TEST(DevCodec, ShortBuffersReadZeroAndDropWrites)
{
    const std::uint8_t two[] = {0x34, 0x12};
    TBytesIn in(two, 2);
    EXPECT_EQ(in.U16(0), 0x1234);
    EXPECT_EQ(in.U16(1), 0x12);
    EXPECT_EQ(in.S32(0), 0x1234);
    EXPECT_EQ(in.U8(-1), 0);
    EXPECT_EQ(TBytesIn(nullptr, 5).U8(0), 0);

    std::uint8_t buf[3] = {};
    TBytesOut out(buf, 2);
    out.Set32(0, -1);
    EXPECT_EQ(buf[0], 0xFF);
    EXPECT_EQ(buf[1], 0xFF);
    EXPECT_EQ(buf[2], 0);
    out.Set8(-1, 7);
    TBytesOut(nullptr, 4).Set8(0, 1);
}

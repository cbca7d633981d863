/*
 * Tests the encoders that write measured values back into a device's byte formats: the logger
 * frame with clock, the logger's current-values block and the stored log record. Values builds a
 * TMesswerte from unit/value pairs and digital states; each test encodes, checks the size against
 * the device's own size getters and decodes with the device's own readers (DecodeBlock,
 * GetLogMessw, GetDevRtcZeit). The encoders are thus checked against the decoders, and
 * TExpectAsserts counts the assertions that some inputs raise.
 */
#include "asserts.h"
#include "datumuhrzeit.h"
#include "device.h"
#include "devtest.h"
#include "frameencoder.h"

#include <gtest/gtest.h>
#include <memory>
#include <random>

namespace {

using TDevPtr = std::unique_ptr<CDevice>;

// Device codes for the random round trip; each is passed to CDevice::Create.
const int OlderCodes[] = {48, 16, 32, 96, 80, 64, 128, 144, 112, 132, 133};

TMesswerte Values(const std::vector<TRawAna>& ana, const std::vector<bool>& dig)
{
    // Sized from the inputs, so callers must pad ana to the device's analog count themselves; the
    // encoders refuse a count that doesn't match.
    TMesswerte m(static_cast<int>(ana.size()), static_cast<int>(dig.size()));
    for (std::size_t k = 0; k < ana.size(); ++k)
        m.m_Analog[k] = TMesswAnalog(TEinheit(ana[k].unit), ana[k].value);
    // Only the on/off state varies; the other TMesswDigital argument is 1 for every entry.
    for (std::size_t k = 0; k < dig.size(); ++k)
        m.m_Digital[k] = TMesswDigital(1, dig[k]);
    return m;
}

TDatumUhrzeit Clock(int day, int month, int year, int hour, int minute, int second)
{
    return TDatumUhrzeit(TDatum(day, month, year), TUhrzeit(hour, minute, second));
}

} // namespace

TEST(FrameEncoder, WritesTheLoggerLayout)
{
    // Osprey: sensor words, digital and speed-stage bytes, meters in format C, clock.
    std::vector<TRawAna> ana(24, TRawAna{0, 0});
    ana[0] = {9, 291};
    ana[1] = {9, -1};
    ana[15] = {27, 64};
    ana[16] = {3, 5};
    ana[17] = {0, 0};
    ana[20] = {32, 55};
    ana[21] = {35, 22345};
    ana[22] = {0, -15};
    ana[23] = {0, -3};
    std::vector<bool> dig(13, false);
    dig[0] = dig[7] = dig[12] = true;
    TDevPtr osprey(CDevice::Create(128));
    TByteArray frame;
    ASSERT_TRUE(EncodeLoggerFrame(*osprey, Values(ana, dig), Clock(24, 12, 2023, 12, 15, 30), frame));
    // TBuf(61) builds the expected frame by writing values at given offsets. Unit 9 values 291 and
    // -1 become the words at 0 and 2, the meter 22345 of unit 35 is split into 2345 at 43 and 2 at
    // 45, and second, minute, hour, day, month and two-digit year fill bytes 55 to 60.
    EXPECT_EQ(BytesOf(frame), TBuf(61)
                                  .U16(0, 0x2123).U16(2, 0xAFFF).U16(30, 0x3010)
                                  .U8(32, 0x81).U8(33, 0x10)
                                  .U8(34, 0x05).U8(35, 0x80).U8(36, 0x80).U8(37, 0x80) // no value: bit 7
                                  .U8(38, 0x01)
                                  .U8(39, 128).U8(40, 5).U16(43, 2345).U16(45, 2)
                                  .U8(47, 128).U8(48, 0xFF).U8(49, 0xFF).U8(50, 0xFF).U16(51, -3)
                                  .U8(55, 30).U8(56, 15).U8(57, 12).U8(58, 24).U8(59, 12).U8(60, 23)
                                  .Bytes());

    // Finch: temperatures in tenths, output 1 in bit 5 of the last byte; no clock.
    TDevPtr finch(CDevice::Create(48));
    // The second and third values are outside what this device stores: 32767 comes out as 3100 and
    // -9999 as -600, and the single digital output sets bit 5 (0x20) of byte 6.
    ASSERT_TRUE(EncodeLoggerFrame(*finch, Values({{9, 291}, {9, 32767}, {9, -9999}}, {true}), TDatumUhrzeit(), frame));
    EXPECT_EQ(BytesOf(frame), TBuf(7).U16(0, 291).U16(2, 3100).U16(4, -600).U8(6, 0x20).Bytes());
}

TEST(FrameEncoder, RoundTripsHandPickedValues)
{
    struct {
        int code;
        std::vector<TRawAna> ana; // the rest: no value
        std::vector<bool> dig;
    } const cases[] = {
        {48, {{9, 3000}, {9, -500}, {9, 32767}}, {true}},
        {16, {{9, 0}, {9, -1}, {9, -9999}, {9, 1}}, {true, false}},
        {96, {{9, 215}, {9, 215}, {9, 215}, {9, 215}, {9, 215}, {9, -215}}, {true, false, true, false, true}},
        {80, {{9, 2500}, {9, 32767}, {27, 65535}, {32, -32768}, {34, -2000000000}}, {}},
        {128, {{9, 4000}, {9, -900}, {9, 32767}, {9, -9999}, {1, 1}, {1, 0}, {27, -16384}, {12, 4095},
               {10, 0x615}, {10, -4096}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0},
               {3, 127}, {0, 5}, {3, 0}, {0, 127},
               {32, 83886079}, {35, 327679999}, {0, -83886080}, {0, -327679999}},
         {true, true, false, true, false, false, true, true, true, false, true, false, true}},
        {144, {{9, 1}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0},
               {0, 0}, {0, 0}, {12, 100}, {3, 1}, {21, 127}, {0, 3},
               {33, -32768}, {35, 1}, {0, 32767}, {0, -1}, {33, 0}, {35, 0}},
         {false, true, true}},
        {112, {{27, 4}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {9, 5}, {3, 3}, {21, 7},
               {33, 12}, {35, -12}},
         {true}},
        {132, {{9, 1}, {9, 2}, {9, 3}, {9, 4}, {9, 5}, {9, 6}, {9, 7}, {9, 8}, {9, 9},
               {32, -10}, {35, 10}, {0, 99}, {0, 10000}, {32, 123456}, {35, -10000}},
         {}},
        {133, {{9, 1}, {9, 2}, {9, 3}, {9, 4}, {9, 5}, {9, 6}, {9, 7}, {9, 8}, {9, 9}, {9, 10}, {9, 11},
               {12, 12}, {32, -20}, {35, 20}, {0, 0}, {0, 0}, {32, 1}, {35, 1}},
         std::vector<bool>(16, true)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        TDevPtr dev(CDevice::Create(c.code));
        std::vector<TRawAna> ana = c.ana;
        // {0, 0} is the no-value entry, so after padding the decoded values can compare equal to
        // ana as a whole.
        ana.resize(dev->GetAnzAnalog(), TRawAna{0, 0});
        const TMesswerte values = Values(ana, c.dig);
        const TDatumUhrzeit clock = Clock(29, 2, 2024, 23, 59, 58);

        TByteArray frame, current, record;
        // All three encodings must succeed and fit the device's own sizes before decoding them
        // means anything.
        ASSERT_TRUE(EncodeLoggerFrame(*dev, values, clock, frame));
        ASSERT_TRUE(EncodeLoggerMessw(*dev, values, current));
        ASSERT_TRUE(EncodeLogMessw(*dev, values, record));
        EXPECT_EQ(frame.GetSize(), dev->GetLoggerFrameSize());
        EXPECT_EQ(current.GetSize(), dev->GetLoggerMesswSize());
        EXPECT_EQ(record.GetSize(), dev->GetLogMesswSize());

        // The frame and the current block decode through DecodeBlock, the stored record through
        // the device's GetLogMessw; digital states are compared from the frame only.
        EXPECT_EQ(AnaOf(DecodeBlock(*dev, frame)), ana);
        EXPECT_EQ(DigOf(DecodeBlock(*dev, frame)), c.dig);
        EXPECT_EQ(AnaOf(DecodeBlock(*dev, current)), ana);
        TMesswerte fromRecord(dev->GetAnzAnalog(), dev->GetAnzDigital());
        dev->GetLogMessw(fromRecord, record);
        EXPECT_EQ(AnaOf(fromRecord), ana);
        // Only devices with a clock carry one in the frame; a leap day at 23:59:58 is used, so a
        // wrong day, month or second field would show.
        if (dev->HasDevRTC()) {
            EXPECT_EQ(dev->GetDevRtcZeit(frame), clock);
        }
    }
}

TEST(FrameEncoder, RoundTripsWhateverALoggerSends)
{
    // The fixed seed makes the 300 blocks per device the same on every run.
    std::mt19937 random(4711);
    for (int code : OlderCodes) {
        SCOPED_TRACE(code);
        TDevPtr dev(CDevice::Create(code));
        for (int n = 0; n < 300; ++n) {
            // Random bytes stand for any block a logger could send. The check compares decoded
            // values, not bytes, so bytes that decode alike may encode differently.
            TByteArray block(dev->GetLoggerMesswSize());
            for (int k = 0; k < block.GetSize(); ++k)
                block[k] = static_cast<std::uint8_t>(random());
            TMesswerte values;
            {
                TExpectAsserts expect; // sensor words of the kinds 4 and 5
                values = DecodeBlock(*dev, block);
            }
            TByteArray again;
            ASSERT_TRUE(EncodeLoggerMessw(*dev, values, again));
            const TMesswerte back = DecodeBlock(*dev, again);
            ASSERT_EQ(AnaOf(back), AnaOf(values));
            ASSERT_EQ(DigOf(back), DigOf(values));
        }
    }
}

TEST(FrameEncoder, RefusesWhatItCannotEncode)
{
    TByteArray frame;
    TDevPtr linnet(CDevice::Create(142));
    TDevPtr osprey(CDevice::Create(128));
    // Each refusal asserts once: code 142's frame is refused, and the other two calls pass 23
    // analog or 12 digital values where the device has 24 and 13.
    TExpectAsserts expect;
    EXPECT_FALSE(EncodeLoggerFrame(*linnet, TMesswerte(0, 0), TDatumUhrzeit(), frame));
    EXPECT_FALSE(EncodeLoggerMessw(*osprey, TMesswerte(23, 13), frame));
    EXPECT_FALSE(EncodeLogMessw(*osprey, TMesswerte(24, 12), frame));
    EXPECT_EQ(expect.Count(), 3);
}

TEST(FrameEncoder, StoredRecordsKeepWhatTheyDecodedTo)
{
    // Older Plover records (byte 54 = 0) carry a 32-bit energy high part; written back,
    // each must decode to the same values.
    TDevPtr plover(CDevice::Create(144));
    // high fills the 32-bit field at offset 26, including values with the top bit set; active at
    // 19 and mark at 54 vary the record's other bytes.
    const struct {
        std::uint32_t high;
        std::uint8_t active;
        std::uint8_t mark;
    } cases[] = {{3, 1, 0}, {0x12345, 1, 0}, {0xFFFF0000u, 1, 0}, {0x7FFFFFFF, 0, 0}, {0x12345, 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.high);
        TByteArray record;
        TBuf(55).U8(0, 0x05).U16(3, 0x2123).U8(19, c.active).U16(22, 250).U16(24, 1234).U32(26, c.high)
            .U8(54, c.mark).To(record);
        TMesswerte values(plover->GetAnzAnalog(), plover->GetAnzDigital());
        plover->GetLogMessw(values, record);
        TByteArray again;
        // Each record must decode, encode and decode again to the same values, whatever the bytes
        // it started from.
        ASSERT_TRUE(EncodeLogMessw(*plover, values, again));
        TMesswerte back(plover->GetAnzAnalog(), plover->GetAnzDigital());
        plover->GetLogMessw(back, again);
        EXPECT_EQ(AnaOf(back), AnaOf(values));
        EXPECT_EQ(DigOf(back), DigOf(values));
    }
}

/*
 * Checks how each device model turns bytes into measured values in two steps: GetDevMessw copies a
 * logger block or current-values reply into a stored record of GetLogMesswSize bytes, and
 * GetLogMessw turns that record into analog (unit, value) pairs and digital states. Decode runs
 * both steps through DecodeBlock, and DecodeRecord runs only the second. Both return a TDecoded,
 * so tests compare whole vectors against records written out with TBuf. Later tests pass buffers,
 * value sets and slices of the wrong size and count the assertions with TExpectAsserts.
 */
#include "asserts.h"
#include "datumuhrzeit.h"
#include "device.h"
#include "devtest.h"
#include "messwslice.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

using TDevPtr = std::unique_ptr<CDevice>;

// Compared as a whole with EXPECT_EQ: the stored record's bytes, each analog's (unit, value) pair
// and each digital state, in the model's order.
struct TDecoded {
    std::vector<std::uint8_t> record;
    std::vector<TRawAna> ana;
    std::vector<bool> dig;
};

// A logger block through both steps: block -> stored record -> values.
TDecoded Decode(int code, const TBuf& block)
{
    TDevPtr dev(CDevice::Create(code));
    TByteArray in, record;
    block.To(in);
    // DecodeBlock creates the record at GetLogMesswSize bytes before filling it, so the record
    // length each test expects is that model's record size: 14 for the small models, 55 for the
    // others.
    const TMesswerte messw = DecodeBlock(*dev, in, &record);
    return {BytesOf(record), AnaOf(messw), DigOf(messw)};
}

// A stored record through the second step only.
TDecoded DecodeRecord(int code, const TBuf& record)
{
    TDevPtr dev(CDevice::Create(code));
    TByteArray rec;
    record.To(rec);
    // Sized with the model's own counts, so GetLogMessw sees no count mismatch here; mismatched
    // counts are tested in BuffersOfWrongSizesAreNeverOverrun.
    TMesswerte messw(dev->GetAnzAnalog(), dev->GetAnzDigital());
    dev->GetLogMessw(messw, rec);
    return {BytesOf(rec), AnaOf(messw), DigOf(messw)};
}

// Unit 0 with value 0 is what an analog holds when the decode writes nothing at its index, so the
// larger models' expected vectors start from it.
constexpr TRawAna None{0, 0};

} // namespace

TEST(DevDecode, SensorWordOfAStoredRecord)
{
    TMesswAnalog a;
    // The sensor word is passed low byte first; for 0x23, 0x21 the expected 291 equals 0x123, the
    // word 0x2123 without its top four bits, in unit 9.
    CDevice::GetLogSensorMessw(a, 0x23, 0x21);
    EXPECT_EQ(a.m_Einheit.GetCode(), 9);
    EXPECT_EQ(a.m_Wert, 291);
    EXPECT_TRUE(a.m_Einheit.GetLimits()); // decoded temperatures carry the display limits
    // Other units do not keep the low bits as the value: 0x3010 is expected as unit 27 with 64,
    // and 0x9000 as unit 1 with 1.
    CDevice::GetLogSensorMessw(a, 0x10, 0x30);
    EXPECT_EQ(a.m_Einheit.GetCode(), 27);
    EXPECT_EQ(a.m_Wert, 64);
    CDevice::GetLogSensorMessw(a, 0x00, 0x90);
    EXPECT_EQ(a.m_Einheit.GetCode(), 1);
    EXPECT_EQ(a.m_Wert, 1);
}

TEST(DevDecode, SmallModelsScaleAndClampTemperatures)
{
    // Finch: three temperatures (tenths) and output 1 in bit 5 of byte 6.
    const TDecoded d = Decode(48, TBuf(7).U16(0, 3500).U16(2, -700).U16(4, 291).U8(6, 0xDF));
    // Finch's block holds tenths and the record holds hundredths from offset 2: 291 becomes 2910,
    // 3500 above the top limit is stored as 31000, and -700 below the bottom limit is stored as
    // -6000. Byte 6 is 0xDF with bit 5 clear, so record byte 0 is 0.
    EXPECT_EQ(d.record, TBuf(14).U8(0, 0).U16(2, 31000).U16(4, -6000).U16(6, 2910).Bytes());
    // Reading the record back, 31000 gives 32767 and -6000 gives -9999, the two out-of-range
    // values, while 2910 returns to 291.
    EXPECT_EQ(d.ana, (std::vector<TRawAna>{{9, 32767}, {9, -9999}, {9, 291}}));
    EXPECT_EQ(d.dig, std::vector<bool>{false});

    // Each row holds a block value, the stored hundredths and the decoded tenths around the limits
    // of -500 and 3000 tenths; one tenth past either limit already stores the out-of-range value.
    struct {
        int block;
        int stored;
        int value;
    } const limits[] = {{3000, 30000, 3000}, {3001, 31000, 32767}, {-500, -5000, -500},
                        {-501, -6000, -9999}, {0, 0, 0},          {-1, -10, -1}};
    for (const auto& c : limits) {
        SCOPED_TRACE(c.block);
        // Wren's second temperature sits at block offset 2 and lands at record offset 4, which
        // makes it analog 1; every other byte stays zero.
        const TDecoded t = Decode(16, TBuf(9).U16(2, c.block));
        EXPECT_EQ(t.record, TBuf(14).U16(4, c.stored).Bytes());
        EXPECT_EQ(t.ana[1], (TRawAna{9, c.value}));
    }
}

TEST(DevDecode, SmallModelsTruncateStoredHundredths)
{
    // Heron's record is read in hundredths and cut toward zero to tenths. 30009 gives 3000 and
    // -5009 gives -500, both within the limits. 30010 and -5010 become 3001 and -501, which exceed
    // the limits and so give 32767 and -9999. -9 becomes 0.
    const TDecoded d = DecodeRecord(32, TBuf(14).U16(2, 30009).U16(4, 30010).U16(6, -5009).U16(8, -5010).U16(10, -9));
    EXPECT_EQ(d.ana, (std::vector<TRawAna>{{9, 3000}, {9, 32767}, {9, -500}, {9, -9999}, {9, 0}, {9, 0}}));
}

TEST(DevDecode, SmallModelOutputs)
{
    // The outputs come from the block's last byte. In these cases Finch uses bit 5, Wren bits 5
    // and 6, Heron and Gannet bits 4 to 7, and Dunlin bits 3 to 7, with output 1 at the lowest of
    // these bits.
    struct {
        int code, size, last;
        std::vector<bool> outputs;
    } const cases[] = {
        {48, 7, 0x20, {true}},
        {48, 7, 0xDF, {false}},
        {16, 9, 0x40, {false, true}},
        {16, 9, 0x9F, {false, false}},
        {32, 13, 0xA0, {false, true, false, true}}, // outputs 2 and 4
        {64, 13, 0x5F, {true, false, true, false}},
        {96, 13, 0xF8, {true, true, true, true, true}},
        {96, 13, 0x27, {false, false, true, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " " << std::hex << c.last);
        const TDecoded d = Decode(c.code, TBuf(c.size).U8(c.size - 1, c.last));
        EXPECT_EQ(d.dig, c.outputs);
        // The record's first byte packs output k into bit k, so Heron's 0xA0 is expected to be
        // stored as 0x0A.
        int bits = 0;
        for (std::size_t k = 0; k < c.outputs.size(); ++k)
            bits |= c.outputs[k] << k;
        EXPECT_EQ(d.record[0], bits);
    }
}

TEST(DevDecode, Avocet)
{
    // Avocet's block already holds hundredths, so the temperatures reach the record unscaled and
    // the decode divides by ten, turning 6543 into 654; -5001 is below -5000 and is stored as
    // -6000.
    const TDecoded d = Decode(80, TBuf(13)
                                      .U16(0, 6543)
                                      .U16(2, -5001)
                                      .U16(4, 40000)
                                      .U16(6, -250)
                                      .U32(8, 123456789)
                                      .U8(12, 0xFF));
    EXPECT_EQ(d.record, TBuf(14).U16(2, 6543).U16(4, -6000).U16(6, 40000).U16(8, -250).U32(10, 123456789).Bytes());
    // Volume flow (unit 27) reads its word as unsigned, so 40000 stays 40000, while power (unit
    // 32) reads -250 as signed and energy (unit 34) is 32-bit. Block byte 12 has no place in the
    // record, and no digitals are decoded.
    EXPECT_EQ(d.ana, (std::vector<TRawAna>{{9, 654}, {9, -9999}, {27, 40000}, {32, -250}, {34, 123456789}}));
    EXPECT_TRUE(d.dig.empty());

    // Avocet's top limit is 2500 tenths, which is 25000 hundredths. Exactly 25000 passes as 2500,
    // while one more is stored as 31000 and decodes to 32767. An all-ones energy stays -1.
    const TDecoded hot = Decode(80, TBuf(13).U16(0, 25000).U16(2, 25001).U32(8, -1));
    EXPECT_EQ(hot.record, TBuf(14).U16(2, 25000).U16(4, 31000).U32(10, -1).Bytes());
    EXPECT_EQ(hot.ana[0], (TRawAna{9, 2500}));
    EXPECT_EQ(hot.ana[1], (TRawAna{9, 32767}));
    EXPECT_EQ(hot.ana[4], (TRawAna{34, -1}));
}

namespace {

// An Osprey memory block: sensors, digital bytes, speed stages, meter 1 active with
// format C 5.5 tenths of a kW, meter 2 inactive with -1.5 tenths, and the clock.
TBuf OspreyBlock()
{
    return TBuf(61)
        .U16(0, 0x2123)
        .U16(2, 0xAFFF)
        .U16(4, 0x2FA1)
        .U16(30, 0x3010)
        .U8(32, 0x81)
        .U8(33, 0xFF)
        .U8(34, 0x05)
        .U8(35, 0x80)
        .U8(36, 0x7F)
        .U8(37, 0x00)
        .U8(38, 0x01)
        .U8(39, 128).U8(40, 5).U8(41, 0).U8(42, 0).U16(43, 12345).U16(45, 2)
        .U8(47, 128).U8(48, 0xFF).U8(49, 0xFF).U8(50, 0xFF).U16(51, -3).U16(53, 0)
        .U8(55, 30).U8(56, 15).U8(57, 12).U8(58, 24).U8(59, 12).U8(60, 23);
}

} // namespace

TEST(DevDecode, Osprey)
{
    const TDecoded d = Decode(128, OspreyBlock());
    // The block's bytes 32 to 37 move to the front, and the sixteen sensor words follow from
    // offset 6, so block 30 lands at 36. The flags stay at 38. Each meter's four power bytes
    // become one 32-bit value (55 and -15), and the energy words stay unchanged.
    EXPECT_EQ(d.record, TBuf(55)
                            .U8(0, 0x81).U8(1, 0xFF)
                            .U8(2, 0x05).U8(3, 0x80).U8(4, 0x7F).U8(5, 0x00)
                            .U16(6, 0x2123).U16(8, 0xAFFF).U16(10, 0x2FA1).U16(36, 0x3010)
                            .U8(38, 0x01)
                            .U32(39, 55).U16(43, 12345).U16(45, 2)
                            .U32(47, -15).U16(51, -3).U16(53, 0)
                            .Bytes());
    // 0x2123 gives 291, 0xAFFF gives -1 and 0x2FA1 gives 32767, all in unit 9; the sixteenth word
    // 0x3010 gives unit 27 with 64. Unset sensors decode as None.
    std::vector<TRawAna> ana(24, None);
    ana[0] = {9, 291};
    ana[1] = {9, -1};
    ana[2] = {9, 32767};
    ana[15] = {27, 64};
    // Speed bytes 0x05, 0x7F and 0x00 give unit 3 with the byte as the value, while 0x80 gives
    // unit 0 with 0.
    ana[16] = {3, 5};
    ana[17] = {0, 0};
    ana[18] = {3, 127};
    ana[19] = {3, 0};
    // Bit 0 of flag byte 0x01 marks meter 1 active. Its energy is the high word times 10000 plus
    // the low word: 2 × 10000 + 12345 = 22345. Meter 2's bit is clear, so its numbers come with
    // unit 0.
    ana[20] = {32, 55};
    ana[21] = {35, 22345};
    ana[22] = {0, -15}; // an inactive meter still gives its numbers
    ana[23] = {0, -3};
    EXPECT_EQ(d.ana, ana);
    // The thirteen digitals are the bits of record bytes 0 and 1, low bit first: 0x81 sets bits 0
    // and 7, and 0xFF sets bits 8 to 12.
    std::vector<bool> dig(13, true);
    for (int k = 1; k < 7; ++k)
        dig[k] = false;
    EXPECT_EQ(d.dig, dig);

    // A reply of current values is the same block without the clock.
    TBuf current(55);
    // Copies the first 55 bytes of the memory block, dropping the six clock bytes.
    for (int k = 0; k < 55; ++k)
        current.U8(k, OspreyBlock().Bytes()[k]);
    // The record made from the 55-byte reply is expected to equal the one made from the 61-byte
    // block.
    EXPECT_EQ(Decode(128, current).record, d.record);
}

TEST(DevDecode, PloverCurrentRecord)
{
    // Plover's 59-byte block holds fifteen sensor words at 0 to 29, digital and speed bytes at 30
    // to 33, meter flags at 34, meter words from 35 and the clock in its last six bytes.
    const TDecoded d = Decode(144, TBuf(59)
                                       .U16(0, 0x2123)
                                       .U16(28, 0x6320)
                                       .U8(30, 0xFD)
                                       .U8(31, 0x83)
                                       .U8(32, 0x15)
                                       .U8(33, 0x80)
                                       .U8(34, 0x05)
                                       .U16(35, -123).U16(37, 500).U16(39, 7)
                                       .U16(41, 10).U16(43, 1).U16(45, 0)
                                       .U16(47, 1).U16(49, -1).U16(51, -1)
                                       .U8(53, 1).U8(54, 2).U8(55, 3).U8(56, 4).U8(57, 5).U8(58, 6));
    // The four bytes move to the front and the sensors follow from offset 4, so block 28 lands at
    // 32. The flags and meter words keep their offsets. Byte 54 is set to 1, where the older
    // record in PloverOlderRecord carries 0.
    EXPECT_EQ(d.record, TBuf(55)
                            .U8(0, 0xFD).U8(1, 0x83).U8(2, 0x15).U8(3, 0x80)
                            .U16(4, 0x2123).U16(32, 0x6320)
                            .U8(34, 0x05)
                            .U16(35, -123).U16(37, 500).U16(39, 7)
                            .U16(41, 10).U16(43, 1).U16(45, 0)
                            .U16(47, 1).U16(49, -1).U16(51, -1)
                            .U8(54, 1)
                            .Bytes());
    // Speed byte 0x83 gives unit 0 with 3, and 0x15 gives unit 21 with 21. Flags 0x05 mark meters
    // 1 and 3: 7 × 10000 + 500 = 70500, and meter 3's -1 and -1 give -10001. Meter 2 keeps its
    // numbers with unit 0.
    std::vector<TRawAna> ana(24, None);
    ana[0] = {9, 291};
    ana[14] = {12, 800};
    ana[15] = {0, 3};
    ana[16] = {21, 21};
    ana[17] = {0, 0};
    ana[18] = {33, -123};
    ana[19] = {35, 70500};
    ana[20] = {0, 10};
    ana[21] = {0, 1};
    ana[22] = {33, 1};
    ana[23] = {35, -10001};
    EXPECT_EQ(d.ana, ana);
    // The three digitals are the low bits of 0xFD: 1, 0, 1.
    EXPECT_EQ(d.dig, (std::vector<bool>{true, false, true}));
}

TEST(DevDecode, PloverOlderRecord)
{
    // In this older layout byte 54 is 0, with three bytes first and then six sensor words from
    // offset 3. The meter flag is at 19, power at 22, a 16-bit energy low part at 24 and a 32-bit
    // high part at 26.
    const TBuf record = TBuf(55)
                            .U8(0, 0x05)
                            .U8(1, 0x02)
                            .U8(2, 0x10)
                            .U16(3, 0x2123)
                            .U16(13, 0xAFFF)
                            .U16(15, 0x2100) // beyond the six sensors: not decoded
                            .U8(19, 0x01)
                            .U16(22, 250)
                            .U16(24, 1234)
                            .U32(26, 3)
                            .U8(34, 0xFF) // the current record's meter flags: not used
                            .U8(54, 0);
    // 0x02 gives unit 3 with 2, and 0x10 gives unit 21 with 16. Energy is 3 × 10000 + 1234 =
    // 31234. Slots this layout holds no data for stay None.
    std::vector<TRawAna> ana(24, None);
    ana[0] = {9, 291};
    ana[5] = {9, -1};
    ana[15] = {3, 2};
    ana[16] = {21, 16};
    ana[18] = {33, 250};
    ana[19] = {35, 31234};
    const TDecoded d = DecodeRecord(144, record);
    EXPECT_EQ(d.ana, ana);
    EXPECT_EQ(d.dig, (std::vector<bool>{true, false, true}));

    // An inactive meter, and a high part no 32-bit value can carry.
    TBuf inactive = record;
    // With flag 0 both meter values get unit 0. A high part of 0x7FFFFFFF times 10000 cannot fit
    // in 32 bits, and the value is expected to be 0x7FFFFFFF.
    inactive.U8(19, 0).U32(26, 0x7FFFFFFF);
    const TDecoded i = DecodeRecord(144, inactive);
    EXPECT_EQ(i.ana[18], (TRawAna{0, 250}));
    EXPECT_EQ(i.ana[19], (TRawAna{0, 0x7FFFFFFF}));
}

TEST(DevDecode, Petrel)
{
    // Petrel's 28-byte block has no clock. It holds nine sensor words at 0 to 17, three bytes at
    // 18 to 20, the meter flag at 21, and the power, low and high energy words at 22 to 27.
    const TDecoded d = Decode(112, TBuf(28)
                                       .U16(0, 0x2123)
                                       .U16(16, 0x9000)
                                       .U8(18, 0xFF)
                                       .U8(19, 0x09)
                                       .U8(20, 0x64)
                                       .U8(21, 0x01)
                                       .U16(22, 42).U16(24, 9999).U16(26, 1));
    EXPECT_EQ(d.record, TBuf(55)
                            .U8(0, 0xFF).U8(1, 0x09).U8(2, 0x64)
                            .U16(4, 0x2123).U16(20, 0x9000)
                            .U8(34, 0x01).U16(35, 42).U16(37, 9999).U16(39, 1)
                            .Bytes());
    // There are only 13 analogs: nine sensors, one speed, one analog output (0x64 gives unit 21
    // with 100) and one meter, whose energy is 1 × 10000 + 9999 = 19999.
    std::vector<TRawAna> ana(13, None);
    ana[0] = {9, 291};
    ana[8] = {1, 1};
    ana[9] = {3, 9};
    ana[10] = {21, 100};
    ana[11] = {33, 42};
    ana[12] = {35, 19999};
    EXPECT_EQ(d.ana, ana);
    EXPECT_EQ(d.dig, std::vector<bool>{true});
}

namespace {

// Curlew and Egret share their block: twelve sensors, digital bytes, further bytes,
// meters 1 and 3 active in format C.
TBuf CurlewEgretBlock()
{
    // Twelve sensor words at 0 to 23, digital bytes at 24 and 25, four further bytes, flags 0x05
    // at 30, three eight-byte meters from 31, and the clock from 55.
    return TBuf(61)
        .U16(0, 0x2123)
        .U16(16, 0x2064)
        .U16(18, 0x20C8)
        .U16(22, 0x6100)
        .U8(24, 0x0F)
        .U8(25, 0x80)
        .U8(26, 0x11).U8(27, 0x22).U8(28, 0x33).U8(29, 0x44)
        .U8(30, 0x05)
        .U8(31, 0).U8(32, 100).U8(33, 0).U8(34, 0).U16(35, 1).U16(37, 0)
        .U8(39, 26).U8(40, 0).U8(41, 0).U8(42, 0).U16(43, 0).U16(45, 0)
        .U8(47, 0).U8(48, 0xFE).U8(49, 0xFF).U8(50, 0xFF).U16(51, 0).U16(53, 1)
        .U8(55, 0).U8(56, 0).U8(57, 0).U8(58, 1).U8(59, 1).U8(60, 0);
}

} // namespace

TEST(DevDecode, CurlewAndEgret)
{
    // Each meter's first four block bytes become a 32-bit power: (0, 100) gives 1000, (26, 0, 0,
    // 0) gives 1, and (0, 0xFE, 0xFF, 0xFF) gives -20.
    const std::vector<std::uint8_t> record = TBuf(55)
                                                 .U8(0, 0x0F).U8(1, 0x80)
                                                 .U16(2, 0x2123).U16(18, 0x2064).U16(20, 0x20C8).U16(24, 0x6100)
                                                 .U8(26, 0x11).U8(27, 0x22).U8(28, 0x33).U8(29, 0x44)
                                                 .U8(30, 0x05)
                                                 .U32(31, 1000).U16(35, 1).U16(37, 0)
                                                 .U32(39, 1).U16(43, 0).U16(45, 0)
                                                 .U32(47, -20).U16(51, 0).U16(53, 1)
                                                 .Bytes();
    // Curlew decodes sensors 0 to 8 only, so the words at indices 9 and 11 are ignored. Meter 1's
    // energy is 0 × 10000 + 1 = 1 and meter 3's is 1 × 10000 + 0 = 10000.
    const TDecoded curlew = Decode(132, CurlewEgretBlock());
    EXPECT_EQ(curlew.record, record);
    std::vector<TRawAna> ana(15, None);
    ana[0] = {9, 291};
    ana[8] = {9, 100};
    ana[9] = {32, 1000};
    ana[10] = {35, 1};
    ana[11] = {0, 1};
    ana[12] = {0, 0};
    ana[13] = {32, -20};
    ana[14] = {35, 10000};
    EXPECT_EQ(curlew.ana, ana);
    EXPECT_TRUE(curlew.dig.empty());

    // Egret decodes all twelve sensors, which moves the meter values three places up; 0x6100 gives
    // unit 12 with 256.
    const TDecoded egret = Decode(133, CurlewEgretBlock());
    EXPECT_EQ(egret.record, record);
    std::vector<TRawAna> eana(18, None);
    eana[0] = {9, 291};
    eana[8] = {9, 100};
    eana[9] = {9, 200};
    eana[11] = {12, 256};
    for (int k = 9; k < 15; ++k)
        eana[k + 3] = ana[k];
    EXPECT_EQ(egret.ana, eana);
    // Sixteen digitals come from record bytes 0x0F and 0x80, so bits 0 to 3 and bit 15 are set.
    std::vector<bool> dig(16, false);
    dig[0] = dig[1] = dig[2] = dig[3] = dig[15] = true;
    EXPECT_EQ(egret.dig, dig);
}

TEST(DevDecode, DeviceClocks)
{
    struct {
        int code;
        int at;
    } const cases[] = {{128, 55}, {132, 55}, {133, 55}, {144, 53}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        TDevPtr dev(CDevice::Create(c.code));
        TByteArray frame;
        // The frame is built at the model's own frame size, so only the clock offset differs
        // between the cases.
        TBuf(dev->GetLoggerFrameSize()).U8(c.at, 30).U8(c.at + 1, 15).U8(c.at + 2, 12).U8(c.at + 3, 24)
            .U8(c.at + 4, 12).U8(c.at + 5, 23).To(frame);
        const TDatumUhrzeit z = dev->GetDevRtcZeit(frame);
        EXPECT_EQ(z, TDatumUhrzeit(TDatum(24, 12, 2023), TUhrzeit(12, 15, 30, 0)));
    }
}

namespace {

void ExpectZeroClock(const TDatumUhrzeit& z)
{
    EXPECT_EQ(z, TDatumUhrzeit());
}

} // namespace

TEST(DevDecode, ModelsWithoutClockGiveZeros)
{
    // For these models each clock query asserts once and gives a default TDatumUhrzeit, even
    // though the frame holds the six bytes.
    for (int code : {48, 16, 32, 96, 80, 64, 112, 135, 146}) {
        SCOPED_TRACE(code);
        TDevPtr dev(CDevice::Create(code));
        TByteArray frame;
        TBuf(61).U8(55, 30).U8(56, 15).U8(57, 12).U8(58, 24).U8(59, 12).U8(60, 23).To(frame);
        TExpectAsserts expect;
        ExpectZeroClock(dev->GetDevRtcZeit(frame));
        EXPECT_EQ(expect.Count(), 1);
    }
}

TEST(DevDecode, BuffersOfWrongSizesAreNeverOverrun)
{
    TDevPtr osprey(CDevice::Create(128));
    TByteArray shortBlock;
    TBuf(3).U16(0, 0x2123).U8(2, 0x55).To(shortBlock);

    // A short block: what is missing reads as 0; a record of another size is remade.
    TByteArray record(7);
    {
        TExpectAsserts expect;
        // Osprey asserts at least twice, remakes the 7-byte record at 55 bytes and reads the
        // missing block bytes as 0. Only the first sensor word and the byte after it reach record
        // offsets 6 to 8.
        osprey->GetDevMessw(record, shortBlock);
        EXPECT_GE(expect.Count(), 2);
    }
    EXPECT_EQ(BytesOf(record), TBuf(55).U16(6, 0x2123).U8(8, 0x55).Bytes());

    // A short record, and values of other counts: both assert, the values get the
    // model's counts.
    TByteArray shortRecord;
    TBuf(8).U16(6, 0x2123).To(shortRecord);
    // Two analogs and 40 digitals differ from Osprey's 24 and 13, and the 8-byte record is shorter
    // than 55.
    TMesswerte messw(2, 40);
    {
        TExpectAsserts expect;
        osprey->GetLogMessw(messw, shortRecord);
        EXPECT_GE(expect.Count(), 2);
    }
    // The value set now has the model's counts. Sensor 0 comes from record offsets 6 and 7, and an
    // analog beyond the record gets unit 0 with 0.
    ASSERT_EQ(messw.AnzAnalog(), 24);
    ASSERT_EQ(messw.AnzDigital(), 13);
    EXPECT_EQ(AnaOf(messw)[0], (TRawAna{9, 291}));
    EXPECT_EQ(AnaOf(messw)[23], (TRawAna{0, 0}));

    // A frame too short for its clock gives no clock.
    TExpectAsserts expect;
    // Under a TExpectAsserts whose count is left unchecked, the clock query on the 3-byte frame
    // and both steps on an empty buffer must return without reading past it. The empty record
    // still resizes the value set to 24 analogs.
    ExpectZeroClock(osprey->GetDevRtcZeit(shortBlock));
    TByteArray empty;
    osprey->GetDevMessw(record, empty);
    TMesswerte none(0, 0);
    osprey->GetLogMessw(none, empty);
    EXPECT_EQ(none.AnzAnalog(), 24);
}

TEST(DevDecode, ValuesHeldElsewhereGetThePartTheyHold)
{
    TDevPtr osprey(CDevice::Create(128));
    TByteArray record;
    // Sensors 0 and 1 are 0x2123 and 0x2124, and the first digital byte is 0x05.
    TBuf(55).U16(6, 0x2123).U16(8, 0x2124).U8(0, 0x05).To(record);
    TMesswerte whole(24, 13);
    osprey->GetLogMessw(whole, record);

    // Storage shared with neighbours: a slice of the model's counts gets what a
    // TMesswerte gets, and nothing beside it is written.
    std::vector<TMesswAnalog> ana(26, TMesswAnalog(TEinheit(4), 77));
    std::vector<TMesswDigital> dig(15, TMesswDigital(2, true));
    // The slice views 24 analogs and 13 digitals starting one element in, so the first and last
    // elements keep their fill values.
    osprey->GetLogMessw(TMesswSlice({ana.data() + 1, 24}, {dig.data() + 1, 13}), record);
    EXPECT_EQ(ana.front().m_Wert, 77);
    EXPECT_EQ(ana.back().m_Wert, 77);
    EXPECT_EQ(dig.back().m_Einheit, 2);
    // Copying the slice into a TMesswerte lets it be compared with the decode into a whole value
    // set.
    const TMesswerte held = TConstMesswSlice({ana.data() + 1, 24}, {dig.data() + 1, 13});
    EXPECT_EQ(AnaOf(held), AnaOf(whole));
    EXPECT_EQ(DigOf(held), DigOf(whole));
    EXPECT_EQ(AnaOf(whole)[1], (TRawAna{9, 292}));

    // A slice of other counts asserts and gets its part only.
    std::vector<TMesswAnalog> few(3, TMesswAnalog(TEinheit(4), 77));
    {
        TExpectAsserts expect;
        // A slice of two analogs and no digitals asserts once. Its two analogs still get sensors 0
        // and 1, and the element past it keeps 77.
        osprey->GetLogMessw(TMesswSlice({few.data(), 2}, {}), record);
        EXPECT_EQ(expect.Count(), 1);
    }
    EXPECT_EQ(AnaOf(TConstMesswSlice({few.data(), 2}, {})), (std::vector<TRawAna>{{9, 291}, {9, 292}}));
    EXPECT_EQ(few[2].m_Wert, 77);
}

TEST(DevDecode, NovaModelsDecodeNothing)
{
    TDevPtr linnet(CDevice::Create(142));
    linnet->SetAnzAnalog(3);
    TByteArray frame(8), record(4);
    TBuf(4).U8(0, 9).To(record);
    TMesswerte messw(3, 0);
    TExpectAsserts expect;
    // Each step asserts once and writes nothing: the record keeps its byte 9, and all three
    // analogs stay None.
    linnet->GetDevMessw(record, frame);
    linnet->GetLogMessw(messw, record);
    EXPECT_EQ(expect.Count(), 2);
    EXPECT_EQ(BytesOf(record), TBuf(4).U8(0, 9).Bytes());
    EXPECT_EQ(AnaOf(messw), std::vector<TRawAna>(3, None));
}

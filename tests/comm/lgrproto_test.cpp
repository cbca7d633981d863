/*
 * Checks the logger protocol's encoding and decoding helpers on their own, with no link or
 * simulator. Each test builds frames, replies or settings from fixed values and compares them with
 * worked bytes. Most tests also feed an encoder's output back to its decoder, so the two must
 * agree. The checks cover the frame sums and byte codes, the CAN and Ethernet settings, memory
 * addresses, record layouts, block planning and the logging header.
 */
#include "asserts.h"
#include "lgrproto.h"

#include <gtest/gtest.h>

namespace {

// Appends zeros zero bytes and then last to head, for requests that are mostly empty: four bytes,
// fourteen zeros and a sum make the 19-byte CAN request.
TLgrBytes WithZeros(TLgrBytes head, int zeros, std::uint8_t last)
{
    head.insert(head.end(), zeros, 0);
    head.push_back(last);
    return head;
}

} // namespace

// Each extended frame is 20 10, the command, four argument bytes and the low byte of the sum: for
// 0x32 with 62 that is 0x20 + 0x10 + 0x32 + 0x3E = 0xA0.
TEST(LgrProto, ExtendedFramesCarryTheSumOfTheirFirstSevenBytes)
{
    EXPECT_EQ(LgrExtFrame(0x18), (TLgrBytes{0x20, 0x10, 0x18, 0, 0, 0, 0, 0x48}));
    EXPECT_EQ(LgrExtFrame(0x29), (TLgrBytes{0x20, 0x10, 0x29, 0, 0, 0, 0, 0x59}));
    EXPECT_EQ(LgrExtFrame(0x31), (TLgrBytes{0x20, 0x10, 0x31, 0, 0, 0, 0, 0x61}));
    EXPECT_EQ(LgrExtFrame(0x32, 62), (TLgrBytes{0x20, 0x10, 0x32, 0x3E, 0, 0, 0, 0xA0}));
    EXPECT_EQ(LgrExtFrame(0x33), (TLgrBytes{0x20, 0x10, 0x33, 0, 0, 0, 0, 0x63}));
    EXPECT_EQ(LgrExtFrame(0x34), (TLgrBytes{0x20, 0x10, 0x34, 0, 0, 0, 0, 0x64}));
}

// The check sums from the third byte to the one before last and compares that with the last byte.
// 0xA3 + 0x01 = 0xA4 passes, and the same bytes ending in A3 fail. A reply shorter than the
// expected five fails too. The 7-byte node reply has only 62 in its summed part, so its sum is 62.
TEST(LgrProto, ExtendedRepliesAreCheckedFromTheirThirdByte)
{
    const std::uint8_t type[] = {0x99, 0x77, 0xA3, 0x01, 0xA4};   // bytes 0 and 1 not examined
    EXPECT_TRUE(LgrExtReplyOk(type, 5, 5));
    EXPECT_FALSE(LgrExtReplyOk(type, 4, 5));
    const std::uint8_t badSum[] = {0x10, 0x18, 0xA3, 0x01, 0xA3};
    EXPECT_FALSE(LgrExtReplyOk(badSum, 5, 5));
    const std::uint8_t node[] = {0, 0, 62, 0, 0, 0, 62};
    EXPECT_TRUE(LgrExtReplyOk(node, 7, 7));
}

// Three type bytes, A8, D1 and A2, all give 168. Each storage-criterion byte is decoded and then
// encoded again, so these pairs must map one to one. 0x80 reads as kind 2 with 128, although its
// top bit is set like the kind-1 bytes 0x83 and 0xF8. Mode 2 and kind 3 have no byte and give -1.
TEST(LgrProto, TypeModeAndStorageCriterionBytes)
{
    for (int b : {0xA8, 0xD1, 0xA2})
        EXPECT_EQ(LgrTypeOfByte(b), 168) << b;
    EXPECT_EQ(LgrTypeOfByte(0xA3), 163);
    EXPECT_EQ(LgrTypeOfByte(0xA4), -1);

    const std::pair<int, int> modes[] = {{0xA8, 0}, {0xD1, 1}, {0xDC, 2}, {0xA2, 3}, {0xC5, -1}};
    for (const auto& m : modes)
        EXPECT_EQ(LgrModeOfByte(m.first), m.second) << m.first;
    EXPECT_EQ(LgrSetModeByte(0), 0x80);
    EXPECT_EQ(LgrSetModeByte(1), 0x8C);
    EXPECT_EQ(LgrSetModeByte(2), -1);

    struct {
        int b, kind, value;
    } const absp[] = {{0x83, 1, 60}, {0x1E, 2, 30}, {0x80, 2, 128}, {248, 1, 2400}, {5, 2, 5}};
    for (const auto& a : absp) {
        int kind = 0, value = 0;
        LgrAbspOfByte(a.b, kind, value);
        EXPECT_EQ(kind, a.kind) << a.b;
        EXPECT_EQ(value, a.value) << a.b;
        EXPECT_EQ(LgrAbspByte(a.kind, a.value), a.b);
    }
    EXPECT_EQ(LgrAbspByte(3, 60), -1);
}

TEST(LgrProto, CanConfiguration)
{
    TLgrCfgCanLog cfg;
    cfg.m_Anz = 1;
    cfg.SetNode(0, 5);
    cfg.SetFrame(0, 1);
    cfg.SetNode(3, 9);   // beyond the count: sent as zeros
    // The sum covers the command byte too: 0x98 + 1 + 5 + 1 = 0x9F, with fourteen zero bytes for
    // the seven unsent pairs.
    EXPECT_EQ(LgrCanCfgRequest(cfg), WithZeros({0x98, 0x01, 0x05, 0x01}, 14, 0x9F));

    // The reply: all eight pairs are taken, whatever the count.
    TLgrBytes reply = LgrCanCfgBytes(cfg, false);
    // The reply is 17 bytes, the count and eight node and frame pairs, with the sum of all 17 as
    // byte 18.
    reply.push_back(LgrSum(reply.data(), 17));
    TLgrCfgCanLog read;
    ASSERT_TRUE(LgrDecodeCanCfg(reply.data(), 18, read));
    EXPECT_EQ(read.m_Anz, 1);
    EXPECT_EQ(read.GetNode(0), 5);
    EXPECT_EQ(read.GetNode(3), 9);

    // Decoding refuses a reply that is one byte short, and one whose sum byte has been changed.
    EXPECT_FALSE(LgrDecodeCanCfg(reply.data(), 17, read));
    reply[17]++;
    EXPECT_FALSE(LgrDecodeCanCfg(reply.data(), 18, read));
    // A count beyond the eight entries is a damaged reply.
    TLgrBytes nine(17, 0);
    nine[0] = 9;
    nine.push_back(9);
    // Its sum is right, 9 plus sixteen zeros, so only the count makes it fail.
    EXPECT_FALSE(LgrDecodeCanCfg(nine.data(), 18, read));

    // Index 8 is past the eight entries: the getter and the setter each raise an assertion, and
    // the getter returns 0.
    TExpectAsserts expect;
    EXPECT_EQ(cfg.GetNode(8), 0);
    cfg.SetFrame(8, 3);
    EXPECT_EQ(expect.Count(), 2);
}

// Bytes 0 to 3 hold the IP and 4 to 7 the mask, each last octet first. Byte 12 holds the Stork
// number. Bytes 13 to 16 hold the two ports, low byte first, so 80 is 50 00 and 0x1234 is 34 12.
// Byte 17 is the sum of the 17 bytes before it.
TEST(LgrProto, EthernetSettingsLastOctetFirst)
{
    TLgrCfgEthernet cfg;
    const int ip[4] = {192, 168, 0, 10}, mask[4] = {255, 255, 255, 0}, gw[4] = {192, 168, 0, 1};
    std::copy(ip, ip + 4, cfg.m_IP);
    std::copy(mask, mask + 4, cfg.m_Mask);
    std::copy(gw, gw + 4, cfg.m_Gateway);
    cfg.m_StorkNr = 7;
    cfg.m_HttpPort = 80;
    cfg.m_QvPort = 0x1234;
    const TLgrBytes b = LgrEthernetBytes(cfg);
    ASSERT_EQ(b.size(), 18u);
    EXPECT_EQ(TLgrBytes(b.begin(), b.begin() + 4), (TLgrBytes{0x0A, 0x00, 0xA8, 0xC0}));
    EXPECT_EQ(TLgrBytes(b.begin() + 4, b.begin() + 8), (TLgrBytes{0x00, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(b[12], 7);
    EXPECT_EQ(TLgrBytes(b.begin() + 13, b.begin() + 17), (TLgrBytes{0x50, 0x00, 0x34, 0x12}));
    EXPECT_EQ(b[17], LgrSum(b.data(), 17));

    TLgrCfgEthernet back;
    // Decoding and encoding again must give the same 18 bytes, which also covers the gateway bytes
    // that the comparisons above leave out.
    LgrDecodeEthernet(b.data(), back);
    EXPECT_EQ(LgrEthernetBytes(back), b);
    EXPECT_EQ(back.m_IP[0], 192);
    EXPECT_EQ(back.m_Gateway[3], 1);
}

// Bit 8 of an address is skipped: the low byte of a position is kept and the rest moves up one
// bit. For 0x12345 the 45 stays and 0x123 becomes 0x246, giving 0x24645. The top position 0x7FFFF
// gives 0xFFEFF. The round trip over all LgrMemSize positions shows that no two positions share an
// address.
TEST(LgrProto, AddressesSkipBitEight)
{
    EXPECT_EQ(LgrAddrOfPos(0xF0), 0xF0);
    EXPECT_EQ(LgrAddrOfPos(0x1F0), 0x2F0);
    EXPECT_EQ(LgrAddrOfPos(0x100), 0x200);
    EXPECT_EQ(LgrAddrOfPos(0x12345), 0x24645);
    EXPECT_EQ(LgrAddrOfPos(0x7FFFF), 0xFFEFF);
    EXPECT_EQ(LgrPosOfAddr(0x300), 0x100);   // bit 8 is no part of the position
    for (int pos = 0; pos < LgrMemSize; ++pos)
        ASSERT_EQ(LgrPosOfAddr(LgrAddrOfPos(pos)), pos);
}

// In every layout here, SlotBytes is the frame count times SlotUnit: 1 × 16, 2 × 32, 3 × 64 and 8
// × 64. On the data line the 3-byte counter follows the first frame, so RecBytes is 10 + 3 or 10 +
// 3 + 20. On the CAN bus the counter comes first and the frames start at 3. 32768 slots of 16
// bytes make 0x80000 bytes. Blocks hold up to 255 records on the serial line and 32 on TCP.
TEST(LgrProto, RecordLayouts)
{
    const TLgrRecLayout one({10}, false);
    EXPECT_EQ(one.SlotUnit(), 16);
    EXPECT_EQ(one.SlotBytes(), 16);
    EXPECT_EQ(one.RecBytes(), 13);
    EXPECT_EQ(one.Slots(), 32768);
    EXPECT_EQ(one.BlockRecords(false), 255);
    EXPECT_EQ(one.BlockRecords(true), 32);
    EXPECT_EQ(one.FrameAt(0), 0);
    EXPECT_EQ(one.CounterAt(), 10);

    const TLgrRecLayout dl2({10, 20}, false);
    EXPECT_EQ(dl2.SlotUnit(), 32);
    EXPECT_EQ(dl2.SlotBytes(), 64);
    EXPECT_EQ(dl2.RecBytes(), 33);
    EXPECT_EQ(dl2.CounterAt(), 10);
    EXPECT_EQ(dl2.FrameAt(1), 13);

    const TLgrRecLayout can({61, 7, 13}, true);
    EXPECT_EQ(can.SlotUnit(), 64);
    EXPECT_EQ(can.SlotBytes(), 192);
    EXPECT_EQ(can.CounterAt(), 0);
    EXPECT_EQ(can.FrameAt(0), 3);
    EXPECT_EQ(can.FrameAt(2), 3 + 61 + 7);
    EXPECT_EQ(can.RecBytes(), 3 + 61 + 7 + 13);

    // Eight of the largest frames: one record a TCP block, never none.
    const TLgrRecLayout big(std::vector<int>(8, 61), true);
    EXPECT_EQ(big.SlotBytes(), 512);
    EXPECT_EQ(big.BlockRecords(true), 1);

    // A 126-byte frame is too large: the layout raises one assertion and its slots come out as 16
    // bytes.
    TExpectAsserts expect;
    const TLgrRecLayout tooBig({126}, false);
    EXPECT_EQ(tooBig.SlotBytes(), 16);
    EXPECT_EQ(expect.Count(), 1);
}

// RecordCount counts from the start address to the end address, both inclusive: slots 0 to 31 give
// 32 and slots 100 to 150 give 51. A start past the end means the ring has wrapped, so every slot
// holds a record.
TEST(LgrProto, RecordCountAndBlocks)
{
    const TLgrRecLayout lay({10}, false);
    EXPECT_EQ(lay.RecordCount(0, LgrAddrOfPos(0x1F0)), 32);
    EXPECT_EQ(lay.RecordCount(LgrAddrOfPos(0x200), LgrAddrOfPos(0x1F0)), 32768);   // wrapped
    // Not wrapped, from slot 100 on: only the slots from the start to the end.
    EXPECT_EQ(lay.RecordCount(LgrAddrOfPos(100 * 16), LgrAddrOfPos(150 * 16)), 51);
    EXPECT_EQ(lay.RecordCount(LgrAddrOfPos(100 * 16), LgrAddrOfPos(100 * 16)), 1);
    // A slot that would reach past the memory is no record.
    const TLgrRecLayout three({10, 10, 10}, true);
    // 10922 × 48 = 524256, and one more slot would end at 524304, past the 32768 × 16 = 524288
    // bytes. So an end address in that slot still counts 10922.
    EXPECT_EQ(three.Slots(), 10922);
    EXPECT_EQ(three.RecordCount(0, LgrAddrOfPos(10921 * 48)), 10922);
    EXPECT_EQ(three.RecordCount(0, LgrAddrOfPos(10922 * 48)), 10922);

    int pos = 0, n = 0;
    // LgrBlockAt gives the position and the record count of the block that begins at a given
    // record. The count is capped by the block maximum and, in a wrapped ring, by the end of
    // memory. Here all 32 records fit under 255, starting at position 0.
    LgrBlockAt(lay, 0, 0, 32, 255, pos, n);
    EXPECT_EQ(pos, 0);
    EXPECT_EQ(n, 32);

    // Wrapped, oldest record in slot 32760: its 8 slots up to the end, then from 0.
    const int start = LgrAddrOfPos(32760 * 16);
    LgrBlockAt(lay, start, 0, 32768, 255, pos, n);
    EXPECT_EQ(pos, 32760 * 16);
    EXPECT_EQ(n, 8);
    LgrBlockAt(lay, start, 8, 32768, 255, pos, n);
    EXPECT_EQ(pos, 0);
    EXPECT_EQ(n, 255);
    // The first 8 records came from the end of memory, so record 32763 lies in slot 32763 − 8 =
    // 32755, and only 5 records remain.
    LgrBlockAt(lay, start, 32768 - 5, 32768, 255, pos, n);
    EXPECT_EQ(pos, (32760 - 5) * 16);
    EXPECT_EQ(n, 5);

    // The block request is AC, the address low byte first, the record count, and the low byte of
    // the sum: 0xAC + 0x45 + 0x46 + 0x02 + 0x20 = 0x159, so 59.
    EXPECT_EQ(LgrBlockRequest(0x24645, 32), (TLgrBytes{0xAC, 0x45, 0x46, 0x02, 0x20, 0x59}));
}

TEST(LgrProto, LoggingHeader)
{
    // 0F, A8, counter 1000, Osprey, start 0, end 0x3C0, sum.
    TLgrBytes h = {0x0F, 0xA8, 0xE8, 0x03, 0x00, 0x76, 0, 0, 0, 0xC0, 0x03, 0x00};
    h.push_back(LgrSum(h.data(), static_cast<int>(h.size())));
    TLgrHeader header;
    ASSERT_TRUE(LgrDecodeHeader(h, header));
    EXPECT_EQ(header.LogMode(), 0);
    EXPECT_EQ(header.m_Counter, 1000);
    EXPECT_EQ(header.m_Ids, std::vector<int>{0x76});
    EXPECT_EQ(header.m_Start, 0);
    EXPECT_EQ(header.m_End, 0x3C0);
    EXPECT_FALSE(header.IsEmpty());

    // A changed sum, or an unknown mode byte such as 55 in place of A8, makes the decode fail.
    TLgrBytes bad = h;
    bad.back()++;
    EXPECT_FALSE(LgrDecodeHeader(bad, header));
    bad = h;
    bad[1] = 0x55;
    EXPECT_FALSE(LgrDecodeHeader(bad, header));

    // CAN: a count byte; nine devices are more than any setup holds.
    auto can = [](int n) {
        TLgrBytes c = {0x0F, 0xDC, 1, 0, 0, static_cast<std::uint8_t>(n)};
        c.insert(c.end(), n, 0x76);
        c.insert(c.end(), {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
        c.push_back(LgrSum(c.data(), static_cast<int>(c.size())));
        return c;
    };
    ASSERT_TRUE(LgrDecodeHeader(can(8), header));
    EXPECT_EQ(header.AnzDev(), 8);
    EXPECT_EQ(header.LogMode(), 1);
    EXPECT_TRUE(header.IsEmpty());
    ASSERT_TRUE(LgrDecodeHeader(can(0), header));
    EXPECT_EQ(header.AnzDev(), 0);
    EXPECT_FALSE(LgrDecodeHeader(can(9), header));

    // Each known device id maps to a type number; 4F is unknown and gives -1.
    const std::pair<int, int> ids[] = {{0x48, 48},  {0x4A, 16},  {0x4B, 96},  {0x4C, 80},  {0x4D, 64}, {0x4E, 32},
                                       {0x53, 112}, {0x5A, 144}, {0x76, 128}, {0x77, 133}, {0x78, 132}, {0x4F, -1}};
    for (const auto& id : ids)
        EXPECT_EQ(LgrDevTypeOfId(id.first), id.second) << id.first;
}

/*
 * Tests the parsing of Raven logger bytes: text lines, the versions and settings of the info text,
 * the two unit tables, where a value description lands on a device's channels, the block of value
 * descriptions, raw and paired values, decoding into TMesswerte, and reading damaged bytes within
 * their bounds. Block builds the 80-byte descriptions and their counts in the layout that
 * TRavenLogHeader::Read takes. Then ReadHeader parses them, checking that the whole block is
 * consumed. A seeded random loop damages an info text and a data file thousands of times and
 * checks that every record handed out lies inside the bytes. The last test checks how a record's
 * place in its file is named.
 */
#include "ravenformat.h"

#include "device.h"
#include "messwerte.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <climits>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using TBytes = std::vector<uint8_t>;

// Makes TRavenBytes from the string's data pointer and length.
TRavenBytes View(const std::string& s)
{
    return TRavenBytes(reinterpret_cast<const uint8_t*>(s.data()), s.size());
}

TRavenBytes View(const TBytes& b)
{
    return TRavenBytes(b.data(), b.size());
}

// One value description as the logger writes it.
struct TDesc {
    int type;
    int channel;
    int unit = 1;
    int size = 2;
    std::string name = "";
    int source = 'C';
    int node = 1;
    int set = 1;
};

// Two little-endian count bytes, then two zero bytes (a second count, see DamagedBlocksFail), then
// 80 bytes per description. Bytes not set stay 0x55, and the name fills 31 two-byte units from
// byte 18, low byte first, up to byte 80. tail bytes of 0xEE follow; ReadHeader expects the reader
// to consume exactly those 4, so an empty block is 8 bytes.
TBytes Block(const std::vector<TDesc>& descs, size_t tail = 4)
{
    const size_t n = descs.size();
    TBytes b{uint8_t(n & 0xFF), uint8_t(n >> 8), 0, 0};
    for (const TDesc& d : descs) {
        TBytes desc(80, 0x55);
        desc[0] = uint8_t(d.source);
        desc[1] = uint8_t(d.set);
        desc[2] = uint8_t(d.node);
        desc[3] = uint8_t(d.type);
        desc[4] = uint8_t(d.channel & 0xFF);
        desc[5] = uint8_t(d.channel >> 8);
        desc[6] = 9;
        desc[8] = uint8_t(d.unit);
        desc[10] = uint8_t(d.size);
        for (size_t i = 0; i < 31; ++i) {
            desc[18 + 2 * i] = i < d.name.size() ? uint8_t(d.name[i]) : 0;
            desc[19 + 2 * i] = 0;
        }
        b.insert(b.end(), desc.begin(), desc.end());
    }
    b.insert(b.end(), tail, 0xEE);
    return b;
}

// Parses Block(descs) and expects success with the position at the block's end.
TRavenLogHeader ReadHeader(const std::vector<TDesc>& descs)
{
    const TBytes block = Block(descs);
    TRavenLogHeader header;
    size_t pos = 0;
    EXPECT_TRUE(header.Read(View(block), pos));
    EXPECT_EQ(pos, block.size());
    return header;
}

} // namespace

TEST(RavenFormat, TextLinesEndAtLineBreaksOrAnyOtherByte)
{
    // Each case: the bytes, the line expected, and the position after it.
    const struct {
        std::string bytes;
        const char* line;
        size_t pos;
    } cases[] = {
        {"Raven\r\nX", "Raven", 7}, {"Raven\nX", "Raven", 6},  {"Raven", "Raven", 5},
        {"Raven\rX", "Raven", 6},   {"Raven\r", "Raven", 6},   {"Ra\x01ven", "Ra", 2},
        {"A\x7f\x80", "A\x7f", 2},  {"\r\n", "", 2},           {"", "", 0},
    };
    for (const auto& c : cases) {
        size_t pos = 0;
        // CR LF, a lone LF or a lone CR ends a line and is consumed. Any other byte outside the
        // text range, such as 0x01 or 0x80, ends the line and stays unread; 0x7F still counts as
        // text.
        EXPECT_EQ(RavenReadTxtLine(View(c.bytes), pos), wxString::FromAscii(c.line)) << c.bytes;
        EXPECT_EQ(pos, c.pos) << c.bytes;
    }
    // A byte that is neither text nor a line break stays where it is.
    const std::string stuck = "\x01X";
    size_t pos = 0;
    EXPECT_EQ(RavenReadTxtLine(View(stuck), pos), "");
    // A second call still returns nothing and leaves pos at 0, so a caller that loops must stop on
    // an empty line, as the damage test below does.
    EXPECT_EQ(RavenReadTxtLine(View(stuck), pos), "");
    EXPECT_EQ(pos, 0u);
}

TEST(RavenFormat, InfoVersions)
{
    // In each case, versions is the result of the versions-only parse and firmware and second are
    // what it must give; full is the result of the full parse.
    const struct {
        const char* text;
        bool versions;   // versions-only parse succeeds
        int firmware, second;
        bool full;       // full parse succeeds
    } cases[] = {
        {"Raven\r\n2.10 1.03 200\r\nstorekrit: 120\r\n", true, 210, 103, true},
        {"SDNova\n210 103 200\nstorekrit: 60\n", true, 210, 103, true},
        {"Raven\r\n2.10 1.03 7\r\nstorekrit: 60\r\n", true, 210, 103, false},
        {"Raven\r\n2.10 1.03 7", true, 210, 103, false},
        {"Raven\r\n1.05b 1.03 200\r\nstorekrit: 60\r\n", true, 105, 103, true},
        {"Raven\r\n1.05bx 1 200\r\nstorekrit: 60\r\n", true, 105, 1, true},
        {"Raven\r\n1.5b 1.03 200\r\n", false, 0, 0, false},
        {"Raven\r\n2.10 1.03b 200\r\n", false, 0, 0, false},
        {"Raven\r\n2.10 1.03 200 more\r\nstorekrit: 60\r\n", true, 210, 103, true},
        {"Raven\r\n2.10  1.03 200\r\n", false, 0, 0, false},
        {"Raven\r\n2.10 1.03\r\n", false, 0, 0, false},
        {"Raven \r\n2.10 1.03 200\r\n", false, 0, 0, false},
        {"raven\r\n2.10 1.03 200\r\n", false, 0, 0, false},
        {"Raven\r\n2.10 1.03 200\r\nstorekrit:60\r\n", true, 210, 103, false},
        {"Raven\r\n2.10 1.03 200\r\nstorekrit: 6x\r\n", true, 210, 103, false},
        {"Raven\r\n2.10 1.03 200\r\n", true, 210, 103, false},
    };
    for (const auto& c : cases) {
        const std::string text = c.text;
        TRavenInfo info;
        size_t pos = 0;
        // With true, only the first two lines are read. "2.10" and "210" both give 210, and one
        // trailing letter after two decimals is allowed ("1.05b" gives 105). "1.5b", a second
        // version with a letter, two spaces, a missing third number, a first line other than
        // exactly "Raven" or "SDNova" all fail.
        EXPECT_EQ(info.Read(View(text), pos, true), c.versions) << text;
        EXPECT_EQ(pos, 0u) << "versions only leave the position: " << text;
        if (c.versions) {
            EXPECT_EQ(info.m_Firmware, c.firmware) << text;
            EXPECT_EQ(info.m_Version2, c.second) << text;
        }
        TRavenInfo full;
        EXPECT_EQ(full.Read(View(text), pos, false), c.full) << text;
        // pos is still 0 from the versions-only parse. A full parse that succeeds stops at the end
        // of the "storekrit: <number>" line; one that fails leaves pos at 0. A third number of 7,
        // "storekrit:" without a space, or a non-number after it fails only the full parse.
        EXPECT_EQ(pos, c.full ? text.size() : 0u) << text;
    }

    const std::string text = "Raven\r\n2.10 1.03 200\r\nstorekrit: 120\r\nrest";
    TRavenInfo info;
    size_t pos = 0;
    ASSERT_TRUE(info.Read(View(text), pos, false));
    EXPECT_EQ(info.m_StoreKrit, 120);
    // m_FormatMark is the third number of the second line.
    EXPECT_EQ(info.m_FormatMark, 200);
    EXPECT_EQ(text.substr(pos), "rest");
}

TEST(RavenFormat, UnitTables)
{
    // Each row: a Raven unit code and what the older and the newer table give for it; 0, 79 and
    // 1000 give 4 in both.
    const struct {
        int raven, older, newer;
    } cases[] = {
        {1, 9, 9},   {5, 44, 44},   {21, 4, 54}, {24, 4, 6},  {43, 1, 1}, {44, 1, 2},
        {46, 10, 10}, {78, 4, 66},  {254, 0, 0}, {255, 1, 4}, {6, 4, 4},  {0, 4, 4},
        {79, 4, 4},  {1000, 4, 4},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RavenGetEinheitOld(c.raven), c.older) << c.raven;
        EXPECT_EQ(RavenGetEinheit(c.raven), c.newer) << c.raven;
    }
}

TEST(RavenFormat, ChannelsArePlacedByDeviceType)
{
    enum EKind { Ana, Dig, Low, High, None };
    // Each row: device type, channel and Raven unit, then where the value must land (analog,
    // digital, low or high half of a pair, or nowhere), its index, its unit code and whether it is
    // read unsigned. For type 128, channel 16 becomes digital 0, channel 30 analog 16, and
    // channels 35 and 36 the low and high halves of pair 21.
    const struct {
        int type, channel, ravenUnit;
        EKind kind;
        int index, unit;
        bool bUnsigned;
    } cases[] = {
        {48, 2, 5, Ana, 2, 9, false},     {48, 3, 5, None, 0, 0, false},   {48, 7, 5, Dig, 0, 1, false},
        {48, 0, 254, Ana, 0, 0, false},   {48, 7, 254, Dig, 0, 0, false},  {16, 3, 1, Ana, 3, 9, false},
        {16, 8, 1, Dig, 1, 1, false},     {16, 9, 1, None, 0, 0, false},   {32, 10, 1, Dig, 3, 1, false},
        {64, 5, 1, Ana, 5, 9, false},     {96, 11, 1, Dig, 4, 1, false},   {96, 6, 1, None, 0, 0, false},
        {80, 1, 1, Ana, 1, 9, false},     {80, 2, 1, Ana, 2, 27, false},   {80, 3, 1, Ana, 3, 32, false},
        {80, 4, 1, Ana, 4, 34, false},    {80, 5, 1, None, 0, 0, false},   {128, 15, 15, Ana, 15, 45, true},
        {128, 0, 17, Ana, 0, 47, true},   {128, 0, 16, Ana, 0, 46, false}, {128, 3, 21, Ana, 3, 4, false},
        {128, 16, 1, Dig, 0, 1, false},   {128, 28, 1, Dig, 12, 1, false}, {128, 29, 1, None, 0, 0, false},
        {128, 30, 1, Ana, 16, 3, false},  {128, 33, 1, Ana, 19, 3, false}, {128, 34, 1, Ana, 20, 32, false},
        {128, 37, 1, Ana, 22, 32, false}, {128, 35, 11, Low, 21, 35, false}, {128, 36, 11, High, 21, 35, false},
        {128, 38, 11, Low, 23, 35, false}, {128, 39, 254, High, 23, 0, false}, {128, 40, 1, None, 0, 0, false},
        {144, 14, 2, Ana, 14, 12, false}, {144, 15, 1, Dig, 0, 1, false},  {144, 17, 1, Dig, 2, 1, false},
        {144, 18, 1, Ana, 15, 3, false},  {144, 19, 1, Ana, 16, 21, false}, {144, 20, 1, Ana, 17, 21, false},
        {144, 21, 1, Ana, 18, 33, false}, {144, 24, 1, Ana, 20, 33, false}, {144, 27, 1, Ana, 22, 33, false},
        {144, 22, 1, Low, 19, 35, false}, {144, 23, 1, High, 19, 35, false}, {144, 26, 1, High, 21, 35, false},
        {144, 28, 1, Low, 23, 35, false}, {144, 30, 1, None, 0, 0, false}, {112, 8, 13, Ana, 8, 22, false},
        {112, 9, 1, Dig, 0, 1, false},    {112, 10, 1, Ana, 9, 3, false},  {112, 11, 1, Ana, 10, 21, false},
        {112, 12, 1, Ana, 11, 33, false}, {112, 13, 1, Low, 12, 35, false}, {112, 14, 1, High, 12, 35, false},
        {132, 2, 1, Ana, 2, 9, false},    {132, 3, 1, Ana, 9, 32, false},  {132, 4, 1, Low, 10, 35, false},
        {132, 5, 1, High, 10, 35, false}, {132, 8, 1, Ana, 5, 9, false},   {132, 15, 1, Ana, 13, 32, false},
        {132, 17, 1, High, 14, 35, false}, {132, 18, 1, None, 0, 0, false}, {133, 11, 1, Ana, 11, 9, false},
        {133, 12, 1, None, 0, 0, false},  {133, 16, 1, Dig, 0, 1, false},  {133, 31, 1, Dig, 15, 1, false},
        {133, 34, 1, Ana, 12, 32, false}, {133, 35, 1, Low, 13, 35, false}, {133, 36, 1, High, 13, 35, false},
        {133, 40, 1, Ana, 16, 32, false}, {133, 42, 1, High, 17, 35, false}, {133, 43, 1, None, 0, 0, false},
        {135, 63, 21, Ana, 63, 54, false}, {135, 64, 1, None, 0, 0, false}, {135, 100, 1, None, 0, 0, false},
        {146, 260, 1, Dig, 4, 1, false},  {146, 256, 44, Dig, 0, 2, false}, {146, 319, 78, Dig, 63, 66, false},
        {146, 257, 254, Dig, 1, 0, false}, {146, 320, 1, None, 0, 0, false}, {200, 5, 15, Ana, 5, 45, false},
    };
    for (const auto& c : cases) {
        TRavenLogHeader::TDev dev;
        dev.m_DevID = c.type;
        // Channel, Raven unit, two bytes, position 6 and a name; the position must come out
        // unchanged wherever the value lands.
        dev.AddMw(c.channel, c.ravenUnit, 2, 6, "v");
        const std::string what = std::to_string(c.type) + "/" + std::to_string(c.channel);
        const size_t placed = dev.m_Analog.size() + dev.m_Digital.size() + dev.m_Pairs.size();
        // A channel the type does not place adds nothing at all; any other adds exactly one entry.
        ASSERT_EQ(placed, c.kind == None ? 0u : 1u) << what;
        if (c.kind == Ana || c.kind == Dig) {
            const auto& mw = c.kind == Ana ? dev.m_Analog.at(0) : dev.m_Digital.at(0);
            EXPECT_EQ(mw.m_Index, c.index) << what;
            EXPECT_EQ(mw.m_Einheit, c.unit) << what;
            EXPECT_EQ(mw.m_bUnsigned, c.bUnsigned) << what;
            EXPECT_EQ(mw.m_Pos, 6) << what;
        } else if (c.kind != None) {
            const auto& pair = dev.m_Pairs.at(0);
            EXPECT_EQ(pair.m_Index, c.index) << what;
            EXPECT_EQ(pair.m_Einheit, c.unit) << what;
            EXPECT_EQ(c.kind == Low ? pair.m_PosLow : pair.m_PosHigh, 6) << what;
            // A pair built from one half alone has the other half at position -1 and size 0.
            EXPECT_EQ(c.kind == Low ? pair.m_PosHigh : pair.m_PosLow, -1) << what;
            EXPECT_EQ(c.kind == Low ? pair.m_SizeHigh : pair.m_SizeLow, 0) << what;
        }
    }
}

TEST(RavenFormat, PairsTakeTheNameOfTheirFirstPart)
{
    TRavenLogHeader::TDev dev;
    dev.m_DevID = 128;
    dev.AddMw(35, 11, 2, 0, "Energie");
    dev.AddMw(36, 11, 2, 2, "Energie hoch");
    // The second description of the high half replaces the first, so the high half moves to byte 8
    // and takes four bytes.
    dev.AddMw(36, 11, 4, 8, "zweimal");  // a second description of a part replaces it
    ASSERT_EQ(dev.m_Pairs.size(), 1u);
    EXPECT_EQ(dev.m_Pairs[0].m_Name, "Energie");
    EXPECT_EQ(dev.m_Pairs[0].m_PosLow, 0);
    EXPECT_EQ(dev.m_Pairs[0].m_PosHigh, 8);
    EXPECT_EQ(dev.m_Pairs[0].m_SizeHigh, 4);
    // The pair sits at index 21, so the device counts 22 analog values.
    EXPECT_EQ(dev.GetAnzAnalog(), 22);
    EXPECT_EQ(dev.GetAnzDigital(), 0);
}

TEST(RavenFormat, HeaderCountsPositionsOverEveryDescription)
{
    std::vector<TDesc> descs;
    // Eight devices, one value each, then a ninth device, an ignored channel and a
    // value of the first device again: every description moves the later positions.
    for (int node = 1; node <= 8; ++node)
        descs.push_back({135, 0, 1, 2, "n" + std::to_string(node), 'C', node, 1});
    descs.push_back({135, 0, 1, 4, "neunter", 'C', 9, 1});
    descs.push_back({48, 3, 1, 1, "", 'C', 10, 1});   // would be a tenth device
    descs.push_back({135, 100, 1, 1, "", 'C', 1, 1}); // channel the type does not know
    descs.push_back({135, 1, 1, 2, "zweiter", 'C', 1, 1});
    const TRavenLogHeader h = ReadHeader(descs);
    // Every description adds its bytes, even those dropped from the devices: 8 × 2 + 4 + 1 + 1 + 2
    // = 24.
    EXPECT_EQ(h.GetValueBytes(), 8 * 2 + 4 + 1 + 1 + 2);
    ASSERT_EQ(h.GetDevs().size(), 8u);
    const auto& first = h.GetDevs()[0];
    ASSERT_EQ(first.m_Analog.size(), 2u);
    // Bytes 0 to 15 hold the eight nodes' values, 16 to 19 the ninth's, 20 the tenth's and 21 the
    // unknown channel's, so "zweiter" starts at 22.
    EXPECT_EQ(first.m_Analog[1].m_Pos, 22);
    EXPECT_EQ(first.m_Analog[1].m_Name, "zweiter");
    EXPECT_EQ(h.GetDevs()[7].m_Analog[0].m_Pos, 14);
    // Only eight devices are kept, in order of first appearance, so the eighth is node 8; nodes 9
    // and 10 are dropped.
    EXPECT_EQ(h.GetDevs()[7].m_Knoten, 8);
    // m_Extra comes from byte 6 of the description, which Block sets to 9.
    EXPECT_EQ(first.m_Extra, 9);
}

TEST(RavenFormat, DevicesAreKnownBySourceNodeAndDataSet)
{
    const TRavenLogHeader h = ReadHeader({
        {128, 0, 1, 2, "", 'C', 1, 1},
        {128, 0, 1, 2, "", 'C', 1, 2},  // another data set
        {128, 0, 1, 2, "", 0, 1, 1},    // the data line
        {128, 0, 1, 2, "", 1, 1, 1},    // another data-line source
        {128, 1, 1, 2, "", 'C', 1, 1},
    });
    // Five descriptions give four devices: the first and the last share source, node and data set,
    // so they make one device with two analog values.
    ASSERT_EQ(h.GetDevs().size(), 4u);
    EXPECT_TRUE(h.GetDevs()[0].IsCan());
    EXPECT_EQ(h.GetDevs()[0].m_Analog.size(), 2u);
    EXPECT_EQ(h.GetDevs()[1].m_Datensatz, 2);
    EXPECT_FALSE(h.GetDevs()[2].IsCan());
    EXPECT_EQ(h.GetDevs()[3].m_Source, 1);
}

TEST(RavenFormat, DamagedBlocksFail)
{
    TRavenLogHeader h;
    size_t pos = 0;
    // Types 128 and 135 on the same node and data set clash. The read fails, leaves no devices
    // behind, and leaves pos where it was.
    const TBytes clash = Block({{128, 0}, {135, 1}});
    EXPECT_FALSE(h.Read(View(clash), pos));
    EXPECT_TRUE(h.GetDevs().empty());
    EXPECT_EQ(pos, 0u);

    const TBytes full = Block({{128, 0}, {128, 1}});
    // Cutting 1 or 4 bytes takes away part of the tail; cutting 40 goes into the second
    // description. All three fail.
    for (size_t cut : {size_t(1), size_t(4), size_t(40)}) {
        const TBytes part(full.begin(), full.end() - cut);
        pos = 0;
        EXPECT_FALSE(h.Read(View(part), pos)) << cut;
    }
    const TBytes counts = {0x01, 0x00};
    pos = 0;
    EXPECT_FALSE(h.Read(View(counts), pos));

    // Counts at the end of the bytes: the block must start within them.
    pos = full.size() + 1;
    EXPECT_FALSE(h.Read(View(full), pos));

    // Both counts are added.
    TBytes split = Block({{128, 0}, {128, 1}, {128, 2}});
    // One description in the first count and two in the second: the block is read as 3.
    split[0] = 1;
    split[2] = 2;
    pos = 0;
    ASSERT_TRUE(h.Read(View(split), pos));
    EXPECT_EQ(h.GetDevs()[0].m_Analog.size(), 3u);

    const TBytes none = Block({});
    pos = 0;
    ASSERT_TRUE(h.Read(View(none), pos));
    EXPECT_TRUE(h.GetDevs().empty());
    // 4 count bytes plus the 4 tail bytes.
    EXPECT_EQ(pos, 8u);
}

TEST(RavenFormat, Values)
{
    const uint8_t bytes[] = {0xFF, 0xFF, 0xFF, 0x7F, 0x34, 0x12};
    // Each case: the position and size read from the six bytes, whether the value is unsigned, and
    // the value expected.
    const struct {
        int pos, size;
        bool bUnsigned;
        int32_t value;
    } cases[] = {
        {0, 1, false, -1},        {0, 1, true, 255},         {0, 2, false, -1},
        {0, 2, true, 65535},      {0, 4, false, 0x7FFFFFFF}, {0, 4, true, 0x7FFFFFFF},
        {4, 2, false, 0x1234},    {0, 0, false, 0},          {0, 3, false, 0},
        {3, 4, false, 0},         {5, 2, false, 0},          {-1, 1, false, 0},
    };
    // Sizes 1 and 2 read signed unless bUnsigned is set. A size of 0 or 3 gives 0, and so does a
    // value that would reach past the bytes (3 + 4 > 6, 5 + 2 > 6) or start before them.
    for (const auto& c : cases)
        EXPECT_EQ(TRavenLogHeader::TMwInfo::ReadMwValue(bytes, sizeof bytes, c.pos, c.size, c.bUnsigned), c.value)
            << c.pos << "/" << c.size << "/" << c.bUnsigned;
}

TEST(RavenFormat, PairValuesFitThe32BitRange)
{
    // low 1234 (2 bytes), high 5 (2 bytes), huge high (4 bytes), negative high (4 bytes)
    const uint8_t bytes[] = {0xD2, 0x04, 0x05, 0x00, 0xFF, 0xFF, 0xFF, 0x7F, 0x00, 0x00, 0x00, 0x80};
    TRavenLogHeader::TMwPair pair;
    pair.m_PosLow = 0;
    pair.m_SizeLow = 2;
    pair.m_PosHigh = 2;
    pair.m_SizeHigh = 2;
    // From the numbers here, the high part counts ten thousand times the low part: 5 × 10000 +
    // 1234 = 51234. Without a low part it is 5 × 10000 = 50000.
    EXPECT_EQ(pair.Read(bytes, sizeof bytes), 51234);
    pair.m_PosLow = -1;
    pair.m_SizeLow = 0;
    EXPECT_EQ(pair.Read(bytes, sizeof bytes), 50000);
    pair.m_PosHigh = 4;
    pair.m_SizeHigh = 4;
    // A result beyond the 32-bit range is held at INT32_MAX or INT32_MIN rather than wrapping.
    EXPECT_EQ(pair.Read(bytes, sizeof bytes), INT32_MAX);
    pair.m_PosHigh = 8;
    EXPECT_EQ(pair.Read(bytes, sizeof bytes), INT32_MIN);
}

TEST(RavenFormat, DecodedValuesWithTemperatureMarks)
{
    const TRavenLogHeader h = ReadHeader({
        {128, 0, 1, 2, "T1"},     // unit 9
        {128, 1, 1, 2, "T2"},
        {128, 2, 1, 2, "T3"},
        {128, 2, 2, 2, "T3 neu"}, // the later description of a value wins
        {128, 16, 43, 1, "A1"},
        {128, 17, 43, 1, "A2"},
        {128, 35, 11, 2, "E"},
        {128, 36, 11, 2, "E"},
    });
    ASSERT_EQ(h.GetDevs().size(), 1u);
    // 14 bytes, because both descriptions of T3 take their two bytes: 2 + 2 + 2 + 2 + 1 + 1 + 2 +
    // 2.
    const uint8_t values[] = {0x88, 0x13, 0x18, 0xFC, 0xFA, 0x00, 0x10, 0x00, 0x00, 0x03, 0xD2, 0x04, 0x05, 0x00};
    ASSERT_EQ(h.GetValueBytes(), int(sizeof values));
    std::unique_ptr<CDevice> model(CDevice::Create(128));
    TMesswerte messw(model->GetAnzAnalog(), model->GetAnzDigital());
    h.GetDevs()[0].DecodeValues(values, sizeof values, *model, messw);
    EXPECT_EQ(messw.m_Analog[0].m_Wert, 32767);  // 5000 above the range
    EXPECT_EQ(messw.m_Analog[1].m_Wert, -9999);  // -1000 below it
    EXPECT_EQ(messw.m_Analog[0].m_Einheit.GetCode(), 9);
    EXPECT_EQ(messw.m_Analog[2].m_Wert, 16);
    // The later T3 description has Raven unit 2, which becomes unit code 12.
    EXPECT_EQ(messw.m_Analog[2].m_Einheit.GetCode(), 12);
    EXPECT_FALSE(messw.m_Digital[0].m_Wert);
    EXPECT_TRUE(messw.m_Digital[1].m_Wert);
    EXPECT_EQ(messw.m_Digital[1].m_Einheit, 1);
    // The energy pair lands at analog index 21 with unit code 35.
    EXPECT_EQ(messw.m_Analog[21].m_Wert, 51234);
    EXPECT_EQ(messw.m_Analog[21].m_Einheit.GetCode(), 35);
}

TEST(RavenFormat, DamagedBytesAreReadWithinTheirBounds)
{
    // An info text and a data file with changed bytes and cut ends: every parse and
    // decode stays inside the bytes (the sanitizer build checks that).
    const std::string info = "Raven\r\n2.10 1.03 200\r\nstorekrit: 60\r\n";
    TBytes text(info.begin(), info.end());
    const TBytes block = Block({{128, 0}, {128, 35, 11, 4}, {146, 260, 78, 1, "", 'C', 2}, {133, 40, 1, 2, "", 0, 4, 2}});
    text.insert(text.end(), block.begin(), block.end());
    TBytes file(10, 0);
    file.insert(file.end(), block.begin(), block.end());
    // Three records of 9 value bytes and 14 more each, then 5 bytes that make no whole record.
    file.insert(file.end(), 3 * (2 + 4 + 1 + 2 + 14) + 5, 0x41);

    // A fixed seed: every run damages the bytes the same way, so a failing round can be repeated
    // by its number.
    unsigned seed = 12345;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
    {
        // Undamaged, the file parses with its three whole records.
        TRavenDataFile whole;
        ASSERT_TRUE(whole.Parse(View(file)));
        EXPECT_EQ(whole.GetAnzRecords(), 3u);
    }
    int parsedFiles = 0, records = 0;
    for (int round = 0; round < 3000; ++round) {
        // Odd rounds damage the info text followed by the block, even rounds the data file.
        TBytes t = round % 2 ? text : file;
        // One to four random bytes are overwritten; in half the rounds the bytes are then cut to a
        // random length from 0 to their whole size.
        for (int k = next() % 4; k >= 0; --k)
            t[next() % t.size()] = static_cast<uint8_t>(next());
        if (next() % 2)
            t.resize(next() % (t.size() + 1));
        const TRavenBytes bytes = View(t);
        size_t pos = 0;
        // Reads text lines until an empty one or the end. A byte that stops RavenReadTxtLine
        // returns an empty line, so the loop always ends.
        while (pos < bytes.m_Size && !RavenReadTxtLine(bytes, pos).empty()) {
        }
        TRavenInfo parsed;
        pos = 0;
        if (parsed.Read(bytes, pos, false)) {
            TRavenLogHeader header;
            header.Read(bytes, pos);
        }
        TRavenDataFile data;
        if (!data.Parse(bytes))
            continue;
        ++parsedFiles;
        const size_t valueBytes = size_t(data.GetHeader().GetValueBytes());
        for (size_t i = 0; i < data.GetAnzRecords(); ++i) {
            ++records;
            // Every record the parser hands out, its checksum included, lies inside the bytes.
            const uint8_t* values = data.GetRecordValues(i);
            // Going back ValuesAt bytes from the values gives the record's start; from there, the
            // values and the RecordFrame bytes must end within t.
            ASSERT_GE(values - TRavenDataFile::ValuesAt, t.data()) << "round " << round;
            ASSERT_LE(values - TRavenDataFile::ValuesAt + valueBytes + TRavenDataFile::RecordFrame,
                      t.data() + t.size())
                << "round " << round;
            data.IsRecordOk(i);
            for (const auto& dev : data.GetHeader().GetDevs()) {
                // Only types CDevice knows get a model; a model without fixed counts takes the
                // counts the header gives the device.
                if (!CDevice::IsDevType(dev.m_DevID))
                    continue;
                std::unique_ptr<CDevice> model(CDevice::Create(dev.m_DevID));
                if (!model->HasAnzMesswFix()) {
                    model->SetAnzAnalog(dev.GetAnzAnalog());
                    model->SetAnzDigital(dev.GetAnzDigital());
                }
                TMesswerte messw(model->GetAnzAnalog(), model->GetAnzDigital());
                dev.DecodeValues(data.GetRecordValues(i), data.GetHeader().GetValueBytes(), *model, messw);
            }
        }
    }
    // Some damaged files stay readable, so the bounds above were checked on records.
    EXPECT_GE(parsedFiles, 500);
    EXPECT_GE(records, 1000);
}

// What a record that cannot be stored keeps of itself: its file, the byte it begins at,
// and the bytes of a record whose checksum fails, exactly as the file holds them.
TEST(RavenFormat, RecordPlacesNameTheFileTheByteAndADamagedRecordsBytes)
{
    const TBytes block = Block({{128, 0}});
    TBytes file(10, 0);
    file.insert(file.end(), block.begin(), block.end());
    const size_t first = file.size();
    for (uint8_t k = 0; k < 2; ++k) {
        // Ten bytes of a record, then the zlib CRC-32 of those ten, least significant byte first,
        // then two more bytes: 16 bytes in all, so the second record begins at first + 16.
        TBytes rec = {15, 12, 26, 0, uint8_t(10 * k), 12, 0x5A, 0xA5, uint8_t(40 + k), 1};
        uint32_t crc = uint32_t(crc32(crc32(0L, Z_NULL, 0), rec.data(), uInt(rec.size())));
        if (k == 1)
            crc ^= 0x10000;  // damaged
        for (int b = 0; b < 4; ++b)
            rec.push_back(uint8_t(crc >> (8 * b)));
        rec.insert(rec.end(), {0xC3, 0x3C});
        file.insert(file.end(), rec.begin(), rec.end());
    }
    const TRavenRecordPlaces places(View(file), "/LOG/2026/data_2026_12_15_12_00_00.log");
    // The path, " Byte " and the offset the record starts at; a record whose checksum passes gets
    // nothing more.
    EXPECT_EQ(places(0), "/LOG/2026/data_2026_12_15_12_00_00.log Byte " + std::to_string(first));
    std::string hex;
    for (size_t i = first + 16; i < file.size(); ++i) {
        char two[3];
        std::snprintf(two, sizeof two, "%02X", file[i]);
        hex += two;
    }
    // The failing record adds ": " and its 16 bytes as uppercase hex, exactly as the file holds
    // them.
    EXPECT_EQ(places(1), "/LOG/2026/data_2026_12_15_12_00_00.log Byte " + std::to_string(first + 16) + ": " + hex);
    // No such record, or no records to tell: the file alone.
    EXPECT_EQ(places(2), "/LOG/2026/data_2026_12_15_12_00_00.log");
    // Twelve bytes end inside the description block, so there are no records and any place is
    // named by the path alone.
    const TBytes head(file.begin(), file.begin() + 12);
    EXPECT_EQ(TRavenRecordPlaces(View(head), "/LOG/x.log")(0), "/LOG/x.log");
}

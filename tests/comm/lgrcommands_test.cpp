// Type detection and the commands of the Grebe and Stork loggers, against the logger
// simulator on a pseudo-terminal and on TCP.
#include "asserts.h"
#include "bytearray.h"
#include "device.h"
#include "frameencoder.h"
#include "interface.h"
#include "lgrgrebe.h"
#include "loggersim.h"
#include "messwerte.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using TStrings = std::vector<std::string>;

// Returns the bytes a current-values read should fill for a device of this type, made by
// EncodeLoggerMessw from the given values. This lets the tests compare whole blocks byte for byte.
// The unique_ptr deletes the device that CDevice::Create made.
TByteArray CurrentBlock(int type, const TMesswerte& values)
{
    std::unique_ptr<CDevice> dev(CDevice::Create(type));
    TByteArray block;
    EncodeLoggerMessw(*dev, values, block);
    return block;
}

} // namespace

// DetectType sends extended command 18, whose last byte is the sum 0x20 + 0x10 + 0x18 = 0x48, and
// acknowledges the reply with 21 43. A type byte it does not know is still an answer: the Stork
// case with A4 returns true with type -1.
TEST(LgrDetect, TypeBytes)
{
    const struct {
        const char* scenario;
        int type;
    } cases[] = {
        {"logger = grebe\n", 168},
        {"logger = grebe\ntypebyte = D1\n", 168},
        {"logger = grebe\ntypebyte = A2\n", 168},
        {"logger = stork\n", 163},
        {"logger = stork\ntypebyte = A4\n", -1},
    };
    for (const auto& c : cases) {
        TSimLink link(c.scenario);
        int type = 0;
        EXPECT_TRUE(CLogger::DetectType(*link.ch, type)) << c.scenario;
        EXPECT_EQ(type, c.type) << c.scenario;
        // The log holds exactly one request and its acknowledgement, so a good first reply is
        // never asked for again.
        EXPECT_EQ(link.sim.Log(2), (TStrings{"pty 20 10 18 00 00 00 00 48", "pty 21 43"}));
    }
}

// Every reply carries a wrong sum: the serial channel sends the request three times and TCP only
// once. A failed detection leaves type at -1.
TEST(LgrDetect, AWrongSumIsAskedAgainOnlyOnTheSerialPort)
{
    for (bool tcp : {false, true}) {
        TSimLink link("logger = stork\nfault = X18 badsum all\n", tcp);
        int type = 0;
        EXPECT_FALSE(CLogger::DetectType(*link.ch, type));
        EXPECT_EQ(type, -1);
        const std::size_t tries = tcp ? 1 : 3;
        EXPECT_EQ(link.sim.Requests("20 10 18").size(), tries) << tcp;
        EXPECT_EQ(link.sim.Requests("21 43").size(), tries) << tcp;   // every 5-byte reply is acknowledged
    }
}

// Only the first reply is cut short. It is still acknowledged, then the request goes out again and
// the second, whole reply gives the type.
TEST(LgrDetect, AShortReplyIsAcknowledgedButNotTaken)
{
    TSimLink link("logger = stork\nfault = X18 short 1\n");
    int type = 0;
    EXPECT_TRUE(CLogger::DetectType(*link.ch, type));
    EXPECT_EQ(type, 163);
    EXPECT_EQ(link.sim.Log(4), (TStrings{"pty 20 10 18 00 00 00 00 48", "pty 21 43", "pty 20 10 18 00 00 00 00 48",
                                         "pty 21 43"}));
}

// On TCP the simulator logs the opening of the connection first. The version texts split the
// numbers differently: the Stork writes 215 as 2.15 and 103 as 1.03. The Grebe writes 23 as 2.3,
// and its boot sector 0x13 as 1.3, from the two hex digits.
TEST(LgrCommands, VersionsAndTheirTexts)
{
    TSimLink link("logger = stork\nfirmware = 215\nbootsector = 103\n", true);
    CLgrStork stork;
    int firmware = 0, boot = 0;
    ASSERT_TRUE(stork.ReadVersion(*link.ch, firmware, boot));
    EXPECT_EQ(firmware, 215);
    EXPECT_EQ(boot, 103);
    EXPECT_EQ(stork.GetFirmwareTxt(firmware), "2.15");
    EXPECT_EQ(stork.GetBootsektorTxt(boot), "1.03");
    EXPECT_EQ(link.sim.Log(3), (TStrings{"tcp1 open", "tcp1 20 10 29 00 00 00 00 59", "tcp1 21 43"}));

    CLgrGrebe grebe;
    EXPECT_EQ(grebe.GetFirmwareTxt(23), "2.3");
    EXPECT_EQ(grebe.GetBootsektorTxt(0x13), "1.3");
}

// On the data line, one device gives mode 0 and two give 1. An unknown mode byte such as C5 is
// still a successful read, with mode -1. mode starts at 99 so that an untouched value would show.
TEST(LgrCommands, Mode)
{
    const struct {
        const char* scenario;
        int mode;
    } cases[] = {
        {"mode = dl\ndevices = 48\n", 0},
        {"mode = dl\ndevices = 48 16\n", 1},
        {"mode = can\ndevices = 48\n", 2},
        {"modebyte = A2\n", 3},
        {"modebyte = C5\n", -1},
    };
    CLgrGrebe grebe;
    for (const auto& c : cases) {
        TSimLink link(std::string("logger = grebe\n") + c.scenario);
        int mode = 99;
        EXPECT_TRUE(grebe.GetMode(*link.ch, mode)) << c.scenario;
        EXPECT_EQ(mode, c.mode) << c.scenario;
    }

    // A logger that never answers 81: GetMode fails after three requests on the serial channel.
    TSimLink silent("logger = grebe\nfault = 81 drop all\n");
    int mode = 0;
    EXPECT_FALSE(grebe.GetMode(*silent.ch, mode));
    EXPECT_EQ(silent.sim.Requests("81").size(), 3u);
}

// Each setter is followed by its getter on the same link, so the simulator must keep each value
// between commands. The log at the end pins the bytes of every command, in order.
TEST(LgrCommands, SettingsAreWrittenAndReadBack)
{
    TSimLink link("logger = grebe\nmode = dl\ndevices = 48\n");
    CLgrGrebe grebe;
    CInterface& ch = *link.ch;

    int mode = 0;
    // SetMode and GetMode number the modes differently. Setting 1 sends 22 8C and reads back as
    // mode 2, the CAN mode of the Mode test; setting 0 sends 22 80.
    EXPECT_TRUE(grebe.SetMode(ch, 1));
    EXPECT_TRUE(grebe.GetMode(ch, mode));
    EXPECT_EQ(mode, 2);
    EXPECT_TRUE(grebe.SetMode(ch, 0));

    int kind = 0, value = 0;
    // Storage criterion kind 1 with 60 goes out as the byte 83, and kind 2 with 30 as 1E.
    EXPECT_TRUE(grebe.SetAbspKrit(ch, 1, 60));
    EXPECT_TRUE(grebe.GetAbspKrit(ch, kind, value));
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(value, 60);
    EXPECT_TRUE(grebe.SetAbspKrit(ch, 2, 30));
    EXPECT_TRUE(grebe.GetAbspKrit(ch, kind, value));
    EXPECT_EQ(kind, 2);
    EXPECT_EQ(value, 30);

    // Only entry 0 is set and the count is 1. The request sends 98, the count, eight node and
    // frame pairs and the sum 0x98 + 1 + 5 + 1 = 0x9F.
    CLogger::TCfgCanLog cfg;
    cfg.m_Anz = 1;
    cfg.SetNode(0, 5);
    cfg.SetFrame(0, 1);
    EXPECT_TRUE(grebe.SetCfgCanLog(ch, cfg));
    CLogger::TCfgCanLog read;
    EXPECT_TRUE(grebe.GetCfgCanLog(ch, read));
    EXPECT_EQ(read.m_Anz, 1);
    EXPECT_EQ(read.GetNode(0), 5);
    EXPECT_EQ(read.GetFrame(0), 1);

    {
        // Mode 2 and criterion kind 3 have no byte, so both calls must raise an assertion and
        // return false. They send nothing: in the log, 97 is followed directly by AF.
        TExpectAsserts expect;
        EXPECT_FALSE(grebe.SetMode(ch, 2));
        EXPECT_FALSE(grebe.SetAbspKrit(ch, 3, 60));
        EXPECT_EQ(expect.Count(), 2);
    }
    EXPECT_TRUE(grebe.DeleteLoggedData(ch));

    EXPECT_EQ(link.sim.Log(10), (TStrings{"pty 22 8C", "pty 81", "pty 22 80", "pty 96 83", "pty 95", "pty 96 1E",
                                          "pty 95",
                                          "pty 98 01 05 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 9F",
                                          "pty 97", "pty AF"}));
}

// The reply names nine entries: GetCfgCanLog treats it as a failed reply, asks three times in all,
// then returns false.
TEST(LgrCommands, ADamagedCanConfigurationIsRefused)
{
    // A count beyond the eight entries would index past them.
    TSimLink link("logger = grebe\nmode = can\ndevices = 48\ncan.count = 9\n");
    CLgrGrebe grebe;
    CLogger::TCfgCanLog cfg;
    EXPECT_FALSE(grebe.GetCfgCanLog(*link.ch, cfg));
    EXPECT_EQ(link.sim.Requests("97").size(), 3u);
}

// Reads current values three ways: one data-line device, two data-line devices, and one device
// chosen by index on the CAN bus. The Wren values match wrenRules, unit code 9 with 100 to 103 and
// the first digital value set, so CurrentBlock can produce the expected bytes.
TEST(LgrCurrentValues, OneTwoAndCanDevices)
{
    CLgrGrebe grebe;
    std::unique_ptr<CDevice> finch(CDevice::Create(48)), wren(CDevice::Create(16));
    TMesswerte wrenValues(4, 2);
    for (int k = 0; k < 4; ++k)
        wrenValues.m_Analog[k] = TMesswAnalog(TEinheit(9), 100 + k);
    wrenValues.m_Digital[0] = TMesswDigital(1, true);
    const std::string wrenRules = "dev2.ana = 9:100 9:101 9:102 9:103\ndev2.dig = 1 0\n";
    int wait = -1;
    {
        TSimLink link(std::string("logger = grebe\nmode = dl\ndevices = 48\ncurrent = 5\n") + FinchRules());
        TByteArray values(finch->GetLoggerMesswSize());
        // Result 0 with wait 0: the block is filled at once. In the next test, result 0 with wait
        // 10 leaves it untouched.
        EXPECT_EQ(grebe.ReadAktMessw1Dev(*link.ch, values, *finch, wait), 0);
        EXPECT_EQ(wait, 0);
        EXPECT_EQ(values, CurrentBlock(48, FinchValues(5)));
        TByteArray wrenBuffer(wren->GetLoggerMesswSize());
        // Asking with a device of another type than the one logged returns 4.
        EXPECT_EQ(grebe.ReadAktMessw1Dev(*link.ch, wrenBuffer, *wren, wait), 4);
    }
    {
        TSimLink link(std::string("logger = grebe\nmode = dl\ndevices = 48 16\ncurrent = 3\n") + FinchRules() + wrenRules);
        TByteArray values1(finch->GetLoggerMesswSize()), values2(wren->GetLoggerMesswSize());
        EXPECT_EQ(grebe.ReadAktMessw2Dev(*link.ch, values1, *finch, values2, *wren, wait), 0);
        EXPECT_EQ(values1, CurrentBlock(48, FinchValues(3)));
        EXPECT_EQ(values2, CurrentBlock(16, wrenValues));
        // Passing the Finch as the second device, where the logger has the Wren, also returns 4.
        EXPECT_EQ(grebe.ReadAktMessw2Dev(*link.ch, values1, *finch, values2, *finch, wait), 4);
    }
    {
        TSimLink link("logger = grebe\nmode = can\ndevices = 48 16\n" + wrenRules);
        TByteArray values(wren->GetLoggerMesswSize());
        // Index 1 goes out as AB 02, the index plus one; index 2 in the next test goes out as AB
        // 03.
        EXPECT_EQ(grebe.ReadAktMesswCanDev(*link.ch, 1, values, *wren, wait), 0);
        EXPECT_EQ(values, CurrentBlock(16, wrenValues));
        EXPECT_EQ(link.sim.Log(1), TStrings{"pty AB 02"});
    }
}

// With no values ready, the call returns 0, sets wait to 10 and leaves the buffer as it was; the
// 5A placed in its first byte checks that. A busy logger passes on its own wait, here 5.
TEST(LgrCurrentValues, NoValuesBusyAndFaults)
{
    CLgrGrebe grebe;
    std::unique_ptr<CDevice> finch(CDevice::Create(48));
    TByteArray values(finch->GetLoggerMesswSize());
    const TByteArray untouched = values;
    int wait = -1;
    {
        TSimLink link("logger = grebe\nmode = dl\ndevices = 48\ncurrent.none = 1\n");
        values[0] = 0x5A;
        EXPECT_EQ(grebe.ReadAktMessw1Dev(*link.ch, values, *finch, wait), 0);
        EXPECT_EQ(wait, 10);
        EXPECT_EQ(values[0], 0x5A);
    }
    {
        TSimLink link("logger = grebe\nmode = can\ndevices = 48 48 48\ncurrent.busy = 5\n");
        EXPECT_EQ(grebe.ReadAktMesswCanDev(*link.ch, 2, values, *finch, wait), 0);
        EXPECT_EQ(wait, 5);
        EXPECT_EQ(link.sim.Log(1), TStrings{"pty AB 03"});
    }
    const struct {
        const char* fault;
        int result;
    } faults[] = {{"drop", 1}, {"short", 2}, {"badsum", 3}};
    // Each fault has its own result: a lost reply gives 1, a short one 2, and a wrong sum 3.
    for (const auto& f : faults) {
        TSimLink link(std::string("logger = grebe\nmode = dl\ndevices = 48\nfault = AB ") + f.fault + " all\n");
        EXPECT_EQ(grebe.ReadAktMessw1Dev(*link.ch, values, *finch, wait), f.result) << f.fault;
        // Sent once, whatever the channel's number of tries.
        EXPECT_EQ(link.sim.Requests("AB").size(), 1u) << f.fault;
    }
}

TEST(LgrStork, CanNodeAndNetworkSettings)
{
    TSimLink link("logger = stork\nnode = 7\nip = 10.1.2.3\nhttpport = 8080\nqvport = 4001\nstorknr = 12\n", true);
    CInterface& ch = *link.ch;
    int node = 0;
    ASSERT_TRUE(CLgrStork::GetCanKnoten(ch, node));
    EXPECT_EQ(node, 7);
    EXPECT_TRUE(CLgrStork::SetCanKnoten(ch, 62));
    EXPECT_TRUE(CLgrStork::GetCanKnoten(ch, node));
    EXPECT_EQ(node, 62);

    CLgrStork::TCfgEthernet cfg;
    ASSERT_TRUE(CLgrStork::GetCfgEthernet(ch, cfg));
    EXPECT_EQ(cfg.m_IP[0], 10);
    EXPECT_EQ(cfg.m_IP[3], 3);
    EXPECT_EQ(cfg.m_HttpPort, 8080);
    EXPECT_EQ(cfg.m_QvPort, 4001);
    EXPECT_EQ(cfg.m_StorkNr, 12);
    const int ip[4] = {192, 168, 0, 10};
    // Only the IP and the HTTP port change. The other fields keep what GetCfgEthernet read, so
    // SetCfgEthernet sends them back as they were.
    std::copy(ip, ip + 4, cfg.m_IP);
    cfg.m_HttpPort = 80;
    EXPECT_TRUE(CLgrStork::SetCfgEthernet(ch, cfg));
    CLgrStork::TCfgEthernet back;
    ASSERT_TRUE(CLgrStork::GetCfgEthernet(ch, back));
    EXPECT_EQ(back.m_IP[0], 192);
    EXPECT_EQ(back.m_IP[3], 10);
    EXPECT_EQ(back.m_HttpPort, 80);

    const TStrings log = link.sim.Log(13);
    ASSERT_GE(log.size(), 13u);
    // Setting node 62 sends 20 10 32 3E 00 00 00 A0, as 0x20 + 0x10 + 0x32 + 0x3E = 0xA0.
    EXPECT_EQ(log[3], "tcp1 20 10 32 3E 00 00 00 A0");
    EXPECT_EQ(log[9], "tcp1 20 10 34 00 00 00 00 64");
    EXPECT_EQ(log[10].substr(0, 31), "tcp1 0A 00 A8 C0 00 FF FF FF 01");
    // Byte 13 starts after the 5 characters of the tag and 13 bytes of 3 characters each. The HTTP
    // port 80 goes out low byte first, as 50 00.
    EXPECT_EQ(log[10].substr(5 + 13 * 3, 5), "50 00");
}

// The Grebe never replies to extended command 31, so GetCanKnoten fails after three serial
// requests.
TEST(LgrStork, AGrebeDoesNotAnswerTheStorkCommands)
{
    TSimLink link("logger = grebe\n");
    int node = 0;
    EXPECT_FALSE(CLgrStork::GetCanKnoten(*link.ch, node));
    EXPECT_EQ(link.sim.Requests("20 10 31").size(), 3u);
}

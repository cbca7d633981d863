// The logging header and the memory read-out of the Grebe and Stork loggers, against
// the logger simulator.
#include "bytearray.h"
#include "cfgbasestest.h"
#include "devlist.h"
#include "einheit.h"
#include "lgrgrebe.h"
#include "loggeddata.h"
#include "loggersim.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>

namespace {

using TStrings = std::vector<std::string>;

// Progress callback for ReadoutLoggedData. obj is the TProgressLog passed beside it, and each call
// is kept as a done and total pair. kind must be 0 on every call here, and the function returns 0
// each time.
struct TProgressLog {
    std::vector<std::pair<int, int>> calls;
    static int Record(void* obj, int done, int total, int kind)
    {
        EXPECT_EQ(kind, 0);
        static_cast<TProgressLog*>(obj)->calls.emplace_back(done, total);
        return 0;
    }
};

// Holds the outputs of one read-out. result and counter start at -1, so a call that never sets
// them shows.
struct TReadout {
    int result = -1;
    int counter = -1;
    TLoggedData data;
    TProgressLog progress;
};

// Reads the whole memory through a CLgrStork object, using the device list built from types. The
// data is initialised first, and progress goes to r.progress.
void ReadOut(CInterface& ch, const std::vector<int>& types, TReadout& r)
{
    CLgrStork logger;
    r.data.Init();
    r.result = logger.ReadoutLoggedData(ch, r.data, r.counter, *DevicesOf(types), &r.progress, TProgressLog::Record);
}

// Number of records asked for by each logged block request.
std::vector<int> BlockSizes(const TLoggerSim& sim)
{
    // Block requests are logged as AC, three address bytes, the count and the sum, so characters
    // 12 and 13 are the count in hex: AC 00 04 00 08 B8 gives 8.
    std::vector<int> sizes;
    for (const std::string& req : sim.Requests("AC"))
        sizes.push_back(std::stoi(req.substr(12, 2), nullptr, 16));
    return sizes;
}

// Requests of each connection, by the tag the simulator gives it, once the log has
// minLines lines.
std::map<std::string, int> RequestsByTag(const TLoggerSim& sim, const std::string& prefix, std::size_t minLines = 0)
{
    // Each log line starts with the tag of its connection and a blank. Lines whose text after the
    // blank begins with prefix are counted under that tag, so tcp2 AC 00 ... adds one to tcp2 for
    // the prefix AC.
    std::map<std::string, int> n;
    for (const std::string& line : sim.Log(minLines)) {
        const auto blank = line.find(' ');
        if (line.compare(blank + 1, prefix.size(), prefix) == 0)
            ++n[line.substr(0, blank)];
    }
    return n;
}

// Forty Finch records, with counters 1000, 1006, and so on up to 1234.
const char Finch40[] = "logger = stork\nmode = dl\ndevices = 48\nrecords = 40\ncounter.first = 1000\n"
                       "counter.step = 6\n";

} // namespace

TEST(LgrReadout, RecordsDecodeToTheScenarioValues)
{
    // The serial line asks for all 40 records in one block. TCP takes at most 32, then the
    // remaining 8 from position 32 × 16 = 0x200, whose address 0x400 goes out as 00 04 00. AA
    // comes first and AD after the last block.
    for (bool tcp : {false, true}) {
        TSimLink link(Finch40 + FinchRules(), tcp);
        TReadout r;
        ReadOut(*link.ch, {48}, r);
        ASSERT_EQ(r.result, 0) << tcp;
        // The returned counter is one step past the last record: 1000 + 40 × 6 = 1240, while the
        // last record holds 1234.
        EXPECT_EQ(r.counter, 1000 + 40 * 6);
        ASSERT_EQ(r.data.AnzZeitp(), 40);
        ASSERT_EQ(r.data.m_InfoArr.size(), 1u);
        const TLoggedDevInfoBlock& info = *r.data.m_InfoArr[0];
        ASSERT_EQ(info.size(), 1u);
        EXPECT_EQ(info[0].m_DevID, 48);
        EXPECT_EQ(info[0].AnzAnalog(), 3);
        for (int i = 0; i < 40; ++i) {
            const TLoggedZeitp& zp = r.data.m_ZpArr[i];
            EXPECT_EQ(zp.m_pInfo, &info);
            EXPECT_EQ(zp.m_Counter, 1000 + 6 * i);
            EXPECT_EQ(ValuesText(zp.m_Messw[0]), ValuesText(FinchValues(i))) << i;
            EXPECT_FALSE(zp.m_Datum.IsValid());   // no clock: the read-out engine dates them
        }
        if (tcp) {
            EXPECT_EQ(link.sim.Requests("A"), (TStrings{"AA", "AC 00 00 00 20 CC", "AC 00 04 00 08 B8", "AD"}));
            // On TCP, progress is reported once before the first block and once after each of the
            // two blocks.
            EXPECT_EQ(r.progress.calls, (std::vector<std::pair<int, int>>{{0, 40}, {32, 40}, {40, 40}}));
        } else {
            EXPECT_EQ(link.sim.Requests("A"), (TStrings{"AA", "AC 00 00 00 28 D4", "AD"}));
        }
    }
}

TEST(LgrReadout, AWrappedRingIsReadFromItsOldestRecord)
{
    // Every slot is used; the oldest record is in slot 32760 of 32768.
    const std::string scenario = "logger = stork\nmode = dl\ndevices = 48\nrecords = full\noldest = 32760\n"
                                 "counter.first = 10\ncounter.step = 1\n" + FinchRules();
    for (bool tcp : {false, true}) {
        TSimLink link(scenario, tcp);
        TReadout r;
        ReadOut(*link.ch, {48}, r);
        ASSERT_EQ(r.result, 0);
        ASSERT_EQ(r.data.AnzZeitp(), 32768);
        for (int i : {0, 7, 8, 1000, 32767}) {
            EXPECT_EQ(r.data.m_ZpArr[i].m_Counter, 10 + i);
            EXPECT_EQ(ValuesText(r.data.m_ZpArr[i].m_Messw[0]), ValuesText(FinchValues(i))) << i;
        }
        const TStrings blocks = link.sim.Requests("AC");
        ASSERT_GE(blocks.size(), 2u);
        // Slot 32760 (address 0FFE80): its 8 slots up to the end, then from slot 0.
        EXPECT_EQ(blocks[0], "AC 80 FE 0F 08 41");
        // After the 8-record block, the serial line asks for 255 records and TCP for 32, both from
        // address 0.
        EXPECT_EQ(blocks[1], tcp ? "AC 00 00 00 20 CC" : "AC 00 00 00 FF AB");
        if (tcp) {
            // A new connection after every quarter of the memory.
            EXPECT_EQ(RequestsByTag(link.sim, "AC"),
                      (std::map<std::string, int>{{"tcp1", 257}, {"tcp2", 256}, {"tcp3", 256}, {"tcp4", 256}}));
            EXPECT_EQ(link.sim.Requests("AA").size(), 1u);
        } else {
            // Serial: the 8-record block, then 32760 records in blocks of 255. That rounds up to
            // 129 blocks, 130 in all.
            EXPECT_EQ(blocks.size(), 1 + (32760 + 254) / 255u);
        }
    }
}

TEST(LgrReadout, RecordLayoutsOfTwoDevicesAndOfTheCanBus)
{
    // Data line with two devices: Osprey (clock) and Finch, counter between their
    // frames. CAN bus: counter first, then the frames.
    const std::string rules = "dev1.ana = 9:215+1 9:-40\ndev1.dig = 1 t\n" + FinchRules(2) +
                              "records = 12\ncounter.first = 500\ncounter.step = 6\n"
                              "interruption = 5 100 30\nclock = 2024-03-30 23:58:00\n";
    const struct {
        const char* mode;
        bool tcp;
    } cases[] = {{"logger = stork\nmode = dl\ndevices = 128 48\n", false}, {"logger = stork\nmode = can\ndevices = 128 48\n", true}};
    for (const auto& c : cases) {
        // The data-line case runs on the serial line and the CAN case on TCP; both must decode to
        // the same values.
        TSimLink link(c.mode + rules, c.tcp);
        TReadout r;
        ReadOut(*link.ch, {128, 48}, r);
        ASSERT_EQ(r.result, 0) << c.mode;
        ASSERT_EQ(r.data.AnzZeitp(), 12);
        for (int i = 0; i < 12; ++i) {
            const TLoggedZeitp& zp = r.data.m_ZpArr[i];
            // The interruption at record 5 restarts the counter at 100, so record 5 holds 100 and
            // record 11 holds 130.
            EXPECT_EQ(zp.m_Counter, i < 5 ? 500 + 6 * i : 100 + 6 * (i - 5));
            const TMesswerte& osprey = zp.m_Messw[0];
            ASSERT_EQ(osprey.AnzAnalog(), 24);
            EXPECT_EQ(osprey.m_Analog[0].m_Wert, 215 + i);
            EXPECT_EQ(osprey.m_Analog[1].m_Wert, -40);
            EXPECT_TRUE(osprey.m_Digital[0].m_Wert);
            // The second digital value alternates and is true on odd records.
            EXPECT_EQ(osprey.m_Digital[1].m_Wert, i % 2 == 1);
            EXPECT_EQ(ValuesText(zp.m_Messw[1]), ValuesText(FinchValues(i)));
            // The Osprey's clock dates the records: a minute apart, half an hour more
            // across the interruption.
            wxDateTime expect(30, wxDateTime::Mar, 2024, 23, 58);
            // Record 2 already falls on the next day, so the check spans a change of day. Record 5
            // is 5 + 30 = 35 minutes after record 0.
            expect += wxTimeSpan::Minutes(i + (i >= 5 ? 30 : 0));
            EXPECT_EQ(zp.m_Datum, TDatum(expect.GetDay(), expect.GetMonth() + 1, expect.GetYear())) << i;
            EXPECT_EQ(zp.m_Uhrzeit.m_Std, expect.GetHour()) << i;
            EXPECT_EQ(zp.m_Uhrzeit.m_Min, expect.GetMinute()) << i;
        }
    }
}

TEST(LgrReadout, FailedBlocksAreAskedAgainThenInHalves)
{
    // Good blocks in between do not reset the count of failures.
    TSimLink link(std::string(Finch40) + "records = 100\nfault = AC badsum 1-3 5\n" + FinchRules(), true);
    TReadout r;
    ReadOut(*link.ch, {48}, r);
    ASSERT_EQ(r.result, 0);
    // Requests 1 to 3 fail, and the 4th brings records 0 to 31. The failing 5th request is the
    // fourth failure, so from then on blocks hold 16 records. After 32 + 4 × 16 = 96 records, the
    // last request asks for the remaining 4.
    EXPECT_EQ(BlockSizes(link.sim), (std::vector<int>{32, 32, 32, 32, 32, 16, 16, 16, 16, 4}));
    ASSERT_EQ(r.data.AnzZeitp(), 100);
    EXPECT_EQ(ValuesText(r.data.m_ZpArr[99].m_Messw[0]), ValuesText(FinchValues(99)));

    // Never a good block: four tries at each size down to a single record.
    TSimLink failing(std::string(Finch40) + "fault = AC badsum all\n", true);
    TReadout f;
    ReadOut(*failing.ch, {48}, f);
    EXPECT_EQ(f.result, 2);
    EXPECT_EQ(f.data.AnzZeitp(), 0);
    std::vector<int> expected;
    // Four failed tries at each size halve it, through six sizes from 32 down to 1. Then the
    // read-out gives up with result 2 and keeps no records.
    for (int n : {32, 16, 8, 4, 2, 1})
        expected.insert(expected.end(), 4, n);
    EXPECT_EQ(BlockSizes(failing.sim), expected);
}

TEST(LgrReadout, LostAndShortBlocksOnTheSerialLine)
{
    TSimLink link(std::string(Finch40) + "records = 300\nfault = AC drop 2\nfault = AC short 3\n" + FinchRules());
    TReadout r;
    ReadOut(*link.ch, {48}, r);
    ASSERT_EQ(r.result, 0);
    // After 255 records, the remaining 45 are asked for three times: lost, short, then whole. Two
    // failures do not halve the size.
    EXPECT_EQ(BlockSizes(link.sim), (std::vector<int>{255, 45, 45, 45}));
    ASSERT_EQ(r.data.AnzZeitp(), 300);
    EXPECT_EQ(ValuesText(r.data.m_ZpArr[299].m_Messw[0]), ValuesText(FinchValues(299)));
}

TEST(LgrReadout, ResultsWithoutRecords)
{
    const struct {
        const char* scenario;
        std::vector<int> devices;
        int result;
    } cases[] = {
        {"mode = dl\ndevices = 48\nrecords = 0\n", {48}, 1},                     // empty memory: FF FF FF
        {"mode = dl\ndevices = 48\nrecords = 5\nend = FFFFFF\n", {48}, 1},
        {"mode = dl\ndevices = 48 16\nrecords = 5\n", {48}, 4},                 // another number of devices
        {"mode = dl\ndevices = 48\nrecords = 5\n", {16}, 5},                    // another device type
        {"mode = dl\ndevices = 48\nids = 4F\nrecords = 5\n", {48}, 5},          // a type the program does not know
        {"mode = can\nstart = 000000\nend = 0001F0\n", {}, 1},                  // no devices: nothing to divide by
        {"mode = can\ndevices = 48\nids = 48 48 48 48 48 48 48 48 48\nrecords = 5\n", std::vector<int>(8, 48), 2},
    };
    // Every case ends before any block request: result 1 for an empty memory, 4 or 5 when the list
    // does not match the header, and 2 for a header naming nine devices.
    for (const auto& c : cases) {
        TSimLink link(std::string("logger = stork\n") + c.scenario, true);
        TReadout r;
        ReadOut(*link.ch, c.devices, r);
        EXPECT_EQ(r.result, c.result) << c.scenario;
        EXPECT_EQ(r.data.AnzZeitp(), 0) << c.scenario;
        EXPECT_TRUE(link.sim.Requests("AC").empty()) << c.scenario;
    }
}

TEST(LgrReadout, AClosedConnectionEndsTheReadOut)
{
    TSimLink link(std::string(Finch40) + "records = 100\nfault = AC close 2\n", true);
    TReadout r;
    ReadOut(*link.ch, {48}, r);
    // The connection closes on the second block request: result 2, and the 32 records of the first
    // block are not kept.
    EXPECT_EQ(r.result, 2);
    EXPECT_EQ(r.data.AnzZeitp(), 0);
}

TEST(LgrReadout, ClearingEmptiesTheMemory)
{
    TSimLink link(std::string(Finch40), true);
    CLgrStork stork;
    ASSERT_TRUE(stork.DeleteLoggedData(*link.ch));
    TReadout r;
    ReadOut(*link.ch, {48}, r);
    // After DeleteLoggedData the memory reads as empty, which gives result 1.
    EXPECT_EQ(r.result, 1);
}

// The demonstration's logger is a running plant: its current values go on from the last
// record of its memory, also once a read-out has cleared it. Every heat meter stands at
// or a little above its last reading, every other value near its last.
TEST(LgrReadout, CurrentValuesGoOnFromTheLastRecordAlsoAfterAClear)
{
    TSimLink link(DemoScenario(), true);
    TReadout r;
    ReadOut(*link.ch, {128}, r);
    ASSERT_EQ(r.result, 0);
    ASSERT_GT(r.data.AnzZeitp(), 0);
    const TMesswerte last = r.data.m_ZpArr[r.data.AnzZeitp() - 1].m_Messw[0];
    const std::unique_ptr<CDevList> devs = DevicesOf({128});
    const CDevice& osprey = (*devs)[0];
    CLgrStork stork;
    for (bool cleared : {false, true}) {
        SCOPED_TRACE(cleared ? "after a clear" : "before a clear");
        if (cleared) {
            ASSERT_TRUE(stork.DeleteLoggedData(*link.ch));
            ASSERT_TRUE(link.sim.IsMemoryEmpty());
        }
        // The current-values block is turned into the record layout by GetDevMessw and decoded by
        // GetLogMessw, so it can be compared value by value with the last record read.
        TByteArray block(osprey.GetLoggerMesswSize()), record(osprey.GetLogMesswSize());
        int wait = -1;
        ASSERT_EQ(stork.ReadAktMessw1Dev(*link.ch, block, osprey, wait), 0);
        ASSERT_EQ(wait, 0);
        osprey.GetDevMessw(record, block);
        TMesswerte now(osprey.GetAnzAnalog(), osprey.GetAnzDigital());
        osprey.GetLogMessw(now, record);
        int meters = 0;
        for (int k = 0; k < last.AnzAnalog(); ++k) {
            SCOPED_TRACE(k);
            const int code = last.m_Analog[k].m_Einheit.GetCode();
            ASSERT_EQ(now.m_Analog[k].m_Einheit.GetCode(), code);
            const int was = last.m_Analog[k].m_Wert, is = now.m_Analog[k].m_Wert;
            // Values with the unit Energie01kWh count as meters: exactly two must be found, and
            // none may fall below its last reading.
            if (code == TEinheit::Energie01kWh) {
                ++meters;
                EXPECT_GE(is, was);
            }
            EXPECT_LE(std::abs(is - was), 10);   // a record's rise, in tenths or hundredths
        }
        EXPECT_EQ(meters, 2);
    }
}

TEST(LgrLoggingInfo, DevicesOfTheHeaderAndTheCanConfiguration)
{
    CLgrGrebe grebe;
    {
        // Data line: the header alone, one AA request, gives the device, with node 1 and no analog
        // names.
        TSimLink link("logger = grebe\nmode = dl\ndevices = 128\n");
        CLogger::TLoggingInfo info;
        ASSERT_TRUE(grebe.GetLoggingInfo(*link.ch, info));
        EXPECT_EQ(info.m_Mode, 0);
        ASSERT_EQ(info.AnzDev(), 1);
        EXPECT_EQ(info.m_Devs[0].DevID, 128);
        EXPECT_EQ(info.m_Devs[0].Knoten, 1);
        EXPECT_TRUE(info.m_Devs[0].m_BezAnalog.empty());
        EXPECT_EQ(link.sim.Log(1), TStrings{"pty AA"});
    }
    {
        // CAN bus: after AA the configuration is read with 97, and the nodes and frame numbers
        // come from it.
        TSimLink link("logger = grebe\nmode = can\ndevices = 48 144\ncan.nodes = 5 6\ncan.frames = 1 2\n");
        CLogger::TLoggingInfo info;
        ASSERT_TRUE(grebe.GetLoggingInfo(*link.ch, info));
        EXPECT_EQ(info.m_Mode, 1);
        ASSERT_EQ(info.AnzDev(), 2);
        EXPECT_EQ(info.m_Devs[1].DevID, 144);
        EXPECT_EQ(info.m_Devs[1].Knoten, 6);
        EXPECT_EQ(info.m_Devs[1].Datensatz, 2);
        EXPECT_EQ(link.sim.Log(2), (TStrings{"pty AA", "pty 97"}));
    }
    const char* refused[] = {
        "mode = can\ndevices = 48 144\ncan.count = 1\n",                     // configuration of another count
        "mode = can\ndevices = 48\nids = 48 48 48 48 48 48 48 48 48\n",     // more than 8 devices: damaged
    };
    // The Grebe object reads these Stork scenarios too, and refuses both.
    for (const char* scenario : refused) {
        TSimLink link(std::string("logger = stork\n") + scenario, true);
        CLogger::TLoggingInfo info;
        EXPECT_FALSE(grebe.GetLoggingInfo(*link.ch, info)) << scenario;
    }
}

TEST(LgrLoggingInfo, ABusyLoggerIsGivenTimeOnANewConnection)
{
    // After one busy answer to AA, the connection is closed, a new one is opened, and AA is asked
    // again.
    TSimLink link("logger = stork\nmode = dl\ndevices = 48\nfault = AA busy 1\n", true);
    CLgrStork stork;
    CLogger::TLoggingInfo info;
    ASSERT_TRUE(stork.GetLoggingInfo(*link.ch, info));
    EXPECT_EQ(info.m_Devs.at(0).DevID, 48);
    EXPECT_EQ(link.sim.Log(5), (TStrings{"tcp1 open", "tcp1 AA", "tcp1 close", "tcp2 open", "tcp2 AA"}));
}

TEST(LgrReadout, ThreeBusyAnswersEndIt)
{
    TSimLink link(std::string(Finch40) + "fault = AA busy all\n", true);
    TReadout r;
    ReadOut(*link.ch, {48}, r);
    // Every AA answer is busy: after three requests the read-out ends with result 2.
    EXPECT_EQ(r.result, 2);
    EXPECT_EQ(link.sim.Requests("AA").size(), 3u);
    // Reopened after every wait: open, AA and close of three connections, then a fourth.
    EXPECT_EQ(RequestsByTag(link.sim, "open", 10).size(), 4u);
}

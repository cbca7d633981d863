/*
 * Checks CLgrRaven against one shared scenario reached three ways: a simulated device over HTTP,
 * the same device through the web portal, and a copy of its SD card. ExpectInfo and ExpectReadout
 * hold the expected versions, storage criterion, device descriptions and decoded values, so each
 * channel test only opens its channel and calls both helpers. Further tests build small JSON
 * scenarios with injected faults to pin down the readout's result codes. Others check that
 * non-HTTP channels are refused, and that the factory maps both logger types to CLgrRaven.
 */
#include "loggerraven.h"

#include "bytearray.h"
#include "comport.h"
#include "device.h"
#include "datumuhrzeit.h"
#include "loggeddata.h"
#include "ravensim.h"
#include "webportal.h"

#include <gtest/gtest.h>
#include <wx/filefn.h>

#include <memory>

namespace {

// The file names carry each file's first time stamp; the records of file A start at 2024-05-01
// 00:00:00 and those of file B at 2024-05-02 10:00:00.
const char* const FileA = "/LOG/2024/data_2024_05_01_00_00_00.log";
const char* const FileB = "/LOG/2024/data_2024_05_02_10_00_00.log";

// The scenario of tools/peers/raven-scenario.json: an Osprey on the CAN bus, a Siskin on
// the data line and a Plover; file A has three generated records, file B three given
// ones of which the second has a damaged checksum.
wxString ScenarioFile()
{
    return PeerPath("raven-scenario.json");
}

// Collects every progress callback as {done, total, kind}. Record is static so it fits the plain
// function pointer the readout takes, with the collector passed back as self.
struct TProgress {
    std::vector<std::vector<int>> calls;
    static int Record(void* self, int done, int total, int kind)
    {
        static_cast<TProgress*>(self)->calls.push_back({done, total, kind});
        return 0;
    }
};

// Joins a time point's date and time into one value, so a single EXPECT_EQ compares both.
TDatumUhrzeit Zeit(const TLoggedZeitp& zp)
{
    return TDatumUhrzeit(zp.m_Datum, zp.m_Uhrzeit);
}

void ExpectInfo(CHttpPortBase& ch)
{
    // A fresh CLgrRaven on each call, so nothing read on one channel can carry over to the next.
    CLgrRaven raven;
    int fw = 0, boot = 0;
    ASSERT_TRUE(raven.ReadVersion(ch, fw, boot));
    EXPECT_EQ(raven.GetFirmwareTxt(fw), "2.10");
    EXPECT_EQ(raven.GetBootsektorTxt(boot), "1.03");
    int kind = 0, value = 0;
    ASSERT_TRUE(raven.GetAbspKrit(ch, kind, value));
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(value, 120);
    int mode = -1;
    ASSERT_TRUE(raven.GetMode(ch, mode));
    EXPECT_EQ(mode, 2);

    CLogger::TLoggingInfo info;
    // Preset to 1 and checked again afterwards: GetLoggingInfo must leave the mode as it was.
    info.m_Mode = 1;
    ASSERT_TRUE(raven.GetLoggingInfo(ch, info));
    EXPECT_EQ(info.m_Mode, 1);
    ASSERT_EQ(info.AnzDev(), 3);
    const struct {
        int devId, quelle, knoten, datensatz, nAna, nDig;
    } devs[] = {{128, 1, 1, 1, 22, 1}, {146, 0, 2, 1, 1, 5}, {144, 1, 3, 2, 2, 0}};
    for (int j = 0; j < 3; ++j) {
        const auto& d = info.m_Devs[j];
        EXPECT_EQ(d.DevID, devs[j].devId);
        EXPECT_EQ(d.LogQuelle, devs[j].quelle);
        EXPECT_EQ(d.Knoten, devs[j].knoten);
        EXPECT_EQ(d.Datensatz, devs[j].datensatz);
        EXPECT_EQ(int(d.m_BezAnalog.size()), devs[j].nAna);
        EXPECT_EQ(int(d.m_BezDigital.size()), devs[j].nDig);
    }
    EXPECT_EQ(info.m_Devs[0].m_BezAnalog[0], "Kollektor");
    EXPECT_EQ(info.m_Devs[0].m_BezAnalog[1], "");
    EXPECT_EQ(info.m_Devs[0].m_BezAnalog[21], wxString::FromUTF8("Wärme"));
    EXPECT_EQ(info.m_Devs[0].m_BezDigital[0], "Pumpe");
    EXPECT_EQ(info.m_Devs[1].m_BezDigital[4], "Klappe");
}

// Reads both files and checks every decoded value.
void ExpectReadout(CHttpPortBase& ch)
{
    CLgrRaven raven;
    // A sorted array, so FileA comes before FileB however the channel lists them.
    wxArrayString names(true);
    std::vector<int64_t> sizes;
    ASSERT_TRUE(raven.GetLoggedFilesList(ch, names, sizes, TDatum()));
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0], FileA);
    EXPECT_EQ(names[1], FileB);
    // The total of both sizes is the progress range. The second readout starts at sizes[0], so one
    // bar runs across both files.
    const int all = int(sizes[0] + sizes[1]);

    TLoggedData data;
    TProgress progress;
    ASSERT_EQ(raven.ReadoutLoggedFile(ch, data, names[0], &sizes[0], 0, all, &progress, TProgress::Record), 0);
    ASSERT_EQ(raven.ReadoutLoggedFile(ch, data, names[1], &sizes[1], int(sizes[0]), all, &progress, TProgress::Record), 0);
    // At least one report at the start and one at the end of each file; the first says 0 of all
    // and the last says all of all.
    ASSERT_GE(progress.calls.size(), 4u);
    EXPECT_EQ(progress.calls.front(), (std::vector<int>{0, all, 1}));
    EXPECT_EQ(progress.calls.back(), (std::vector<int>{all, all, 1}));

    // One block per file, with the models' numbers of values and the logger's names
    // where the model takes them (not the Plover's).
    ASSERT_EQ(data.m_InfoArr.size(), 2u);
    const TLoggedDevInfoBlock& block = *data.m_InfoArr[0];
    ASSERT_EQ(block.size(), 3u);
    EXPECT_EQ(block[0].m_DevID, 128);
    // The block takes the model's counts (24 analog, 13 digital), not the 22 names the logging
    // info listed; the extra entries are still filled.
    EXPECT_EQ(block[0].AnzAnalog(), 24);
    EXPECT_EQ(block[0].AnzDigital(), 13);
    EXPECT_EQ(block[0].m_BezAnalog[21], wxString::FromUTF8("Wärme"));
    EXPECT_EQ(block[0].m_BezAnalog[20], "Leistung");
    EXPECT_EQ(block[0].m_BezDigital[0], "Pumpe");
    EXPECT_EQ(block[1].m_DevID, 146);
    EXPECT_EQ(block[1].AnzAnalog(), 1);
    EXPECT_EQ(block[1].AnzDigital(), 5);
    EXPECT_EQ(block[1].m_BezAnalog[0], "Brenner");
    EXPECT_EQ(block[2].m_DevID, 144);
    EXPECT_EQ(block[2].AnzAnalog(), 24);
    // The Plover's block keeps the model's 24 values, but its names stay empty because they are
    // not taken from the logger.
    EXPECT_EQ(block[2].m_BezAnalog[1], "");

    // Three records per file, and the damaged one in file B is counted too.
    ASSERT_EQ(data.AnzZeitp(), 6);
    for (int k = 0; k < 3; ++k) {
        const TLoggedZeitp& zp = data.m_ZpArr[k];
        EXPECT_EQ(zp.m_pInfo, data.m_InfoArr[0].get());
        // File A's records are one minute apart: k = 2 gives 00:02:00.
        EXPECT_EQ(Zeit(zp), TDatumUhrzeit(TDatum(1, 5, 2024), TUhrzeit(0, k, 0))) << k;
        const TMesswerte& osprey = zp.m_Messw[0];
        EXPECT_EQ(osprey.m_Analog[0].m_Wert, 250 + 10 * k);
        EXPECT_EQ(osprey.m_Analog[0].m_Einheit.GetCode(), 9);
        EXPECT_EQ(osprey.m_Analog[15].m_Wert, 65000 + 100 * k);
        EXPECT_EQ(osprey.m_Analog[15].m_Einheit.GetCode(), 45);
        // For k = 1 this is 1234 + 60000 = 61234.
        EXPECT_EQ(osprey.m_Analog[21].m_Wert, 1234 + (5 + k) * 10000);
        EXPECT_EQ(osprey.m_Analog[21].m_Einheit.GetCode(), 35);
        EXPECT_EQ(osprey.m_Analog[20].m_Wert, 100000 - k);
        EXPECT_EQ(osprey.m_Analog[20].m_Einheit.GetCode(), 32);
        // The Osprey's first digital value is off only in the first record; the Siskin's fifth
        // (below) is off only in the second.
        EXPECT_EQ(osprey.m_Digital[0].m_Wert, k != 0);
        EXPECT_EQ(osprey.m_Digital[0].m_Einheit, 1);
        const TMesswerte& siskin = zp.m_Messw[1];
        EXPECT_EQ(siskin.m_Analog[0].m_Wert, -70000 + k);
        EXPECT_EQ(siskin.m_Analog[0].m_Einheit.GetCode(), 54);
        EXPECT_EQ(siskin.m_Digital[4].m_Wert, k != 1);
        EXPECT_EQ(siskin.m_Digital[4].m_Einheit, 66);
        EXPECT_EQ(zp.m_Messw[2].m_Analog[1].m_Wert, 800 + k);
        EXPECT_EQ(zp.m_Messw[2].m_Analog[1].m_Einheit.GetCode(), 12);
    }

    const TLoggedZeitp& hot = data.m_ZpArr[3];
    EXPECT_EQ(hot.m_pInfo, data.m_InfoArr[1].get());
    EXPECT_EQ(Zeit(hot), TDatumUhrzeit(TDatum(2, 5, 2024), TUhrzeit(10, 0, 0)));
    EXPECT_EQ(hot.m_Messw[0].m_Analog[0].m_Wert, 32767);
    // The damaged record stays a time point with the zero date and no values.
    const TLoggedZeitp& damaged = data.m_ZpArr[4];
    EXPECT_EQ(Zeit(damaged), TDatumUhrzeit());
    EXPECT_EQ(damaged.m_Messw[0].m_Analog[0].m_Wert, 0);
    const TLoggedZeitp& cold = data.m_ZpArr[5];
    EXPECT_EQ(Zeit(cold), TDatumUhrzeit(TDatum(2, 5, 2024), TUhrzeit(10, 2, 0)));
    // The given records of file B carry edge values; the test pins down exactly what the decoder
    // yields for each of them.
    EXPECT_EQ(cold.m_Messw[0].m_Analog[0].m_Wert, -9999);
    EXPECT_EQ(cold.m_Messw[0].m_Analog[15].m_Wert, 65535);
    EXPECT_EQ(cold.m_Messw[0].m_Analog[21].m_Wert, INT32_MAX);
    EXPECT_EQ(cold.m_Messw[0].m_Analog[20].m_Wert, -5);
    EXPECT_EQ(cold.m_Messw[1].m_Analog[0].m_Wert, INT32_MAX);
    EXPECT_EQ(cold.m_Messw[2].m_Analog[1].m_Wert, -1);
}

// Reads a single file with a listed size of 0, offset and total 0, and no progress callback.
int Readout(CHttpPortBase& ch, const char* path, TLoggedData& data)
{
    int64_t size = 0;
    return CLgrRaven().ReadoutLoggedFile(ch, data, path, &size, 0, 0, nullptr, nullptr);
}

// A scenario with one Osprey value and one data file, and more JSON members.
std::string OneFile(const std::string& file, const std::string& more = "")
{
    // The more text goes in just before the closing brace, so it must begin with a comma.
    return R"({"devices": [{"type": 128, "values": [{"channel": 0, "size": 2, "base": 7}]}], "files": [)" + file +
           "]" + more + "}";
}

} // namespace

TEST(LgrRaven, DeviceOverHttp)
{
    const TRavenScenario scenario(ReadText(ScenarioFile()));
    TRavenDevice device(scenario);
    auto ch = device.Channel();
    ASSERT_TRUE(ch->Open());
    int type = 0;
    ASSERT_TRUE(CLogger::DetectType(*ch, type));
    // The simulated device reports type 164; the SD card copy below reports 135.
    EXPECT_EQ(type, 164);
    ExpectInfo(*ch);
    ExpectReadout(*ch);

    EXPECT_TRUE(CLgrRaven().DeleteLoggedData(*ch));
    // Deleting must reach the simulator: it prints CLEAR, and the last path it served was the
    // clear request.
    ASSERT_TRUE(device.Peer().Process().WaitLine("CLEAR"));
    EXPECT_EQ(device.Paths().back(), "/LOG/clear.log");
    // The simulator has cleared its files.
    wxArrayString names;
    std::vector<int64_t> sizes;
    ASSERT_TRUE(CLgrRaven().GetLoggedFilesList(*ch, names, sizes, TDatum()));
    EXPECT_TRUE(names.empty());
}

TEST(LgrRaven, DeviceThroughThePortal)
{
    const TRavenScenario scenario(ReadText(ScenarioFile()));
    TRavenPortal portal(scenario);
    // The portal channel is opened by the device id; on failure the channel's error text is
    // printed.
    CHttpPortWebPortal ch("ABC123");
    ASSERT_TRUE(ch.Open()) << ch.GetErrTxt();
    ExpectInfo(ch);
    ExpectReadout(ch);
    EXPECT_TRUE(CLgrRaven().DeleteLoggedData(ch));
    ASSERT_TRUE(portal.Peer().Process().WaitLine("CLEAR"));
    // Through the portal the same request carries the /webi prefix.
    EXPECT_EQ(RequestPaths(portal.Peer().Requests()).back(), "/webi/LOG/clear.log");
}

TEST(LgrRaven, SdCardCopy)
{
    const TRavenScenario scenario(ReadText(ScenarioFile()));
    const wxString sd = scenario.BuildSdCard();
    // A non-data file in the data folder; after the delete it and infoh.log must remain, while
    // both data files are gone.
    WriteBytes(sd + "/LOG/2024/notes.txt", {1});
    CHttpPortSdCard ch(sd);
    ASSERT_TRUE(ch.Open());
    int type = 0;
    ASSERT_TRUE(CLogger::DetectType(ch, type));
    EXPECT_EQ(type, 135);
    ExpectInfo(ch);
    ExpectReadout(ch);
    EXPECT_TRUE(CLgrRaven().DeleteLoggedData(ch));
    EXPECT_FALSE(wxFileExists(sd + FileA));
    EXPECT_FALSE(wxFileExists(sd + FileB));
    EXPECT_TRUE(wxFileExists(sd + "/LOG/2024/notes.txt"));
    EXPECT_TRUE(wxFileExists(sd + "/LOG/infoh.log"));
}

TEST(LgrRaven, DamagedFiles)
{
    const std::string file = R"({"start": "2024-05-01 00:00:00", "count": 2})";
    // Head 10 bytes, counts 4, one description 80, 4 further bytes; a record 2 + 14 bytes.
    const struct {
        // The sizes in the comment above add up to a 98-byte header (10 + 4 + 80 + 4). Each record
        // is 16 bytes (2 value bytes + 14 frame), so the full file is 130 bytes.
        std::string json;
        int result;
        int zeitp;
    } cases[] = {
        {OneFile(file), 0, 2},
        {OneFile(file, R"(, "faults": {"cut": [{"file": 0, "drop": 1}]})"), 0, 1},
        {OneFile(file, R"(, "faults": {"cut": [{"file": 0, "keep": 98}]})"), 0, 0},
        {OneFile(file, R"(, "faults": {"cut": [{"file": 0, "keep": 97}]})"), 3, 0},
        {OneFile(file, R"(, "faults": {"cut": [{"file": 0, "keep": 0}]})"), 3, 0},
        {OneFile(R"({"start": "2024-05-01 00:00:00", "count": 2, "devices": []})"), 3, 0},
        {OneFile(R"({"start": "2024-05-01 00:00:00", "count": 2, "devices": [{"type": 200, "values": [{"channel": 0}]}]})"),
         6, 0},
        {OneFile(R"({"start": "2024-05-01 00:00:00", "count": 2, "devices": [{"type": 128, "values": [{"channel": 0}]}, {"type": 128, "node": 2, "values": [{"channel": 0}]}, {"type": 3, "node": 9, "values": [{"channel": 0}]}]})"),
         6, 0},
        {OneFile(R"({"start": "2024-05-01 00:00:00", "count": 2, "devices": [{"type": 128, "values": [{"channel": 0}, {"channel": 1}]}]})",
                 R"(, "faults": {"type_clash": true})"),
         3, 0},
    };
    // Expected outcomes: the intact file gives 0 and two time points. Dropping one byte loses the
    // last record, leaving one. Keeping exactly 98 bytes leaves the header with no records, which
    // gives 0. Keeping 97 or 0 bytes, or listing no devices, gives 3. Type 200, or the
    // three-device list, gives 6. A type clash gives 3.
    for (const auto& c : cases) {
        const TRavenScenario scenario(c.json);
        CHttpPortSdCard ch(scenario.BuildSdCard());
        TLoggedData data;
        EXPECT_EQ(Readout(ch, "/LOG/2024/data_2024_05_01_00_00_00.log", data), c.result) << c.json;
        EXPECT_EQ(data.AnzZeitp(), c.zeitp) << c.json;
    }
    // Shorter than listed, also where the list gave more than 2 GiB.
    const TRavenScenario scenario(OneFile(file));
    CHttpPortSdCard ch(scenario.BuildSdCard());
    // 1 MiB and 3 GiB are both far above the real size, and the second does not fit in 32 bits.
    // The file is shorter than listed either way, so both must end in rdDateiFehler.
    for (const int64_t listed : {int64_t(1) << 20, int64_t(3) << 30}) {
        int64_t size = listed;
        TLoggedData data;
        EXPECT_EQ(CLgrRaven().ReadoutLoggedFile(ch, data, "/LOG/2024/data_2024_05_01_00_00_00.log", &size, 0, 0,
                                                nullptr, nullptr),
                  CLogger::rdDateiFehler)
            << listed;
    }
}

TEST(LgrRaven, InfoTextFaults)
{
    // A device-type clash fails everything that reads the descriptions, not the
    // versions or the storage criterion of the lines before them.
    const TRavenScenario clash(OneFile(R"({"start": "2024-05-01 00:00:00", "count": 1})",
                                       R"(, "faults": {"type_clash": true})"));
    TRavenDevice device(clash);
    auto ch = device.Channel();
    ASSERT_TRUE(ch->Open());
    CLgrRaven raven;
    int a = 0, b = 0;
    CLogger::TLoggingInfo info;
    wxArrayString names;
    std::vector<int64_t> sizes;
    EXPECT_TRUE(raven.ReadVersion(*ch, a, b));
    ASSERT_TRUE(raven.GetAbspKrit(*ch, a, b));
    EXPECT_EQ(a, 1);
    // This scenario's criterion is 1 and 60, read from the lines before the descriptions.
    EXPECT_EQ(b, 60);
    EXPECT_FALSE(raven.GetLoggingInfo(*ch, info));
    EXPECT_FALSE(raven.GetLoggedFilesList(*ch, names, sizes, TDatum()));

    // No descriptions: one default device.
    const TRavenScenario empty(R"({"mark": 7, "devices": []})");
    CHttpPortSdCard sd(empty.BuildSdCard());
    ASSERT_TRUE(sd.Open());
    // With the mark set to 7, the version still reads, but the logging info is refused. The
    // scenario without a mark (sdNone) gives the one default device.
    EXPECT_TRUE(raven.ReadVersion(sd, a, b));
    EXPECT_FALSE(raven.GetLoggingInfo(sd, info));
    // Without the descriptions block the three lines still give the criterion.
    CHttpPortSdCard bare(empty.BuildSdCard("bare"));
    ASSERT_TRUE(bare.Open());
    const std::string lines = "Raven\r\n210 103 200\r\nstorekrit: 90\r\n";
    // Replaces the channel's buffer after Open with three text lines only; the criterion 90 comes
    // from the third of them.
    bare.GetBuffer().SetSize(0);
    bare.GetBuffer().Append(lines.data(), static_cast<unsigned int>(lines.size()));
    ASSERT_TRUE(raven.GetAbspKrit(bare, a, b));
    EXPECT_EQ(b, 90);
    const TRavenScenario none(R"({"devices": []})");
    CHttpPortSdCard sdNone(none.BuildSdCard());
    ASSERT_TRUE(sdNone.Open());
    // Three devices beforehand show that GetLoggingInfo resets the count to the single default
    // device.
    info.SetAnzDev(3);
    ASSERT_TRUE(raven.GetLoggingInfo(sdNone, info));
    ASSERT_EQ(info.AnzDev(), 1);
    EXPECT_EQ(info.m_Devs[0].DevID, -1);
    EXPECT_EQ(info.m_Devs[0].Knoten, 1);
    EXPECT_TRUE(info.m_Devs[0].m_BezAnalog.empty());
}

TEST(LgrRaven, OnlyHttpStyleChannelsAndDataFilePaths)
{
    CLgrRaven raven;
    // A serial port, never opened; each call must refuse it without touching the line.
    CComPort com(0);
    int a = 0, b = 0;
    CLogger::TLoggingInfo info;
    wxArrayString names;
    names.Add("x");
    std::vector<int64_t> sizes{1};
    TLoggedData data;
    EXPECT_FALSE(raven.ReadVersion(com, a, b));
    EXPECT_FALSE(raven.GetMode(com, a));
    EXPECT_FALSE(raven.GetAbspKrit(com, a, b));
    EXPECT_FALSE(raven.GetLoggingInfo(com, info));
    EXPECT_FALSE(raven.GetLoggedFilesList(com, names, sizes, TDatum()));
    // The list outputs are cleared even when the call fails.
    EXPECT_TRUE(names.empty() && sizes.empty());
    EXPECT_EQ(raven.ReadoutLoggedFile(com, data, FileA, nullptr, 0, 0, nullptr, nullptr), 2);
    EXPECT_FALSE(raven.DeleteLoggedData(com));
    EXPECT_FALSE(raven.SetMode(com, 1));
    EXPECT_FALSE(raven.SetAbspKrit(com, 1, 60));
    TByteArray values;
    // For the live values the refusal shows as result 1, while ReadoutLoggedFile gives 2.
    EXPECT_EQ(raven.ReadAktMessw1Dev(com, values, *std::unique_ptr<CDevice>(CDevice::Create(48)), a), 1);

    // A file that the device cannot give, and a path that is no data file: 2, and
    // nothing is requested for the latter.
    const TRavenScenario scenario(OneFile(R"({"start": "2024-05-01 00:00:00", "count": 1})"));
    TRavenDevice device(scenario);
    auto ch = device.Channel();
    EXPECT_EQ(Readout(*ch, "/LOG/2024/data_2024_05_09_00_00_00.log", data), 2);
    EXPECT_EQ(Readout(*ch, "@evil.example/LOG/2024/data_2024_05_01_00_00_00.log", data), 2);
    EXPECT_EQ(Readout(*ch, "/LOG/infoh.log", data), 2);
    // Only the missing data file was requested; the other two paths were turned down before any
    // request.
    EXPECT_EQ(device.Paths(1), std::vector<std::string>{"/LOG/2024/data_2024_05_09_00_00_00.log"});
}

TEST(LgrRaven, LoggerFactoryAndTypes)
{
    for (int type : {135, 164}) {
        std::unique_ptr<CLogger> logger(CLogger::Create(type));
        ASSERT_NE(dynamic_cast<CLgrRaven*>(logger.get()), nullptr) << type;
        EXPECT_TRUE(logger->HasLoggedFiles());
        EXPECT_TRUE(logger->HasLgrRTC());
        EXPECT_TRUE(logger->HasDevLogQuelle());
        // Both types share one implementation and its capabilities, with a 10000 ms time tick.
        EXPECT_EQ(logger->GetZeitTickMs(), 10000);
    }
}

/*
 * Tests for converting old monthly log files into the per-day files under LogX. The ConvertTest
 * fixture builds a temporary data folder: WriteSetup stores a Setup.xml listing device codes, and
 * WriteMonth writes monthly files one record at a time. Convert runs CLogFileOldConverter with a
 * fixed clock and logs every progress callback in m_Calls. Days, ReadDay and Zeiten then read the
 * written day files back. Each test compares dates, frame times, values, the error texts in
 * m_Errors and the callback positions; the last tests cover counting, the run over all customers
 * with its report, and the startup check.
 */
#include "asserts.h"
#include "device.h"
#include "frameencoder.h"
#include "kunden.h"
#include "logfile.h"
#include "logfilename.h"
#include "filelock.h"
#include "kundelock.h"
#include "logfileoldconv.h"
#include "logfileoldconvrun.h"
#include "scriptedinteraction.h"
#include "loggeddata.h"
#include "oldlogfile.h"
#include "setupfile.h"
#include "testfiles.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include <memory>
#include <utility>

namespace {

constexpr int Finch = 48;   // 3 temperatures, 1 output; 'U' files of 18-byte records
constexpr int Wren = 16;    // 4 temperatures, 2 outputs; 'U' files
constexpr int Osprey = 128; // 24 analog, 13 digital; 'Y' files of 59-byte records
constexpr int Linnet = 142; // a newer model without monthly files

// The values of a record: a temperature that tells the records apart, and outputs.
TMesswerte Values(int code, int k)
{
    // The device only sizes the TMesswerte by its analog and digital counts. At most the first
    // three analog values are set, to unit 9 and 100 * j + k, so analog 0 holds k itself; every
    // digital is on when k is odd. Example: k = 1 gives analog 1 = 101 and a set digital, as the
    // first test checks.
    std::unique_ptr<CDevice> dev(CDevice::Create(code));
    TMesswerte mw(dev->GetAnzAnalog(), dev->GetAnzDigital());
    for (int j = 0; j < std::min(3, mw.AnzAnalog()); ++j)
        mw.m_Analog[j] = TMesswAnalog(TEinheit(9), 100 * j + k);
    for (TMesswDigital& d : mw.m_Digital)
        d = TMesswDigital(1, k % 2 == 1);
    return mw;
}

// The four time bytes written before each record's values; tests put impossible days or hours here
// to build records that cannot exist.
struct TRecord {
    int day, hour, minute, second;
};

// Writes the monthly file of device code in folder: a head record and one record per
// entry (values from Values with the record's index), then extra stray bytes.
void WriteMonth(const wxString& folder, int code, int year, int month, const std::vector<TRecord>& records,
                int extra = 0)
{
    std::unique_ptr<CDevice> dev(CDevice::Create(code));
    // One record is the time bytes plus the device's encoded values (18 bytes for Finch, 59 for
    // Osprey); the head record is that many zero bytes.
    const int size = CLogFileOld::TimeBytes + dev->GetLogMesswSize();
    std::vector<uint8_t> bytes(size, 0);
    for (size_t k = 0; k < records.size(); ++k) {
        const TRecord& r = records[k];
        TByteArray data;
        // A failing ASSERT returns from this void function, so no file is written for that month.
        ASSERT_TRUE(EncodeLogMessw(*dev, Values(code, int(k)), data));
        // Each field is cut to one byte, in the order day, hour, minute, second.
        bytes.insert(bytes.end(), {uint8_t(r.day), uint8_t(r.hour), uint8_t(r.minute), uint8_t(r.second)});
        bytes.insert(bytes.end(), data.GetData(), data.GetData() + data.GetSize());
    }
    bytes.insert(bytes.end(), extra, 0xEE);
    CLogFileOldName name;
    // The name depends on the device's old file letter, so an Osprey file and a Finch file of the
    // same month can share one folder.
    name.Set(folder, dev->GetLogFileOldType(), year, month);
    wxFileName::Mkdir(folder, 0777, wxPATH_MKDIR_FULL);
    WriteBytes(name.GetFullPath(), bytes);
}

// Records on day, one a minute from 10:00.
std::vector<TRecord> Minutes(int day, int count)
{
    std::vector<TRecord> records;
    for (int k = 0; k < count; ++k)
        records.push_back({day, 10 + k / 60, k % 60, 0});
    return records;
}

// One frame read back from a day file: its time as "hh:mm:ss" and one TMesswerte per device of
// that time point.
struct TDayFrame {
    wxString zeit;
    std::vector<TMesswerte> values;
};

class ConvertTest : public ::testing::Test {
protected:
    // The devices keep the given order, and both the setup data and m_AnzFileDev get their count;
    // an empty kunde writes the own data's setup.
    void WriteSetup(const wxString& kunde, const std::vector<int>& devices)
    {
        TSetupFile setup;
        // The default logger, the network logger, takes every model.
        setup.m_SetupData.SetAnzDev(int(devices.size()));
        setup.m_AnzFileDev = int(devices.size());
        for (size_t i = 0; i < devices.size(); ++i)
            setup.m_SetupData.SetDevID(int(i), devices[i]);
        const wxString dir = GetKundeDir(m_Dir.Path(), kunde);
        wxFileName::Mkdir(dir, 0777, wxPATH_MKDIR_FULL);
        ASSERT_TRUE(setup.Store(wxFileName(dir, "Setup.xml").GetFullPath()));
    }

    // Tests use folder 0 when there is a single device and folder i + 1 for device i when there
    // are several; LogX holds the converted day files.
    wxString LogDir(int n, const wxString& kunde = "") const { return GetKundeLogDir(m_Dir.Path(), kunde, n); }
    wxString LogX(const wxString& kunde = "") const { return GetKundeLogXDir(m_Dir.Path(), kunde); }

    // Runs the conversion with a clock that never moves: one callback per pass.
    void Convert(const wxString& kunde = "")
    {
        // The converter gets this fixture as the object passed back to Cb, so progress lands in
        // m_Calls.
        CLogFileOldConverter conv(m_Dir.Path(), kunde, m_Errors, &ConvertTest::Cb);
        conv.m_Clock = [] { return int64_t(1000); };
        conv.ConvertKunde(this);
    }
    // A static function, because the converter takes a plain function plus an object pointer; each
    // call appends its (pos, max) pair.
    static void Cb(void* obj, int pos, int max) { static_cast<ConvertTest*>(obj)->m_Calls.emplace_back(pos, max); }

    std::vector<TDatum> Days(const wxString& kunde = "") const
    {
        // Returns the dates of the day files in the order the list gives, which the tests expect
        // to be by date.
        CLogFileList list;
        list.Init(LogX(kunde));
        std::vector<TDatum> days;
        for (int i = 0; i < list.GetAnzFiles(); ++i)
            days.push_back(list.GetDatum(i));
        return days;
    }

    std::vector<TDayFrame> ReadDay(const TDatum& datum, const wxString& kunde = "") const
    {
        CLogFileName name;
        name.Set(LogX(kunde), datum);
        CLogFile file;
        std::vector<TDayFrame> frames;
        EXPECT_EQ(file.Open(name), CLogFile::OpenOk);
        TByteArray frame;
        // Reads frame after frame with ModeNext until a read no longer returns FrameRead.
        while (file.ReadNextDataFrame(frame, CLogFile::ModeNext) == CLogFile::FrameRead) {
            TDayFrame f;
            TUhrzeit zeit;
            file.ReadDataFrameBuffer(frame, &zeit, &f.values);
            f.zeit = zeit.Str(2);
            frames.push_back(f);
        }
        return frames;
    }

    std::vector<wxString> Zeiten(const TDatum& datum, const wxString& kunde = "") const
    {
        std::vector<wxString> zeiten;
        for (const TDayFrame& f : ReadDay(datum, kunde))
            zeiten.push_back(f.zeit);
        return zeiten;
    }

    // A fresh temporary data folder per test, because gtest builds a new fixture for each one.
    TTempDir m_Dir;
    wxArrayString m_Errors;
    std::vector<std::pair<int, int>> m_Calls;
};

using TCalls = std::vector<std::pair<int, int>>;

} // namespace

TEST_F(ConvertTest, WithoutDayFilesEveryMonthIsConverted)
{
    WriteSetup("", {Finch});
    // The April record is on 30 April at 23:59:50, so it stays on that day and does not spill into
    // May.
    WriteMonth(LogDir(0), Finch, 2012, 4, {{30, 23, 59, 50}});
    WriteMonth(LogDir(0), Finch, 2012, 5, {{1, 0, 0, 0}, {1, 0, 0, 10}, {3, 12, 0, 0}});
    // Another kind of file in the folder is not the first device's.
    WriteMonth(LogDir(0), Osprey, 2012, 6, {{1, 0, 0, 0}});
    Convert();
    EXPECT_TRUE(m_Errors.empty());
    EXPECT_EQ(Days(), (std::vector<TDatum>{TDatum(30, 4, 2012), TDatum(1, 5, 2012), TDatum(3, 5, 2012)}));
    const std::vector<TDayFrame> may1 = ReadDay(TDatum(1, 5, 2012));
    // Record index 1 of the May file is Values(Finch, 1): analog 1 is 100 + 1 = 101, and 1 is odd,
    // so the digital is set.
    ASSERT_EQ(may1.size(), 2u);
    EXPECT_EQ(may1[1].zeit, "00:00:10");
    ASSERT_EQ(may1[1].values.size(), 1u);
    EXPECT_EQ(may1[1].values[0].m_Analog[1].m_Wert, 101);
    EXPECT_TRUE(may1[1].values[0].m_Digital[0].m_Wert);
    // Per file: its start, the first read and the first day written; then the end.
    EXPECT_EQ(m_Calls, (TCalls{{0, 124}, {0, 124}, {60, 124}, {62, 124}, {62, 124}, {93, 124}, {124, 124}}));
}

TEST_F(ConvertTest, MonthsBeforeTheNewestStoredTimePointAreSkipped)
{
    WriteSetup("Meier", {Finch});
    // A read-out stored 14 May 2012 up to 10:30:00.
    CLogFileName day;
    day.Set(LogX("Meier"), 2012, 5, 14);
    {
        CLogFile file;
        ASSERT_EQ(file.Create(day), CLogFile::OpenOk);
        // Describes one Finch with 3 analog values and 1 digital, matching the frame's values.
        const TLoggedDevInfoBlock info = {TLoggedDevInfo(Finch, 3, 1)};
        // The file is closed at the end of this block, before conversion reads it.
        ASSERT_TRUE(file.WriteDataFrame(TUhrzeit(10, 30, 0), {Values(Finch, 7)}, &info, false));
    }
    // March lies wholly before the stored 14 May, so it yields no day.
    WriteMonth(LogDir(0, "Meier"), Finch, 2012, 3, {{2, 0, 0, 0}});
    WriteMonth(LogDir(0, "Meier"), Finch, 2012, 5,
               {{13, 8, 0, 0}, {14, 10, 29, 50}, {14, 10, 30, 0}, {14, 10, 30, 10}, {15, 0, 0, 0}});
    // Later months are not filtered.
    WriteMonth(LogDir(0, "Meier"), Finch, 2012, 6, {{1, 0, 0, 0}});
    Convert("Meier");
    EXPECT_TRUE(m_Errors.empty());
    // 13 May and the May records up to 10:30:00 are dropped; 14 May keeps the stored 10:30:00
    // frame and gains only 10:30:10.
    EXPECT_EQ(Days("Meier"), (std::vector<TDatum>{TDatum(14, 5, 2012), TDatum(15, 5, 2012), TDatum(1, 6, 2012)}));
    EXPECT_EQ(Zeiten(TDatum(14, 5, 2012), "Meier"), (std::vector<wxString>{"10:30:00", "10:30:10"}));

    // A second run finds everything converted.
    m_Calls.clear();
    // The newest stored time is now 1 June 00:00:00, so nothing is added and no day gains frames.
    Convert("Meier");
    EXPECT_EQ(Zeiten(TDatum(14, 5, 2012), "Meier"), (std::vector<wxString>{"10:30:00", "10:30:10"}));
    EXPECT_EQ(Zeiten(TDatum(1, 6, 2012), "Meier"), std::vector<wxString>{"00:00:00"});
}

TEST_F(ConvertTest, MissingDevicesOfAMonth)
{
    struct TCase {
        const char* kunde;
        std::vector<int> devices;
        std::vector<bool> present; // monthly file of each device
        int anzDev;                // devices of the converted time points
    };
    // Trailing devices without a monthly file are dropped from the time points (anzDev 1 and 2); a
    // missing device between present ones keeps its slot (anzDev 3).
    const TCase cases[] = {
        {"second of two missing", {Finch, Wren}, {true, false}, 1},
        {"third of three missing", {Finch, Wren, Finch}, {true, true, false}, 2},
        {"second of three missing", {Finch, Wren, Finch}, {true, false, true}, 3},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.kunde);
        WriteSetup(c.kunde, c.devices);
        for (size_t i = 0; i < c.devices.size(); ++i) {
            if (c.present[i])
                WriteMonth(LogDir(int(i) + 1, c.kunde), c.devices[i], 2020, 2, {{29, 1, 2, 3}, {29, 1, 2, 13}});
        }
        Convert(c.kunde);
        EXPECT_TRUE(m_Errors.empty());
        const std::vector<TDayFrame> frames = ReadDay(TDatum(29, 2, 2020), c.kunde);
        ASSERT_EQ(frames.size(), 2u);
        ASSERT_EQ(int(frames[1].values.size()), c.anzDev);
        // Frame 1 comes from record index 1, whose analog 0 is 1.
        EXPECT_EQ(frames[1].values[0].m_Analog[0].m_Wert, 1);
        for (int i = 1; i < c.anzDev; ++i) {
            const TMesswerte& mw = frames[1].values[i];
            // A Wren has 4 analog values, a Finch 3.
            ASSERT_EQ(mw.AnzAnalog(), c.devices[i] == Wren ? 4 : 3);
            // A missing device keeps the values its time points were made with.
            EXPECT_EQ(mw.m_Analog[0].m_Einheit.GetCode(), c.present[i] ? 9 : 0) << i;
            EXPECT_EQ(mw.m_Analog[0].m_Wert, c.present[i] ? 1 : 0) << i;
        }
    }
}

TEST_F(ConvertTest, RecordCountsOfBothSizes)
{
    // 18 x 101 + 7 bytes: the head, 100 records and stray bytes.
    WriteSetup("a", {Finch});
    WriteMonth(LogDir(0, "a"), Finch, 2021, 7, Minutes(3, 100), 7);
    WriteSetup("b", {Osprey, Osprey});
    // 58 stray bytes are one short of a 59-byte Osprey record, so no further record is read.
    WriteMonth(LogDir(1, "b"), Osprey, 2021, 7, Minutes(3, 100), 58);
    // The second device's file ends after 40 records: its later values stay unset.
    WriteMonth(LogDir(2, "b"), Osprey, 2021, 7, Minutes(3, 40));
    Convert("a");
    Convert("b");
    EXPECT_TRUE(m_Errors.empty());
    // The monthly file stays in place with its size unchanged after conversion.
    EXPECT_EQ(wxFileName::GetSize(GetKundeLogDir(m_Dir.Path(), "a", 0) + "/U202107.log"), 18u * 101 + 7);
    EXPECT_EQ(ReadDay(TDatum(3, 7, 2021), "a").size(), 100u);
    const std::vector<TDayFrame> b = ReadDay(TDatum(3, 7, 2021), "b");
    ASSERT_EQ(b.size(), 100u);
    // Frame 39 still has device 2's record index 39; frame 40 is past the end of its 40-record
    // file.
    EXPECT_EQ(b[39].values[1].m_Analog[0].m_Wert, 39);
    EXPECT_EQ(b[40].values[1].m_Analog[0].m_Einheit.GetCode(), 0);
    EXPECT_EQ(b[99].values[0].m_Analog[0].m_Wert, 99);
    EXPECT_EQ(b[99].values[0].AnzDigital(), 13);
}

TEST_F(ConvertTest, FailuresToReadAreReported)
{
    WriteSetup("", {Finch});
    // A head shorter than a record: that month is left, the next converted.
    wxFileName::Mkdir(LogDir(0), 0777, wxPATH_MKDIR_FULL);
    // Ten zero bytes are shorter than the 18-byte head, which yields OpenBadHead.
    WriteBytes(LogDir(0) + "/U201001.log", std::vector<uint8_t>(10, 0));
    WriteMonth(LogDir(0), Finch, 2010, 2, {{1, 0, 0, 0}});
    Convert();
    ASSERT_EQ(m_Errors.size(), 1u);
    EXPECT_EQ(m_Errors[0], "Fehler beim Laden der Log-Datei: " + LogDir(0) + "/U201001.log\n" +
                               CLogFileOld::GetOpenErrTxt(CLogFileOld::OpenBadHead));
    EXPECT_EQ(Days(), std::vector<TDatum>{TDatum(1, 2, 2010)});
    // The run still reaches the end of both files, 124 of 124.
    EXPECT_EQ(m_Calls.back(), std::make_pair(124, 124));

    struct TCase {
        const char* kunde;
        std::vector<uint8_t> setup;   // bytes of "Setup.xml", none: a valid one
        std::vector<uint8_t> dayFile; // bytes of the newest day file, none: no day file
        const char* error;
    };
    const std::vector<uint8_t> headOnly = HexBytes("51 56 5F 44 41 42 52 45 4C 5F 4C 4F 47 5F 46 49 4C 45 01 00");
    std::vector<uint8_t> timeOfNoDay = headOnly;  // one frame at 23:255:00
    for (uint8_t b : HexBytes("48 3C3C3C3C 01 FF FF 01 03 01 00 3E3E3E3E  44 17 FF 00 2A"))
        timeOfNoDay.push_back(b);
    const TCase cases[] = {
        {"damaged setup", {'x'}, {}, "Fehler beim Laden der Setupdatei."},
        {"damaged day file", {}, {1, 2, 3}, "Fehler beim Pr\xC3\xBC" "fen der vorhandenen Log-Datei: "},
        {"day file without a frame", {}, headOnly,
         "Fehler beim Ermitteln des letzten Zeitpunkts der vorhandenen Log-Dateien.\n"},
        {"day file whose last time cannot exist", {}, timeOfNoDay,
         "Fehler beim Ermitteln des letzten Zeitpunkts der vorhandenen Log-Dateien.\n"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.kunde);
        WriteSetup(c.kunde, {Finch});
        if (!c.setup.empty())
            WriteBytes(wxFileName(GetKundeDir(m_Dir.Path(), c.kunde), "Setup.xml").GetFullPath(), c.setup);
        CLogFileName day;
        // The newest day file, 31 January 2010, lies before the valid February month written
        // below.
        day.Set(LogX(c.kunde), 2010, 1, 31);
        if (!c.dayFile.empty()) {
            wxFileName::Mkdir(wxFileName(day.GetFullPath()).GetPath(), 0777, wxPATH_MKDIR_FULL);
            WriteBytes(day.GetFullPath(), c.dayFile);
        }
        // A valid month that each failure below must keep from being converted.
        WriteMonth(LogDir(0, c.kunde), Finch, 2010, 2, {{1, 0, 0, 0}});
        m_Errors.clear();
        m_Calls.clear();
        Convert(c.kunde);
        ASSERT_EQ(m_Errors.size(), 1u);
        wxString expected = wxString::FromUTF8(c.error);
        // Texts ending in ": " or a newline are followed by the day file's path.
        if (expected.EndsWith(": ") || expected.EndsWith("\n"))
            expected += day.GetFullPath();
        EXPECT_EQ(m_Errors[0], expected);
        // These failures stop the customer before any progress callback and before 1 February is
        // written.
        EXPECT_TRUE(m_Calls.empty());
        EXPECT_FALSE(wxFileExists(LogX(c.kunde) + "/2010/D2010-02-01.log"));
    }
}

// A record whose day or time cannot exist ends its monthly file: the records before
// it and the months after it are converted, and the report names the file.
TEST_F(ConvertTest, ARecordThatCannotExistEndsItsFileAndIsNamed)
{
    const struct {
        const char* kunde;
        int month;
        TRecord bad;
        std::vector<int> devices;
        int damagedDev;  // 0: the only device's file; else that device's (1-based)
    } cases[] = {
        {"day 0", 12, {0, 10, 2, 0}, {Finch}, 0},
        {"day 32", 12, {32, 10, 2, 0}, {Finch}, 0},
        {"31 November", 11, {31, 10, 2, 0}, {Finch}, 0},
        {"29 February 2026", 2, {29, 10, 2, 0}, {Finch}, 0},
        {"hour 24", 12, {3, 24, 2, 0}, {Finch}, 0},
        {"day 0 of the second device", 12, {0, 10, 2, 0}, {Finch, Finch}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kunde);
        m_Errors.clear();
        WriteSetup(c.kunde, c.devices);
        // Two valid records at 10:00 and 10:01 on day 3, the bad record, then a day-4 record that
        // is never reached.
        std::vector<TRecord> damaged = Minutes(3, 2);
        damaged.push_back(c.bad);
        damaged.push_back({4, 10, 0, 0});
        // December rolls over to January 2027; any other month goes to the next month of 2026,
        // e.g. 11 to 12.
        const int nextMonth = c.month % 12 + 1, nextYear = c.month == 12 ? 2027 : 2026;
        for (size_t i = 0; i < c.devices.size(); ++i) {
            const wxString folder = LogDir(c.devices.size() == 1 ? 0 : int(i) + 1, c.kunde);
            // With one device its file is the damaged one; otherwise only device damagedDev gets
            // it.
            const bool holdsIt = c.damagedDev == 0 || int(i) + 1 == c.damagedDev;
            // The other device's file goes on: all its records are converted.
            WriteMonth(folder, c.devices[i], 2026, c.month, holdsIt ? damaged : Minutes(3, 4));
            WriteMonth(folder, c.devices[i], nextYear, nextMonth, {{1, 10, 0, 0}});
        }
        Convert(c.kunde);
        CLogFileOldName old;
        const std::unique_ptr<CDevice> finch(CDevice::Create(Finch));
        // All devices are Finch, so the Finch file letter names the damaged file in its folder.
        old.Set(LogDir(c.devices.size() == 1 ? 0 : c.damagedDev, c.kunde), finch->GetLogFileOldType(), 2026, c.month);
        // Joining all errors with '|' also catches any unexpected extra error.
        EXPECT_EQ(wxJoin(m_Errors, '|'), "Fehler beim Laden der Log-Datei: " + old.GetFullPath() + "\n" +
                                             CLogFile::GetOpenErrTxt(CLogFile::OpenDamaged));
        // Day 4 is missing because the file ends at the bad record; the next month is still
        // converted.
        EXPECT_EQ(Days(c.kunde), (std::vector<TDatum>{TDatum(3, c.month, 2026), TDatum(1, nextMonth, nextYear)}));
        // With the second device damaged, the first device's four records give four frames on day
        // 3.
        EXPECT_EQ(Zeiten(TDatum(3, c.month, 2026), c.kunde).size(), c.damagedDev == 0 ? 2u : 4u);
    }
}

TEST_F(ConvertTest, NothingToConvert)
{
    // A model without monthly files, and a setup without devices.
    WriteSetup("new", {Linnet});
    // A Finch monthly file in folder 0 is not read for a Linnet setup.
    WriteMonth(LogDir(0, "new"), Finch, 2010, 2, {{1, 0, 0, 0}});
    WriteSetup("none", {});
    Convert("new");
    Convert("none");
    EXPECT_TRUE(m_Errors.empty());
    EXPECT_TRUE(m_Calls.empty());
    EXPECT_TRUE(Days("new").empty());
}

TEST_F(ConvertTest, WriteFailureStopsTheCustomer)
{
    WriteSetup("", {Finch});
    // Months 1 and 2 are small; month 3 fills its day file beyond the limit.
    WriteMonth(LogDir(0), Finch, 2015, 1, Minutes(5, 3));
    WriteMonth(LogDir(0), Finch, 2015, 2, Minutes(5, 3));
    WriteMonth(LogDir(0), Finch, 2015, 3, Minutes(5, 300));
    WriteMonth(LogDir(0), Finch, 2015, 4, Minutes(5, 3));
    WriteMonth(LogDir(0), Finch, 2015, 5, Minutes(5, 3));
    {
        // The limit holds only while full lives; month 3's 300 records pass it, so its day file
        // fails and months 4 and 5 are not tried.
        TFileSizeLimit full(1000);
        Convert();
    }
    EXPECT_EQ(Days(), (std::vector<TDatum>{TDatum(5, 1, 2015), TDatum(5, 2, 2015)}));
    CLogFileName march;
    march.Set(LogX(), 2015, 3, 5);
    ASSERT_EQ(m_Errors.size(), 1u);
    EXPECT_EQ(m_Errors[0], "Fehler beim Schreiben der Log-Datei: " + march.GetFullPath() +
                               "\n--> Konvertierung abgebrochen.");
    // Nothing temporary is left behind, and no final callback is made.
    wxArrayString files;
    wxDir::GetAllFiles(LogX(), &files);
    // Only the January and February day files remain in LogX and its subfolders.
    EXPECT_EQ(files.size(), 2u);
    // 2 * 62 + 30 + 5 = 159: two whole files and 35 units into the third.
    EXPECT_EQ(m_Calls.back().first, 2 * 62 + 30 + 5);
}

TEST_F(ConvertTest, StatisticsCachesOfTheWrittenYearsGo)
{
    WriteSetup("", {Finch});
    const wxString stat = m_Dir.File("stat");
    wxFileName::Mkdir(stat, 0777, wxPATH_MKDIR_FULL);
    for (int year : {2011, 2012, 2013})
        WriteBytes(wxString::Format("%s/stat%d.lgs", stat, year), {'x'});
    // Days written in 2012 and 2013 remove those years' stat caches; the 2011 cache stays.
    WriteMonth(LogDir(0), Finch, 2012, 12, {{31, 0, 0, 0}});
    WriteMonth(LogDir(0), Finch, 2013, 1, {{1, 0, 0, 0}});
    Convert();
    EXPECT_TRUE(m_Errors.empty());
    EXPECT_TRUE(wxFileExists(stat + "/stat2011.lgs"));
    EXPECT_FALSE(wxFileExists(stat + "/stat2012.lgs"));
    EXPECT_FALSE(wxFileExists(stat + "/stat2013.lgs"));
}

TEST_F(ConvertTest, OwnDataWithoutSetupOrMonthlyFiles)
{
    // Only named customers ever logged: the own data have nothing to convert.
    Convert();
    EXPECT_TRUE(m_Errors.empty());
    // Monthly files without a setup cannot be read.
    wxFileName::Mkdir(LogDir(1), 0777, wxPATH_MKDIR_FULL);
    Convert();
    EXPECT_EQ(m_Errors, wxArrayString(1, wxString("Fehler beim Laden der Setupdatei.")));
}

// What "Konvertieren..." checks before it asks: the monthly files a conversion would take.
TEST_F(ConvertTest, CountsTheFilesAConversionWouldTake)
{
    auto count = [&](const wxString& kunde) {
        wxArrayString errors;
        // A converter built without a callback; -1 means the count failed and the conversion will
        // report why.
        return CLogFileOldConverter(m_Dir.Path(), kunde, errors).CountFilesToConvert();
    };
    WriteSetup("none", {});
    WriteSetup("model", {Linnet});
    WriteMonth(LogDir(0, "model"), Finch, 2010, 2, {{1, 0, 0, 0}});
    WriteSetup("two", {Finch});
    WriteMonth(LogDir(0, "two"), Finch, 2012, 4, {{30, 23, 59, 50}});
    WriteMonth(LogDir(0, "two"), Finch, 2012, 5, {{1, 0, 0, 0}});
    wxFileName::Mkdir(LogDir(1, "unreadable"), 0777, wxPATH_MKDIR_FULL);
    const struct {
        const char* kunde;
        int files;
    } cases[] = {
        {"", 0},           // neither settings nor monthly files
        {"none", 0},       // no device
        {"model", 0},      // no monthly file of its model
        {"two", 2},
        {"unreadable", -1} // monthly files without settings: the conversion says why
    };
    for (const auto& c : cases)
        EXPECT_EQ(count(c.kunde), c.files) << c.kunde;
    // Counting converts nothing; once converted, the newest month is all that is looked at again.
    EXPECT_TRUE(Days("two").empty());
    Convert("two");
    // Only the newest month, May, is counted again.
    EXPECT_EQ(count("two"), 1);
}

TEST(ConvertFilesText, SingularAndPlural)
{
    // Total 1 gives "Datei", any other total "Dateien", whatever the first number.
    EXPECT_EQ(FormatFilesText(0, 3), "0 von 3 Dateien konvertiert");
    EXPECT_EQ(FormatFilesText(3, 3), "3 von 3 Dateien konvertiert");
    EXPECT_EQ(FormatFilesText(0, 1), "0 von 1 Datei konvertiert");
    EXPECT_EQ(FormatFilesText(1, 1), "1 von 1 Datei konvertiert");
}

TEST_F(ConvertTest, RunOverADataFolderReportsWhatWasLeft)
{
    WriteSetup("Anna", {Finch});
    WriteMonth(LogDir(0, "Anna"), Finch, 2012, 5, {{1, 0, 0, 0}});
    WriteSetup("Bert", {Finch});
    // Bert's setup is overwritten with one byte, so it cannot be loaded.
    WriteBytes(wxFileName(GetKundeDir(m_Dir.Path(), "Bert"), "Setup.xml").GetFullPath(), {'x'});
    WriteSetup("Carl", {Finch});
    WriteMonth(LogDir(0, "Carl"), Finch, 2012, 5, {{1, 0, 0, 0}});
    // Carl is open in another program: its day files are left alone.
    CKundeLock other;
    ASSERT_TRUE(other.Lock(m_Dir.Path(), "Carl", false));

    CLogFileOldConvertRun run(m_Dir.Path(), nullptr);
    const wxString kunden[] = {"", "Anna", "Bert", "Carl"};
    // The own data, named by an empty string, come first, then the named customers.
    ASSERT_EQ(run.GetKunden(), wxArrayString(WXSIZEOF(kunden), kunden));
    for (size_t m = 0; m < run.GetKunden().size(); ++m)
        run.ConvertKunde(m, &ConvertTest::Cb, this);
    EXPECT_EQ(Days("Anna"), std::vector<TDatum>{TDatum(1, 5, 2012)});
    EXPECT_TRUE(Days("Carl").empty());
    // The report has a headline, then for each customer left a name line and one "- " line per
    // error.
    EXPECT_EQ(run.GetReport(), wxString::FromUTF8("Es konnten nicht alle Daten konvertiert werden.\n\n"
                                                  "Bert:\n- Fehler beim Laden der Setupdatei.\n\n"
                                                  "Carl:\n- Kunde 'Carl' ist zum Bearbeiten durch '") +
                                   GetLockUserName() + "' gesperrt.");

    // One customer alone; the own customer is named as in the dialog.
    WriteBytes(m_Dir.File("Setup.xml"), {'x'});
    const wxString own;
    // Passing a customer name limits the run to that customer; the empty name is shown as " eigene
    // Daten".
    CLogFileOldConvertRun one(m_Dir.Path(), &own);
    ASSERT_EQ(one.GetKunden().size(), 1u);
    one.ConvertKunde(0, &ConvertTest::Cb, this);
    EXPECT_EQ(one.GetReport(), wxString::FromUTF8("Es konnten nicht alle Daten konvertiert werden.\n\n"
                                                  " eigene Daten:\n- Fehler beim Laden der Setupdatei."));
}

TEST_F(ConvertTest, StartupCheck)
{
    // Each case makes one folder, or none, and states whether Execute succeeds, whether message 95
    // is shown, whether conversion runs on the data folder and whether LogX exists afterwards. In
    // the given cases, "Log", "Log1" and a customer folder count as old data, and only a
    // non-silent check asks.
    struct TCase {
        const char* what;
        const char* folder; // made in the data folder first
        bool silent;
        int answer;         // to message 1.095
        bool result, asked, converted, logX;
    } cases[] = {
        {"new data folder", "", false, wxOK, true, false, false, true},
        {"converted", "LogX", false, wxOK, true, false, false, true},
        {"old data, automatic start", "Log", true, wxOK, false, false, false, false},
        {"old data, cancelled", "Log1", false, wxCANCEL, false, true, false, false},
        {"old named customers, converted", "Merikon", false, wxOK, true, true, true, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        TTempDir dir;
        if (*c.folder)
            wxMkdir(dir.File(c.folder));
        CScriptedInteraction ui;
        TInteractionScope scope(ui);
        // The queued answer replies to the message; with wxCANCEL the check returns false and
        // nothing is converted.
        ui.QueueAnswer(c.answer);
        wxString convertedDir;
        // Stands in for the conversion: it checks that all customers are requested and records the
        // data folder.
        ui.OnQuestion(TLogFileOldConvertQuestion::KindName, [&](CQuestion& q) {
            auto& question = static_cast<TLogFileOldConvertQuestion&>(q);
            EXPECT_TRUE(question.m_bAll);
            convertedDir = question.m_DataDir;
            return true;
        });
        CLogFileOldConvertCheck check;
        check.m_DataDir = dir.Path();
        check.m_bSilent = c.silent;
        EXPECT_EQ(check.Execute(), c.result);
        EXPECT_EQ(ui.ShownNumbers(), c.asked ? std::vector<int>{95} : std::vector<int>{});
        EXPECT_EQ(convertedDir, c.converted ? dir.Path() : wxString());
        EXPECT_EQ(wxDirExists(dir.File("LogX")), c.logX);
        if (c.asked) {
            EXPECT_EQ(ui.Shown()[0].text,
                      wxString::FromUTF8("Dabrel nutzt ein neues Datenformat.\n\nUm fortfahren zu können, müssen "
                                         "bereits vorhandene Daten in das neue Datenformat konvertiert werden.\n"
                                         "Dieser Vorgang kann einige Minuten dauern."));
        }
    }
}

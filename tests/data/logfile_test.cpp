/*
 * Tests the day log file format end to end. A file is a head followed by header records, each
 * describing the layout of the data frames that follow it; each frame is a tag, a time of day, and
 * the devices' analog and digital values. Byte-exact hex fixtures check writing and reading, the
 * read modes the statistics use, behaviour on damaged bytes, and mended header entries.
 * CLogFileTmp is tested as the writer's path: it copies an existing day into a locked temporary
 * file, appends frames to it, and replaces the day only on Commit, while leftovers of killed
 * writers are removed. Each test works in its own TTempDir.
 */
#include "asserts.h"
#include "logfile.h"
#include "testfiles.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/file.h>
#include <wx/filefn.h>
#include <wx/regex.h>
#include <wx/filename.h>
#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// The 20-byte file head; after Open the read position stands just behind it, at offset 20.
const char* const Head = "51 56 5F 44 41 42 52 45 4C 5F 4C 4F 47 5F 46 49 4C 45 01 00";

// One device (type 128): analog units 9 and 35, three digital values of unit 1.
const char* const HeaderA = "48 3C3C3C3C 01  80 00  02 09 02 23 04  03 01 01 01  3E3E3E3E";
// The same with a third analog value of unit 3.
const char* const HeaderB = "48 3C3C3C3C 01  80 00  03 09 02 23 04 03 01  03 01 01 01  3E3E3E3E";
// Each frame is a tag byte and three time bytes (hour, minute, second) followed by values in the
// header's layout. The readers hand out the bytes after the tag, so frame[2] is the second.
const char* const Frame1 = "44 0A 14 1E  D7 00  40 E2 01 00  A0";     // 10:20:30, 215, 123456, on off on
const char* const Frame2 = "44 0A 14 28  FB FF  FF FF FF FF  60";     // 10:20:40, -5, -1, off on on
const char* const Frame3 = "44 0A 14 32  00 00  07 00 00 00  FB  00"; // 10:20:50, 0, 7, -5, all off

using TAna = std::pair<int, int>;   // unit code, raw value
using TDig = std::pair<int, bool>;  // unit, state

// Builds one device's values; a TDig's first member is its unit as a plain int.
TMesswerte Mw(std::initializer_list<TAna> ana, std::initializer_list<TDig> dig)
{
    TMesswerte mw;
    for (const TAna& a : ana)
        mw.m_Analog.emplace_back(TEinheit(a.first), a.second);
    for (const TDig& d : dig)
        mw.m_Digital.emplace_back(d.first, d.second);
    return mw;
}

// One vector entry per device, and each of these time points has a single device, matching the
// one-device headers.
std::vector<TMesswerte> TimePoint1() { return {Mw({{9, 215}, {35, 123456}}, {{1, true}, {1, false}, {1, true}})}; }
std::vector<TMesswerte> TimePoint2() { return {Mw({{9, -5}, {35, -1}}, {{1, false}, {1, true}, {1, true}})}; }
std::vector<TMesswerte> TimePoint3()
{
    return {Mw({{9, 0}, {35, 7}, {3, -5}}, {{1, false}, {1, false}, {1, false}})};
}

// Compares device by device: the counts first, stopping at a mismatch, then the unit code and
// value of each analog entry and the unit and state of each digital entry.
void ExpectValues(const std::vector<TMesswerte>& got, const std::vector<TMesswerte>& want)
{
    ASSERT_EQ(got.size(), want.size());
    for (size_t d = 0; d < got.size(); ++d) {
        ASSERT_EQ(got[d].AnzAnalog(), want[d].AnzAnalog()) << "device " << d;
        ASSERT_EQ(got[d].AnzDigital(), want[d].AnzDigital()) << "device " << d;
        for (int i = 0; i < got[d].AnzAnalog(); ++i) {
            EXPECT_EQ(got[d].m_Analog[i].m_Einheit.GetCode(), want[d].m_Analog[i].m_Einheit.GetCode());
            EXPECT_EQ(got[d].m_Analog[i].m_Wert, want[d].m_Analog[i].m_Wert) << "device " << d << " analog " << i;
        }
        for (int i = 0; i < got[d].AnzDigital(); ++i) {
            EXPECT_EQ(got[d].m_Digital[i].m_Einheit, want[d].m_Digital[i].m_Einheit);
            EXPECT_EQ(got[d].m_Digital[i].m_Wert, want[d].m_Digital[i].m_Wert) << "device " << d << " digital " << i;
        }
    }
}

// A day file name in dir's "LogX" folder, with the file's bytes written when given.
CLogFileName DayFile(const TTempDir& dir, const std::vector<uint8_t>* bytes = nullptr)
{
    CLogFileName name;
    // Always the same day, 31 March 2024, under dir/LogX, which is what the year folder LogX/2024
    // and the "D2024-03-31" names in the tests rely on.
    name.Set(dir.File("LogX"), 2024, 3, 31);
    // Without bytes nothing is written, so an earlier file of the same day keeps its contents.
    if (bytes)
        WriteBytes(name.GetFullPath(), *bytes);
    return name;
}

// Seconds of the frames read with one mode until the reader stops; the stop result last.
std::vector<int> Walk(CLogFile& file, std::initializer_list<int> modes)
{
    std::vector<int> out;
    TByteArray frame;
    for (int mode : modes) {
        const int r = file.ReadNextDataFrame(frame, mode);
        // A read frame contributes its second and a stop contributes its result negated, so -1 in
        // ReadModes marks where the reader stopped.
        out.push_back(r == CLogFile::FrameRead ? frame[2] : -r);
    }
    return out;
}

}  // namespace

TEST(LogFile, DataSizeTable)
{
    // Pairs of a unit code and the number of bytes one value of that unit takes in a frame.
    const std::pair<int, int> cases[] = {{0, 0},  {1, 1},  {3, 1},  {4, 4},  {7, 4},  {8, 2},  {10, 2}, {11, 1},
                                         {12, 2}, {21, 2}, {22, 4}, {23, 2}, {31, 2}, {32, 4}, {36, 4}, {37, 2},
                                         {41, 2}, {42, 4}, {51, 4}, {52, 1}, {53, 1}, {54, 2}, {55, 4}, {61, 4},
                                         {62, 2}, {63, 4}, {65, 4}, {66, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(CLogFile::MwDataSize(c.first), c.second) << "unit " << c.first;
    TExpectAsserts expect;
    // Unit 67 lies beyond the table, giving one assert and size 0.
    EXPECT_EQ(CLogFile::MwDataSize(67), 0);
    EXPECT_EQ(expect.Count(), 1);
}

TEST(LogFile, WritesTheFormatByteExact)
{
    TTempDir dir;
    const TLoggedDevInfoBlock info = {TLoggedDevInfo(128, 2, 3)};
    const TLoggedDevInfoBlock infoB = {TLoggedDevInfo(128, 3, 3)};
    CLogFile file;
    ASSERT_EQ(file.Create(DayFile(dir)), CLogFile::OpenOk);  // creates LogX and its year folder
    EXPECT_EQ(file.GetVersion(), 1);
    // With an info block, the first frame makes the writer put HeaderA, which names device type
    // 128, before Frame1.
    EXPECT_TRUE(file.WriteDataFrame(TUhrzeit(10, 20, 30), TimePoint1(), &info, false));
    // Frame1 is 11 bytes including its tag, so the size of 10 leaves the tag out.
    EXPECT_EQ(file.GetFrameSize(), 10);
    // The layout is compared even without the promise: no second header.
    EXPECT_TRUE(file.WriteDataFrame(TUhrzeit(10, 20, 40), TimePoint2(), &info, false));
    // infoB has a third analog value, which is a new layout, so HeaderB is written before Frame3.
    EXPECT_TRUE(file.WriteDataFrame(TUhrzeit(10, 20, 50), TimePoint3(), &infoB, false));
    file.Close();
    EXPECT_EQ(ReadBytes(DayFile(dir).GetFullPath()), HexBytes({Head, HeaderA, Frame1, Frame2, HeaderB, Frame3}));
}

TEST(LogFile, WritesSeveralDevicesAndNoTypes)
{
    TTempDir dir;
    CLogFile file;
    ASSERT_EQ(file.Create(DayFile(dir)), CLogFile::OpenOk);
    // Nine digital values take two bytes, most significant bit first.
    std::vector<TMesswerte> values = {Mw({{3, 1}}, {}), Mw({}, {{1, true}, {2, false}, {66, false}, {1, false},
                                                                 {1, false}, {1, false}, {1, false}, {1, true},
                                                                 {1, true}})};
    // Without an info block the header carries no device types, and each device's type field is FF
    // FF in the expected bytes; 23:59:59 is the last second of a day.
    EXPECT_TRUE(file.WriteDataFrame(TUhrzeit(23, 59, 59), values, nullptr, false));
    file.Close();
    // The digital bytes 81 80 come from the nine states, most significant bit first: true, six
    // times false, then true gives 1000 0001 = 0x81, and the ninth state, true, gives 1000 0000 =
    // 0x80.
    EXPECT_EQ(ReadBytes(DayFile(dir).GetFullPath()),
              HexBytes({Head, "48 3C3C3C3C 02  FF FF 01 03 01 00  FF FF 00 09 01 02 42 01 01 01 01 01 01  3E3E3E3E",
                     "44 17 3B 3B  01  81 80"}));
    ASSERT_EQ(file.Open(DayFile(dir)), CLogFile::OpenOk);
    std::vector<TMesswerte> back;
    // ReadDataFrame reads the file's last frame, and a null time pointer skips the time.
    ASSERT_TRUE(file.ReadDataFrame(nullptr, &back));
    ExpectValues(back, values);
}

TEST(LogFile, ReadsTheFormatBack)
{
    TTempDir dir;
    const std::vector<uint8_t> bytes = HexBytes({Head, HeaderA, Frame1, Frame2, HeaderB, Frame3});
    CLogFile file;
    // The date comes from the day file's name.
    ASSERT_EQ(file.Open(DayFile(dir, &bytes)), CLogFile::OpenOk);
    EXPECT_EQ(file.GetDatum(), TDatum(31, 3, 2024));
    EXPECT_EQ(file.GetReadPos(), 20);

    const std::vector<TMesswerte> expected[] = {TimePoint1(), TimePoint2(), TimePoint3()};
    const int seconds[] = {30, 40, 50};
    TByteArray frame;
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(file.ReadNextDataFrame(frame, CLogFile::ModeNext), CLogFile::FrameRead);
        // The fourth field is nonzero beforehand, so matching GetMsOfDay shows that
        // ReadDataFrameBuffer overwrites the whole time.
        TUhrzeit time(1, 1, 1, 1);
        std::vector<TMesswerte> values;
        file.ReadDataFrameBuffer(frame, &time, &values);
        EXPECT_EQ(time.GetMsOfDay(), TUhrzeit(10, 20, seconds[i]).GetMsOfDay());
        ExpectValues(values, expected[i]);
        // Units from a file carry only their code.
        EXPECT_EQ(values[0].m_Analog[0].m_Einheit.GetLimits(), nullptr);
    }
    EXPECT_EQ(file.GetHeader().m_Devices[0].m_DevID, 128);
    EXPECT_EQ(file.ReadNextDataFrame(frame, CLogFile::ModeNext), CLogFile::FrameEnd);
    // At the end the read position equals the file size, so every byte was consumed.
    EXPECT_EQ(file.GetReadPos(), static_cast<wxFileOffset>(bytes.size()));
}

TEST(LogFile, OpenChecksTheHead)
{
    const std::string head = Head;
    struct Case {
        const char* what;
        std::string hex;
        int result;
    } cases[] = {
        {"empty", "", CLogFile::OpenBadHead},
        {"short", head.substr(0, head.size() - 3), CLogFile::OpenBadHead},
        {"magic", "51 56 5F 44 41 42 52 45 4C 5F 4C 4F 47 5F 46 49 4C 46 01 00", CLogFile::OpenBadHead},
        {"version 0", "51 56 5F 44 41 42 52 45 4C 5F 4C 4F 47 5F 46 49 4C 45 00 00", CLogFile::OpenOk},
        {"version 1", head, CLogFile::OpenOk},
        {"version 2", "51 56 5F 44 41 42 52 45 4C 5F 4C 4F 47 5F 46 49 4C 45 02 00", CLogFile::OpenBadVersion},
        {"version 256", "51 56 5F 44 41 42 52 45 4C 5F 4C 4F 47 5F 46 49 4C 45 00 01", CLogFile::OpenBadVersion},
    };
    // Versions 0 and 1 open, while 2 and 256 are refused as OpenBadVersion. A changed magic byte,
    // an empty head, or a short head (the last three hex characters dropped, leaving 19 bytes)
    // give OpenBadHead. IsOpened is true only after OpenOk.
    for (const Case& c : cases) {
        TTempDir dir;
        const std::vector<uint8_t> bytes = HexBytes(c.hex);
        CLogFile file;
        EXPECT_EQ(file.Open(DayFile(dir, &bytes)), c.result) << c.what;
        EXPECT_EQ(file.IsOpened(), c.result == CLogFile::OpenOk) << c.what;
    }

    TTempDir dir;
    CLogFile file;
    // The day file does not exist in this fresh folder, so the result is OpenCannotOpen.
    EXPECT_EQ(file.Open(DayFile(dir)), CLogFile::OpenCannotOpen);
    CLogFileName bad;
    // 30 February is not a date, so both Open and Create refuse the name.
    bad.Set(dir.Path(), 2024, 2, 30);
    EXPECT_EQ(file.Open(bad), CLogFile::OpenBadName);
    EXPECT_EQ(file.Create(bad), CLogFile::OpenBadName);

    // A head without records: no frame.
    const std::vector<uint8_t> only = HexBytes(head);
    ASSERT_EQ(file.Open(DayFile(dir, &only)), CLogFile::OpenOk);
    TByteArray frame;
    EXPECT_EQ(file.ReadNextDataFrame(frame, CLogFile::ModeNext), CLogFile::FrameEnd);
    // DayFile without bytes reuses the head-only file written just before, so ReadDataFrame finds
    // no frame.
    ASSERT_EQ(file.Open(DayFile(dir)), CLogFile::OpenOk);
    EXPECT_FALSE(file.ReadDataFrame(nullptr, nullptr));
}

TEST(LogFile, OpenErrorTexts)
{
    // 1 and 5 are known codes; 0 and 6 give the fallback text under TExpectAsserts.
    EXPECT_EQ(CLogFile::GetOpenErrTxt(1), "Ungültiger Dateiname.");
    EXPECT_EQ(CLogFile::GetOpenErrTxt(5), "Fehlerhafte Datei.");
    TExpectAsserts expect;
    EXPECT_EQ(CLogFile::GetOpenErrTxt(0), "Unbekannter Fehler.");
    EXPECT_EQ(CLogFile::GetOpenErrTxt(6), "Unbekannter Fehler.");
}

namespace {

// One device of one analog value (unit 3, one byte); a frame's second names it.
const char* const HeaderS = "48 3C3C3C3C 01 FF FF 01 03 01 00 3E3E3E3E";
// Two analog values of unit 3, so a frame needs two value bytes where HeaderS needs one.
const char* const HeaderS2 = "48 3C3C3C3C 01 FF FF 02 03 01 03 01 00 3E3E3E3E";
// A five-byte frame at 00:00:second holding one value byte.
std::string FrameS(int second) { return wxString::Format("44 00 00 %02X 2A", second).ToStdString(); }

}  // namespace

TEST(LogFile, ReadModes)
{
    TTempDir dir;
    // H D1 D2 H D3: the second header lies at offset 46.
    const std::vector<uint8_t> bytes =
        HexBytes({Head, HeaderS, FrameS(1).c_str(), FrameS(2).c_str(), HeaderS, FrameS(3).c_str()});
    const CLogFileName name = DayFile(dir, &bytes);
    CLogFile file;

    ASSERT_EQ(file.Open(name), CLogFile::OpenOk);
    // Mode 0 reads every frame in order and then stops.
    EXPECT_EQ(Walk(file, {0, 0, 0, 0}), (std::vector<int>{1, 2, 3, -1}));

    // Mode 2 stops before the second header, stepping back over its tag.
    ASSERT_EQ(file.Open(name), CLogFile::OpenOk);
    EXPECT_EQ(Walk(file, {2}), (std::vector<int>{2}));
    // Head 20 bytes, HeaderS 16 and two frames of 5 each: 20 + 16 + 5 + 5 = 46, the second
    // header's offset.
    EXPECT_EQ(file.GetReadPos(), 46);
    // From there, mode 1 reads F3, the first frame of the next section, and mode 2 finds no
    // further frame.
    EXPECT_EQ(Walk(file, {1, 2}), (std::vector<int>{3, -1}));

    // The statistics' alternation: first and last frame of each layout section.
    ASSERT_EQ(file.Open(name), CLogFile::OpenOk);
    // Alternating 1 and 2 gives 1 and 2 for the first section, then 3 for the second, whose first
    // and last frame coincide, then the stops.
    EXPECT_EQ(Walk(file, {1, 2, 1, 2, 1}), (std::vector<int>{1, 2, 3, -1, -1}));

    // Mode 1 passes over frames before the next header.
    ASSERT_EQ(file.Open(name), CLogFile::OpenOk);
    EXPECT_EQ(Walk(file, {0, 1, 1}), (std::vector<int>{1, 3, -1}));

    ASSERT_EQ(file.Open(name), CLogFile::OpenOk);
    // Mode 3 goes straight to the file's last frame and then reports the stop.
    EXPECT_EQ(Walk(file, {3, 3}), (std::vector<int>{3, -1}));

    // With one-frame sections mode 2 reads into the next section: B1 is passed over.
    const std::vector<uint8_t> single =
        HexBytes({Head, HeaderS, FrameS(1).c_str(), HeaderS, FrameS(2).c_str(), FrameS(3).c_str()});
    ASSERT_EQ(file.Open(DayFile(dir, &single)), CLogFile::OpenOk);
    // After F1 its section is exhausted, so mode 2 reads the last frame of the next section, 3,
    // and 2 is never returned.
    EXPECT_EQ(Walk(file, {1, 2, 1}), (std::vector<int>{1, 3, -1}));
}

TEST(LogFile, LastFrameKeepsItsLayoutBeforeATrailingHeader)
{
    TTempDir dir;
    // A frame under HeaderS, followed by a trailing header that no frame uses.
    const std::vector<uint8_t> bytes = HexBytes({Head, HeaderS, "44 08 09 0A 2A", HeaderS2});
    CLogFile file;
    ASSERT_EQ(file.Open(DayFile(dir, &bytes)), CLogFile::OpenOk);
    TUhrzeit time;
    std::vector<TMesswerte> values;
    // The frame is read with HeaderS's one-value layout, not HeaderS2's, which gives 08:09:10 and
    // 42.
    ASSERT_TRUE(file.ReadDataFrame(&time, &values));
    EXPECT_EQ(time.GetMsOfDay(), TUhrzeit(8, 9, 10).GetMsOfDay());
    ExpectValues(values, {Mw({{3, 42}}, {})});
}

namespace {

// A time point of a long file's section: large layouts whose size changes from
// section to section; section 3 has frames larger than the reader's buffer.
std::vector<TMesswerte> LongFilePoint(int section, int n)
{
    const bool huge = section == 3;
    // Section 3 has 255 devices and every other section 30 + section, so each section's layout
    // differs from the one before.
    std::vector<TMesswerte> values(huge ? 255 : size_t(30 + section));
    for (size_t d = 0; d < values.size(); ++d) {
        const int anzAna = huge ? 255 : 120 + section, anzDig = huge ? 255 : 9;
        for (int i = 0; i < anzAna; ++i) {
            // Units cycle through dimensionless, 9 and 3 by index, and section 3 uses only
            // dimensionless units.
            const int unit = huge ? TEinheit::dimlos : i % 3 == 0 ? TEinheit::dimlos : i % 3 == 1 ? 9 : 3;
            // Values stay within -50..49 and depend on time point, device and index, so a frame
            // decoded at the wrong place or with the wrong layout shows up.
            values[d].m_Analog.emplace_back(TEinheit(unit), (n * 7 + int(d) * 3 + i) % 100 - 50);
        }
        for (int i = 0; i < anzDig; ++i)
            values[d].m_Digital.emplace_back(1, (n + int(d) + i) % 3 == 0);
    }
    return values;
}

}  // namespace

TEST(LogFile, LongFilesReadAcrossBufferRefills)
{
    TTempDir dir;
    const CLogFileName name = DayFile(dir);
    // (section, frame) of each time point; the time point's second of the day is its index.
    std::vector<std::pair<int, int>> points;
    {
        CLogFile out;
        ASSERT_EQ(out.Create(name), CLogFile::OpenOk);
        for (int section = 0; section < 7; ++section)
            for (int n = 0; n < (section == 3 ? 3 : 2 + section * 6); ++n) {
                const int t = int(points.size());
                // The point's index is its second of the day, for example index 122 becomes
                // 00:02:02.
                ASSERT_TRUE(out.WriteDataFrame(TUhrzeit(t / 3600, t / 60 % 60, t % 60), LongFilePoint(section, n),
                                               nullptr, false));
                points.emplace_back(section, n);
            }
    }
    const wxFileOffset size = wxFileName::GetSize(name.GetFullPath()).GetValue();
    // At over a megabyte, reading has to refill its buffer many times.
    ASSERT_GT(size, 1000 * 1000);

    CLogFile file;
    ASSERT_EQ(file.Open(name), CLogFile::OpenOk);
    TByteArray frame;
    for (size_t t = 0; t < points.size(); ++t) {
        ASSERT_EQ(file.ReadNextDataFrame(frame, CLogFile::ModeNext), CLogFile::FrameRead) << t;
        TUhrzeit time;
        std::vector<TMesswerte> values;
        file.ReadDataFrameBuffer(frame, &time, &values);
        EXPECT_EQ(time.GetMsOfDay(), int(t) * 1000);
        ExpectValues(values, LongFilePoint(points[t].first, points[t].second));
    }
    EXPECT_EQ(file.ReadNextDataFrame(frame, CLogFile::ModeNext), CLogFile::FrameEnd);
    EXPECT_EQ(file.GetReadPos(), size);

    // First and last frame of each section (of at least two), as the statistics read them.
    std::vector<int> bounds, got;
    for (size_t t = 0; t < points.size(); ++t) {
        if (t == 0 || points[t - 1].first != points[t].first)
            bounds.push_back(int(t));
        // Every section has at least two frames, so the bounds alternate between first and last
        // frame. For example, section 0 gives 0 and 1, and section 1 gives 2 and 9.
        if (t + 1 == points.size() || points[t + 1].first != points[t].first)
            bounds.push_back(int(t));
    }
    ASSERT_EQ(file.Open(name), CLogFile::OpenOk);
    for (int mode = CLogFile::ModeFirstOfLayout;
         file.ReadNextDataFrame(frame, mode) == CLogFile::FrameRead;
         mode = mode == CLogFile::ModeFirstOfLayout ? CLogFile::ModeLastOfLayout : CLogFile::ModeFirstOfLayout) {
        TUhrzeit time;
        file.ReadDataFrameBuffer(frame, &time, nullptr);
        got.push_back(time.GetMsOfDay() / 1000);
    }
    EXPECT_EQ(got, bounds);

    ASSERT_EQ(file.Open(name), CLogFile::OpenOk);
    std::vector<TMesswerte> last;
    ASSERT_TRUE(file.ReadDataFrame(nullptr, &last));
    ExpectValues(last, LongFilePoint(points.back().first, points.back().second));

    // Cut inside the last frame: every whole frame is read, then the error.
    std::vector<uint8_t> bytes = ReadBytes(name.GetFullPath());
    // Five bytes fewer leave the last frame incomplete, so 122 frames are read and then FrameError
    // comes instead of FrameEnd.
    bytes.resize(bytes.size() - 5);
    WriteBytes(name.GetFullPath(), bytes);
    ASSERT_EQ(file.Open(name), CLogFile::OpenOk);
    int read = 0, result;
    while ((result = file.ReadNextDataFrame(frame, CLogFile::ModeNext)) == CLogFile::FrameRead)
        ++read;
    EXPECT_EQ(result, CLogFile::FrameError);
    EXPECT_EQ(read, int(points.size()) - 1);
}

TEST(LogFile, DamagedFilesGiveErrors)
{
    const std::string cases[] = {
        "58 00",                                // unknown tag
        FrameS(1),                              // data before any header
        std::string(HeaderS) + " 44 00 00",     // frame cut short
        "48 3C 3C 3C",                          // header cut short
        "48 3C3C3C3C 00 3E3E3E",                // header cut short at its end
        "48 3C3C3C3C 00 3E3E3E3F 44 00 00 00",  // header without its closing brackets
        "48 3C3C3C3D 00 3E3E3E3E",              // nor its opening ones
    };
    for (const std::string& c : cases) {
        TTempDir dir;
        // Each case follows a valid head, so Open succeeds and the damage shows only on reading:
        // mode 0 stops at once with FrameError, and ReadDataFrame fails on the same file reopened.
        const std::vector<uint8_t> bytes = HexBytes({Head, c.c_str()});
        CLogFile file;
        ASSERT_EQ(file.Open(DayFile(dir, &bytes)), CLogFile::OpenOk);
        EXPECT_EQ(Walk(file, {0}), (std::vector<int>{-CLogFile::FrameError})) << c;
        ASSERT_EQ(file.Open(DayFile(dir)), CLogFile::OpenOk);
        EXPECT_FALSE(file.ReadDataFrame(nullptr, nullptr)) << c;
    }
}

namespace {

// Times of the frames one mode sequence reads ("hh:mm:ss"), the repeated last mode
// until the reader stops; the stop result last.
std::vector<std::string> WalkTimes(CLogFile& file, std::vector<int> modes)
{
    std::vector<std::string> out;
    TByteArray frame;
    for (size_t i = 0; i < 20; ++i) {
        // Up to 20 reads; once the mode list runs out, its last mode repeats.
        const int r = file.ReadNextDataFrame(frame, modes[std::min(i, modes.size() - 1)]);
        if (r != CLogFile::FrameRead) {
            out.push_back(r == CLogFile::FrameEnd ? "end" : "error");
            break;
        }
        // frame[0], frame[1] and frame[2] are the frame's hour, minute and second.
        out.push_back(wxString::Format("%02d:%02d:%02d", frame[0], frame[1], frame[2]).ToStdString());
    }
    return out;
}

}  // namespace

// A frame whose time cannot exist is damage: every mode reads the file as if an
// unknown record stood in its place.
TEST(LogFile, FramesOfImpossibleTimesAreDamage)
{
    // H(A) 11:30:00 11:30:10 11:30:20 H(B) 11:30:30 11:30:40 11:30:50
    const auto frameA = [](int s) { return wxString::Format("44 0B 1E %02X D7 00 40 E2 01 00 A0", s); };
    // Frames under HeaderB carry the third analog value and are one byte longer.
    const auto frameB = [](int s) { return wxString::Format("44 0B 1E %02X 00 00 07 00 00 00 FB 00", s); };
    const std::vector<wxString> records = {HeaderA,      frameA(0),    frameA(10),  frameA(20),
                                           HeaderB,      frameB(30),   frameB(40),  frameB(50)};
    // Record indices of the six frames; indices 0 and 4 are the headers.
    const size_t dataRecord[] = {1, 2, 3, 5, 6, 7};
    std::vector<uint8_t> intact = HexBytes(Head);
    std::vector<size_t> at;  // offset of each record's tag
    for (const wxString& r : records) {
        at.push_back(intact.size());
        const std::vector<uint8_t> b = HexBytes(r.ToStdString());
        intact.insert(intact.end(), b.begin(), b.end());
    }
    // Marks a length that runs to the end of the file.
    const size_t ToEnd = size_t(-1);
    const struct {
        const char* what;
        int frame;      // the first frame damaged
        size_t from;    // bytes after its tag
        size_t length;  // bytes overwritten
        uint8_t value;
        bool damage;    // false: the times still exist
    } cases[] = {
        {"0xFF over the first record", 0, 1, 10, 0xFF, true},
        {"0xFF over a middle record", 1, 1, 10, 0xFF, true},
        {"0xFF over the first record of a layout", 3, 1, 11, 0xFF, true},
        {"0xFF over the last record", 5, 1, 11, 0xFF, true},
        {"0xFF from the first record on", 0, 1, ToEnd, 0xFF, true},
        {"40 bytes over a record and the header after it", 2, 1, 40, 0xFF, true},
        {"40 bytes from the first record of a layout on", 3, 1, 40, 0xFF, true},
        {"the hour of the first record", 0, 1, 1, 0xFF, true},
        {"the minute of the first record", 0, 2, 1, 0xFF, true},
        {"the minute of a middle record", 1, 2, 1, 0xFF, true},
        {"the minute of the first record of a layout", 3, 2, 1, 0xFF, true},
        {"the minute of the last record", 5, 2, 1, 0xFF, true},
        {"the second of the last record", 5, 3, 1, 0xFF, true},
        {"hour 24", 4, 1, 1, 24, true},
        {"minute 60", 1, 2, 1, 60, true},
        {"second 60", 5, 3, 1, 60, true},
        {"hour 23", 4, 1, 1, 23, false},
        {"minute 59", 1, 2, 1, 59, false},
        {"second 59", 5, 3, 1, 59, false},
    };
    // The statistics' alternation and each mode on its own.
    const std::vector<std::vector<int>> walks = {{0}, {1}, {2}, {3}, {1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Offset of the damaged frame's tag.
        const size_t tag = at[dataRecord[c.frame]];
        std::vector<uint8_t> damaged = intact;
        // The bytes from tag + from onward, over length bytes or up to the file's end, are
        // overwritten; from 1 with length 1, for example, changes only the hour.
        const size_t end = c.length == ToEnd ? damaged.size() : std::min(damaged.size(), tag + c.from + c.length);
        std::fill(damaged.begin() + long(tag + c.from), damaged.begin() + long(end), c.value);
        // An unknown record where the damaged frame begins.
        std::vector<uint8_t> cut(intact.begin(), intact.begin() + long(tag));
        // 'X' is not a known tag, so the cut file reads as the frames before the damage followed
        // by a damaged record.
        cut.push_back('X');
        // Where the times stay valid, the damaged file itself is the reference and has to read
        // through to its end.
        const std::vector<uint8_t>& expected = c.damage ? cut : damaged;

        TTempDir dir;
        CLogFileName name = DayFile(dir, &expected);
        std::vector<std::vector<std::string>> want;
        CLogFile file;
        for (const std::vector<int>& modes : walks) {
            ASSERT_EQ(file.Open(name), CLogFile::OpenOk);
            // The reference walks come from the expected file, and the damaged file must give
            // exactly the same for each mode sequence.
            want.push_back(WalkTimes(file, modes));
        }
        name = DayFile(dir, &damaged);
        for (size_t w = 0; w < walks.size(); ++w) {
            ASSERT_EQ(file.Open(name), CLogFile::OpenOk);
            EXPECT_EQ(WalkTimes(file, walks[w]), want[w]) << "walk " << w;
        }
        // The frames before the damage, in their order.
        EXPECT_EQ(want[0].size(), c.damage ? size_t(c.frame) + 1 : 7u);
        EXPECT_EQ(want[0].back(), c.damage ? "error" : "end");
        if (c.damage) {
            // Each mode but the file's last frame (the read-out must not take a damaged
            // file's last time) gives the frames of the file cut before the damage, then
            // the error.
            const std::vector<uint8_t> cleanCut(intact.begin(), intact.begin() + long(tag));
            const CLogFileName cutName = DayFile(dir, &cleanCut);
            for (size_t w = 0; w < walks.size(); ++w) {
                if (walks[w][0] == CLogFile::ModeLastOfFile)
                    continue;
                ASSERT_EQ(file.Open(cutName), CLogFile::OpenOk);
                std::vector<std::string> cutWalk = WalkTimes(file, walks[w]);
                // The cut file ends cleanly, so its final "end" becomes the "error" that the
                // damaged file reports.
                cutWalk.back() = "error";
                EXPECT_EQ(want[w], cutWalk) << "walk " << w;
            }
            name = DayFile(dir, &damaged);
        }

        // The last time, as the read-out and the conversion ask for it, and an append.
        ASSERT_EQ(file.Open(name), CLogFile::OpenOk);
        TUhrzeit last;
        // On damage, reading the last time fails and CLogFileTmp refuses to append, returning
        // OpenDamaged.
        EXPECT_EQ(file.ReadDataFrame(&last, nullptr), !c.damage);
        CLogFileTmp tmp;
        EXPECT_EQ(tmp.Open(name), c.damage ? CLogFile::OpenDamaged : CLogFile::OpenOk);
    }
}

// Damage from a frame's values over the next tag may have changed those values: the
// statistics' walk ends with the frame before it, also where the read buffer is
// refilled in between. A damaged tag alone leaves the frame before it whole.
TEST(LogFile, FirstAndLastOfLayoutSkipTheFrameDamageMayHaveReached)
{
    TTempDir dir;
    const CLogFileName name = DayFile(dir);
    // 1 KB frames of one layout, over twice what the read buffer holds: a refill
    // overwrites the bytes a frame left behind had.
    std::vector<TMesswerte> values(1);
    for (int i = 0; i < 255; ++i)
        values[0].m_Analog.emplace_back(TEinheit(35), i);
    const int n = 600;
    {
        CLogFile out;
        ASSERT_EQ(out.Create(name), CLogFile::OpenOk);
        for (int t = 0; t < n; ++t)
            ASSERT_TRUE(out.WriteDataFrame(TUhrzeit(0, t / 60, t % 60), values, nullptr, false));
    }
    const std::vector<uint8_t> intact = ReadBytes(name.GetFullPath());
    // A tag, three time bytes and 255 four-byte values of unit 35 make 1024 bytes per frame.
    const size_t record = 1 + 3 + 255 * 4;
    // Offset of frame 0's tag: everything before it is the head and the single header.
    const size_t first = intact.size() - n * record;
    // Bytes put into the file in place.
    const auto put = [&](size_t at, std::vector<uint8_t> bytes) {
        wxFile f(name.GetFullPath(), wxFile::read_write);
        ASSERT_EQ(f.Seek(wxFileOffset(at)), wxFileOffset(at));
        ASSERT_EQ(f.Write(bytes.data(), bytes.size()), bytes.size());
    };
    const auto time = [](int t) { return wxString::Format("00:%02d:%02d", t / 60, t % 60).ToStdString(); };
    const std::vector<int> walk = {1, 2, 1};
    CLogFile file;
    for (int k = 0; k + 1 < n; ++k) {
        const size_t tag = first + size_t(k + 1) * record;  // the tag after frame k
        // Twelve 0xFF bytes cover the last six value bytes of frame k, the tag after it, and the
        // time and first two value bytes of frame k + 1.
        put(tag - 6, std::vector<uint8_t>(12, 0xFF));
        ASSERT_EQ(file.Open(name), CLogFile::OpenOk);
        // Frame k may have been changed, so the walk gives frame 0, then frame k - 1 as the last
        // sound frame, then the error. For k = 0 no frame is sound; for k = 1 frame 0 was already
        // returned as first, so the middle entries go.
        std::vector<std::string> want = {time(0), time(k - 1), "error"};
        if (k < 2)
            want.erase(want.begin() + k, want.begin() + 2);
        EXPECT_EQ(WalkTimes(file, walk), want) << "0xFF from frame " << k;
        // Restores the twelve bytes from the intact copy before the next k.
        put(tag - 6, std::vector<uint8_t>(intact.begin() + long(tag) - 6, intact.begin() + long(tag) + 6));

        put(tag, {'X'});
        ASSERT_EQ(file.Open(name), CLogFile::OpenOk);
        // A damaged tag alone leaves frame k whole, so frame k is the last; for k = 0, frame 0 is
        // first and last at once.
        want = {time(0), time(k), "error"};
        if (k == 0)
            want.erase(want.begin() + 1);
        EXPECT_EQ(WalkTimes(file, walk), want) << "the tag after frame " << k;
        // Puts the data tag back; the comparison after the loop shows every change was undone.
        put(tag, {'D'});
    }
    file.Close();
    EXPECT_EQ(ReadBytes(name.GetFullPath()), intact);
}

TEST(LogFile, DamagedHeaderEntriesAreMended)
{
    const struct {
        const char* what;
        const char* records;
        std::vector<TMesswerte> values;
        int asserts;
    } cases[] = {
        // Analog 1 claims 3 bytes: it reads as 0, and analog 2 still reads 215.
        {"data size", "48 3C3C3C3C 01 FF FF 02 03 03 09 02 00 3E3E3E3E  44 01 02 03 AA BB CC D7 00",
         {Mw({{3, 0}, {9, 215}}, {})}, 1},
        // Analog unit 70 (display only) becomes 4, digital unit 5 becomes 1.
        {"units", "48 3C3C3C3C 01 FF FF 01 46 01 02 05 42 3E3E3E3E  44 01 02 03 07 40",
         {Mw({{4, 7}}, {{1, false}, {66, true}})}, 2},
    };
    for (const auto& c : cases) {
        TTempDir dir;
        const std::vector<uint8_t> bytes = HexBytes({Head, c.records});
        CLogFile file;
        ASSERT_EQ(file.Open(DayFile(dir, &bytes)), CLogFile::OpenOk);
        TExpectAsserts expect;
        std::vector<TMesswerte> values;
        // Each mended header entry asserts once: one in the first case, two in the second.
        ASSERT_TRUE(file.ReadDataFrame(nullptr, &values)) << c.what;
        ExpectValues(values, c.values);
        EXPECT_EQ(expect.Count(), c.asserts) << c.what;
    }
}

TEST(LogFile, WriteRefusesWhatTheFormatCannotHold)
{
    TTempDir dir;
    CLogFile file;
    ASSERT_EQ(file.Create(DayFile(dir)), CLogFile::OpenOk);
    TExpectAsserts expect;
    // Counts are single bytes in the header.
    std::vector<TMesswerte> tooMany = {TMesswerte(256, 0)};
    EXPECT_FALSE(file.WriteDataFrame(TUhrzeit(1, 2, 3), tooMany, nullptr, false));
    // A frame must have the layout's counts.
    ASSERT_TRUE(file.WriteDataFrame(TUhrzeit(10, 20, 30), TimePoint1(), nullptr, false));
    // Refused, so Frame1 remains the last record, as the final comparison shows.
    EXPECT_FALSE(file.WriteDataFrame(TUhrzeit(1, 2, 4), TimePoint3(), nullptr, true));
    TByteArray frame;
    // An empty value list cannot be written as a buffer either.
    EXPECT_FALSE(file.WriteDataFrameBuffer(frame, TUhrzeit(), {}));
    // At least one assert for each of the three refusals.
    EXPECT_GE(expect.Count(), 3);
    file.Close();
    EXPECT_EQ(ReadBytes(DayFile(dir).GetFullPath()),
              HexBytes({Head, "48 3C3C3C3C 01  FF FF  02 09 02 23 04  03 01 01 01  3E3E3E3E", Frame1}));
}

// --- CLogFileTmp ----------------------------------------------------------------------

namespace {

// True for a file or a folder, since FailedRename puts a folder where the temporary file was.
bool Exists(const wxString& path) { return wxFileExists(path) || wxDirExists(path); }

// The temporary files left in a folder.
std::vector<wxString> TmpFiles(const wxString& folder)
{
    wxArrayString files;
    wxDir::GetAllFiles(folder, &files, "*.tmp", wxDIR_FILES);
    return std::vector<wxString>(files.begin(), files.end());
}


}  // namespace

TEST(LogFileTmp, NewDayIsWrittenOnCommit)
{
    TTempDir dir;
    const CLogFileName name = DayFile(dir);
    const TLoggedDevInfoBlock info = {TLoggedDevInfo(128, 2, 3)};
    CLogFileTmp tmp;
    ASSERT_EQ(tmp.Open(name), CLogFile::OpenOk);
    // The temporary file lies beside the day file and is named after it, with a six-character
    // random part and ".tmp".
    EXPECT_TRUE(wxRegEx("/LogX/2024/D2024-03-31\\.log\\.[A-Za-z0-9]{6}\\.tmp$").Matches(tmp.GetTmpPath()))
        << tmp.GetTmpPath();
    EXPECT_TRUE(tmp.GetLogFile().WriteDataFrame(TUhrzeit(10, 20, 30), TimePoint1(), &info, false));
    EXPECT_TRUE(tmp.GetLogFile().WriteDataFrame(TUhrzeit(10, 20, 40), TimePoint2(), &info, true));
    // Until Commit only the temporary file holds the frames, and the day file does not exist yet.
    EXPECT_FALSE(wxFileExists(name.GetFullPath()));
    ASSERT_TRUE(tmp.Commit());
    EXPECT_EQ(ReadBytes(name.GetFullPath()), HexBytes({Head, HeaderA, Frame1, Frame2}));
    // After Commit the temporary path is gone, so the temporary file has become the day file.
    EXPECT_FALSE(Exists(tmp.GetTmpPath()));
}

// What writers killed while writing left in the year folders goes, also in the earlier
// naming; a writer at work keeps its locked file, and nothing else is touched.
TEST(LogFileTmp, LeftoversOfKilledWritersGoAndAWriterAtWorkKeepsItsFile)
{
    TTempDir dir;
    const std::vector<uint8_t> before = HexBytes({Head, HeaderA, Frame1});
    const CLogFileName name = DayFile(dir, &before);
    // Both namings of a day's temporary file, in the year folders 2024 and 2023.
    const char* leftovers[] = {"LogX/2024/D2024-03-30.log.Ab12Cd.tmp", "LogX/2023/D2023-12-31.x9Y8z7.tmp"};
    // Kept: a real day file, a temporary name without the six-character part, a name that is not a
    // day's, and day temporary names outside a year folder.
    const char* kept[] = {"LogX/2024/D2024-03-29.log", "LogX/2024/D2024-03-29.log.old.tmp",
                          "LogX/2024/Notes.log.Ab12Cd.tmp", "LogX/Kopie/D2024-03-30.log.Ab12Cd.tmp",
                          "LogX/D2024-03-30.log.Ab12Cd.tmp"};
    for (const char* file : leftovers) {
        wxFileName::Mkdir(wxFileName(dir.File(file)).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        WriteBytes(dir.File(file), {1, 2});
    }
    for (const char* file : kept) {
        wxFileName::Mkdir(wxFileName(dir.File(file)).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        WriteBytes(dir.File(file), {3});
    }
    CLogFileTmp working;
    ASSERT_EQ(working.Open(name), CLogFile::OpenOk);
    // A second descriptor cannot take an exclusive lock, because the working writer holds one on
    // its temporary file.
    const int fd = ::open(working.GetTmpPath().fn_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    EXPECT_NE(::flock(fd, LOCK_EX | LOCK_NB), 0) << "the temporary file is not locked";
    ::close(fd);

    // The two leftovers are removed, and the locked working file is neither counted nor disturbed,
    // as its later Commit shows.
    EXPECT_EQ(RemoveDayFileTempLeftovers(dir.File("LogX")), 2);
    for (const char* file : leftovers)
        EXPECT_FALSE(wxFileExists(dir.File(file))) << file;
    for (const char* file : kept)
        EXPECT_EQ(ReadBytes(dir.File(file)), std::vector<uint8_t>{3}) << file;
    const TLoggedDevInfoBlock info = {TLoggedDevInfo(128, 2, 3)};
    EXPECT_TRUE(working.GetLogFile().WriteDataFrame(TUhrzeit(10, 20, 40), TimePoint2(), &info, false));
    ASSERT_TRUE(working.Commit());
    EXPECT_EQ(ReadBytes(name.GetFullPath()), HexBytes({Head, HeaderA, Frame1, Frame2}));
    // A missing folder removes nothing and returns 0.
    EXPECT_EQ(RemoveDayFileTempLeftovers(dir.File("gone")), 0);
}

TEST(LogFileTmp, AppendsToAnExistingDay)
{
    TTempDir dir;
    const std::vector<uint8_t> before = HexBytes({Head, HeaderA, Frame1});
    const CLogFileName name = DayFile(dir, &before);
    const TLoggedDevInfoBlock info = {TLoggedDevInfo(128, 2, 3)};
    const TLoggedDevInfoBlock infoB = {TLoggedDevInfo(128, 3, 3)};
    // A temporary file left by a crash is overwritten.
    WriteBytes(dir.File("LogX/2024/D2024-03-31.tmp"), {1, 2, 3});

    CLogFileTmp tmp;
    ASSERT_EQ(tmp.Open(name), CLogFile::OpenOk);
    // The file's last layout is known: the same layout needs no header.
    EXPECT_TRUE(tmp.GetLogFile().WriteDataFrame(TUhrzeit(10, 20, 40), TimePoint2(), &info, false));
    EXPECT_TRUE(tmp.GetLogFile().WriteDataFrame(TUhrzeit(10, 20, 50), TimePoint3(), &infoB, false));
    // The day file stays unchanged until Commit.
    EXPECT_EQ(ReadBytes(name.GetFullPath()), before);
    ASSERT_TRUE(tmp.Commit());
    EXPECT_EQ(ReadBytes(name.GetFullPath()), HexBytes({Head, HeaderA, Frame1, Frame2, HeaderB, Frame3}));

    // A second session on the same object.
    ASSERT_EQ(tmp.Open(name), CLogFile::OpenOk);
    // The reopened copy ends in HeaderB's layout, so Frame3 is appended without a header.
    EXPECT_TRUE(tmp.GetLogFile().WriteDataFrame(TUhrzeit(10, 20, 50), TimePoint3(), &infoB, false));
    ASSERT_TRUE(tmp.Commit());
    EXPECT_EQ(ReadBytes(name.GetFullPath()), HexBytes({Head, HeaderA, Frame1, Frame2, HeaderB, Frame3, Frame3}));
}

TEST(LogFileTmp, WithoutCommitTheDayStaysAsItWas)
{
    TTempDir dir;
    const std::vector<uint8_t> before = HexBytes({Head, HeaderA, Frame1});
    const CLogFileName name = DayFile(dir, &before);
    wxString tmpPath;
    {
        CLogFileTmp tmp;
        ASSERT_EQ(tmp.Open(name), CLogFile::OpenOk);
        tmpPath = tmp.GetTmpPath();
        EXPECT_TRUE(tmp.GetLogFile().WriteDataFrame(TUhrzeit(10, 20, 40), TimePoint2(), nullptr, false));
        EXPECT_TRUE(wxFileExists(tmpPath));
    }
    // Destruction without Commit removes the temporary file and leaves the day untouched.
    EXPECT_FALSE(Exists(tmpPath));
    EXPECT_EQ(ReadBytes(name.GetFullPath()), before);
}

TEST(LogFileTmp, DamagedDayIsNotAppendedTo)
{
    TTempDir dir;
    // The last frame is cut short.
    const std::vector<uint8_t> before = HexBytes({Head, HeaderA, Frame1, "44 0A 14 28 FB"});
    const CLogFileName name = DayFile(dir, &before);
    CLogFileTmp tmp;
    // The cut last frame makes the day damaged: nothing is opened, no temporary file remains, and
    // the day keeps its bytes.
    EXPECT_EQ(tmp.Open(name), CLogFile::OpenDamaged);
    EXPECT_FALSE(tmp.GetLogFile().IsOpened());
    EXPECT_EQ(ReadBytes(name.GetFullPath()), before);
    EXPECT_FALSE(Exists(tmp.GetTmpPath()));

    CLogFileName bad;
    bad.Set(dir.Path(), 2024, 2, 30);
    // The same object can be used again after the refused day.
    EXPECT_EQ(tmp.Open(bad), CLogFile::OpenBadName);
}

TEST(LogFileTmp, FailedRenameKeepsTheOldDay)
{
    TTempDir dir;
    const std::vector<uint8_t> before = HexBytes({Head, HeaderA, Frame1});
    const CLogFileName name = DayFile(dir, &before);
    CLogFileTmp tmp;
    ASSERT_EQ(tmp.Open(name), CLogFile::OpenOk);
    EXPECT_TRUE(tmp.GetLogFile().WriteDataFrame(TUhrzeit(10, 20, 40), TimePoint2(), nullptr, false));
    // Something takes the temporary file's place: the rename cannot replace the day.
    ASSERT_TRUE(wxRemoveFile(tmp.GetTmpPath()));
    // A non-empty folder at the temporary path makes the rename fail.
    ASSERT_TRUE(wxFileName::Mkdir(tmp.GetTmpPath()));
    WriteBytes(tmp.GetTmpPath() + "/x", {1});
    EXPECT_FALSE(tmp.Commit());
    EXPECT_EQ(ReadBytes(name.GetFullPath()), before);
}

TEST(LogFileTmp, UnwritableTemporaryFileKeepsTheOldDay)
{
    TTempDir dir;
    const std::vector<uint8_t> before = HexBytes({Head, HeaderA, Frame1});
    const CLogFileName name = DayFile(dir, &before);
    {
        // The disk fills up while the copy is made.
        TFileSizeLimit limit(before.size() - 5);
        CLogFileTmp tmp;
        // The copy of the day cannot be completed, so Open fails and leaves no partial temporary
        // file.
        EXPECT_EQ(tmp.Open(name), CLogFile::OpenCannotOpen);
    }
    EXPECT_EQ(ReadBytes(name.GetFullPath()), before);
    EXPECT_TRUE(TmpFiles(dir.File("LogX/2024")).empty());
    {
        // The disk fills up while frames are appended: the commit fails.
        const TLoggedDevInfoBlock info = {TLoggedDevInfo(128, 2, 3)};
        CLogFileTmp tmp;
        ASSERT_EQ(tmp.Open(name), CLogFile::OpenOk);
        TFileSizeLimit limit(before.size() + 100);
        // 550 bytes stay in the file's buffer: the failure surfaces at the commit.
        for (int i = 0; i < 50; ++i)
            EXPECT_TRUE(tmp.GetLogFile().WriteDataFrame(TUhrzeit(11, 0, i), TimePoint2(), &info, false));
        // 50 frames of 11 bytes exceed the 100 bytes allowed beyond the copy, so Commit reports
        // the failed write and the day keeps its bytes.
        EXPECT_FALSE(tmp.Commit());
    }
    EXPECT_EQ(ReadBytes(name.GetFullPath()), before);
    EXPECT_TRUE(TmpFiles(dir.File("LogX/2024")).empty());
}

TEST(LogFileTmp, LinkAtATemporaryNameIsNotFollowed)
{
    TTempDir dir;
    const std::vector<uint8_t> before = HexBytes({Head, HeaderA, Frame1});
    const TLoggedDevInfoBlock info = {TLoggedDevInfo(128, 2, 3)};
    WriteBytes(dir.File("outside"), {1, 2, 3});
    for (bool dayExists : {false, true}) {
        SCOPED_TRACE(dayExists);
        const CLogFileName name = DayFile(dir, dayExists ? &before : nullptr);
        if (!dayExists) {
            ASSERT_TRUE(wxFileName::Mkdir(dir.File("LogX/2024"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
        }
        const wxString link = dir.File("LogX/2024/D2024-03-31.tmp");
        wxRemoveFile(link);
        // A symlink at a temporary name of this day points outside the log folder, and the writer
        // has to replace it rather than write through it.
        ASSERT_EQ(symlink(dir.File("outside").fn_str(), link.fn_str()), 0);
        CLogFileTmp tmp;
        ASSERT_EQ(tmp.Open(name), CLogFile::OpenOk);
        EXPECT_TRUE(tmp.GetLogFile().WriteDataFrame(TUhrzeit(10, 20, 40), TimePoint2(), &info, false));
        ASSERT_TRUE(tmp.Commit());
        // The link target keeps its bytes, and the committed day is a regular file, not a link.
        EXPECT_EQ(ReadBytes(dir.File("outside")), (std::vector<uint8_t>{1, 2, 3}));
        struct stat st;
        ASSERT_EQ(lstat(name.GetFullPath().fn_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(ReadBytes(name.GetFullPath()),
                  dayExists ? HexBytes({Head, HeaderA, Frame1, Frame2}) : HexBytes({Head, HeaderA, Frame2}));
        wxRemoveFile(name.GetFullPath());
    }
}

TEST(LogFileTmp, KnowsTheLastStoredTime)
{
    TTempDir dir;
    CLogFileTmp tmp;
    ASSERT_EQ(tmp.Open(DayFile(dir)), CLogFile::OpenOk);
    // With no stored frame, any time counts as newer, even midnight.
    EXPECT_TRUE(tmp.IsNewerThanStored(TUhrzeit(0, 0, 0)));
    tmp.Commit();
    // The last frame is 10:20:40, after a later one: the last in the file counts.
    const std::vector<uint8_t> bytes = HexBytes({Head, HeaderA, Frame1, HeaderB, Frame3, HeaderA, Frame2});
    ASSERT_EQ(tmp.Open(DayFile(dir, &bytes)), CLogFile::OpenOk);
    // The last frame, 10:20:40, counts even though 10:20:50 was stored earlier, and a time within
    // that same second is not newer either.
    EXPECT_FALSE(tmp.IsNewerThanStored(TUhrzeit(10, 20, 40)));
    EXPECT_FALSE(tmp.IsNewerThanStored(TUhrzeit(10, 20, 40, 999)));
    EXPECT_FALSE(tmp.IsNewerThanStored(TUhrzeit(9, 59, 59)));
    // A time counts as newer only from 10:20:41 on.
    EXPECT_TRUE(tmp.IsNewerThanStored(TUhrzeit(10, 20, 41)));
}

TEST(LogFile, FifoInsteadOfADayFileIsRefusedWithoutBlocking)
{
    TTempDir dir;
    const std::vector<uint8_t> bytes = HexBytes({Head, HeaderA, Frame1});
    CLogFileName older;
    older.Set(dir.File("LogX"), TDatum(30, 3, 2024));
    WriteBytes(older.GetFullPath(), bytes);
    const CLogFileName fifo = DayFile(dir);
    // Opening a FIFO for reading blocks until a writer appears unless it is opened without
    // blocking, so the calls below return at all only if they refuse it that way.
    ASSERT_EQ(mkfifo(fifo.GetFullPath().fn_str(), 0600), 0);

    CLogFileList list;
    list.Init(dir.File("LogX"));
    // The list counts only the regular day file of the 30th, not the FIFO.
    ASSERT_EQ(list.GetAnzFiles(), 1);
    EXPECT_EQ(list[0].GetDatum(), TDatum(30, 3, 2024));
    CLogFile file;
    EXPECT_EQ(file.Open(fifo), CLogFile::OpenCannotOpen);
    CLogFileTmp tmp;
    EXPECT_EQ(tmp.Open(fifo), CLogFile::OpenCannotOpen);
    // The refused CLogFileTmp left no temporary file behind.
    EXPECT_TRUE(TmpFiles(dir.File("LogX/2024")).empty());
}

#include "asserts.h"
#include "configdabrel.h"
#include "damageddayfiles.h"
#include "devlist.h"
#include "kunden.h"
#include "logfile.h"
#include "logfilename.h"
#include "scriptedinteraction.h"
#include "setupfile.h"
#include "statdatacache.h"
#include "statdataloader.h"
#include "statgraphsattr.h"
#include "testfiles.h"

#include <gtest/gtest.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include <algorithm>
#include <functional>
#include <fcntl.h>
#include <sys/stat.h>

// Unit code and value; the loads compare whole results.
static bool operator==(const TMesswAnalog& a, const TMesswAnalog& b)
{
    return a.m_Einheit.GetCode() == b.m_Einheit.GetCode() && a.m_Wert == b.m_Wert;
}

static void PrintTo(const TMesswAnalog& a, std::ostream* os)
{
    *os << a.m_Einheit.GetCode() << ':' << a.m_Wert;
}

namespace {

using TAna = std::pair<int, int>;  // unit code, raw value
using TDev = std::vector<TAna>;    // the analog values of one device

struct TFrame {
    TUhrzeit zeit;
    std::vector<TDev> devs;
};

// Three readings a day of two devices: device 0 a temperature and counters in units
// 35 and 36, device 1 a counter in unit 36 and a value that is never logged. The day
// increases are 90, 9 and 180.
std::vector<TFrame> Day(int base)
{
    std::vector<TFrame> frames;
    const int offsets[] = {0, 40, 90};
    const TUhrzeit zeiten[] = {{0, 0, 0}, {12, 0, 0}, {23, 59, 0}};
    for (int i = 0; i < 3; ++i) {
        const int v = base + offsets[i];
        frames.push_back({zeiten[i], {{{9, 200 + i}, {35, v}, {36, v / 10}}, {{36, 2 * v}, {0, 0}}}});
    }
    return frames;
}

// The same day without device 1.
std::vector<TFrame> DayWithoutDev1(int base)
{
    std::vector<TFrame> frames = Day(base);
    for (TFrame& f : frames)
        f.devs.pop_back();
    return frames;
}

struct TGraph {
    int dev;
    int mw;
};

// One load's results: per time point the values of the graphs.
struct TStatLoad {
    std::vector<std::vector<TMesswAnalog>> points;
    long opened = 0;  // day files opened

    int32_t Value(int point, int graph) const { return points[point][graph].m_Wert; }
    int Code(int point, int graph) const { return points[point][graph].m_Einheit.GetCode(); }
};

class StatDataLoader : public testing::Test {
protected:
    StatDataLoader() : m_Scope(m_Ui)
    {
        m_Cfg.SetDataDir(m_Dir.Path());
        TSetupData& s = m_Setup.m_SetupData;
        s.SetAnzDev(2);
        s.SetDevID(0, 135);
        s.SetAnzMwAna(0, 3);
        s.SetAnzMwDig(0, 0);
        s.SetDevID(1, 135);
        s.SetAnzMwAna(1, 2);
        s.SetAnzMwDig(1, 0);
        EXPECT_TRUE(m_Devs.Create(s));
    }

    CLogFileName Name(const TDatum& datum) const
    {
        CLogFileName name;
        name.Set(GetKundeLogXDir(m_Dir.Path(), wxString()), datum);
        return name;
    }

    static void WriteFrames(CLogFile& file, const std::vector<TFrame>& frames)
    {
        for (const TFrame& f : frames) {
            std::vector<TMesswerte> values;
            TLoggedDevInfoBlock info;
            for (const TDev& dev : f.devs) {
                TMesswerte mw;
                for (const TAna& a : dev)
                    mw.m_Analog.emplace_back(TEinheit(a.first), a.second);
                values.push_back(mw);
                info.emplace_back(135, static_cast<int>(dev.size()), 0);
            }
            ASSERT_TRUE(file.WriteDataFrame(f.zeit, values, &info, false));
        }
    }

    // Writes the day file anew and lists the folder again.
    void WriteDay(const TDatum& datum, const std::vector<TFrame>& frames)
    {
        CLogFile file;
        ASSERT_EQ(file.Create(Name(datum)), CLogFile::OpenOk);
        WriteFrames(file, frames);
        file.Close();
        m_Files.Init(GetKundeLogXDir(m_Dir.Path(), wxString()));
    }

    void AppendDay(const TDatum& datum, const std::vector<TFrame>& frames)
    {
        CLogFileTmp tmp;
        ASSERT_EQ(tmp.Open(Name(datum)), CLogFile::OpenOk);
        WriteFrames(tmp.GetLogFile(), frames);
        ASSERT_TRUE(tmp.Commit());
    }

    // Sets the modification time of a day file to the date's noon plus ms.
    void SetModified(const TDatum& datum, int ms)
    {
        wxDateTime noon = datum.GetDateTime();
        noon.SetHour(12);
        timespec times[2];
        times[0].tv_nsec = UTIME_OMIT;
        times[1].tv_sec = noon.GetTicks() + ms / 1000;
        times[1].tv_nsec = (ms % 1000) * 1000000L;
        ASSERT_EQ(utimensat(AT_FDCWD, Name(datum).GetFullPath().fn_str(), times, 0), 0);
    }

    void WriteMonth(int monat, int jahr, int first, int last, int base = 1000)
    {
        for (int t = first; t <= last; ++t)
            WriteDay({t, monat, jahr}, Day(base + 100 * (t - first)));
    }

    TStatLoad Load(int kind, const TDatum& datum, const std::vector<TGraph>& graphs, bool readOnly = false,
                     std::function<void(TStatZeitpArr&)> prepare = nullptr)
    {
        TStatGraphsAttribute attr(static_cast<int>(graphs.size()));
        for (size_t i = 0; i < graphs.size(); ++i) {
            attr.Graph(static_cast<int>(i))->m_Dev = graphs[i].dev;
            attr.Graph(static_cast<int>(i))->m_Mw = graphs[i].mw;
        }
        TStatZeitpArr& arr = attr.GetZeitpArr();
        arr.SetKind(kind);
        arr.CreateNewStatZeitp(datum);
        if (prepare)
            prepare(arr);
        CStatDataLoader loader(nullptr, readOnly, m_Cfg, m_Setup, m_Files, m_Devs);
        const long before = CLogFile::GetAnzOpened();
        loader.LoadGraphsData(attr, arr);
        TStatLoad result;
        result.opened = CLogFile::GetAnzOpened() - before;
        for (int i = 0; i < arr.AnzZeitp(); ++i)
            result.points.push_back(arr[i]->m_Messw);
        EXPECT_EQ(m_Ui.BusyDepth(), 0);
        return result;
    }

    wxString CachePath(int year) const
    {
        return m_Dir.File(wxString::Format("stat/stat%d.lgs", year));
    }

    TTempDir m_Dir;
    CScriptedInteraction m_Ui;
    TInteractionScope m_Scope;
    CConfigMain m_Cfg;
    TSetupFile m_Setup;
    CDevList m_Devs;
    CLogFileList m_Files;
};

// The counters of both devices, and a value that is never logged.
const std::vector<TGraph> ThreeGraphs = {{0, 1}, {1, 0}, {1, 1}};
// The counters only: every end reading is in the newest file of a period.
const std::vector<TGraph> TwoGraphs = {{0, 1}, {1, 0}};

} // namespace

// A week across New Year: the days of each year are cached in that year's file, the
// days without a file keep their values, and a second load opens no day file.
TEST_F(StatDataLoader, WeekAcrossNewYearUsesTwoCacheFiles)
{
    WriteDay({30, 12, 2024}, Day(1000));
    WriteDay({31, 12, 2024}, Day(1100));
    WriteDay({2, 1, 2025}, Day(1300));
    WriteDay({3, 1, 2025}, Day(1400));
    auto sentinel = [](TStatZeitpArr& arr) { arr[2]->m_Messw[0] = TMesswAnalog(TEinheit(35), -7); };

    const TStatLoad cold = Load(TStatZeitpArr::Woche, {1, 1, 2025}, ThreeGraphs, false, sentinel);
    EXPECT_EQ(cold.opened, 4);
    for (int p : {0, 1, 3, 4}) {
        EXPECT_EQ(cold.Code(p, 0), 35) << p;
        EXPECT_EQ(cold.Value(p, 0), 90) << p;
        EXPECT_EQ(cold.Code(p, 1), 36) << p;
        EXPECT_EQ(cold.Value(p, 1), 180) << p;
        EXPECT_EQ(cold.Code(p, 2), TEinheit::keine) << p;  // never logged
        EXPECT_EQ(cold.Value(p, 2), 0) << p;
    }
    EXPECT_EQ(cold.Value(2, 0), -7);  // 1 January has no file: kept
    EXPECT_EQ(cold.Code(5, 0), TEinheit::keine);
    EXPECT_TRUE(m_Ui.Progress().empty());  // 7 units: no progress window
    EXPECT_EQ(m_Ui.UIYields(), 0);

    for (int year : {2024, 2025}) {
        CStatCacheData cache(m_Dir.File("stat"));
        cache.Load(year);
        const int tage[2][2] = {{30, 31}, {2, 3}};
        for (int t : tage[year - 2024])
            EXPECT_NE(cache.GetSlot(TStatZeitpArr::Woche, {t, year == 2024 ? 12 : 1, year})->get(), nullptr) << t;
        EXPECT_EQ(cache.GetSlot(TStatZeitpArr::Woche, {1, 1, year})->get(), nullptr);
    }

    const TStatLoad warm = Load(TStatZeitpArr::Woche, {1, 1, 2025}, ThreeGraphs, false, sentinel);
    EXPECT_EQ(warm.opened, 0);
    EXPECT_EQ(warm.points, cold.points);
}

TEST_F(StatDataLoader, ReadOnlyCustomerWritesNoCache)
{
    WriteMonth(3, 2024, 4, 6);
    for (int i = 0; i < 2; ++i) {
        const TStatLoad r = Load(TStatZeitpArr::Woche, {4, 3, 2024}, ThreeGraphs, true);
        EXPECT_EQ(r.opened, 3);
        EXPECT_EQ(r.Value(2, 1), 180);
    }
    EXPECT_FALSE(wxDirExists(m_Dir.File("stat")));
}

// A month cached with the files of the 1st to the 14th: a file of the 15th makes the
// entry invalid, and only the new file is read; the starts come from the old entry.
TEST_F(StatDataLoader, NewDayFileOfACachedMonthOpensOnlyThatFile)
{
    WriteMonth(3, 2024, 1, 14);  // readings 1000 .. 2390
    const TStatLoad cold = Load(TStatZeitpArr::Jahr, {1, 1, 2024}, TwoGraphs);
    // The newest file has every end reading, the oldest every start reading.
    EXPECT_EQ(cold.opened, 2);
    EXPECT_EQ(cold.Value(2, 0), 2390 - 1000);
    EXPECT_EQ(cold.Value(2, 1), 2 * (2390 - 1000));
    EXPECT_EQ(cold.Code(1, 0), TEinheit::keine);

    EXPECT_EQ(Load(TStatZeitpArr::Jahr, {1, 1, 2024}, TwoGraphs).opened, 0);

    WriteDay({15, 3, 2024}, Day(2400));
    const TStatLoad added = Load(TStatZeitpArr::Jahr, {1, 1, 2024}, TwoGraphs);
    EXPECT_EQ(added.opened, 1);
    EXPECT_EQ(added.Value(2, 0), 2490 - 1000);
    EXPECT_EQ(added.Value(2, 1), 2 * (2490 - 1000));
}

// When the new file lacks a value, the old entry's newest file is read again for its
// end, and the entry's readings serve from there back.
TEST_F(StatDataLoader, ValueMissingInTheNewFileReadsOneFileMore)
{
    WriteMonth(3, 2024, 1, 14);
    Load(TStatZeitpArr::Jahr, {1, 1, 2024}, TwoGraphs);
    WriteDay({15, 3, 2024}, DayWithoutDev1(2400));
    const TStatLoad r = Load(TStatZeitpArr::Jahr, {1, 1, 2024}, TwoGraphs);
    EXPECT_EQ(r.opened, 2);
    EXPECT_EQ(r.Value(2, 0), 2490 - 1000);
    EXPECT_EQ(r.Value(2, 1), 2 * (2390 - 1000));  // device 1 ends on the 14th
}

// An append to the newest file within the same second of its modification time is
// seen; only that file is read again.
TEST_F(StatDataLoader, AppendWithinTheSameSecondIsSeen)
{
    WriteMonth(3, 2024, 1, 14);
    SetModified({14, 3, 2024}, 100);
    Load(TStatZeitpArr::Jahr, {1, 1, 2024}, TwoGraphs);
    AppendDay({14, 3, 2024}, {{{23, 59, 30}, {{{9, 200}, {35, 3000}, {36, 300}}, {{36, 6000}, {0, 0}}}}});
    SetModified({14, 3, 2024}, 600);
    const TStatLoad r = Load(TStatZeitpArr::Jahr, {1, 1, 2024}, TwoGraphs);
    EXPECT_EQ(r.opened, 1);
    EXPECT_EQ(r.Value(2, 0), 3000 - 1000);
    EXPECT_EQ(r.Value(2, 1), 6000 - 2000);
    EXPECT_EQ(Load(TStatZeitpArr::Jahr, {1, 1, 2024}, TwoGraphs).opened, 0);
}

// The start is the earliest block start that has the end reading's unit; readings in
// the counter's former unit do not count.
TEST_F(StatDataLoader, CounterChangingItsUnit)
{
    auto frame = [](TUhrzeit zeit, int code, int v) {
        return TFrame{zeit, {{{9, 0}, {code, v}, {36, 0}}}};
    };
    WriteDay({1, 3, 2024}, {frame({1, 0, 0}, 35, 100), frame({2, 0, 0}, 35, 150)});
    WriteDay({2, 3, 2024}, {frame({1, 0, 0}, 35, 200), frame({2, 0, 0}, 35, 250), frame({3, 0, 0}, 36, 30),
                            frame({4, 0, 0}, 36, 31), frame({5, 0, 0}, 36, 33)});
    WriteDay({3, 3, 2024}, {frame({1, 0, 0}, 36, 40), frame({2, 0, 0}, 36, 41), frame({3, 0, 0}, 36, 45)});
    const TStatLoad r = Load(TStatZeitpArr::Jahr, {1, 1, 2024}, {{0, 1}});
    EXPECT_EQ(r.Code(2, 0), 36);
    EXPECT_EQ(r.Value(2, 0), 45 - 30);
    EXPECT_EQ(r.opened, 3);

    // Within one day the start restarts with the unit.
    const TStatLoad day = Load(TStatZeitpArr::Woche, {2, 3, 2024}, {{0, 1}});
    EXPECT_EQ(day.Code(5, 0), 36);   // Saturday 2 March
    EXPECT_EQ(day.Value(5, 0), 33 - 30);
    EXPECT_EQ(day.Value(4, 0), 150 - 100);
}

// The values of every statistics profile are computed at once; the graphs of another
// profile then come from the cache. Indexes outside the devices are not requested.
TEST_F(StatDataLoader, ValuesOfAllProfilesAreCached)
{
    TStatProfilData a, b;
    a.Name = "A";
    a.Graphs = {{0, 1, TRgb()}};
    b.Name = "B";
    b.Graphs = {{1, 0, TRgb()}, {0, 2, TRgb()}, {-1, 0, TRgb()}, {0, -1, TRgb()},
                {5, 0, TRgb()}, {0, 99, TRgb()}, {1, -3, TRgb()}};
    m_Setup.m_StatProfile.AddProfil(a);
    m_Setup.m_StatProfile.AddProfil(b);
    WriteMonth(3, 2024, 4, 10);

    TStatGraphsAttribute shown(2);
    shown.Graph(0)->m_Dev = -2;
    shown.Graph(0)->m_Mw = 1;
    shown.Graph(1)->m_Dev = 0;
    shown.Graph(1)->m_Mw = 0;
    CStatDataLoader loader(nullptr, false, m_Cfg, m_Setup, m_Files, m_Devs);
    const TStatMesswFlags flags = loader.GetRequested(shown);
    EXPECT_EQ(flags, TStatMesswFlags({{true, true, true}, {true, false}}));

    EXPECT_EQ(Load(TStatZeitpArr::Woche, {4, 3, 2024}, {{0, 1}}).opened, 7);
    const TStatLoad other = Load(TStatZeitpArr::Woche, {4, 3, 2024}, {{1, 0}, {0, 2}});
    EXPECT_EQ(other.opened, 0);
    EXPECT_EQ(other.Value(3, 0), 180);
    EXPECT_EQ(other.Value(3, 1), 9);
    // A value of no profile makes the entries incomplete.
    EXPECT_EQ(Load(TStatZeitpArr::Woche, {4, 3, 2024}, {{1, 1}}).opened, 7);
}

TEST_F(StatDataLoader, PeriodsAtTheEdgesOfTheFiles)
{
    WriteDay({31, 3, 2024}, Day(500));   // the month's only file on its last day
    WriteDay({30, 4, 2024}, Day(1000));
    WriteDay({1, 5, 2024}, Day(2000));
    const TStatLoad r = Load(TStatZeitpArr::Jahr, {1, 1, 2024}, {{0, 1}});
    EXPECT_EQ(r.Value(2, 0), 90);
    EXPECT_EQ(r.Value(3, 0), 90);
    EXPECT_EQ(r.Value(4, 0), 90);
    EXPECT_EQ(r.Code(5, 0), TEinheit::keine);
    EXPECT_EQ(r.opened, 3);
}

TEST_F(StatDataLoader, DamagedCacheIsComputedAgainAndReplaced)
{
    WriteMonth(3, 2024, 4, 6);
    wxMkdir(m_Dir.File("stat"));
    WriteBytes(CachePath(2024), HexBytes("51 56 5F 44 41 42 52 45 4C 5F 4C 47 53 5F 46 49 4C 45 01 00 59 3E"));
    EXPECT_EQ(Load(TStatZeitpArr::Woche, {4, 3, 2024}, ThreeGraphs).Value(0, 0), 90);
    CStatCacheData cache(m_Dir.File("stat"));
    cache.Load(2024);
    EXPECT_NE(cache.GetSlot(TStatZeitpArr::Woche, {6, 3, 2024})->get(), nullptr);
    EXPECT_EQ(Load(TStatZeitpArr::Woche, {4, 3, 2024}, ThreeGraphs).opened, 0);
}

// Day files that cannot be read are noted for the user once per session and left
// as they are.
TEST_F(StatDataLoader, DamagedDayFilesAreNotedOnceAndLeftAsTheyAre)
{
    WriteMonth(3, 2024, 4, 7);
    const wxString random = Name({5, 3, 2024}).GetFullPath();
    const wxString cut = Name({7, 3, 2024}).GetFullPath();
    WriteBytes(random, std::vector<uint8_t>(200, 0xA5));
    std::vector<uint8_t> bytes = ReadBytes(cut);
    bytes.resize(bytes.size() - 3);
    WriteBytes(cut, bytes);
    m_Files.Init(GetKundeLogXDir(m_Dir.Path(), wxString()));
    GetDamagedDayFiles().TakeNew();

    Load(TStatZeitpArr::Woche, {4, 3, 2024}, ThreeGraphs);
    std::vector<wxString> noted = GetDamagedDayFiles().TakeNew();
    std::sort(noted.begin(), noted.end());
    EXPECT_EQ(noted, (std::vector<wxString>{random, cut}));
    EXPECT_EQ(ReadBytes(random), std::vector<uint8_t>(200, 0xA5));
    EXPECT_EQ(ReadBytes(cut), bytes);

    // Computed again without the cache: known files are not noted twice.
    wxRemoveFile(CachePath(2024));
    Load(TStatZeitpArr::Woche, {4, 3, 2024}, ThreeGraphs);
    EXPECT_FALSE(GetDamagedDayFiles().HasNew());
}

// A last frame whose time cannot exist is damage: the week counts as with that frame
// cut off, and the file is noted.
TEST_F(StatDataLoader, FrameOfAnImpossibleTimeCountsAsDamage)
{
    WriteMonth(3, 2024, 4, 7);
    const wxString path = Name({7, 3, 2024}).GetFullPath();
    const std::vector<uint8_t> good = ReadBytes(path);
    size_t frameSize = 0;
    {
        CLogFile file;
        TByteArray frame;
        ASSERT_EQ(file.Open(Name({7, 3, 2024})), CLogFile::OpenOk);
        ASSERT_EQ(file.ReadNextDataFrame(frame, CLogFile::ModeNext), CLogFile::FrameRead);
        frameSize = size_t(file.GetFrameSize());
    }
    const auto load = [&](const std::vector<uint8_t>& bytes) {
        WriteBytes(path, bytes);
        if (wxFileExists(CachePath(2024)))
            wxRemoveFile(CachePath(2024));
        return Load(TStatZeitpArr::Woche, {4, 3, 2024}, ThreeGraphs).points;
    };
    std::vector<uint8_t> damaged = good;
    std::fill(damaged.end() - long(frameSize), damaged.end(), 0xFF);
    GetDamagedDayFiles().TakeNew();
    const auto points = load(damaged);
    EXPECT_EQ(GetDamagedDayFiles().TakeNew(), std::vector<wxString>{path});
    EXPECT_EQ(ReadBytes(path), damaged);
    EXPECT_EQ(points, load(std::vector<uint8_t>(good.begin(), good.end() - 3)));
}

// A day file damaged anywhere counts as the same file cut just before the damage:
// the days and the month whose end it holds, computed afresh and again from the cache.
TEST_F(StatDataLoader, DamagedDayCountsAsCutBeforeTheDamage)
{
    // Layout A (both devices) 00:00..05:00, layout B (device 0 only) 06:00..08:00.
    std::vector<TFrame> frames;
    for (int h = 0; h < 9; ++h) {
        const int v = 1500 + 10 * h * h;
        TFrame f{{h, 0, 0}, {{{9, 200 + h}, {35, v}, {36, v / 10}}, {{36, 2 * v}, {0, 0}}}};
        if (h >= 6)
            f.devs.pop_back();
        frames.push_back(f);
    }
    WriteMonth(3, 2024, 4, 6);
    const TDatum damagedDay(7, 3, 2024);
    WriteDay(damagedDay, frames);
    const wxString path = Name(damagedDay).GetFullPath();
    const std::vector<uint8_t> intact = ReadBytes(path);

    // Where each record begins; true for the header of layout B.
    std::vector<std::pair<size_t, bool>> records;
    {
        CLogFile file;
        TByteArray frame;
        ASSERT_EQ(file.Open(Name(damagedDay)), CLogFile::OpenOk);
        for (wxFileOffset pos = file.GetReadPos(); file.ReadNextDataFrame(frame, CLogFile::ModeNext) == CLogFile::FrameRead;
             pos = file.GetReadPos()) {
            const size_t at = size_t(file.GetReadPos()) - 1 - size_t(file.GetFrameSize());
            if (at != size_t(pos) && !records.empty())
                records.emplace_back(size_t(pos), true);
            records.emplace_back(at, false);
        }
    }
    ASSERT_EQ(records.size(), 10u);
    ASSERT_TRUE(records[6].second);

    const auto load = [&](const std::vector<uint8_t>& bytes) {
        WriteBytes(path, bytes);
        m_Files.Init(GetKundeLogXDir(m_Dir.Path(), wxString()));
        if (wxFileExists(CachePath(2024)))
            wxRemoveFile(CachePath(2024));
        std::vector<TStatLoad> loads;
        for (int pass = 0; pass < 2; ++pass) {  // afresh, then from the cache
            loads.push_back(Load(TStatZeitpArr::Woche, {4, 3, 2024}, ThreeGraphs));
            loads.push_back(Load(TStatZeitpArr::Jahr, {1, 1, 2024}, ThreeGraphs));
        }
        EXPECT_EQ(loads[2].opened + loads[3].opened, 0);
        EXPECT_EQ(loads[2].points, loads[0].points);
        EXPECT_EQ(loads[3].points, loads[1].points);
        return std::make_pair(loads[0].points, loads[1].points);
    };

    const struct {
        const char* what;
        bool header;  // also for the header
        bool before;  // it begins in the record before: the file counts as cut before that one
        std::function<void(std::vector<uint8_t>&, size_t)> damage;
    } kinds[] = {
        {"unknown tag", true, false, [](std::vector<uint8_t>& b, size_t at) { b[at] = 'X'; }},
        {"0xFF over the record", true, false,
         [](std::vector<uint8_t>& b, size_t at) { std::fill(b.begin() + long(at) + 1, b.begin() + long(at) + 11, 0xFF); }},
        {"cut inside the record", true, false, [](std::vector<uint8_t>& b, size_t at) { b.resize(at + 3); }},
        {"hour 24", false, false, [](std::vector<uint8_t>& b, size_t at) { b[at + 1] = 24; }},
        {"minute 60", false, false, [](std::vector<uint8_t>& b, size_t at) { b[at + 2] = 60; }},
        {"second 60", false, false, [](std::vector<uint8_t>& b, size_t at) { b[at + 3] = 60; }},
        {"12 bytes of 0xFF from the values before over the tag", true, true,
         [](std::vector<uint8_t>& b, size_t at) { std::fill(b.begin() + long(at) - 6, b.begin() + long(at) + 6, 0xFF); }},
    };
    const std::pair<const char*, size_t> places[] = {
        {"the first record", 0},       {"a middle record of layout A", 3},  {"the last record of layout A", 5},
        {"the header of layout B", 6}, {"the first record of layout B", 7}, {"the second record of layout B", 8},
        {"the last record", 9},
    };
    const auto cutAt = [&](size_t at) { return load(std::vector<uint8_t>(intact.begin(), intact.begin() + long(at))); };
    const auto whole = load(intact);
    for (const auto& place : places) {
        const size_t at = records[place.second].first;
        const auto expected = cutAt(at);
        if (place.second > 0) {
            EXPECT_NE(expected, whole) << place.first;
        }
        for (const auto& kind : kinds) {
            if ((records[place.second].second && !kind.header) || (kind.before && place.second == 0))
                continue;
            SCOPED_TRACE(std::string(kind.what) + " at " + place.first);
            std::vector<uint8_t> damaged = intact;
            kind.damage(damaged, at);
            GetDamagedDayFiles().TakeNew();
            EXPECT_EQ(load(damaged), kind.before ? cutAt(records[place.second - 1].first) : expected);
            EXPECT_EQ(ReadBytes(path), damaged);
        }
    }

    // Damage inside a record's values shows only where it reaches the next tag: a day
    // of a reading every 10 minutes of both devices, 22 bytes a record.
    frames.clear();
    for (int i = 0; i < 144; ++i) {
        const int v = 1500 + 7 * i;
        frames.push_back(
            {{i / 6, i % 6 * 10, 0}, {{{32, 250 + i % 20}, {35, v}, {36, v / 10}}, {{36, 2 * v}, {9, 200 + i}}}});
    }
    WriteDay(damagedDay, frames);
    const std::vector<uint8_t> full = ReadBytes(path);
    const size_t first = records[0].first;  // the same header
    const size_t record = 22;
    ASSERT_EQ(full.size(), first + 144 * record);
    const size_t last = first + 143 * record;
    const struct {
        const char* what;
        size_t from;  // the first byte overwritten with 0xFF; the file may grow
        size_t length;
    } cases[] = {
        {"12 bytes a third into the day", full.size() / 3, 12},
        {"the values of the record before the last over the last tag", last - 5, 8},
        {"the values of the last record past the end of the file", full.size() - 4, 12},
    };
    const auto wholeDay = load(full);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t in = (c.from - first) / record;  // the record the damage begins in
        ASSERT_GE((c.from - first) % record, 4u) << "not in the record's values";
        ASSERT_GT((c.from - first) % record + c.length, record) << "the next tag is not reached";
        std::vector<uint8_t> damaged = full;
        damaged.resize(std::max(damaged.size(), c.from + c.length));
        std::fill(damaged.begin() + long(c.from), damaged.begin() + long(c.from + c.length), 0xFF);
        const auto expected = load(std::vector<uint8_t>(full.begin(), full.begin() + long(first + in * record)));
        EXPECT_NE(expected, wholeDay);
        EXPECT_EQ(load(damaged), expected);
    }
}

// The progress window only from 32 units, and yields only with it, at each file step.
TEST_F(StatDataLoader, ProgressWindowForLongRangesOnly)
{
    WriteMonth(1, 2015, 1, 3);
    WriteMonth(3, 2024, 1, 3);
    Load(TStatZeitpArr::Monat, {1, 3, 2024}, TwoGraphs);  // 31 units
    EXPECT_TRUE(m_Ui.Progress().empty());
    EXPECT_EQ(m_Ui.UIYields(), 0);

    Load(TStatZeitpArr::Jahr, {1, 1, 2024}, TwoGraphs);
    ASSERT_EQ(m_Ui.Progress().size(), 1u);
    const auto& year = m_Ui.Progress()[0];
    EXPECT_EQ(year.range, 12 * 31);
    EXPECT_TRUE(year.closed);
    // March (point 2): backward at its newest file, forward at its oldest, each two
    // files away from the other end of the pass.
    EXPECT_EQ(year.values, (std::vector<int>{3 * 31 - 1 - 2, 3 * 31 - 1 - 2}));
    EXPECT_EQ(m_Ui.UIYields(), 2);

    const TStatLoad cold = Load(TStatZeitpArr::Jahre, {1, 1, 2024}, TwoGraphs);
    ASSERT_EQ(m_Ui.Progress().size(), 2u);
    EXPECT_EQ(m_Ui.Progress()[1].range, 3660);
    EXPECT_EQ(m_Ui.Progress()[1].values.size(), 4u);
    EXPECT_EQ(m_Ui.UIYields(), 6);
    EXPECT_EQ(cold.Value(0, 0), 200 + 90);
    EXPECT_EQ(cold.Value(9, 0), 200 + 90);

    // Served from the cache: the window is shown, but it never moves and nothing yields.
    const TStatLoad warm = Load(TStatZeitpArr::Jahre, {1, 1, 2024}, TwoGraphs);
    ASSERT_EQ(m_Ui.Progress().size(), 3u);
    EXPECT_TRUE(m_Ui.Progress()[2].values.empty());
    EXPECT_TRUE(m_Ui.Progress()[2].closed);
    EXPECT_EQ(m_Ui.UIYields(), 6);
    EXPECT_EQ(warm.opened, 0);
    EXPECT_EQ(warm.points, cold.points);
    EXPECT_EQ(m_Ui.BusyBegins(), 4);
}

#include "asserts.h"
#include "shortnames.h"
#include "bezeichnungen.h"
#include "damageddayfiles.h"
#include "devlist.h"
#include "diagrfixture.h"
#include "profile.h"
#include "setupdata.h"

#include <gtest/gtest.h>
#include <wx/defs.h>

#include <algorithm>

namespace {

constexpr int64_t H = 3600000;
constexpr int64_t D = MsPerDay;

TUhrzeit Hm(int h, int m, int s = 0)
{
    return TUhrzeit(h, m, s);
}

// A temp customer folder, a host on its "LogX" and a view of 1000 x 600 pixels.
struct TViewFix {
    TTempDir dir;
    wxString log = dir.File("LogX");
    TSourceHost host{log};
    CDiagrView view{&host};

    TViewFix()
    {
        view.SetMetrics(FixMetrics());
        view.SetClientSize(1000, 600);
    }
    // Day with temperatures (tenths) at the given times; graph 0 is the temperature.
    void Day(const TDatum& d, std::vector<std::pair<TUhrzeit, int>> pts)
    {
        std::vector<TFixZp> zps;
        for (const auto& [t, v] : pts)
            zps.push_back({t, {FixDevice({v}, 0, {v > 200})}});
        ASSERT_TRUE(WriteDayFile(log, d, zps));
    }
    void Start(int nAna = 1, int nDig = 1)
    {
        host.Rescan(log);
        view.SetGraphsData(FixGraphs(nAna, nDig));
        view.SetDrawRects();
        view.RefreshDiagr(0);
    }
    TDatum CursorDay() const { return view.GetCursorZeitp().Datum(); }
    int CursorMs() const { return view.GetCursorZeitp().GetMsOfDay(); }
};

class TRecorder : public CDiagrPainter {
public:
    void Line(int x1, int y1, int x2, int y2) override { lines.push_back({{x1, y1}, {x2, y2}}); }
    void Lines(const std::vector<TPoint>& p) override { polys.push_back(p); }
    void Rect(int x, int y, int w, int h) override { rects.push_back({x, y, w, h}); }
    std::vector<std::vector<TPoint>> lines, polys;
    std::vector<TRect> rects;
};

} // namespace

TEST(DiagrRanges, TimeAndValueRangesKeepTheirLimits)
{
    TViewFix f;
    CDiagrView& v = f.view;
    v.SetRangeX(-1000, 5000);
    EXPECT_EQ(v.m_XMin, 0);
    EXPECT_EQ(v.m_XMax, 300000);

    struct {
        int range;
        double minWidth, maxWidth;
    } zooms[] = {{0, 300000, D - 1}, {3, 43200000, 7 * D - 1}};
    for (const auto& z : zooms) {
        v.SetStandardRangeX(z.range);
        v.SetRangeX(0, 6 * H);
        for (int i = 0; i < 20; ++i)
            v.ZoomInXAt(v.m_XMin + 1000);
        EXPECT_EQ(v.m_XMax - v.m_XMin, z.minWidth) << z.range;
        for (int i = 0; i < 20; ++i)
            v.ZoomXAt((v.m_XMax - v.m_XMin) * 2, v.m_XMin);
        EXPECT_EQ(v.m_XMax - v.m_XMin, z.maxWidth) << z.range;
    }

    struct {
        double a, b, min, max;
    } ys[] = {{100, 102, 98.5, 103.5}, {270, 300, 250, 280}, {-100, 300, -70, 280}, {-90, -80, -70, -60}, {0, 50, 0, 50}};
    for (const auto& y : ys) {
        v.SetRangeY(y.a, y.b);
        EXPECT_DOUBLE_EQ(v.m_YMin, y.min) << y.a;
        EXPECT_DOUBLE_EQ(v.m_YMax, y.max) << y.a;
    }

    v.SetRangeY(-10, 130);
    v.ZoomInYAt(60);
    EXPECT_NEAR(v.m_YMax - v.m_YMin, 140 / 1.2, 1e-9);
    EXPECT_NEAR((60 - v.m_YMin) / (v.m_YMax - v.m_YMin), 70.0 / 140, 1e-12);

    TExpectAsserts expect;
    EXPECT_FALSE(v.SetStandardRangeY(-80, 10));
    EXPECT_FALSE(v.SetStandardRangeY(10, 14));
    EXPECT_TRUE(v.SetStandardRangeY(0, 100));
    EXPECT_EQ(v.m_StdYMin, 0);
    EXPECT_EQ(expect.Count(), 2);
}

TEST(DiagrRanges, EdgeDayRule)
{
    TViewFix f;
    CDiagrView& v = f.view;
    v.SetStandardRangeX(3);
    struct {
        int64_t s, e;
        bool fromLast, rule;
        int expected;
    } cases[] = {
        {5 * D + 20 * H, 7 * D + 2 * H, true, true, 1},  // 2 h of 30 in the last day, before 9:36
        {5 * D + 20 * H, 7 * D + 2 * H, true, false, 2},
        {5 * D + 20 * H, 7 * D + 2 * H, false, true, 0},
        {5 * D + 20 * H, 7 * D + 10 * H, true, true, 2},  // after 9:36
        {6 * D, 6 * D + 20 * H, true, true, 0},
    };
    for (const auto& c : cases) {
        v.SetRangeX(c.s, c.e);
        EXPECT_EQ(v.GetEdgeDayOffset(c.fromLast, c.rule), c.expected) << c.s << " " << c.e;
    }
}

TEST(DiagrData, LoadsOnlyMissingDaysAndTheNeighbours)
{
    TViewFix f;
    for (int d = 1; d <= 10; ++d)
        f.Day(TDatum(d, 5, 2024), {{Hm(10, 0), 100 + d}, {Hm(14, 0), 200 + d}});
    f.host.Rescan(f.log);
    auto g = FixGraphs(1, 1);
    const CDiagrDataSource& src = f.host.m_Source;

    long opened = CLogFile::GetAnzOpened();
    src.LoadMesswTage(*g, TDatum(1, 5, 2024), 5, 1, false);
    EXPECT_EQ(CLogFile::GetAnzOpened() - opened, 6);  // 5 days and the one after
    EXPECT_FALSE(g->m_bTagVor);
    ASSERT_TRUE(g->m_bTagNach);
    EXPECT_EQ(g->m_TagNach.m_Datum, TDatum(6, 5, 2024));
    EXPECT_EQ(g->m_TagNach.AnalogWert(0, 0), 106);
    const TDiagrTag* kept = &g->MesswTage().Tag(3);

    opened = CLogFile::GetAnzOpened();
    src.LoadMesswTage(*g, TDatum(3, 5, 2024), 5, 1, false);
    EXPECT_EQ(CLogFile::GetAnzOpened() - opened, 4);  // days 6 and 7, both neighbours
    ASSERT_EQ(g->MesswTage().AnzTage(), 5);
    EXPECT_EQ(&g->MesswTage().Tag(1), kept);          // day 4 was not read again
    EXPECT_EQ(g->MesswTage().Tag(4).m_Datum, TDatum(7, 5, 2024));
    EXPECT_EQ(g->MesswTage().Tag(4).AnalogWert(1, 0), 207);
    EXPECT_TRUE(g->MesswTage().Tag(4).DigitalOn(1, 0));
    EXPECT_TRUE(g->m_bTagVor);
    EXPECT_EQ(g->m_TagVor.m_Datum, TDatum(2, 5, 2024));
    EXPECT_EQ(g->m_TagVor.GetUhrzeit(0).m_Std, 14);

    // No overlap: everything goes; days without a file are empty days.
    src.LoadMesswTage(*g, TDatum(20, 5, 2024), 2, 1, false);
    ASSERT_EQ(g->MesswTage().AnzTage(), 2);
    EXPECT_EQ(g->MesswTage().Tag(0).AnzZeitp(), 0);
    EXPECT_TRUE(g->m_bTagVor);
    EXPECT_FALSE(g->m_bTagNach);
    EXPECT_EQ(src.GetLastLogDay(), TDatum(10, 5, 2024));
    EXPECT_EQ(src.GetNextLogDay(TDatum(10, 5, 2024)), TDatum());
    EXPECT_EQ(src.GetLogDayOnOrAfter(TDatum(4, 4, 2024)), TDatum(1, 5, 2024));
}

// Day files that cannot be read are noted once per session for the user to be told,
// and are never touched; what a file holds before its damage is shown.
TEST(DiagrData, DamagedDayFilesAreNotedOnceAndLeftAsTheyAre)
{
    TViewFix f;
    for (int d = 1; d <= 7; ++d)
        f.Day(TDatum(d, 5, 2024), {{Hm(10, 0), 100 + d}, {Hm(14, 0), 200 + d}});
    const auto path = [&](int d) {
        CLogFileName name;
        name.Set(f.log, TDatum(d, 5, 2024));
        return name.GetFullPath();
    };
    const std::vector<uint8_t> good = ReadBytes(path(1));
    // 2: cut inside the head, 3: the last frame cut short, 4: random bytes, 5: a
    // newer format, 6: empty, 7: the last frame at 14:255:00.
    WriteBytes(path(2), std::vector<uint8_t>(good.begin(), good.begin() + 10));
    WriteBytes(path(3), std::vector<uint8_t>(good.begin(), good.end() - 2));
    WriteBytes(path(4), std::vector<uint8_t>(300, 0x5A));
    std::vector<uint8_t> newer = good;
    newer[18] = 2;
    WriteBytes(path(5), newer);
    WriteBytes(path(6), {});
    std::vector<uint8_t> impossible = ReadBytes(path(7));
    const uint8_t last[] = {'D', 14, 0, 0};
    auto at = std::find_end(impossible.begin(), impossible.end(), std::begin(last), std::end(last));
    ASSERT_NE(at, impossible.end());
    at[2] = 0xFF;
    WriteBytes(path(7), impossible);
    std::vector<std::vector<uint8_t>> before;
    for (int d = 1; d <= 7; ++d)
        before.push_back(ReadBytes(path(d)));
    f.host.Rescan(f.log);
    GetDamagedDayFiles().TakeNew();

    auto g = FixGraphs(1, 1);
    f.host.m_Source.LoadMesswTage(*g, TDatum(1, 5, 2024), 7, 1, false);
    EXPECT_EQ(GetDamagedDayFiles().TakeNew(),
              (std::vector<wxString>{path(2), path(3), path(4), path(5), path(6), path(7)}));
    EXPECT_EQ(g->MesswTage().Tag(0).AnzZeitp(), 2);
    EXPECT_EQ(g->MesswTage().Tag(1).AnzZeitp(), 0);
    EXPECT_EQ(g->MesswTage().Tag(2).AnzZeitp(), 1);  // the frame before the cut
    ASSERT_EQ(g->MesswTage().Tag(6).AnzZeitp(), 1);
    EXPECT_EQ(g->MesswTage().Tag(6).GetUhrzeit(0).m_Std, 10);
    for (int d = 1; d <= 7; ++d)
        EXPECT_EQ(ReadBytes(path(d)), before[size_t(d - 1)]) << d;

    // Shown again: nothing new to tell.
    f.host.m_Source.LoadMesswTage(*g, TDatum(1, 5, 2024), 7, 1, true);
    EXPECT_TRUE(GetDamagedDayFiles().TakeNew().empty());
    EXPECT_FALSE(GetDamagedDayFiles().HasNew());
}

TEST(DiagrData, MinimumIntervalAndLayoutChangesInsideADay)
{
    TViewFix f;
    // The second part of the day was logged with a second device in front: the
    // graphs' device 0 value 1 then lies elsewhere in the frame.
    std::vector<TFixZp> zps = {
        {Hm(0, 0, 0), {FixDevice({10, 11})}},
        {Hm(0, 0, 3), {FixDevice({30, 31})}},
        {Hm(0, 0, 5), {FixDevice({50, 51})}},
        {Hm(1, 0, 0), {FixDevice({60, 61, 62}, 1, {true, false}), FixDevice({7})}},
    };
    ASSERT_TRUE(WriteDayFile(f.log, TDatum(2, 5, 2024), zps));
    f.host.Rescan(f.log);
    auto g = FixGraphs(3, 2);
    g->m_GraphsAttr.Analog(2)->m_Dev = 1;  // device 1 exists only in the last frame
    g->m_GraphsAttr.Analog(2)->m_Mw = 0;
    f.host.m_Source.LoadMesswTage(*g, TDatum(2, 5, 2024), 1, 5000, false);
    const TDiagrTag& day = g->MesswTage().Tag(0);
    ASSERT_EQ(day.AnzZeitp(), 3);  // 00:00:03 is closer than 5 s to 00:00:00
    EXPECT_EQ(day.GetUhrzeit(1).m_Sek, 5);
    EXPECT_EQ(day.AnalogWert(1, 1), 51);
    EXPECT_EQ(day.AnalogCode(1, 2), 0);  // no device 1 yet
    EXPECT_EQ(day.AnalogWert(2, 1), 61);
    EXPECT_EQ(day.AnalogWert(2, 2), 7);
    EXPECT_TRUE(day.DigitalOn(2, 0));
    EXPECT_EQ(day.Digital(1, 0).m_Einheit, 0);  // first layout had no digital values
}

TEST(DiagrData, ReusedDayHoldsNoValuesOfItsFormerDay)
{
    TViewFix f;
    // Day 1 has a second device; day 2 lacks it and has no digital values.
    ASSERT_TRUE(WriteDayFile(f.log, TDatum(1, 5, 2024),
                             {{Hm(10, 0), {FixDevice({10}, 1, {true}), FixDevice({-20})}},
                              {Hm(11, 0), {FixDevice({11}, 1, {true}), FixDevice({-21})}}}));
    ASSERT_TRUE(WriteDayFile(f.log, TDatum(2, 5, 2024),
                             {{Hm(10, 0), {FixDevice({30})}}, {Hm(11, 0), {FixDevice({31})}},
                              {Hm(12, 0), {FixDevice({32})}}}));
    f.host.Rescan(f.log);
    auto g = FixGraphs(2, 1);
    g->m_GraphsAttr.Analog(1)->m_Dev = 1;
    g->m_GraphsAttr.Analog(1)->m_Mw = 0;
    f.host.m_Source.LoadMesswTage(*g, TDatum(1, 5, 2024), 1, 1, true);
    ASSERT_EQ(g->MesswTage().Tag(0).AnzZeitp(), 2);
    EXPECT_EQ(g->MesswTage().Tag(0).AnalogWert(1, 1), -21);
    const TDiagrTag* before = &g->MesswTage().Tag(0);

    f.host.m_Source.LoadMesswTage(*g, TDatum(2, 5, 2024), 1, 1, true);
    const TDiagrTag& day = g->MesswTage().Tag(0);
    ASSERT_EQ(&day, before);  // the room of the dropped day is taken over
    ASSERT_EQ(day.AnzZeitp(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(day.AnalogWert(i, 0), 30 + i);
        EXPECT_EQ(day.AnalogCode(i, 1), 0) << i;
        EXPECT_EQ(day.AnalogWert(i, 1), 0) << i;
        EXPECT_FALSE(day.HasDigital(i, 0)) << i;
        EXPECT_FALSE(day.DigitalOn(i, 0)) << i;
    }
}

TEST(DiagrData, LoggedRoomTemperaturesLoadInDisplayForm)
{
    TViewFix f;
    // Raw values of code 10 (mode in bits 9 and 10), each in a two-byte value.
    const int32_t raws[] = {215, (1 << 9) | 200, (2 << 9) | 511, (3 << 9) | 1, -5, -512};
    std::vector<TFixZp> zps;
    for (int i = 0; i < int(std::size(raws)); ++i) {
        TMesswerte mw;
        mw.m_Analog.emplace_back(TEinheit(TEinheit::Temperatur), i);
        mw.m_Analog.emplace_back(TEinheit(TEinheit::RaumTemperatur), raws[i]);
        zps.push_back({Hm(10, i), {mw}});
    }
    ASSERT_TRUE(WriteDayFile(f.log, TDatum(2, 5, 2024), zps));
    f.host.Rescan(f.log);
    auto g = FixGraphs(2, 0);
    f.host.m_Source.LoadMesswTage(*g, TDatum(2, 5, 2024), 1, 1, true);
    const TDiagrTag& day = g->MesswTage().Tag(0);
    ASSERT_EQ(day.AnzZeitp(), int(std::size(raws)));
    for (int i = 0; i < day.AnzZeitp(); ++i) {
        TMesswAnalog want;
        want.Set(TMesswAnalog(TEinheit(TEinheit::RaumTemperatur, nullptr), raws[i]));
        const TMesswAnalog got = day.Analog(i, 1);
        EXPECT_EQ(got.m_Einheit.GetCode(), want.m_Einheit.GetCode()) << raws[i];
        EXPECT_EQ(got.m_Wert, want.m_Wert) << raws[i];
        EXPECT_EQ(got.m_Einheit.GetLimits(), want.m_Einheit.GetLimits()) << raws[i];
        EXPECT_EQ(day.Analog(i, 0).m_Einheit.GetCode(), TEinheit::Temperatur);
        EXPECT_EQ(day.Analog(i, 0).m_Einheit.GetLimits(), nullptr);  // units from a file carry no limits
    }
}

TEST(DiagrData, LoadWindowAroundTheVisibleDays)
{
    TViewFix f;
    f.Day(TDatum(10, 5, 2024), {{Hm(12, 0), 100}});
    f.host.Rescan(f.log);
    f.view.SetGraphsData(FixGraphs(1, 0));
    f.view.SetStandardRangeX(1);
    f.view.SetRangeX(10 * H, 14 * H);
    f.view.SetFirstDay(TDatum(10, 5, 2024), false, false);
    f.view.LoadMesswData(true, false);
    const TDiagrTage& tage = f.view.GetGraphsData()->MesswTage();
    ASSERT_EQ(tage.AnzTage(), 5);
    EXPECT_EQ(tage.Tag(0).m_Datum, TDatum(8, 5, 2024));
    EXPECT_EQ(f.view.GetDatumXMin(), TDatum(10, 5, 2024));
    EXPECT_EQ(f.view.m_XMin, 2 * D + 10 * H);
    EXPECT_EQ(f.view.GetLenX(), 5 * D - 1);
    const int loads = f.host.m_Loads;
    f.view.ScrollX(true);  // inside the loaded window: nothing is read
    EXPECT_EQ(f.host.m_Loads, loads);
}

TEST(DiagrData, GraphsOfAProfile)
{
    TSetupData setup;
    setup.SetAnzDev(2);
    setup.SetDevID(0, 128);
    setup.SetDevID(1, 128);
    CDevList devs(setup);
    TBezeichnungen bez(24, 13, 2);
    bez.Dev(1).SetBezAnalog(3, "Kessel");
    TProfilData p;
    p.GraphsAna = {{0, 0, TRgb(255, 0, 0)}, {2, 0, TRgb()}, {1, 3, TRgb(0, 0, 255), 5}};
    p.GraphsDig = {{1, 12, TRgb()}, {0, 13, TRgb()}};
    auto g = CreateGraphsData(p, devs, setup, bez);
    ASSERT_EQ(g->AnzAnalog(), 2);  // device 3 of 2 is left out
    ASSERT_EQ(g->AnzDigital(), 1); // value 13 of 13 too
    const TGraphAttrAna& a1 = *g->m_GraphsAttr.Analog(1);
    EXPECT_TRUE(a1.m_Name.StartsWith("2/"));
    EXPECT_EQ(a1.m_Beschreibung, "Kessel");
    EXPECT_EQ(a1.m_Skal, 5);
    EXPECT_EQ(a1.m_Colour, TRgb(0, 0, 255));
    EXPECT_TRUE(g->m_GraphsAttr.Analog(0)->m_Name.StartsWith("1/"));

    setup.SetAnzDev(1);
    devs.Create(setup);
    for (int i = 0; i < 20; ++i)
        p.GraphsAna.push_back({0, i % 24, TRgb()});
    g = CreateGraphsData(p, devs, setup, bez);
    EXPECT_EQ(g->AnzAnalog(), 14);  // among the first 16 entries, two name device 2 or 3
    EXPECT_FALSE(g->m_GraphsAttr.Analog(0)->m_Name.Contains("/"));
}

TEST(DiagrCursor, NearestPointAcrossMidnight)
{
    TViewFix f;
    f.Day(TDatum(6, 5, 2024), {{Hm(10, 0), 100}, {Hm(23, 50), 110}});
    f.Day(TDatum(7, 5, 2024), {{Hm(0, 5), 120}, {Hm(8, 0), 130}});
    f.Start();
    CDiagrView& v = f.view;
    const int mon = v.GetGraphsData()->MesswTage().FindTag(TDatum(6, 5, 2024));
    struct {
        int64_t t;
        int day, zp;
    } cases[] = {
        {23 * H + 59 * 60000, 1, 0},  // Tue 00:05 is nearer
        {23 * H + 56 * 60000, 0, 1},  // Mon 23:50
        {23 * H + 57 * 60000 + 30000, 1, 0},  // a tie goes to the later point
        {0, 0, 0},
    };
    for (const auto& c : cases) {
        const auto [day, zp] = v.FindNearestZp(mon * D + c.t, false);
        EXPECT_EQ(day, mon + c.day) << c.t;
        EXPECT_EQ(zp, c.zp) << c.t;
    }
}

TEST(DiagrCursor, MovesThroughEmptyDaysAndIntoLaterFiles)
{
    TViewFix f;
    f.Day(TDatum(6, 5, 2024), {{Hm(10, 0), 100}, {Hm(20, 0), 110}});
    f.Day(TDatum(9, 5, 2024), {{Hm(6, 0), 120}, {Hm(7, 0), 130}});
    f.Day(TDatum(20, 5, 2024), {{Hm(9, 0), 140}});
    f.Start();
    CDiagrView& v = f.view;
    // Mode 0 puts the cursor on the newest point.
    EXPECT_EQ(f.CursorDay(), TDatum(20, 5, 2024));
    EXPECT_EQ(f.CursorMs(), 9 * H);
    const double xMin = v.m_XMin, xMax = v.m_XMax;
    v.Key(WXK_RIGHT, wxMOD_NONE);  // on the newest point: nothing changes
    EXPECT_EQ(f.CursorDay(), TDatum(20, 5, 2024));
    EXPECT_EQ(v.m_XMin, xMin);
    EXPECT_EQ(v.m_XMax, xMax);

    // From Monday's last point over two empty days.
    v.SetFirstDay(TDatum(6, 5, 2024), false, false);
    v.LoadMesswData(false, false);
    const int mon = v.GetGraphsData()->MesswTage().FindTag(TDatum(6, 5, 2024));
    v.SetCursorZp(mon, 1);
    v.Key(WXK_RIGHT, wxMOD_NONE);
    EXPECT_EQ(f.CursorDay(), TDatum(9, 5, 2024));
    EXPECT_EQ(f.CursorMs(), 6 * H);
    EXPECT_TRUE(v.IsCursorInView());

    // Past the loaded days: the next file's day becomes the last visible day.
    v.Key(WXK_RIGHT, wxMOD_NONE);
    v.Key(WXK_RIGHT, wxMOD_NONE);
    EXPECT_EQ(f.CursorDay(), TDatum(20, 5, 2024));
    EXPECT_EQ(v.GetDatumXMax(), TDatum(20, 5, 2024));
    EXPECT_TRUE(v.IsCursorInView());

    // Back again crosses into the earlier file.
    v.Key(WXK_LEFT, wxMOD_NONE);
    EXPECT_EQ(f.CursorDay(), TDatum(9, 5, 2024));
    EXPECT_EQ(f.CursorMs(), 7 * H);
    EXPECT_TRUE(v.IsCursorInView());

    // Ctrl+Home: the oldest point.
    v.Key(WXK_HOME, wxMOD_CONTROL);
    EXPECT_EQ(f.CursorDay(), TDatum(6, 5, 2024));
    EXPECT_EQ(f.CursorMs(), 10 * H);
}

// The moves that end where no later (earlier) point exists: the last (first) point of
// the day the move reaches, also from another day or without a cursor.
TEST(DiagrCursor, MovesEndOnTheLastPointOfTheDayReached)
{
    const TDatum mon(6, 5, 2024), tue(7, 5, 2024);
    struct {
        const char* name;
        TDatum firstVisible;  // of a 7-day view
        int cursorDay;        // 0 Monday, 1 Tuesday, -1 no cursor
        int cursorZp;
        int key, mod;
        int expDay;           // -1: no cursor afterwards
        int64_t expMs;
    } cases[] = {
        // A jump of 7 h from Monday 23:50 lies beyond Tuesday's last point 00:30.
        {"ctrl-right from the previous day", mon, 0, 1, WXK_RIGHT, wxMOD_CONTROL, 1, 30 * 60000},
        {"ctrl-left from the next day", mon, 1, 0, WXK_LEFT, wxMOD_CONTROL, 0, 23 * H + 30 * 60000},
        {"ctrl-right on the newest point", mon, 1, 1, WXK_RIGHT, wxMOD_CONTROL, 1, 30 * 60000},
        {"left on the oldest point", mon, 0, 0, WXK_LEFT, wxMOD_NONE, 0, 23 * H + 30 * 60000},
        // No cursor: the centre (Thursday noon) lies days after the newest point, which
        // is in view and has no later file.
        {"right, no cursor, newest point in view", mon, -1, 0, WXK_RIGHT, wxMOD_NONE, 1, 30 * 60000},
        {"ctrl-right, no cursor", mon, -1, 0, WXK_RIGHT, wxMOD_CONTROL, 1, 30 * 60000},
        // Mirror: the view ends on Tuesday, its centre lies days before the oldest point.
        {"left, no cursor, oldest point in view", TDatum(1, 5, 2024), -1, 0, WXK_LEFT, wxMOD_NONE, 0,
         23 * H + 30 * 60000},
        // The nearest point left of (right of) the view: nothing.
        {"right, no cursor, newest point out of view", TDatum(8, 5, 2024), -1, 0, WXK_RIGHT, wxMOD_NONE, -1, 0},
        {"left, no cursor, oldest point out of view", TDatum(29, 4, 2024), -1, 0, WXK_LEFT, wxMOD_NONE, -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TViewFix f;
        f.Day(mon, {{Hm(23, 30), 100}, {Hm(23, 50), 110}});
        f.Day(tue, {{Hm(0, 0), 120}, {Hm(0, 30), 130}});
        f.Start();
        CDiagrView& v = f.view;
        v.ChangeStandardRangeX(CDiagrView::SXR_7Tage);
        v.SetFirstDay(c.firstVisible, false, false);
        v.LoadMesswData(false, false);
        const auto& tage = v.GetGraphsData()->MesswTage();
        if (c.cursorDay >= 0)
            ASSERT_TRUE(v.SetCursorZp(tage.FindTag(c.cursorDay ? tue : mon), c.cursorZp));
        else
            v.ClearCursor();
        ASSERT_TRUE(v.m_bCursor);
        v.Key(c.key, c.mod);
        if (c.expDay < 0) {
            EXPECT_FALSE(v.HasCursor());
            continue;
        }
        ASSERT_TRUE(v.HasCursor());
        EXPECT_EQ(f.CursorDay(), c.expDay ? tue : mon);
        EXPECT_EQ(f.CursorMs(), c.expMs);
        EXPECT_TRUE(v.IsCursorInView());
    }
}

TEST(DiagrCursor, DayMovesSkipEmptyDays)
{
    TViewFix f;
    f.Day(TDatum(6, 5, 2024), {{Hm(10, 0), 100}});
    f.Day(TDatum(12, 5, 2024), {{Hm(10, 0), 100}});
    f.Start();
    CDiagrView& v = f.view;
    v.Key(WXK_HOME, wxMOD_CONTROL);
    EXPECT_EQ(v.GetDatumXMin(), TDatum(6, 5, 2024));
    v.Key(WXK_UP, wxMOD_NONE);  // 7 .. 11 are empty: 12 becomes the last visible day
    EXPECT_EQ(v.GetDatumXMax(), TDatum(12, 5, 2024));
    v.Key(WXK_DOWN, wxMOD_NONE);
    EXPECT_EQ(v.GetDatumXMin(), TDatum(6, 5, 2024));
}

TEST(DiagrCursor, RangeChangeKeepsTheCursorsPlace)
{
    TViewFix f;
    std::vector<std::pair<TUhrzeit, int>> pts;
    for (int h = 0; h < 24; ++h)
        pts.push_back({Hm(h, 0), 100 + h});
    for (int d = 1; d <= 20; ++d)
        f.Day(TDatum(d, 5, 2024), pts);
    f.Start();
    CDiagrView& v = f.view;
    v.Key(WXK_HOME, wxMOD_NONE);
    v.EnsureCursorVisible(v.GetCursorMs(), 0);
    // Cursor at a quarter of the width.
    const TDatum day = f.CursorDay();
    v.SetRangeX(v.GetCursorMs() - 6 * H, v.GetCursorMs() + 18 * H);
    const double rel = (v.GetCursorMs() - v.m_XMin) / (v.m_XMax - v.m_XMin);
    v.ChangeStandardRangeX(3);
    EXPECT_EQ(f.CursorDay(), day);
    EXPECT_NEAR((v.GetCursorMs() - v.m_XMin) / (v.m_XMax - v.m_XMin), rel, 1e-6);
    EXPECT_EQ(v.m_XMax - v.m_XMin, 7 * D - 1);

    // Hidden cursor: the centre stays the centre.
    v.ShowCursor(false);
    const double centre = v.m_XMin + (v.m_XMax - v.m_XMin) / 2;
    const int64_t centreDay = int64_t(centre) / D;
    const TDatum centreDatum = v.GetGraphsData()->MesswTage().Tag(int(centreDay)).m_Datum;
    const int64_t centreTime = int64_t(centre) % D;
    v.ChangeStandardRangeX(0);
    const double c2 = v.m_XMin + (v.m_XMax - v.m_XMin) / 2;
    EXPECT_EQ(v.GetGraphsData()->MesswTage().Tag(int(int64_t(c2) / D)).m_Datum, centreDatum);
    EXPECT_NEAR(double(int64_t(c2) % D), double(centreTime), 1.0);
}

TEST(DiagrCursor, KeysAndMouse)
{
    TViewFix f;
    f.Day(TDatum(2, 5, 2024), {{Hm(8, 0), 100}, {Hm(14, 30), 300}, {Hm(18, 0), 300}});
    f.Start();
    CDiagrView& v = f.view;
    v.Key(WXK_END, wxMOD_NONE);
    v.Key(WXK_LEFT, wxMOD_NONE);
    EXPECT_TRUE(v.Key('N', wxMOD_SHIFT));
    ASSERT_EQ(f.host.m_Notizen.size(), 1u);
    EXPECT_EQ(f.host.m_Notizen[0], TDatumUhrzeit(TDatum(2, 5, 2024), Hm(14, 30)));
    EXPECT_FALSE(v.Key('N', wxMOD_NONE));  // other modifiers pass on
    v.Key('C', wxMOD_NONE);
    EXPECT_FALSE(v.m_bCursor);
    v.Key('N', wxMOD_SHIFT);
    EXPECT_EQ(f.host.m_Notizen.size(), 1u);  // hidden cursor: nothing

    // A 3 mm drag does not zoom; backwards by more than 5 mm shows the standard range.
    const TRect plot = v.PlotRect();
    v.SetRangeX(v.m_XMin + H, v.m_XMin + 3 * H);
    v.SetRangeY(20, 40);
    const double xMin = v.m_XMin, xMax = v.m_XMax;
    const int px3mm = 96 * 30 / 254;
    EXPECT_EQ(v.MouseDown(plot.x + 100, plot.y + 100, true), CDiagrView::MR_CAPTURE);
    v.MouseMove(plot.x + 100 + px3mm, plot.y + 100 + px3mm);
    EXPECT_EQ(v.MouseUp(true), CDiagrView::MR_RELEASE);
    EXPECT_EQ(v.m_XMin, xMin);
    EXPECT_EQ(v.m_XMax, xMax);
    // Coordinates count from the first loaded day, which a reload moves.
    const TDatum ref(1, 1, 2024);
    const auto abs = [&](double x) { return double(v.GetTag1().GetDiffTage(ref)) * D + x; };
    const double centre = abs((xMin + xMax) / 2);
    v.MouseDown(plot.x + 200, plot.y + 200, true);
    v.MouseMove(plot.x + 100, plot.y + 100);
    v.MouseUp(true);
    EXPECT_EQ(v.m_XMax - v.m_XMin, D - 1);
    EXPECT_NEAR(abs((v.m_XMin + v.m_XMax) / 2) - centre, 0, 1);
    EXPECT_EQ(v.m_YMin, v.m_StdYMin);

    // Escape ends a band without zooming; keys are swallowed while a mode is active.
    v.MouseDown(plot.x + 10, plot.y + 10, true);
    EXPECT_TRUE(v.Key('Z', wxMOD_NONE));
    EXPECT_EQ(v.GetMouseMode(), CDiagrView::MOUSE_BAND_PLOT);
    v.Key(WXK_ESCAPE, wxMOD_NONE);
    EXPECT_EQ(v.GetMouseMode(), CDiagrView::MOUSE_NONE);

    // Ctrl+wheel over the strip does nothing; over the plot it zooms the values.
    const double yMin = v.m_YMin;
    const TRect strip = v.StripRect();
    EXPECT_FALSE(v.MouseWheel(strip.x + 5, strip.y + 2, 120, 120, true));
    EXPECT_EQ(v.m_YMin, yMin);
    EXPECT_TRUE(v.MouseWheel(plot.x + 5, plot.y + 5, 120, 120, true));
    EXPECT_LT(v.m_YMax - v.m_YMin, 140);

    // Legend clicks: left thin <-> thick, right hidden <-> thin.
    TGraphAttr& g0 = *v.GetGraphsData()->m_GraphsAttr.Analog(0);
    const TRect legend = v.LegendRect();
    v.MouseDown(legend.x + 2, plot.y + 2, true);
    EXPECT_EQ(g0.m_LineState, 2);
    v.MouseDown(legend.x + 2, plot.y + 2, false);
    EXPECT_EQ(g0.m_LineState, 0);
    v.MouseDown(legend.x + 2, plot.y + 2, true);
    EXPECT_EQ(g0.m_LineState, 2);
}

TEST(DiagrCurves, JoiningGapsStepsAndEdges)
{
    TViewFix f;
    // Mon: 10:00, 16:00 and 23:00; Tue: 01:00 and a gap (no value) at 02:00, 03:00;
    // Wed empty; Thu 05:00.
    const TDatum mon(6, 5, 2024), tue(7, 5, 2024), thu(9, 5, 2024);
    ASSERT_TRUE(WriteDayFile(f.log, mon, {{Hm(10, 0), {FixDevice({100}, 0)}}, {Hm(16, 0), {FixDevice({200}, 1)}},
                                         {Hm(23, 0), {FixDevice({300}, 1)}}}));
    TMesswerte gap = FixDevice({0}, 0);
    gap.m_Analog[0].m_Einheit = TEinheit();
    gap.m_Analog[1].m_Einheit = TEinheit();
    ASSERT_TRUE(WriteDayFile(f.log, tue, {{Hm(1, 0), {FixDevice({100}, 0)}}, {Hm(2, 0), {gap}}, {Hm(3, 0), {FixDevice({150}, 0)}}}));
    ASSERT_TRUE(WriteDayFile(f.log, thu, {{Hm(5, 0), {FixDevice({100}, 0)}}}));
    f.Start(2, 0);
    CDiagrView& v = f.view;
    v.SetStandardRangeX(3);
    v.SetFirstDay(mon, false, false);
    v.LoadMesswData(true, false);
    v.SetRangeX(v.m_XMin, v.m_XMin + 4 * D - 1);  // Mon .. Thu
    TDrawXData xd;
    v.GetXKoordinaten(xd);
    ASSERT_EQ(xd.m_Tage.size(), 4u);
    EXPECT_EQ(xd.GetAnzX(), 7);
    TRecorder rec;
    v.DrawGraphAnalog(rec, xd, 0);
    // Mon 10:00 .. Tue 01:00 joined across midnight; the gap splits; Wed breaks.
    ASSERT_EQ(rec.polys.size(), 1u);
    EXPECT_EQ(rec.polys[0].size(), 4u);
    EXPECT_EQ(rec.polys[0][0].x, xd.m_Tage[0].m_X[0]);
    EXPECT_TRUE(rec.lines.empty());

    // The state graph: off at 10:00, on at 16:00 is a step.
    TRecorder st;
    v.DrawGraphAnalog(st, xd, 1);
    ASSERT_FALSE(st.polys.empty());
    const auto& p = st.polys[0];
    ASSERT_GE(p.size(), 3u);
    EXPECT_EQ(p[1].x, xd.m_Tage[0].m_X[1]);
    EXPECT_EQ(p[1].y, p[0].y);
    EXPECT_EQ(p[2].x, p[1].x);
    EXPECT_LT(p[2].y, p[1].y);

    // 12:00 .. 13:00 with points at 10:00 and 16:00 only: one line across, ends interpolated.
    v.SetStandardRangeX(0);
    v.SetFirstDay(mon, false, false);
    v.LoadMesswData(true, false);
    const int64_t monX = int64_t(v.GetGraphsData()->MesswTage().FindTag(mon)) * D;
    v.SetRangeX(monX + 12 * H, monX + 13 * H);
    v.GetXKoordinaten(xd);
    EXPECT_EQ(xd.GetAnzX(), 0);
    TRecorder edge;
    v.DrawGraphAnalog(edge, xd, 0);
    ASSERT_EQ(edge.lines.size(), 1u);
    const TRect plot = v.PlotRect();
    EXPECT_EQ(edge.lines[0][0].x, plot.x);
    EXPECT_EQ(edge.lines[0][1].x, plot.x + plot.w);
    EXPECT_EQ(edge.lines[0][0].y, int(v.ValueToRow(10 + 10 * 2.0 / 6)));
    EXPECT_EQ(edge.lines[0][1].y, int(v.ValueToRow(10 + 10 * 3.0 / 6)));
    EXPECT_TRUE(edge.polys.empty());
}

TEST(DiagrCurves, LongPolylinesSplitIntoPiecesSharingTheirEnds)
{
    using P = std::vector<TPolylinePiece>;
    const struct {
        size_t points, max;
        P pieces;
    } cases[] = {
        {0, 4, {}},
        {1, 4, {}},
        {2, 4, {{0, 2}}},
        {4, 4, {{0, 4}}},
        {5, 4, {{0, 4}, {3, 2}}},
        {7, 4, {{0, 4}, {3, 4}}},
        {8, 4, {{0, 4}, {3, 4}, {6, 2}}},
        {3, 2, {{0, 2}, {1, 2}}},
        {3, 0, {{0, 2}, {1, 2}}},  // fewer than two points a piece is no polyline
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitPolyline(c.points, c.max), c.pieces) << c.points << " points, " << c.max << " a piece";
}

TEST(DiagrCurves, NeighbourDaysAndDigitalStrips)
{
    // The first loaded day in view: its curve reaches the left edge only from the day
    // file of the day before, not from one three days earlier.
    const TDatum d1(4, 5, 2024);
    struct {
        TDatum before;
        size_t lines;
    } cases[] = {{TDatum(3, 5, 2024), 1}, {TDatum(1, 5, 2024), 0}};
    for (const auto& c : cases) {
        TViewFix f;
        f.Day(c.before, {{Hm(23, 0), 100}});
        f.Day(d1, {{Hm(12, 0), 300}});
        f.Day(TDatum(5, 5, 2024), {{Hm(12, 0), 300}});
        f.host.Rescan(f.log);
        CDiagrView& v = f.view;
        v.SetGraphsData(FixGraphs(1, 1));
        v.SetFirstDay(TDatum(5, 5, 2024), false, false);
        v.LoadMesswData(true, false);
        ASSERT_EQ(v.GetTag1(), d1);
        v.SetRangeX(0, 14 * H);
        TDrawXData xd;
        v.GetXKoordinaten(xd);
        EXPECT_EQ(xd.m_LeftKind, c.lines ? 3 : 0);
        TRecorder rec;
        v.DrawGraphAnalog(rec, xd, 0);
        // The right edge runs on to the next day; count the lines from the left edge.
        const size_t fromLeft = size_t(std::count_if(rec.lines.begin(), rec.lines.end(),
                                                     [&](const auto& l) { return l[0].x == v.PlotRect().x; }));
        EXPECT_EQ(fromLeft, c.lines);
    }

    TDrawXData xd;
    const TDatum d1b(6, 5, 2024);
    // A digital graph on over the whole range, with points only outside it.
    TViewFix h;
    h.Day(d1b, {{Hm(1, 0), 300}, {Hm(23, 0), 300}});
    h.Start(1, 1);
    h.view.Key(WXK_END, wxMOD_CONTROL);
    const int64_t day = h.view.GetCursorMs() / D * D;
    h.view.SetRangeX(day + 10 * H, day + 12 * H);
    h.view.GetXKoordinaten(xd);
    EXPECT_EQ(xd.GetAnzX(), 0);
    TRecorder band, trace;
    h.view.DrawDigitalBand(band, xd, 0);
    h.view.DrawGraphDigital(trace, xd, 0);
    const TRect plot = h.view.PlotRect();
    ASSERT_EQ(band.rects.size(), 1u);
    EXPECT_EQ(band.rects[0].x, plot.x);
    EXPECT_EQ(band.rects[0].x + band.rects[0].w - 1, plot.x + plot.w);
    ASSERT_EQ(trace.lines.size(), 1u);
    EXPECT_EQ(trace.lines[0][0].y, h.view.BandTop(0));  // the on level
}

TEST(DiagrAxes, StepsAndLabels)
{
    TViewFix f;
    f.Day(TDatum(6, 5, 2024), {{Hm(12, 0), 100}});
    f.Start();
    CDiagrView& v = f.view;
    v.SetClientSize(1000 + (800 - v.PlotRect().w), 600);
    ASSERT_EQ(v.PlotRect().w, 800);
    v.SetStandardRangeX(1);
    struct {
        int64_t span;
        int form;
        int64_t step;
    } xs[] = {{D, 0, H}, {6 * H, 1, 1800000}, {2 * D - 1, 0, 2 * H}};
    for (const auto& c : xs) {
        v.SetRangeX(0, c.span);
        int form;
        int64_t first, step;
        v.CalcXAxisStep(form, first, step);
        EXPECT_EQ(form, c.form) << c.span;
        EXPECT_EQ(step, c.step) << c.span;
        EXPECT_EQ(first, 0) << c.span;
    }
    v.SetRangeX(25 * 60000, 25 * 60000 + 6 * H);
    int form;
    int64_t first, step;
    v.CalcXAxisStep(form, first, step);
    EXPECT_EQ(first, 1800000);
    EXPECT_EQ(CDiagrView::FormatXLabel(1, 13 * H + 30 * 60000), "13:30");
    EXPECT_EQ(CDiagrView::FormatXLabel(0, D + 7 * H), "07");

    // The label of the tick at the right edge is dropped, the tick kept.
    v.SetRangeX(0, 6 * H);
    const auto ticks = v.GetXTicks([](const wxString& s) { return int(s.length()) * 6; });
    ASSERT_EQ(ticks.size(), 13u);
    EXPECT_TRUE(ticks.front().m_bLabel);
    EXPECT_EQ(ticks.back().m_X, v.PlotRect().x + v.PlotRect().w);
    EXPECT_FALSE(ticks.back().m_bLabel);
    EXPECT_FALSE(ticks.front().m_Date.empty());  // midnight at the start

    v.SetClientSize(1000, 600 + (300 - v.PlotRect().h));
    ASSERT_EQ(v.PlotRect().h, 300);
    struct {
        double a, b;
        int first, step;
    } ys[] = {{-10, 130, 0, 20}, {2.5, 7.5, 3, 1}, {-70, 280, -50, 50}};
    for (const auto& c : ys) {
        v.SetRangeY(c.a, c.b);
        int yFirst, yStep;
        v.CalcYAxisStep(yFirst, yStep);
        EXPECT_EQ(yStep, c.step) << c.a;
        EXPECT_EQ(yFirst, c.first) << c.a;
    }
}

TEST(DiagrLayout, RectanglesFollowCursorStripAndSize)
{
    TViewFix f;
    CDiagrView& v = f.view;
    v.SetGraphsData(FixGraphs(2, 0));
    v.SetDrawRects();
    EXPECT_EQ(v.StripRect().h, 0);
    EXPECT_EQ(v.PlotRect().y, v.StripRect().y);
    const int plotW = v.PlotRect().w, plotTop = v.PlotRect().y;
    v.ShowCursor(false);
    EXPECT_GT(v.PlotRect().w, plotW);
    EXPECT_LT(v.PlotRect().y, plotTop);
    v.SetGraphsData(FixGraphs(2, 3));
    v.SetDrawRects();
    const TDiagrMetrics& m = v.Metrics();
    EXPECT_EQ(v.StripRect().h, 3 * (m.row + m.rowGap));
    EXPECT_EQ(v.PlotRect().y, v.StripRect().y + v.StripRect().h + m.plotGap);
    v.SetClientSize(100, 600);
    EXPECT_LE(v.PlotRect().w, 50);
    TDrawXData xd;
    v.GetXKoordinaten(xd);  // no days: nothing, no failure
    EXPECT_EQ(xd.GetAnzX(), 0);
}

TEST(DiagrRanges, AutoScaleFollowsTheVisibleValues)
{
    // Temperatures in tenths at 06:00, 12:00 and 18:00 of one day, the whole day in view.
    struct {
        const char* name;
        std::vector<int> temps;
        double min, max;
    } cases[] = {
        {"flat curve: nothing changes", {500, 500, 500}, -10, 130},
        {"1 % margin", {200, 500, 800}, 19.4, 80.6},
        {"value beyond the unit's limits left out", {200, 40000, 800}, 19.4, 80.6},
        {"narrow: widened to 5 around the values", {500, 505, 510}, 48.0, 53.0},
    };
    for (const auto& c : cases) {
        TViewFix f;
        f.Day(TDatum(6, 5, 2024), {{Hm(6, 0), c.temps[0]}, {Hm(12, 0), c.temps[1]}, {Hm(18, 0), c.temps[2]}});
        f.Start(1, 0);
        CDiagrView& v = f.view;
        v.ScrollToDayBegin();
        v.AutoScaleY();
        EXPECT_NEAR(v.m_YMin, c.min, 1e-9) << c.name;
        EXPECT_NEAR(v.m_YMax, c.max, 1e-9) << c.name;
    }
}

TEST(DiagrLayout, GridPenDependsOnTheGridLength)
{
    struct {
        int length;
        TGridPen pen;
    } cases[] = {{0, {0, true}}, {1, {1, true}}, {2, {1, false}}, {3, {1, false}}, {4, {2, false}}};
    for (const auto& c : cases)
        EXPECT_EQ(GetGridPen(c.length), c.pen) << c.length;
}

// Long names give way before the plot gets narrower than half the window: the legend's
// room shrinks and its labels are cut with "…" (numbers whole); short names keep the
// legend as wide as they are.
TEST(DiagrLayout, TheLegendGivesWayBeforeThePlotGetsNarrowerThanHalf)
{
    const auto width = [](const wxString& s) { return 7 * int(s.length()); };
    const wxString longA = wxString::FromUTF8("Kollektor S\xC3\xBC" "ddach Westen Vorlauf \xC3\xBC" "ber dem W\xC3\xA4rmetauscher 2024");
    const wxString longB = "Kollektor Nord Vorlauf am Speicher unten Zone 1.25 123456789";
    struct {
        int clientW;
        bool cursor;
        std::vector<const char*> names;  // empty: the two long ones
        bool cut;
    } const cases[] = {
        {780, true, {}, true},     // the main window at 800x600
        {780, false, {}, true},
        {1260, true, {}, true},    // at 1280x800
        {2400, true, {}, false},   // room enough for the long names
        {780, true, {"Kollektor", "Speicher 2"}, false},
        {300, true, {"Kollektor", "Speicher 2"}, true}, // even short ones give way
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(wxString::Format("%d px, cursor %d, %zu names", c.clientW, int(c.cursor), c.names.size()).ToStdString());
        TViewFix f;
        CDiagrView& v = f.view;
        auto g = FixGraphs(2, 1);
        const std::vector<wxString> names = c.names.empty() ? std::vector<wxString>{longA, longB}
                                                            : std::vector<wxString>{c.names[0], c.names[1]};
        g->m_GraphsAttr.Analog(0)->m_Name = names[0];
        g->m_GraphsAttr.Analog(1)->m_Name = names[1];
        g->m_GraphsAttr.Digital(0)->m_Name = names[1];
        v.SetGraphsData(std::move(g));
        v.ShowCursor(c.cursor);
        v.SetLegendWidth(width);
        v.SetClientSize(c.clientW, 600);
        const int natural = width(names[1] + ":") > width(names[0] + ":") ? width(names[1] + ":") : width(names[0] + ":");
        if (c.cut) {
            EXPECT_LT(v.LegendTextWidth(), natural);
            if (v.LegendTextWidth() > 0) {
                EXPECT_GE(2 * v.PlotRect().w, c.clientW - 1);
            }
        } else {
            EXPECT_EQ(v.LegendTextWidth(), natural);
        }
        EXPECT_EQ(v.TitleRect().w, v.PlotRect().x - v.TitleRect().x + v.PlotRect().w) << "the title over the plot";
        for (bool digital : {false, true}) {
            const std::vector<wxString> labels = v.GetLegendLabels(digital, width);
            ASSERT_EQ(labels.size(), digital ? 1u : 2u);
            for (size_t i = 0; i < labels.size(); ++i) {
                const wxString& name = names[digital ? 1 : i];
                EXPECT_LE(width(labels[i]), v.LegendTextWidth()) << labels[i];
                if (labels[i].empty()) {
                    EXPECT_TRUE(c.cut) << "no room for even the ellipsis";
                    continue;
                }
                EXPECT_EQ(labels[i].EndsWith(":"), c.cursor) << labels[i];
                EXPECT_EQ(labels[i].Contains(NameEllipsis()), c.cut) << labels[i];
                // No number split: "1.25" and "123456789" whole or gone.
                for (const char* part : {"1.2", "1.", "12345678", "202"})
                    if (labels[i].Contains(part) && !labels[i].Contains(part == std::string("202") ? "2024" : "1.25") &&
                        !labels[i].Contains("123456789")) {
                        ADD_FAILURE() << labels[i] << " splits a number";
                    }
                if (!c.cut) {
                    EXPECT_EQ(labels[i], name + (c.cursor ? ":" : "")) << "whole";
                }
            }
        }
    }
}

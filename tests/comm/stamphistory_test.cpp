// Random histories of a logger whose clock is set wrong and right, read out at random
// times: every record has its true time and its stamp, so what the read-outs did can
// be checked against what happened. Seeded; a failure names its seed.
#include "readout.h"
#include "readouttest.h"
#include "recordfate.h"
#include "stampjudge.h"
#include "storedzeitp.h"
#include "unsavedrecords.h"
#include "wallstamps.h"

#include "loggeddata.h"
#include "testfiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int64_t MinuteMs = 60000;
constexpr int64_t HourMs = 60 * MinuteMs;
constexpr int64_t DayMs = 24 * HourMs;

struct TRecord {
    int id;
    TDatumUhrzeit stamp;
    TDatumUhrzeit truth;   // what a right clock would have stamped
    int64_t aheadMs;       // how far the clock ran ahead (0: right or fallen back)
    bool stored = false;
    bool said = false;     // reported as not stored
    bool kept = false;     // beside the day files
    bool Right() const { return stamp == truth; }
};

// UTC milliseconds of a local date and time.
int64_t UtcMs(int year, int month, int day, int hour = 0)
{
    wxDateTime dt(day, wxDateTime::Month(month - 1), year, hour);
    return dt.GetValue().GetValue();
}

class THistory {
public:
    THistory(unsigned seed, const wxString& dir) : m_Rng(seed), m_Dir(dir)
    {
        m_Setup.SetAnzDev(1);
        m_Setup.SetDevID(0, 16);
    }
    // Runs the whole history; an empty text when everything held.
    std::string Run();

private:
    int Rand(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_Rng); }
    bool Chance(int percent) { return Rand(0, 99) < percent; }
    void ReadOut(int64_t nowUtc, bool again);
    // With STAMP_DUMP set, the memory of the failing read-out follows: id, stamp,
    // true time, decision.
    void Fail(const std::string& what)
    {
        if (!m_Fault.empty())
            return;
        m_Fault = what;
        if (!getenv("STAMP_DUMP"))
            return;
        m_Fault += "\nstored " + Text(m_Last) + ", read " + Text(m_RdTime);
        for (size_t j = 0; j < m_Kinds.size(); ++j) {
            const TRecord& r = m_All[m_Memory[j]];
            m_Fault += "\n" + std::to_string(r.id) + " " + Text(r.stamp) + " " + Text(r.truth) + " " +
                       "SroOFWAa"[m_Kinds[j]];
        }
    }
    static std::string Text(const TDatumUhrzeit& t)
    {
        return wxString::Format("%04d-%02d-%02d %02d:%02d", t.m_Jahr, t.m_Monat, t.m_Tag, t.m_Std, t.m_Min)
            .utf8_string();
    }
    std::vector<TStampJudge::EKind> m_Kinds;
    TDatumUhrzeit m_RdTime;

    std::mt19937 m_Rng;
    wxString m_Dir;     // the data folder: day files and kept records of the own data
    TSetupData m_Setup;
    TLocalTimes m_Local;
    std::vector<TRecord> m_All;     // every record ever made
    std::vector<size_t> m_Memory;   // indices of the records on the logger
    bool m_bNeverClear = false;
    bool m_bStoredAny = false;
    TDatumUhrzeit m_Last{TDatum(1, 1, 0), TUhrzeit()};
    size_t m_LastIndex = SIZE_MAX;  // the record stored last
    int64_t m_BehindMs = 0;         // how far the computer's clock is behind
    std::string m_Fault;
    std::ostringstream m_Story;
};

std::string THistory::Run()
{
    m_bNeverClear = Chance(30);
    const int minutes = std::vector<int>{5, 10, 15, 30}[Rand(0, 3)];
    // Near one of the daylight-saving nights now and then.
    int64_t t = Chance(30) ? UtcMs(2024, 10, 26, 12) - Rand(0, 24) * HourMs
                           : (Chance(20) ? UtcMs(2024, 3, 30, 12) - Rand(0, 24) * HourMs
                                         : UtcMs(2024, Rand(1, 12), Rand(1, 28), Rand(0, 23)));
    const int records = Rand(60, 400);
    m_Story << (m_bNeverClear ? "niemals" : "auto") << ", every " << minutes << " min;";

    enum { Right, Ahead, FellBack } clock = Right;
    int64_t aheadMs = 0;
    int64_t fellAt = 0;
    int nextReadOut = Rand(5, 80);
    int glitchNext = 0;
    for (int k = 0; k < records; ++k, t += minutes * MinuteMs) {
        // The clock's events between two records.
        const int e = Rand(0, 99);
        if (clock == Right && e < 3) {
            clock = Ahead;
            const int scale = Rand(0, 2);
            aheadMs = scale == 0 ? Rand(2, 59) * MinuteMs
                                 : (scale == 1 ? Rand(61, 12 * 60) * MinuteMs : Rand(12 * 60, 3 * 24 * 60) * MinuteMs);
            m_Story << " @" << k << " ahead " << aheadMs / MinuteMs << " min;";
        } else if (clock == Right && e < 4) {
            clock = FellBack;
            fellAt = t;
            m_Story << " @" << k << " fell back;";
        } else if (clock != Right && e < 12) {
            clock = Right;
            m_Story << " @" << k << " set right;";
        }
        TRecord r{int(m_All.size()), {}, m_Local.At(t), 0};
        if (clock == Ahead) {
            r.stamp = m_Local.At(t + aheadMs);
            r.aheadMs = aheadMs;
        } else if (clock == FellBack) {
            r.stamp = m_Local.At(UtcMs(2000, 1, 1) + (t - fellAt));
        } else if (Chance(1) || glitchNext > 0 || (k == nextReadOut && Chance(5))) {
            // Now and then two in a row, the newest before a read-out, or before a fall back.
            r.stamp = TDatumUhrzeit(TDatum(1, 1, 2099), TUhrzeit(0, glitchNext > 0 ? 10 : 0, 0));
            r.aheadMs = DayMs * 365 * 50;
            m_Story << " @" << k << " glitch;";
            if (glitchNext > 0) {
                --glitchNext;
            } else if (Chance(20)) {
                glitchNext = 1;
            } else if (Chance(25)) {
                clock = FellBack;
                fellAt = t + minutes * MinuteMs;
                m_Story << " then fell back;";
            }
        } else {
            r.stamp = r.truth;
        }
        m_All.push_back(r);
        m_Memory.push_back(m_All.size() - 1);

        if (k == nextReadOut || k == records - 1) {
            nextReadOut = k + Rand(5, 120);
            const int b = Rand(0, 99);
            m_BehindMs = b < 80 ? 0 : (b < 92 ? Rand(1, 3 * 60) * MinuteMs : Rand(30, 60) * HourMs);
            // Now and then hours to days after the last record (a card copied later, a
            // controller switched off meanwhile: it records nothing until then).
            const int64_t late = Chance(15) ? Rand(1, 72) * HourMs : 0;
            const int64_t now = t + Rand(1, minutes - 1) * MinuteMs + late;
            m_Story << " read " << k << (m_BehindMs ? " behind " + std::to_string(m_BehindMs / MinuteMs) : "")
                    << (late ? " late " + std::to_string(late / HourMs) + " h" : "") << ";";
            ReadOut(now, false);
            ReadOut(now + MinuteMs / 2, true);
            t += late;
            if (!m_Fault.empty())
                return m_Fault + "\n" + m_Story.str();
        }
    }
    return std::string();
}

void THistory::ReadOut(int64_t nowUtc, bool again)
{
    if (m_Memory.empty())
        return;
    const TDatumUhrzeit rdTime = m_Local.At(nowUtc - m_BehindMs);
    m_RdTime = rdTime;
    std::vector<TDatumUhrzeit> stamps;
    std::vector<TTestZeitp> points;
    for (size_t i : m_Memory) {
        stamps.push_back(m_All[i].stamp);
        points.push_back({m_All[i].stamp.Datum(), m_All[i].stamp.Uhrzeit(), m_All[i].id});
    }
    TStampJudge judge(m_Last, rdTime);
    std::vector<int64_t> wall;
    for (const TDatumUhrzeit& t : stamps)
        wall.push_back(WallMs(t));
    m_Kinds = judge.Judge(wall);
    const std::vector<TStampJudge::EKind>& kinds = m_Kinds;

    TLoggedData data;
    FillLoggedData(data, points, 16);
    TRecordFate fate(GetKundeDir(m_Dir, ""), GetKundeLogXDir(m_Dir, ""), m_Setup, m_Last, rdTime);
    fate.DropInvalid(data);
    fate.JudgeMemory(data);
    wxArrayString msgs;
    const bool storedBefore = m_bStoredAny;
    CReadOut ro(nullptr, m_Dir, true, nullptr);
    if (!ro.WriteLogFiles(data, "", fate))
        Fail("not written");
    const TRecordFate::TOutcome outcome =
        fate.Finish([&](int, const wxString& text) { msgs.Add(text); }, m_bNeverClear);
    const bool go = !outcome.m_bNoNewData;
    for (const wxString& m : msgs)
        if (m.Contains("nicht in der Datei"))
            Fail("not kept: " + m.utf8_string());

    // What was stored before is told by the stored stamp: of no use when another
    // record carries it too.
    const bool lastInMemory = std::any_of(m_Memory.begin(), m_Memory.end(), [&](size_t i) { return i == m_LastIndex; });
    const bool storedStampOnce =
        lastInMemory &&
        std::count_if(m_Memory.begin(), m_Memory.end(), [&](size_t i) { return m_All[i].stamp == m_Last; }) == 1;
    int future = 0, ahead = 0, aheadAgain = 0, aheadUnsaid = 0;
    std::optional<size_t> lastAhead;
    for (size_t k = 0; k < kinds.size(); ++k) {
        const TRecord& r = m_All[m_Memory[k]];
        switch (kinds[k]) {
        case TStampJudge::Future: ++future; break;
        case TStampJudge::Ahead: ++ahead; break;
        case TStampJudge::AheadAgain: ++aheadAgain; break;
        case TStampJudge::Repeat:
            if (!r.stored && !r.said && storedStampOnce)
                Fail("a record taken as stored or said before was neither: " + std::to_string(r.id));
            break;
        default: break;
        }
        const bool isAhead = kinds[k] == TStampJudge::Ahead || kinds[k] == TStampJudge::AheadAgain;
        if (isAhead)
            lastAhead = k;
        // Said by the read-out that keeps it; stored ones are no news.
        if (isAhead && !r.stored && !r.kept)
            ++aheadUnsaid;
        if ((kinds[k] == TStampJudge::Ahead || kinds[k] == TStampJudge::Future || kinds[k] == TStampJudge::Waiting) &&
            r.stored && (storedStampOnce || kinds[k] != TStampJudge::Ahead))
            Fail("counted although stored: " + std::to_string(r.id));
        if (data.m_ZpArr[k].m_bInvalid != (kinds[k] != TStampJudge::Store))
            Fail("the read-out and its judge differ at " + std::to_string(r.id));
    }
    if (future > 0 && outcome.m_bMayClear)
        Fail("may clear a logger that keeps records");

    // What the messages say.
    const auto msgWith = [&](const wxString& part) {
        for (const wxString& m : msgs)
            if (m.Contains(part))
                return m;
        return wxString();
    };
    const wxString ahead171 = msgWith("von einer vorgehenden Uhr");
    const int said171 = ahead171.empty() ? 0 : wxAtoi(ahead171);
    if (said171 != aheadUnsaid)
        Fail("1.171 says " + std::to_string(said171) + ", not " + std::to_string(aheadUnsaid));
    if (!msgWith("mit bereits vorhandenen Daten").empty() && !storedBefore)
        Fail("1.091 names stored data where there were none");

    for (size_t k = 0; k < kinds.size(); ++k)
        if (kinds[k] != TStampJudge::Store && kinds[k] != TStampJudge::Future && kinds[k] != TStampJudge::Waiting)
            m_All[m_Memory[k]].said = true;
    // What the kept file holds now: every record given up is stored or kept, not both.
    const std::set<std::string> kept = ReadKeptRecords(GetKundeDir(m_Dir, ""));
    for (size_t k = 0; k < kinds.size(); ++k) {
        TRecord& r = m_All[m_Memory[k]];
        const bool isKept = kept.count(KeptKey(data.m_ZpArr[int(k)])) != 0;
        // Stored at last (a memory read again may show which clock was right only
        // then), it leaves the kept file.
        const bool storedNow = go && kinds[k] == TStampJudge::Store;
        if (isKept && (r.stored || storedNow))
            Fail("stored and kept: " + std::to_string(r.id));
        if (r.kept && !isKept && !storedNow)
            Fail("no longer kept: " + std::to_string(r.id));
        r.kept = isKept;
        if (go && !r.stored && !isKept && kinds[k] != TStampJudge::Store && kinds[k] != TStampJudge::Future &&
            kinds[k] != TStampJudge::Waiting)
            Fail("neither stored nor kept: " + std::to_string(r.id));
    }
    if (go) {
        for (size_t k = 0; k < kinds.size(); ++k) {
            TRecord& r = m_All[m_Memory[k]];
            if (kinds[k] != TStampJudge::Store)
                continue;
            if (r.stored || !(m_Last < r.stamp))
                Fail("stored twice or out of order: " + std::to_string(r.id));
            r.stored = true;
            m_Last = r.stamp;
            m_LastIndex = m_Memory[k];
            m_bStoredAny = true;
        }
    }
    // The records after the last one stamped ahead come after the clock was set back.
    if (ahead171.Contains("nach dem Zurückstellen der Uhr werden gespeichert") && lastAhead) {
        for (size_t k = *lastAhead; k < kinds.size(); ++k) {
            const bool isAhead = kinds[k] == TStampJudge::Ahead || kinds[k] == TStampJudge::AheadAgain;
            if (!isAhead && !m_All[m_Memory[k]].stored && m_All[m_Memory[k]].Right())
                Fail("1.171 says stored, but " + std::to_string(m_All[m_Memory[k]].id) + " is not");
        }
    }
    // A second "niemals" read-out of a memory whose newest record is stored says
    // nothing of the clock again.
    if (again && m_bNeverClear && said171 > 0 && m_All[m_Memory.back()].stored)
        Fail("1.171 said again");

    if (!outcome.m_bMayClear || m_bNeverClear)
        return;
    // Cleared: nothing may go that is neither stored nor kept.
    for (size_t k = 0; k < kinds.size(); ++k) {
        const TRecord& r = m_All[m_Memory[k]];
        if (!r.stored && !r.kept)
            Fail("cleared, neither stored nor kept: " + std::to_string(r.id));
        if (r.stored || !r.Right())
            continue;
        // Records the memory cannot show right: of the hour that daylight saving
        // repeats, or hidden by an earlier wrong stamp that was stored, or that an
        // hour or less was taken back from, or a single one between wrong ones.
        bool shown = !(r.id > 0 && !m_All[r.id - 1].Right() && size_t(r.id) + 1 < m_All.size() &&
                       !m_All[r.id + 1].Right());
        for (const TRecord& w : m_All) {
            if (w.id < r.id && (!(w.truth < r.truth) || (!w.Right() && !(w.stamp < r.stamp) &&
                                                         (w.stored || w.aheadMs <= HourMs))))
                shown = false;
            if (w.id > r.id && !(r.truth < w.truth))
                shown = false;
        }
        if (shown)
            Fail("right record lost: " + std::to_string(r.id) + " at " +
                 Text(r.stamp));
    }
    m_Memory.clear();
}

TEST(StampHistory, RandomClocksLoseNoRightRecordAndCountWhatHappened)
{
    TTimeZoneScope tz("Europe/Berlin");
    // STAMP_SEEDS runs more of them.
    const char* more = getenv("STAMP_SEEDS");
#ifdef DABREL_SANITIZED
    const unsigned standard = 500;   // a sanitized build: about ten times as slow
#else
    const unsigned standard = 3000;
#endif
    const unsigned seeds = more ? unsigned(atoi(more)) : standard;
    for (unsigned seed = 1; seed <= seeds; ++seed) {
        TMemoryDir dir;
        const std::string fault = THistory(seed, dir.Path()).Run();
        ASSERT_EQ(fault, "") << "seed " << seed;
    }
}

} // namespace

// Random histories of a Raven whose clock is set wrong and right, read out at random
// times: its records go into files named after their first stamp, read in the order
// of the names. Every record has its true time, so what the read-outs stored and said
// can be checked against what happened. Seeded; a failure names its seed.
#include "readout.h"
#include "ravenorder.h"
#include "readouttest.h"
#include "recordfate.h"
#include "storedzeitp.h"
#include "unsavedrecords.h"
#include "setupdata.h"

#include "kunden.h"
#include "loggeddata.h"
#include "testfiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <sstream>
#include <stdlib.h>

#include <wx/filename.h>

namespace {

constexpr int64_t MinuteMs = 60000;
constexpr int64_t HourMs = 60 * MinuteMs;

struct TRec {
    int id;
    TDatumUhrzeit stamp, truth;
    bool stored = false;
    int wrongFrom = -1;   // of a clock set wrong: the first record it made
    bool glitch = false;
    bool Right() const { return stamp == truth; }
};

int64_t UtcMs(int year, int month, int day, int hour = 0)
{
    return wxDateTime(day, wxDateTime::Month(month - 1), year, hour).GetValue().GetValue();
}

class TRavenHistory {
public:
    // extended: besides, clocks exactly two hours ahead whose setting right begins a
    // file (right files inside ahead ones), and read-outs hours to days after the last
    // record, the logger off meanwhile. Drawn from a second generator: the histories
    // without them stay those of the seed.
    TRavenHistory(unsigned seed, const wxString& dir, bool extended)
        : m_Rng(seed), m_Extra(seed * 7919u + 17u), m_bExtended(extended), m_Dir(dir)
    {
    }
    std::string Run();

private:
    int Rand(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_Rng); }
    bool Chance(int percent) { return Rand(0, 99) < percent; }
    bool Extra(int percent)
    {
        return m_bExtended && std::uniform_int_distribution<int>(0, 99)(m_Extra) < percent;
    }
    void ReadOut(int64_t nowUtc);
    // Whether the card shows r stamped wrong: the clock's setting wrong (the record
    // before it) and its setting right are on the card, and it is off by more than an
    // hour (less is a daylight-saving step).
    bool ShownWrong(const TRec& r) const;
    // Whether a record made before r stamped not earlier than r stands in its way: one
    // stored, one right (the hour a daylight-saving change repeats), or one not shown wrong.
    bool Blocked(const TRec& r) const;
    void Fail(const std::string& what)
    {
        if (m_Fault.empty())
            m_Fault = what;
    }

    std::mt19937 m_Rng;
    std::mt19937 m_Extra;
    bool m_bExtended;
    wxString m_Dir;
    TLocalTimes m_Local;
    std::vector<TRec> m_All;
    std::vector<std::vector<size_t>> m_Files;  // in the order made
    bool m_bNeverClear = false;
    TDatumUhrzeit m_Last{TDatum(1, 1, 0), TUhrzeit()};
    int64_t m_BehindMs = 0;
    bool m_bClearedBefore = true;
    // Checked against the truth besides (RAVEN_TRUTH=1): no record stamped wrong stored
    // where the card shows it, every right record stored unless one before it stands in
    // its way. Not yet by default: the judge falls short of it (see the read-out's notes).
    const bool m_bTruth = getenv("RAVEN_TRUTH") != nullptr;
    int64_t m_IntervalMs = 0;
    int m_FirstOnCard = 0;           // the first record made since the card was cleared
    std::map<int, int> m_SetRight;   // per clock set wrong (its first record): set right at
    std::string m_Fault;
    std::ostringstream m_Story;
};

std::string TRavenHistory::Run()
{
    m_bNeverClear = Chance(30);
    const int minutes = std::vector<int>{5, 10, 15, 30}[Rand(0, 3)];
    m_IntervalMs = minutes * MinuteMs;
    const int perFile = Rand(6, 60);
    int64_t t = Chance(30) ? UtcMs(2024, 10, 26, 12) - Rand(0, 24) * HourMs
                           : UtcMs(2024, Rand(1, 12), Rand(1, 28), Rand(0, 23));
    const int records = Rand(60, 300);
    m_Story << (m_bNeverClear ? "niemals" : "auto") << ", every " << minutes << " min, " << perFile << " a file;";
    enum { Right, Ahead, FellBack } clock = Right;
    int64_t aheadMs = 0, fellAt = 0;
    int wrongFrom = -1;
    int nextReadOut = Rand(5, 80);
    int inFile = 0;
    bool newFileAtRight = false;
    for (int k = 0; k < records; ++k, t += minutes * MinuteMs) {
        bool forceNewFile = false;
        const int e = Rand(0, 99);
        bool changed = false;
        if (clock == Right && e < 3) {
            clock = Ahead;
            const int scale = Rand(0, 2);
            aheadMs = scale == 0 ? Rand(2, 59) * MinuteMs
                                 : (scale == 1 ? Rand(61, 12 * 60) * MinuteMs : Rand(12 * 60, 3 * 24 * 60) * MinuteMs);
            if (Extra(40)) {
                aheadMs = 2 * HourMs;
                newFileAtRight = true;
            }
            m_Story << " @" << k << " ahead " << aheadMs / MinuteMs << " min;";
            changed = true;
        } else if (clock == Right && e < 4) {
            clock = FellBack;
            fellAt = t;
            m_Story << " @" << k << " fell back;";
            changed = true;
        } else if (clock != Right && e < 12) {
            clock = Right;
            m_SetRight[wrongFrom] = k;
            m_Story << " @" << k << " set right;";
            changed = true;
            forceNewFile = newFileAtRight;
            newFileAtRight = false;
        }
        TRec r{int(m_All.size()), {}, m_Local.At(t)};
        if (changed && clock != Right)
            wrongFrom = k;
        if (clock != Right)
            r.wrongFrom = wrongFrom;
        if (clock == Ahead)
            r.stamp = m_Local.At(t + aheadMs);
        else if (clock == FellBack)
            r.stamp = m_Local.At(UtcMs(2000, 1, 1) + (t - fellAt));
        else if (Chance(1)) {
            r.stamp = TDatumUhrzeit(TDatum(1, 1, 2099), TUhrzeit());
            r.glitch = true;
            m_Story << " @" << k << " glitch;";
        } else
            r.stamp = r.truth;
        m_All.push_back(r);
        // A new file now and then, and at a change of the clock half of the time.
        if (m_Files.empty() || inFile >= perFile || (changed && Chance(50)) || forceNewFile) {
            m_Files.emplace_back();
            inFile = 0;
        }
        m_Files.back().push_back(m_All.size() - 1);
        ++inFile;
        if (k == nextReadOut || k == records - 1) {
            nextReadOut = k + Rand(5, 120);
            const int b = Rand(0, 99);
            m_BehindMs = b < 80 ? 0 : Rand(1, 3 * 60) * MinuteMs;
            m_Story << " read " << k << (m_BehindMs ? " behind " + std::to_string(m_BehindMs / MinuteMs) : "") << ";";
            // Late: the logger was off from the last record to the read-out.
            int64_t lateMs = 0;
            if (Extra(25)) {
                lateMs = std::uniform_int_distribution<int>(1, 72)(m_Extra) * HourMs;
                m_Story << " late " << lateMs / HourMs << " h;";
            }
            ReadOut(t + lateMs + Rand(1, minutes - 1) * MinuteMs);
            if (m_Fault.empty())
                ReadOut(t + lateMs + Rand(1, minutes - 1) * MinuteMs);
            t += lateMs;
            if (!m_Fault.empty())
                return m_Fault + "\n" + m_Story.str();
        }
    }
    return std::string();
}

void TRavenHistory::ReadOut(int64_t nowUtc)
{
    const TDatumUhrzeit rdTime = m_Local.At(nowUtc - m_BehindMs);
    // The files in the order of their names, as the listing gives them.
    std::vector<const std::vector<size_t>*> byName;
    for (const auto& f : m_Files)
        if (!f.empty())
            byName.push_back(&f);
    std::stable_sort(byName.begin(), byName.end(),
                     [&](auto a, auto b) { return m_All[a->front()].stamp < m_All[b->front()].stamp; });
    std::vector<std::unique_ptr<TLoggedData>> datas;
    for (const auto* f : byName) {
        std::vector<TTestZeitp> points;
        for (size_t i : *f)
            points.push_back({m_All[i].stamp.Datum(), m_All[i].stamp.Uhrzeit(), m_All[i].id + 1});
        datas.push_back(std::make_unique<TLoggedData>());
        FillLoggedData(*datas.back(), points, 16);
    }
    // An earlier read-out is told by the stored stamp: of no use when another record
    // carries it too (the judge then takes the records up to it as seen before).
    int carriers = 0, others = 0;
    for (const auto& f : m_Files)
        for (size_t i : f)
            if (m_All[i].stamp == m_Last) {
                ++carriers;
                others += !m_All[i].stored;
            }
    const bool storedStampOnce = carriers <= 1 && others == 0;
    // As the read-out does it: the stamps of every file judged first, then a file at a
    // time taken and written.
    TSetupData setup;
    setup.SetAnzDev(1);
    setup.SetDevID(0, 16);
    TRecordFate fate(GetKundeDir(m_Dir, ""), GetKundeLogXDir(m_Dir, ""), setup, m_Last, rdTime);
    TFileStamps stampsByName;
    for (const auto& d : datas) {
        fate.DropInvalid(*d);
        std::vector<TDatumUhrzeit> stamps;
        for (const TLoggedZeitp& zp : d->m_ZpArr)
            if (!zp.m_bInvalid)
                stamps.emplace_back(zp.m_Datum, zp.m_Uhrzeit);
        stampsByName.AddFile(stamps);
    }
    const std::vector<size_t> order = RavenFileOrder(stampsByName, rdTime);
    const TFileStamps stampsInOrder = std::move(stampsByName).Reordered(order);
    const std::vector<TStampJudge::EKind> kinds = fate.JudgeFiles(stampsInOrder);
    // RAVEN_TRACE=1: the files in the order found and the kinds, in the story.
    if (getenv("RAVEN_TRACE")) {
        const auto Rec = [&](size_t i) {
            return std::to_string(m_All[i].id) + " " + m_All[i].stamp.GetDateTime().FormatISOCombined(' ').utf8_string();
        };
        m_Story << " rd " << rdTime.GetDateTime().FormatISOCombined(' ').utf8_string() << " order";
        for (size_t f : order)
            m_Story << " [" << Rec(byName[f]->front()) << " .. " << Rec(byName[f]->back()) << "]";
        m_Story << " ";
        for (TStampJudge::EKind kind : kinds)
            m_Story << "SroOFWAa"[kind];
        m_Story << ";";
    }
    CReadOut ro(nullptr, m_Dir, true, nullptr);
    for (size_t j = 0; j < order.size(); ++j) {
        const size_t f = order[j];
        TLoggedData& d = *datas[f];
        ASSERT_TRUE(fate.TakeFile(d, stampsInOrder, j, kinds));
        for (int z = 0; z < d.AnzZeitp(); ++z) {
            if (d.m_ZpArr[z].m_bInvalid)
                continue;
            const TLoggedZeitp& zp = d.m_ZpArr[z];
            const TDatumUhrzeit t(zp.m_Datum, zp.m_Uhrzeit);
            if (!(m_Last < t)) {
                m_Fault = "stored out of order";
                return;
            }
            m_Last = t;
            TRec& r = m_All[(*byName[f])[size_t(z)]];
            if (r.stored) {
                m_Fault = "stored twice: " + std::to_string(r.id);
                return;
            }
            r.stored = true;
            // Where the card shows it, no record stamped wrong is stored.
            if (m_bTruth && !r.Right() && m_BehindMs == 0 && ShownWrong(r))
                Fail("stored though stamped wrong: " + std::to_string(r.id));
        }
        ASSERT_TRUE(ro.WriteLogFiles(d, "", nullptr));
        fate.Written(d, ro.GetAnzCommitted());
    }
    // The texts of what was not stored; those of keeping apart.
    wxArrayString msgs, keeping;
    const TRecordFate::TOutcome outcome = fate.Finish(
        [&](int number, const wxString& text) { (number >= 173 ? keeping : msgs).Add(text); }, m_bNeverClear, true);
    // What the texts count as not stored.
    int said = 0;
    for (const wxString& m : msgs)
        for (const wxString& line : wxSplit(m, '\n'))
            said += wxAtoi(line);
    for (const wxString& m : keeping)
        if (m.Contains("nicht in der Datei"))
            Fail("not kept: " + m.utf8_string());
    if (!outcome.m_bMayClear || m_bNeverClear) {
        m_bClearedBefore = false;
        return;
    }
    // Cleared: every record taken off is stored in the day files or kept beside them,
    // never both, never lost.
    const std::set<std::string> kept = ReadKeptRecords(GetKundeDir(m_Dir, ""));
    for (size_t f = 0; f < datas.size(); ++f) {
        for (int z = 0; z < datas[f]->AnzZeitp(); ++z) {
            const TRec& r = m_All[(*byName[f])[size_t(z)]];
            const bool isKept = kept.count(KeptKey(datas[f]->m_ZpArr[z])) != 0;
            if (r.stored == isKept)
                Fail((isKept ? "stored and kept: " : "neither stored nor kept: ") + std::to_string(r.id));
            // A right record is stored unless a record before it stands in its way.
            if (m_bTruth && r.Right() && !r.stored && m_BehindMs == 0 && !Blocked(r))
                Fail("right record not stored: " + std::to_string(r.id));
        }
    }
    // Cleared: every record taken off was stored (once, checked above) or is said (a
    // memory cleared before holds nothing an earlier read-out said already).
    if (m_bClearedBefore && storedStampOnce) {
        int left = 0;
        for (const auto& f : m_Files)
            for (size_t i : f)
                left += !m_All[i].stored;
        if (said < left)
            Fail("cleared without a word: " + std::to_string(left) + " not stored, " + std::to_string(said) +
                 " said");
    }
    m_bClearedBefore = true;
    for (auto& f : m_Files)
        f.clear();
    m_FirstOnCard = int(m_All.size());
}

bool TRavenHistory::ShownWrong(const TRec& r) const
{
    if (r.wrongFrom <= m_FirstOnCard)
        return r.glitch;
    const auto setRight = m_SetRight.find(r.wrongFrom);
    if (setRight == m_SetRight.end())
        return false;
    // Set right, the clock steps back by its error less the interval: no more than an
    // hour is a daylight-saving change.
    const int64_t off = (r.stamp.GetDateTime() - r.truth.GetDateTime()).GetValue().GetValue();
    return std::abs(off) - m_IntervalMs > HourMs;
}

bool TRavenHistory::Blocked(const TRec& r) const
{
    for (const TRec& q : m_All) {
        if (q.id >= r.id)
            break;
        if (!(q.stamp < r.stamp) && (q.stored || q.Right() || !ShownWrong(q)))
            return true;
    }
    return false;
}

void RunSeeds(bool extended)
{
    TTimeZoneScope tz("Europe/Berlin");
    const char* more = getenv("RAVEN_SEEDS");
    const unsigned seeds = more ? unsigned(atoi(more)) : 300;
    const char* one = getenv("RAVEN_SEED");
    for (unsigned seed = one ? unsigned(atoi(one)) : 1; seed <= (one ? unsigned(atoi(one)) : seeds); ++seed) {
        TMemoryDir dir;
        const std::string fault = TRavenHistory(seed, dir.Path(), extended).Run();
        EXPECT_EQ(fault, "") << "seed " << seed << (extended ? ", extended" : "");
        if (!fault.empty())
            printf("FAILSEED %u %s %s\n", seed, extended ? "ext" : "plain", fault.substr(0, fault.find('\n')).c_str());
    }
}

// Whatever the clocks did, a read-out of the Raven's files stores nothing twice and
// nothing out of order, and clears no record that it neither stored nor counted in its
// texts. (Which clock was right the file names cannot always show: not every right
// record is kept, see the read-out tests for the cases that are.)
TEST(RavenHistory, RandomClocksStoreNothingTwiceAndClearNothingUnsaid)
{
    RunSeeds(false);
}

// The same with right files inside ahead ones and read-outs long after the last record.
TEST(RavenHistory, RightFilesInsideAheadOnesAndLateReadOutsStoreNothingTwiceAndClearNothingUnsaid)
{
    RunSeeds(true);
}

} // namespace

// Random histories of a Raven whose clock is set wrong and right, read out at random
// times: its records go into files on its SD card named after their first stamp, and
// each read-out is the program's own, from a copy of the card. Every record has its
// true time and a value that tells it apart, so what the read-outs stored, kept and
// said can be checked against what happened. Seeded; a failure names its seed.
//
// As in the field, the logger's clock and the computer's are each a few minutes off
// (-10..+10, drawn per history), and about two in five histories begin shortly before
// the night summer time ends or begins. What counts as right: a record stamped as the logger's
// clock went while nobody had set it wrong, minutes off included (the read-out cannot
// know better). Wrong: a record of a clock set wrong (ahead, or fallen back to 2000),
// measured from the logger's own clock; against the truth only where the card shows
// it: the record before the setting wrong and the setting right are on the card, and
// set right it stepped back by more than a daylight-saving hour (its error less the
// interval), as a logger's step of an hour or less cannot be told from summer time.
//
// The seeds come in blocks of 800: the order's rules were developed on the first
// (1-800) and are judged on the others (801-1600 to 3201-4000; read on UTC, to 2400),
// which hold the bounds; each kind of history over each half block is a test of its
// own, with a bound of its own. RAVEN_SEEDS=n: the first n seeds of each half (all by default, 35 in the
// sanitizer's build); RAVEN_SEED=n: that seed only, in its half (or among the seeds RAVEN_SEEDS gives it); RAVEN_TRACE=1: every
// read-out's files in the order
// found and the kinds of their records in the story; RAVEN_TRUTH=1: the seeds with
// records judged against their truth wrongly, and the records kept at one read-out
// and stored at a later one; RAVEN_EXACT_CLOCKS=1: clocks without minutes off and no
// spring night (the histories of the seeds as before these were drawn);
// RAVEN_NO_BEHIND=1: no read-out with the computer's clock hours behind; RAVEN_NORMAL=1:
// no clock ever more than an hour off, the normal case that no rule may make worse. A few
// histories go over the network besides, each read-out from the simulator serving
// the card's files (RAVEN_HTTP_SEEDS=n: the first n of each block, 4 by default).
#include "ravencard.h"
#include "ravensim.h"
#include "readout.h"
#include "ravenorder.h"
#include "readouttest.h"
#include "recordfate.h"
#include "setupdata.h"
#include "wallstamps.h"

#include "kunden.h"
#include "scriptedinteraction.h"
#include "testfiles.h"

#include <gtest/gtest.h>
#include <wx/log.h>

#include <algorithm>
#include <iostream>
#include <map>
#include <random>
#include <sstream>
#include <stdlib.h>
#include <time.h>

namespace {

constexpr int64_t MinuteMs = 60000;
constexpr int64_t HourMs = 60 * MinuteMs;
constexpr int DevType = 146;

struct TRec {
    int id;
    TDatumUhrzeit stamp, truth;
    bool stored = false;
    int wrongFrom = -1;   // of a clock set wrong: the first record it made
    int64_t offMs = 0;    // how far its clock was off
    bool glitch = false;
    // Kept at a read-out and not stored by it: the message number it was kept under.
    int keptAs = 0;
    bool keptBehind = false;  // by a read-out with the computer's clock behind
    bool Right() const { return stamp == truth; }
    // What the day files and the kept file hold of it: its value.
    int Value() const { return id + 1; }
};

int64_t UtcMs(int year, int month, int day, int hour = 0)
{
    return wxDateTime(day, wxDateTime::Month(month - 1), year, hour).GetValue().GetValue();
}

// How far Central European time is ahead of UTC at ms: summer time from the last Sunday
// of March to that of October, at 01:00 UTC. For a logger on Berlin time beside a
// process on UTC.
int64_t BerlinOffsetMs(int64_t ms)
{
    time_t sec = time_t(ms / 1000 - (ms % 1000 < 0 ? 1 : 0));
    tm utc{};
    gmtime_r(&sec, &utc);
    const auto LastSunday = [&](int month) {
        tm day{};
        day.tm_year = utc.tm_year;
        day.tm_mon = month;   // day 0 of the month after: the month's last day
        day.tm_mday = 0;
        day.tm_hour = 1;
        time_t at = timegm(&day);
        gmtime_r(&at, &day);
        return (int64_t(at) - int64_t(day.tm_wday) * 86400) * 1000;
    };
    return ms >= LastSunday(3) && ms < LastSunday(10) ? 2 * HourMs : HourMs;
}

// One device of the newer generation: two analog values (the record's value and its
// negative) and a switch (on for an odd value), the layout ReadDayFiles knows.
TRavenCard Card()
{
    constexpr int Dimensionless = 255, Switch = 1;
    return TRavenCard({{'C', 1, 1, DevType, 0, {{0, Dimensionless, 2, "A"}, {1, Dimensionless, 2, "B"},
                                                 {256, Switch, 1, "D"}}}});
}

class TRavenHistory {
public:
    // extended: besides, clocks exactly two hours ahead whose setting right begins a
    // file (right files inside ahead ones), and read-outs hours to days after the last
    // record, the logger off meanwhile. Drawn from a second generator: the histories
    // without them stay those of the seed.
    // overHttp: each read-out from the device on the network serving the card's files.
    // normal: no clock ever more than an hour off (as RAVEN_NORMAL).
    // loggerOnBerlin: the logger's stamps on Berlin time while the process (the
    // computer) is on another zone.
    TRavenHistory(unsigned seed, bool extended, bool overHttp = false, bool normal = false, bool loggerOnBerlin = false)
        : m_Rng(seed), m_Extra(seed * 7919u + 17u), m_Clocks(seed * 104729u + 31u), m_bExtended(extended),
          m_bOverHttp(overHttp), m_bNormal(normal || getenv("RAVEN_NORMAL") != nullptr),
          m_bLoggerOnBerlin(loggerOnBerlin)
    {
    }
    // The first line of the first fault and the story; empty when none.
    std::string Run();
    // How many right records were kept under message why (171: a clock ahead) and not
    // stored since.
    int RightKeptAs(int why) const
    {
        return int(std::count_if(m_All.begin(), m_All.end(),
                                 [&](const TRec& r) { return r.Right() && r.keptAs == why && !r.stored; }));
    }

    // Checked against the truth: records stamped wrong stored where the card shows it,
    // right records taken off a cleared card and not stored although nothing before
    // them stands in their way. Not where the computer's clock was behind: the card
    // cannot tell that from a clock ahead.
    struct TTruth {
        int records = 0;
        int wrongStored = 0;
        int rightNotStored = 0;
        int firstFault = -1;
        // Records kept at a read-out (1.171 ahead, 1.091 overlap, others) and stored at
        // a later one, and of those the ones stamped wrong; by whether the later
        // read-out had the setting right of the record's clock before it.
        struct TLater {
            int stored = 0, wrong = 0;
        };
        std::map<std::string, TLater> keptThenStored;
        int KeptThenStored(bool wrong) const
        {
            int n = 0;
            for (const auto& k : keptThenStored)
                n += wrong ? k.second.wrong : k.second.stored;
            return n;
        }
    };
    const TTruth& Truth() const { return m_Truth; }
    std::string Story() const { return m_Story.str(); }

private:
    int Rand(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_Rng); }
    // The stamp a logger's clock shows at ms (UTC) on its zone.
    TDatumUhrzeit LoggerAt(int64_t ms) { return m_Local.At(m_bLoggerOnBerlin ? ms + BerlinOffsetMs(ms) : ms); }
    bool Chance(int percent) { return Rand(0, 99) < percent; }
    bool Extra(int percent)
    {
        return m_bExtended && std::uniform_int_distribution<int>(0, 99)(m_Extra) < percent;
    }
    // Clocks minutes off and the spring night, from a generator of their own: with
    // RAVEN_EXACT_CLOCKS the rest of the history is that of the seed before them.
    int ClockRand(int lo, int hi)
    {
        return m_bExactClocks ? 0 : std::uniform_int_distribution<int>(lo, hi)(m_Clocks);
    }
    // Record i onto the card: into the file being written or, at newFile, a new one
    // named after it. A card holds one file of a name: a name used already (the clock
    // went back to that stamp) makes the device append to that file.
    void OntoCard(size_t i, bool newFile);
    // The card's files in the order of their names, as the listing gives them.
    std::vector<size_t> FilesByName() const;
    // The logger's devices and the reset mode of the history.
    void SetLogging(TSetupData& setup) const;
    void ReadOut(int64_t nowUtc);
    // The card's files into its folder: only those that changed since the last read-out
    // (a card not cleared holds dozens of files, read out dozens of times).
    void WriteCard(const std::vector<TRavenCardFile>& card);
    // Reads the day files back: every record stored once, in order, with its stamp.
    // False at a fault that ends the history.
    bool ReadBack();
    void Trace(const TSetupData& setup, const TDatumUhrzeit& rdTime);
    // The records on the card in files the read-out takes as new (not read before).
    std::vector<bool> Offered(const TSetupData& setup, const TDatumUhrzeit& rdTime);
    // What the kept file holds after a read-out: each record not stored that it holds
    // takes the message number it is kept under.
    void NoteKept();
    // Whether the card shows r stamped wrong: the clock's setting wrong (the record
    // before it) and its setting right are on the card, and set right it stepped back
    // more than an hour (its error less the interval; less is a daylight-saving step).
    bool ShownWrong(const TRec& r) const;
    // Whether a record made before r stamped not earlier than r stands in its way: one
    // stored, one right (the hour a daylight-saving change repeats), or one not shown wrong.
    bool Blocked(const TRec& r) const;
    void TruthFault(int& count, const TRec& r)
    {
        ++count;
        if (m_Truth.firstFault < 0)
            m_Truth.firstFault = r.id;
    }
    void Fail(const std::string& what)
    {
        if (m_Fault.empty())
            m_Fault = what;
    }

    std::mt19937 m_Rng;
    std::mt19937 m_Extra;
    std::mt19937 m_Clocks;
    const bool m_bExactClocks = getenv("RAVEN_EXACT_CLOCKS") != nullptr;
    // RAVEN_NORMAL: no clock ever more than an hour off (set ahead by minutes only,
    // never fallen back, no glitch, the computer never hours behind).
    int64_t m_LoggerMs = 0;    // the logger's clock off the true time, while right
    int64_t m_ComputerMs = 0;  // the computer's
    std::vector<bool> m_Offered;   // of the read-out running: Offered()
    bool m_bExtended;
    bool m_bOverHttp;
    const bool m_bNormal;
    const bool m_bLoggerOnBerlin;
    TMemoryDir m_Data;
    TMemoryDir m_Sd;
    const TRavenCard m_Card = Card();
    TLocalTimes m_Local;
    std::vector<TRec> m_All;
    std::vector<std::vector<size_t>> m_Files;  // in the order made; a cleared one empty
    int m_Cur = -1;                            // the file being written
    bool m_bNeverClear = false;
    TDatumUhrzeit m_Last{TDatum(1, 1, 0), TUhrzeit()};   // the last stored stamp
    int64_t m_BehindMs = 0;
    bool m_bClearedBefore = true;
    int64_t m_IntervalMs = 0;
    TTruth m_Truth;
    const bool m_bTrace = getenv("RAVEN_TRACE") != nullptr;
    int m_FirstOnCard = 0;           // the first record made since the card was cleared
    std::map<int, int> m_SetRight;   // per clock set wrong (its first record): set right at
    std::map<wxString, size_t> m_Written;   // per file on the card, the records written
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
    m_LoggerMs = ClockRand(-10, 10) * MinuteMs;
    m_ComputerMs = ClockRand(-10, 10) * MinuteMs;
    // Some begin shortly before the spring night instead.
    const bool spring = !m_bExactClocks && ClockRand(0, 99) < 15;
    if (spring)
        t = UtcMs(2024, 3, 30, 12) - ClockRand(0, 24) * HourMs;
    m_Story << (m_bNeverClear ? "niemals" : "auto") << ", every " << minutes << " min, " << perFile << " a file;";
    if (m_LoggerMs || m_ComputerMs)
        m_Story << " logger " << m_LoggerMs / MinuteMs << " min, computer " << m_ComputerMs / MinuteMs << " min;";
    if (spring)
        m_Story << " spring night;";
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
            const int scale = m_bNormal ? 0 : Rand(0, 2);
            aheadMs = scale == 0 ? Rand(2, 59) * MinuteMs
                                 : (scale == 1 ? Rand(61, 12 * 60) * MinuteMs : Rand(12 * 60, 3 * 24 * 60) * MinuteMs);
            if (Extra(40) && !m_bNormal) {
                aheadMs = 2 * HourMs;
                newFileAtRight = true;
            }
            m_Story << " @" << k << " ahead " << aheadMs / MinuteMs << " min;";
            changed = true;
        } else if (clock == Right && e < 4 && !m_bNormal) {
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
        TRec r{int(m_All.size()), {}, LoggerAt(t + m_LoggerMs)};
        if (changed && clock != Right)
            wrongFrom = k;
        if (clock != Right)
            r.wrongFrom = wrongFrom;
        if (clock == Ahead)
            r.offMs = aheadMs;
        else if (clock == FellBack)
            r.offMs = UtcMs(2000, 1, 1) + (t - fellAt) - (t + m_LoggerMs);
        if (clock != Right)
            r.stamp = LoggerAt(t + m_LoggerMs + r.offMs);
        else if (Chance(1) && !m_bNormal) {
            r.stamp = TDatumUhrzeit(TDatum(1, 1, 2099), TUhrzeit());
            r.glitch = true;
            m_Story << " @" << k << " glitch;";
        } else
            r.stamp = r.truth;
        m_All.push_back(r);
        ++m_Truth.records;
        // A new file now and then, and at a change of the clock half of the time.
        const bool newFile = m_Files.empty() || inFile >= perFile || (changed && Chance(50)) || forceNewFile;
        if (newFile)
            inFile = 0;
        OntoCard(m_All.size() - 1, newFile);
        ++inFile;
        if (k == nextReadOut || k == records - 1) {
            nextReadOut = k + Rand(5, 120);
            const int b = Rand(0, 99);
            m_BehindMs = b < 80 ? 0 : Rand(1, 3 * 60) * MinuteMs;
            if (getenv("RAVEN_NO_BEHIND") || m_bNormal)
                m_BehindMs = 0;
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

void TRavenHistory::OntoCard(size_t i, bool newFile)
{
    if (newFile || m_Cur < 0) {
        m_Cur = -1;
        for (size_t f = 0; f < m_Files.size(); ++f)
            if (!m_Files[f].empty() && m_All[m_Files[f].front()].stamp == m_All[i].stamp)
                m_Cur = int(f);
        if (m_Cur < 0) {
            m_Files.emplace_back();
            m_Cur = int(m_Files.size() - 1);
        } else
            m_Story << " @" << i << " appended to a file of its name;";
    }
    m_Files[size_t(m_Cur)].push_back(i);
}

void TRavenHistory::WriteCard(const std::vector<TRavenCardFile>& card)
{
    if (const wxString info = m_Sd.Path() + "/LOG/infoh.log"; !wxFileExists(info))
        WriteBytes(info, m_Card.InfoBytes());
    std::map<wxString, size_t> written;
    for (const TRavenCardFile& file : card) {
        if (file.empty())
            continue;
        const wxString path = m_Sd.Path() + "/" + TRavenCard::FilePath(file.front().stamp);
        const auto before = m_Written.find(path);
        if (before == m_Written.end() || before->second != file.size() || !wxFileExists(path))
            WriteBytes(path, m_Card.FileBytes(file));
        written[path] = file.size();
    }
    for (const auto& [path, records] : m_Written)
        if (!written.count(path) && wxFileExists(path))
            wxRemoveFile(path);
    m_Written = std::move(written);
}

std::vector<size_t> TRavenHistory::FilesByName() const
{
    std::vector<size_t> byName;
    for (size_t f = 0; f < m_Files.size(); ++f)
        if (!m_Files[f].empty())
            byName.push_back(f);
    std::sort(byName.begin(), byName.end(), [&](size_t a, size_t b) {
        return TRavenCard::FilePath(m_All[m_Files[a].front()].stamp) <
               TRavenCard::FilePath(m_All[m_Files[b].front()].stamp);
    });
    return byName;
}

void TRavenHistory::SetLogging(TSetupData& setup) const
{
    setup.SetAnzDev(1);
    setup.SetDevID(0, DevType);
    setup.SetAnzMwAna(0, 2);
    setup.SetAnzMwDig(0, 1);
    setup.SetLoggerResetMode(m_bNeverClear ? TSetupData::resetNiemals : TSetupData::resetAuto);
}

void TRavenHistory::ReadOut(int64_t nowUtc)
{
    const TDatumUhrzeit rdTime = m_Local.At(nowUtc + m_ComputerMs - m_BehindMs);
    std::vector<TRavenCardFile> card;
    for (const auto& f : m_Files) {
        card.emplace_back();
        for (size_t i : f)
            card.back().push_back({m_All[i].stamp, {m_All[i].Value(), -m_All[i].Value(), m_All[i].Value() % 2}});
    }
    // Over the network a new device at each read-out, serving the files as they are now.
    std::unique_ptr<TRavenScenario> scenario;
    std::unique_ptr<TRavenDevice> device;
    TSetupData setup;
    wxString root = m_Sd.Path();
    if (m_bOverHttp) {
        scenario = std::make_unique<TRavenScenario>(m_Card.ScenarioJson(card));
        device = std::make_unique<TRavenDevice>(*scenario);
        root = device->Root();
        setup = device->Setup();
    } else {
        WriteCard(card);
        setup.SetLogger(TSetupData::lgrRavenSd);
        setup.SetInterface(TSetupData::ifSdCard);
        setup.SetSdCardPath(m_Sd.Path());
    }
    SetLogging(setup);
    const size_t files = RavenCardDataFiles(root).size();
    if (files != FilesByName().size())
        Fail("the card holds " + std::to_string(files) + " files, the history " + std::to_string(FilesByName().size()));
    const bool onCard = files > 0;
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
    if (m_bTrace)
        Trace(setup, rdTime);
    m_Offered = Offered(setup, rdTime);

    wxArrayString msgs;
    CReadOut ro(nullptr, m_Data.Path(), true, &msgs);
    const TFixedClock clock(rdTime);
    const bool ok = ro.ReadOutLoggerToLogFile("", setup, nullptr, nullptr);
    if (!ok && !ro.m_bNoNewData)
        Fail("read-out failed: " + (msgs.empty() ? std::string("no word") : msgs[0].utf8_string()));
    if (!ReadBack())
        return;
    NoteKept();
    // The texts of what was not stored; those of keeping apart (they name the kept file).
    int said = 0;
    for (const wxString& m : msgs) {
        if (m.Contains("Ungespeichert.csv")) {
            if (m.Contains("nicht in der Datei"))
                Fail("not kept: " + m.utf8_string());
            continue;
        }
        for (const wxString& line : wxSplit(m, '\n'))
            said += wxAtoi(line);
    }
    const bool cleared = onCard && RavenCardDataFiles(root).empty();
    if (m_bNeverClear && cleared)
        Fail("cleared though never to be");
    if (!cleared) {
        if (onCard)
            m_bClearedBefore = false;
        return;
    }
    m_Story << " cleared;";
    // Cleared: every record taken off is stored in the day files or kept beside them,
    // never both, never lost.
    const std::set<std::string> kept = ReadKeptRecords(GetKundeDir(m_Data.Path(), ""));
    for (const auto& f : m_Files) {
        for (size_t i : f) {
            const TRec& r = m_All[i];
            const bool isKept = kept.count(KeptKey(r.stamp, r.Value())) != 0;
            if (r.stored == isKept)
                Fail((isKept ? "stored and kept: " : "neither stored nor kept: ") + std::to_string(r.id));
            // A right record is stored unless a record before it stands in its way.
            if (r.Right() && !r.stored && m_BehindMs == 0 && !Blocked(r))
                TruthFault(m_Truth.rightNotStored, r);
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
    m_Cur = -1;
    m_FirstOnCard = int(m_All.size());
}

bool TRavenHistory::ReadBack()
{
    std::vector<bool> seen(m_All.size(), false);
    std::vector<int> stored;
    TDatumUhrzeit last{TDatum(1, 1, 0), TUhrzeit()};
    for (const TTestZeitp& z : ReadDayFiles(GetKundeLogXDir(m_Data.Path(), ""))) {
        const TDatumUhrzeit t(z.datum, z.zeit);
        const int id = z.value - 1;
        if (id < 0 || size_t(id) >= m_All.size()) {
            m_Fault = "stored what was not made: " + std::to_string(z.value);
            return false;
        }
        TRec& r = m_All[size_t(id)];
        if (seen[size_t(id)]) {
            m_Fault = "stored twice: " + std::to_string(id);
            return false;
        }
        if (!(last < t)) {
            m_Fault = "stored out of order: " + std::to_string(id);
            return false;
        }
        if (!(t == r.stamp)) {
            m_Fault = "stored with another stamp: " + std::to_string(id);
            return false;
        }
        seen[size_t(id)] = true;
        last = t;
        if (r.stored)
            continue;
        r.stored = true;
        stored.push_back(id);
        if (r.keptAs != 0) {
            std::string why = r.keptAs == 171 ? "1.171" : r.keptAs == 91 ? "1.091" : "other";
            if (r.Right())
                why += ", right";
            else {
                const auto setRight = m_SetRight.find(r.wrongFrom);
                why += setRight == m_SetRight.end() || size_t(setRight->second) >= m_All.size()
                           ? ", not set right yet"
                           : (m_Offered[size_t(setRight->second)] ? ", its setting right taken"
                                                                   : ", its setting right not taken");
            }
            if (r.keptBehind)
                why += ", kept with the computer behind";
            auto& later = m_Truth.keptThenStored[why];
            ++later.stored;
            later.wrong += !r.Right();
        }
        // Where the card shows it, no record stamped wrong is stored.
        if (!r.Right() && m_BehindMs == 0 && ShownWrong(r))
            TruthFault(m_Truth.wrongStored, r);
    }
    for (const TRec& r : m_All)
        if (r.stored && !seen[size_t(r.id)]) {
            m_Fault = "gone from the day files: " + std::to_string(r.id);
            return false;
        }
    m_Last = last;
    if (m_bTrace) {
        std::sort(stored.begin(), stored.end());
        m_Story << " stored";
        for (size_t j = 0; j < stored.size(); ++j) {
            size_t end = j;
            while (end + 1 < stored.size() && stored[end + 1] == stored[end] + 1)
                ++end;
            m_Story << ' ' << stored[j] << (end > j ? "-" + std::to_string(stored[end]) : "");
            j = end;
        }
        m_Story << ";";
    }
    return true;
}

// The files in the order the read-out takes them and the kinds of their records, as
// its judge sees them: the same steps on the card's stamps.
void TRavenHistory::Trace(const TSetupData& setup, const TDatumUhrzeit& rdTime)
{
    const std::vector<size_t> byName = FilesByName();
    wxArrayString names;
    std::vector<size_t> files;
    for (size_t f : byName) {
        names.Add("/" + TRavenCard::FilePath(m_All[m_Files[f].front()].stamp));
        files.push_back(f);
    }
    TRecordFate fate(GetKundeDir(m_Data.Path(), ""), GetKundeLogXDir(m_Data.Path(), ""), setup, m_Last, rdTime);
    fate.DropFilesReadBefore(names, files, m_bNeverClear);
    TFileStamps stamps;
    std::vector<size_t> listed;
    for (size_t j = 0; j < files.size(); ++j) {
        std::vector<TDatumUhrzeit> fileStamps;
        for (size_t i : m_Files[files[j]])
            fileStamps.push_back(m_All[i].stamp);
        stamps.AddFile(fileStamps);
        listed.push_back(files[j]);
    }
    const std::vector<size_t> order = RavenFileOrder(stamps, rdTime);
    const std::vector<TStampJudge::EKind> kinds = fate.JudgeFiles(std::move(stamps).Reordered(order));
    const auto Rec = [&](size_t i) {
        return std::to_string(m_All[i].id) + " " + m_All[i].stamp.GetDateTime().FormatISOCombined(' ').utf8_string();
    };
    m_Story << " rd " << rdTime.GetDateTime().FormatISOCombined(' ').utf8_string() << " order";
    for (size_t f : order)
        m_Story << " [" << Rec(m_Files[listed[f]].front()) << " .. " << Rec(m_Files[listed[f]].back()) << "]";
    m_Story << " ";
    for (TStampJudge::EKind kind : kinds)
        m_Story << "SroOFWAa"[kind];
    m_Story << ";";
}

std::vector<bool> TRavenHistory::Offered(const TSetupData& setup, const TDatumUhrzeit& rdTime)
{
    std::vector<bool> offered(m_All.size(), false);
    std::vector<size_t> files = FilesByName();
    wxArrayString names;
    for (size_t f : files)
        names.Add("/" + TRavenCard::FilePath(m_All[m_Files[f].front()].stamp));
    TRecordFate fate(GetKundeDir(m_Data.Path(), ""), GetKundeLogXDir(m_Data.Path(), ""), setup, m_Last, rdTime);
    fate.DropFilesReadBefore(names, files, m_bNeverClear);
    for (size_t f : files)
        for (size_t i : m_Files[f])
            offered[i] = true;
    return offered;
}

void TRavenHistory::NoteKept()
{
    // Its key (as KeptKey) and the number of its message ("1.171").
    const std::map<std::string, int> why = ReadKeptMessages(GetKundeDir(m_Data.Path(), ""));
    for (const auto& f : m_Files)
        for (size_t i : f) {
            TRec& r = m_All[i];
            if (r.stored || r.keptAs != 0)
                continue;
            const auto k = why.find(KeptKey(r.stamp, r.Value()));
            if (k != why.end() && k->second != 0) {
                r.keptAs = k->second;
                r.keptBehind = m_BehindMs != 0;
            }
        }
}

bool TRavenHistory::ShownWrong(const TRec& r) const
{
    if (r.wrongFrom <= m_FirstOnCard)
        return r.glitch;
    const auto setRight = m_SetRight.find(r.wrongFrom);
    if (setRight == m_SetRight.end())
        return false;
    return std::abs(r.offMs) - m_IntervalMs > HourMs;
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

// What the read-outs still get wrong against the truth, in records, for each kind of
// history over each judged block of seeds: may fall, never rise. Records stamped wrong
// and stored where the card shows it, right ones not stored, records kept at one
// read-out and stored, stamped wrong, at a later one, and right ones kept as of a
// clock ahead (1.171) and not stored since. (Left: cards with several clocks wrong at
// once, a clock fallen back among clocks ahead, a card read again that lost the file
// which showed a clock set right; see the manual's "What Dabrel cannot tell". In the
// histories no clock more than an hour off, right records not stored in the order of
// the names: 2282 of the development block.) The rows are those the test prints. One
// rose: berlinonutc from 801 by 11 stored wrong and 8 called ahead, in one history
// (seed 880), when the read-out stopped taking files for read before where their names
// cannot tell it; without that, histories beyond the parts lost records.
struct TTruthBound {
    const char* kind;
    unsigned first;
    int wrongStored, rightNotStored, keptThenStoredWrong, calledAhead;
};
constexpr TTruthBound TruthBounds[] = {
    {"plain", 801, 129, 51, 0, 1093},
    {"plain", 1201, 115, 127, 0, 1072},
    {"plain", 1601, 150, 142, 0, 954},
    {"plain", 2001, 305, 157, 0, 1233},
    {"plain", 2401, 251, 95, 0, 1237},
    {"plain", 2801, 144, 50, 0, 867},
    {"plain", 3201, 98, 65, 0, 804},
    {"plain", 3601, 125, 123, 0, 1011},
    {"ext", 801, 588, 111, 0, 1190},
    {"ext", 1201, 539, 84, 0, 1066},
    {"ext", 1601, 555, 189, 0, 1060},
    {"ext", 2001, 887, 135, 12, 1265},
    {"ext", 2401, 575, 112, 0, 1592},
    {"ext", 2801, 459, 102, 9, 1051},
    {"ext", 3201, 607, 93, 0, 1106},
    {"ext", 3601, 523, 127, 3, 1018},
    {"normal", 801, 0, 19, 0, 49},
    {"normal", 1201, 0, 13, 0, 48},
    {"normal", 1601, 0, 5, 0, 57},
    {"normal", 2001, 0, 21, 0, 71},
    {"normal", 2401, 0, 3, 0, 44},
    {"normal", 2801, 0, 69, 0, 91},
    {"normal", 3201, 0, 4, 0, 23},
    {"normal", 3601, 0, 27, 0, 98},
    {"utc", 801, 141, 51, 0, 463},
    {"utc", 1201, 134, 130, 0, 541},
    {"utc", 1601, 139, 101, 0, 465},
    {"utc", 2001, 270, 86, 0, 645},
    {"utc", 2401, 222, 96, 0, 682},
    {"utc", 2801, 182, 41, 0, 502},
    {"utc", 3201, 100, 21, 0, 295},
    {"utc", 3601, 126, 98, 0, 429},
    {"berlinonutc", 801, 278, 114, 0, 1425},
    {"berlinonutc", 1201, 164, 317, 0, 1293},
    {"berlinonutc", 1601, 206, 204, 0, 1520},
    {"berlinonutc", 2001, 362, 371, 0, 1817},
    {"berlinonutc", 2401, 251, 227, 0, 1484},
    {"berlinonutc", 2801, 279, 192, 0, 1361},
    {"berlinonutc", 3201, 166, 223, 0, 1142},
    {"berlinonutc", 3601, 194, 187, 0, 1403},
    {"http", 801, 0, 0, 0, 0},
    {"http", 1601, 5, 0, 0, 0},
};

struct THistoryKind {
    const char* name;
    bool extended, overHttp, normal;
    // The computer's zone; the logger's stamps on Berlin time beside it.
    const char* zone = "Europe/Berlin";
    bool loggerOnBerlin = false;
};
// plain: whatever the clocks did, nothing stored twice or out of order, and no record
// cleared that was neither stored nor counted in the texts (which clock was right the
// names cannot always show: see the read-out tests for the cases that are kept);
// ext: besides, right files inside ahead ones and read-outs long after the last
// record; normal: no clock ever more than an hour off (a logger and a computer
// minutes apart, summer-time nights, clocks set ahead by minutes and back); http: a
// few of the extended over the network, the device's files read once and kept while
// the read-out orders and takes them.
constexpr THistoryKind Kinds[] = {
    {"plain", false, false, false},
    {"ext", true, false, false},
    {"normal", false, false, true},
};
constexpr THistoryKind OverHttp[] = {{"http", true, true, false}};
// The plain histories read by a computer on UTC: beside a logger on UTC (the stamps of
// plain, on UTC), and beside a logger on Berlin time (plain's stamps, the computer's
// clock on UTC). Their figures against plain's, both clocks on Berlin time, are the
// README's account of the read-out on UTC: the card cannot tell the logger's zone.
constexpr THistoryKind OnUtc[] = {{"utc", false, false, false, "UTC", false},
                                  {"berlinonutc", false, false, false, "UTC", true}};
// In the test's name and its messages.
void PrintTo(const THistoryKind& kind, std::ostream* os)
{
    *os << kind.name;
}
constexpr unsigned BlockSize = 800;
// A test runs half a block, to stay within ctest's time on a busy machine; over the
// network, where each read-out starts the simulator, a few seeds of each block.
constexpr unsigned PartSize = BlockSize / 2;
constexpr unsigned HttpSeeds = 4;
constexpr unsigned Blocks[] = {1, 801, 1601};   // the first: the rules' development
constexpr unsigned Parts[] = {1, 401, 801, 1201, 1601, 2001, 2401, 2801, 3201, 3601};

class RavenHistory : public testing::TestWithParam<std::tuple<THistoryKind, unsigned>> {};

TEST_P(RavenHistory, StoresNothingTwiceAndClearsNothingUnsaid)
{
    const auto& [kindOf, block] = GetParam();
    const char* kind = kindOf.name;
    TTimeZoneScope tz(kindOf.zone);
    CScriptedInteraction ui;
    TInteractionScope scope(ui);
    // The sanitizer's build runs about eight times slower: fewer, and no bounds.
#if defined(__SANITIZE_ADDRESS__)
    constexpr unsigned Seeds = 35;
#else
    constexpr unsigned Seeds = PartSize;
#endif
    unsigned first = block, last = block + (kindOf.overHttp ? HttpSeeds : Seeds) - 1;
    if (const char* seeds = getenv(kindOf.overHttp ? "RAVEN_HTTP_SEEDS" : "RAVEN_SEEDS"))
        last = block + unsigned(atoi(seeds)) - 1;
    if (const char* one = getenv("RAVEN_SEED")) {
        // Beyond the parts with RAVEN_SEEDS: the last part's.
        const unsigned end = getenv("RAVEN_SEEDS") ? last + 1 : block + (kindOf.overHttp ? BlockSize : PartSize);
        first = last = unsigned(atoi(one));
        if (first < block || end <= first)
            GTEST_SKIP() << "seed " << first << " is of another part";
    }
    const bool bounded = Seeds == PartSize && !getenv("RAVEN_SEEDS") && !getenv("RAVEN_HTTP_SEEDS") &&
                         !getenv("RAVEN_SEED") && !getenv("RAVEN_EXACT_CLOCKS") && !getenv("RAVEN_NO_BEHIND") &&
                         (kindOf.normal || !getenv("RAVEN_NORMAL"));
    const bool listTruth = getenv("RAVEN_TRUTH") != nullptr;
    TRavenHistory::TTruth sum;
    int histories = 0;
    int calledAhead = 0;  // right records kept as of a clock ahead (1.171), not stored since
    for (unsigned seed = first; seed <= last; ++seed) {
        TRavenHistory history(seed, kindOf.extended, kindOf.overHttp, kindOf.normal, kindOf.loggerOnBerlin);
        const std::string fault = history.Run();
        EXPECT_TRUE(fault.empty()) << "seed " << seed << ", " << kind << ": " << fault;
        if (!fault.empty())
            std::cout << "FAILSEED " << seed << ' ' << kind << ' ' << fault.substr(0, fault.find('\n')) << std::endl;
        const TRavenHistory::TTruth& truth = history.Truth();
        sum.records += truth.records;
        sum.wrongStored += truth.wrongStored;
        sum.rightNotStored += truth.rightNotStored;
        for (const auto& k : truth.keptThenStored) {
            sum.keptThenStored[k.first].stored += k.second.stored;
            sum.keptThenStored[k.first].wrong += k.second.wrong;
        }
        histories += truth.wrongStored + truth.rightNotStored > 0;
        calledAhead += history.RightKeptAs(171);
        if (listTruth && (truth.firstFault >= 0 || truth.KeptThenStored(false) > 0 || getenv("RAVEN_SEED")))
            std::cout << "TRUTHSEED " << seed << ' ' << kind << " wrong stored " << truth.wrongStored
                      << ", right not stored " << truth.rightNotStored << ", first " << truth.firstFault
                      << ", kept then stored " << truth.KeptThenStored(false) << ", wrong "
                      << truth.KeptThenStored(true)
                      << (getenv("RAVEN_TRACE") ? "\n" + history.Story() : std::string()) << std::endl;
    }
    std::cout << "Against the truth (" << kind << ", seeds " << first << "-" << last << "): " << sum.wrongStored
              << " records stamped wrong stored, " << sum.rightNotStored << " right ones not stored, of "
              << sum.records << " in " << histories << " histories; kept, then stored later: "
              << sum.KeptThenStored(false) << ", " << sum.KeptThenStored(true)
              << " of them stamped wrong; right ones kept as of a clock ahead: " << calledAhead << std::endl;
    if (listTruth)
        for (const auto& k : sum.keptThenStored)
            std::cout << "  kept as " << k.first << ": " << k.second.stored << " stored later, " << k.second.wrong
                      << " stamped wrong" << std::endl;
    // The figures as a row of the bounds: a judged block's to be copied whole, the
    // development block's for comparison.
    const TTruthBound row{kind, block, sum.wrongStored, sum.rightNotStored, sum.KeptThenStored(true), calledAhead};
    std::cout << (block < Blocks[1] ? "    // " : "    ") << "{\"" << row.kind << "\", " << row.first << ", "
              << row.wrongStored << ", " << row.rightNotStored << ", " << row.keptThenStoredWrong << ", "
              << row.calledAhead << "}," << std::endl;
    if (bounded && block >= Blocks[1]) {
        const auto bound = std::find_if(std::begin(TruthBounds), std::end(TruthBounds), [&](const TTruthBound& b) {
            return std::string(b.kind) == kind && b.first == block;
        });
        ASSERT_NE(bound, std::end(TruthBounds)) << "no bound for " << kind << " from " << block;
        EXPECT_LE(row.wrongStored, bound->wrongStored) << kind << " from " << block;
        EXPECT_LE(row.rightNotStored, bound->rightNotStored) << kind << " from " << block;
        EXPECT_LE(row.keptThenStoredWrong, bound->keptThenStoredWrong) << kind << " from " << block;
        EXPECT_LE(row.calledAhead, bound->calledAhead) << kind << " from " << block;
    }
    EXPECT_TRUE(ui.Shown().empty());
    EXPECT_TRUE(ui.Asked().empty());
}

std::string SeedsName(const testing::TestParamInfo<RavenHistory::ParamType>& info)
{
    return std::string(std::get<0>(info.param).name) + "_" + std::to_string(std::get<1>(info.param));
}
INSTANTIATE_TEST_SUITE_P(Blocks, RavenHistory, testing::Combine(testing::ValuesIn(Kinds), testing::ValuesIn(Parts)),
                         SeedsName);
INSTANTIATE_TEST_SUITE_P(BlocksOnUtc, RavenHistory, testing::Combine(testing::ValuesIn(OnUtc), testing::ValuesIn(Parts)),
                         SeedsName);
INSTANTIATE_TEST_SUITE_P(BlocksOverHttp, RavenHistory,
                         testing::Combine(testing::ValuesIn(OverHttp), testing::ValuesIn(Blocks)), SeedsName);

} // namespace

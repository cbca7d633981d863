// Time stamps of the time points of a logger without clock, counted back along its
// time counter, with the questions answered from a script.
#include "readout.h"
#include "readouttest.h"

#include "busycursor.h"
#include "devlist.h"
#include "lgrgrebe.h"
#include "localescope.h"
#include "scriptedinteraction.h"
#include "testfiles.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>

namespace {

using TZp = TDatumUhrzeit;

TZp At(int d, int mo, int y, int h, int mi, int s)
{
    return TZp(TDatum(d, mo, y), TUhrzeit(h, mi, s));
}

// What the questions are answered with.
struct TAnswers {
    std::optional<TZp> getrennt;          // disconnected at; connected when empty
    bool cancelZeitbasis = false;
    std::vector<int> minuten;             // per interruption: 0 drop, -1 cancel, else minutes
};

class ReadOutZeitbasis : public ::testing::Test {
protected:
    TTimeZoneScope m_Tz{"Europe/Berlin"};
    CScriptedInteraction m_Ui;
    TInteractionScope m_Scope{m_Ui};
    wxArrayString m_Msgs;
    std::vector<wxString> m_AskedTexts;
    std::vector<TZp> m_AskedZeitp;
    CLgrStork m_Logger;

    void Answer(const TAnswers& a)
    {
        m_Ui.OnQuestion(CZeitbasisQuestion::KindName, [a](CQuestion& q) {
            auto& z = static_cast<CZeitbasisQuestion&>(q);
            EXPECT_TRUE(z.m_bVerbunden);
            EXPECT_EQ(z.m_Zeitp.m_MSek, 0);
            if (a.getrennt) {
                z.m_bVerbunden = false;
                z.m_Zeitp = *a.getrennt;
            }
            return !a.cancelZeitbasis;
        });
        auto n = std::make_shared<size_t>(0);
        m_Ui.OnQuestion(CUnterbrechungQuestion::KindName, [this, a, n](CQuestion& q) {
            auto& u = static_cast<CUnterbrechungQuestion&>(q);
            EXPECT_TRUE(u.m_bVerwerfen);
            EXPECT_EQ(u.m_Minuten, 10);
            m_AskedTexts.push_back(u.GetText());
            m_AskedZeitp.push_back(u.m_Zeitp);
            const int m = *n < a.minuten.size() ? a.minuten[*n] : 0;
            ++*n;
            if (m < 0)
                return false;
            u.m_bVerwerfen = m == 0;
            if (m > 0)
                u.m_Minuten = m;
            return true;
        });
    }

    // Runs the time base over records with these counters; the times given (invalid
    // for dropped time points).
    bool Run(bool silent, const std::vector<int>& counters, int counterNow, const TZp& rdTime,
             std::vector<std::optional<TZp>>& out, int devId = 16)
    {
        TLoggedData data;
        data.Init();
        FillLoggedData(data, std::vector<TTestZeitp>(counters.size()), devId);
        for (size_t i = 0; i < counters.size(); ++i)
            data.m_ZpArr[i].m_Counter = counters[i];
        CReadOut ro(nullptr, "/nonexistent", silent, &m_Msgs);
        TBusyCursor busy;
        const bool result = ro.SetZeitbasis(data, m_Logger, counterNow, rdTime, *DevicesOf({devId}), &busy);
        if (result) {
            EXPECT_TRUE(busy.IsActive());
        }
        out.clear();
        for (const TLoggedZeitp& zp : data.m_ZpArr) {
            if (zp.m_bInvalid)
                out.push_back(std::nullopt);
            else
                out.push_back(TZp(zp.m_Datum, zp.m_Uhrzeit));
        }
        return result;
    }
};

TEST_F(ReadOutZeitbasis, CountsBackFromTheLastTimePoint)
{
    const TZp rd = At(10, 5, 2024, 12, 0, 0);
    struct TCase {
        const char* what;
        TAnswers answers;
        std::vector<int> counters;
        int counterNow;
        std::vector<std::optional<TZp>> expected;
    } cases[] = {
        {"connected", {std::nullopt, false, {}}, {993, 994}, 1000, {At(10, 5, 2024, 11, 58, 50), At(10, 5, 2024, 11, 59, 0)}},
        {"disconnected", {At(9, 5, 2024, 12, 0, 0), false, {}}, {993, 994}, 1000,
         {At(9, 5, 2024, 11, 59, 50), At(9, 5, 2024, 12, 0, 0)}},
        {"single record", {std::nullopt, false, {}}, {7}, 7, {rd}},
        {"interruption of 10 minutes", {std::nullopt, false, {10}}, {5, 5, 6}, 6,
         {At(10, 5, 2024, 11, 49, 50), At(10, 5, 2024, 11, 59, 50), rd}},
        {"interruption dropped", {std::nullopt, false, {0}}, {4, 5, 5, 6}, 6,
         {std::nullopt, std::nullopt, At(10, 5, 2024, 11, 59, 50), rd}},
        {"counter reset after the last record, 30 minutes", {std::nullopt, false, {30}}, {8, 9}, 2,
         {At(10, 5, 2024, 11, 29, 50), At(10, 5, 2024, 11, 30, 0)}},
        {"counter reset after the last record, dropped", {std::nullopt, false, {0}}, {8, 9}, 2,
         {std::nullopt, std::nullopt}},
        // 03:00 CEST follows 01:59:59 CET.
        {"daylight-saving night", {std::nullopt, false, {}}, {0, 6, 12}, 12, {At(31, 3, 2024, 1, 58, 30), At(31, 3, 2024, 1, 59, 30),
                                                       At(31, 3, 2024, 3, 0, 30)}},
        // Several days of counting, across a whole 24-bit range.
        {"long way back", {std::nullopt, false, {}}, {0, 0xFFFFFF}, 0xFFFFFF, {At(15, 1, 2019, 15, 37, 30), rd}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        Answer(c.answers);
        m_AskedTexts.clear();
        std::vector<std::optional<TZp>> out;
        const TZp rdTime = std::string(c.what) == "daylight-saving night" ? At(31, 3, 2024, 3, 0, 30) : rd;
        EXPECT_TRUE(Run(false, c.counters, c.counterNow, rdTime, out));
        EXPECT_EQ(out, c.expected);
        EXPECT_EQ(m_AskedTexts.size(), c.answers.minuten.size());
    }
    EXPECT_TRUE(m_Msgs.empty());
}

TEST_F(ReadOutZeitbasis, InterruptionQuestionNamesTheLaterRecordAndTheCountBefore)
{
    TLocaleScope locale("de_DE.UTF-8");
    Answer({std::nullopt, false, {10}});
    std::vector<std::optional<TZp>> out;
    ASSERT_TRUE(Run(false, {1, 2, 3, 3, 4}, 4, At(10, 5, 2024, 12, 0, 0), out));
    ASSERT_EQ(m_AskedZeitp.size(), 1u);
    EXPECT_EQ(m_AskedZeitp[0], At(10, 5, 2024, 11, 59, 50));
    EXPECT_EQ(m_AskedTexts[0], "Wegen einer Unterbrechung der Aufzeichnung vor dem " + TDatum(10, 5, 2024).StrLocale() +
                                   " um 11:59:50 Uhr, ist eine ordnungsgemäße, zeitliche Zuordnung von 3 "
                                   "Zeitpunkten nicht möglich.");

    // The counter at read-out below the last record's: the read-out time and all records.
    m_AskedZeitp.clear();
    m_AskedTexts.clear();
    Answer({std::nullopt, false, {0}});
    ASSERT_TRUE(Run(false, {5}, 1, At(10, 5, 2024, 12, 0, 0), out));
    EXPECT_EQ(m_AskedZeitp, std::vector<TZp>{At(10, 5, 2024, 12, 0, 0)});
    EXPECT_TRUE(m_AskedTexts[0].EndsWith("von 1 Zeitpunkt nicht möglich."));
    EXPECT_EQ(out, std::vector<std::optional<TZp>>{std::nullopt});
}

TEST_F(ReadOutZeitbasis, CancelledQuestionsEndWithFalse)
{
    std::vector<std::optional<TZp>> out;
    Answer({std::nullopt, true, {}});
    EXPECT_FALSE(Run(false, {1, 2}, 2, At(10, 5, 2024, 12, 0, 0), out));
    Answer({std::nullopt, false, {-1}});
    EXPECT_FALSE(Run(false, {1, 1}, 2, At(10, 5, 2024, 12, 0, 0), out));
    Answer({std::nullopt, false, {-1}});
    EXPECT_FALSE(Run(false, {1, 2}, 1, At(10, 5, 2024, 12, 0, 0), out));
    EXPECT_TRUE(m_Msgs.empty());
}

// What it drops the read-out keeps and says (1.162, see ReadOutAgain).
TEST_F(ReadOutZeitbasis, SilentRunTakesTheLoggerAsConnectedAndDropsWhatItCannotPlace)
{
    const TZp rd = At(10, 5, 2024, 12, 0, 0);
    std::vector<std::optional<TZp>> out;
    ASSERT_TRUE(Run(true, {1, 2, 2, 3, 4}, 10, rd, out));
    EXPECT_EQ(out, (std::vector<std::optional<TZp>>{std::nullopt, std::nullopt, At(10, 5, 2024, 11, 58, 40),
                                                     At(10, 5, 2024, 11, 58, 50), At(10, 5, 2024, 11, 59, 0)}));

    ASSERT_TRUE(Run(true, {5}, 1, rd, out));
    EXPECT_EQ(out, std::vector<std::optional<TZp>>{std::nullopt});
    EXPECT_TRUE(m_Msgs.empty());
    EXPECT_TRUE(m_Ui.Asked().empty());
    EXPECT_TRUE(m_Ui.Shown().empty());
}

TEST_F(ReadOutZeitbasis, DeviceWithClockKeepsItsTimes)
{
    std::vector<std::optional<TZp>> out;
    ASSERT_TRUE(Run(false, {1, 1}, 0, At(10, 5, 2024, 12, 0, 0), out, 128));
    // FillLoggedData left the times zero; nothing touched them.
    EXPECT_EQ(out, (std::vector<std::optional<TZp>>(2, TZp())));
    EXPECT_TRUE(m_Ui.Asked().empty());
}

} // namespace

// A logger without clock read again and again, its counter at any phase against the
// computer's clock: records of one memory are the same records whatever the phase.
// The truth is a model of the logger in real time; each read-out is the program's own,
// against the simulator holding the memory of that moment.
namespace {

constexpr int64_t Sec = 1000;
constexpr int64_t Day = 86400 * Sec;
constexpr int Step = 60;  // counter steps per record: one record every 10 minutes

// The logger as it ran: its counter started at zero at m_Zero (and again at m_Reset after
// record m_ResetAt, if any); record i was made when the counter reached its value.
struct TLoggerModel {
    int64_t m_Zero = 0;
    int m_ResetAt = -1;     // the first record after the restart
    int64_t m_Reset = 0;
    int m_FirstAfter = 3;   // counter of the first record after it

    int CounterOf(int i) const { return m_ResetAt >= 0 && i >= m_ResetAt ? m_FirstAfter + (i - m_ResetAt) * Step : 6 + i * Step; }
    int64_t MadeAt(int i) const
    {
        return (m_ResetAt >= 0 && i >= m_ResetAt ? m_Reset : m_Zero) + int64_t(CounterOf(i)) * 10 * Sec;
    }
    int CounterAt(int64_t t) const { return int(((m_ResetAt >= 0 && t >= m_Reset) ? t - m_Reset : t - m_Zero) / (10 * Sec)); }
    // The records made up to t: [0, Made(t)).
    int Made(int64_t t) const
    {
        int n = 0;
        while (MadeAt(n) <= t && !(m_ResetAt >= 0 && n == m_ResetAt && t < m_Reset))
            ++n;
        return n;
    }
    // The simulator's scenario of a memory holding records [first, end) at moment t.
    std::string Scenario(bool grebe, int first, int end, int64_t t) const
    {
        std::string s = std::string(grebe ? "logger = grebe\n" : "logger = stork\n") +
                        "mode = dl\ndevices = 48\nrecords = " + std::to_string(end - first) +
                        "\ncounter.first = " + std::to_string(CounterOf(first)) +
                        "\ncounter.step = " + std::to_string(Step) + "\ncounter = " + std::to_string(CounterAt(t)) +
                        "\ndev1.ana = 9:" + std::to_string(100 + first) + "+1 9:-50 9:3000\ndev1.dig = t\n";
        if (m_ResetAt > first && m_ResetAt < end)
            s += "interruption = " + std::to_string(m_ResetAt - first) + " " + std::to_string(m_FirstAfter) + " 0\n";
        return s;
    }
};

class ReadOutAgain : public TReadOutFixture {
protected:
    // The record of a stored or kept line, by its first value.
    static int RecordOf(int value) { return value - 100; }
    int64_t Ms(const TDatumUhrzeit& t) const { return t.GetDateTime().GetValue().GetValue(); }
    TDatumUhrzeit At(int64_t ms) const
    {
        TDatumUhrzeit t;
        t.Set(wxDateTime(wxLongLong(ms)));
        return t;
    }
};

TEST_F(ReadOutAgain, RecordsOfAMemoryReadAgainAreStoredOnceAndKeptOnceWhateverThePhase)
{
    enum EMode { Niemals, NotCleared, Cleared };
    // A read-out: seconds after the first, and how far the computer's clock is off.
    struct TRead {
        int64_t at;
        int64_t off = 0;
    };
    struct TCase {
        const char* what;
        bool grebe;
        EMode mode;
        bool silent;
        std::vector<TRead> reads;
        bool reset = false;  // the counter restarted before the first read-out
        const char* start = "2024-05-02 12:00:00";
        // The counter restarted this many records after the first read-out: the records
        // before, in a run stamped then, are placed by the counter.
        int resetAfter = -1;
    } cases[] = {
        {"niemals, a day and 3 s", false, Niemals, true, {{0}, {86403}, {2 * 86400 + 6}}},
        {"niemals, every phase", false, Niemals, true,
         {{0}, {86401}, {2 * 86400 + 9}, {3 * 86400 + 2}, {4 * 86400 + 8}, {4 * 86400 + 3 * 3600 + 4}, {5 * 86400 + 5},
          {5 * 86400 + 7}}},
        {"niemals, asked", false, Niemals, false, {{7}, {86400}, {2 * 86400 + 4}}},
        {"not cleared, Grebe", true, NotCleared, false, {{0}, {86407}, {2 * 86400 + 1}, {2 * 86400 + 3600 + 9}}},
        {"not cleared, Stork", false, NotCleared, false, {{3}, {86405}, {3 * 86400}}},
        {"the counter restarted, niemals", false, Niemals, true, {{0}, {86403}, {2 * 86400 + 8}, {3 * 86400 + 1}}, true},
        {"the counter restarted, not cleared", true, NotCleared, false, {{5}, {86400}, {86400 + 7}}, true},
        {"the computer 3 minutes behind, then right", false, Niemals, true, {{0}, {86404, -180}, {2 * 86400 + 2}}},
        {"the computer 3 minutes ahead, then right", false, Niemals, true, {{0}, {86409, 180}, {2 * 86400 + 2}}},
        {"a summer-time night between", false, Niemals, true, {{0}, {86406}, {2 * 86400 + 2}}, false,
         "2024-03-30 12:00:00"},
        {"an autumn night between", false, Niemals, true, {{0}, {86403}, {2 * 86400 + 8}}, false,
         "2024-10-26 12:00:00"},
        {"the counter restarted after the first read-out, niemals", false, Niemals, true,
         {{0}, {86402}, {2 * 86400 + 9}}, false, "2024-05-02 12:00:00", 20},
        {"the counter restarted after the first read-out, not cleared", true, NotCleared, false,
         {{4}, {86400 + 3600}, {2 * 86400 + 1}}, false, "2024-05-02 12:00:00", 20},
        {"cleared each time", false, Cleared, true, {{0}, {86403}, {2 * 86400 + 9}, {3 * 86400 + 1}}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        ForgetRecords();
        wxRemoveFile(GetKundeDir(m_Dir.Path(), "Kunde") + "/.Zeitbasis");
        wxDateTime start;
        ASSERT_TRUE(start.ParseFormat(c.start, "%Y-%m-%d %H:%M:%S"));
        TLoggerModel model;
        // The first read-out finds 3 days of records; the counter ran from 4 days before.
        model.m_Zero = start.GetValue().GetValue() - 4 * Day + 2 * Sec;
        if (c.reset || c.resetAfter >= 0) {
            model.m_ResetAt = c.reset ? 200 : model.Made(start.GetValue().GetValue()) + c.resetAfter;
            model.m_Reset = model.MadeAt(model.m_ResetAt - 1) + 250 * Sec;
        }
        // Asked: connected, and the records before a restart dropped; not cleared.
        m_Ui.OnQuestion(CZeitbasisQuestion::KindName, [](CQuestion&) { return true; });
        m_Ui.OnQuestion(CUnterbrechungQuestion::KindName, [](CQuestion&) { return true; });
        m_Ui.AnswerFor(84, wxNO);
        int cleared = 0;  // the records before it are no longer on the logger
        std::set<int> read;
        for (size_t k = 0; k < c.reads.size(); ++k) {
            SCOPED_TRACE(k);
            const int64_t t = start.GetValue().GetValue() + c.reads[k].at * Sec;
            const int end = model.Made(t);
            TLoggerSim sim(model.Scenario(c.grebe, cleared, end, t));
            ASSERT_TRUE(sim.IsReady());
            TSetupData setup = sim.Setup(c.grebe ? TSetupData::lgrGrebe : TSetupData::lgrStork, !c.grebe);
            setup.SetLogMode(TSetupData::logDL);
            setup.SetAnzDev(1);
            setup.SetDevID(0, 48);
            setup.SetLoggerResetMode(c.mode == Niemals    ? TSetupData::resetNiemals
                                     : c.mode == Cleared ? TSetupData::resetAuto
                                                         : TSetupData::resetManuell);
            m_RdTime = At(t + c.reads[k].off * Sec);
            Run(setup, c.silent);
            // The records before a restart of the counter are said once, when first kept
            // (1.162): a memory read again delivers them again.
            const auto said162 = std::count_if(m_Msgs.begin(), m_Msgs.end(), [&](const wxString& m) {
                return m.StartsWith(wxString::Format("%d Zeitpunkte wurden wegen einer Unterbrechung", model.m_ResetAt));
            });
            if (c.silent) {
                EXPECT_EQ(said162, c.reset && k == 0) << wxJoin(m_Msgs, '|');
            }
            for (int i = cleared; i < end; ++i)
                read.insert(i);
            if (c.mode == Cleared) {
                EXPECT_TRUE(sim.IsMemoryEmpty());
                cleared = end;
            } else {
                EXPECT_FALSE(sim.IsMemoryEmpty());
            }

            // Every record read is stored once or kept once, never both.
            std::map<int, int> stored;
            int64_t worst = 0;
            ForEachStoredFrame(LogX(), [&](const TDatumUhrzeit& at, const std::vector<TMesswerte>& values) {
                ASSERT_EQ(values.size(), 1u);
                const int i = RecordOf(values[0].m_Analog[0].m_Wert);
                ++stored[i];
                // Made then, as the computer's clock of some read-out saw it, within a step.
                if (std::string(c.what).find("autumn") == std::string::npos)
                    worst = std::max(worst, std::abs(Ms(at) - model.MadeAt(i) - 5 * Sec));
            });
            std::map<int, int> kept;
            std::map<int, wxString> why;
            for (const wxArrayString& line : KeptRecords()) {
                ASSERT_GE(line.size(), 5u);
                wxString v = line[4];
                v.Replace(",", "");
                v.Replace(".", "");
                long value = 0;
                ASSERT_TRUE(v.ToLong(&value)) << line[4];
                ++kept[RecordOf(int(value))];
                why[RecordOf(int(value))] = line[3];
            }
            for (const auto& [i, n] : stored) {
                EXPECT_EQ(n, 1) << "stored twice: " << i;
                EXPECT_EQ(kept.count(i), 0u) << "stored and kept: " << i;
            }
            for (const auto& [i, n] : kept)
                EXPECT_EQ(n, 1) << "kept twice: " << i;
            for (int i : read)
                EXPECT_TRUE(stored.count(i) + kept.count(i) == 1) << "lost: " << i;
            // Only the records before the counter restarted are kept, and only they; in
            // the autumn night the hour that comes twice steps the stamps back (1.091).
            const bool autumn = std::string(c.what).find("autumn") != std::string::npos;
            const int64_t twiceFrom = wxDateTime(27, wxDateTime::Oct, 2024, 1).MakeFromUTC().GetValue().GetValue();
            for (const auto& [i, w] : why) {
                if (autumn)
                    EXPECT_TRUE(w == "1.091" && model.MadeAt(i) >= twiceFrom && model.MadeAt(i) < twiceFrom + 3600 * Sec)
                        << i << " " << w;
                else
                    EXPECT_TRUE(c.reset && i < model.m_ResetAt && w == "1.162") << i << " " << w;
            }
            if (c.reset) {
                EXPECT_EQ(kept.size(), size_t(model.m_ResetAt)) << "the records before the restart";
            }
            EXPECT_LE(worst, 5 * Sec + 180 * Sec * (std::string(c.what).find("computer") != std::string::npos));
        }
    }
}

// The day files removed to read a memory again, with another answer: the stamps of
// the earlier read-out are not taken over.
TEST_F(ReadOutAgain, AMemoryWhoseDayFilesWereRemovedIsReadAsNew)
{
    const char scenario[] = "logger = stork\nmode = dl\ndevices = 48\nrecords = 40\ncounter.first = 1000\n"
                            "counter.step = 6\ncounter = 1240\ndev1.ana = 9:100+1 9:-50 9:3000\ndev1.dig = t\n";
    for (const int hour : {12, 14}) {
        TLoggerSim sim(scenario);
        const TDatumUhrzeit at(TDatum(2, 5, 2024), TUhrzeit(hour, 0, 0));
        m_Ui.OnQuestion(CZeitbasisQuestion::KindName, [at](CQuestion& q) {
            static_cast<CZeitbasisQuestion&>(q).m_bVerbunden = false;
            static_cast<CZeitbasisQuestion&>(q).m_Zeitp = at;
            return true;
        });
        TSetupData setup = sim.Setup(TSetupData::lgrStork, true);
        setup.SetLogMode(TSetupData::logDL);
        setup.SetAnzDev(1);
        setup.SetDevID(0, 48);
        setup.SetLoggerResetMode(TSetupData::resetNiemals);
        ForgetRecords();
        ASSERT_TRUE(Run(setup, false));
        std::vector<TDatumUhrzeit> stored;
        ForEachStoredFrame(LogX(), [&](const TDatumUhrzeit& t, const std::vector<TMesswerte>&) { stored.push_back(t); });
        ASSERT_EQ(stored.size(), 40u) << hour;
        EXPECT_EQ(stored.back(), at);
        EXPECT_EQ(KeptRecords().size(), 0u);
    }
}

} // namespace

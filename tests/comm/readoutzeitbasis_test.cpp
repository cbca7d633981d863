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

#include <optional>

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

TEST_F(ReadOutZeitbasis, SilentRunTakesTheLoggerAsConnectedAndReportsWhatItDrops)
{
    const TZp rd = At(10, 5, 2024, 12, 0, 0);
    std::vector<std::optional<TZp>> out;
    ASSERT_TRUE(Run(true, {1, 2, 2, 3, 4}, 10, rd, out));
    EXPECT_EQ(out, (std::vector<std::optional<TZp>>{std::nullopt, std::nullopt, At(10, 5, 2024, 11, 58, 40),
                                                     At(10, 5, 2024, 11, 58, 50), At(10, 5, 2024, 11, 59, 0)}));
    EXPECT_EQ(m_Msgs, One("2 Zeitpunkte wurden wegen einer Unterbrechung der Aufzeichnung verworfen."));

    m_Msgs.clear();
    ASSERT_TRUE(Run(true, {5}, 1, rd, out));
    EXPECT_EQ(out, std::vector<std::optional<TZp>>{std::nullopt});
    EXPECT_EQ(m_Msgs, One("1 Zeitpunkt wurde wegen einer Unterbrechung der Aufzeichnung verworfen."));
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

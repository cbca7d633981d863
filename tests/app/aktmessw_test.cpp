// One request of current values and the timer logic that repeats it, against the
// logger simulator; ticks are counted, not waited for.
#include "aktmessw.h"

#include "devlist.h"
#include "loggersim.h"
#include "scriptedinteraction.h"
#include "setupdata.h"

#include <gtest/gtest.h>

namespace {

// Starts from the simulator's setup and overrides log mode and device IDs, one slot per entry of
// devices; can selects CAN mode, tcp goes to sim.Setup.
TSetupData SetupOf(const TLoggerSim& sim, const std::vector<int>& devices, bool can = false, bool tcp = false)
{
    TSetupData setup = sim.Setup(TSetupData::lgrGrebe, tcp);
    setup.SetLogMode(can ? TSetupData::logCAN : TSetupData::logDL);
    setup.SetAnzDev(static_cast<int>(devices.size()));
    for (size_t i = 0; i < devices.size(); ++i)
        setup.SetDevID(static_cast<int>(i), devices[i]);
    return setup;
}

// Simulator rules for the second device; the checks below expect its first analog value to read
// 100 and its fourth 103.
const std::string WrenRules = "dev2.ana = 9:100 9:101 9:102 9:103\ndev2.dig = 1 0\n";

class AktMessw : public ::testing::Test {
protected:
    // Declared before m_Scope, so it is built before and destroyed after the scope that takes it.
    CScriptedInteraction m_Ui;
    TInteractionScope m_Scope{m_Ui};
};

} // namespace

// One device, two devices in DL mode, where both are read whatever the selection, and CAN mode,
// where only the selected one is.
TEST_F(AktMessw, ReadsTheDevicesOfTheLoggingMode)
{
    {
        TLoggerSim sim("logger = grebe\nmode = dl\ndevices = 48\ncurrent = 5\n" + FinchRules());
        const TSetupData setup = SetupOf(sim, {48});
        CDevList devs(setup);
        TAktMessw r;
        ASSERT_TRUE(ReadAktMessw(setup, devs, 0, r, nullptr));
        EXPECT_EQ(r.m_Wait, 0);
        ASSERT_EQ(r.m_Devs, std::vector<int>{0});
        EXPECT_EQ(ValuesText(r.m_Messw[0]), ValuesText(TMesswerte::FromLogged(FinchValues(5))));
    }
    {
        TLoggerSim sim("logger = grebe\nmode = dl\ndevices = 48 16\ncurrent = 3\n" + FinchRules() + WrenRules);
        const TSetupData setup = SetupOf(sim, {48, 16});
        CDevList devs(setup);
        TAktMessw r;
        // Selection 1, yet m_Devs lists both devices.
        ASSERT_TRUE(ReadAktMessw(setup, devs, 1, r, nullptr));
        ASSERT_EQ(r.m_Devs, (std::vector<int>{0, 1}));
        EXPECT_EQ(ValuesText(r.m_Messw[0]), ValuesText(TMesswerte::FromLogged(FinchValues(3))));
        EXPECT_EQ(r.m_Messw[1].m_Analog[3].m_Wert, 103);
    }
    {
        // On the CAN bus only the selected device is asked for.
        TLoggerSim sim("logger = stork\nmode = can\ndevices = 48 16\n" + WrenRules);
        TSetupData setup = SetupOf(sim, {48, 16}, true, true);
        setup.SetLogger(TSetupData::lgrStork);
        CDevList devs(setup);
        TAktMessw r;
        ASSERT_TRUE(ReadAktMessw(setup, devs, 1, r, nullptr));
        ASSERT_EQ(r.m_Devs, std::vector<int>{1});
        EXPECT_EQ(r.m_Messw[0].m_Analog[0].m_Wert, 100);
        // Exactly one request with that prefix reached the simulator.
        EXPECT_EQ(sim.Requests("AB"), std::vector<std::string>{"AB 02"});
    }
    // No read showed a message and every busy state was closed.
    EXPECT_TRUE(m_Ui.Shown().empty());
    EXPECT_EQ(m_Ui.BusyDepth(), 0);
}

// Each scenario makes the read fail with exactly one message number, and the busy depth returns to
// zero on every failure path.
TEST_F(AktMessw, EachFailureItsMessage)
{
    struct TCase {
        std::string scenario;
        std::vector<int> devices;
        int message;
    } cases[] = {
        {"logger = stork\ntcp = 0\ndevices = 48\n", {48}, 31},
        {"logger = grebe\ndevices = 48\nmodebyte = A2\n", {48}, 33},
        {"logger = grebe\ndevices = 48\nmodebyte = 55\n", {48}, 34},
        {"logger = grebe\nmode = dl\ndevices = 48 16\n", {48}, 35},
        {"logger = grebe\nmode = dl\ndevices = 48\n", {48, 16, 16}, 35},
        {"logger = grebe\ndevices = 48\nfault = 81 drop all\n", {48}, 32},
        {"logger = grebe\ndevices = 48\nfault = AB short all\n", {48}, 36},
        {"logger = grebe\ndevices = 48\nfault = AB badsum all\n", {48}, 36},
        {"logger = grebe\ndevices = 16\n", {48}, 37},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.scenario);
        TLoggerSim sim(c.scenario);
        const TSetupData setup = SetupOf(sim, c.devices);
        CDevList devs(setup);
        // Reset per case so that ShownNumbers holds only this case's message.
        m_Ui = CScriptedInteraction();
        TAktMessw r;
        EXPECT_FALSE(ReadAktMessw(setup, devs, 0, r, nullptr));
        EXPECT_EQ(m_Ui.ShownNumbers(), std::vector<int>{c.message});
        EXPECT_EQ(m_Ui.BusyDepth(), 0);
    }
}

// An empty device list, selection -1 and a selection past the only device all fail without a
// message.
TEST_F(AktMessw, NoDeviceOrNoSelectedPageAsksNothing)
{
    TLoggerSim sim("logger = grebe\nmode = can\ndevices = 48\n");
    TSetupData setup = SetupOf(sim, {}, true);
    CDevList none(setup);
    TAktMessw r;
    EXPECT_FALSE(ReadAktMessw(setup, none, 0, r, nullptr));
    setup = SetupOf(sim, {48}, true);
    CDevList one(setup);
    EXPECT_FALSE(ReadAktMessw(setup, one, -1, r, nullptr));
    EXPECT_FALSE(ReadAktMessw(setup, one, 1, r, nullptr));
    EXPECT_TRUE(m_Ui.Shown().empty());
    // The simulator's log stays empty: none of the three calls sent anything.
    EXPECT_TRUE(sim.Log().empty());
}

TEST_F(AktMessw, WaitAnswersAreFollowedAndTheSixthStops)
{
    TAktMesswTimer timer;
    TAktMessw r;
    int requests = 0;
    // Ticks until a request is due; the request against the logger of setup.
    auto runToRequest = [&](const TSetupData& setup, const CDevList& devs) {
        // ticks counts every Tick, the due one included.
        int ticks = 1;
        while (!timer.Tick())
            ++ticks;
        ++requests;
        const bool ok = ReadAktMessw(setup, devs, 0, r, nullptr);
        // The pair holds the ticks waited and what Done returns.
        return std::make_pair(ticks, timer.Done(ok, r.m_Wait, nullptr));
    };
    timer.Init();
    // After Init the first request is due on the first tick.
    EXPECT_EQ(timer.StatusTxt(), "Aktualisierung in 1 Sekunde...");
    {
        TLoggerSim none("logger = stork\ntcp = 0\ndevices = 48\ncurrent.none = 1\n");
        TSetupData setup = SetupOf(none, {48});
        setup.SetLogger(TSetupData::lgrStork);
        CDevList devs(setup);
        // A wait answer switches to StateWait and announces the next request in ten ticks.
        EXPECT_EQ(runToRequest(setup, devs), std::make_pair(1, 1000));
        EXPECT_EQ(timer.m_State, TAktMesswTimer::StateWait);
        EXPECT_EQ(timer.StatusTxt(), "Messwerte anfordern... (Aktualisierung in 10 Sekunden)");
        // The next request follows ten ticks later.
        EXPECT_EQ(runToRequest(setup, devs), std::make_pair(10, 1000));
        // Two wait answers sum to 20, ten per wait.
        EXPECT_EQ(timer.m_WaitSum, 20);
    }
    {
        // Values reset the waits and the countdown starts at 30.
        TLoggerSim values("logger = stork\ntcp = 0\ndevices = 48\n");
        TSetupData setup = SetupOf(values, {48});
        setup.SetLogger(TSetupData::lgrStork);
        CDevList devs(setup);
        // The first request with values still waits out the previous ten ticks; its answer resets
        // the sum and starts a 30-tick countdown.
        EXPECT_EQ(runToRequest(setup, devs), std::make_pair(10, 1000));
        EXPECT_EQ(timer.m_State, TAktMesswTimer::StateCountdown);
        EXPECT_EQ(timer.m_WaitSum, 0);
        EXPECT_EQ(timer.StatusTxt(), "Aktualisierung in 30 Sekunden...");
        EXPECT_EQ(runToRequest(setup, devs), std::make_pair(30, 1000));
    }
    TLoggerSim none("logger = stork\ntcp = 0\ndevices = 48\ncurrent.none = 1\n");
    TSetupData setup = SetupOf(none, {48});
    setup.SetLogger(TSetupData::lgrStork);
    CDevList devs(setup);
    // Five further waits reach a sum of 50 without a message.
    for (int wait = 1; wait <= 5; ++wait)
        EXPECT_EQ(runToRequest(setup, devs).second, 1000) << wait;
    EXPECT_EQ(timer.m_WaitSum, 50);
    EXPECT_TRUE(m_Ui.Shown().empty());
    // The sixth wait makes Done return 0, show message 39 and stop the timer; six requests reached
    // this simulator.
    EXPECT_EQ(runToRequest(setup, devs).second, 0);
    EXPECT_EQ(m_Ui.ShownNumbers(), std::vector<int>{39});
    EXPECT_TRUE(timer.IsStopped());
    EXPECT_EQ(timer.StatusTxt(), "Aktualisierung wegen Fehler gestoppt!");
    EXPECT_EQ(none.Requests("AB").size(), 6u);
}

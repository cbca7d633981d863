// What the wizard's pages read from and write to a logger, against the logger
// simulator (Grebe/Stork over a pseudo-terminal and TCP) and the Raven simulator.
#include "bezeichnungen.h"
#include "devlist.h"
#include "loggersim.h"
#include "ravensim.h"
#include "scriptedinteraction.h"
#include "setupdata.h"
#include "setuplogger.h"
#include "setuprules.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using TStrings = std::vector<std::string>;

// Setup for a Stork reached over TCP at the simulator's local port.
TSetupData StorkTcp(const TLoggerSim& sim)
{
    TSetupData s;
    s.SetLogger(TSetupData::lgrStork);
    s.SetInterface(TSetupData::ifEthernet);
    s.SetIP("127.0.0.1");
    s.SetPort(sim.Port());
    return s;
}

// A Siskin on CAN node 1 with two analog and one digital value, and a Plover on the data line.
const char* RavenScenario = R"({
  "kind": "Raven", "firmware": "2.10", "version2": "1.03", "mark": 200, "storekrit": 60,
  "devices": [
    {"source": "C", "node": 1, "set": 1, "type": 146, "values": [
      {"channel": 0, "unit": 1, "size": 2, "name": "Vorlauf", "base": 250, "step": 1},
      {"channel": 1, "unit": 1, "size": 2, "name": "Rücklauf", "base": 200, "step": 1},
      {"channel": 256, "unit": 78, "size": 1, "name": "Pumpe", "base": 1, "step": 0}]},
    {"source": 0, "node": 2, "set": 1, "type": 144, "values": [
      {"channel": 1, "unit": 2, "size": 2, "name": "Strahlung", "base": 800, "step": 1}]}
  ],
  "files": [{"start": "2024-05-01 00:00:00", "interval": 60, "count": 3}]
})";

// Matches RavenScenario. Device 0 is the Siskin (146) on source 1, node 1, with two analog values
// and one digital value. Device 1 is the Plover (144) on source 0, node 2. Verify applies the
// setup's own checks before the setup is returned.
TSetupData RavenHttp(int port)
{
    TSetupData s;
    s.SetLogger(TSetupData::lgrRaven);
    s.SetInterface(TSetupData::ifEthernet);
    s.SetIP("127.0.0.1");
    s.SetHttpPort(port);
    s.SetAnzDev(2);
    s.SetDevID(0, 146);
    s.SetLogQuelle(0, 1);
    s.SetKnoten(0, 1);
    s.SetAnzMwAna(0, 2);
    s.SetAnzMwDig(0, 1);
    s.SetDevID(1, 144);
    s.SetLogQuelle(1, 0);
    s.SetKnoten(1, 2);
    s.Verify();
    return s;
}

// Each test runs against a scripted interaction that the scope installs for the fixture's
// lifetime. m_Ui must be declared before m_Scope, because members are initialised in declaration
// order and the scope is built from m_Ui.
class SetupLogger : public ::testing::Test {
protected:
    CScriptedInteraction m_Ui;
    TInteractionScope m_Scope{m_Ui};
};

} // namespace

TEST_F(SetupLogger, FetchTakesModeDevicesAndCriterion)
{
    // Two CAN devices with nodes 3 and 17 and frames 1 and 2. The logger's abspkrit value 86 must
    // arrive in the setup as a time criterion of 120.
    TLoggerSim sim("logger = stork\nmode = can\ndevices = 128 132\ncan.nodes = 3 17\ncan.frames = 1 2\n"
                   "abspkrit = 86\n");
    TSetupData s = StorkTcp(sim);
    ASSERT_TRUE(FetchLoggerCfg(s, nullptr, nullptr));
    EXPECT_TRUE(m_Ui.Shown().empty());
    EXPECT_EQ(s.GetLogMode(), TSetupData::logCAN);
    ASSERT_EQ(s.GetAnzDev(), 2);
    EXPECT_EQ(s.GetDevID(0), 128);
    EXPECT_EQ(s.GetDevID(1), 132);
    EXPECT_EQ(s.GetKnoten(1), 17);
    EXPECT_EQ(s.GetDatensatz(1), 2);
    EXPECT_EQ(s.GetAbspKrit(), TSetupData::abspZeit);
    EXPECT_EQ(s.GetAbspWert(), 120);
    // Any busy indicator the fetch opened must be closed again.
    EXPECT_EQ(m_Ui.BusyDepth(), 0);
}

TEST_F(SetupLogger, FetchFailuresLeaveTheSetupUnchanged)
{
    const struct {
        const char* scenario;
        int logger;
        int message;
    } cases[] = {
        {"logger = stork\nmodebyte = A2\ndevices = 48\n", TSetupData::lgrStork, 101},
        {"logger = grebe\ndevices = 48\n", TSetupData::lgrStork, 99},
        {"logger = stork\ndevices = 48\nfault = 81 drop all\n", TSetupData::lgrStork, 100},
        {"logger = stork\ndevices = 48\nfault = 95 drop all\n", TSetupData::lgrStork, 104},
    };
    for (const auto& c : cases) {
        TLoggerSim sim(c.scenario);
        TSetupData s;
        s.SetLogger(c.logger);
        s.SetInterface(TSetupData::ifSeriell);
        s.SetUsbCom(TLoggerSim::ComIndex);
        // Copy taken before the fetch, so the comparison below proves that a failed fetch writes
        // nothing into the setup.
        const TSetupData before = s;
        // Assigning a fresh interaction clears the messages of earlier cases, and m_Scope keeps
        // referring to the same m_Ui object.
        m_Ui = CScriptedInteraction();
        EXPECT_FALSE(FetchLoggerCfg(s, nullptr, nullptr)) << c.scenario;
        EXPECT_EQ(m_Ui.ShownNumbers(), std::vector<int>{c.message}) << c.scenario;
        EXPECT_EQ(s, before) << c.scenario;
        EXPECT_EQ(m_Ui.BusyDepth(), 0);
    }
}

TEST_F(SetupLogger, FetchWithoutALoggerReportsTheChannel)
{
    TSetupData s;
    s.SetLogger(TSetupData::lgrStork);
    s.SetInterface(TSetupData::ifEthernet);
    s.SetIP("127.0.0.1");
    s.SetPort(1);   // nobody listens
    EXPECT_FALSE(FetchLoggerCfg(s, nullptr, nullptr));
    // Exactly one message, number 97, and its text must not be empty.
    ASSERT_EQ(m_Ui.ShownNumbers(), std::vector<int>{97});
    EXPECT_FALSE(m_Ui.Shown()[0].text.empty());
}

TEST_F(SetupLogger, WriteSendsModeCanConfigurationAndCriterion)
{
    // The logger starts in data-line mode, so writing CAN mode has to change it.
    TLoggerSim sim("logger = stork\nmode = dl\ndevices = 48\n");
    TSetupData s = StorkTcp(sim);
    s.SetLogMode(TSetupData::logCAN);
    s.SetAnzDev(2);
    s.SetDevID(0, 128);
    s.SetKnoten(0, 5);
    s.SetDevID(1, 133);
    s.SetKnoten(1, 6);
    s.SetDatensatz(1, 2);
    s.SetAbspKrit(TSetupData::abspZeit);
    s.SetAbspWert(120);
    ASSERT_TRUE(WriteLoggerCfg(s, nullptr, nullptr));
    EXPECT_TRUE(m_Ui.Shown().empty());
    // The simulator's requests are picked out by their leading command byte. Exactly one request
    // of each command is expected, compared byte for byte.
    EXPECT_EQ(sim.Requests("22"), TStrings{"22 8C"});
    EXPECT_EQ(sim.Requests("98"), TStrings{"98 02 05 01 06 02 00 00 00 00 00 00 00 00 00 00 00 00 A8"});
    EXPECT_EQ(sim.Requests("96"), TStrings{"96 86"});

    // A data-line setup writes no CAN configuration; a temperature difference its own byte.
    TLoggerSim dl("logger = stork\nmode = can\ndevices = 128\n");
    TSetupData d = StorkTcp(dl);
    d.SetLogMode(TSetupData::logDL);
    d.SetAnzDev(1);
    d.SetDevID(0, 48);
    d.SetAbspKrit(TSetupData::abspTempDiff);
    d.SetAbspWert(30);
    ASSERT_TRUE(WriteLoggerCfg(d, nullptr, nullptr));
    // The mode byte and the criterion byte differ from the CAN case above, and no 98 request is
    // sent at all.
    EXPECT_EQ(dl.Requests("22"), TStrings{"22 80"});
    EXPECT_TRUE(dl.Requests("98").empty());
    EXPECT_EQ(dl.Requests("96"), TStrings{"96 1E"});
}

TEST_F(SetupLogger, WriteToATransferModeLoggerAsksFirst)
{
    // With wxNO first, declining must send nothing; with wxYES the write goes ahead and succeeds.
    for (int answer : {wxNO, wxYES}) {
        TLoggerSim sim("logger = stork\nmodebyte = A2\ndevices = 48\n");
        TSetupData s = StorkTcp(sim);
        s.SetLogMode(TSetupData::logDL);
        m_Ui = CScriptedInteraction();
        // Scripts the answer to question 109, the one asked before writing to a logger in this
        // mode.
        m_Ui.AnswerFor(109, answer);
        EXPECT_EQ(WriteLoggerCfg(s, nullptr, nullptr), answer == wxYES);
        ASSERT_EQ(m_Ui.ShownNumbers(), std::vector<int>{109});
        // The question defaults to No.
        EXPECT_TRUE(m_Ui.Shown()[0].style & wxNO_DEFAULT);
        // On No, neither the mode request nor the criterion request reaches the simulator.
        EXPECT_EQ(sim.Requests("22").size(), answer == wxYES ? 1u : 0u);
        EXPECT_EQ(sim.Requests("96").size(), answer == wxYES ? 1u : 0u);
        EXPECT_EQ(m_Ui.BusyDepth(), 0);
    }
}

TEST_F(SetupLogger, WriteFailuresNameTheStep)
{
    const struct {
        const char* fault;
        int message;
    } cases[] = {{"fault = 22 drop all\n", 110}, {"fault = 98 drop all\n", 111}, {"fault = 96 drop all\n", 112}};
    for (const auto& c : cases) {
        TLoggerSim sim(std::string("logger = stork\ndevices = 48\n") + c.fault);
        TSetupData s = StorkTcp(sim);
        // CAN mode, so the 98 step is part of the write and its fault can be reached.
        s.SetLogMode(TSetupData::logCAN);
        s.SetAnzDev(1);
        s.SetDevID(0, 128);
        m_Ui = CScriptedInteraction();
        EXPECT_FALSE(WriteLoggerCfg(s, nullptr, nullptr)) << c.fault;
        EXPECT_EQ(m_Ui.ShownNumbers(), std::vector<int>{c.message}) << c.fault;
    }
}

TEST_F(SetupLogger, RavenDesignationsAreReadAndMerged)
{
    // The Raven simulator serves RavenScenario, and its peer port goes into the setup as the HTTP
    // port.
    TRavenScenario scenario(RavenScenario);
    TRavenDevice device(scenario);
    const TSetupData s = RavenHttp(device.Peer().Port());
    const CDevList devs(s);

    CLogger::TLoggingInfo info;
    bool replaceAll = true;
    // With the second argument false no question is asked, and replaceAll comes back false.
    ASSERT_TRUE(ReadLoggerBez(s, false, nullptr, info, replaceAll));
    EXPECT_FALSE(replaceAll);
    EXPECT_TRUE(m_Ui.Asked().empty());
    TBezeichnungen bez(64, 64, 8);
    bez.Dev(0).SetBezAnalog(0, "mein Vorlauf");
    bez.Dev(1).SetBezAnalog(0, "bleibt");
    // With replaceAll false the merge keeps the user's entries and fills only empty slots.
    MergeLoggerBez(bez, s, devs, info, replaceAll);
    EXPECT_EQ(bez.Dev(0).GetBezAnalog(0), "mein Vorlauf");
    // The UTF-8 name from the scenario arrives unchanged as a wxString.
    EXPECT_EQ(bez.Dev(0).GetBezAnalog(1), wxString::FromUTF8("Rücklauf"));
    EXPECT_EQ(bez.Dev(0).GetBezDigital(0), "Pumpe");
    EXPECT_EQ(bez.Dev(1).GetBezAnalog(0), "bleibt");   // a data-line device is not named by the logger

    // With names set the question decides; cancelling it ends the action.
    m_Ui.OnQuestion(TBezReplaceQuestion::KindName, [](CQuestion& q) {
        static_cast<TBezReplaceQuestion&>(q).m_Answer = TBezReplaceQuestion::replaceAll;
        return true;
    });
    ASSERT_TRUE(ReadLoggerBez(s, true, nullptr, info, replaceAll));
    EXPECT_TRUE(replaceAll);
    m_Ui.OnQuestion(TBezReplaceQuestion::KindName, [](CQuestion&) { return false; });
    // Cancelling makes the read fail without showing any message.
    EXPECT_FALSE(ReadLoggerBez(s, true, nullptr, info, replaceAll));
    EXPECT_TRUE(m_Ui.Shown().empty());
}

TEST_F(SetupLogger, RavenDesignationChecks)
{
    TRavenScenario scenario(RavenScenario);
    TRavenDevice device(scenario);
    const struct {
        std::function<void(TSetupData&)> change;
        int message;
    } cases[] = {
        {[](TSetupData& s) { s.SetAnzDev(1); }, 132},
        {[](TSetupData& s) { s.SetDevID(1, 48); }, 133},
        {[](TSetupData& s) { s.SetLogQuelle(0, 0); }, 134},
        {[](TSetupData& s) { s.SetHttpPort(1); }, 127},
    };
    for (const auto& c : cases) {
        // A fresh setup per case, so only one change is in effect at a time.
        TSetupData s = RavenHttp(device.Peer().Port());
        c.change(s);
        m_Ui = CScriptedInteraction();
        CLogger::TLoggingInfo info;
        bool replaceAll = false;
        EXPECT_FALSE(ReadLoggerBez(s, false, nullptr, info, replaceAll)) << c.message;
        EXPECT_EQ(m_Ui.ShownNumbers(), std::vector<int>{c.message});
    }
}

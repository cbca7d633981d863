// Whole read-outs of a customer's Grebe or Stork, played by the logger simulator over
// a pseudo-terminal or TCP, into day files that are read back.
#include "readout.h"
#include "readouttest.h"

#include "kunden.h"
#include "lgrcallback.h"
#include "logfile.h"
#include "logfilename.h"
#include "scriptedinteraction.h"
#include "setupdata.h"
#include "testfiles.h"
#include "commtest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <wx/dir.h>

namespace {

using TStrings = std::vector<std::string>;

// The customer's setup for the simulator.
TSetupData SetupFor(const TLoggerSim& sim, bool grebe, const std::vector<int>& devices, int resetMode,
                    bool can = false)
{
    TSetupData setup;
    setup.SetLogger(grebe ? TSetupData::lgrGrebe : TSetupData::lgrStork);
    if (grebe) {
        setup.SetInterface(TSetupData::ifSeriell);
        setup.SetUsbCom(TLoggerSim::ComIndex);
    } else {
        setup.SetInterface(TSetupData::ifEthernet);
        setup.SetIP("127.0.0.1");
        setup.SetPort(sim.Port());
    }
    setup.SetLogMode(can ? TSetupData::logCAN : TSetupData::logDL);
    setup.SetAnzDev(static_cast<int>(devices.size()));
    for (size_t i = 0; i < devices.size(); ++i)
        setup.SetDevID(static_cast<int>(i), devices[i]);
    setup.SetLoggerResetMode(resetMode);
    return setup;
}

// A day file's time points as the first analog value of the only device; Finch
// frames decode to FinchValues.
struct TStored {
    TDatumUhrzeit zeitp;
    TMesswerte values;
};

std::vector<TStored> ReadBack(const wxString& logFolder)
{
    std::vector<TStored> out;
    ForEachStoredFrame(logFolder, [&](const TDatumUhrzeit& t, const std::vector<TMesswerte>& values) {
        EXPECT_EQ(values.size(), 1u);
        out.push_back({t, values.empty() ? TMesswerte() : values[0]});
    });
    return out;
}

TDatumUhrzeit Minus(const TDatumUhrzeit& t, int seconds)
{
    TDatumUhrzeit r;
    r.Set(t.GetDateTime() - wxTimeSpan::Seconds(seconds));
    return r;
}

class ReadOutEngine : public TReadOutFixture {
protected:
    // The logger was disconnected at this moment.
    void Disconnected(const TDatumUhrzeit& at)
    {
        m_Ui.OnQuestion(CZeitbasisQuestion::KindName, [at](CQuestion& q) {
            auto& z = static_cast<CZeitbasisQuestion&>(q);
            z.m_bVerbunden = false;
            z.m_Zeitp = at;
            return true;
        });
    }
};

const char Finch40[] = "mode = dl\ndevices = 48\nrecords = 40\ncounter.first = 1000\ncounter.step = 6\n";

// A kept file without its index (lost, or of an older form after an update) is read
// whole once: the read-out tells that work as a phase of its own, in bytes from none to
// all of them; the next read-out, which has the index, does not.
TEST_F(ReadOutEngine, AKeptFileReadWholeIsToldAsItsOwnWork)
{
    const TDatumUhrzeit at(TDatum(2, 5, 2024), TUhrzeit(0, 10, 0));
    TLoggerSim sim(std::string("logger = stork\n") + Finch40 + FinchRules());
    std::string earlier = "Auslesen;Datum;Uhrzeit;Meldung;S1\r\n";
    for (int n = 0; earlier.size() < 3 * 1024 * 1024; ++n)
        earlier += "2001-06-01 06:00:00;2000-01-01;00:00:00;1.091;" + std::to_string(n) + "\r\n";
    WriteFileText(GetKundeDir(m_Dir.Path(), "Kunde") + "/Ungespeichert.csv", earlier);
    struct TTold {
        std::vector<std::array<int, 3>> rebuild;  // done, total, kind
        std::vector<int> phases;
        static int Record(void* obj, int phase, int done, int total, int kind)
        {
            auto* self = static_cast<TTold*>(obj);
            if (phase == PhaseKeptFileRebuild)
                self->rebuild.push_back({done, total, kind});
            if (self->phases.empty() || self->phases.back() != phase)
                self->phases.push_back(phase);
            return 0;
        }
    };
    for (const bool first : {true, false}) {
        SCOPED_TRACE(first ? "without index" : "with it");
        Disconnected(at);
        TTold told;
        CReadOut ro(nullptr, m_Dir.Path(), false, nullptr);
        // Read again, nothing is new.
        EXPECT_EQ(ro.ReadOutLoggerToLogFile("Kunde", SetupFor(sim, false, {48}, TSetupData::resetNiemals), &told,
                                            TTold::Record),
                  first);
        if (!first) {
            EXPECT_TRUE(told.rebuild.empty());
            continue;
        }
        const int size = int(earlier.size());
        ASSERT_GE(told.rebuild.size(), 3u);
        EXPECT_EQ(told.rebuild.front(), (std::array<int, 3>{0, size, LgrCallbackBytes}));
        EXPECT_EQ(told.rebuild.back(), (std::array<int, 3>{size, size, LgrCallbackBytes}));
        EXPECT_TRUE(std::is_sorted(told.rebuild.begin(), told.rebuild.end()));
        // Within the others, which go on as they would.
        told.phases.erase(std::remove(told.phases.begin(), told.phases.end(), PhaseKeptFileRebuild),
                          told.phases.end());
        EXPECT_EQ(told.phases, (std::vector<int>{0, 1, 2, 3, 4}));
    }
    EXPECT_EQ(ReadBack(LogX()).size(), 40u);
}

TEST_F(ReadOutEngine, FirstReadOutIntoAnEmptyCustomerOverPtyAndTcp)
{
    const TDatumUhrzeit at(TDatum(2, 5, 2024), TUhrzeit(0, 10, 0));
    for (bool grebe : {true, false}) {
        SCOPED_TRACE(grebe ? "Grebe, pty" : "Stork, TCP");
        TLoggerSim sim(std::string(grebe ? "logger = grebe\n" : "logger = stork\n") + Finch40 + FinchRules());
        Disconnected(at);
        CReadOut* ro = nullptr;
        ASSERT_TRUE(Run(SetupFor(sim, grebe, {48}, TSetupData::resetAuto), false, &ro));
        EXPECT_TRUE(m_Msgs.empty());
        EXPECT_TRUE(m_Ui.Shown().empty());
        EXPECT_EQ(m_Phases.phases, (std::vector<int>{0, 1, 2, 3, 4}));
        EXPECT_EQ(m_Ui.BusyDepth(), 0);

        // One record a minute, the last at the moment of disconnection: 23:31 to 00:10.
        const std::vector<TStored> stored = ReadBack(LogX());
        ASSERT_EQ(stored.size(), 40u);
        for (int i = 0; i < 40; ++i) {
            EXPECT_EQ(stored[i].zeitp, Minus(at, 60 * (39 - i))) << i;
            EXPECT_EQ(ValuesText(stored[i].values), ValuesText(FinchValues(i))) << i;
        }
        EXPECT_EQ(ro->m_WrittenDays, (std::vector<TDatum>{{1, 5, 2024}, {2, 5, 2024}}));
        EXPECT_EQ(ro->m_FirstNewZeitp, Minus(at, 60 * 39));
        EXPECT_EQ(sim.Requests("AF").size(), 1u);
        ForgetRecords();
    }
}

// The day files of a log folder: their paths inside it and their bytes.
std::map<wxString, std::vector<uint8_t>> DayFileBytes(const wxString& logFolder)
{
    std::map<wxString, std::vector<uint8_t>> files;
    wxArrayString paths;
    if (wxDirExists(logFolder))
        wxDir::GetAllFiles(logFolder, &paths);
    for (const wxString& path : paths)
        files[path.Mid(logFolder.length())] = ReadBytes(path);
    return files;
}

// A Grebe behind a USB serial adapter or a cdc-acm device, whose drivers answer
// TIOCGSERIAL with port type 0: the read-out stores what it stores through a plain
// pseudo-terminal. The same answer from a ttyS without a UART is "not present".
TEST_F(ReadOutEngine, SerialReadOutThroughAUsbAdapterStoresWhatAPseudoTerminalStores)
{
    const TDatumUhrzeit at(TDatum(2, 5, 2024), TUhrzeit(0, 10, 0));
    const struct {
        const char* name;  // "" a plain pseudo-terminal
        const char* bus;
        const char* driver;
        int type;
    } kinds[] = {
        {"", "", "", -1},
        {"ttyUSB0", "usb-serial", "ftdi_sio", -1},
        {"ttyUSB1", "usb-serial", "ch341-uart", -1},
        {"ttyACM0", "usb", "cdc_acm", -1},
        {"ttyS1", "serial-base", "port", 0},
    };
    std::map<wxString, std::vector<uint8_t>> plain;
    for (const auto& k : kinds) {
        SCOPED_TRACE(*k.name ? k.name : "pseudo-terminal");
        TLoggerSim sim(std::string("logger = grebe\n") + Finch40 + FinchRules());
        const wxString pty = GetCommSettings().m_ComPortMap.at(TLoggerSim::ComIndex + 1);
        TFakeSysfs sys;
        std::unique_ptr<TUartTypeAnswers> answers;
        if (*k.name) {
            sys.AddTty(k.name, k.bus, k.driver, k.type);
            sys.AddDeviceNumber(pty, k.name);
            answers = std::make_unique<TUartTypeAnswers>(std::map<wxString, int>{{pty, 0}});
        }
        TCommSettings settings = GetCommSettings();
        settings.m_SysRoot = sys.Root();
        TCommSettingsScope scope(settings);
        m_Ui = CScriptedInteraction();
        Disconnected(at);
        const bool noUart = k.type == 0;
        EXPECT_EQ(Run(SetupFor(sim, true, {48}, TSetupData::resetAuto), false), !noUart);
        if (noUart) {
            ASSERT_EQ(m_Ui.ShownNumbers(), std::vector<int>{71});
            EXPECT_EQ(m_Ui.Shown()[0].text, "Fehler beim Öffnen der Schnittstelle.\nSchnittstelle nicht vorhanden.");
            EXPECT_TRUE(sim.Requests("").empty());
            EXPECT_FALSE(wxDirExists(LogX()));
            continue;
        }
        EXPECT_TRUE(m_Ui.Shown().empty());
        const auto stored = DayFileBytes(LogX());
        EXPECT_EQ(stored.size(), 2u);
        if (!*k.name)
            plain = stored;
        else
            EXPECT_TRUE(stored == plain);
        EXPECT_EQ(sim.Requests("AF").size(), 1u);
        ForgetRecords();
    }
}

// The Osprey dates its records itself: one a minute from the clock of record 0.
const char Osprey[] = "logger = stork\nmode = dl\ndevices = 128\ncounter.first = 500\ncounter.step = 6\n"
                      "clock = 2024-03-30 23:58:00\ndev1.ana = 9:215+1\n";

TEST_F(ReadOutEngine, SecondReadOutAppendsOnlyNewerTimePoints)
{
    {
        TLoggerSim sim(std::string(Osprey) + "records = 20\n");
        ASSERT_TRUE(Run(SetupFor(sim, false, {128}, TSetupData::resetNiemals), true));
        EXPECT_TRUE(sim.Requests("AF").empty());
    }
    TLoggerSim sim(std::string(Osprey) + "records = 30\n");
    const TSetupData setup = SetupFor(sim, false, {128}, TSetupData::resetNiemals);
    CReadOut* ro = nullptr;
    ASSERT_TRUE(Run(setup, false, &ro));
    EXPECT_TRUE(m_Ui.Shown().empty());   // the repeated records are not worth a word
    EXPECT_EQ(ro->m_FirstNewZeitp, TDatumUhrzeit(TDatum(31, 3, 2024), TUhrzeit(0, 18, 0)));
    EXPECT_EQ(ro->m_WrittenDays, std::vector<TDatum>{TDatum(31, 3, 2024)});
    const std::vector<TStored> stored = ReadBack(LogX());
    ASSERT_EQ(stored.size(), 30u);
    for (int i = 0; i < 30; ++i) {
        wxDateTime expect(30, wxDateTime::Mar, 2024, 23, 58);
        expect += wxTimeSpan::Minutes(i);
        TDatumUhrzeit e;
        e.Set(expect);
        EXPECT_EQ(stored[i].zeitp, e) << i;
        EXPECT_EQ(stored[i].values.m_Analog[0].m_Wert, 215 + i) << i;
    }

    // Nothing new: "niemals" says so and ends.
    ASSERT_FALSE(Run(setup, false, &ro));
    EXPECT_EQ(m_Ui.ShownNumbers(), std::vector<int>{121});
    EXPECT_EQ(m_Msgs, One(m_Ui.Shown()[0].text));
    EXPECT_FALSE(ro->m_bFirstNewZeitp);
    EXPECT_TRUE(ro->m_WrittenDays.empty());
    EXPECT_EQ(ReadBack(LogX()).size(), 30u);
}

// A logger without clock whose time counter restarted: the records before it cannot be
// placed in time. Not stored, but kept, stamped with the latest time they can have been
// made, before the logger is cleared.
TEST_F(ReadOutEngine, SilentReadOutKeepsTheTimePointsBeforeAnInterruptionAndSaysSo)
{
    struct TCase {
        bool grebe;
        int at;   // the record the counter restarts at
    } cases[] = {{false, 20}, {true, 15}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.grebe ? "Grebe" : "Stork");
        ForgetRecords();
        TLoggerSim sim(std::string(c.grebe ? "logger = grebe\n" : "logger = stork\n") + Finch40 + FinchRules() +
                       "interruption = " + std::to_string(c.at) + " 5 0\n");
        const wxDateTime before = wxDateTime::Now();
        ASSERT_TRUE(Run(SetupFor(sim, c.grebe, {48}, TSetupData::resetAuto), true));
        const wxDateTime after = wxDateTime::Now();
        EXPECT_EQ(std::vector<wxString>(m_Msgs.begin(), m_Msgs.end()),
                  (std::vector<wxString>{wxString::Format("%d Zeitpunkte wurden wegen einer Unterbrechung der "
                                                          "Aufzeichnung nicht gespeichert.",
                                                          c.at),
                                         Kept(c.at)}));
        EXPECT_TRUE(m_Ui.Shown().empty());
        EXPECT_TRUE(m_Ui.Asked().empty());
        const std::vector<TStored> stored = ReadBack(LogX());
        ASSERT_EQ(stored.size(), size_t(40 - c.at));
        // Connected: the last record one counter step before the read-out.
        const wxDateTime last = stored.back().zeitp.GetDateTime();
        EXPECT_LE(last, after - wxTimeSpan::Minute());
        EXPECT_GE(last, before - wxTimeSpan::Minute() - wxTimeSpan::Second());
        for (int i = c.at; i < 40; ++i) {
            EXPECT_EQ(stored[i - c.at].zeitp, Minus(stored.back().zeitp, 60 * (39 - i))) << i;
            EXPECT_EQ(ValuesText(stored[i - c.at].values), ValuesText(FinchValues(i))) << i;
        }
        // Those before the interruption are kept, stamped with the latest time they can
        // have been made: the counter restarted at 5 (50 seconds) before the first
        // record after it.
        const std::vector<wxArrayString> kept = KeptRecords();
        ASSERT_EQ(kept.size(), size_t(c.at));
        for (int i = 0; i < c.at; ++i) {
            const TDatumUhrzeit latest = Minus(stored[0].zeitp, 50 + 60 * (c.at - 1 - i));
            EXPECT_EQ(kept[size_t(i)][1], latest.Datum().StrIso()) << i;
            EXPECT_EQ(kept[size_t(i)][2], latest.Uhrzeit().Str(2)) << i;
            EXPECT_EQ(kept[size_t(i)][3], "1.162") << i;
        }
        EXPECT_TRUE(sim.IsMemoryEmpty());
        EXPECT_EQ(sim.Requests("AF").size(), 1u);
    }
}

TEST_F(ReadOutEngine, ClearingModes)
{
    const TDatumUhrzeit at(TDatum(2, 5, 2024), TUhrzeit(12, 0, 0));
    struct TCase {
        int mode;
        bool silent;
        int answer;
        std::vector<int> shown;
        size_t clears;
    } cases[] = {
        {TSetupData::resetAuto, false, 0, {}, 1},
        {TSetupData::resetManuell, false, wxYES, {84}, 1},
        {TSetupData::resetManuell, false, wxNO, {84}, 0},
        {TSetupData::resetManuell, true, 0, {}, 1},
        {TSetupData::resetNiemals, false, 0, {}, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.mode * 10 + c.silent);
        CScriptedInteraction ui;
        TInteractionScope scope(ui);
        ui.AnswerFor(84, c.answer);
        ui.OnQuestion(CZeitbasisQuestion::KindName, [at](CQuestion& q) {
            static_cast<CZeitbasisQuestion&>(q).m_bVerbunden = false;
            static_cast<CZeitbasisQuestion&>(q).m_Zeitp = at;
            return true;
        });
        TLoggerSim sim(std::string("logger = stork\n") + Finch40);
        EXPECT_TRUE(Run(SetupFor(sim, false, {48}, c.mode), c.silent));
        EXPECT_EQ(ui.ShownNumbers(), c.shown);
        EXPECT_EQ(sim.Requests("AF").size(), c.clears);
        EXPECT_EQ(ReadBack(LogX()).size(), 40u);
        EXPECT_TRUE(m_Msgs.empty());
        ForgetRecords();
    }
}

TEST_F(ReadOutEngine, ChecksAgainstTheSetupStopBeforeAnyData)
{
    struct TCase {
        const char* scenario;
        bool grebe;
        std::vector<int> devices;
        bool can;
        int number;
    } cases[] = {
        {"logger = grebe\nmode = dl\ndevices = 48\nrecords = 5\n", false, {48}, false, 73},
        {"logger = stork\nmode = dl\ndevices = 48\nrecords = 5\n", false, {48}, true, 80},
        {"logger = stork\nmode = dl\ndevices = 48 16\nrecords = 5\n", false, {48}, false, 77},
        {"logger = stork\nmode = dl\ndevices = 16\nrecords = 5\n", false, {48}, false, 81},
        {"logger = stork\nmode = dl\ndevices = 48\nrecords = 0\n", false, {48}, false, 83},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.scenario);
        CScriptedInteraction ui;
        TInteractionScope scope(ui);
        TLoggerSim sim(c.scenario);
        TSetupData setup = SetupFor(sim, c.grebe, c.devices, TSetupData::resetAuto, c.can);
        if (c.number == 73) {
            setup.SetInterface(TSetupData::ifSeriell);
            setup.SetUsbCom(TLoggerSim::ComIndex);
        }
        EXPECT_FALSE(Run(setup, false));
        EXPECT_EQ(ui.ShownNumbers(), std::vector<int>{c.number});
        EXPECT_EQ(m_Msgs.size(), 1u);
        // An empty memory is no new data (the automatic read-out counts it as no failure).
        EXPECT_EQ(m_Ro->m_bNoNewData, c.number == 83);
        EXPECT_TRUE(sim.Requests("AC").empty());
        EXPECT_TRUE(sim.Requests("AF").empty());
        EXPECT_EQ(ui.BusyDepth(), 0);
    }
}

TEST_F(ReadOutEngine, ALoggerThatStopsAnsweringLeavesTheStoredFilesAsTheyWere)
{
    TLoggerSim first(std::string(Osprey) + "records = 20\n");
    ASSERT_TRUE(Run(SetupFor(first, false, {128}, TSetupData::resetNiemals), true));
    const std::vector<uint8_t> before = ReadBytes(LogX() + "/2024/D2024-03-31.log");

    // How many blocks a whole read-out asks for (into another data folder).
    size_t blocks = 0;
    {
        TTempDir other;
        TLoggerSim sim(std::string(Osprey) + "records = 100\n");
        CReadOut ro(nullptr, other.Path(), true, nullptr);
        ASSERT_TRUE(ro.ReadOutLoggerToLogFile("", SetupFor(sim, false, {128}, TSetupData::resetNiemals), nullptr,
                                              nullptr));
        blocks = sim.Requests("AC").size();
        ASSERT_GE(blocks, 3u);
    }
    // The connection closes at the first, a middle and the last block.
    for (size_t cut : {size_t(1), blocks / 2, blocks}) {
        SCOPED_TRACE(cut);
        CScriptedInteraction ui;
        TInteractionScope scope(ui);
        TLoggerSim sim(std::string(Osprey) + "records = 100\nfault = AC close " + std::to_string(cut) + "\n");
        EXPECT_FALSE(Run(SetupFor(sim, false, {128}, TSetupData::resetAuto), false));
        EXPECT_EQ(ui.ShownNumbers(), std::vector<int>{83});
        EXPECT_EQ(ReadBytes(LogX() + "/2024/D2024-03-31.log"), before);
        EXPECT_TRUE(sim.Requests("AF").empty());
    }
}

TEST_F(ReadOutEngine, DeviceTypeOfTheStoredFilesDiffers)
{
    {
        TLoggerSim sim(std::string(Osprey) + "records = 3\n");
        ASSERT_TRUE(Run(SetupFor(sim, false, {128}, TSetupData::resetNiemals), true));
    }
    const TDatumUhrzeit at(TDatum(2, 5, 2024), TUhrzeit(12, 0, 0));
    for (int answer : {wxNO, wxYES}) {
        CScriptedInteraction ui;
        TInteractionScope scope(ui);
        ui.AnswerFor(88, answer);
        ui.OnQuestion(CZeitbasisQuestion::KindName, [at](CQuestion& q) {
            static_cast<CZeitbasisQuestion&>(q).m_bVerbunden = false;
            static_cast<CZeitbasisQuestion&>(q).m_Zeitp = at;
            return true;
        });
        TLoggerSim sim(std::string("logger = stork\n") + Finch40);
        EXPECT_EQ(Run(SetupFor(sim, false, {48}, TSetupData::resetAuto), false), answer == wxYES);
        EXPECT_EQ(ui.ShownNumbers(), std::vector<int>{88});
        EXPECT_EQ(sim.Requests("AC").empty(), answer == wxNO);
        EXPECT_EQ(sim.Requests("AF").size(), answer == wxYES ? 1u : 0u);
    }
    EXPECT_TRUE(wxFileExists(LogX() + "/2024/D2024-05-02.log"));
}

TEST_F(ReadOutEngine, DaylightSavingNight)
{
    // Disconnected 03:10 summer time: counting back crosses the missing hour.
    const TDatumUhrzeit at(TDatum(31, 3, 2024), TUhrzeit(3, 10, 0));
    TLoggerSim sim(std::string("logger = stork\n") + Finch40 + FinchRules());
    Disconnected(at);
    ASSERT_TRUE(Run(SetupFor(sim, false, {48}, TSetupData::resetAuto), false));
    const std::vector<TStored> stored = ReadBack(LogX());
    ASSERT_EQ(stored.size(), 40u);
    EXPECT_EQ(stored[0].zeitp, TDatumUhrzeit(TDatum(31, 3, 2024), TUhrzeit(1, 31, 0)));
    EXPECT_EQ(stored[28].zeitp, TDatumUhrzeit(TDatum(31, 3, 2024), TUhrzeit(1, 59, 0)));
    EXPECT_EQ(stored[29].zeitp, TDatumUhrzeit(TDatum(31, 3, 2024), TUhrzeit(3, 0, 0)));
    EXPECT_EQ(stored[39].zeitp, at);
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(ValuesText(stored[i].values), ValuesText(FinchValues(i))) << i;
}

TEST_F(ReadOutEngine, ConnectedLoggerWithAnInterruption)
{
    for (bool drop : {false, true}) {
        SCOPED_TRACE(drop ? "dropped" : "10 minutes");
        CScriptedInteraction ui;
        TInteractionScope scope(ui);
        // The Zeitbasis question is answered as it comes: connected.
        ui.OnQuestion(CZeitbasisQuestion::KindName, [](CQuestion&) { return true; });
        int asked = -1;
        ui.OnQuestion(CUnterbrechungQuestion::KindName, [&](CQuestion& q) {
            auto& u = static_cast<CUnterbrechungQuestion&>(q);
            asked = u.m_AnzZeitp;
            u.m_bVerwerfen = drop;
            u.m_Minuten = 10;
            return true;
        });
        TLoggerSim sim(std::string("logger = stork\n") + Finch40 + FinchRules() + "interruption = 15 5 0\n");
        const wxDateTime before = wxDateTime::Now();
        ASSERT_TRUE(Run(SetupFor(sim, false, {48}, TSetupData::resetAuto), false));
        const wxDateTime after = wxDateTime::Now();
        EXPECT_EQ(ui.Asked(), (std::vector<wxString>{CZeitbasisQuestion::KindName, CUnterbrechungQuestion::KindName}));
        EXPECT_EQ(asked, 15);
        // Discarded by the user: kept beside the day files all the same.
        EXPECT_EQ(m_Msgs, drop ? One(Kept(15)) : wxArrayString());
        EXPECT_EQ(KeptRecords().size(), drop ? 15u : 0u);
        const std::vector<TStored> stored = ReadBack(LogX());
        ASSERT_EQ(stored.size(), drop ? 25u : 40u);
        const int first = drop ? 15 : 0;
        // The last record one counter step before the read-out.
        const wxDateTime last = stored.back().zeitp.GetDateTime();
        EXPECT_LE(last, after - wxTimeSpan::Minute());
        EXPECT_GE(last, before - wxTimeSpan::Minute() - wxTimeSpan::Second());
        for (int i = first; i < 40; ++i) {
            const int seconds = 60 * (39 - i) + (i < 15 ? 540 : 0);   // 10 minutes instead of one
            EXPECT_EQ(stored[i - first].zeitp, Minus(stored.back().zeitp, seconds)) << i;
            EXPECT_EQ(ValuesText(stored[i - first].values), ValuesText(FinchValues(i))) << i;
        }
        ForgetRecords();
    }
}

// A question cancelled after the memory was transferred: nothing is stored, and that
// the logger is therefore not cleared is said as after any other stop.
TEST_F(ReadOutEngine, AQuestionCancelledAfterTheTransferSaysTheLoggerIsNotCleared)
{
    const wxString cancelled = "Das Auslesen wurde abgebrochen.\nEs wurden keine Daten gespeichert.";
    const wxString notCleared = "\nDer Datenspeicher des Loggers wird deshalb nicht gelöscht.";
    struct TCase {
        bool interruption;  // the question of the interruption is cancelled, not the time base's
        int mode;
        wxString shown;
    } cases[] = {
        {false, TSetupData::resetAuto, cancelled + notCleared},
        {true, TSetupData::resetManuell, cancelled + notCleared},
        {false, TSetupData::resetNiemals, cancelled},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.interruption << c.mode);
        CScriptedInteraction ui;
        TInteractionScope scope(ui);
        ui.OnQuestion(CZeitbasisQuestion::KindName, [&](CQuestion&) { return c.interruption; });
        ui.OnQuestion(CUnterbrechungQuestion::KindName, [](CQuestion&) { return false; });
        TLoggerSim sim(std::string("logger = stork\n") + Finch40 + FinchRules() +
                       (c.interruption ? "interruption = 15 5 0\n" : ""));
        EXPECT_FALSE(Run(SetupFor(sim, false, {48}, c.mode), false));
        ASSERT_EQ(ui.ShownNumbers(), std::vector<int>{177});
        EXPECT_EQ(ui.Shown()[0].text, c.shown);
        EXPECT_EQ(m_Msgs, One(c.shown));
        EXPECT_EQ(ui.BusyDepth(), 0);
        EXPECT_FALSE(wxDirExists(LogX()));
        EXPECT_TRUE(sim.Requests("AF").empty());
        EXPECT_FALSE(sim.IsMemoryEmpty());
    }
}

TEST_F(ReadOutEngine, WriteFailureKeepsTheDaysBeforeAndTheLogger)
{
    const auto firstRun = [&] {
        // Five records of another memory (a counter of its own) stored on day 1, up to 23:00.
        TLoggerSim sim(std::string("logger = stork\nmode = dl\ndevices = 48\nrecords = 5\ncounter.first = 500\n") +
                       FinchRules());
        Disconnected(TDatumUhrzeit(TDatum(1, 5, 2024), TUhrzeit(23, 0, 0)));
        ASSERT_TRUE(Run(SetupFor(sim, false, {48}, TSetupData::resetAuto), false));
    };
    // The next 200 up to 02:30: 49 more on day 1, 151 on day 2 (header blocks are
    // large, frames small: day 2 must have many more frames to be the larger file).
    const std::string next = "logger = stork\nmode = dl\ndevices = 48\nrecords = 200\ncounter.first = 1000\n"
                             "counter.step = 6\n" + FinchRules();
    const TDatumUhrzeit at(TDatum(2, 5, 2024), TUhrzeit(2, 30, 0));
    const wxString day1 = LogX() + "/2024/D2024-05-01.log";
    const wxString day2 = LogX() + "/2024/D2024-05-02.log";

    firstRun();
    unsigned long small, large;
    {
        TLoggerSim sim(next);
        Disconnected(at);
        ASSERT_TRUE(Run(SetupFor(sim, false, {48}, TSetupData::resetAuto), false));   // only to learn the sizes
        small = wxFileName(day1).GetSize().ToULong();
        large = wxFileName(day2).GetSize().ToULong();
        ASSERT_LT(small + 500, large);
        ForgetRecords();
    }
    firstRun();
    TLoggerSim sim(next);
    Disconnected(at);
    {
        // Day 1 got its new time points: incomplete, not failed.
        TFileSizeLimit limit((small + large) / 2);
        EXPECT_TRUE(Run(SetupFor(sim, false, {48}, TSetupData::resetAuto), false));
    }
    EXPECT_EQ(m_Ui.ShownNumbers(), std::vector<int>{96});
    EXPECT_EQ(m_Ui.Shown()[0].text.BeforeFirst('\n'), "Fehler beim Schreiben der Log-Datei: " + day2);
    EXPECT_TRUE(m_Ui.Shown()[0].text.EndsWith("\nDer Datenspeicher des Loggers wird deshalb nicht gelöscht."))
        << m_Ui.Shown()[0].text;
    EXPECT_EQ(m_Phases.phases, (std::vector<int>{0, 1, 2, 3, 5}));
    EXPECT_TRUE(m_Ro->m_bIncomplete);
    EXPECT_EQ(m_Ro->m_WrittenDays, std::vector<TDatum>{TDatum(1, 5, 2024)});
    const std::vector<TStored> stored = ReadBack(LogX());
    ASSERT_EQ(stored.size(), 54u);
    EXPECT_EQ(stored.back().zeitp, TDatumUhrzeit(TDatum(1, 5, 2024), TUhrzeit(23, 59, 0)));
    EXPECT_FALSE(wxFileExists(day2));
    EXPECT_TRUE(sim.Requests("AF").empty());
    EXPECT_EQ(m_Ui.BusyDepth(), 0);

    // The first day fails: nothing stored, a failure.
    {
        TFileSizeLimit limit(small / 2);
        EXPECT_FALSE(Run(SetupFor(sim, false, {48}, TSetupData::resetAuto), false));
    }
    EXPECT_EQ(m_Phases.phases, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_TRUE(m_Ro->m_WrittenDays.empty());
    EXPECT_EQ(ReadBack(LogX()).size(), 54u);
    EXPECT_TRUE(sim.Requests("AF").empty());
}

// An Osprey whose clock runs a day and some minutes ahead for its newest 20 records
// (or a computer whose clock is that far behind): the older 20 are stored, the newer
// stay on the logger, which is not cleared, and the read-out says so as incomplete.
TEST_F(ReadOutEngine, RecordsAfterTheReadOutStayOnTheLogger)
{
    const wxDateTime clock0 = wxDateTime::Now() - wxTimeSpan::Minutes(40);
    // Record 20 jumps 24.5 hours ahead: a day and 10 minutes after now.
    const std::string scenario = "logger = stork\nmode = dl\ndevices = 128\nrecords = 40\ncounter.first = 500\n"
                                 "counter.step = 6\ninterruption = 20 620 1470\ndev1.ana = 9:215+1\nclock = " +
                                 clock0.Format("%Y-%m-%d %H:%M:%S").utf8_string() + "\n";
    const wxString text = "20 Zeitpunkte liegen mehr als 4 Stunden nach dem Zeitpunkt des Auslesens und wurden nicht "
                          "gespeichert; der Datenlogger behält sie.\n"
                          "Bitte stellen Sie die Uhr des Datenloggers, der Geräte oder des Computers richtig.";
    const wxString notCleared = "\nDer Datenspeicher des Loggers wird deshalb nicht gelöscht.";
    struct TCase {
        int mode;
        bool silent;
        wxString shown;                // the 1.170 text
        std::vector<int> secondShown;  // the boxes of the second run
    } cases[] = {
        // The older records come again in the second run: the day files hold them, so
        // nothing is said of them.
        {TSetupData::resetAuto, false, text + notCleared, {170}},
        {TSetupData::resetAuto, true, text + notCleared, {}},
        // No question whether to clear.
        {TSetupData::resetManuell, false, text + notCleared, {170}},
        {TSetupData::resetNiemals, true, text, {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.mode * 10 + c.silent);
        TLoggerSim sim(scenario);
        const TSetupData setup = SetupFor(sim, false, {128}, c.mode);
        for (int run = 0; run < 2; ++run) {
            SCOPED_TRACE(run);
            CScriptedInteraction ui;
            TInteractionScope scope(ui);
            ASSERT_TRUE(Run(setup, c.silent));
            EXPECT_TRUE(m_Ro->m_bIncomplete);
            EXPECT_EQ(m_Phases.phases.back(), 5);
            ASSERT_FALSE(m_Msgs.empty());
            EXPECT_EQ(m_Msgs[0], c.shown);
            if (c.silent) {
                EXPECT_TRUE(ui.Shown().empty());
            } else {
                ASSERT_EQ(ui.ShownNumbers(), run == 0 ? std::vector<int>{170} : c.secondShown);
                EXPECT_EQ(ui.Shown()[0].text, c.shown);
            }
            EXPECT_EQ(ui.BusyDepth(), 0);
            EXPECT_EQ(m_Ro->m_WrittenDays.empty(), run == 1);
            // Stored once, each at its own minute; the logger never cleared.
            const std::vector<TStored> stored = ReadBack(LogX());
            ASSERT_EQ(stored.size(), 20u);
            for (int i = 0; i < 20; ++i) {
                TDatumUhrzeit e;
                e.Set(clock0 + wxTimeSpan::Minutes(i));
                EXPECT_EQ(stored[i].zeitp, e) << i;
            }
            EXPECT_TRUE(sim.Requests("AF").empty());
            EXPECT_FALSE(sim.IsMemoryEmpty());
        }
        ForgetRecords();
    }
}

std::vector<int> Indices(int from, int to, int skip = -1)
{
    std::vector<int> v;
    for (int i = from; i <= to; ++i)
        if (i != skip)
            v.push_back(i);
    return v;
}

std::vector<int> Join(std::vector<int> a, const std::vector<int>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The records not stored cannot be kept (here a folder stands where the file should):
// the read-out says so, stores what it can, and leaves the logger's memory as it is,
// so nothing read is lost; once the file can be written, the next read-out keeps them.
TEST_F(ReadOutEngine, RecordsThatCannotBeKeptStayOnTheLogger)
{
    const wxDateTime made0 = wxDateTime::Now() - wxTimeSpan::Minutes(400);
    const auto clockAt = [](const wxDateTime& t) { return t.Format("%Y-%m-%d %H:%M:%S").utf8_string(); };
    TLoggerSim sim("logger = stork\nmode = dl\ndevices = 128\nrecords = 40\ncounter.first = 500\n"
                   "counter.step = 60\ndev1.ana = 9:215+1\nclock = " + clockAt(made0 + wxTimeSpan::Hours(20)) +
                   "\ninterruption = 20 2200 -1200\n");
    const TSetupData setup = SetupFor(sim, false, {128}, TSetupData::resetAuto);
    const wxString file = GetKundeDir(m_Dir.Path(), "Kunde") + "/Ungespeichert.csv";
    ASSERT_TRUE(wxFileName::Mkdir(file));
    EXPECT_TRUE(Run(setup, true));
    EXPECT_TRUE(m_Ro->m_bIncomplete);
    ASSERT_EQ(m_Msgs.size(), 2u);
    EXPECT_TRUE(m_Msgs[1].StartsWith("Die nicht gespeicherten Zeitpunkte konnten nicht in der Datei " + file +
                                     " aufbewahrt werden.")) << m_Msgs[1];
    EXPECT_TRUE(m_Msgs[1].EndsWith("Der Datenspeicher des Loggers wird deshalb nicht gelöscht.")) << m_Msgs[1];
    EXPECT_FALSE(sim.IsMemoryEmpty());
    EXPECT_EQ(ReadBack(LogX()).size(), 20u);

    ASSERT_TRUE(wxFileName::Rmdir(file));
    EXPECT_TRUE(Run(setup, true));
    EXPECT_FALSE(m_Ro->m_bIncomplete);
    EXPECT_EQ(std::vector<wxString>(m_Msgs.begin(), m_Msgs.end()).back(), Kept(20));
    EXPECT_TRUE(sim.IsMemoryEmpty());
    EXPECT_EQ(ReadBack(LogX()).size(), 20u);
}

// A Stork whose clock was set wrong, in the order the records were made. Each case runs
// twice: nothing is stored twice, the wrong stamps never, the right ones always.
TEST_F(ReadOutEngine, ClocksSetWrongAndSetRight)
{
    const TDatumUhrzeit noon(TDatum(2, 5, 2024), TUhrzeit(12, 0, 0));
    const auto clockAt = [](const wxDateTime& t) { return t.Format("%Y-%m-%d %H:%M:%S").utf8_string(); };
    // Record i is made at made0 + i minutes (values 215 + i).
    const wxDateTime made0 = noon.GetDateTime() - wxTimeSpan::Minutes(40);
    // 01:50 summer time on the night the clocks go back.
    const wxDateTime dst0(wxDateTime(26, wxDateTime::Oct, 2024, 23, 50).MakeFromUTC());
    const wxString ahead20 = "20 Zeitpunkte wurden von einer vorgehenden Uhr gestempelt, die danach "
                             "zurückgestellt wurde, und nicht gespeichert.\n"
                             "Die Zeitpunkte nach dem Zurückstellen der Uhr werden gespeichert.";
    const wxString clockLine = "Bitte stellen Sie die Uhr des Datenloggers, der Geräte oder des Computers richtig.\n"
                               "Der Datenspeicher des Loggers wird deshalb nicht gelöscht.";
    const wxString kept20 = Kept(20);
    // Nothing was stored before.
    const wxString overlap20 = "20 Zeitpunkte konnten wegen Zeitüberschneidung mit vorher aufgezeichneten Zeitpunkten "
                               "nicht ausgewertet werden: die Uhr wurde zurückgestellt.";
    struct TCase {
        const char* what;
        std::string scenario;
        std::vector<int> stored;     // the records stored, by index
        bool cleared;                // by the run that stored them
        std::vector<wxString> msgs;  // of the first run
        wxDateTime made0;
        int minutes = 1;             // between two records
        TDatumUhrzeit rdTime;
        std::optional<TDatumUhrzeit> firstRdTime{};  // the computer's clock, wrong in the first run
    } cases[] = {
        {"clock 20 hours ahead, set right after record 20",
         "clock = " + clockAt(made0 + wxTimeSpan::Hours(20)) + "\ninterruption = 20 620 -1200\n", Indices(20, 39),
         true, {ahead20, kept20}, made0, 1, noon},
        // Record 30 lies 4 hours after the read-out, the ones after it beyond.
        {"clock ahead of the computer from record 20 on",
         "clock = " + clockAt(made0) + "\ninterruption = 20 620 250\n", Indices(0, 19), false,
         {"9 Zeitpunkte liegen mehr als 4 Stunden nach dem Zeitpunkt des Auslesens und wurden nicht gespeichert; der "
          "Datenlogger behält sie.\n11 weitere Zeitpunkte liegen nach dem Zeitpunkt des Auslesens; sie stammen von "
          "derselben Uhr und bleiben ebenfalls auf dem Datenlogger.\n" +
          clockLine},
         made0, 1, noon},
        {"computer's clock two days behind, then set right", "clock = " + clockAt(made0) + "\n", Indices(0, 39), true,
         {"40 Zeitpunkte liegen mehr als 4 Stunden nach dem Zeitpunkt des Auslesens und wurden nicht gespeichert; "
          "der Datenlogger behält sie.\n" +
          clockLine},
         made0, 1, noon, TDatumUhrzeit(TDatum(30, 4, 2024), TUhrzeit(12, 0, 0))},
        // Every 3 minutes: record 24 is the first in winter time (02:02), 44 the first
        // after the repeated hour.
        {"daylight saving ends", "clock = " + clockAt(dst0) + "\ncounter.step = 18\nrecords = 60\n", {},
         true, {overlap20, kept20}, dst0, 3, TDatumUhrzeit(TDatum(27, 10, 2024), TUhrzeit(12, 0, 0))},
        {"clock fallen back to 1.1.2000 after record 20",
         "clock = " + clockAt(made0) + "\ninterruption = 20 620 " +
             std::to_string((wxDateTime(1, wxDateTime::Jan, 2000) - (made0 + wxTimeSpan::Minutes(20))).GetMinutes()) +
             "\n",
         Indices(0, 19), true, {overlap20, kept20}, made0, 1, noon},
        {"glitch in the middle", "clock = " + clockAt(made0) + "\nglitch = 20 2099-01-01 00:00:00\n",
         Indices(0, 39, 20), true,
         {"1 Zeitpunkt wurde von einer vorgehenden Uhr gestempelt, die danach zurückgestellt wurde, und nicht "
          "gespeichert.\nDie Zeitpunkte nach dem Zurückstellen der Uhr werden gespeichert.",
          Kept(1)},
         made0, 1, noon},
        {"glitch at the end", "clock = " + clockAt(made0) + "\nglitch = 39 2099-01-01 00:00:00\n", Indices(0, 38),
         false,
         {"1 Zeitpunkt liegt mehr als 4 Stunden nach dem Zeitpunkt des Auslesens und wurde nicht gespeichert; der "
          "Datenlogger behält ihn.\n" +
          clockLine},
         made0, 1, noon},
    };
    cases[3].stored = Indices(0, 23);
    for (int i : Indices(44, 59))
        cases[3].stored.push_back(i);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        TLoggerSim sim("logger = stork\nmode = dl\ndevices = 128\nrecords = 40\ncounter.first = 500\n"
                       "dev1.ana = 9:215+1\n" + c.scenario);
        const TSetupData setup = SetupFor(sim, false, {128}, TSetupData::resetAuto);
        for (int run = 0; run < 2; ++run) {
            SCOPED_TRACE(run);
            const bool wrongComputer = run == 0 && c.firstRdTime;
            m_RdTime = wrongComputer ? *c.firstRdTime : c.rdTime;
            // A cleared logger has nothing more to give.
            const bool emptyBefore = run == 1 && c.cleared && !c.firstRdTime;
            const bool kept = wrongComputer || !c.cleared;
            EXPECT_EQ(Run(setup, true), !emptyBefore);
            if (run == 0) {
                EXPECT_EQ(std::vector<wxString>(m_Msgs.begin(), m_Msgs.end()), c.msgs);
            }
            if (!emptyBefore) {
                EXPECT_EQ(m_Ro->m_bIncomplete, kept);
                EXPECT_EQ(m_Phases.phases.back(), kept ? 5 : 4);
            }
            EXPECT_EQ(sim.IsMemoryEmpty(), !kept);

            const std::vector<TStored> stored = ReadBack(LogX());
            const std::vector<int> expected = wrongComputer ? std::vector<int>{} : c.stored;
            ASSERT_EQ(stored.size(), expected.size());
            for (size_t k = 0; k < expected.size(); ++k) {
                const int i = expected[k];
                TDatumUhrzeit e;
                e.Set(c.made0 + wxTimeSpan::Minutes(i * c.minutes));
                EXPECT_EQ(stored[k].zeitp, e) << i;
                EXPECT_EQ(stored[k].values.m_Analog[0].m_Wert, 215 + i) << i;
            }
        }
        ForgetRecords();
    }
    m_RdTime.reset();
}

// The clock rule above the judge: a customer with nothing stored, a memory that is
// never cleared, each read twice. Record i is made at made0 + 10 i minutes (value
// 215 + i); the records are told apart by their values.
TEST_F(ReadOutEngine, ClocksSetRightWithNothingStoredOrAMemoryNeverCleared)
{
    const TDatumUhrzeit noon(TDatum(2, 5, 2024), TUhrzeit(12, 0, 0));
    const auto clockAt = [](const wxDateTime& t) { return t.Format("%Y-%m-%d %H:%M:%S").utf8_string(); };
    const wxDateTime made0 = noon.GetDateTime() - wxTimeSpan::Minutes(390);
    const auto madeAt = [&](int i) {
        TDatumUhrzeit t;
        t.Set(made0 + wxTimeSpan::Minutes(10 * i));
        return t;
    };
    const auto minutesTo2000 = [&](int i) {
        const wxTimeSpan back = wxDateTime(1, wxDateTime::Jan, 2000) - (made0 + wxTimeSpan::Minutes(10 * i));
        return std::to_string(back.GetMinutes());
    };
    const wxString noNews = "Logger hat keine neuen Daten.";
    struct TRun {
        std::optional<TDatumUhrzeit> rdTime;  // unset: noon
        std::vector<wxString> msgs;
        std::vector<int> storedNow;           // the records this run stores, by index
    };
    struct TCase {
        const char* what;
        std::string scenario;
        int mode;
        std::vector<int> right;               // the records stamped right, all stored in the end
        std::vector<TRun> runs;
    } cases[] = {
        // 75 minutes ahead for 20 records, read after their stamps: the step takes back
        // 65 minutes, and no jump forward of more than the interval shows where the clock
        // was set ahead; so the 14 stamped from 65 minutes before the step's target on
        // are known ahead, the 6 before cannot be told.
        {"75 minutes ahead, set right", "clock = " + clockAt(made0 + wxTimeSpan::Minutes(75)) +
                                            "\ninterruption = 20 2200 -75\n",
         TSetupData::resetAuto, Indices(20, 39),
         {{{},
           {"14 Zeitpunkte wurden von einer vorgehenden Uhr gestempelt, die danach zurückgestellt wurde, und nicht "
            "gespeichert.\nDie Zeitpunkte nach dem Zurückstellen der Uhr werden gespeichert.",
            Kept(14)},
           Join(Indices(0, 5), Indices(20, 39))},
          {{}, {}, {}}}},
        {"a glitch, then the clock fell back to 2000",
         "clock = " + clockAt(made0) + "\nglitch = 19 2099-01-01 00:00:00\ninterruption = 20 2200 " +
             minutesTo2000(20) + "\n",
         TSetupData::resetAuto, Indices(0, 18),
         {{{},
           {"1 Zeitpunkt wurde von einer vorgehenden Uhr gestempelt, die danach zurückgestellt wurde, und nicht "
            "gespeichert.",
            "20 Zeitpunkte konnten wegen Zeitüberschneidung mit vorher aufgezeichneten Zeitpunkten nicht ausgewertet "
            "werden: die Uhr wurde zurückgestellt.",
            Kept(21)},
           Indices(0, 18)},
          {{}, {}, {}}}},
        // A second read-out of the same memory says nothing of the clock again.
        {"never cleared: 20 hours ahead, set right", "clock = " + clockAt(made0 + wxTimeSpan::Hours(20)) +
                                                         "\ninterruption = 20 2200 -1200\n",
         TSetupData::resetNiemals, Indices(20, 39),
         {{{},
           {"20 Zeitpunkte wurden von einer vorgehenden Uhr gestempelt, die danach zurückgestellt wurde, und nicht "
            "gespeichert.\nDie Zeitpunkte nach dem Zurückstellen der Uhr werden gespeichert.",
            Kept(20)},
           Indices(20, 39)},
          {{}, {noNews}, {}}}},
        // A step back of two days is the size of a clock's error, whichever clock the
        // computer agrees with: the records before it are taken as stamped ahead and
        // kept beside the day files, once; the computer set right changes nothing.
        {"never cleared: back two days, the computer behind first", "clock = " + clockAt(made0) +
                                                                     "\ninterruption = 20 2200 -2880\n",
         TSetupData::resetNiemals, {},
         {{TDatumUhrzeit(TDatum(30, 4, 2024), TUhrzeit(12, 0, 0)),
           {"20 Zeitpunkte wurden von einer vorgehenden Uhr gestempelt, die danach zurückgestellt wurde, und nicht "
            "gespeichert.\nDie Zeitpunkte nach dem Zurückstellen der Uhr werden gespeichert.",
            Kept(20)},
           Indices(20, 39)},
          {{}, {noNews}, {}}}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        TLoggerSim sim("logger = stork\nmode = dl\ndevices = 128\nrecords = 40\ncounter.first = 500\n"
                       "counter.step = 60\ndev1.ana = 9:215+1\n" + c.scenario);
        const TSetupData setup = SetupFor(sim, false, {128}, c.mode);
        for (size_t run = 0; run < c.runs.size(); ++run) {
            SCOPED_TRACE(run);
            const TRun& r = c.runs[run];
            m_RdTime = r.rdTime ? *r.rdTime : noon;
            const bool emptyBefore = c.mode != TSetupData::resetNiemals && run > 0;
            const size_t before = ReadBack(LogX()).size();
            EXPECT_EQ(Run(setup, true), !emptyBefore && r.msgs != std::vector<wxString>{noNews});
            if (!emptyBefore) {
                EXPECT_EQ(std::vector<wxString>(m_Msgs.begin(), m_Msgs.end()), r.msgs);
            }
            EXPECT_EQ(sim.IsMemoryEmpty(), c.mode != TSetupData::resetNiemals);
            // Stored once each, in the order made.
            const std::vector<TStored> stored = ReadBack(LogX());
            ASSERT_EQ(stored.size(), before + r.storedNow.size());
            for (size_t k = 0; k < r.storedNow.size(); ++k)
                EXPECT_EQ(stored[before + k].values.m_Analog[0].m_Wert, 215 + r.storedNow[k]) << r.storedNow[k];
        }
        // Every right record stored under its own time.
        const std::vector<TStored> stored = ReadBack(LogX());
        for (int i : c.right) {
            const auto it = std::find_if(stored.begin(), stored.end(),
                                         [&](const TStored& st) { return st.values.m_Analog[0].m_Wert == 215 + i; });
            ASSERT_NE(it, stored.end()) << i;
            EXPECT_EQ(it->zeitp, madeAt(i)) << i;
        }
        ForgetRecords();
    }
    m_RdTime.reset();
}

TEST_F(ReadOutEngine, FailuresOfTheLoggerStopWithTheirTexts)
{
    const std::string stork = "logger = stork\nmode = dl\ndevices = 48\nrecords = 5\n";
    const wxString comm = "Fehler bei Kommunikation mit Datenlogger.";
    struct TCase {
        std::string scenario;
        int number;
        wxString text;
        TStrings sent;       // requests that must have come
        TStrings notSent;    // requests that must not have come
        bool result = false;
    } cases[] = {
        {stork + "fault = X18 close all\n", 72, "Kommunikation mit Datenlogger nicht möglich.", {}, {"81", "AA"}},
        {stork + "fault = 81 close all\n", 74, comm, {}, {"AA", "AC"}},
        {stork + "modebyte = A2\n", 75,
         "Der Stork ist im Transfermodus für Betriebssystem und Funktionsdaten.\nFür den Einsatz als Datenlogger "
         "muss er im Setup entsprechend konfiguriert werden.",
         {"81"}, {"AA", "AC"}},
        {stork + "fault = AA close all\n", 76, comm, {"81"}, {"AC"}},
        // Cleared after storing: the data stay written, the failure is said.
        {stork + "fault = AF close all\n", 85, "Der Datenspeicher des Loggers konnte nicht gelöscht werden.",
         {"AC", "AF"}, {}, true},
    };
    const TDatumUhrzeit at(TDatum(2, 5, 2024), TUhrzeit(12, 0, 0));
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.scenario);
        CScriptedInteraction ui;
        TInteractionScope scope(ui);
        ui.OnQuestion(CZeitbasisQuestion::KindName, [at](CQuestion& q) {
            static_cast<CZeitbasisQuestion&>(q).m_bVerbunden = false;
            static_cast<CZeitbasisQuestion&>(q).m_Zeitp = at;
            return true;
        });
        TLoggerSim sim(c.scenario);
        EXPECT_EQ(Run(SetupFor(sim, false, {48}, TSetupData::resetAuto), false), c.result);
        ASSERT_EQ(ui.ShownNumbers(), std::vector<int>{c.number});
        EXPECT_EQ(ui.Shown()[0].text, c.text);
        EXPECT_EQ(m_Msgs, One(c.text));
        for (const std::string& cmd : c.sent)
            EXPECT_FALSE(sim.Requests(cmd).empty()) << cmd;
        for (const std::string& cmd : c.notSent)
            EXPECT_TRUE(sim.Requests(cmd).empty()) << cmd;
        EXPECT_EQ(ReadBack(LogX()).size(), c.result ? 5u : 0u);
        EXPECT_EQ(ui.BusyDepth(), 0);
        ForgetRecords();
    }

    // The channel does not open: a serial port that is not there.
    TCommSettings settings = GetCommSettings();
    settings.m_ComPortMap[8] = m_Dir.File("no-such-port");
    TCommSettingsScope scope(settings);
    const TSetupData setup = StorkOnComPort(7);
    EXPECT_FALSE(Run(setup, false));
    ASSERT_EQ(m_Ui.ShownNumbers(), std::vector<int>{71});
    EXPECT_TRUE(m_Ui.Shown()[0].text.StartsWith("Fehler beim Öffnen der Schnittstelle.\n")) << m_Ui.Shown()[0].text;
    EXPECT_FALSE(wxDirExists(LogX()));
}

TEST_F(ReadOutEngine, DamagedNewestDayFileStopsBeforeReading)
{
    // The newest day file's last time point cannot be found: it has no frame, or the
    // last one's time cannot exist (23:255:00).
    const char* const head = "51 56 5F 44 41 42 52 45 4C 5F 4C 4F 47 5F 46 49 4C 45 01 00";
    for (const std::vector<uint8_t>& bytes :
         {HexBytes(head), HexBytes({head, "48 3C3C3C3C 01 30 00 01 03 01 00 3E3E3E3E  44 17 FF 00 2A"})}) {
        m_Ui = CScriptedInteraction();
        WriteBytes(LogX() + "/2024/D2024-05-01.log", bytes);
        TLoggerSim sim("logger = stork\nmode = dl\ndevices = 48\nrecords = 5\n");
        EXPECT_FALSE(Run(SetupFor(sim, false, {48}, TSetupData::resetAuto), false));
        ASSERT_EQ(m_Ui.ShownNumbers(), std::vector<int>{89});
        EXPECT_EQ(m_Ui.Shown()[0].text, "Fehler beim Ermitteln des letzten Zeitpunkts der vorhandenen Log-Dateien.\n" +
                                            LogX() + "/2024/D2024-05-01.log");
        EXPECT_TRUE(sim.Requests("AC").empty());
        EXPECT_TRUE(sim.Requests("AF").empty());
        EXPECT_EQ(ReadBytes(LogX() + "/2024/D2024-05-01.log"), bytes);
    }
}

} // namespace

// The automatic read-out without any window: customer lists, whole runs against the
// simulators, failed customers and the protocol file.
#include "autostart.h"
#include "autostarttest.h"

#include "kundelock.h"
#include "kunden.h"
#include "scriptedinteraction.h"

#include <gtest/gtest.h>
#include <wx/filefn.h>
#include <wx/filename.h>

namespace {

TDatumUhrzeit At(int h, int m, int s)
{
    return TDatumUhrzeit(TDatum(14, 12, 2026), TUhrzeit(h, m, s));
}

// The base run with a fixed start, recording what it shows.
class TRecordingRunner : public CAutostart {
public:
    TRecordingRunner(const CConfigMain* cfg, const wxArrayString* cmdLine, const TDatumUhrzeit& start)
        : CAutostart(nullptr, cfg, cmdLine), m_Start(start) {}

    std::vector<std::string> m_Calls;

protected:
    TDatumUhrzeit GetRunStart() const override { return m_Start; }
    void SetAnzKunden(int anz) override { Add("anz " + std::to_string(anz)); }
    void SetKunde(int nr, const wxString& txt) override { Add("kunde " + std::to_string(nr) + " " + txt.utf8_string()); }
    void SetProgressRange(int total, const wxString&) override { Add("range " + std::to_string(total)); }
    void SetStatusTxt(const wxString& txt) override { Add("status " + txt.utf8_string()); }
    void SetProgressPos(int, const wxString&) override {}

private:
    // Repeated status reports count once.
    void Add(const std::string& call)
    {
        if (m_Calls.empty() || m_Calls.back() != call)
            m_Calls.push_back(call);
    }
    TDatumUhrzeit m_Start;
};

class AutostartRun : public ::testing::Test {
protected:
    TTimeZoneScope m_Tz{"Europe/Berlin"};
    CScriptedInteraction m_Ui;
    TInteractionScope m_Scope{m_Ui};
    TAutostartData m_Data;

    void TearDown() override
    {
        // Nothing of the run ever reaches the user.
        EXPECT_TRUE(m_Ui.Shown().empty());
        EXPECT_TRUE(m_Ui.Asked().empty());
    }
};

} // namespace

TEST(AutostartKundenList, CommandLineConfiguredOrAllOthers)
{
    TTempDir dir;
    for (const char* name : {"Bert", "Anna", "meier"})
        wxFileName::Mkdir(GetKundeDir(dir.Path(), name), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    const wxArrayString cmdLine = Names({"Bert", "Bert", "Fehlt"});
    struct {
        const wxArrayString* cmdLine;
        bool alleAnderen;
        wxArrayString configured;
        wxArrayString expected;
    } cases[] = {
        // The command line wins, in its order with its repeats.
        {&cmdLine, true, Names({"Anna"}), cmdLine},
        // The configured names in their stored order.
        {nullptr, false, Names({"Bert", "", "Anna"}), Names({"Bert", "", "Anna"})},
        {nullptr, false, Names({}), Names({})},
        // All others: own data first, then the folders; exact comparison.
        {nullptr, true, Names({}), Names({"", "Anna", "Bert", "meier"})},
        {nullptr, true, Names({"", "Meier", "Bert"}), Names({"Anna", "meier"})},
        {nullptr, true, Names({"", "Anna", "Bert", "meier"}), Names({})},
    };
    for (const auto& c : cases) {
        TAutostartCfgData cfg;
        cfg.m_bAlleAnderen = c.alleAnderen;
        cfg.m_Kunden = c.configured;
        EXPECT_EQ(GetAutostartKundenList(c.cmdLine, cfg, dir.Path()), c.expected)
            << wxJoin(c.configured, ',').utf8_string() << " all others " << c.alleAnderen;
    }
}

TEST_F(AutostartRun, StorkOverTcpAndRavenOverHttpReadOutExportAndProtocol)
{
    TAutostartStork stork;
    TAutostartRaven raven;
    const TSetupData storkSetup = stork.Setup(), ravenSetup = raven.Setup();
    m_Data.AddKunde("A", &storkSetup);
    m_Data.AddKunde("B", &ravenSetup);
    m_Data.SetExport(true, 1);
    const wxArrayString cmdLine = Names({"A", "B"});

    const TDatumUhrzeit first = At(6, 0, 5);
    TRecordingRunner runner(&m_Data.Cfg(), &cmdLine, first);
    runner.Run();
    EXPECT_EQ(m_Data.StoredZeitp("A"), 20u);
    EXPECT_EQ(m_Data.StoredZeitp("B"), 5u);
    // Every file of the run has the run's start in its name and holds all new data.
    for (const char* kunde : {"A", "B"}) {
        SCOPED_TRACE(kunde);
        EXPECT_EQ(m_Data.CsvFiles(kunde), Names({"AE2026-12-14_060005.csv"}));
        EXPECT_EQ(ReadBytes(GetKundeCsvDir(m_Data.Path(), kunde) + "/AE2026-12-14_060005.csv"),
                  m_Data.ExportAll(kunde, 1));
    }
    const std::string entry1 = "# Autostart [-c] " + Stamp(first) + " [erfolgreich]\r\n\r\n";
    EXPECT_EQ(m_Data.Protocol(), entry1);
    // What the dialog runner would show: each customer, its phases, then the end.
    const std::vector<std::string>& calls = runner.m_Calls;
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front(), "anz 2");
    EXPECT_EQ(calls.back(), "kunde 2 ");
    const auto at = [&](const std::string& call) { return std::find(calls.begin(), calls.end(), call); };
    EXPECT_LT(at("kunde 1 Kunde (1 von 2): A"), at("status Daten exportieren..."));
    EXPECT_LT(at("kunde 1 Kunde (1 von 2): A"), at("kunde 2 Kunde (2 von 2): B"));
    EXPECT_NE(at("kunde 2 Kunde (2 von 2): B"), calls.end());

    // Nothing new the second time: both customers failed with the engine's text.
    const TDatumUhrzeit second = At(7, 0, 0);
    TRecordingRunner again(&m_Data.Cfg(), &cmdLine, second);
    again.Run();
    EXPECT_EQ(m_Data.Protocol(), "# Autostart [-c] " + Stamp(second) +
                                     " \r\n"
                                     "  > A\r\n"
                                     "    - Logger hat keine neuen Daten.\r\n"
                                     "  > B\r\n"
                                     "    - Logger hat keine neuen Daten.\r\n"
                                     "\r\n" +
                                     entry1);
    EXPECT_EQ(m_Data.StoredZeitp("A"), 20u);
    EXPECT_EQ(m_Data.CsvFiles("A"), Names({"AE2026-12-14_060005.csv"}));
}

TEST_F(AutostartRun, FailedCustomersAreListedAndTheOthersStillRun)
{
    TAutostartStork stork;
    const TSetupData good = stork.Setup();
    TSetupData dead = good;
    dead.SetPort(1); // nobody listens there
    m_Data.AddKunde("A", &good);
    m_Data.AddKunde("Tot", &dead);
    m_Data.AddKunde("Gesperrt", &good);
    m_Data.AddKunde("Leer", nullptr);
    CKundeLock other;
    ASSERT_TRUE(other.Lock(m_Data.Path(), "Gesperrt", false));
    const wxArrayString cmdLine = Names({"Tot", "../A", "Gesperrt", "Fehlt", "Leer", "Zeile\nneu", "A"});

    CAutostartInBackground runner(&m_Data.Cfg(), &cmdLine);
    runner.Run();
    EXPECT_EQ(m_Data.StoredZeitp("A"), 20u);
    EXPECT_FALSE(wxDirExists(GetKundeLogXDir(m_Data.Path(), "Gesperrt")));

    // One entry: the header without status, then the failed ones in run order.
    wxArrayString lines = wxSplit(wxString::FromUTF8(m_Data.Protocol()), '\n', 0);
    for (wxString& l : lines)
        l.Replace("\r", "");
    ASSERT_GE(lines.size(), 12u);
    EXPECT_TRUE(lines[0].StartsWith("# Autostart [-c] ")) << lines[0];
    EXPECT_TRUE(lines[0].EndsWith(":") == false && lines[0].EndsWith(" ")) << lines[0];
    const auto find = [&](const wxString& line) { return lines.Index(line); };
    const int tot = find("  > Tot"), invalid = find("  > ../A"), locked = find("  > Gesperrt"),
              missing = find("  > Fehlt"), leer = find("  > Leer"), zeile = find("  > Zeile?neu");
    ASSERT_TRUE(tot > 0 && invalid > tot && locked > invalid && missing > locked && leer > missing &&
                zeile > leer)
        << wxJoin(lines, '|');
    EXPECT_EQ(find("  > A"), wxNOT_FOUND);
    EXPECT_TRUE(lines[size_t(tot) + 1].StartsWith("    - ")) << lines[size_t(tot) + 1];
    EXPECT_EQ(lines[size_t(invalid) + 1], "    - Der Kundenname '../A' ist ungültig.");
    EXPECT_TRUE(lines[size_t(locked) + 1].Contains("ist zum Bearbeiten durch")) << lines[size_t(locked) + 1];
    EXPECT_EQ(lines[size_t(missing) + 1], "    - Der Kunde \"Fehlt\" existiert nicht.");
    EXPECT_EQ(lines[size_t(leer) + 1], "    - Fehler beim Laden der Setupdatei.");
    EXPECT_EQ(lines[size_t(zeile) + 1], "    - Der Kundenname 'Zeile?neu' ist ungültig.");
    // Nothing was made outside the customers' folders.
    EXPECT_FALSE(wxDirExists(GetKundenRootDir(m_Data.Path()) + "/../A"));
}

TEST_F(AutostartRun, AFailedExportFailsTheCustomerButKeepsItsData)
{
    TAutostartStork stork;
    const TSetupData setup = stork.Setup();
    m_Data.AddKunde("A", &setup);
    m_Data.SetExport(true);
    // "csv" is a file, so the export cannot create its file.
    WriteBytes(GetKundeCsvDir(m_Data.Path(), "A"), {'x'});
    TAutostartCfgData cfg = m_Data.Cfg().GetAutostartCfg();
    cfg.m_Kunden = Names({"A"});
    m_Data.Cfg().SetAutostartCfg(cfg);

    TRecordingRunner runner(&m_Data.Cfg(), nullptr, At(6, 0, 0));
    runner.Run();
    EXPECT_EQ(m_Data.StoredZeitp("A"), 20u);
    const std::string protocol = m_Data.Protocol();
    EXPECT_EQ(protocol.rfind("# Autostart 2026-12-14 06:00:00 \r\n  > A\r\n    - Die Datei ", 0), 0u) << protocol;
    EXPECT_NE(protocol.find("AE2026-12-14_060000.csv konnte nicht erzeugt werden.\r\n\r\n"), std::string::npos)
        << protocol;
}

// Records that lie after the read-out (an Osprey's clock a day and some minutes
// ahead): the others are stored, the customer is listed with the message, counts as
// failed (the exit code says so) and its logger is not cleared.
TEST_F(AutostartRun, RecordsAfterTheReadOutFailTheCustomerAndStayOnTheLogger)
{
    const wxDateTime clock0 = wxDateTime::Now() - wxTimeSpan::Minutes(20);
    TAutostartStork stork("logger = stork\nmode = dl\ndevices = 128\nrecords = 20\ncounter.first = 500\n"
                          "counter.step = 6\ndev1.ana = 9:215+1\ninterruption = 10 560 1470\nclock = " +
                          clock0.Format("%Y-%m-%d %H:%M:%S").utf8_string() + "\n");
    TSetupData setup = stork.Setup();
    setup.SetLoggerResetMode(TSetupData::resetAuto);
    m_Data.AddKunde("A", &setup);
    const wxArrayString cmdLine = Names({"A"});

    TRecordingRunner runner(&m_Data.Cfg(), &cmdLine, At(6, 0, 0));
    runner.Run();
    EXPECT_EQ(runner.GetFailedKunden(), Names({"A"}));
    EXPECT_EQ(m_Data.Protocol(),
              "# Autostart [-c] 2026-12-14 06:00:00 \r\n"
              "  > A\r\n"
              "    - 10 Zeitpunkte liegen mehr als 4 Stunden nach dem Zeitpunkt des Auslesens und wurden nicht "
              "gespeichert; der Datenlogger behält sie.\r\n"
              "      Bitte stellen Sie die Uhr des Datenloggers, der Geräte oder des Computers richtig.\r\n"
              "      Der Datenspeicher des Loggers wird deshalb nicht gelöscht.\r\n"
              "\r\n");
    EXPECT_EQ(m_Data.StoredZeitp("A"), 10u);
    EXPECT_TRUE(stork.Sim().Requests("AF").empty());
}

TEST_F(AutostartRun, NoCustomersStillLeavesAnEntry)
{
    TRecordingRunner runner(&m_Data.Cfg(), nullptr, At(6, 0, 0));
    runner.Run();
    EXPECT_EQ(m_Data.Protocol(), "# Autostart 2026-12-14 06:00:00 [erfolgreich]\r\n\r\n");
    EXPECT_EQ(runner.m_Calls, (std::vector<std::string>{"anz 0", "kunde 0 "}));
}

// "niemals" leaves the records on the logger, so a record whose stamp cannot exist
// comes back with every run. It is kept beside the day files and said by the first
// run, where the customer fails; a later run finds nothing new.
TEST_F(AutostartRun, ImpossibleStampsFailTheCustomerOnceAndAreKept)
{
    const TRavenScenario scenario(R"({"kind": "Raven", "sd_kind": "SDNova", "devices": [
          {"source": "C", "node": 1, "set": 1, "type": 128, "values": [
            {"channel": 0, "unit": 1, "size": 2, "name": "T1"}]},
          {"source": 0, "node": 2, "set": 1, "type": 146, "values": [
            {"channel": 0, "unit": 21, "size": 4, "name": "Brenner"},
            {"channel": 260, "unit": 78, "size": 1, "name": "Klappe"}]}],
        "files": [{"records": [
          {"time": "2024-05-01 23:58:00", "values": [0, 1000, 0]},
          {"stamp": [31, 4, 2024, 23, 59, 0], "values": [1, 1001, 1]},
          {"time": "2024-05-02 00:00:00", "values": [2, 1002, 0]}]}], "faults": {}})");
    TSetupData setup;
    setup.SetLogger(TSetupData::lgrRavenSd);
    setup.SetInterface(TSetupData::ifSdCard);
    setup.SetSdCardPath(scenario.BuildSdCard());
    setup.SetAnzDev(2);
    setup.SetDevID(0, 128);
    setup.SetDevID(1, 146);
    setup.SetAnzMwAna(1, 1);
    setup.SetAnzMwDig(1, 5);
    setup.SetLoggerResetMode(TSetupData::resetNiemals);
    m_Data.AddKunde("A", &setup);
    const wxArrayString cmdLine = Names({"A"});

    const std::string invalid = "    - 1 Zeitpunkt wurde wegen ungültigem Zeitstempel nicht ausgewertet.\r\n";
    const std::string kept = "    - 1 nicht gespeicherter Zeitpunkt wurde in der Datei " +
                             (GetKundeDir(m_Data.Path(), "A") + "/Ungespeichert.csv").utf8_string() + " aufbewahrt.\r\n" +
                             "      Zeitstempel: 2024-04-31 um 23:59:00 Uhr.\r\n";
    // Said once, by the read-out that kept it beside the day files; the memory read
    // again has nothing new.
    const std::string entries[] = {
        "# Autostart [-c] 2026-12-14 06:00:00 \r\n  > A\r\n" + invalid + kept + "\r\n",
        "# Autostart [-c] 2026-12-14 07:00:00 \r\n  > A\r\n    - Logger hat keine neuen Daten.\r\n\r\n",
    };
    std::string protocol;
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        TRecordingRunner runner(&m_Data.Cfg(), &cmdLine, At(6 + run, 0, 0));
        runner.Run();
        EXPECT_EQ(runner.GetFailedKunden(), run == 0 ? Names({"A"}) : wxArrayString());
        protocol = entries[run] + protocol;
        EXPECT_EQ(m_Data.Protocol(), protocol);
        EXPECT_EQ(m_Data.StoredZeitp("A"), 2u);
    }
}

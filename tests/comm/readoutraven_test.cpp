// Whole read-outs of a customer's Raven, played by the Raven simulator as the device
// on the network, behind the web portal and as a copy of its SD card, into day files
// that are read back.
#include "readout.h"
#include "readoutzeitraum.h"
#include "readouttest.h"

#include "asserts.h"
#include "commtest.h"
#include "configdabrel.h"
#include "configportal.h"
#include "kundelock.h"
#include "kunden.h"
#include "localescope.h"
#include "logfile.h"
#include "logfilename.h"
#include "ravensim.h"
#include "scriptedinteraction.h"
#include "setupdata.h"
#include "setupfile.h"
#include "testfiles.h"

#include <gtest/gtest.h>
#include <wx/dir.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <thread>

namespace {

// One data file: records every interval seconds from start (local time, taken in
// the test's time zone); from record stepAt on the clock stands stepMinutes later.
struct TRavenFile {
    TDatumUhrzeit start;
    int count;
    int interval = 60;
    int stepAt = -1;
    int stepMinutes = 0;

    wxDateTime TimeOf(int k) const
    {
        wxDateTime t = start.GetDateTime() + wxTimeSpan::Seconds(long(k) * interval);
        if (stepAt >= 0 && k >= stepAt)
            t += wxTimeSpan::Minutes(stepMinutes);
        return t;
    }
};

TDatumUhrzeit At(int day, int month, int hour, int minute)
{
    return TDatumUhrzeit(TDatum(day, month, 2024), TUhrzeit(hour, minute, 0, 0));
}

// What every stored time point should hold: the running number of the record over
// all files tells them apart.
struct TPoint {
    TDatumUhrzeit zeitp;
    int number;
    bool operator==(const TPoint& o) const { return zeitp == o.zeitp && number == o.number; }
};
void PrintTo(const TPoint& p, std::ostream* os)
{
    *os << p.zeitp.Datum().StrIso() << ' ' << p.zeitp.Uhrzeit().Str(2) << " #" << p.number;
}

// One record as the Raven stored it: its stamp and its running number.
using TStamped = std::pair<wxDateTime, int>;

// An Osprey on the CAN bus logging the number, and a Siskin logging 1000 + the number
// and a switch; the files in the order the logger made them.
std::string ScenarioOf(const std::vector<std::vector<TStamped>>& files, const std::string& faults = "{}",
                       const std::string& sdKind = "SDNova")
{
    std::ostringstream s;
    s << R"({"kind": "Raven", "sd_kind": ")" << sdKind << R"(", "devices": [
          {"source": "C", "node": 1, "set": 1, "type": 128, "values": [
            {"channel": 0, "unit": 1, "size": 2, "name": "T1"}]},
          {"source": 0, "node": 2, "set": 1, "type": 146, "values": [
            {"channel": 0, "unit": 21, "size": 4, "name": "Brenner"},
            {"channel": 260, "unit": 78, "size": 1, "name": "Klappe"}]}],
        "files": [)";
    for (size_t f = 0; f < files.size(); ++f) {
        s << (f ? ",\n" : "") << R"({"records": [)";
        for (size_t k = 0; k < files[f].size(); ++k) {
            const int number = files[f][k].second;
            s << (k ? "," : "") << R"({"time": ")" << files[f][k].first.Format("%Y-%m-%d %H:%M:%S").utf8_string()
              << R"(", "values": [)" << number << ',' << 1000 + number << ',' << number % 2 << "]}";
        }
        s << "]}";
    }
    s << "], \"faults\": " << faults << "}";
    return s.str();
}

std::string Scenario(const std::vector<TRavenFile>& files, const std::string& faults = "{}",
                     const std::string& sdKind = "SDNova")
{
    std::vector<std::vector<TStamped>> stamped;
    int number = 0;
    for (const TRavenFile& f : files) {
        stamped.emplace_back();
        for (int k = 0; k < f.count; ++k)
            stamped.back().emplace_back(f.TimeOf(k), number++);
    }
    return ScenarioOf(stamped, faults, sdKind);
}

std::vector<TPoint> Expected(const std::vector<TRavenFile>& files)
{
    std::vector<TPoint> out;
    int number = 0;
    for (const TRavenFile& f : files) {
        for (int k = 0; k < f.count; ++k) {
            TPoint p;
            p.zeitp.Set(f.TimeOf(k));
            p.number = number++;
            out.push_back(p);
        }
    }
    return out;
}

// Every frame of the day files; a frame whose values do not say the same number on
// both devices gives -1.
std::vector<TPoint> ReadBack(const wxString& logFolder)
{
    std::vector<TPoint> out;
    ForEachStoredFrame(logFolder, [&](const TDatumUhrzeit& t, const std::vector<TMesswerte>& values) {
        TPoint p{t, -1};
        if (values.size() == 2 && !values[0].m_Analog.empty() && !values[1].m_Analog.empty() &&
            values[1].m_Analog[0].m_Wert == 1000 + values[0].m_Analog[0].m_Wert &&
            values[1].m_Digital.size() == 5 && values[1].m_Digital[4].m_Wert == values[0].m_Analog[0].m_Wert % 2)
            p.number = values[0].m_Analog[0].m_Wert;
        out.push_back(p);
    });
    return out;
}

std::vector<TPoint> Slice(const std::vector<TPoint>& v, size_t from, size_t to)
{
    return std::vector<TPoint>(v.begin() + long(from), v.begin() + long(std::min(to, v.size())));
}

enum TWay { wayHttp, wayPortal, waySd };
const char* WayName(TWay way)
{
    return way == wayHttp ? "device over HTTP" : way == wayPortal ? "web portal" : "SD-card copy";
}

// The logger of a scenario, reached one of the three ways, and the customer's setup
// for it.
class TRavenLogger {
public:
    TRavenLogger(TWay way, const std::string& json, std::vector<std::string> peerArgs = {})
        : m_Way(way), m_Scenario(json)
    {
        m_Setup.SetLogger(TSetupData::lgrRaven);
        if (way == wayHttp) {
            m_pDevice = std::make_unique<TRavenDevice>(m_Scenario, peerArgs);
            m_Setup.SetInterface(TSetupData::ifEthernet);
            m_Setup.SetIP("127.0.0.1");
            m_Setup.SetHttpPort(m_pDevice->Peer().Port());
        } else if (way == wayPortal) {
            m_pPortal = std::make_unique<TRavenPortal>(m_Scenario, peerArgs);
            m_Setup.SetInterface(TSetupData::ifWebportal);
            m_Setup.SetLgrSerNo("ABC123");
        } else {
            m_Sd = m_Scenario.BuildSdCard();
            m_Setup.SetLogger(TSetupData::lgrRavenSd);
            m_Setup.SetInterface(TSetupData::ifSdCard);
            m_Setup.SetSdCardPath(m_Sd);
        }
        m_Setup.SetAnzDev(2);
        m_Setup.SetDevID(0, 128);
        m_Setup.SetDevID(1, 146);
        m_Setup.SetAnzMwAna(1, 1);
        m_Setup.SetAnzMwDig(1, 5);
        m_Setup.SetLoggerResetMode(TSetupData::resetAuto);
    }

    TSetupData& Setup() { return m_Setup; }
    // The logger was told to clear its memory. Stops a simulator: all of its reports
    // are read then, the clear's too.
    bool Cleared()
    {
        if (m_Way == waySd) {
            wxArrayString left;
            wxDir::GetAllFiles(m_Sd + "/LOG", &left, "data_*.log");
            return left.IsEmpty();
        }
        (m_Way == wayHttp ? m_pDevice->Peer() : m_pPortal->Peer()).Process().Stop();
        for (const std::string& path : Paths())
            if (path.find("/LOG/clear.log") != std::string::npos)
                return true;
        return false;
    }
    std::vector<std::string> Paths()
    {
        if (m_Way == wayHttp)
            return m_pDevice->Paths();
        return RequestPaths(m_pPortal->Peer().Requests());
    }

private:
    TWay m_Way;
    TRavenScenario m_Scenario;
    TSetupData m_Setup;
    std::unique_ptr<TRavenDevice> m_pDevice;
    std::unique_ptr<TRavenPortal> m_pPortal;
    wxString m_Sd;
};

using ReadOutRaven = TReadOutFixture;

// Two files, the second continuing the last day of the first.
const std::vector<TRavenFile> TwoFiles = {{At(1, 5, 23, 57), 5}, {At(2, 5, 6, 0), 4}};

TEST_F(ReadOutRaven, FirstReadOutIntoAnEmptyCustomerEveryWay)
{
    for (TWay way : {wayHttp, wayPortal, waySd}) {
        SCOPED_TRACE(WayName(way));
        TRavenLogger logger(way, Scenario(TwoFiles));
        ASSERT_TRUE(Run(logger.Setup(), false));
        EXPECT_TRUE(m_Ui.Shown().empty());
        EXPECT_TRUE(m_Ui.Asked().empty());
        EXPECT_TRUE(m_Msgs.empty());
        EXPECT_EQ(m_Phases.phases, (std::vector<int>{0, 1, 4}));
        EXPECT_EQ(m_Ui.BusyDepth(), 0);
        EXPECT_EQ(ReadBack(LogX()), Expected(TwoFiles));
        EXPECT_EQ(m_Ro->m_WrittenDays, (std::vector<TDatum>{{1, 5, 2024}, {2, 5, 2024}}));
        EXPECT_TRUE(m_Ro->m_bFirstNewZeitp);
        EXPECT_EQ(m_Ro->m_FirstNewZeitp, Expected(TwoFiles)[0].zeitp);
        EXPECT_TRUE(logger.Cleared());
        ForgetRecords();
    }
}

TEST_F(ReadOutRaven, SdCardCopyOfTheNetworkLoggerIsAccepted)
{
    // The copy names the network logger itself; the setup for a copy accepts it.
    TRavenLogger logger(waySd, Scenario(TwoFiles, "{}", "Raven"));
    ASSERT_TRUE(Run(logger.Setup(), true));
    EXPECT_TRUE(m_Msgs.empty());
    EXPECT_EQ(ReadBack(LogX()).size(), 9u);
    // The setup of the network logger does not accept the copy of another kind.
    TRavenLogger copy(waySd, Scenario(TwoFiles));
    copy.Setup().SetLogger(TSetupData::lgrRaven);
    copy.Setup().SetInterface(TSetupData::ifSdCard);
    EXPECT_FALSE(Run(copy.Setup(), false));
    EXPECT_EQ(m_Ui.ShownNumbers(), std::vector<int>{73});
}

TEST_F(ReadOutRaven, SecondReadOutAppendsOnlyNewerTimePoints)
{
    // An older file before the two.
    std::vector<TRavenFile> files = TwoFiles;
    files.insert(files.begin(), {At(29, 4, 12, 0), 2});
    {
        TRavenLogger logger(wayHttp, Scenario(files));
        logger.Setup().SetLoggerResetMode(TSetupData::resetNiemals);
        ASSERT_TRUE(Run(logger.Setup(), true));
        EXPECT_FALSE(logger.Cleared());
    }
    // The logger kept its files and wrote more into the second and a third one.
    files[2].count = 8;
    files.push_back({At(3, 5, 0, 0), 3});
    TRavenLogger logger(wayHttp, Scenario(files));
    logger.Setup().SetLoggerResetMode(TSetupData::resetNiemals);
    ASSERT_TRUE(Run(logger.Setup(), false));
    EXPECT_TRUE(m_Ui.Shown().empty());   // the repeated records are not worth a word
    // Only the files from the day of the last stored time point on were fetched, and
    // the one that began before that day and may reach into it.
    for (const std::string& path : logger.Paths())
        EXPECT_EQ(path.find("data_2024_04_29"), std::string::npos) << path;
    const std::vector<TPoint> all = Expected(files);
    EXPECT_EQ(ReadBack(LogX()), all);
    EXPECT_EQ(m_Ro->m_FirstNewZeitp, all[11].zeitp);
    EXPECT_EQ(m_Ro->m_WrittenDays, (std::vector<TDatum>{{2, 5, 2024}, {3, 5, 2024}}));

    // Nothing new: "niemals" says so and ends.
    EXPECT_FALSE(Run(logger.Setup(), false));
    EXPECT_EQ(m_Ui.ShownNumbers(), std::vector<int>{121});
    EXPECT_EQ(m_Msgs, wxArrayString(1, &m_Ui.Shown()[0].text));
    EXPECT_FALSE(m_Ro->m_bFirstNewZeitp);
    EXPECT_TRUE(m_Ro->m_WrittenDays.empty());
    EXPECT_EQ(ReadBack(LogX()), all);
}

TEST_F(ReadOutRaven, FileReadAgainAcrossMidnightIsNoOverlap)
{
    // One file growing across midnight; the logger keeps it (cleared by hand, answered No).
    std::vector<TRavenFile> files = {{At(1, 5, 23, 50), 20}};
    for (bool silent : {false, true}) {
        SCOPED_TRACE(silent);
        ForgetRecords();
        files[0].count = 20;
        const auto run = [&](std::vector<int> shown) {
            CScriptedInteraction ui;
            TInteractionScope scope(ui);
            ui.AnswerFor(84, wxNO);
            TRavenLogger logger(wayHttp, Scenario(files));
            logger.Setup().SetLoggerResetMode(silent ? TSetupData::resetNiemals : TSetupData::resetManuell);
            const bool ok = Run(logger.Setup(), silent);
            EXPECT_EQ(ui.ShownNumbers(), shown);
            return ok;
        };
        const std::vector<int> asked = silent ? std::vector<int>{} : std::vector<int>{84};
        ASSERT_TRUE(run(asked));
        // Nothing new: said as when no file is listed.
        EXPECT_FALSE(run(silent ? std::vector<int>{} : std::vector<int>{78}));
        EXPECT_TRUE(m_Ro->m_bNoNewData);
        EXPECT_EQ(m_Msgs, One("Logger hat keine neuen Daten."));
        // The file grew: only the new points are stored, and no overlap is reported.
        files[0].count = 30;
        EXPECT_TRUE(run(asked));
        EXPECT_FALSE(m_Ro->m_bNoNewData);
        EXPECT_TRUE(m_Msgs.empty());
        EXPECT_EQ(m_Ro->m_FirstNewZeitp, Expected(files)[20].zeitp);
        EXPECT_EQ(ReadBack(LogX()), Expected(files));
    }
}

TEST_F(ReadOutRaven, AFailingFileStopsTheReadOut)
{
    const std::vector<TRavenFile> files = {{At(1, 5, 12, 0), 3}, {At(2, 5, 12, 0), 3}, {At(3, 5, 12, 0), 3}};
    const std::vector<TPoint> all = Expected(files);
    struct TCase {
        const char* fault;
        int file;          // the cut-off one
        bool result;
        std::vector<int> phases;
        size_t stored;
    } cases[] = {
        // A later file missing may hold the record that tells which clock was right:
        // nothing is stored under the judgement of the others.
        {R"("cut": [{"file": 1, "keep": 20}])", 1, false, {0, 1}, 0},
        {R"("cut": [{"file": 0, "keep": 20}])", 0, false, {0, 1}, 0},
        // Shorter than listed by less than a record: not a whole file.
        {R"("short": [{"file": 1, "drop": 7}])", 1, false, {0, 1}, 0},
        {R"("short": [{"file": 0, "drop": 7}])", 0, false, {0, 1}, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.fault);
        CScriptedInteraction ui;
        TInteractionScope scope(ui);
        TRavenLogger logger(wayHttp, Scenario(files, std::string("{") + c.fault + "}"));
        EXPECT_EQ(Run(logger.Setup(), false), c.result);
        EXPECT_EQ(ui.ShownNumbers(), std::vector<int>{79});
        EXPECT_EQ(m_Msgs, wxArrayString(1, &ui.Shown()[0].text));
        EXPECT_EQ(m_Phases.phases, c.phases);
        EXPECT_EQ(ReadBack(LogX()), Slice(all, 0, c.stored));
        EXPECT_EQ(ui.Shown()[0].text.AfterFirst('\n'),
                  wxString(c.file > 0 ? "Es wurden keine Daten gespeichert.\n" : "") +
                      "Der Datenspeicher des Loggers wird deshalb nicht gelöscht.");
        EXPECT_FALSE(logger.Cleared());
        EXPECT_EQ(ui.BusyDepth(), 0);
        // The next whole read-out stores every record.
        TRavenLogger whole(wayHttp, Scenario(files));
        EXPECT_TRUE(Run(whole.Setup(), true));
        EXPECT_EQ(ReadBack(LogX()), all);
        EXPECT_TRUE(whole.Cleared());
        ForgetRecords();
    }

    // No file at all.
    TRavenLogger empty(waySd, Scenario({}));
    EXPECT_FALSE(Run(empty.Setup(), false));
    EXPECT_EQ(m_Ui.ShownNumbers(), std::vector<int>{78});
    EXPECT_EQ(m_Ui.Shown()[0].text, "Logger hat keine neuen Daten.");
}

// An SD card's files are read for their stamps and again to be stored: one that
// changed in between (its stamps are not those judged) is not stored.
TEST_F(ReadOutRaven, AnSdFileChangedBetweenItsTwoReadsIsNotStored)
{
    const std::vector<TRavenFile> files = {{At(1, 5, 12, 0), 3}, {At(2, 5, 12, 0), 3}};
    for (bool change : {false, true}) {
        SCOPED_TRACE(change ? "changed" : "unchanged");
        ForgetRecords();
        CScriptedInteraction ui;
        TInteractionScope scope(ui);
        TRavenLogger logger(waySd, Scenario(files));
        logger.Setup().SetLoggerResetMode(TSetupData::resetNiemals);
        // The same name and size, the records after the first a minute later each.
        const TRavenScenario other(Scenario({{At(1, 5, 12, 0), 3, 120}, {At(2, 5, 12, 0), 3}}));
        wxArrayString names, otherNames;
        wxDir::GetAllFiles(logger.Setup().GetSdCardPath() + "/LOG", &names, "data_*.log");
        wxDir::GetAllFiles(other.BuildSdCard() + "/LOG", &otherNames, "data_*.log");
        names.Sort();
        otherNames.Sort();
        ASSERT_EQ(names.size(), 2u);
        ASSERT_EQ(otherNames.size(), 2u);
        ASSERT_EQ(wxFileName(names[0]).GetFullName(), wxFileName(otherNames[0]).GetFullName());
        ASSERT_EQ(wxFileName::GetSize(names[0]), wxFileName::GetSize(otherNames[0]));
        // When the last file's stamps are read, the first file changes.
        struct TSwap {
            wxString from, to;
            bool change;
            static int Progress(void* obj, int phase, int done, int total, int)
            {
                const auto* self = static_cast<TSwap*>(obj);
                if (self->change && phase == 1 && total > 0 && done == total)
                    wxCopyFile(self->from, self->to);
                return 0;
            }
        } swap{otherNames[0], names[0], change};
        m_Ro = std::make_unique<CReadOut>(nullptr, m_Dir.Path(), false, &m_Msgs);
        m_Ro->ReadOutLoggerToLogFile("Kunde", logger.Setup(), &swap, TSwap::Progress);
        if (!change) {
            EXPECT_EQ(ReadBack(LogX()), Expected(files));
            EXPECT_TRUE(ui.ShownNumbers().empty());
            continue;
        }
        EXPECT_TRUE(ReadBack(LogX()).empty());
        EXPECT_EQ(ui.ShownNumbers(), std::vector<int>{79});
        EXPECT_EQ(ui.BusyDepth(), 0);
    }
}

TEST_F(ReadOutRaven, ListingAndClearingFailuresGiveTheirTexts)
{
    {
        // The year list cannot be fetched: nothing read, nothing cleared, said so.
        TRavenLogger logger(wayHttp, Scenario(TwoFiles), {"--status", "/LOG/info2024.log=404"});
        EXPECT_FALSE(Run(logger.Setup(), false));
        ASSERT_EQ(m_Ui.ShownNumbers(), std::vector<int>{82});
        EXPECT_EQ(m_Ui.Shown()[0].text, "Fehler bei Kommunikation mit Datenlogger.\n"
                                        "Der Datenspeicher des Loggers wird deshalb nicht gelöscht.");
        EXPECT_EQ(m_Ui.BusyDepth(), 0);
        EXPECT_FALSE(wxDirExists(LogX()));
        EXPECT_FALSE(logger.Cleared());
        for (const std::string& path : logger.Paths())
            EXPECT_EQ(path.find("data_"), std::string::npos) << path;
    }
    // The logger refuses to clear: the data are stored, the failure is said.
    CScriptedInteraction ui;
    TInteractionScope scope(ui);
    TRavenLogger logger(wayHttp, Scenario(TwoFiles, R"({"clear_reply": "ERR\r\n"})"));
    EXPECT_TRUE(Run(logger.Setup(), false));
    ASSERT_EQ(ui.ShownNumbers(), std::vector<int>{85});
    EXPECT_EQ(ui.Shown()[0].text, "Der Datenspeicher des Loggers konnte nicht gelöscht werden.");
    EXPECT_EQ(ReadBack(LogX()), Expected(TwoFiles));
}

TEST_F(ReadOutRaven, ConnectionCutAnywhereLeavesWholeTimePoints)
{
    // Three files over two days; the connection breaks inside one of them.
    const std::vector<TRavenFile> files = {{At(1, 5, 22, 0), 40}, {At(2, 5, 1, 0), 40}, {At(2, 5, 9, 0), 40}};
    const std::vector<TPoint> all = Expected(files);
    TRavenLogger first(wayHttp, Scenario({files[0]}));
    first.Setup().SetLoggerResetMode(TSetupData::resetNiemals);
    ASSERT_TRUE(Run(first.Setup(), true));
    const std::vector<uint8_t> day1 = ReadBytes(LogX() + "/2024/D2024-05-01.log");

    const wxString second = "/LOG/2024/data_2024_05_02_01_00_00.log";
    const wxString third = "/LOG/2024/data_2024_05_02_09_00_00.log";
    struct TCase {
        wxString path;
        int bytes;
        size_t stored;   // time points stored afterwards
    } cases[] = {{second, 0, 40}, {second, 200, 40}, {second, 600, 40}, {third, 10, 40}, {third, 600, 40}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.path + wxString::Format(" after %d bytes", c.bytes));
        CScriptedInteraction ui;
        TInteractionScope scope(ui);
        TRavenLogger logger(wayHttp, Scenario(files),
                            {"--close", (c.path + wxString::Format("=%d", c.bytes)).utf8_string()});
        logger.Setup().SetLoggerResetMode(TSetupData::resetAuto);
        // Nothing is stored while a file is missing.
        EXPECT_FALSE(Run(logger.Setup(), false));
        EXPECT_EQ(ui.ShownNumbers(), (std::vector<int>{79}));
        EXPECT_EQ(m_Phases.phases.back(), 1);
        EXPECT_EQ(ReadBack(LogX()), Slice(all, 0, c.stored));
        EXPECT_EQ(ReadBytes(LogX() + "/2024/D2024-05-01.log"), day1);
        EXPECT_FALSE(logger.Cleared());
        // Back to the state before.
        if (wxFileExists(LogX() + "/2024/D2024-05-02.log"))
            wxRemoveFile(LogX() + "/2024/D2024-05-02.log");
    }
}

TEST_F(ReadOutRaven, WriteFailureKeepsTheDaysBeforeAndTheLogger)
{
    // Day 1 small, day 2 large: a file-size limit between them fails day 2.
    const std::vector<TRavenFile> files = {{At(1, 5, 23, 50), 5}, {At(2, 5, 8, 0), 300}};
    TRavenLogger logger(waySd, Scenario(files));
    ASSERT_TRUE(Run(logger.Setup(), true));   // only to learn the sizes
    const auto size = [&](const char* day) { return wxFileName(LogX() + "/2024/" + day).GetSize().ToULong(); };
    const unsigned long small = size("D2024-05-01.log");
    const unsigned long large = size("D2024-05-02.log");
    ASSERT_LT(small + 1000, large);
    ForgetRecords();

    TRavenLogger again(waySd, Scenario(files));
    {
        TFileSizeLimit limit((small + large) / 2);
        EXPECT_TRUE(Run(again.Setup(), false));   // incomplete
    }
    EXPECT_EQ(m_Ui.ShownNumbers(), std::vector<int>{96});
    EXPECT_TRUE(m_Ui.Shown()[0].text.StartsWith("Fehler beim Schreiben der Log-Datei: " + LogX()));
    EXPECT_EQ(m_Phases.phases.back(), 5);
    EXPECT_EQ(ReadBack(LogX()), Slice(Expected(files), 0, 5));
    EXPECT_FALSE(wxFileExists(LogX() + "/2024/D2024-05-02.log"));
    EXPECT_FALSE(again.Cleared());
    // The automatic read-out exports what the results name: only the stored day.
    EXPECT_EQ(m_Ro->m_WrittenDays, std::vector<TDatum>{TDatum(1, 5, 2024)});
}

// A file whose stamps lie a day and some minutes after the read-out (the Raven's
// clock ahead, or the computer's behind): the older file is stored, the logger keeps
// the newer ones and is not cleared, and a second run stores nothing twice.
TEST_F(ReadOutRaven, FilesAfterTheReadOutStayOnTheLogger)
{
    wxDateTime now = wxDateTime::Now();
    now.SetMillisecond(0);
    TDatumUhrzeit past, ahead;
    past.Set(now - wxTimeSpan::Minutes(30));
    ahead.Set(now + wxTimeSpan::Day() + wxTimeSpan::Minutes(10));
    // Named between them, after the read-out but within the day: the same clock made
    // it, so it waits with them although the files come by name.
    TDatumUhrzeit soon;
    soon.Set(now + wxTimeSpan::Hours(2));
    const std::vector<TRavenFile> files = {{past, 10}, {soon, 3}, {ahead, 5}};
    for (TWay way : {wayHttp, waySd}) {
        SCOPED_TRACE(WayName(way));
        TRavenLogger logger(way, Scenario(files));
        for (int run = 0; run < 2; ++run) {
            SCOPED_TRACE(run);
            CScriptedInteraction ui;
            TInteractionScope scope(ui);
            ASSERT_TRUE(Run(logger.Setup(), false));
            ASSERT_EQ(ui.ShownNumbers(), std::vector<int>{170});
            EXPECT_TRUE(ui.Shown()[0].text.StartsWith("5 Zeitpunkte liegen mehr als 4 Stunden nach"))
                << ui.Shown()[0].text;
            EXPECT_TRUE(m_Ro->m_bIncomplete);
            EXPECT_EQ(m_Phases.phases.back(), 5);
            EXPECT_EQ(ReadBack(LogX()), Slice(Expected(files), 0, 10));
        }
        EXPECT_FALSE(logger.Cleared());
        ForgetRecords();
    }
}

// The Raven's clock ran 20 hours ahead and was set back within its second file: the
// records stamped ahead are not stored, those before and after are, and the logger
// is cleared. Across files the names decide the order, which shows no such step.
TEST_F(ReadOutRaven, AClockSetBackWithinAFileDropsTheRecordsStampedAhead)
{
    const TDatumUhrzeit rdTime = At(2, 5, 12, 0);
    m_RdTime = rdTime;
    TRavenFile right{At(2, 5, 11, 0), 10};
    // Made from 11:20 on, stamped 20 hours later; set back after 10 records.
    TRavenFile setBack{At(3, 5, 7, 20), 20, 60, 10, -1200};
    const std::vector<TRavenFile> files = {right, setBack};
    const std::vector<TPoint> all = Expected(files);
    std::vector<TPoint> stored = Slice(all, 0, 10);
    for (const TPoint& p : Slice(all, 20, 30))
        stored.push_back(p);
    for (TWay way : {wayHttp, waySd}) {
        SCOPED_TRACE(WayName(way));
        TRavenLogger logger(way, Scenario(files));
        CScriptedInteraction ui;
        TInteractionScope scope(ui);
        ASSERT_TRUE(Run(logger.Setup(), false));
        ASSERT_EQ(ui.ShownNumbers(), (std::vector<int>{171, 173}));
        EXPECT_TRUE(ui.Shown()[0].text.StartsWith("10 Zeitpunkte wurden von einer vorgehenden Uhr")) << ui.Shown()[0].text;
        EXPECT_FALSE(m_Ro->m_bIncomplete);
        EXPECT_EQ(ReadBack(LogX()), stored);
        EXPECT_TRUE(logger.Cleared());
        EXPECT_FALSE(Run(logger.Setup(), false));
        EXPECT_EQ(ReadBack(LogX()), stored);
        ForgetRecords();
    }
    // The records stamped ahead cannot be kept (a folder at the file's name): the card
    // is not cleared, and is read again once they can.
    const wxString kept = GetKundeDir(m_Dir.Path(), "Kunde") + "/Ungespeichert.csv";
    for (TWay way : {wayHttp, waySd}) {
        SCOPED_TRACE(WayName(way));
        TRavenLogger logger(way, Scenario(files));
        ASSERT_TRUE(wxFileName::Mkdir(kept));
        EXPECT_TRUE(Run(logger.Setup(), true));
        EXPECT_TRUE(m_Ro->m_bIncomplete);
        ASSERT_EQ(m_Msgs.size(), 2u);
        EXPECT_TRUE(m_Msgs[1].StartsWith("Die nicht gespeicherten Zeitpunkte konnten nicht in der Datei " + kept))
            << m_Msgs[1];
        if (way == waySd) {
            EXPECT_FALSE(logger.Cleared());
        }
        ASSERT_TRUE(wxFileName::Rmdir(kept));
        EXPECT_TRUE(Run(logger.Setup(), true)) << wxJoin(m_Msgs, '|');
        EXPECT_FALSE(m_Ro->m_bIncomplete);
        EXPECT_EQ(KeptRecords().size(), 10u);
        EXPECT_TRUE(logger.Cleared());
        EXPECT_EQ(ReadBack(LogX()), stored);
        ForgetRecords();
    }
    m_RdTime.reset();
}

// A card never cleared is read again: an Osprey's layout with a channel not in use
// (unit 0: no bytes in a day file), a unit-10 value of 4 bytes (2 in a day file) and a
// counter of 4 bytes. The records the first read-out stored are found stored.
TEST_F(ReadOutRaven, ACardReadAgainInNeverClearHasNoNewDataWhateverItsLayout)
{
    wxDateTime start = wxDateTime::Now() - wxTimeSpan::Hours(2);
    start.SetMillisecond(0);
    std::ostringstream json;
    json << R"({"kind": "Raven", "sd_kind": "SDNova", "devices": [
          {"source": "C", "node": 1, "set": 1, "type": 128, "values": [
            {"channel": 0, "unit": 1, "size": 2, "name": "T1"},
            {"channel": 1, "unit": 0, "size": 2, "name": "Frei"},
            {"channel": 34, "unit": 10, "size": 4, "name": "Leistung"},
            {"channel": 35, "unit": 11, "size": 4, "name": "Wärme"}]},
          {"source": 0, "node": 2, "set": 1, "type": 146, "values": [
            {"channel": 0, "unit": 21, "size": 4, "name": "Brenner"},
            {"channel": 260, "unit": 78, "size": 1, "name": "Klappe"}]}],
        "files": [{"records": [)";
    for (int k = 0; k < 12; ++k)
        json << (k ? "," : "") << R"({"time": ")"
             << (start + wxTimeSpan::Minutes(k)).Format("%Y-%m-%d %H:%M:%S").utf8_string() << R"(", "values": [)"
             << k << ',' << 77 + 3 * k << ',' << 100000 + 70000 * k << ',' << 5 + 100000 * k << ',' << 1000 + k
             << ',' << k % 2 << "]}";
    json << "]}], \"faults\": {}}";
    for (TWay way : {wayHttp, waySd}) {
        SCOPED_TRACE(WayName(way));
        ForgetRecords();
        TRavenLogger logger(way, json.str());
        logger.Setup().SetLoggerResetMode(TSetupData::resetNiemals);
        ASSERT_TRUE(Run(logger.Setup(), true)) << wxJoin(m_Msgs, '|');
        EXPECT_TRUE(m_Msgs.empty()) << wxJoin(m_Msgs, '|');
        EXPECT_EQ(ReadBack(LogX()).size(), 12u);
        EXPECT_FALSE(Run(logger.Setup(), true));
        EXPECT_TRUE(m_Ro->m_bNoNewData);
        EXPECT_EQ(m_Msgs, One("Logger hat keine neuen Daten."));
        EXPECT_TRUE(KeptRecords().empty());
    }
}

// A Raven's history: records every ten minutes, each with its true time and the stamp
// its clock gave it, in files in the order the logger made them.
class THistory {
public:
    explicit THistory(const TDatumUhrzeit& start) : m_Next(start.GetDateTime()) {}

    // A file of n records made from the end of the last one on, stamped offset later;
    // from record rightFrom on stamped right (the clock set right within the file).
    THistory& File(int n, const wxTimeSpan& offset = wxTimeSpan(), int rightFrom = -1)
    {
        return Add(n, [&](const wxDateTime& truth, int k) {
            return rightFrom >= 0 && k >= rightFrom ? truth : truth + offset;
        });
    }
    // A file whose clock fell back: stamps from from on.
    THistory& FallenBack(int n, const wxDateTime& from)
    {
        return Add(n, [&](const wxDateTime&, int k) { return from + wxTimeSpan::Minutes(10L * k); });
    }
    // A file of right stamps but for its first record's.
    THistory& Glitch(int n, const wxDateTime& first)
    {
        return Add(n, [&](const wxDateTime& truth, int k) { return k == 0 ? first : truth; });
    }
    // A file of right stamps but for its last record's.
    THistory& GlitchLast(int n, const wxDateTime& last)
    {
        return Add(n, [&](const wxDateTime& truth, int k) { return k == n - 1 ? last : truth; });
    }
    // A file of n records stamped offset later (from record rightFrom on right) but
    // for record at's stamp, a glitch.
    THistory& GlitchAt(int n, const wxTimeSpan& offset, int at, const wxDateTime& glitch, int rightFrom = -1)
    {
        return Add(n, [&](const wxDateTime& truth, int k) {
            return k == at ? glitch : (rightFrom >= 0 && k >= rightFrom ? truth : truth + offset);
        });
    }
    // A file of n records, record k stamped stampOf(its true time, k).
    THistory& Stamped(int n, const std::function<wxDateTime(const wxDateTime&, int)>& stampOf)
    {
        return Add(n, stampOf);
    }
    // n more records in the last file, record k of them stamped stampOf(its true time, k).
    THistory& More(int n, const std::function<wxDateTime(const wxDateTime&, int)>& stampOf)
    {
        return AddTo(m_Files.back(), n, stampOf);
    }
    // The logger off for a while: no records.
    THistory& Off(const wxTimeSpan& span)
    {
        m_Next += span;
        return *this;
    }
    // n records of a clock fallen back to from, appended to the file of that name made
    // before (file: which, counted from 0), as the logger does with a name used again.
    THistory& AppendFallenBack(size_t file, int n, const wxDateTime& from)
    {
        return AddTo(m_Files.at(file), n, [&](const wxDateTime&, int k) { return from + wxTimeSpan::Minutes(10L * k); });
    }
    TDatumUhrzeit Now() const { return Point(m_Next); }
    // The true time of record number.
    TDatumUhrzeit TruthOf(int number) const
    {
        for (const auto& f : m_Files)
            for (const TRec& r : f)
                if (r.number == number)
                    return Point(r.truth);
        return TDatumUhrzeit();
    }
    // The numbers of the records made before at.
    std::vector<int> MadeBefore(const TDatumUhrzeit& at) const
    {
        std::vector<int> out;
        for (const auto& f : m_Files)
            for (const TRec& r : f)
                if (Point(r.truth) < at)
                    out.push_back(r.number);
        std::sort(out.begin(), out.end());
        return out;
    }

    // The files the logger holds at the true time at, cleared at cleared: what was made
    // in between, a file begun before the clearing going on as a new file.
    std::string HeldAt(const TDatumUhrzeit& at, const TDatumUhrzeit& cleared) const
    {
        std::vector<std::vector<TStamped>> files;
        for (const auto& f : m_Files) {
            std::vector<TStamped> held;
            for (const TRec& r : f)
                if (!(Point(r.truth) < cleared) && Point(r.truth) < at)
                    held.emplace_back(r.stamp, r.number);
            if (!held.empty())
                files.push_back(held);
        }
        return ScenarioOf(files);
    }
    // The records stamped right and made before at, as they are to be stored.
    std::vector<TPoint> RightUpTo(const TDatumUhrzeit& at) const
    {
        std::vector<TPoint> out;
        for (const auto& f : m_Files)
            for (const TRec& r : f)
                if (r.truth == r.stamp && Point(r.truth) < at)
                    out.push_back({Point(r.stamp), r.number});
        return out;
    }

private:
    struct TRec {
        wxDateTime truth, stamp;
        int number;
    };
    template <typename TStampOf>
    THistory& Add(int n, TStampOf stampOf)
    {
        m_Files.emplace_back();
        return AddTo(m_Files.back(), n, stampOf);
    }
    // n records made from now on into file, record k stamped stampOf(its true time, k).
    template <typename TStampOf>
    THistory& AddTo(std::vector<TRec>& file, int n, TStampOf stampOf)
    {
        for (int k = 0; k < n; ++k, m_Next += wxTimeSpan::Minutes(10))
            file.push_back({m_Next, stampOf(m_Next, k), m_Number++});
        return *this;
    }
    static TDatumUhrzeit Point(const wxDateTime& t)
    {
        TDatumUhrzeit p;
        p.Set(t);
        return p;
    }

    wxDateTime m_Next;
    int m_Number = 0;
    std::vector<std::vector<TRec>> m_Files;
};

// The records of want missing from stored.
std::vector<TPoint> Missing(const std::vector<TPoint>& want, const std::vector<TPoint>& stored)
{
    std::vector<TPoint> out;
    for (const TPoint& p : want)
        if (std::find(stored.begin(), stored.end(), p) == stored.end())
            out.push_back(p);
    return out;
}

// The number a text of message 1.091 or 1.171 begins with; 0 without one.
int CountIn(const CScriptedInteraction& ui, int number)
{
    int n = 0;
    for (const auto& shown : ui.Shown())
        if (shown.number == number)
            n += wxAtoi(shown.text);
    return n;
}

// The readings of one history at the true times given, the logger cleared when the
// setup says so; after each, reading again at once stores nothing more.
class TReadings {
public:
    TReadings(const THistory& history, TWay way, int resetMode)
        : m_History(history), m_Way(way), m_ResetMode(resetMode)
    {
    }
    // One read-out by run of what the logger holds at at.
    bool At(const TDatumUhrzeit& at, const std::function<bool(const TSetupData&)>& run)
    {
        TRavenLogger logger(m_Way, m_History.HeldAt(at, m_Cleared));
        logger.Setup().SetLoggerResetMode(m_ResetMode);
        const bool ok = run(logger.Setup());
        if (logger.Cleared())
            m_Cleared = at;
        m_Paths = m_Way == waySd ? std::vector<std::string>() : logger.Paths();
        return ok;
    }
    const std::vector<std::string>& Paths() const { return m_Paths; }
    bool Cleared() const { return m_Cleared.m_Jahr > 0; }
    const TDatumUhrzeit& ClearedAt() const { return m_Cleared; }

private:
    const THistory& m_History;
    TWay m_Way;
    int m_ResetMode;
    TDatumUhrzeit m_Cleared;
    std::vector<std::string> m_Paths;
};

class ReadOutRavenClock : public TReadOutFixture {
protected:
    // Reads the history at the true time at (twice); the texts of both runs in ui.
    bool ReadAt(TReadings& readings, const TDatumUhrzeit& at, CScriptedInteraction& ui)
    {
        m_RdTime = at;
        // A range of days, when asked for (a stamp far off widens the listing): all of them.
        ui.OnQuestion(CZeitraumQuestion::KindName, [](CQuestion&) { return true; });
        bool ok = false;
        for (int again = 0; again < 2; ++again) {
            SCOPED_TRACE(again ? "read again" : "first read");
            const bool result = readings.At(
                at, [&](const TSetupData& setup) { return Run(setup, false); });
            if (!again)
                ok = result;
            // "Keine neuen Daten" only when nothing is waiting.
            if (!result) {
                EXPECT_TRUE(m_Ro->m_bNoNewData) << Joined(ui) << wxJoin(m_Msgs, '\n');
            }
        }
        m_RdTime.reset();
        return ok;
    }
    static std::string Joined(const CScriptedInteraction& ui)
    {
        std::string all;
        for (const auto& shown : ui.Shown())
            all += std::to_string(shown.number) + ": " + shown.text.utf8_string() + "\n";
        return all;
    }
};

// Message numbers shown.
bool Shows(const CScriptedInteraction& ui, int number)
{
    const std::vector<int> numbers = ui.ShownNumbers();
    return std::find(numbers.begin(), numbers.end(), number) != numbers.end();
}

// The Raven's clock ran far ahead for one file and was set right for the next, read at
// the end of that file and 3 and 15 hours later: every right record is stored once.
// Alone on the card, the file ahead waits on the logger beyond the bound, which is not
// cleared then. Once the right files after it run on to the read-out without room for
// it, it was made before them: said and kept at once, however far ahead.
TEST_F(ReadOutRavenClock, AFileStampedAheadThenRightFilesLoseNothing)
{
    const TDatumUhrzeit r = At(2, 5, 6, 0);
    for (long hours : {20L, 48L}) {
        for (TWay way : {wayHttp, waySd}) {
            for (int mode : {int(TSetupData::resetAuto), int(TSetupData::resetNiemals)}) {
                SCOPED_TRACE(wxString::Format("%ld hours ahead, %s, reset mode %d", hours, WayName(way), mode));
                ForgetRecords();
                THistory history(At(2, 5, 0, 0));
                history.File(18).File(18, wxTimeSpan::Hours(hours));
                ASSERT_EQ(history.Now(), r);
                history.File(18).File(72);
                TReadings readings(history, way, mode);
                for (int later : {0, 3, 15}) {
                    SCOPED_TRACE(wxString::Format("read at R + %d h", later));
                    TDatumUhrzeit at;
                    at.Set(r.GetDateTime() + wxTimeSpan::Hours(later));
                    CScriptedInteraction ui;
                    TInteractionScope scope(ui);
                    EXPECT_TRUE(ReadAt(readings, at, ui)) << Joined(ui);
                    EXPECT_EQ(ReadBack(LogX()), history.RightUpTo(at)) << Joined(ui);
                    EXPECT_FALSE(Shows(ui, 91)) << Joined(ui);
                    if (later == 0) {
                        EXPECT_TRUE(Shows(ui, 170)) << Joined(ui);
                        for (int number : {78, 121})
                            EXPECT_FALSE(Shows(ui, number)) << Joined(ui);
                        EXPECT_FALSE(readings.Cleared());
                    } else if (later == 3) {
                        EXPECT_EQ(CountIn(ui, 171), 18) << Joined(ui);
                        EXPECT_EQ(CountIn(ui, 173), 18) << Joined(ui);
                        EXPECT_EQ(readings.Cleared(), mode == TSetupData::resetAuto);
                    } else {
                        // Kept once: a memory never cleared holds it already.
                        EXPECT_FALSE(Shows(ui, 173)) << Joined(ui);
                    }
                }
            }
        }
    }
}

// Read while the stamps of a file 20 hours ahead, the first on the card, lay within the
// bound after the read-out, that file was stored as right (nothing told it from a
// computer's clock behind). A right file begun the day before, whose first record is
// stored, grows past those stamps: it is read again, and its records after them are
// stored.
TEST_F(ReadOutRavenClock, AFileGrowingPastStoredRecordsOfAClockAheadIsReadAgain)
{
    const TDatumUhrzeit r = At(2, 5, 6, 0);
    THistory history(At(2, 5, 3, 0));
    history.File(18, wxTimeSpan::Hours(20)).File(18).File(72).File(120);
    for (TWay way : {wayHttp, waySd}) {
        SCOPED_TRACE(WayName(way));
        ForgetRecords();
        TReadings readings(history, way, TSetupData::resetNiemals);
        TDatumUhrzeit at;
        at.Set(r.GetDateTime() + wxTimeSpan::Hours(17));
        {
            CScriptedInteraction ui;
            TInteractionScope scope(ui);
            ReadAt(readings, at, ui);
        }
        const TDatumUhrzeit aheadLast = ReadBack(LogX()).back().zeitp;
        at.Set(r.GetDateTime() + wxTimeSpan::Hours(30));
        CScriptedInteraction ui;
        TInteractionScope scope(ui);
        EXPECT_TRUE(ReadAt(readings, at, ui)) << Joined(ui);
        std::vector<TPoint> after;
        for (const TPoint& p : history.RightUpTo(at))
            if (aheadLast < p.zeitp)
                after.push_back(p);
        ASSERT_EQ(after.size(), 60u);
        EXPECT_EQ(Missing(after, ReadBack(LogX())), std::vector<TPoint>()) << Joined(ui);
        // The right records stamped before those ahead are kept; only the memory read
        // again has nothing new.
        EXPECT_EQ(ui.ShownNumbers(), (std::vector<int>{91, 173, 121})) << Joined(ui);
    }
}

// A clock a little ahead (within the bound) made records that were stored, then it was
// set right: the right records named before the stored data are said as dropped, never
// taken for records read before.
TEST_F(ReadOutRavenClock, RightFilesNamedBeforeTheStoredDataAreSaid)
{
    for (TWay way : {wayHttp, waySd}) {
        for (int mode : {int(TSetupData::resetAuto), int(TSetupData::resetNiemals)}) {
            SCOPED_TRACE(wxString::Format("%s, reset mode %d", WayName(way), mode));
            ForgetRecords();
            THistory history(At(2, 5, 0, 0));
            history.File(6).File(6, wxTimeSpan::Hours(3));   // its stamps those of right ones to come
            const TDatumUhrzeit first = history.Now();
            history.File(18);
            const TDatumUhrzeit second = history.Now();
            history.File(36);
            TReadings readings(history, way, mode);
            {
                CScriptedInteraction ui;
                TInteractionScope scope(ui);
                ASSERT_TRUE(ReadAt(readings, first, ui)) << Joined(ui);
            }
            const size_t storedFirst = ReadBack(LogX()).size();
            ASSERT_EQ(storedFirst, 12u);
            {
                CScriptedInteraction ui;
                TInteractionScope scope(ui);
                EXPECT_TRUE(ReadAt(readings, second, ui)) << Joined(ui);
                // Kept beside the day files and said once: read again, a logger that
                // keeps its memory has nothing new either.
                const bool kept = mode == TSetupData::resetNiemals;
                EXPECT_EQ(ui.ShownNumbers(), (std::vector<int>{91, 173, kept ? 121 : 78})) << Joined(ui);
                EXPECT_EQ(CountIn(ui, 91), 18) << Joined(ui);
                EXPECT_EQ(ReadBack(LogX()).size(), storedFirst);
            }
            // Later right records are stored.
            CScriptedInteraction ui;
            TInteractionScope scope(ui);
            EXPECT_TRUE(ReadAt(readings, history.Now(), ui)) << Joined(ui);
            const std::vector<TPoint> stored = ReadBack(LogX());
            EXPECT_EQ(Missing(Slice(history.RightUpTo(history.Now()), 24, 60), stored), std::vector<TPoint>());
        }
    }
}

// A glitch in a file's first record names the file far ahead: the file is placed by its
// other records, which are all stored, with and without stored data.
TEST_F(ReadOutRavenClock, AGlitchInAFilesFirstRecordDoesNotMoveTheFile)
{
    for (bool storedBefore : {false, true}) {
        SCOPED_TRACE(storedBefore ? "stored before" : "nothing stored");
        ForgetRecords();
        THistory history(At(2, 5, 0, 0));
        history.File(6);
        const TDatumUhrzeit first = history.Now();
        history.Glitch(24, wxDateTime(1, wxDateTime::Jan, 2099, 0, 0, 0)).File(6);
        TReadings readings(history, wayHttp, TSetupData::resetAuto);
        if (storedBefore) {
            CScriptedInteraction ui;
            TInteractionScope scope(ui);
            ASSERT_TRUE(ReadAt(readings, first, ui));
        }
        CScriptedInteraction ui;
        TInteractionScope scope(ui);
        EXPECT_TRUE(ReadAt(readings, history.Now(), ui));
        EXPECT_EQ(ReadBack(LogX()), history.RightUpTo(history.Now())) << Joined(ui);
        EXPECT_EQ(CountIn(ui, 171), 1) << Joined(ui);
        EXPECT_EQ(CountIn(ui, 91), 0) << Joined(ui);
    }
}

// With data stored, the clock fell back to 2000 after a power failure: every file of it
// is fetched and its records are said as dropped, the right ones before are stored.
TEST_F(ReadOutRavenClock, FilesOfAClockFallenBackAreReadAndSaid)
{
    THistory history(At(2, 5, 0, 0));
    history.File(6);
    const TDatumUhrzeit first = history.Now();
    history.File(6)
        .FallenBack(6, wxDateTime(1, wxDateTime::Jan, 2000, 0, 0, 0))
        .FallenBack(6, wxDateTime(1, wxDateTime::Jan, 2000, 3, 0, 0));
    for (TWay way : {wayHttp, waySd}) {
        SCOPED_TRACE(WayName(way));
        ForgetRecords();
        TReadings readings(history, way, TSetupData::resetAuto);
        {
            CScriptedInteraction ui;
            TInteractionScope scope(ui);
            ASSERT_TRUE(ReadAt(readings, first, ui));
        }
        CScriptedInteraction ui;
        TInteractionScope scope(ui);
        ui.OnQuestion(CZeitraumQuestion::KindName, [](CQuestion&) { return true; });
        m_RdTime = history.Now();
        EXPECT_TRUE(readings.At(history.Now(), [&](const TSetupData& setup) { return Run(setup, false); }));
        m_RdTime.reset();
        EXPECT_EQ(ReadBack(LogX()), history.RightUpTo(history.Now())) << Joined(ui);
        EXPECT_EQ(CountIn(ui, 91), 12) << Joined(ui);
        EXPECT_FALSE(wxDirExists(LogX() + "/2000"));
        if (way == wayHttp) {
            const std::vector<std::string>& paths = readings.Paths();
            for (const char* name : {"data_2000_01_01_00_00_00", "data_2000_01_01_03_00_00"})
                EXPECT_TRUE(std::any_of(paths.begin(), paths.end(),
                                        [&](const std::string& p) { return p.find(name) != std::string::npos; }))
                    << name;
        }
    }
}

// Nothing stored yet: the clock fell back to 2000 after a power failure and was set
// right again later. The files of 2000 are read after the others, so nothing of 2000
// is stored and their records are said as dropped; the right ones before and after
// are stored.
TEST_F(ReadOutRavenClock, NothingOfAClockFallenBackIsStored)
{
    THistory history(At(2, 5, 0, 0));
    history.File(6)
        .FallenBack(6, wxDateTime(1, wxDateTime::Jan, 2000, 0, 0, 0))
        .FallenBack(6, wxDateTime(1, wxDateTime::Jan, 2000, 3, 0, 0))
        .File(6);
    for (TWay way : {wayHttp, waySd}) {
        SCOPED_TRACE(WayName(way));
        ForgetRecords();
        TReadings readings(history, way, TSetupData::resetAuto);
        CScriptedInteraction ui;
        TInteractionScope scope(ui);
        EXPECT_TRUE(ReadAt(readings, history.Now(), ui));
        EXPECT_EQ(ReadBack(LogX()), history.RightUpTo(history.Now())) << Joined(ui);
        EXPECT_EQ(CountIn(ui, 91), 12) << Joined(ui);
        EXPECT_FALSE(wxDirExists(LogX() + "/2000"));
    }
}

// The clock stood two hours ahead for one file and was set right for the next, or
// within a file: the records since it was set ahead are said as ahead, and no right
// record is lost, with and without stored data.
TEST_F(ReadOutRavenClock, AClockTwoHoursAheadLosesNoRightRecord)
{
    struct TCase {
        const char* name;
        bool storedBefore;
        bool withinFile;
    } cases[] = {{"next file, nothing stored", false, false},
                 {"next file, stored before", true, false},
                 {"within a file, nothing stored", false, true},
                 {"within a file, stored before", true, true}};
    for (TWay way : {wayHttp, waySd}) {
        for (const TCase& c : cases) {
            SCOPED_TRACE(wxString(WayName(way)) + ", " + c.name);
            ForgetRecords();
            THistory history(At(2, 5, 0, 0));
            history.File(6);
            const TDatumUhrzeit first = history.Now();
            if (c.withinFile)
                history.File(36, wxTimeSpan::Hours(2), 18);
            else
                history.File(18, wxTimeSpan::Hours(2)).File(18);
            TReadings readings(history, way, TSetupData::resetAuto);
            if (c.storedBefore) {
                CScriptedInteraction ui;
                TInteractionScope scope(ui);
                ASSERT_TRUE(ReadAt(readings, first, ui));
            }
            CScriptedInteraction ui;
            TInteractionScope scope(ui);
            EXPECT_TRUE(ReadAt(readings, history.Now(), ui));
            // All of those stamped ahead follow the jump forward of the clock's setting
            // ahead, also the six stamped before the first right one: none is stored.
            EXPECT_EQ(Missing(history.RightUpTo(history.Now()), ReadBack(LogX())), std::vector<TPoint>())
                << Joined(ui);
            EXPECT_EQ(ReadBack(LogX()).size(), 6u + 18u) << Joined(ui);
            EXPECT_EQ(CountIn(ui, 171), 18) << Joined(ui);
            EXPECT_EQ(CountIn(ui, 91), 0) << Joined(ui);
        }
    }
}

// A file of a clock two hours ahead, then the clock set right: the file's stamps lie
// across the right records after it, in one file or in two that continue each other.
// Either way the file was made first: every right record is stored, the six stamped
// ahead are said.
TEST_F(ReadOutRavenClock, AFileAheadAcrossRightFilesThatContinueEachOtherLosesNothing)
{
    for (bool split : {false, true}) {
        for (TWay way : {wayHttp, waySd}) {
            SCOPED_TRACE(wxString(WayName(way)) + (split ? ", two right files" : ", one right file"));
            ForgetRecords();
            THistory history(At(2, 5, 0, 0));
            history.File(6, wxTimeSpan::Hours(2));   // stamped 02:00 to 02:50
            if (split)
                history.File(9).File(12);           // 01:00 to 02:20, 02:30 to 04:20
            else
                history.File(21);
            TReadings readings(history, way, TSetupData::resetAuto);
            CScriptedInteraction ui;
            TInteractionScope scope(ui);
            EXPECT_TRUE(ReadAt(readings, history.Now(), ui));
            EXPECT_EQ(ReadBack(LogX()), history.RightUpTo(history.Now())) << Joined(ui);
            EXPECT_EQ(CountIn(ui, 171), 6) << Joined(ui);
            EXPECT_EQ(CountIn(ui, 91), 0) << Joined(ui);
            EXPECT_TRUE(readings.Cleared());
        }
    }
}

// A right file whose stamps lie within those of a file two hours ahead: the names and
// the computer's time (the ahead file's last stamps lie after the read-out) show the
// ahead one first. The right records are all stored; of the ahead file those stamped
// after the first right record are said, the ones before cannot be told from right.
TEST_F(ReadOutRavenClock, ARightFileWithinAFileAheadOfTheReadOutIsTheLaterOne)
{
    for (TWay way : {wayHttp, waySd}) {
        SCOPED_TRACE(WayName(way));
        ForgetRecords();
        THistory history(At(2, 5, 0, 0));
        // Right 00:00 to 00:50; stamped 03:00 to 09:50 (made to 07:50); right 08:00 to 08:50.
        history.File(6).File(42, wxTimeSpan::Hours(2)).File(6);
        TReadings readings(history, way, TSetupData::resetAuto);
        CScriptedInteraction ui;
        TInteractionScope scope(ui);
        EXPECT_TRUE(ReadAt(readings, history.Now(), ui));
        const std::vector<TPoint> stored = ReadBack(LogX());
        EXPECT_EQ(Missing(history.RightUpTo(history.Now()), stored), std::vector<TPoint>()) << Joined(ui);
        // None of those stamped ahead is stored: they follow the clock's setting ahead.
        EXPECT_EQ(stored.size(), 6u + 6u) << Joined(ui);
        EXPECT_EQ(CountIn(ui, 171), 42) << Joined(ui);
        EXPECT_EQ(CountIn(ui, 91), 0) << Joined(ui);
    }
}

// A glitch as the newest record never becomes the clock known right: the clock set
// right before it is seen, every right record stored; the glitch waits on the logger.
TEST_F(ReadOutRavenClock, AGlitchAtTheEndOfTheNewestFileLosesNoRightRecord)
{
    for (TWay way : {wayHttp, waySd}) {
        SCOPED_TRACE(WayName(way));
        ForgetRecords();
        THistory history(At(2, 5, 0, 0));
        history.File(6).File(18, wxTimeSpan::Minutes(150)).File(18).GlitchLast(18, wxDateTime(1, wxDateTime::Jan, 2099));
        TReadings readings(history, way, TSetupData::resetAuto);
        CScriptedInteraction ui;
        TInteractionScope scope(ui);
        EXPECT_TRUE(ReadAt(readings, history.Now(), ui));
        const std::vector<TPoint> stored = ReadBack(LogX());
        EXPECT_EQ(Missing(history.RightUpTo(history.Now()), stored), std::vector<TPoint>()) << Joined(ui);
        EXPECT_EQ(stored.size(), 6u + 18u + 17u) << Joined(ui);
        EXPECT_EQ(CountIn(ui, 171), 18) << Joined(ui);
        EXPECT_TRUE(Shows(ui, 170)) << Joined(ui);
    }
}

// A clock two hours ahead, set right for the next file: a glitch within the ahead file
// or as its last record does not change the order of the files. A card that begins
// hours ahead and whose ahead stamps run past the read-out over a right file's was made
// first as well, also when the first record after the setting right is a glitch. Every
// right record is stored, none stamped ahead, only those are kept.
TEST_F(ReadOutRavenClock, AGlitchOrAnAheadFileRunningPastTheReadOutDoesNotReorderTheFiles)
{
    const wxDateTime y2099(1, wxDateTime::Jan, 2099);
    struct TCase {
        const char* name;
        std::function<void(THistory&)> make;
        int ahead;   // records stamped ahead, not stored
    } cases[] = {
        // Stamped 03:00 to 04:30, made before the right file 02:40 to 06:00.
        {"2 h ahead, no glitch", [&](THistory& h) { h.File(6).File(10, wxTimeSpan::Hours(2)).File(21); }, 10},
        {"2 h ahead, a glitch within",
         [&](THistory& h) { h.File(6).GlitchAt(10, wxTimeSpan::Hours(2), 5, y2099).File(21); }, 10},
        {"2 h ahead, a glitch last",
         [&](THistory& h) { h.File(6).GlitchAt(10, wxTimeSpan::Hours(2), 9, y2099).File(21); }, 10},
        {"2 h ahead from the start, a glitch within",
         [&](THistory& h) { h.GlitchAt(10, wxTimeSpan::Hours(2), 5, y2099).File(21); }, 10},
        {"5 h ahead from the start, read an hour later",
         [&](THistory& h) { h.File(20, wxTimeSpan::Hours(5)).File(19); }, 20},
        {"5 h ahead from the start, a glitch first after the setting right",
         [&](THistory& h) { h.File(20, wxTimeSpan::Hours(5)).Glitch(20, y2099); }, 21},
    };
    for (TWay way : {wayHttp, waySd}) {
        for (const TCase& c : cases) {
            SCOPED_TRACE(wxString(WayName(way)) + ", " + c.name);
            ForgetRecords();
            THistory history(At(2, 5, 0, 0));
            c.make(history);
            TReadings readings(history, way, TSetupData::resetAuto);
            CScriptedInteraction ui;
            TInteractionScope scope(ui);
            TDatumUhrzeit at;
            at.Set(history.Now().GetDateTime() + wxTimeSpan::Minutes(50));
            EXPECT_TRUE(ReadAt(readings, at, ui));
            const std::vector<TPoint> stored = ReadBack(LogX());
            EXPECT_EQ(stored, history.RightUpTo(history.Now())) << Joined(ui);
            EXPECT_EQ(CountIn(ui, 171), c.ahead) << Joined(ui);
            EXPECT_EQ(CountIn(ui, 91), 0) << Joined(ui);
            // Only those stamped ahead are kept.
            EXPECT_EQ(CountIn(ui, 173), c.ahead) << Joined(ui);
            EXPECT_TRUE(readings.Cleared());
        }
    }
}

// A card never cleared is not checked record by record: a file named more than three
// days before the day of the last file named before the stored data's day counts as read
// when its day is stored. Files of a clock set back days later, one named just within
// those three days (read: its records are said and kept) and one just before them (not).
TEST_F(ReadOutRavenClock, ACardNeverClearedIsCheckedThreeDaysBack)
{
    THistory history(At(1, 5, 0, 0));
    for (int day = 0; day < 7; ++day)
        history.File(144);
    const TDatumUhrzeit first = history.Now();   // 8 May 00:00; the last file's day 7 May
    // Three days before 6 May: 3 May 00:00. Stamps between the stored ones.
    history.File(3, At(3, 5, 0, 35).GetDateTime() - history.Now().GetDateTime());
    history.File(3, At(2, 5, 23, 5).GetDateTime() - history.Now().GetDateTime());
    TReadings readings(history, waySd, TSetupData::resetNiemals);
    {
        CScriptedInteraction ui;
        TInteractionScope scope(ui);
        ASSERT_TRUE(ReadAt(readings, first, ui)) << Joined(ui);
        ASSERT_EQ(ReadBack(LogX()).size(), 7u * 144u);
    }
    CScriptedInteraction ui;
    TInteractionScope scope(ui);
    ReadAt(readings, history.Now(), ui);
    EXPECT_EQ(CountIn(ui, 173), 3) << Joined(ui);
    EXPECT_EQ(ReadBack(LogX()).size(), 7u * 144u);
}

// Nine days of files: the user may read a range of them.
const std::vector<TRavenFile> NineDays = {{At(1, 3, 0, 0), 2},  {At(3, 3, 6, 0), 2}, {At(5, 3, 12, 0), 2},
                                          {At(7, 3, 18, 0), 2}, {At(9, 3, 23, 0), 2}};

TEST_F(ReadOutRaven, RangeOfDaysForLongFileLists)
{
    const std::vector<TPoint> all = Expected(NineDays);
    struct TCase {
        const char* name;
        TDatum from, to;
        bool result;
        std::vector<int> shown;
        std::vector<TPoint> stored;
        bool cleared;
    } cases[] = {
        // Earlier data are given up on purpose; everything newer is read: complete.
        {"later part", {3, 3, 2024}, {9, 3, 2024}, true, {}, Slice(all, 2, 10), true},
        {"all", {1, 3, 2024}, {9, 3, 2024}, true, {}, all, true},
        // Newer files left unread must not be cleared away: incomplete, and said so.
        {"earlier part", {1, 3, 2024}, {5, 3, 2024}, true, {163}, Slice(all, 0, 6), false},
        {"no file", {10, 3, 2024}, {12, 3, 2024}, false, {78}, {}, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        CScriptedInteraction ui;
        TInteractionScope scope(ui);
        const TDatum from = c.from, to = c.to;
        ui.OnQuestion(CZeitraumQuestion::KindName, [from, to](CQuestion& q) {
            auto& z = static_cast<CZeitraumQuestion&>(q);
            EXPECT_EQ(z.m_Names.GetCount(), 5u);
            int first, last;
            CReadOutZeitraum::FindRange(z.m_Names, from, to, first, last);
            CReadOutZeitraum::CutLists(z.m_Names, z.m_Sizes, first, last);
            return true;
        });
        TRavenLogger logger(waySd, Scenario(NineDays));
        EXPECT_EQ(Run(logger.Setup(), false), c.result);
        EXPECT_EQ(ui.Asked(), std::vector<wxString>{CZeitraumQuestion::KindName});
        EXPECT_EQ(ui.ShownNumbers(), c.shown);
        EXPECT_EQ(ReadBack(LogX()), c.stored);
        EXPECT_EQ(logger.Cleared(), c.cleared);
        if (c.result) {
            EXPECT_EQ(m_Phases.phases.back(), c.cleared ? 4 : 5);
        }
        if (!c.shown.empty() && c.shown[0] == 163) {
            EXPECT_EQ(ui.Shown()[0].text, wxString::FromUTF8("Die Daten ab dem ") + ShortDate(TDatum(7, 3, 2024)) +
                                              wxString::FromUTF8(" um 18:00:00 Uhr wurden nicht ausgelesen.\n"
                                                                 "Der Datenspeicher des Loggers wird deshalb nicht "
                                                                 "gelöscht."));
            EXPECT_EQ(m_Msgs, wxArrayString(1, &ui.Shown()[0].text));
        }
        EXPECT_EQ(ui.BusyDepth(), 0);
        ForgetRecords();
    }

    // Cancelled: nothing read, nothing cleared, said so.
    {
        CScriptedInteraction ui;
        TInteractionScope scope(ui);
        ui.OnQuestion(CZeitraumQuestion::KindName, [](CQuestion&) { return false; });
        TRavenLogger logger(waySd, Scenario(NineDays));
        EXPECT_FALSE(Run(logger.Setup(), false));
        ASSERT_EQ(ui.ShownNumbers(), std::vector<int>{177});
        EXPECT_EQ(ui.Shown()[0].text, wxString::FromUTF8("Das Auslesen wurde abgebrochen.\nEs wurden keine Daten "
                                                         "gespeichert.\nDer Datenspeicher des Loggers wird deshalb "
                                                         "nicht gelöscht."));
        EXPECT_EQ(ui.BusyDepth(), 0);
        EXPECT_FALSE(wxDirExists(LogX()));
        EXPECT_FALSE(logger.Cleared());
    }
    // The automatic read-out asks nothing and reads every file; a week is not asked.
    for (bool silent : {true, false}) {
        CScriptedInteraction ui;
        TInteractionScope scope(ui);
        std::vector<TRavenFile> files = NineDays;
        if (!silent)
            files.back().start = At(8, 3, 0, 0);   // 7 whole days
        TRavenLogger logger(waySd, Scenario(files));
        EXPECT_TRUE(Run(logger.Setup(), silent));
        EXPECT_TRUE(ui.Asked().empty());
        EXPECT_EQ(ReadBack(LogX()), Expected(files));
        EXPECT_TRUE(logger.Cleared());
        ForgetRecords();
    }
}

TEST_F(ReadOutRaven, MoreLoggedValuesThanConfigured)
{
    for (int answer : {wxCANCEL, wxOK}) {
        CScriptedInteraction ui;
        TInteractionScope scope(ui);
        ui.AnswerFor(136, answer);
        TRavenLogger logger(waySd, Scenario(TwoFiles));
        logger.Setup().SetAnzMwAna(1, 0);
        EXPECT_EQ(Run(logger.Setup(), false), answer == wxOK);
        EXPECT_EQ(ui.ShownNumbers(), std::vector<int>{136});
        EXPECT_EQ(m_Msgs.size(), answer == wxOK ? 1u : 0u);
        EXPECT_EQ(ReadBack(LogX()).size(), answer == wxOK ? 9u : 0u);
        EXPECT_EQ(ui.BusyDepth(), 0);
    }
    ForgetRecords();
    // Silent: no box, the text in the list, the data read.
    CScriptedInteraction ui;
    TInteractionScope scope(ui);
    TRavenLogger logger(waySd, Scenario(TwoFiles));
    logger.Setup().SetAnzMwDig(1, 2);
    EXPECT_TRUE(Run(logger.Setup(), true));
    EXPECT_TRUE(ui.Shown().empty());
    EXPECT_EQ(m_Msgs, wxArrayString(1, wxString::FromUTF8(
                                           "Anzahl der geloggten Messwerte stimmt nicht mit Setupeinstellung überein.")));
    EXPECT_EQ(ReadBack(LogX()), Expected(TwoFiles));
}

// The command-line read-out with an empty environment but for env ("NAME=value"),
// started through wrapper (a command and its arguments) if given; its exit code and
// what it printed (its error output into errFile when given, else with the rest).
int RunReadOutTool(const std::vector<std::string>& args, std::string& out, const std::vector<std::string>& env,
                   const std::vector<std::string>& wrapper = {}, const std::string& errFile = {})
{
    std::string cmd = "env -i";
    for (const std::string& e : env)
        cmd += " '" + e + "'";
    for (const std::string& w : wrapper)
        cmd += " '" + w + "'";
    cmd += " " DABREL_READOUT;
    for (const std::string& a : args)
        cmd += " '" + a + "'";
    out.clear();
    FILE* pipe = popen((cmd + (errFile.empty() ? " 2>&1" : " 2>'" + errFile + "'")).c_str(), "r");
    if (!pipe)
        return -1;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0)
        out.append(buf, n);
    const int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class ReadOutTool : public TReadOutFixture {
protected:
    // The test's time zone and a configuration folder of its own.
    std::vector<std::string> Env() const
    {
        return {"TZ=Europe/Berlin", "XDG_CONFIG_HOME=" + m_Dir.File("config").utf8_string()};
    }
    int Run(const std::vector<std::string>& args, std::string& out) { return RunReadOutTool(args, out, Env()); }
    std::string Dir() const { return m_Dir.Path().utf8_string(); }
    void StoreSetup(const TSetupData& setup)
    {
        TSetupFile setupFile;
        setupFile.m_SetupData = setup;
        ASSERT_TRUE(setupFile.Store(GetKundeDir(m_Dir.Path(), "Kunde") + "/Setup.xml"));
    }
};

TEST_F(ReadOutTool, ReadsOutAndSaysWhenNothingIsNew)
{
    TRavenLogger logger(waySd, Scenario(TwoFiles));
    StoreSetup(logger.Setup());

    std::string out;
    EXPECT_EQ(Run({Dir(), "Kunde"}, out), 0) << out;
    EXPECT_NE(out.find("result: true\n"), std::string::npos) << out;
    EXPECT_NE(out.find("first new time point: 2024-05-01 23:57:00\n"), std::string::npos) << out;
    EXPECT_NE(out.find("days written: 2 2024-05-01 2024-05-02\n"), std::string::npos) << out;
    EXPECT_NE(out.find("texts: 0\ntime: "), std::string::npos) << out;
    EXPECT_EQ(ReadBack(LogX()), Expected(TwoFiles));

    // The logger was cleared: the next run finds nothing and says so.
    EXPECT_EQ(Run({Dir(), "Kunde"}, out), 1) << out;
    EXPECT_NE(out.find("result: false\n"), std::string::npos) << out;
    EXPECT_NE(out.find("texts: 1\n  Logger hat keine neuen Daten.\n"), std::string::npos) << out;

    // A name that would lead out of the data folder is refused before anything runs;
    // a customer that does not exist is a bad argument too, and said as such.
    EXPECT_EQ(Run({Dir(), "../Kunde"}, out), 2) << out;
    EXPECT_EQ(Run({Dir(), "NoSuch"}, out), 2) << out;
    EXPECT_EQ(out, "dabrel_readout: Der Kunde \"NoSuch\" existiert nicht.\n");
    EXPECT_FALSE(wxDirExists(GetKundeDir(m_Dir.Path(), "NoSuch")));
}

// Wherever no login the user gave is stored, the tool sends none to the portal: the
// read-out fails with the reason, one line on the error output names the file.
TEST_F(ReadOutTool, NoLoginIsSentThatTheUserNeverGave)
{
    const wxString cfgDir = m_Dir.File("config/Quaver Regeltechnik/Dabrel");
    ASSERT_TRUE(wxFileName::Mkdir(cfgDir, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    const wxString path = cfgDir + "/DabrelWpA.cfg";
    for (const TNoLoginFile& file : NoLoginFiles()) {
        SCOPED_TRACE(file.name);
        const TRavenScenario scenario(Scenario(TwoFiles));
        TRavenPortal portal(scenario);
        TSetupData setup;
        setup.SetLogger(TSetupData::lgrRaven);
        setup.SetInterface(TSetupData::ifWebportal);
        setup.SetLgrSerNo("ABC123");
        setup.SetAnzDev(2);
        setup.SetDevID(0, 128);
        setup.SetDevID(1, 146);
        StoreSetup(setup);
        ASSERT_TRUE(file.make(path));
        const std::string port = std::to_string(portal.Peer().Port());
        std::vector<std::string> args{Dir(), "Kunde", "--ca", portal.File("ca.pem").utf8_string(), "--portal",
                                      portal.Host()};
        for (const char* host : {"portal.test", "abc123.portal.test"})
            args.insert(args.end(), {"--resolve", std::string(host) + ":" + port + ":127.0.0.1"});
        std::string out;
        const std::string errFile = m_Dir.File("err.txt").utf8_string();
        EXPECT_EQ(RunReadOutTool(args, out, Env(), {}, errFile), 1) << out;
        const std::vector<uint8_t> bytes = ReadBytes(errFile);
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()),
                  ("dabrel_readout: " + NoLoginText(file, path) +
                   " Geben Sie bitte die Zugangsdaten in den Grundeinstellungen neu ein.\n")
                      .utf8_string());
        portal.Peer().Process().Stop();
        EXPECT_TRUE(portal.Peer().Process().LinesWith("FORM").empty());
        wxFileName::Rmdir(path, wxPATH_RMDIR_RECURSIVE);
        ::unlink(path.fn_str());
    }
}

// A file-size limit is a write error, as a full disk is: the tool says so and ends as
// incomplete, leaves no temporary file and no day file cut, and the logger keeps its data.
TEST_F(ReadOutTool, AFileSizeLimitIsAWriteError)
{
    TRavenLogger logger(waySd, Scenario(TwoFiles));
    StoreSetup(logger.Setup());

    std::string out;
    EXPECT_EQ(RunReadOutTool({Dir(), "Kunde"}, out, Env(), {"/usr/bin/prlimit", "--fsize=64"}), 3) << out;
    EXPECT_NE(out.find("result: incomplete\n"), std::string::npos) << out;
    EXPECT_NE(out.find("  Fehler beim Schreiben der Log-Datei: "), std::string::npos) << out;
    wxArrayString left;
    wxDir::GetAllFiles(Dir(), &left, "*.tmp", wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
    EXPECT_TRUE(left.empty()) << left.size() << " temporary files left, the first " << (left.empty() ? "" : left[0]);
    EXPECT_TRUE(ReadBack(LogX()).empty());

    EXPECT_EQ(Run({Dir(), "Kunde"}, out), 0) << out;
    EXPECT_EQ(ReadBack(LogX()), Expected(TwoFiles));
}

// A Stork whose memory holds more than what could be stored ends as incomplete, with
// the texts on the error output too: a file-size limit that lets only the first day
// file through, and records that lie after the read-out.
TEST_F(ReadOutTool, AStorkReadOutThatStoredPartIsIncomplete)
{
    const std::string osprey = "logger = stork\nmode = dl\ndevices = 128\nrecords = 20\ncounter.first = 500\n"
                               "counter.step = 6\ndev1.ana = 9:215+1\nclock = ";
    const wxDateTime ahead = wxDateTime::Now() - wxTimeSpan::Minutes(10);
    struct TCase {
        const char* name;
        std::string scenario;
        std::vector<std::string> wrapper;
        const char* days;  // the days written
        const char* err;   // the start of the error output
        size_t stored;
    } cases[] = {
        // 2 records on the first day (its file 119 bytes), 18 on the second (311).
        {"file-size limit", osprey + "2024-03-30 23:58:00\n", {"/usr/bin/prlimit", "--fsize=200"},
         "days written: 1 2024-03-30\n", "dabrel_readout: Fehler beim Schreiben der Log-Datei: ", 2},
        // The newest 10 a day and 20 minutes ahead.
        {"clock ahead", osprey + ahead.Format("%Y-%m-%d %H:%M:%S").utf8_string() + "\ninterruption = 10 560 1470\n",
         {}, "", "dabrel_readout: 10 Zeitpunkte liegen mehr als 4 Stunden nach dem Zeitpunkt des Auslesens", 10},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TLoggerSim sim(c.scenario);
        TSetupData setup = sim.Setup(TSetupData::lgrStork, true);
        setup.SetLogMode(TSetupData::logDL);
        setup.SetAnzDev(1);
        setup.SetDevID(0, 128);
        setup.SetLoggerResetMode(TSetupData::resetAuto);
        StoreSetup(setup);

        std::string out;
        const std::string errFile = m_Dir.File("err.txt").utf8_string();
        EXPECT_EQ(RunReadOutTool({Dir(), "Kunde"}, out, Env(), c.wrapper, errFile), 3) << out;
        EXPECT_NE(out.find("result: incomplete\n"), std::string::npos) << out;
        EXPECT_NE(out.find(c.days), std::string::npos) << out;
        const std::vector<uint8_t> bytes = ReadBytes(errFile);
        const std::string err(bytes.begin(), bytes.end());
        EXPECT_EQ(err.rfind(c.err, 0), 0u) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_TRUE(sim.Requests("AF").empty());
        size_t stored = 0;
        ForEachStoredFrame(LogX(), [&](const TDatumUhrzeit&, const std::vector<TMesswerte>&) { ++stored; });
        EXPECT_EQ(stored, c.stored);
        ForgetRecords();
    }
}

TEST_F(ReadOutTool, GermanTextsArriveWholeWithAnEmptyEnvironment)
{
    const TSetupData setup = StorkOnComPort(7);
    StoreSetup(setup);
    const std::string missing = m_Dir.File("no-such-port").utf8_string();
    std::string out;
    // Nothing but a configuration folder of its own, so the user's is never touched.
    EXPECT_EQ(RunReadOutTool({Dir(), "Kunde", "--com", "8=" + missing}, out,
                             {"XDG_CONFIG_HOME=" + m_Dir.File("config").utf8_string()}),
              1)
        << out;
    EXPECT_NE(out.find("texts: 1\n  Fehler beim Öffnen der Schnittstelle.\n"), std::string::npos) << out;
}

TEST_F(ReadOutTool, PortalLoginAndChannelSettingsComeFromTheConfigurationFolder)
{
    TRavenLogger logger(wayPortal, Scenario(TwoFiles));
    logger.Setup().SetLoggerResetMode(TSetupData::resetNiemals);
    StoreSetup(logger.Setup());
    const wxString cfgDir = m_Dir.File("config/Quaver Regeltechnik/Dabrel");
    ASSERT_TRUE(wxFileName::Mkdir(cfgDir, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    CConfigMain config;
    config.SetCommSettings(GetCommSettings());   // the portal peer's host, CA and addresses
    ASSERT_TRUE(config.Store(cfgDir + "/Dabrel.xml"));

    // Without the login file the portal refuses.
    std::string out;
    EXPECT_EQ(Run({Dir(), "Kunde"}, out), 1) << out;
    EXPECT_FALSE(wxDirExists(LogX()));

    CConfigPortal login;
    login.SetUser(TPortalPeer::User);
    login.SetPassword(TPortalPeer::Password());
    ASSERT_TRUE(login.Store(cfgDir + "/DabrelWpA.cfg"));
    EXPECT_EQ(Run({Dir(), "Kunde"}, out), 0) << out;
    EXPECT_EQ(ReadBack(LogX()), Expected(TwoFiles));
}

// A folder where the cookie file belongs: the login cannot be remembered for the next
// run, but this run reads out with its session and names the file once.
TEST_F(ReadOutTool, APortalLoginThatCannotBeRememberedStillReadsOut)
{
    TRavenLogger logger(wayPortal, Scenario(TwoFiles));
    logger.Setup().SetLoggerResetMode(TSetupData::resetNiemals);
    StoreSetup(logger.Setup());
    const wxString cfgDir = m_Dir.File("config/Quaver Regeltechnik/Dabrel");
    ASSERT_TRUE(wxFileName::Mkdir(cfgDir + "/cookie.txt", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    CConfigMain config;
    config.SetCommSettings(GetCommSettings());
    ASSERT_TRUE(config.Store(cfgDir + "/Dabrel.xml"));
    CConfigPortal login;
    login.SetUser(TPortalPeer::User);
    login.SetPassword(TPortalPeer::Password());
    ASSERT_TRUE(login.Store(cfgDir + "/DabrelWpA.cfg"));

    std::string out;
    EXPECT_EQ(Run({Dir(), "Kunde"}, out), 0) << out;
    EXPECT_EQ(ReadBack(LogX()), Expected(TwoFiles));
    const std::string note = "Dabrel: the portal login cannot be remembered in \"" + cfgDir.utf8_string() +
                             "/cookie.txt\" (Is a directory); this run keeps it in memory.\n";
    EXPECT_NE(out.find(note), std::string::npos) << out;
    EXPECT_EQ(out.find("Anmeldung"), std::string::npos) << out;
}

#ifdef NDEBUG
TEST_F(ReadOutTool, AssertionsStayOffTheTerminalInTheReleaseBuild)
{
    TRavenLogger logger(waySd, Scenario(TwoFiles));
    StoreSetup(logger.Setup());
    // The newest day file names unit 200 in its header: repaired, with an assertion.
    WriteBytes(LogX() + "/2024/D2024-04-30.log",
               HexBytes("51 56 5F 44 41 42 52 45 4C 5F 4C 4F 47 5F 46 49 4C 45 01 00"
                        "48 3C3C3C3C 01  80 00  02 C8 02 23 04  03 01 01 01  3E3E3E3E"
                        "44 0A 14 1E  D7 00  40 E2 01 00  A0"));
    std::string out;
    EXPECT_EQ(Run({Dir(), "Kunde"}, out), 0) << out;
    EXPECT_EQ(out.find("ssert"), std::string::npos) << out;
    EXPECT_EQ(out.find("Einheit"), std::string::npos) << out;
    TExpectAsserts expected;   // reading the day back repairs the unit again
    EXPECT_EQ(ReadBack(LogX()).size(), 1 + Expected(TwoFiles).size());
}
#endif

TEST_F(ReadOutTool, FifoAsSetupFileIsRefusedAtOnce)
{
    ASSERT_EQ(mkfifo((GetKundeDir(m_Dir.Path(), "Kunde") + "/Setup.xml").fn_str(), 0600), 0);
    std::string out;
    // A blocking open would wait for a writer for good (the test's time limit ends it).
    EXPECT_EQ(Run({Dir(), "Kunde"}, out), 2) << out;
    EXPECT_NE(out.find("Setup.xml: damaged or not a regular file"), std::string::npos) << out;
}

TEST_F(ReadOutTool, IncompleteReadOutHasAnExitCodeOfItsOwn)
{
    // A third file a day after the read-out stays on the logger (1.170).
    TDatumUhrzeit ahead;
    ahead.Set(wxDateTime::Now() + wxTimeSpan::Day());
    ahead.m_MSek = 0;
    std::vector<TRavenFile> files = TwoFiles;
    files.push_back({ahead, 2});
    TRavenLogger logger(wayHttp, Scenario(files));
    StoreSetup(logger.Setup());
    std::string out;
    EXPECT_EQ(Run({Dir(), "Kunde"}, out), 3) << out;
    EXPECT_NE(out.find("result: incomplete\n"), std::string::npos) << out;
    EXPECT_NE(out.find("days written: 2 2024-05-01 2024-05-02\n"), std::string::npos) << out;
    EXPECT_EQ(ReadBack(LogX()), Expected(TwoFiles));
    EXPECT_FALSE(logger.Cleared());
}

TEST_F(ReadOutTool, LockedCustomerIsNotReadOut)
{
    TRavenLogger logger(wayHttp, Scenario(TwoFiles));
    StoreSetup(logger.Setup());
    CKundeLock lock;
    ASSERT_TRUE(lock.Lock(m_Dir.Path(), "Kunde", false));
    std::string out;
    EXPECT_EQ(Run({Dir(), "Kunde"}, out), 4) << out;
    EXPECT_NE(out.find("result: locked\n"), std::string::npos) << out;
    EXPECT_NE(out.find("ist zum Bearbeiten durch"), std::string::npos) << out;
    EXPECT_TRUE(logger.Paths().empty());
    EXPECT_FALSE(wxDirExists(LogX()));
}

TEST_F(ReadOutTool, TwoReadOutsOfOneCustomerAtOnceStoreEveryTimeOnce)
{
    std::vector<TRavenFile> files = {{At(1, 5, 22, 0), 200, 30}};
    TRavenLogger logger(wayHttp, Scenario(files));
    logger.Setup().SetLoggerResetMode(TSetupData::resetNiemals);
    StoreSetup(logger.Setup());
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        std::string out1, out2;
        std::thread other([&] { RunReadOutTool({Dir(), "Kunde"}, out2, Env()); });
        RunReadOutTool({Dir(), "Kunde"}, out1, Env());
        other.join();
        TDatumUhrzeit prev;
        size_t n = 0;
        ForEachStoredFrame(LogX(), [&](const TDatumUhrzeit& t, const std::vector<TMesswerte>&) {
            EXPECT_TRUE(n == 0 || prev < t) << t.StrIso() << " after " << prev.StrIso();
            prev = t;
            ++n;
        });
        EXPECT_EQ(n, 200u) << out1 << out2;
    }
}

// Records whose checksum fails: each kept on a line of its own with its file, its place
// and its bytes, counted one by one, and not kept again when the card is read again.
TEST_F(ReadOutRaven, DamagedRecordsAreKeptOneByOne)
{
    const std::vector<TRavenFile> files = {{At(1, 5, 10, 0), 4}, {At(1, 5, 11, 0), 4}};
    const std::string faults = R"({"crc": [[0, 1], [1, 0], [1, 2]]})";
    std::vector<TPoint> stored = Expected(files);
    for (size_t i : {6, 4, 1})
        stored.erase(stored.begin() + long(i));
    for (TWay way : {wayHttp, waySd}) {
        for (int mode : {int(TSetupData::resetAuto), int(TSetupData::resetNiemals)}) {
            SCOPED_TRACE(wxString::Format("%s, reset mode %d", WayName(way), mode));
            TRavenLogger logger(way, Scenario(files, faults));
            logger.Setup().SetLoggerResetMode(mode);
            ASSERT_TRUE(Run(logger.Setup(), true)) << wxJoin(m_Msgs, '|');
            EXPECT_FALSE(m_Ro->m_bIncomplete);
            ASSERT_EQ(m_Msgs.size(), 2u) << wxJoin(m_Msgs, '|');
            EXPECT_EQ(m_Msgs[0], "3 Zeitpunkte wurden wegen ungültigem Zeitstempel nicht ausgewertet.");
            EXPECT_EQ(m_Msgs[1], Kept(3));
            EXPECT_EQ(ReadBack(LogX()), stored);
            const std::vector<wxArrayString> kept = KeptRecords();
            ASSERT_EQ(kept.size(), 3u);
            std::set<wxString> places;
            for (const wxArrayString& line : kept) {
                ASSERT_GE(line.size(), 5u);
                EXPECT_EQ(line[1], "0000-00-00");
                EXPECT_EQ(line[3], "1.090");
                // Behind the value columns: the file, the record's first byte, its bytes.
                const wxString place = line.Last();
                EXPECT_TRUE(place.StartsWith("/LOG/2024/data_2024_05_01_1")) << place;
                EXPECT_TRUE(place.Matches("*.log Byte *: *")) << place;
                const wxString hex = place.AfterLast(' ');
                EXPECT_GT(hex.size(), 2 * 14u) << place;
                EXPECT_EQ(hex.find_first_not_of("0123456789ABCDEF"), wxString::npos) << place;
                places.insert(place.BeforeLast(':'));
            }
            EXPECT_EQ(places.size(), 3u);
            if (mode == TSetupData::resetNiemals) {
                // Read again: nothing new, the damaged records kept once.
                EXPECT_FALSE(Run(logger.Setup(), true));
                EXPECT_TRUE(m_Ro->m_bNoNewData);
                EXPECT_EQ(m_Msgs, One("Logger hat keine neuen Daten."));
                EXPECT_EQ(KeptRecords().size(), 3u);
            }
            EXPECT_EQ(logger.Cleared(), mode == TSetupData::resetAuto);
            ForgetRecords();
        }
    }
}

// The clock ran 64 hours ahead for one record and was set right; the card is never
// cleared. The first read-out sees the right files run on to it: the record was
// stamped ahead and is kept (1.171). Read again after the logger was off a while, the
// files that showed it are read before and left out, and the record lies after the
// stored data, before the read-out: it looks new. The first judgement stands: it stays
// kept, and only the right records are stored.
TEST_F(ReadOutRavenClock, ARecordKeptAsAheadStaysKeptWhenTheCardIsReadAgainWithLessOfIt)
{
    for (TWay way : {waySd, wayHttp}) {
        SCOPED_TRACE(WayName(way));
        ForgetRecords();
        THistory history(At(1, 5, 0, 0));
        history.File(12).File(1, wxTimeSpan::Hours(64)).File(150);
        TReadings readings(history, way, TSetupData::resetNiemals);
        {
            CScriptedInteraction ui;
            TInteractionScope scope(ui);
            EXPECT_TRUE(ReadAt(readings, history.Now(), ui)) << Joined(ui);
            EXPECT_EQ(CountIn(ui, 171), 1) << Joined(ui);
        }
        history.File(162);
        for (const TDatumUhrzeit& at : {history.Now(), At(3, 5, 20, 0)}) {
            CScriptedInteraction ui;
            TInteractionScope scope(ui);
            ReadAt(readings, at, ui);
            EXPECT_EQ(ReadBack(LogX()), history.RightUpTo(at)) << Joined(ui);
            EXPECT_FALSE(Shows(ui, 175)) << Joined(ui);
        }
    }
}

// A right run that ends minutes past the read-out (a computer minutes behind, a logger
// minutes fast) after a file of a clock hours ahead: read from 15 minutes before its
// newest stamp to 15 minutes after, every right record is stored and the file ahead is
// kept, as when read after it. A minute before it, the right run was kept as ahead.
TEST_F(ReadOutRavenClock, ARightRunMinutesPastTheReadOutAfterAClockHoursAheadIsStored)
{
    struct TCase {
        const char* name;
        std::function<void(THistory&)> make;
        int ahead;   // records stamped ahead
    } cases[] = {
        {"1 h 30 ahead between right files",
         [](THistory& h) { h.File(10).File(12, wxTimeSpan::Minutes(90)).File(18); }, 12},
        {"5 h 50 ahead, then right", [](THistory& h) { h.File(37, wxTimeSpan::Minutes(350)).File(49); }, 37},
    };
    for (const TCase& c : cases) {
        THistory history(At(2, 5, 1, 0));
        c.make(history);
        const std::vector<TPoint> right = history.RightUpTo(history.Now());
        for (long minutes = -15; minutes <= 15; ++minutes) {
            SCOPED_TRACE(std::string(c.name) + ", read " + std::to_string(minutes) + " minutes after the newest stamp");
            ForgetRecords();
            TReadings readings(history, waySd, TSetupData::resetAuto);
            CScriptedInteraction ui;
            TInteractionScope scope(ui);
            m_RdTime.emplace();
            m_RdTime->Set(right.back().zeitp.GetDateTime() + wxTimeSpan::Minutes(minutes));
            EXPECT_TRUE(readings.At(history.Now(), [&](const TSetupData& setup) { return Run(setup, false); }))
                << Joined(ui);
            m_RdTime.reset();
            EXPECT_EQ(ReadBack(LogX()), right) << Joined(ui);
            EXPECT_EQ(CountIn(ui, 171), c.ahead) << Joined(ui);
        }
    }
}

// A logger right on local time read by a computer on UTC: two right clocks whole hours
// apart (2 on Central, 3 on Eastern European summer time). Records every 15 minutes, a
// power cut of 30 to 90 minutes after which the logger began a new file, read minutes
// after the last record: the same day files and kept records as read on the logger's
// time zone, every record stored, and the clock note said once. On UTC the records
// after the pause were kept as of a clock set back. Where the cut began within minutes
// of the computer's own time, the run before it ended there as a logger's on UTC would:
// the records after it were kept as of a clock ahead and the note was not said, though
// they lay hours after the computer's time.
TEST_F(ReadOutRavenClock, ACardOnLocalTimeReadOnUtcIsReadAsOnLocalTime)
{
    struct TRead {
        std::vector<TPoint> stored;
        std::vector<wxArrayString> kept;
        int notes = 0;   // 1.176
    };
    // 65 records up to the pause, after of them after it up to 22:15; read readAfter
    // minutes after that, local time, by a computer hoursBehind behind.
    const auto ReadIn = [&](const char* tz, long pause, int after, long readAfter, long hoursBehind) {
        TTimeZoneScope scope(tz);
        const wxDateTime last = At(2, 7, 22, 15).GetDateTime();
        const wxDateTime resumed = last - wxTimeSpan::Minutes(15L * (after - 1));
        std::vector<std::vector<TStamped>> files(2);
        for (int k = 0; k < 65; ++k)
            files[0].emplace_back(resumed - wxTimeSpan::Minutes(pause + 15 * (65 - k)), k);
        for (int k = 0; k < after; ++k)
            files[1].emplace_back(resumed + wxTimeSpan::Minutes(15 * k), 65 + k);
        ForgetRecords();
        TRavenLogger logger(waySd, ScenarioOf(files));
        CScriptedInteraction ui;
        TInteractionScope interaction(ui);
        m_RdTime.emplace();
        m_RdTime->Set(last + wxTimeSpan::Minutes(readAfter) - wxTimeSpan::Hours(hoursBehind));
        EXPECT_TRUE(Run(logger.Setup(), false)) << Joined(ui);
        m_RdTime.reset();
        TRead read{ReadBack(LogX()), KeptRecords()};
        // The first cell is the computer's time of the keeping.
        for (wxArrayString& line : read.kept)
            line.RemoveAt(0);
        const std::vector<int> numbers = ui.ShownNumbers();
        read.notes = int(std::count(numbers.begin(), numbers.end(), 176));
        return read;
    };
    const struct {
        const char* tz;
        long hours;
    } zones[] = {{"Europe/Berlin", 2}, {"Europe/Athens", 3}};
    for (const auto& zone : zones)
        for (long pause : {30L, 45L, 60L, 90L})
            for (long readAfter : {1L, 10L, 25L}) {
                // 21 records after the cut; besides, as many as let the cut begin within
                // 20 minutes of the computer's time.
                std::vector<int> afters{21};
                for (int after = 2; after < 21; ++after)
                    if (std::abs(60 * zone.hours - readAfter - pause - 15 * (after - 1)) <= 20)
                        afters.push_back(after);
                for (int after : afters) {
                    SCOPED_TRACE(std::string(zone.tz) + ", a pause of " + std::to_string(pause) + " minutes, " +
                                 std::to_string(after) + " records after it, read " + std::to_string(readAfter) +
                                 " minutes after the last record");
                    const TRead local = ReadIn(zone.tz, pause, after, readAfter, 0);
                    const TRead utc = ReadIn("UTC", pause, after, readAfter, zone.hours);
                    EXPECT_EQ(local.stored.size(), size_t(65 + after));
                    EXPECT_EQ(local.notes, 0);
                    EXPECT_EQ(utc.notes, 1);
                    if (pause > 60 && after < 21) {
                        // A cut of more than an hour at the computer's time: the card cannot
                        // tell it from a clock set ahead beside a logger on UTC (the
                        // README's account of the read-out on UTC). Nothing is lost.
                        EXPECT_EQ(utc.stored.size() + utc.kept.size(), size_t(65 + after));
                        continue;
                    }
                    EXPECT_EQ(utc.stored, local.stored);
                    EXPECT_EQ(utc.kept, local.kept);
                }
            }
}

// Cards whose own stamps show a clock set right, read by a computer on UTC beside a
// logger on UTC (as on a computer on the logger's zone), and beside a logger on Central
// European summer time (no worse). A clock 5 hours ahead from the card's first record,
// set right (the first record after it a glitch, or not), read 5 minutes or an hour
// after the newest; a clock 2 or 3 hours ahead for an episode between right records,
// read 35 or 65 minutes after the newest; a clock 5 hours ahead for 10 records between
// right ones, set right with a glitch first, read 5 minutes after the newest and after
// six more; records every 10 minutes, in one file or a file at each clock change. Each
// read as the automatic read-out does, asking nothing. On UTC the newest stamps of an
// episode ahead in a file of its own seemed those of a logger hours east: they were
// stored as right and the right records after them kept. A glitch first in the file
// after such an episode widened the hole it filled by an interval.
TEST_F(ReadOutRavenClock, ACardShowingAClockSetRightReadsOnUtcAsOnTheLoggersZone)
{
    struct TSegment {
        int count;
        int aheadHours;
        bool glitchFirst = false;
        bool missingFirst = false;   // the first record lost
    };
    // The numbers of the records stored and of those kept, in ranges.
    const auto Ranges = [](std::vector<int> numbers) {
        std::sort(numbers.begin(), numbers.end());
        std::string out;
        for (size_t j = 0; j < numbers.size(); ++j) {
            size_t end = j;
            while (end + 1 < numbers.size() && numbers[end + 1] == numbers[end] + 1)
                ++end;
            out += " " + std::to_string(numbers[j]) + (end > j ? "-" + std::to_string(numbers[end]) : "");
            j = end;
        }
        return out;
    };
    struct TRead {
        std::string text;
        int wrongStored = 0, rightNotStored = 0;
    };
    // The segments' records from 2 July 2024 04:00 on, read readAfter minutes after the
    // last, local time, by a computer hoursBehind behind; with reads, once after each
    // count of records made (the card cleared as the read-out says). Read as the
    // automatic read-out does: nothing asked, every file read.
    const auto ReadIn = [&](const char* tz, const std::vector<TSegment>& segments, bool filePerSegment,
                            long readAfter, long hoursBehind, std::vector<int> reads = {}) {
        TTimeZoneScope scope(tz);
        const wxDateTime start = At(2, 7, 4, 0).GetDateTime();
        std::vector<std::vector<TStamped>> files;
        std::vector<bool> right;   // per record, whether stamped right
        int number = 0;
        for (const TSegment& s : segments) {
            if (files.empty() || filePerSegment)
                files.emplace_back();
            for (int k = 0; k < s.count; ++k, ++number) {
                right.push_back(s.aheadHours == 0 && !(k == 0 && (s.glitchFirst || s.missingFirst)));
                if (k == 0 && s.missingFirst)
                    continue;
                files.back().emplace_back(k == 0 && s.glitchFirst
                                              ? wxDateTime(1, wxDateTime::Jan, 2099)
                                              : start + wxTimeSpan::Minutes(10L * number + 60L * s.aheadHours),
                                          number);
            }
        }
        if (reads.empty())
            reads.push_back(number);
        ForgetRecords();
        int cleared = 0;
        for (int made : reads) {
            std::vector<std::vector<TStamped>> held;
            for (const auto& file : files) {
                std::vector<TStamped> part;
                for (const TStamped& r : file)
                    if (cleared <= r.second && r.second < made)
                        part.push_back(r);
                if (!part.empty())
                    held.push_back(part);
            }
            TRavenLogger logger(waySd, ScenarioOf(held));
            CScriptedInteraction ui;
            TInteractionScope interaction(ui);
            m_RdTime.emplace();
            m_RdTime->Set(start + wxTimeSpan::Minutes(10L * (made - 1) + readAfter) -
                          wxTimeSpan::Hours(hoursBehind));
            EXPECT_TRUE(Run(logger.Setup(), true)) << tz << ", read after " << made << ": " << wxJoin(m_Msgs, '\n');
            m_RdTime.reset();
            EXPECT_FALSE(wxJoin(m_Msgs, '\n').Contains("abgebrochen")) << wxJoin(m_Msgs, '\n');
            EXPECT_TRUE(ui.Asked().empty());
            if (logger.Cleared())
                cleared = made;
        }
        std::vector<int> stored;
        TRead read;
        for (const TPoint& p : ReadBack(LogX())) {
            stored.push_back(p.number);
            read.wrongStored += !right[size_t(p.number)];
        }
        read.rightNotStored = int(std::count(right.begin(), right.end(), true)) - int(stored.size()) + read.wrongStored;
        // Per message, the numbers kept (the first value, in tenths).
        std::map<std::string, std::vector<int>> kept;
        for (const wxArrayString& line : KeptRecords())
            kept[line[3].utf8_string()].push_back(int(std::lround(10 * wxAtof(line[4]))));
        read.text = "stored" + Ranges(stored);
        for (const auto& [message, numbers] : kept)
            read.text += "; kept as " + message + Ranges(numbers);
        return read;
    };
    const auto Compare = [&](const std::vector<TSegment>& segments, bool filePerSegment, long readAfter,
                             const std::vector<int>& reads = {}) {
        const TRead berlin = ReadIn("Europe/Berlin", segments, filePerSegment, readAfter, 0, reads);
        EXPECT_EQ(ReadIn("UTC", segments, filePerSegment, readAfter, 0, reads).text, berlin.text) << "logger on UTC";
        // Beside a logger on Berlin time, where a Berlin computer stores records stamped
        // ahead, the read-out on UTC may keep them: no worse.
        const TRead onUtc = ReadIn("UTC", segments, filePerSegment, readAfter, 2, reads);
        EXPECT_LE(onUtc.wrongStored, berlin.wrongStored) << onUtc.text << " against " << berlin.text;
        EXPECT_LE(onUtc.rightNotStored, berlin.rightNotStored) << onUtc.text << " against " << berlin.text;
    };
    for (bool filePerSegment : {false, true})
        for (long readAfter : {5L, 60L})
            for (int right : {20, 26})
                for (bool glitch : {false, true}) {
                    SCOPED_TRACE(std::string("5 h ahead, then ") + std::to_string(right) + " right records" +
                                 (glitch ? ", the first a glitch" : "") + (filePerSegment ? ", a file each" : "") +
                                 ", read " + std::to_string(readAfter) + " minutes after the last");
                    const std::vector<TSegment> segments{{20, 5}, {right, 0, glitch}};
                    if (filePerSegment) {
                        // A file each: the right file ending at the read-out tells a logger on
                        // UTC, its first record a glitch or not. Read an hour later, the card
                        // cannot tell that clock from a logger an hour east, stopped since, nor
                        // a Berlin logger on UTC from one hours east (the README's account of
                        // the read-out on UTC).
                        if (readAfter == 5) {
                            EXPECT_EQ(ReadIn("UTC", segments, true, readAfter, 0).text,
                                      ReadIn("Europe/Berlin", segments, true, readAfter, 0).text);
                        }
                        continue;
                    }
                    Compare(segments, filePerSegment, readAfter);
                }
    {
        SCOPED_TRACE("5 h ahead for 10 records between right ones, the first right one after them a glitch, a file "
                     "each, read 5 minutes after the last and again after six more");
        Compare({{10, 0}, {10, 5}, {26, 0, true}}, true, 5, {40, 46});
    }
    for (bool filePerSegment : {false, true})
        for (long readAfter : {35L, 65L})
            for (int hours : {2, 3})
                for (int ahead : {8, 15})
                    for (int after : {8, 14}) {
                        SCOPED_TRACE(std::to_string(ahead) + " records " + std::to_string(hours) + " h ahead, then " +
                                     std::to_string(after) + " right" + (filePerSegment ? ", a file each" : "") +
                                     ", read " + std::to_string(readAfter) + " minutes after the last");
                        Compare({{30, 0}, {ahead, hours}, {after, 0}}, filePerSegment, readAfter);
                    }
}

// Cards where no clock was ever more than an hour off: a clock 45 minutes ahead for
// records 20 to 24, then set right; besides, a logger or a computer minutes apart. 60
// records every 10 minutes, a file at each clock change, read a few minutes after the
// last. The right records are stored as the overlap rule stores them (those that the
// records ahead overlap are kept), none is called ahead.
TEST_F(ReadOutRavenClock, ClocksMinutesOffStoreTheRightRecords)
{
    const auto Min = [](long m) { return wxTimeSpan::Minutes(m); };
    struct TCase {
        const char* name;
        std::function<void(THistory&)> make;
        long readAfter;       // minutes after the last record
        long computerBehind;  // minutes
        size_t minAll;        // of all 60 stored
    } cases[] = {
        {"the last file 7 minutes fast", [&](THistory& h) { h.File(20).File(5, Min(45)).File(30).File(5, Min(7)); },
         3, 0, 0},
        {"the computer 7 minutes behind", [&](THistory& h) { h.File(20).File(5, Min(45)).File(35); }, 5, 7, 0},
        {"a clock 5 minutes fast throughout",
         [&](THistory& h) { h.File(20, Min(5)).File(5, Min(50)).File(35, Min(5)); }, 3, 0, 50},
    };
    for (TWay way : {wayHttp, waySd}) {
        for (const TCase& c : cases) {
            SCOPED_TRACE(wxString(WayName(way)) + ", " + c.name);
            ForgetRecords();
            THistory history(At(2, 5, 0, 0));
            c.make(history);
            TDatumUhrzeit at, computer;
            at.Set(history.Now().GetDateTime() - Min(10 - c.readAfter));
            computer.Set(at.GetDateTime() - Min(c.computerBehind));
            TReadings readings(history, way, TSetupData::resetAuto);
            CScriptedInteraction ui;
            TInteractionScope scope(ui);
            m_RdTime = computer;
            EXPECT_TRUE(readings.At(at, [&](const TSetupData& setup) { return Run(setup, false); })) << Joined(ui);
            m_RdTime.reset();
            const std::vector<TPoint> stored = ReadBack(LogX());
            int right = 0;
            for (const TPoint& p : stored)
                right += p.number >= 0 && (p.number < 20 || p.number > 24);
            EXPECT_GE(right, 45) << Joined(ui);
            EXPECT_GE(stored.size(), c.minAll) << Joined(ui);
            EXPECT_LE(CountIn(ui, 173), 5) << Joined(ui);
            EXPECT_EQ(CountIn(ui, 171), 0) << Joined(ui);
        }
    }
}

// A card not cleared between read-outs: the records an earlier read-out left on the
// logger, or that a clock fallen back added to a file read before, are stored or kept
// by a later one, whatever the names of the files around them; none is both, and the
// last read-out clears the card (or, never to be cleared, leaves none unread). Read at
// the true times given, by a computer minutes behind.
TEST_F(ReadOutRavenClock, RecordsLeftOnTheLoggerAreStoredOrKeptLater)
{
    const wxDateTime y2000(1, wxDateTime::Jan, 2000), y2099(1, wxDateTime::Jan, 2099);
    const auto Right = [](const wxDateTime& truth, int) { return truth; };
    const auto Ahead = [](long minutes) {
        return [=](const wxDateTime& truth, int) { return truth + wxTimeSpan::Minutes(minutes); };
    };
    const auto Glitch = [&](const wxDateTime&, int) { return y2099; };
    const auto FellBack = [&](int records) {
        return [=](const wxDateTime& truth, int k) { return k < records ? y2000 + wxTimeSpan::Minutes(10L * k) : truth; };
    };
    struct TRead {
        int after;            // read after this record was made, ...
        long minutesLater;    // ... these minutes later
        long computerBehind;  // minutes
    };
    struct TCase {
        const char* name;
        std::function<void(THistory&)> make;
        std::vector<TRead> reads;
        int mode = TSetupData::resetAuto;
    } cases[] = {
        // A clock a day ahead for one record names its file after the next file began;
        // read a day and a half later, the next file's records stamped 333 minutes ahead
        // at its end wait on the logger. The read-out 8 minutes later took the day of
        // the file a day ahead for the day up to which every file was read.
        {"a file a day ahead named after the next one began",
         [&](THistory& h) {
             h.File(10).File(1, wxTimeSpan::Hours(24)).Stamped(5, Right).More(1, Glitch);
             h.Off(wxTimeSpan::Hours(38)).More(10, Right).More(36, Ahead(333));
             h.File(4, wxTimeSpan::Minutes(333)).File(10);
         },
         {{16, 38 * 60, 0}, {66, 5, 0}, {66, 13, 0}, {76, 5, 0}}},
        // A file begun by a clock fallen back to 2000, named as a file stored before, set
        // right within it, after a file of the day before the stored data: its last
        // records lie after the computer's time, and the read-out a minute later took the
        // file for one read before.
        {"a file of a clock fallen back, its last records after the computer's time",
         [&](THistory& h) {
             h.Off(wxTimeSpan::Hours(20)).Stamped(8, FellBack(3)).File(3).Stamped(20, FellBack(5));
             h.File(3, wxTimeSpan::Minutes(518)).File(10);
         },
         {{7, 3, 0}, {33, 5, 82}, {33, 6, 82}, {43, 5, 0}}},
        // A clock fallen back to 2000 appends a record to the file of that name that an
        // earlier read-out read (a glitch to 2099 held the card then), before the file of
        // the day before the stored data.
        {"a record appended to a file read before",
         [&](THistory& h) {
             h.Off(wxTimeSpan::Hours(20)).Stamped(11, FellBack(3)).File(30).More(1, Glitch).File(5);
             h.AppendFallenBack(0, 1, y2000).File(10);
         },
         {{41, 3, 0}, {57, 5, 0}}},
        {"a record appended to a file read before, a card never cleared",
         [&](THistory& h) {
             h.Off(wxTimeSpan::Hours(20)).Stamped(11, FellBack(3)).File(30).File(5);
             h.AppendFallenBack(0, 1, y2000).File(10);
         },
         {{40, 3, 0}, {56, 5, 0}},
         TSetupData::resetNiemals},
    };
    TTimeZoneScope zone("Europe/Berlin");
    for (TWay way : {wayHttp, waySd}) {
        for (const TCase& c : cases) {
            SCOPED_TRACE(wxString(WayName(way)) + ", " + c.name);
            ForgetRecords();
            THistory history(At(2, 5, 0, 0));
            c.make(history);
            TReadings readings(history, way, c.mode);
            TDatumUhrzeit at;
            for (const TRead& r : c.reads) {
                CScriptedInteraction ui;
                TInteractionScope scope(ui);
                ui.OnQuestion(CZeitraumQuestion::KindName, [](CQuestion&) { return true; });
                at.Set(history.TruthOf(r.after).GetDateTime() + wxTimeSpan::Minutes(r.minutesLater));
                m_RdTime.emplace();
                m_RdTime->Set(at.GetDateTime() - wxTimeSpan::Minutes(r.computerBehind));
                const bool ok = readings.At(at, [&](const TSetupData& setup) { return Run(setup, false); });
                m_RdTime.reset();
                EXPECT_TRUE(ok || m_Ro->m_bNoNewData) << Joined(ui);
            }
            // The last read-out cleared the card, as the setup says: what it held is in
            // the day files or kept.
            EXPECT_EQ(readings.ClearedAt() == at, c.mode == TSetupData::resetAuto);
            std::vector<int> all;
            for (const TPoint& p : ReadBack(LogX()))
                all.push_back(p.number);
            for (const wxArrayString& line : KeptRecords())
                all.push_back(int(std::lround(10 * wxAtof(line[4]))));
            std::sort(all.begin(), all.end());
            EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end()) << "a record stored and kept";
            all.erase(std::unique(all.begin(), all.end()), all.end());
            EXPECT_EQ(all, history.MadeBefore(at));
        }
    }
}

// Clocks set wrong by hours and set right: none of their records is stored, every right
// one is, read twice. Two clocks on one card (1 h and 3 h ahead, ten records each), and
// three (besides, 30 minutes ahead); a clock 5 hours ahead for ten records, set right
// with a glitch as the first record after the step.
TEST_F(ReadOutRavenClock, ClocksSetRightByHoursStoreNoneOfTheirRecords)
{
    const wxDateTime y2099(1, wxDateTime::Jan, 2099);
    struct TCase {
        const char* name;
        std::function<void(THistory&)> make;
        int firstWrong, endWrong;   // the records of the clock hours ahead
        std::vector<int> storedWrong = {};   // of those, stored all the same
    } cases[] = {
        {"two clocks set right",
         [&](THistory& h) {
             h.File(10).File(10, wxTimeSpan::Hours(1)).File(10).File(10, wxTimeSpan::Hours(3)).File(10);
             h.File(10).File(10);
         },
         30, 40},
        // With a third clock, 30 minutes ahead, the runs of the 3 h clock and of that one
        // both exactly fill the hole of the card's time before the right file that ends at
        // the read-out, and the card cannot tell which was made there: all but the first
        // two of the 3 h clock's records are stored. The holes refused such a run into a
        // file at the read-out till that refusal was left out, as on the histories it
        // cost more than it gave (ravenorder.h).
        {"three clocks set right",
         [&](THistory& h) {
             h.File(10).File(10, wxTimeSpan::Hours(1)).File(10).File(10, wxTimeSpan::Hours(3)).File(10);
             h.File(10, wxTimeSpan::Minutes(30)).File(10);
         },
         30, 40, {32, 33, 34, 35, 36, 37, 38, 39}},
        {"5 h ahead, a glitch first after the step",
         [&](THistory& h) { h.File(10).File(10, wxTimeSpan::Hours(5)).Glitch(20, y2099); }, 10, 20},
    };
    for (TWay way : {wayHttp, waySd}) {
        for (const TCase& c : cases) {
            SCOPED_TRACE(wxString(WayName(way)) + ", " + c.name);
            ForgetRecords();
            THistory history(At(2, 5, 0, 0));
            c.make(history);
            TReadings readings(history, way, TSetupData::resetAuto);
            CScriptedInteraction ui;
            TInteractionScope scope(ui);
            TDatumUhrzeit at;
            at.Set(history.Now().GetDateTime() - wxTimeSpan::Minutes(5));
            EXPECT_TRUE(ReadAt(readings, at, ui)) << Joined(ui);
            const std::vector<TPoint> stored = ReadBack(LogX());
            std::vector<int> storedWrong;
            for (const TPoint& p : stored)
                if (c.firstWrong <= p.number && p.number < c.endWrong)
                    storedWrong.push_back(p.number);
            EXPECT_EQ(storedWrong, c.storedWrong) << Joined(ui);
            if (c.firstWrong == 10) {
                EXPECT_EQ(Missing(history.RightUpTo(at), stored), std::vector<TPoint>()) << Joined(ui);
            }
        }
    }
}

} // namespace


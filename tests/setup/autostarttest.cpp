/*
 * Builds the fixtures of the automatic read-out tests: two simulated loggers that each hand out a
 * TSetupData aimed at their local port, a temporary data folder with customers and settings, and a
 * way to run the program as a child process. TAutostartData keeps two temporary folders: one is
 * the data folder that m_Cfg names, the other is the child's home. Each StartProgram stores m_Cfg
 * as "Dabrel.xml" in that home's configuration folder, so Cfg(), SetExport and SwitchOnReadOut
 * must be called before the program starts. After the run, Protocol, StoredZeitp, CsvFiles and
 * ExportAll read back what the program left in the data folder.
 */
#include "autostarttest.h"

#include "bezeichnungen.h"
#include "exportcsv.h"
#include "kunden.h"
#include "logfilename.h"
#include "readouttest.h"
#include "setupfile.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include <sstream>

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// The process environment, copied in StartProgram so the child inherits everything but the
// variables replaced or dropped there.
extern char** environ;

namespace {

// The simulator's scenario lines for the default Stork; only devices, mode and port have to agree
// with Setup() below.
const char StorkScenario[] = "logger = stork\nmode = dl\ndevices = 128\ncounter.first = 500\ncounter.step = 6\n"
                             "clock = 2024-03-30 23:58:00\ndev1.ana = 9:215+1\nrecords = 20\n";

// Builds the Raven scenario as JSON: two devices and one file of five records, each with one value
// per listed channel (three in all).
std::string RavenScenario()
{
    std::ostringstream s;
    s << R"({"kind": "Raven", "sd_kind": "SDNova", "devices": [
          {"source": "C", "node": 1, "set": 1, "type": 128, "values": [
            {"channel": 0, "unit": 1, "size": 2, "name": "T1"}]},
          {"source": 0, "node": 2, "set": 1, "type": 146, "values": [
            {"channel": 0, "unit": 21, "size": 4, "name": "Brenner"},
            {"channel": 260, "unit": 78, "size": 1, "name": "Klappe"}]}],
        "files": [{"records": [)";
    // Record k gets a time from its index, e.g. k = 3 gives "2024-05-02 00:01:00" with values 3,
    // 1003 and 1, so the records cross midnight after k = 1.
    for (int k = 0; k < 5; ++k)
        s << (k ? "," : "") << R"({"time": "2024-05-0)" << (k < 2 ? "1 23:5" : "2 00:0") << (k < 2 ? 8 + k : k - 2)
          << R"(:00", "values": [)" << k << ',' << 1000 + k << ',' << k % 2 << "]}";
    // Closes the records array, the file, the files array and the object; "faults" stays empty.
    s << "]}], \"faults\": {}}";
    return s.str();
}

} // namespace

TAutostartStork::TAutostartStork() : m_Sim(StorkScenario)
{
}

TAutostartStork::TAutostartStork(const std::string& scenario) : m_Sim(scenario)
{
}

// Points the program at the simulator over Ethernet on localhost, with the port the simulator
// listens on, one device and DL mode as the scenario has them.
TSetupData TAutostartStork::Setup() const
{
    TSetupData setup;
    setup.SetLogger(TSetupData::lgrStork);
    setup.SetInterface(TSetupData::ifEthernet);
    setup.SetIP("127.0.0.1");
    setup.SetPort(m_Sim.Port());
    setup.SetLogMode(TSetupData::logDL);
    setup.SetAnzDev(1);
    setup.SetDevID(0, 128);
    // Never resetting the logger keeps the simulator's records in place between runs.
    setup.SetLoggerResetMode(TSetupData::resetNiemals);
    return setup;
}

TAutostartRaven::TAutostartRaven() : m_Scenario(RavenScenario()), m_Device(m_Scenario)
{
}

// The device IDs and value counts match the two devices of RavenScenario, so the program reads the
// records as the scenario lays them out.
TSetupData TAutostartRaven::Setup() const
{
    TSetupData setup;
    setup.SetLogger(TSetupData::lgrRaven);
    setup.SetInterface(TSetupData::ifEthernet);
    setup.SetIP("127.0.0.1");
    // Setup() is const, so the port is taken through a non-const view of the device to reach
    // Peer().
    setup.SetHttpPort(const_cast<TRavenDevice&>(m_Device).Peer().Port());
    setup.SetAnzDev(2);
    setup.SetDevID(0, 128);
    setup.SetDevID(1, 146);
    setup.SetAnzMwAna(1, 1);
    setup.SetAnzMwDig(1, 5);
    setup.SetLoggerResetMode(TSetupData::resetNiemals);
    return setup;
}

TAutostartData::TAutostartData()
{
    // The data folder the program will use is the test's temporary one, so each test starts on an
    // empty folder.
    m_Cfg.SetDataDir(m_Dir.Path());
    // A data folder the program has run on: the own customer's "LogX" marks the current
    // format, so the start-up does not stop to offer a conversion.
    wxFileName::Mkdir(GetKundeLogXDir(m_Dir.Path(), wxString()), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
}

// Creates the customer folder even when setup is null, for tests of customers without a setup
// file.
void TAutostartData::AddKunde(const wxString& name, const TSetupData* setup)
{
    const wxString dir = GetKundeDir(m_Dir.Path(), name);
    wxFileName::Mkdir(dir, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    if (!setup)
        return;
    TSetupFile file;
    file.m_SetupData = *setup;
    // ASSERT_TRUE inside a void method returns from this method only; the calling test goes on
    // unless it checks HasFatalFailure.
    ASSERT_TRUE(file.Store(wxFileName(dir, "Setup.xml").GetFullPath()));
}

// Writes the language file into the same configuration folder that StartProgram later fills, so
// the child reads it at start-up.
void TAutostartData::SetLanguage(const char* code)
{
    const wxString cfgDir = m_Home.File("config/Quaver Regeltechnik/Dabrel");
    wxFileName::Mkdir(cfgDir, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    // code goes into the attribute unescaped, so it must hold no quote or angle bracket.
    const std::string xml = std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                        "<Dabrel_Lang format=\"1\"><Sprache LangID=\"") +
                            code + "\"/></Dabrel_Lang>\n";
    WriteBytes(cfgDir + "/Lang.xml", std::vector<uint8_t>(xml.begin(), xml.end()));
}

// Reads the current autostart settings and changes only the export fields, unlike SwitchOnReadOut,
// which starts from default settings.
void TAutostartData::SetExport(bool on, int type)
{
    TAutostartCfgData cfg = m_Cfg.GetAutostartCfg();
    cfg.m_bExportCsv = on;
    cfg.SetExportCsvType(type);
    m_Cfg.SetAutostartCfg(cfg);
}

// A fresh TAutostartCfgData drops whatever autostart settings m_Cfg held before.
void TAutostartData::SwitchOnReadOut(bool exportCsv, std::initializer_list<const char*> kunden)
{
    TAutostartCfgData cfg;
    cfg.m_bLoggerAuslesen = true;
    cfg.m_bExportCsv = exportCsv;
    for (const char* name : kunden)
        cfg.m_Kunden.Add(wxString::FromUTF8(name));
    m_Cfg.SetAutostartCfg(cfg);
}

// The protocol file lives in the data folder; a missing file means the program never wrote one.
std::string TAutostartData::Protocol() const
{
    const wxString path = wxFileName(m_Dir.Path(), "Autostarts.txt").GetFullPath();
    if (!wxFileExists(path))
        return std::string();
    const std::vector<uint8_t> bytes = ReadBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

// Counts one per frame that ForEachStoredFrame reports across the customer's log folder, ignoring
// time and values.
size_t TAutostartData::StoredZeitp(const wxString& kunde) const
{
    size_t n = 0;
    ForEachStoredFrame(GetKundeLogXDir(m_Dir.Path(), kunde),
                       [&](const TDatumUhrzeit&, const std::vector<TMesswerte>&) { ++n; });
    return n;
}

// A missing csv folder gives an empty list rather than an error.
wxArrayString TAutostartData::CsvFiles(const wxString& kunde) const
{
    wxArrayString files;
    const wxString dir = GetKundeCsvDir(m_Dir.Path(), kunde);
    if (wxDirExists(dir))
        wxDir::GetAllFiles(dir, &files, wxEmptyString, wxDIR_FILES);
    for (wxString& f : files)
        f = wxFileName(f).GetFullName();
    // Sorting makes the result comparable to a fixed list whatever order the directory listing
    // returns.
    files.Sort();
    return files;
}

// Exports every day file listed in the customer's log folder into a temporary file and returns its
// bytes, as a reference to compare with what the program exported.
std::vector<uint8_t> TAutostartData::ExportAll(const wxString& kunde, int type) const
{
    TSetupFile setup;
    // Load returns 0 on success; on failure the export below still runs, with default setup data.
    EXPECT_EQ(setup.Load(wxFileName(GetKundeDir(m_Dir.Path(), kunde), "Setup.xml").GetFullPath()), 0);
    CLogFileList list;
    list.Init(GetKundeLogXDir(m_Dir.Path(), kunde));
    std::vector<TDatum> dates;
    for (int i = 0; i < list.GetAnzFiles(); ++i)
        dates.push_back(list.GetDatum(i));
    TTempDir tmp;
    const wxString path = tmp.File("all.csv");
    // The third argument true makes the exporter silent, and nullptr gives it no message list, so
    // failures show only in its return value.
    ExportCsv exporter(nullptr, m_Dir.Path(), true, nullptr);
    // No start time, so every frame of every date is exported; the progress callback does nothing.
    EXPECT_TRUE(exporter.ExportLogs(dates, nullptr, kunde, setup.m_SetupData, setup.m_Bezeichnungen, path, type,
                                    nullptr, [](void*, int, int) {}));
    return ReadBytes(path);
}

// Converts UTF-8 literals so tests can compare with wxArrayString results such as CsvFiles.
wxArrayString Names(std::initializer_list<const char*> names)
{
    wxArrayString a;
    for (const char* n : names)
        a.Add(wxString::FromUTF8(n));
    return a;
}

// Writes zero-byte files under the names the program expects, for tests that only need dates to
// exist.
void MakeDayFiles(const wxString& logFolder, const std::vector<TDatum>& dates)
{
    for (const TDatum& d : dates) {
        CLogFileName name;
        name.Set(logFolder, d);
        // The day file's folder is created first, since WriteBytes would otherwise fail on a
        // missing folder.
        wxFileName::Mkdir(wxFileName(name.GetFullPath()).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        WriteBytes(name.GetFullPath(), {});
    }
}

std::string Stamp(const TDatumUhrzeit& t)
{
    return (t.Datum().StrIso() + " " + t.Uhrzeit().Str(2)).utf8_string();
}

// StartProgram and WaitProgram in one call; a failed start reaches WaitProgram as -1 and returns
// -1 at once.
int TAutostartData::RunProgram(const std::string& path, const std::vector<std::string>& args, bool display,
                               int timeoutMs)
{
    return WaitProgram(StartProgram(path, args, display), timeoutMs);
}

// Stores the settings, builds the child's environment and argument list, and spawns it with
// standard error sent to a file in the test's home.
pid_t TAutostartData::StartProgram(const std::string& path, const std::vector<std::string>& args, bool display,
                                   const std::string& errName)
{
    const wxString cfgDir = m_Home.File("config/Quaver Regeltechnik/Dabrel");
    wxFileName::Mkdir(cfgDir, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    // The settings are stored before the spawn, so a later change to Cfg() affects only the next
    // start.
    EXPECT_TRUE(m_Cfg.Store(cfgDir + "/Dabrel.xml"));

    std::vector<std::string> env;
    // Drops the inherited HOME and XDG_CONFIG_HOME, so the child finds its configuration only
    // under the test's home, not the user's.
    for (char** e = environ; *e; ++e) {
        const std::string var(*e);
        const std::string name = var.substr(0, var.find('='));
        // Without display both X11 and Wayland variables go, so a toolkit in the child finds no
        // display to connect to.
        if (name == "XDG_CONFIG_HOME" || name == "HOME" || (!display && (name == "DISPLAY" || name == "WAYLAND_DISPLAY")))
            continue;
        env.push_back(var);
    }
    env.push_back("XDG_CONFIG_HOME=" + m_Home.File("config").utf8_string());
    env.push_back("HOME=" + m_Home.Path().utf8_string());
    std::vector<std::string> argv{path};
    argv.insert(argv.end(), args.begin(), args.end());
    // The char* arrays point into argv and env, which stay alive until posix_spawn has copied
    // them; both end with the null that exec requires.
    std::vector<char*> cargv, cenv;
    for (std::string& a : argv)
        cargv.push_back(a.data());
    cargv.push_back(nullptr);
    for (std::string& e : env)
        cenv.push_back(e.data());
    cenv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string errPath = m_Home.File(errName).utf8_string();
    // Descriptor 2 is reopened in the child to errPath, truncated each run, so ProgramErr sees
    // only this run's output.
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = -1;
    // posix_spawn does not search PATH, so path must name the executable itself.
    const int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, cargv.data(), cenv.data());
    posix_spawn_file_actions_destroy(&actions);
    // pid stays -1 when spawning failed.
    return spawned == 0 ? pid : -1;
}

// Polls every 20 ms rather than blocking, so a hung child can be killed after timeoutMs; with
// 90000 that is about 4500 polls.
int TAutostartData::WaitProgram(pid_t pid, int timeoutMs)
{
    if (pid < 0)
        return -1;
    for (int waited = 0;; waited += 20) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        // With timeoutMs 0 the child gets one poll before it is killed.
        if (waited >= timeoutMs) {
            kill(pid, SIGKILL);
            // The blocking wait reaps the killed child, so it does not stay behind as a zombie.
            waitpid(pid, &status, 0);
            return -1;
        }
        usleep(20000);
    }
}

// Reads the file that StartProgram redirected standard error to, under errName in the test's home.
std::string TAutostartData::ProgramErr(const std::string& errName) const
{
    const std::vector<uint8_t> bytes = ReadBytes(m_Home.File(errName));
    return std::string(bytes.begin(), bytes.end());
}

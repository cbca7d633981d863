// Read-outs of a Raven through the command-line read-out (tools/readout), as the
// automatic read-out runs them: peak memory (the tool's maximum resident set) and wall
// time. The logger holds a file a day, a record a minute with four values.
//
//   ravenreadout_bench [--readout PROGRAM] [--days N,...] [--http-days N,...] [--kept N,...] [--keep]
//
// Per number of days of an SD-card copy (3, 365 and 1096 unless given): the first
// read-out of the card into an empty customer, then the daily read-out of the card never
// cleared (a day more on it). With --kept, per number of lines, the first read-out again
// into a customer whose "Ungespeichert.csv" holds that many lines of years before, its
// index built by a read-out before (nothing of the card is in it). Per number of days of
// the device on the network (60 unless given; ravensim.py on 127.0.0.1): the first
// read-out, and from the simulator's request log how many data files were requested more
// than once (none may be). --readout runs another build of the tool, to compare. Every
// read-out must end with exit code 0 (and a kept file unchanged): otherwise the bench
// says which and exits 1. RAVENREADOUT_BENCH_WRAP="valgrind --tool=callgrind ..." runs
// the first read-outs under a profiler, RAVENREADOUT_BENCH_CASE naming each (for
// --callgrind-out-file=...%q{RAVENREADOUT_BENCH_CASE}).
#include "processinit.h"
#include "childprocess.h"
#include "toolrun.h"
#include "kunden.h"
#include "setupfile.h"

#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/utils.h>
#include <wx/init.h>
#include <wx/log.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// The scenario of days files ending yesterday, a record a minute: a card of years all
// before the read-out.
bool WriteScenario(const wxString& path, int days)
{
    std::ostringstream s;
    s << R"({"kind": "Raven", "sd_kind": "SDNova", "devices": [
          {"source": "C", "node": 1, "set": 1, "type": 128, "values": [
            {"channel": 0, "unit": 1, "size": 2, "name": "T1", "base": 200, "step": 1},
            {"channel": 1, "unit": 1, "size": 2, "name": "T2", "base": 300, "step": 0}]},
          {"source": 0, "node": 2, "set": 1, "type": 146, "values": [
            {"channel": 0, "unit": 21, "size": 4, "name": "Brenner", "base": 0, "step": 1},
            {"channel": 260, "unit": 78, "size": 1, "name": "Klappe", "base": 0, "step": 0}]}],
        "files": [)";
    wxDateTime day = wxDateTime::Today() - wxDateSpan::Days(days + 1);
    for (int d = 0; d < days; ++d, day += wxDateSpan::Day())
        s << (d ? ",\n" : "") << R"({"start": ")" << day.Format("%Y-%m-%d 00:00:00").utf8_string()
          << R"(", "interval": 60, "count": 1440})";
    s << "]}";
    wxFFile f(path, "w");
    return f.IsOpened() && f.Write(wxString::FromUTF8(s.str())) && f.Close();
}

// The customer's setup: the SD-card copy sd, or the device on port.
bool WriteSetup(const wxString& kundeDir, const wxString& sd, int port = 0)
{
    TSetupFile setup;
    TSetupData& s = setup.m_SetupData;
    if (port > 0) {
        s.SetLogger(TSetupData::lgrRaven);
        s.SetInterface(TSetupData::ifEthernet);
        s.SetIP("127.0.0.1");
        s.SetHttpPort(port);
    } else {
        s.SetLogger(TSetupData::lgrRavenSd);
        s.SetInterface(TSetupData::ifSdCard);
        s.SetSdCardPath(sd);
    }
    s.SetAnzDev(2);
    s.SetDevID(0, 128);
    s.SetDevID(1, 146);
    s.SetAnzMwAna(1, 1);
    s.SetAnzMwDig(1, 5);
    s.SetLoggerResetMode(TSetupData::resetNiemals);
    return wxFileName::Mkdir(kundeDir, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL) && setup.Store(kundeDir + "/Setup.xml");
}

// The newest data file of the card (a file a day: the last day's).
wxString NewestFile(const wxString& sd)
{
    wxArrayString files;
    wxDir::GetAllFiles(sd + "/LOG", &files, "data_*.log");
    files.Sort();
    return files.IsEmpty() ? wxString() : files.Last();
}

// The data files in the simulator's request log: how many, how many more than once,
// and the requests of them.
struct TRequests {
    int files = 0;
    int twice = 0;
    int all = 0;
};

TRequests CountRequests(const wxString& log)
{
    std::map<std::string, int> count;
    wxFFile f(log, "r");
    wxString text;
    if (f.IsOpened())
        f.ReadAll(&text);
    for (const wxString& line : wxSplit(text, '\n'))
        if (line.Contains("/data_"))
            ++count[line.utf8_string()];
    TRequests r;
    for (const auto& [path, n] : count) {
        ++r.files;
        r.all += n;
        if (n > 1)
            ++r.twice;
    }
    return r;
}

// Lines of a kept file: a record a minute from 2001 on, as the read-out writes them.
bool WriteKeptLines(const wxString& path, long lines)
{
    FILE* f = std::fopen(path.fn_str(), "wb");
    if (!f)
        return false;
    std::fputs("\xEF\xBB\xBF" "Auslesen;Datum;Uhrzeit;Meldung;T1;T2;Brenner;D1;D2;D3;D4;D5\r\n", f);
    wxDateTime t(1, wxDateTime::Jan, 2001);
    char line[160];
    for (long i = 0; i < lines; ++i, t += wxTimeSpan::Minute()) {
        const int n = std::snprintf(line, sizeof line, "2004-06-01 06:00:00;%s;1.171;%d,%d;30,0;%ld;1;0;0;0;0\r\n",
                                    static_cast<const char*>(t.Format("%Y-%m-%d;%H:%M:%S").utf8_str()),
                                    20 + int(i % 50), int(i % 10), i);
        std::fwrite(line, 1, size_t(n), f);
    }
    return std::fclose(f) == 0;
}

long LinesIn(const wxString& path)
{
    FILE* f = std::fopen(path.fn_str(), "rb");
    if (!f)
        return -1;
    long n = 0;
    char buf[1 << 16];
    for (size_t got; (got = std::fread(buf, 1, sizeof buf, f)) > 0;)
        n += std::count(buf, buf + got, '\n');
    std::fclose(f);
    return n;
}

// The tool on a customer; under RAVENREADOUT_BENCH_WRAP where wrapped, as the case what.
TRun ReadOut(const std::string& readout, const wxString& dataDir, const wxString& kunde, bool wrapped,
             const std::string& what)
{
    std::vector<std::string> words;
    if (const char* wrap = std::getenv("RAVENREADOUT_BENCH_WRAP"); wrap && wrapped) {
        std::istringstream in(wrap);
        for (std::string w; in >> w;)
            words.push_back(w);
        wxSetEnv("RAVENREADOUT_BENCH_CASE", wxString::FromUTF8(what));
    }
    words.insert(words.end(), {readout, dataDir.utf8_string(), kunde.utf8_string()});
    return Spawn(words);
}

// A read-out that did not succeed, said loudly.
bool Failed(const TRun& run, const char* what, int days)
{
    if (run.rc == 0)
        return false;
    std::fprintf(stderr, "FAILED: %s of %d days ended with exit code %d\n", what, days, run.rc);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    InitProcessLocale();
    wxInitializer init;
    wxLog::EnableLogging(false);
    std::string readout = DABREL_READOUT;
    std::vector<int> dayCounts{3, 365, 1096}, httpDayCounts{60}, keptLines;
    bool keep = false;
    const auto DayList = [](const char* text) {
        std::vector<int> counts;
        std::istringstream in(text);
        for (std::string d; std::getline(in, d, ',');)
            if (std::atoi(d.c_str()) > 0)
                counts.push_back(std::atoi(d.c_str()));
        return counts;
    };
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--readout") == 0 && i + 1 < argc) {
            readout = argv[++i];
        } else if (std::strcmp(argv[i], "--days") == 0 && i + 1 < argc) {
            dayCounts = DayList(argv[++i]);
        } else if (std::strcmp(argv[i], "--http-days") == 0 && i + 1 < argc) {
            httpDayCounts = DayList(argv[++i]);
        } else if (std::strcmp(argv[i], "--kept") == 0 && i + 1 < argc) {
            keptLines = DayList(argv[++i]);
        } else if (std::strcmp(argv[i], "--keep") == 0) {
            keep = true;
        }
    }
    std::printf("Raven SD-card copy, a file a day, a record a minute, 4 values; tool %s\n", readout.c_str());
    int rc = 0;
    for (int days : dayCounts) {
        const wxString dir = wxFileName::CreateTempFileName("ravenbench");
        wxRemoveFile(dir);
        wxFileName::Mkdir(dir, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        const wxString sd = dir + "/sd";
        // A day more on the card than the first read-out finds: the daily read-out's.
        if (!WriteScenario(dir + "/scenario.json", days + 1) ||
            Spawn({"python3", DABREL_PEERS "/ravensim.py", "build", "--scenario", (dir + "/scenario.json").utf8_string(),
                   "--sd", sd.utf8_string()})
                    .rc != 0 ||
            !WriteSetup(GetKundeDir(dir + "/data", "Bench"), sd)) {
            std::fprintf(stderr, "cannot build the card of %d days\n", days);
            return 1;
        }
        const wxString newest = NewestFile(sd);
        wxRenameFile(newest, dir + "/newest.log");
        const TRun first = ReadOut(readout, dir + "/data", "Bench", true, "sd" + std::to_string(days));
        // The same card into a customer with a kept file whose index a read-out of a
        // small card built: the file and its index moved in (the index names the file).
        std::vector<std::pair<long, TRun>> keptRuns;
        for (const long lines : keptLines) {
            const wxString name = wxString::Format("Kept%ld", lines), prep = wxString::Format("Prep%ld", lines);
            const wxString kundeDir = GetKundeDir(dir + "/data", name), prepDir = GetKundeDir(dir + "/data", prep);
            if (!WriteSetup(kundeDir, sd) || !WriteSetup(prepDir, dir + "/small") ||
                !WriteKeptLines(prepDir + "/Ungespeichert.csv", lines)) {
                std::fprintf(stderr, "cannot write the kept file of %ld lines\n", lines);
                return 1;
            }
            if (!wxDirExists(dir + "/small") &&
                (!WriteScenario(dir + "/small.json", 1) ||
                 Spawn({"python3", DABREL_PEERS "/ravensim.py", "build", "--scenario",
                        (dir + "/small.json").utf8_string(), "--sd", (dir + "/small").utf8_string()})
                         .rc != 0)) {
                std::fprintf(stderr, "cannot build the small card\n");
                return 1;
            }
            const std::string what = "sd" + std::to_string(days) + "-kept" + std::to_string(lines);
            const TRun prepRun = ReadOut(readout, dir + "/data", prep, false, what);
            if (Failed(prepRun, "the read-out building the kept file's index", 1) ||
                !wxFileExists(prepDir + "/.Ungespeichert.csv.idx") ||
                !wxRenameFile(prepDir + "/Ungespeichert.csv", kundeDir + "/Ungespeichert.csv") ||
                !wxRenameFile(prepDir + "/.Ungespeichert.csv.idx", kundeDir + "/.Ungespeichert.csv.idx")) {
                std::fprintf(stderr, "FAILED: no index of the kept file of %ld lines\n", lines);
                return 1;
            }
            const long before = LinesIn(kundeDir + "/Ungespeichert.csv");
            keptRuns.emplace_back(lines, ReadOut(readout, dir + "/data", name, true, what));
            if (Failed(keptRuns.back().second, ("the first read-out beside a kept file of " + std::to_string(lines) +
                                                " lines").c_str(),
                       days))
                rc = 1;
            if (LinesIn(kundeDir + "/Ungespeichert.csv") != before) {
                std::fprintf(stderr, "FAILED: the kept file of %ld lines changed (%ld lines now)\n", lines,
                             LinesIn(kundeDir + "/Ungespeichert.csv"));
                rc = 1;
            }
        }
        wxRenameFile(dir + "/newest.log", newest);
        const TRun daily = ReadOut(readout, dir + "/data", "Bench", false, std::string());
        std::printf("%5d days: first read-out %6.2f s (cpu %5.2f s), %6.1f MB peak (exit %d); a day later, never "
                    "cleared %5.2f s (cpu %5.2f s), %5.1f MB peak (exit %d)\n",
                    days, first.seconds, first.cpuSeconds, first.maxRssKb / 1024.0, first.rc, daily.seconds,
                    daily.cpuSeconds, daily.maxRssKb / 1024.0, daily.rc);
        for (const auto& [lines, run] : keptRuns)
            std::printf("       beside a kept file of %ld lines: first read-out %6.2f s (cpu %5.2f s), %6.1f MB peak "
                        "(exit %d)\n",
                        lines, run.seconds, run.cpuSeconds, run.maxRssKb / 1024.0, run.rc);
        std::fflush(stdout);
        if (Failed(first, "the first read-out", days))
            rc = 1;
        if (Failed(daily, "the daily read-out", days))
            rc = 1;
        if (!keep)
            wxFileName::Rmdir(dir, wxPATH_RMDIR_RECURSIVE);
    }
    if (!httpDayCounts.empty())
        std::printf("Raven on the network (HTTP on 127.0.0.1), the same files\n");
    for (int days : httpDayCounts) {
        const wxString dir = wxFileName::CreateTempFileName("ravenbench");
        wxRemoveFile(dir);
        wxFileName::Mkdir(dir, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        // The tool's settings of its own: the device account is the default user with
        // this password.
        wxSetEnv("XDG_CONFIG_HOME", dir + "/config");
        wxSetEnv("DABREL_DEVICE_PASSWORD", "bench");
        if (!WriteScenario(dir + "/scenario.json", days)) {
            std::fprintf(stderr, "cannot write the scenario of %d days\n", days);
            return 1;
        }
        TRun first;
        {
            TChild peer({"python3", DABREL_PEERS "/ravensim.py", "serve", "--scenario",
                         (dir + "/scenario.json").utf8_string(), "--root", (dir + "/device").utf8_string(), "--auth",
                         "dabrel:bench", "--limit", "3600", "--request-log", (dir + "/requests.log").utf8_string()});
            // The simulator writes the card's files before it serves: minutes for years.
            const std::string ready = peer.Ok() ? peer.LineWith("READY", 600000) : std::string();
            const int port = ready.empty() ? 0 : std::atoi(ready.c_str() + 5);
            if (port == 0 || !WriteSetup(GetKundeDir(dir + "/data", "Bench"), wxString(), port)) {
                std::fprintf(stderr, "cannot serve the device of %d days\n", days);
                return 1;
            }
            // The device logs every request: read it away, or a card of years fills the pipe.
            peer.DrainInBackground();
            first = ReadOut(readout, dir + "/data", "Bench", true, "http" + std::to_string(days));
        }
        const TRequests requests = CountRequests(dir + "/requests.log");
        std::printf("%5d days: first read-out %6.2f s (cpu %5.2f s), %6.1f MB peak (exit %d); %d data files "
                    "requested, %d of them more than once, %d requests of them\n",
                    days, first.seconds, first.cpuSeconds, first.maxRssKb / 1024.0, first.rc, requests.files,
                    requests.twice, requests.all);
        if (requests.twice > 0) {
            std::fprintf(stderr, "FAILED: %d data files requested more than once\n", requests.twice);
            rc = 1;
        }
        std::fflush(stdout);
        if (Failed(first, "the first read-out over HTTP", days))
            rc = 1;
        if (!keep)
            wxFileName::Rmdir(dir, wxPATH_RMDIR_RECURSIVE);
    }
    if (rc != 0)
        std::fprintf(stderr, "FAILED: not every read-out succeeded, its figures tell nothing\n");
    return rc;
}

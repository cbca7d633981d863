// Read-outs of a Raven through the command-line read-out (tools/readout), as the
// automatic read-out runs them: peak memory (the tool's maximum resident set) and wall
// time. The logger holds a file a day, a record a minute with four values.
//
//   ravenreadout_bench [--readout PROGRAM] [--days N,...] [--http-days N,...] [--keep]
//
// Per number of days of an SD-card copy (3, 365 and 1096 unless given): the first
// read-out of the card into an empty customer, then the daily read-out of the card never
// cleared (a day more on it). Per number of days of the device on the network (60
// unless given; ravensim.py on 127.0.0.1): the first read-out, and from the simulator's
// request log how many data files were requested more than once (none may be).
// --readout runs another build of the tool, to compare.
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

} // namespace

int main(int argc, char** argv)
{
    InitProcessLocale();
    wxInitializer init;
    wxLog::EnableLogging(false);
    std::string readout = DABREL_READOUT;
    std::vector<int> dayCounts{3, 365, 1096}, httpDayCounts{60};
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
        const std::vector<std::string> args{readout, (dir + "/data").utf8_string(), "Bench"};
        const TRun first = Spawn(args);
        wxRenameFile(dir + "/newest.log", newest);
        const TRun daily = Spawn(args);
        std::printf("%5d days: first read-out %6.2f s (cpu %5.2f s), %6.1f MB peak (exit %d); a day later, never "
                    "cleared %5.2f s (cpu %5.2f s), %5.1f MB peak (exit %d)\n",
                    days, first.seconds, first.cpuSeconds, first.maxRssKb / 1024.0, first.rc, daily.seconds,
                    daily.cpuSeconds, daily.maxRssKb / 1024.0, daily.rc);
        std::fflush(stdout);
        if (first.rc != 0 || daily.rc != 0)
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
            first = Spawn({readout, (dir + "/data").utf8_string(), "Bench"});
        }
        const TRequests requests = CountRequests(dir + "/requests.log");
        std::printf("%5d days: first read-out %6.2f s (cpu %5.2f s), %6.1f MB peak (exit %d); %d data files "
                    "requested, %d of them more than once, %d requests of them\n",
                    days, first.seconds, first.cpuSeconds, first.maxRssKb / 1024.0, first.rc, requests.files,
                    requests.twice, requests.all);
        if (requests.twice > 0)
            rc = 1;
        std::fflush(stdout);
        if (first.rc != 0)
            rc = 1;
        if (!keep)
            wxFileName::Rmdir(dir, wxPATH_RMDIR_RECURSIVE);
    }
    return rc;
}

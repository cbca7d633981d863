// A portal read-out through the HTTPS test server: the time from starting the
// command-line read-out (tools/readout) to the first request the portal gets, which
// includes the program's start, its settings, the user-agent text and the TLS
// connection. Five runs, each a read-out into a new customer with the portal login
// stored; prints each and the median. A read-out that does not end with exit code 0 is
// said with its output, and the bench exits 1: it would time a failure.
//
//   portal_bench
#include "processinit.h"
#include "benchclock.h"
#include "childprocess.h"
#include "configportal.h"
#include "kunden.h"
#include "setupfile.h"

#include <wx/filename.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/utils.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

const std::string Peers = DABREL_PEERS;
constexpr const char* Domain = "portal.test";

} // namespace

int main()
{
    InitProcessLocale();
    wxInitializer init;
    wxLog::EnableLogging(false);

    const wxString tmp = wxFileName::CreateTempFileName("portalbench");
    wxRemoveFile(tmp);
    const std::string dir = tmp.utf8_string();
    wxFileName::Mkdir(tmp + "/root", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    int rc = 0;
    if (std::system(("'" + Peers + "/make-test-ca.sh' '" + dir + "' " + Domain).c_str()) != 0) {
        std::fprintf(stderr, "cannot make the test certificates\n");
        rc = 1;
    }
    TChild portal({"python3", Peers + "/ravensim.py", "--scenario", Peers + "/raven-scenario.json", "--portal", Domain,
                   "--root", dir + "/root", "--login", "kunde@example.com:geheim", "--tls", dir + "/server.pem",
                   dir + "/server.key"});
    const std::string ready = rc == 0 ? portal.LineWith("READY") : std::string();
    if (ready.empty()) {
        std::fprintf(stderr, "the portal did not start\n");
        rc = 1;
    }

    // The tool's settings of its own, with the login the portal takes.
    wxSetEnv("XDG_CONFIG_HOME", tmp + "/config");
    CConfigPortal login;
    login.SetUser("kunde@example.com");
    login.SetPassword("geheim");
    if (rc == 0 && !login.Store(GetPortalLoginFile())) {
        std::fprintf(stderr, "cannot store the portal login\n");
        rc = 1;
    }

    std::vector<double> firsts;
    if (rc == 0) {
        const std::string port = ready.substr(6);
        std::printf("Portal read-out through the HTTPS test server: start to first request\n");
        for (int run = 0; run < 5 && rc == 0; ++run) {
            // A customer of its own: each run reads the logger's data, as the first.
            const std::string kunde = "Bench" + std::to_string(run + 1);
            const wxString kundeDir = GetKundeDir(tmp + "/data", kunde);
            wxFileName::Mkdir(kundeDir, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
            TSetupFile setup;
            setup.m_SetupData.SetLogger(TSetupData::lgrRaven);
            setup.m_SetupData.SetInterface(TSetupData::ifWebportal);
            setup.m_SetupData.SetLgrSerNo("ABC123");
            setup.m_SetupData.SetLoggerResetMode(TSetupData::resetNiemals);
            // The devices of the scenario.
            setup.m_SetupData.SetAnzDev(3);
            setup.m_SetupData.SetDevID(0, 128);
            setup.m_SetupData.SetDevID(1, 146);
            setup.m_SetupData.SetDevID(2, 144);
            setup.m_SetupData.SetAnzMwAna(1, 1);
            setup.m_SetupData.SetAnzMwDig(1, 5);
            setup.m_SetupData.SetAnzMwAna(2, 1);
            setup.Store(kundeDir + "/Setup.xml");
            const auto start = TClock::now();
            TChild tool({DABREL_READOUT, dir + "/data", kunde, "--portal", std::string(Domain) + ":" + port, "--ca",
                         dir + "/ca.pem", "--resolve", std::string(Domain) + ":" + port + ":127.0.0.1", "--resolve",
                         "abc123." + std::string(Domain) + ":" + port + ":127.0.0.1"},
                        {"XDG_CONFIG_HOME=" + dir + "/config"});
            if (portal.LineWith("REQ").empty()) {
                std::fprintf(stderr, "no request came\n");
                rc = 1;
            }
            firsts.push_back(Seconds(start));
            const int exit = tool.Wait();
            portal.Drain();
            std::printf("  run %d: %.3f s\n", run + 1, firsts.back());
            if (exit != 0) {
                std::string out;
                for (std::string line; !(line = tool.LineWith("", 1000)).empty();)
                    out += "    " + line + "\n";
                std::fprintf(stderr, "FAILED: the read-out of run %d ended with exit code %d:\n%s", run + 1, exit,
                             out.c_str());
                rc = 1;
            }
        }
    }
    if (rc != 0)
        std::fprintf(stderr, "FAILED: the figures time a read-out that failed\n");
    else if (!firsts.empty()) {
        std::sort(firsts.begin(), firsts.end());
        std::printf("median %.3f s, best %.3f s (aim: under 0.2 s)\n", firsts[firsts.size() / 2], firsts.front());
    }
    wxFileName::Rmdir(tmp, wxPATH_RMDIR_RECURSIVE);
    return rc;
}

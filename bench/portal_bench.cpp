// A portal read-out through the HTTPS test server: the time from starting the
// command-line read-out (tools/readout) to the first request the portal gets, which
// includes the program's start, its settings, the user-agent text and the TLS
// connection. Five runs; prints each and the median.
//
//   portal_bench
#include "processinit.h"
#include "benchclock.h"
#include "childprocess.h"
#include "kunden.h"
#include "setupfile.h"

#include <wx/filename.h>
#include <wx/init.h>
#include <wx/log.h>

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

    std::vector<double> firsts;
    if (rc == 0) {
        const std::string port = ready.substr(6);
        const wxString kundeDir = GetKundeDir(tmp + "/data", "Bench");
        wxFileName::Mkdir(kundeDir, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        TSetupFile setup;
        setup.m_SetupData.SetLogger(TSetupData::lgrRaven);
        setup.m_SetupData.SetInterface(TSetupData::ifWebportal);
        setup.m_SetupData.SetLgrSerNo("ABC123");
        setup.m_SetupData.SetLoggerResetMode(TSetupData::resetNiemals);
        setup.Store(kundeDir + "/Setup.xml");
        std::printf("Portal read-out through the HTTPS test server: start to first request\n");
        for (int run = 0; run < 5 && rc == 0; ++run) {
            const auto start = TClock::now();
            TChild tool({DABREL_READOUT, dir + "/data", "Bench", "--portal", std::string(Domain) + ":" + port, "--ca",
                         dir + "/ca.pem", "--resolve", std::string(Domain) + ":" + port + ":127.0.0.1", "--resolve",
                         "abc123." + std::string(Domain) + ":" + port + ":127.0.0.1"},
                        {"XDG_CONFIG_HOME=" + dir + "/config"});
            if (portal.LineWith("REQ").empty()) {
                std::fprintf(stderr, "no request came\n");
                rc = 1;
            }
            firsts.push_back(Seconds(start));
            tool.Wait();
            portal.Drain();
            std::printf("  run %d: %.3f s\n", run + 1, firsts.back());
        }
    }
    if (!firsts.empty()) {
        std::sort(firsts.begin(), firsts.end());
        std::printf("median %.3f s, best %.3f s (aim: under 0.2 s)\n", firsts[firsts.size() / 2], firsts.front());
    }
    wxFileName::Rmdir(tmp, wxPATH_RMDIR_RECURSIVE);
    return rc;
}

// Full-memory read-outs from the logger simulator over TCP into day files, run by the
// command-line read-out (tools/readout) as the automatic read-out would run them.
// Prints the tool's report of each: result, texts, time taken and the share outside
// the channel (the transfer ends with the last block received, before decoding).
//
//   readout_bench [--device <type code>] [--no-clock-device <type code>]
//
// Three read-outs: a device with a clock into an empty data folder; a logger whose
// devices have no clock (the time stamps are counted back from the read-out time);
// and, a day later, the device with a clock again into the day files of the first
// (the overlap is dropped, the day of the previous end is merged).
#include "processinit.h"
#include "kunden.h"
#include "setupfile.h"
#include "simprocess.h"

#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/init.h>
#include <wx/log.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

bool WriteSetup(const wxString& kundeDir, int device, int port)
{
    TSetupFile setup;
    TSetupData& s = setup.m_SetupData;
    s.SetLogger(TSetupData::lgrStork);
    s.SetInterface(TSetupData::ifEthernet);
    s.SetIP("127.0.0.1");
    s.SetPort(port);
    s.SetLogMode(TSetupData::logDL);
    s.SetAnzDev(1);
    s.SetDevID(0, device);
    s.SetLoggerResetMode(TSetupData::resetNiemals);
    return setup.Store(kundeDir + "/Setup.xml");
}

// One read-out by the tool; its exit code.
int ReadOut(const char* what, const wxString& dataDir, int device, const std::string& clock)
{
    const std::string clockLine = clock.empty() ? std::string() : "clock = " + clock + "\n";
    TSimProcess sim("logger = stork\nmode = dl\ndevices = " + std::to_string(device) +
                    "\nrecords = full\ncounter.first = 1000\ncounter.step = 6\n" + clockLine +
                    "dev1.ana = 9:215+1%100 9:-40\ndev1.dig = t\n");
    if (!sim.Ok()) {
        std::fprintf(stderr, "the logger simulator did not start\n");
        return 1;
    }
    const wxString kundeDir = GetKundeDir(dataDir, "Bench");
    wxFileName::Mkdir(kundeDir, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    if (!WriteSetup(kundeDir, device, sim.Port())) {
        std::fprintf(stderr, "cannot write the setup file\n");
        return 1;
    }
    std::printf("\n%s (device %d):\n", what, device);
    std::fflush(stdout);
    // A profiler may run the tool: READOUT_BENCH_WRAP="valgrind --tool=callgrind".
    std::vector<std::string> words;
    if (const char* wrap = std::getenv("READOUT_BENCH_WRAP")) {
        std::istringstream in(wrap);
        for (std::string w; in >> w;)
            words.push_back(w);
    }
    words.insert(words.end(), {DABREL_READOUT, dataDir.utf8_string(), "Bench"});
    std::vector<char*> args;
    for (std::string& w : words)
        args.push_back(w.data());
    args.push_back(nullptr);
    pid_t pid;
    int status = 1;
    if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) == 0)
        waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

} // namespace

int main(int argc, char** argv)
{
    InitProcessLocale();
    wxInitializer init;
    wxLog::EnableLogging(false);
    int device = 128, noClock = 112;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--device") == 0)
            device = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--no-clock-device") == 0)
            noClock = std::atoi(argv[++i]);
    }

    const wxString clockDir = wxFileName::CreateTempFileName("readoutbench");
    const wxString noClockDir = wxFileName::CreateTempFileName("readoutbench");
    wxRemoveFile(clockDir);
    wxRemoveFile(noClockDir);
    std::printf("Full memory of a Stork over TCP into day files\n");
    int rc = ReadOut("A device with a clock, no day files yet", clockDir, device, "2024-01-01 00:00:00");
    if (rc == 0)
        rc = ReadOut("A logger without a clock, no day files yet", noClockDir, noClock, std::string());
    if (rc == 0)
        rc = ReadOut("A day later, into the day files of the first", clockDir, device, "2024-01-02 00:00:00");
    wxFileName::Rmdir(clockDir, wxPATH_RMDIR_RECURSIVE);
    wxFileName::Rmdir(noClockDir, wxPATH_RMDIR_RECURSIVE);
    return rc;
}

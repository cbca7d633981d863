// A full-memory read-out from the logger simulator over TCP into day files, run by the
// command-line read-out (tools/readout) as the automatic read-out would run it. Prints
// the tool's report: result, texts, time taken and the share outside the channel.
//
//   readout_bench [--device <type code>]
#include "processinit.h"
#include "kunden.h"
#include "setupfile.h"
#include "simprocess.h"

#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/init.h>
#include <wx/log.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

int main(int argc, char** argv)
{
    InitProcessLocale();
    wxInitializer init;
    wxLog::EnableLogging(false);
    int device = 128;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--device") == 0)
            device = std::atoi(argv[++i]);

    TSimProcess sim("logger = stork\nmode = dl\ndevices = " + std::to_string(device) +
                    "\nrecords = full\ncounter.first = 1000\ncounter.step = 6\nclock = 2024-01-01 00:00:00\n"
                    "dev1.ana = 9:215+1%100 9:-40\ndev1.dig = t\n");
    if (!sim.Ok()) {
        std::fprintf(stderr, "the logger simulator did not start\n");
        return 1;
    }

    const wxString dataDir = wxFileName::CreateTempFileName("readoutbench");
    wxRemoveFile(dataDir);
    const wxString kundeDir = GetKundeDir(dataDir, "Bench");
    wxFileName::Mkdir(kundeDir, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    TSetupFile setup;
    TSetupData& s = setup.m_SetupData;
    s.SetLogger(TSetupData::lgrStork);
    s.SetInterface(TSetupData::ifEthernet);
    s.SetIP("127.0.0.1");
    s.SetPort(sim.Port());
    s.SetLogMode(TSetupData::logDL);
    s.SetAnzDev(1);
    s.SetDevID(0, device);
    s.SetLoggerResetMode(TSetupData::resetNiemals);
    if (!setup.Store(kundeDir + "/Setup.xml")) {
        std::fprintf(stderr, "cannot write the setup file\n");
        return 1;
    }

    std::printf("Full memory of a Stork with device %d over TCP into day files:\n", device);
    std::fflush(stdout);
    std::string tool = DABREL_READOUT, dir = dataDir.utf8_string(), kunde = "Bench";
    char* args[] = {tool.data(), dir.data(), kunde.data(), nullptr};
    pid_t pid;
    int status = 1;
    if (posix_spawn(&pid, args[0], nullptr, nullptr, args, environ) == 0)
        waitpid(pid, &status, 0);
    wxFileName::Rmdir(dataDir, wxPATH_RMDIR_RECURSIVE);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

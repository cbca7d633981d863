// A full-memory read-out from the logger simulator over TCP into day files, run by the
// command-line read-out (tools/readout) as the automatic read-out would run it. Prints
// the tool's report: result, texts, time taken and the share outside the channel.
//
//   readout_bench [--device <type code>]
#include "kunden.h"
#include "setupfile.h"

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

namespace {

// The simulator running a scenario, stopped at the end.
class TSimProcess {
public:
    explicit TSimProcess(const std::string& scenario)
    {
        m_File = wxFileName::CreateTempFileName("readoutbench");
        wxFFile(m_File, "w").Write(wxString::FromUTF8(scenario));
        int out[2];
        if (pipe2(out, O_CLOEXEC) != 0)
            return;
        std::string path = DABREL_LOGGERSIM, file = m_File.utf8_string();
        char* argv[] = {path.data(), file.data(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        if (posix_spawn(&m_Pid, argv[0], &actions, nullptr, argv, environ) != 0)
            m_Pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        FILE* in = fdopen(out[0], "r");
        char pty[256] = {};
        if (!in || std::fscanf(in, "READY %255s %d", pty, &m_Port) != 2)
            m_Pid = m_Pid > 0 ? (kill(m_Pid, SIGTERM), waitpid(m_Pid, nullptr, 0), -1) : -1;
        if (in)
            std::fclose(in);
    }
    ~TSimProcess()
    {
        if (m_Pid > 0) {
            kill(m_Pid, SIGTERM);
            waitpid(m_Pid, nullptr, 0);
        }
        wxRemoveFile(m_File);
    }
    bool Ok() const { return m_Pid > 0; }
    int Port() const { return m_Port; }

private:
    wxString m_File;
    pid_t m_Pid = -1;
    int m_Port = 0;
};

} // namespace

int main(int argc, char** argv)
{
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

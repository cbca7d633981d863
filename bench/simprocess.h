// The logger simulator of tools/loggersim as a child process of a benchmark.
#pragma once

#include "setupfile.h"

#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

// The simulator running a scenario, stopped at the end.
class TSimProcess {
public:
    explicit TSimProcess(const std::string& scenario)
    {
        m_File = wxFileName::CreateTempFileName("simbench");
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
        m_Pty = pty;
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
    const std::string& Pty() const { return m_Pty; }
    int Port() const { return m_Port; }

private:
    wxString m_File;
    pid_t m_Pid = -1;
    std::string m_Pty;
    int m_Port = 0;
};

// A customer of a Stork model "device" read from the simulator on port over TCP, its
// memory never cleared (each read-out finds what it read before).
inline bool WriteSimSetup(const wxString& kundeDir, int device, int port)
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
    return wxFileName::Mkdir(kundeDir, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL) && setup.Store(kundeDir + "/Setup.xml");
}

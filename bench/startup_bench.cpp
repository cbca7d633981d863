// Start-up of the program to its shown main window, with a customer that holds a year
// of day files: starts the real program on the current display, waits until its
// window is mapped (xdotool) and ends it; prints the times of several starts.
//
//   startup_bench <folder> [days] [--keep]     (needs a display: run-headless.sh)
//
// The folder gets a configuration and a data folder of their own; the user's are
// never touched. Day files hold one large device every 10 minutes.
#include "benchdata.h"
#include "configdabrel.h"
#include "logfile.h"
#include "logfilename.h"
#include "processinit.h"
#include "setupfile.h"

#include <wx/datetime.h>
#include <wx/filename.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/utils.h>

#include <algorithm>
#include <cstring>
#include <cstdio>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

bool WriteYear(const wxString& logX, int days)
{
    std::vector<TMesswerte> values(1, LargeDevice());
    const TLoggedDevInfoBlock info(1, TLoggedDevInfo(DevType, values[0].AnzAnalog(), values[0].AnzDigital()));
    wxDateTime day = wxDateTime::Today() - wxDateSpan::Days(days);
    for (int d = 0; d < days; ++d, day += wxDateSpan::Day()) {
        CLogFileName name;
        name.Set(logX, day.GetYear(), day.GetMonth() + 1, day.GetDay());
        CLogFileTmp tmp;
        if (tmp.Open(name) != CLogFile::OpenOk)
            return false;
        for (int f = 0; f < 144; ++f) {
            const int s = f * 600;
            values[0].m_Analog[0].m_Wert = 200 + f;
            if (!tmp.GetLogFile().WriteDataFrame(TUhrzeit(s / 3600, s / 60 % 60, s % 60), values, &info, f > 0))
                return false;
        }
        if (!tmp.Commit())
            return false;
    }
    return true;
}

pid_t Spawn(std::vector<std::string> args, const std::vector<std::string>& env)
{
    std::vector<char*> argv, envp;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envCopy = env;
    for (auto& e : envCopy)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0)
        return -1;
    return pid;
}

int Wait(pid_t pid)
{
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

int main(int argc, char** argv)
{
    InitProcessLocale();
    wxInitializer init;
    wxLogNull noLog;
    TBenchArgs args;
    args.days = 365;
    if (!ParseBenchArgs(argc, argv, "--keep", args) || !wxGetenv("DISPLAY")) {
        std::fprintf(stderr, "usage: startup_bench <folder> [days] [--keep]  (with a display)\n");
        return 2;
    }
    const wxString root = wxFileName(args.folder, "").GetAbsolutePath();
    const wxString cfgHome = root + "cfg", data = root + "data";
    const wxString kunde = data + "/Merikon/Jahr";
    wxFileName::Mkdir(kunde + "/LogX", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    wxFileName::Mkdir(data + "/LogX", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    wxFileName::Mkdir(cfgHome + "/Quaver Regeltechnik/Dabrel", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    CConfigMain cfg;
    cfg.SetDataDir(data);
    TKundenCfgData k;
    k.m_Aktuell = "Jahr";
    cfg.SetKundenCfg(k);
    TSetupFile setup;
    setup.m_SetupData.SetLogger(TSetupData::lgrStork);
    const auto prep = TClock::now();
    if (!cfg.Store(cfgHome + "/Quaver Regeltechnik/Dabrel/Dabrel.xml") || !setup.Store(kunde + "/Setup.xml") ||
        !WriteYear(kunde + "/LogX", args.days)) {
        std::fprintf(stderr, "cannot prepare %s\n", static_cast<const char*>(root.utf8_str()));
        return 1;
    }
    std::printf("prepared %d day files in %.2f s\n", args.days, Seconds(prep));

    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "XDG_CONFIG_HOME=", 16) && std::strncmp(*e, "HOME=", 5))
            env.push_back(*e);
    env.push_back("XDG_CONFIG_HOME=" + std::string(cfgHome.utf8_str()));
    env.push_back("HOME=" + std::string((root + "home").utf8_str()));

    std::vector<double> times;
    for (int run = 0; run < 5; ++run) {
        const auto start = TClock::now();
        const pid_t prog = Spawn({DABREL_PROGRAM, "--open", "Jahr"}, env);
        if (prog < 0)
            return 1;
        // Asks every 20 ms whether a visible window with that title exists (xdotool's
        // own waiting looks only twice a second).
        int rc = 1;
        while (rc != 0 && Seconds(start) < 30) {
            rc = Wait(Spawn({"xdotool", "search", "--onlyvisible", "--name", "^Dabrel - Jahr$"}, env));
            if (rc != 0)
                wxMilliSleep(20);
        }
        const double t = Seconds(start);
        kill(prog, SIGTERM);
        Wait(prog);
        if (rc != 0) {
            std::fprintf(stderr, "the window did not show\n");
            return 1;
        }
        times.push_back(t);
        std::printf("start %d: %.3f s to the shown main window\n", run + 1, t);
    }
    std::sort(times.begin(), times.end());
    std::printf("median %.3f s, best %.3f s (%d day files)\n", times[times.size() / 2], times[0], args.days);
    if (!args.flag)
        wxFileName::Rmdir(root, wxPATH_RMDIR_RECURSIVE);
    return 0;
}

#include "poweroff.h"

#include <cerrno>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace {
TCommandRunner& Runner()
{
    static TCommandRunner runner = RunCommandNoShell;
    return runner;
}
} // namespace

std::vector<std::vector<std::string>> PowerOffCommands()
{
    return {
        // PowerOff(interactive=false) of the login manager.
        {"busctl", "call", "org.freedesktop.login1", "/org/freedesktop/login1",
         "org.freedesktop.login1.Manager", "PowerOff", "b", "false"},
        {"systemctl", "poweroff"},
    };
}

bool PlatformPowerOff()
{
    for (const auto& argv : PowerOffCommands())
        if (Runner()(argv) == 0)
            return true;
    return false;
}

TCommandRunner SetPowerOffRunner(TCommandRunner runner)
{
    TCommandRunner prev = std::move(Runner());
    Runner() = runner ? std::move(runner) : TCommandRunner(RunCommandNoShell);
    return prev;
}

int RunCommandNoShell(const std::vector<std::string>& argv)
{
    if (argv.empty())
        return -1;
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid;
    if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0)
        return -1;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

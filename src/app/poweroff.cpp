/*
 * Asks the system to power off by running fixed commands in turn through a replaceable runner,
 * which by default is RunCommandNoShell. PlatformPowerOff stops at the first command that exits
 * with 0 and otherwise joins "name: reason" for each command. RunCommandNoShell starts the program
 * with posix_spawnp, sends its error output into a pipe and reads that to the end. It then waits
 * for the program and derives the exit code and the last error line.
 */
#include "poweroff.h"

#include "errnotext.h"

#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {
TCommandRunner& Runner()
{
    // A function-local static, so it is created on first use and shared by every later call.
    static TCommandRunner runner = RunCommandNoShell;
    return runner;
}

// The last line with text of what a command wrote on its error output.
std::string LastLine(const std::string& text)
{
    // For example, "a\nerror: denied\n\n" ends at the final 'd', finds the newline at index 1 and
    // returns "error: denied".
    const size_t end = text.find_last_not_of(" \t\r\n");
    if (end == std::string::npos)
        return std::string();
    const size_t newline = text.rfind('\n', end);
    const size_t start = newline == std::string::npos ? 0 : newline + 1;
    return text.substr(start, end + 1 - start);
}

// Reads fd to its end; keeps the last bytes only, enough for a last line.
std::string ReadAll(int fd)
{
    constexpr size_t Keep = 4096;
    std::string text;
    char chunk[1024];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        text.append(chunk, size_t(n));
        // Trims only once the text passes 8192 bytes and then keeps the last 4096, so erasing
        // happens rarely.
        if (text.size() > 2 * Keep)
            text.erase(0, text.size() - Keep);
    }
    return text;
}

std::string WhyFailed(const TCommandResult& result)
{
    if (!result.m_Error.empty())
        return result.m_Error;
    // -1 with no error text comes from an end that was not a normal exit, or from a failed wait.
    if (result.m_ExitCode >= 0)
        return "exited with " + std::to_string(result.m_ExitCode);
    return "did not end by itself";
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

bool PlatformPowerOff(std::string* why)
{
    std::string answers;
    for (const auto& argv : PowerOffCommands()) {
        const TCommandResult result = Runner()(argv);
        if (result.m_ExitCode == 0)
            return true;
        // For example, "busctl: Access denied; systemctl: exited with 1".
        answers += (answers.empty() ? "" : "; ") + argv[0] + ": " + WhyFailed(result);
    }
    if (why)
        *why = answers;
    return false;
}

TCommandRunner SetPowerOffRunner(TCommandRunner runner)
{
    TCommandRunner prev = std::move(Runner());
    // An empty runner puts the default back, so Runner() never holds an empty function.
    Runner() = runner ? std::move(runner) : TCommandRunner(RunCommandNoShell);
    return prev;
}

TCommandResult RunCommandNoShell(const std::vector<std::string>& argv)
{
    TCommandResult result;
    if (argv.empty())
        return result;
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    int pipeFds[2];
    // O_CLOEXEC keeps both pipe ends out of the child except through the dup2 onto its stderr.
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        result.m_Error = ErrnoText(errno).utf8_string();
        return result;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
    pid_t pid;
    const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    if (spawned != 0) {
        ::close(pipeFds[0]);
        // posix_spawnp returns its error number instead of setting errno.
        result.m_Error = ErrnoText(spawned).utf8_string();
        return result;
    }
    // The parent has closed its write end, so end-of-file comes once the child's stderr is closed.
    const std::string err = ReadAll(pipeFds[0]);
    ::close(pipeFds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return result;
    }
    // A command ended by a signal counts as -1, and its last error line, if any, is kept.
    result.m_ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (result.m_ExitCode != 0)
        result.m_Error = LastLine(err);
    return result;
}

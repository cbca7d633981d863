// Switching the computer off at the end of an automatic read-out. The program asks
// the login manager (as the logged-in user may) and never runs "init 0".
#pragma once

#include <functional>
#include <string>
#include <vector>

// What one command did: its exit code (-1 when it could not start or did not end by
// itself) and why it failed: the last line it wrote on its error output, or why it
// could not be started.
struct TCommandResult {
    int m_ExitCode = -1;
    std::string m_Error;
};

// Runs one command without a shell.
using TCommandRunner = std::function<TCommandResult(const std::vector<std::string>& argv)>;

// The commands tried in order until one succeeds: logind over D-Bus, then systemctl.
std::vector<std::vector<std::string>> PowerOffCommands();

// Asks for the power-off; true when a command accepted it. Otherwise why (may be null)
// gets what each command answered, "busctl: Access denied; systemctl: ...".
bool PlatformPowerOff(std::string* why = nullptr);

// Replaces how the commands run (tests put a recorder here); returns the previous runner.
TCommandRunner SetPowerOffRunner(TCommandRunner runner);

// Runs argv[0] from PATH with the arguments and waits for it; its error output is
// taken, not passed on, so that its reason can stand in the program's own line.
TCommandResult RunCommandNoShell(const std::vector<std::string>& argv);

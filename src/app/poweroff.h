// Switching the computer off at the end of an automatic read-out. The program asks
// the login manager (as the logged-in user may) and never runs "init 0".
#pragma once

#include <functional>
#include <string>
#include <vector>

// Runs one command without a shell; its exit code, or -1 when it could not start.
using TCommandRunner = std::function<int(const std::vector<std::string>& argv)>;

// The commands tried in order until one succeeds: logind over D-Bus, then systemctl.
std::vector<std::vector<std::string>> PowerOffCommands();

// Asks for the power-off; true when a command accepted it.
bool PlatformPowerOff();

// Replaces how the commands run (tests put a recorder here); returns the previous runner.
TCommandRunner SetPowerOffRunner(TCommandRunner runner);

// Runs argv[0] from PATH with the arguments, waits for it; its exit code or -1.
int RunCommandNoShell(const std::vector<std::string>& argv);

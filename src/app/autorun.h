// The automatic read-out started by a scheduler without a display: the same
// start-up as the windowed program, silent, then the background runner. No window
// library is initialised on this path. Also how every automatic start ends: its exit
// code and the line on the error output that says what went wrong.
#pragma once

#include <functional>
#include <string>

class CAutostart;
class CStoredPortalLoginUse;
struct TAutostartPlan;
struct TDabrelAppData;

// The program's exit codes (schedulers act on them).
enum TExitCode {
    ExitOk = 0,             // ended normally; an automatic run read out every customer (or found no new data)
    ExitKundeFailed = 1,    // an automatic run in which at least one customer failed
    ExitCmdLine = 2,        // a command line the program does not understand
    ExitStartupStopped = 3, // the start-up ended the program (settings, data folder, old data, libcurl)
    ExitSwitchedOff = 4,    // "Datenlogger auslesen:" is off: the automatic start read nothing out
    ExitNoDisplay = 5,      // windows wanted, but no display can be opened
    ExitProtocolFailed = 6, // the protocol of the automatic read-out could not be written
    ExitPowerOffFailed = 7  // the computer could not be switched off after the read-out
};

// A display to open windows on (X11 or Wayland).
bool HasDisplay();

// Waits before the power-off; tests put a fake here. Gets the seconds to wait;
// false cancels.
using TShutdownWait = std::function<bool(int seconds)>;
TShutdownWait SetShutdownWait(TShutdownWait wait);

// The start without a display: an automatic read-out runs windowless; any other
// start says that it needs a display. The program's exit code.
int RunWithoutDisplay(int argc, char** argv);

// Says why the start-up ended an automatic start, on the error output; data that must
// be converted first also leave an entry in the protocol. ExitStartupStopped.
int EndStoppedAutostart(const TDabrelAppData& data);
// A start with the window that the start-up or its customer ended, after the message
// box that said why: one line on the error output too. ExitStartupStopped.
int EndStoppedWindowStart(const TDabrelAppData& data);
// An automatic start that the settings keep from running (plan.m_Skip): says so; its
// exit code.
int EndSkippedAutostart(const TAutostartPlan& plan);
// After the run: when the portal asked for a login and none was ever stored (a file
// that could not be used was reported at start-up), one line on the error output.
void ReportPortalLoginMissing(const CStoredPortalLoginUse& use, const TDabrelAppData& data);
// After the run: a protocol that could not be written and the customers that failed,
// on the error output; the exit code (ExitProtocolFailed before ExitKundeFailed).
int EndAutostartRun(const CAutostart& runner, const TDabrelAppData& data);
// A power-off after the run that was refused: says why (what the commands answered);
// ExitPowerOffFailed, unless the run's code rc says the protocol is lost, which stays.
int EndPowerOffFailed(int rc, const std::string& why, const TDabrelAppData& data);
// The error of a start that needs windows where no display can be opened.
void PrintNoDisplayError();

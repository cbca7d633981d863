// The automatic read-out started by a scheduler without a display: the same
// start-up as the windowed program, silent, then the background runner. No window
// library is initialised on this path.
#pragma once

#include <functional>

// The command line asks for an automatic read-out ("-a", "--auto", "--auto-qv").
bool WantsAutomaticStart(int argc, char** argv);
// A display to open windows on (X11 or Wayland).
bool HasDisplay();

// Waits before the power-off; tests put a fake here. Gets the seconds to wait;
// false cancels.
using TShutdownWait = std::function<bool(int seconds)>;
TShutdownWait SetShutdownWait(TShutdownWait wait);

// The whole windowless run; the program's exit code.
int RunAutostartWithoutDisplay(int argc, char** argv);

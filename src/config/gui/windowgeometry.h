// Bridges the stored window geometry and the real displays and windows.
#pragma once

#include "configwindow.h"

#include <wx/gdicmn.h>

class wxWindow;
class wxTopLevelWindow;

// The displays as wxDisplay reports them.
TDisplays GetSystemDisplays();

// Stores where a top-level window is now (kept as it was while maximised).
void CaptureWindowGeometry(TWindowGeometry& geometry, const wxTopLevelWindow* window);
// Where a window with this geometry goes, in pixels.
wxRect GetWindowRect(const TWindowGeometry& geometry);
// The stored size at the client-area origin of the display that shows window's top-level parent.
wxRect GetWindowRectOnDisplayOf(const TWindowGeometry& geometry, const wxWindow* window);

// From now on every dialog, when it is shown, is moved and shrunk onto the displays
// (FitPixelRectToDisplays): on a screen smaller than its default size it opens whole,
// its lists scrolling. A dialog that a window manager puts elsewhere than it asked
// (seen on a first showing: at 0,0 over the main window's menu) is moved there once it
// is on the screen.
void PlaceDialogsOnDisplays();

// Centres a dialog over the main window (its parent's top-level window), not over
// the page that opened it.
void CentreOverMainWindow(wxTopLevelWindow* window);

// Helpers for window tests under Xvfb: waiting while events run, driving modal
// dialogs from inside their event loop, screenshots.
#pragma once

#include <gtest/gtest.h>
#include <wx/modalhook.h>
#include <wx/string.h>
#include <wx/timer.h>

#include <functional>
#include <memory>
#include <vector>

class wxBitmap;
class wxChoice;
class wxColour;
class wxImage;
class wxPoint;
class wxDialog;
class wxFrame;
class wxToolBar;
class wxWindow;

// Lets events run until cond holds or timeoutMs passed; returns cond's last value.
bool WaitFor(const std::function<bool()>& cond, int timeoutMs = 5000);
// Lets events run for ms milliseconds (painting, layout).
void RunEvents(int ms);

// Lets events run until cond holds. Past deadlineMs the result fails saying
// "waited <ms> ms for <what>": the deadline only bounds a failure, a loaded machine
// may take long for what comes at once on an idle one.
::testing::AssertionResult WaitUntil(const std::function<bool()>& cond, const wxString& what,
                                     int deadlineMs = 20000);

// Waits until window's top-level window has the place the X server gives it: viewable;
// under a window manager inside its frame, the frame's rectangle minus its extents the
// window's own; the toolkit's size the window's or the frame's (it caches the size it
// asked for, and a window manager may resize the window after mapping it); each of
// parts with a size above 0; all of it unchanged over polls 100 ms apart.
::testing::AssertionResult WaitSettled(wxWindow* window, const std::vector<wxWindow*>& parts = {},
                                       int deadlineMs = 20000);

// Repaints window now and waits until it has drawn and the X server has the drawing,
// so that a picture taken then shows its latest state (a size event may change what
// it shows without a repaint yet).
::testing::AssertionResult WaitPainted(wxWindow* window, int deadlineMs = 20000);

// Destroys every top-level window still there and lets events run until all are
// gone, their pending paints and idle work with them: what one test leaves must not
// be drawn, or look at data gone with its test, during the next. Returns the titles
// of those that had not been destroyed already; fails the running test when some
// are still there after deadlineMs.
std::vector<wxString> CloseAllWindows(int deadlineMs = 20000);

// After each test, as the test main installs it: closes what the test left with
// CloseAllWindows, and fails the test for windows it left open.
class TWindowsLeftCheck : public ::testing::EmptyTestEventListener {
public:
    void OnTestEnd(const ::testing::TestInfo& test) override;
};

// A shown window of the main window's default size that the dialogs under test open
// over; destroyed, and its events run, when the test ends.
class TMainWindow {
public:
    TMainWindow();
    ~TMainWindow();
    TMainWindow(const TMainWindow&) = delete;
    TMainWindow& operator=(const TMainWindow&) = delete;
    wxFrame* Get() const { return m_Frame; }

private:
    wxFrame* m_Frame;
};

// Moves the mouse into window (its middle, or where the fraction fx of its width is)
// and clicks, as a user would; lets the events of the click run.
void ClickOn(wxWindow* window, double fx = 0.5);

// Picks item i of choice as a user does: the control changes, then tells its parent
// (the toolkit's drop-down cannot be driven without a window manager).
void PickChoice(wxChoice* choice, int i);
// The same for the item with that text; false, and nothing sent, when there is none.
bool PickChoice(wxChoice* choice, const wxString& text);
// Sends the command of a tool as a click on it does.
void ClickTool(wxToolBar* toolBar, int id);

// What the screen shows of window (the whole screen for nullptr); not ok when the
// window lies off the screen. Checks of pixels take this, not a saved file: test
// processes running side by side may write a file of the same name. Read from the X
// server on the connection the windows draw on, so it holds every drawing made before.
wxBitmap GrabScreen(wxWindow* window = nullptr);

// Saves what the screen shows of window (the whole screen for nullptr) as
// <build>/screenshots/<name>.png (or into $DABREL_SCREENSHOT_DIR); returns the path,
// empty on failure. Tests whose name holds "Screenshot" are what scripts/screenshots.sh runs.
wxString SaveScreenshot(const wxString& name, wxWindow* window = nullptr);
// The same for a picture taken otherwise (TScreenSampler).
wxString SaveScreenshot(const wxString& name, const wxImage& image);

// The colour the screen shows at a point (screen coordinates).
wxColour ScreenColourAt(const wxPoint& point);

// The number of pixels of img whose colour is not colour.
int CountPixelsNot(const wxImage& img, const wxColour& colour);

// While it lives, every modal dialog that is shown (also native ones built on
// wxDialog, such as the colour dialog) is handed to drive once it is on screen,
// from inside its own modal loop. drive ends the dialog (EndModal, a simulated
// click, ...). A dialog still open after timeoutMs is ended with wxID_ABORT and
// the test fails. The dialog's own timers may fire inside the driver's waits, that
// is inside a yield, where the dialog's own yields do nothing.
class TModalDriver : public wxModalDialogHook {
public:
    explicit TModalDriver(std::function<void(wxDialog*)> drive, int timeoutMs = 15000);
    ~TModalDriver() override;
    // Dialogs handed to drive so far.
    int Count() const { return m_Count; }

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog* dialog) override;

private:
    void OnTimeout(wxTimerEvent&);

    std::function<void(wxDialog*)> m_Drive;
    int m_TimeoutMs;
    int m_Count = 0;
    std::vector<wxDialog*> m_Open;
    wxTimer m_Watchdog;
    // Calls scheduled for a dialog check it: they may run after the driver is gone.
    std::shared_ptr<int> m_Alive = std::make_shared<int>(0);
};

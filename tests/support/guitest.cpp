/*
 * Helpers for the window tests that let the toolkit's event loop run and poll conditions. Waits
 * turn into gtest results that say what was awaited and, for placement, which check failed last.
 * TWindowsLeftCheck uses CloseAllWindows to destroy and drain leftover top-level windows after
 * each test. Input is simulated, and screen pixels are read through XScreenImage. TModalDriver
 * hooks every modal dialog: Enter and Exit keep the shared m_Open list, which the one-shot timer's
 * OnTimeout reads to end the newest dialog, while a weak copy of m_Alive guards calls that run
 * later.
 */
#include "guitest.h"
#include "xserver.h"

#include <wx/uiaction.h>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/choice.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/stopwatch.h>
#include <wx/toolbar.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include <algorithm>

#ifndef DABREL_BINARY_DIR
#define DABREL_BINARY_DIR "."
#endif

// Events run before each check, so what is already queued counts. The deadline is tested only
// after cond, so a cond that holds at the deadline still wins, and a timeout of 0 yields and
// checks once.
bool WaitFor(const std::function<bool()>& cond, int timeoutMs)
{
    wxStopWatch sw;
    for (;;) {
        wxTheApp->Yield(true);
        if (cond())
            return true;
        if (sw.Time() >= timeoutMs)
            return false;
        wxMilliSleep(10);
    }
}

// The condition never holds, so this always runs the full time, rounded up to the next 10 ms poll.
void RunEvents(int ms)
{
    WaitFor([] { return false; }, ms);
}

::testing::AssertionResult WaitUntil(const std::function<bool()>& cond, const wxString& what, int deadlineMs)
{
    // A stopwatch of its own reports the real time spent, which can pass deadlineMs by up to one
    // poll.
    wxStopWatch sw;
    if (WaitFor(cond, deadlineMs))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "waited " << sw.Time() << " ms for " << what.utf8_string();
}

namespace {

wxString SizeText(const wxSize& size)
{
    return wxString::Format("%dx%d", size.x, size.y);
}

} // namespace

::testing::AssertionResult WaitSettled(wxWindow* window, const std::vector<wxWindow*>& parts, int deadlineMs)
{
    wxWindow* top = wxGetTopLevelParent(window);
    if (!top)
        return ::testing::AssertionFailure() << "no window to wait for";
    // The state last seen and since when it holds.
    TXPlacement last;
    std::vector<wxSize> lastSizes;
    wxStopWatch since;
    wxString state = "nothing seen yet";
    // The first call always fails, because lastSizes starts empty. Any change in placement or
    // sizes restarts since, so success needs an unchanged poll at least 100 ms after the last
    // change. The checks run in a fixed order, so state names the first unmet one, which the
    // failure reports.
    const auto settled = [&] {
        const TXPlacement p = XPlacementOf(top);
        const wxSize size = top->GetSize();
        std::vector<wxSize> sizes{size};
        for (wxWindow* part : parts)
            sizes.push_back(part->GetSize());
        if (!(p == last) || sizes != lastSizes) {
            last = p;
            lastSizes = sizes;
            since.Start();
            state = "a placement that held for 100 ms";
            return false;
        }
        if (!p.viewable) {
            state = "the window to be viewable";
            return false;
        }
        const wxSize server = p.window.GetSize();
        // The toolkit maps a window of 1 or 2 pixels first; the window manager's resize
        // to the size asked for may come long after.
        if (server.x < 10 || server.y < 10) {
            state = "a window larger than " + SizeText(server);
            return false;
        }
        wxSize framed = server;
        if (p.managed) {
            if (p.extents.size() != 4) {
                state = "the window manager's frame extents";
                return false;
            }
            // The first two extents come off the width and the last two off the height: a frame of
            // 810x630 with extents 5,5,25,5 leaves 800x600.
            const wxSize inner(int(p.frame.width - p.extents[0] - p.extents[1]),
                               int(p.frame.height - p.extents[2] - p.extents[3]));
            if (inner != server) {
                state = "the frame " + SizeText(p.frame.GetSize()) + " minus its extents (" + SizeText(inner) +
                        ") to be the window's " + SizeText(server);
                return false;
            }
            framed = p.frame.GetSize();
        }
        // The toolkit counts the frame in where it knows its extents.
        if (size != server && size != framed) {
            state = "the toolkit's size " + SizeText(size) + " to be the X server's " + SizeText(server) +
                    " (" + SizeText(framed) + " with the frame)";
            if (p.extents.size() == 4)
                state << wxString::Format(", extents %ld %ld %ld %ld", p.extents[0], p.extents[1], p.extents[2],
                                          p.extents[3]);
            return false;
        }
        for (wxWindow* part : parts)
            if (part->GetSize().x <= 0 || part->GetSize().y <= 0) {
                state = part->GetName() + " to get a size (it has " + SizeText(part->GetSize()) + ")";
                return false;
            }
        // Every check has passed here; only the 100 ms of stillness remains.
        return since.Time() >= 100;
    };
    wxStopWatch sw;
    if (WaitFor(settled, deadlineMs))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "waited " << sw.Time() << " ms for " << top->GetName().utf8_string()
                                         << " to settle, last for " << state.utf8_string();
}

::testing::AssertionResult WaitPainted(wxWindow* window, int deadlineMs)
{
    bool drawn = false;
    std::shared_ptr<void> watch = OnDrawn(window, [&drawn] { drawn = true; });
    if (!watch)
        return ::testing::AssertionFailure() << "no widget of " << window->GetName().utf8_string() << " to watch";
    // Refresh alone would wait for the next idle cycle; Update paints the invalid area now.
    window->Refresh();
    window->Update();
    ::testing::AssertionResult result = WaitUntil([&] { return drawn; }, "a repaint of " + window->GetName(), deadlineMs);
    watch.reset();
    SyncToolkitDisplay();
    return result;
}

std::vector<wxString> CloseAllWindows(int deadlineMs)
{
    std::vector<wxString> open;
    // A copy: the list changes as windows go.
    const std::vector<wxWindow*> windows(wxTopLevelWindows.begin(), wxTopLevelWindows.end());
    for (wxWindow* w : windows) {
        // These are already on their way out: they are neither destroyed again nor reported as
        // left open.
        if (w->IsBeingDeleted() || wxPendingDelete.Member(w))
            continue;
        const wxString title = w->GetLabel();
        open.push_back(title.empty() ? w->GetName() : title);
        // A top-level window's Destroy is deferred through wxPendingDelete, so the wait below
        // checks that list as well as wxTopLevelWindows.
        w->Destroy();
    }
    ::testing::AssertionResult gone = WaitUntil(
        [] { return wxTopLevelWindows.empty() && wxPendingDelete.empty(); }, "the windows to be destroyed",
        deadlineMs);
    EXPECT_TRUE(gone);
    // What the windows' end queued, and the X server's part of it.
    RunEvents(50);
    SyncToolkitDisplay();
    return open;
}

void TWindowsLeftCheck::OnTestEnd(const ::testing::TestInfo&)
{
    // Still the test's own time: what the closing reports counts for it.
    const std::vector<wxString> open = CloseAllWindows();
    // Only windows this call destroyed fail the test; windows already being deleted do not.
    if (open.empty())
        return;
    wxString names;
    for (const wxString& name : open)
        names << (names.empty() ? "\"" : ", \"") << name << "\"";
    ADD_FAILURE() << "the test left windows open: " << names.utf8_string();
}

TMainWindow::TMainWindow()
    : m_Frame(new wxFrame(nullptr, wxID_ANY, "Dabrel", wxDefaultPosition, wxSize(800, 600)))
{
    m_Frame->Show();
}

TMainWindow::~TMainWindow()
{
    m_Frame->Destroy();
    RunEvents(50);
}

// With fx 0.25 on a window at x 100 and 200 wide, the pointer goes to x 150, halfway down. The
// move runs its events before the click, so the toolkit sees the pointer arrive first.
void ClickOn(wxWindow* window, double fx)
{
    if (!window)
        return;
    wxUIActionSimulator sim;
    const wxRect r = window->GetScreenRect();
    sim.MouseMove(wxPoint(r.x + int(r.width * fx), r.y + r.height / 2));
    RunEvents(50);
    sim.MouseClick();
    RunEvents(150);
}

void PickChoice(wxChoice* choice, int i)
{
    // SetSelection sends no event, so the wxEVT_CHOICE the control would send is built with the
    // index and processed through its handler.
    choice->SetSelection(i);
    wxCommandEvent event(wxEVT_CHOICE, choice->GetId());
    event.SetEventObject(choice);
    event.SetInt(i);
    choice->GetEventHandler()->ProcessEvent(event);
}

bool PickChoice(wxChoice* choice, const wxString& text)
{
    const int i = choice->FindString(text);
    if (i == wxNOT_FOUND)
        return false;
    PickChoice(choice, i);
    return true;
}

void ClickTool(wxToolBar* toolBar, int id)
{
    // Only the command is sent; no toggle state of the tool changes.
    wxCommandEvent event(wxEVT_TOOL, id);
    event.SetEventObject(toolBar);
    toolBar->GetEventHandler()->ProcessEvent(event);
}

wxBitmap GrabScreen(wxWindow* window)
{
    // nullptr means the whole display; a failed read gives wxNullBitmap.
    const wxImage image = XScreenImage(window ? window->GetScreenRect() : wxRect(wxPoint(0, 0), wxGetDisplaySize()));
    return image.IsOk() ? wxBitmap(image, 24) : wxNullBitmap;
}

wxString SaveScreenshot(const wxString& name, wxWindow* window)
{
    const wxBitmap bitmap = GrabScreen(window);
    return bitmap.IsOk() ? SaveScreenshot(name, bitmap.ConvertToImage()) : wxString();
}

wxString SaveScreenshot(const wxString& name, const wxImage& image)
{
    if (!image.IsOk())
        return wxString();
    wxString dir;
    // An empty DABREL_SCREENSHOT_DIR counts as unset.
    if (!wxGetEnv("DABREL_SCREENSHOT_DIR", &dir) || dir.empty())
        dir = wxString(DABREL_BINARY_DIR) + "/screenshots";
    // The result is ignored: a folder that cannot be made makes SaveFile fail, and the empty path
    // reports it.
    wxFileName::Mkdir(dir, 0777, wxPATH_MKDIR_FULL);
    const wxString path = dir + "/" + name + ".png";
    return image.SaveFile(path, wxBITMAP_TYPE_PNG) ? path : wxString();
}

TModalDriver::TModalDriver(std::function<void(wxDialog*)> drive, int timeoutMs)
    : m_Drive(std::move(drive)), m_TimeoutMs(timeoutMs)
{
    m_Watchdog.Bind(wxEVT_TIMER, &TModalDriver::OnTimeout, this);
    Register();
}

TModalDriver::~TModalDriver()
{
    m_Watchdog.Stop();
    Unregister();
}

int TModalDriver::Enter(wxDialog* dialog)
{
    // StartOnce restarts the timer, so the time counts from the newest dialog shown, whatever is
    // still open below it.
    m_Open.push_back(dialog);
    m_Watchdog.StartOnce(m_TimeoutMs);
    // Runs inside the dialog's modal loop, once it has been shown.
    std::weak_ptr<int> alive = m_Alive;
    // The call runs from inside the dialog's modal loop. It does nothing once the driver is
    // destroyed, or once Exit has removed the dialog.
    wxTheApp->CallAfter([this, alive, dialog] {
        if (alive.expired() || std::find(m_Open.begin(), m_Open.end(), dialog) == m_Open.end())
            return;
        WaitFor([dialog] { return dialog->IsShownOnScreen(); });
        RunEvents(200);
        ++m_Count;
        m_Drive(dialog);
    });
    // wxID_NONE lets the dialog be shown and run modally as usual.
    return wxID_NONE;
}

void TModalDriver::Exit(wxDialog* dialog)
{
    // Nested dialogs keep the watchdog running until the last one has closed.
    m_Open.erase(std::remove(m_Open.begin(), m_Open.end(), dialog), m_Open.end());
    if (m_Open.empty())
        m_Watchdog.Stop();
}

void TModalDriver::OnTimeout(wxTimerEvent&)
{
    if (m_Open.empty())
        return;
    ADD_FAILURE() << "modal dialog still open after " << m_TimeoutMs << " ms";
    // Only the innermost dialog is ended; one still open below it is ended only after a later
    // Enter has restarted the timer.
    m_Open.back()->EndModal(wxID_ABORT);
}

wxColour ScreenColourAt(const wxPoint& point)
{
    // One pixel is read; a point off the screen gives a colour that is not ok.
    const wxImage image = XScreenImage(wxRect(point, wxSize(1, 1)));
    return image.IsOk() ? wxColour(image.GetRed(0, 0), image.GetGreen(0, 0), image.GetBlue(0, 0)) : wxColour();
}

int CountPixelsNot(const wxImage& img, const wxColour& colour)
{
    // Red, green and blue must match exactly, and alpha is ignored; an empty image gives 0.
    int n = 0;
    for (int y = 0; y < img.GetHeight(); ++y)
        for (int x = 0; x < img.GetWidth(); ++x)
            if (img.GetRed(x, y) != colour.Red() || img.GetGreen(x, y) != colour.Green() ||
                img.GetBlue(x, y) != colour.Blue())
                ++n;
    return n;
}

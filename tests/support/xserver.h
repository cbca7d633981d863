// What the X server itself says, for window tests where the toolkit's view may lag
// or lose: who has the keyboard, and what the screen shows while the program's one
// thread is busy.
#pragma once

#include <wx/gdicmn.h>
#include <wx/image.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

class wxWindow;

// Gives window's top-level window the keyboard and waits until the X server reports
// it as the focus and the window knows it is active. The toolkit's own request is
// stamped with the time of this program's last input and loses against a second
// program that took the keyboard later; this one is stamped "now".
bool TakeKeyboard(wxWindow* window, int timeoutMs = 10000);

// Takes a picture of a rectangle of the screen every periodMs on its own connection
// to the X server, from a thread of its own, until Stop. With a title, each picture
// also tells whether another top-level window lay over the window of that title then
// (a question shown above it): such a picture shows that window only in part.
class TScreenSampler {
public:
    TScreenSampler(const wxRect& screenRect, int periodMs, const wxString& watchedTitle = wxString());
    ~TScreenSampler();
    TScreenSampler(const TScreenSampler&) = delete;
    TScreenSampler& operator=(const TScreenSampler&) = delete;

    // Ends the sampling; the pictures in the order taken.
    std::vector<wxImage> Stop();
    // After Stop: for each picture, whether the watched window was covered.
    const std::vector<bool>& Covered() const { return m_Covered; }

private:
    struct TShot {
        int width = 0, height = 0;
        std::vector<unsigned char> rgb;
        bool covered = false;
    };
    void Run();

    wxRect m_Rect;
    int m_PeriodMs;
    std::string m_WatchedTitle;
    std::vector<bool> m_Covered;
    std::atomic<bool> m_Stop{false};
    std::vector<TShot> m_Shots;
    std::thread m_Thread;
};

// Waits until a top-level window with this title (of any program on the display) is
// viewable.
bool WaitForWindowTitled(const wxString& title, int timeoutMs = 20000);

// A window manager on the test's display while it lives (openbox with the settings
// of the browser view, scripts/openbox-rc.xml, its own folders): title bars, frame
// extents and its own placement, as a user's desktop has them.
class TPeerProcess;
class TTempDir;
class TWindowManager {
public:
    TWindowManager();
    ~TWindowManager();
    TWindowManager(const TWindowManager&) = delete;
    TWindowManager& operator=(const TWindowManager&) = delete;
    // Whether it manages the screen (waited for in the constructor).
    bool IsRunning() const { return m_bRunning; }

private:
    std::unique_ptr<TTempDir> m_Dir;
    std::unique_ptr<TPeerProcess> m_Process;
    bool m_bRunning = false;
};

// Where window's top-level window is on the screen as the X server has it, with the
// frame the window manager drew around it (_NET_FRAME_EXTENTS); empty while it is not
// viewable or has no frame yet.
wxRect FrameRectOf(wxWindow* window);

// Where the X server has window's top-level window, for WaitSettled.
struct TXPlacement {
    bool viewable = false;
    // A window manager manages the display and this window (not override-redirect).
    bool managed = false;
    wxRect window;             // the window itself, on the screen
    wxRect frame;              // the window manager's frame around it (the window without one)
    std::vector<long> extents; // _NET_FRAME_EXTENTS: left, right, top, bottom (none yet)
    bool operator==(const TXPlacement& o) const
    {
        return viewable == o.viewable && managed == o.managed && window == o.window && frame == o.frame &&
               extents == o.extents;
    }
};
TXPlacement XPlacementOf(wxWindow* window);

// What the screen shows in rect (clipped to the screen), read with XGetImage on the
// connection the toolkit draws on: the server answers after every drawing sent before.
wxImage XScreenImage(const wxRect& rect);

// Calls done whenever the toolkit's widget of window has drawn (its "draw" signal),
// until the returned handle is destroyed.
std::shared_ptr<void> OnDrawn(wxWindow* window, std::function<void()> done);
// Waits until the X server has handled every request the toolkit sent.
void SyncToolkitDisplay();

// The width of the first picture of the icon that window's top-level window gives the
// window manager (_NET_WM_ICON); 0 when it gives none (the manager then shows a
// generic one) or is not on the screen.
int WmIconWidth(wxWindow* window);
// The same for the viewable top-level window with this title (of any program; the
// toolkit's own message boxes have no window of the library); -1 when there is none.
int WmIconWidthOfTitled(const wxString& title);

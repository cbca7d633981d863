#include "xserver.h"

#include "guitest.h"
#include "peerprocess.h"
#include "testfiles.h"

#include <wx/ffile.h>
#include <wx/stopwatch.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include <chrono>
#include <dlfcn.h>

// After the wx headers: Xlib defines words such as Bool and Status as macros.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// The X window of a shown top-level window (0 when it has none yet). The toolkit is
// loaded with wx; its headers are not needed for these calls.
unsigned long XidOf(wxWindow* top)
{
    using TGetWindow = void* (*)(void*);
    using TGetXid = unsigned long (*)(void*);
    static const auto getWindow = reinterpret_cast<TGetWindow>(dlsym(RTLD_DEFAULT, "gtk_widget_get_window"));
    static const auto getXid = reinterpret_cast<TGetXid>(dlsym(RTLD_DEFAULT, "gdk_x11_window_get_xid"));
    void* gdkWindow = getWindow && top && top->GetHandle() ? getWindow(top->GetHandle()) : nullptr;
    return gdkWindow && getXid ? getXid(gdkWindow) : 0;
}

// Asks for the keyboard with the time stamp "now" (0), through the toolkit, which
// catches the error of a window that is not viewable yet.
void RequestFocus(wxWindow* top)
{
    using TGetWindow = void* (*)(void*);
    using TFocus = void (*)(void*, unsigned int);
    static const auto getWindow = reinterpret_cast<TGetWindow>(dlsym(RTLD_DEFAULT, "gtk_widget_get_window"));
    static const auto focus = reinterpret_cast<TFocus>(dlsym(RTLD_DEFAULT, "gdk_window_focus"));
    if (void* gdkWindow = getWindow && top->GetHandle() ? getWindow(top->GetHandle()) : nullptr)
        if (focus)
            focus(gdkWindow, 0);
}

struct TDisplayCloser {
    void operator()(Display* d) const
    {
        if (d)
            XCloseDisplay(d);
    }
};
using TDisplay = std::unique_ptr<Display, TDisplayCloser>;

} // namespace

bool TakeKeyboard(wxWindow* window, int timeoutMs)
{
    auto* top = wxDynamicCast(wxGetTopLevelParent(window), wxTopLevelWindow);
    TDisplay display(XOpenDisplay(nullptr));
    if (!top || !display)
        return false;
    const auto holds = [&] {
        const unsigned long xid = XidOf(top);
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(display.get(), &focus, &revert);
        return xid && focus == xid && top->IsActive();
    };
    // Asked again until it holds: the window may not have been viewable yet.
    for (wxStopWatch sw; sw.Time() < timeoutMs;) {
        RequestFocus(top);
        if (WaitFor(holds, 250))
            return true;
    }
    return false;
}

namespace {

// The title a window shows (its UTF-8 _NET_WM_NAME); empty when it has none.
wxString TitleOf(Display* d, Window w)
{
    const Atom name = XInternAtom(d, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    wxString title;
    if (XGetWindowProperty(d, w, name, 0, 1024, False, utf8, &type, &format, &count, &after, &data) == Success &&
        data && type == utf8 && format == 8)
        title = wxString::FromUTF8(reinterpret_cast<const char*>(data), count);
    if (data)
        XFree(data);
    return title;
}

bool HasViewableWindow(Display* d, const wxString& title)
{
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &n))
        return false;
    bool found = false;
    for (unsigned int i = 0; i < n && !found; ++i) {
        XWindowAttributes attr;
        // A window gone meanwhile is simply not the one.
        found = XGetWindowAttributes(d, children[i], &attr) && attr.map_state == IsViewable &&
                TitleOf(d, children[i]) == title;
    }
    if (children)
        XFree(children);
    return found;
}

// Whether w or, under a window manager, the window it frames carries this title.
bool IsTitled(Display* d, Window w, const wxString& title)
{
    if (TitleOf(d, w) == title)
        return true;
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int n = 0;
    bool found = false;
    if (XQueryTree(d, w, &root, &parent, &children, &n))
        for (unsigned int i = 0; i < n && !found; ++i)
            found = TitleOf(d, children[i]) == title;
    if (children)
        XFree(children);
    return found;
}

// Whether a viewable top-level window stacked above the viewable one of this title
// overlaps it.
bool IsCovered(Display* d, const wxString& title)
{
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &n))
        return false;
    bool covered = false;
    wxRect watched; // empty until the watched window is met (bottom to top)
    for (unsigned int i = 0; i < n && !covered; ++i) {
        XWindowAttributes attr;
        if (!XGetWindowAttributes(d, children[i], &attr) || attr.map_state != IsViewable)
            continue;
        const wxRect rect(attr.x, attr.y, attr.width + 2 * attr.border_width, attr.height + 2 * attr.border_width);
        if (!watched.IsEmpty())
            covered = rect.Intersects(watched);
        else if (IsTitled(d, children[i], title))
            watched = rect;
    }
    if (children)
        XFree(children);
    return covered;
}

} // namespace

bool WaitForWindowTitled(const wxString& title, int timeoutMs)
{
    TDisplay display(XOpenDisplay(nullptr));
    return display && WaitFor([&] { return HasViewableWindow(display.get(), title); }, timeoutMs);
}

TScreenSampler::TScreenSampler(const wxRect& screenRect, int periodMs, const wxString& watchedTitle)
    : m_Rect(screenRect), m_PeriodMs(periodMs), m_WatchedTitle(watchedTitle.utf8_string()), m_Thread([this] { Run(); })
{
}

TScreenSampler::~TScreenSampler()
{
    Stop();
}

std::vector<wxImage> TScreenSampler::Stop()
{
    m_Stop = true;
    if (m_Thread.joinable())
        m_Thread.join();
    std::vector<wxImage> images;
    m_Covered.clear();
    for (TShot& shot : m_Shots) {
        m_Covered.push_back(shot.covered);
        wxImage img(shot.width, shot.height, false);
        std::copy(shot.rgb.begin(), shot.rgb.end(), img.GetData());
        images.push_back(img);
    }
    m_Shots.clear();
    return images;
}

void TScreenSampler::Run()
{
    TDisplay display(XOpenDisplay(nullptr));
    if (!display)
        return;
    Display* d = display.get();
    // A rectangle reaching off the screen would be an X error.
    const wxRect screen(0, 0, DisplayWidth(d, DefaultScreen(d)), DisplayHeight(d, DefaultScreen(d)));
    m_Rect.Intersect(screen);
    if (m_Rect.IsEmpty())
        return;
    const wxString watched = wxString::FromUTF8(m_WatchedTitle);
    while (!m_Stop) {
        // The server serves no one else meanwhile: the stacking seen is the picture's.
        XGrabServer(d);
        const bool covered = !watched.empty() && IsCovered(d, watched);
        XImage* img = XGetImage(d, DefaultRootWindow(d), m_Rect.x, m_Rect.y, unsigned(m_Rect.width),
                                unsigned(m_Rect.height), AllPlanes, ZPixmap);
        XUngrabServer(d);
        XFlush(d);
        if (img) {
            TShot shot;
            shot.width = img->width;
            shot.height = img->height;
            shot.rgb.reserve(size_t(img->width) * img->height * 3);
            // The masks of a true-colour screen (Xvfb's 24 bits): 8 bits each.
            for (int y = 0; y < img->height; ++y)
                for (int x = 0; x < img->width; ++x) {
                    const unsigned long p = XGetPixel(img, x, y);
                    shot.rgb.push_back(static_cast<unsigned char>((p & img->red_mask) >> 16));
                    shot.rgb.push_back(static_cast<unsigned char>((p & img->green_mask) >> 8));
                    shot.rgb.push_back(static_cast<unsigned char>(p & img->blue_mask));
                }
            XDestroyImage(img);
            shot.covered = covered;
            m_Shots.push_back(std::move(shot));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(m_PeriodMs));
    }
}

namespace {

// The cardinals of a window property (none when it is not set).
std::vector<long> CardinalsOf(Display* d, Window w, const char* property)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<long> values;
    if (XGetWindowProperty(d, w, XInternAtom(d, property, False), 0, 64, False, AnyPropertyType, &type, &format,
                           &count, &after, &data) == Success &&
        data && format == 32)
        values.assign(reinterpret_cast<long*>(data), reinterpret_cast<long*>(data) + count);
    if (data)
        XFree(data);
    return values;
}

// Whether a window manager manages the screen: the root names its check window and
// that window names itself. One that ended leaves the root's name behind, naming a
// window that is gone.
bool WindowManagerRuns(Display* d)
{
    const std::vector<long> check = CardinalsOf(d, DefaultRootWindow(d), "_NET_SUPPORTING_WM_CHECK");
    return check.size() == 1 && CardinalsOf(d, Window(check[0]), "_NET_SUPPORTING_WM_CHECK") == check;
}

} // namespace

TWindowManager::TWindowManager() : m_Dir(std::make_unique<TTempDir>())
{
    TDisplay display(XOpenDisplay(nullptr));
    if (!display)
        return;
    const wxString dir = m_Dir->Path();
    // Its rules for the program's windows hold for the test program's.
    wxString rc;
    if (!wxFFile(wxString(DABREL_SOURCE_DIR) + "/scripts/openbox-rc.xml").ReadAll(&rc))
        return;
    rc.Replace("class=\"Dabrel\"", "class=\"*\"");
    if (!wxFFile(m_Dir->File("rc.xml"), "w").Write(rc))
        return;
    m_Process = TPeerProcess::Program(
        "/usr/bin/env", {("XDG_CONFIG_HOME=" + dir).utf8_string(), ("XDG_CACHE_HOME=" + dir).utf8_string(),
                         ("XDG_DATA_HOME=" + dir).utf8_string(), "openbox", "--sm-disable", "--config-file",
                         m_Dir->File("rc.xml").utf8_string()});
    // It manages the screen once the root window names its check window; a loaded
    // machine may take long.
    Display* d = display.get();
    m_bRunning = WaitFor([d] { return WindowManagerRuns(d); }, 60000);
    RunEvents(100);
}

TWindowManager::~TWindowManager()
{
    if (m_Process)
        m_Process->Stop();
}

wxRect FrameRectOf(wxWindow* window)
{
    auto* top = wxGetTopLevelParent(window);
    TDisplay display(XOpenDisplay(nullptr));
    const unsigned long xid = XidOf(top);
    if (!display || !xid)
        return wxRect();
    Display* d = display.get();
    XWindowAttributes attr;
    if (!XGetWindowAttributes(d, xid, &attr) || attr.map_state != IsViewable)
        return wxRect();
    const std::vector<long> extents = CardinalsOf(d, xid, "_NET_FRAME_EXTENTS"); // left, right, top, bottom
    if (extents.size() != 4)
        return wxRect();
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(d, xid, DefaultRootWindow(d), 0, 0, &x, &y, &child);
    return wxRect(int(x - extents[0]), int(y - extents[2]), int(attr.width + extents[0] + extents[1]),
                  int(attr.height + extents[2] + extents[3]));
}

int WmIconWidth(wxWindow* window)
{
    TDisplay display(XOpenDisplay(nullptr));
    const unsigned long xid = XidOf(wxGetTopLevelParent(window));
    if (!display || !xid)
        return 0;
    const std::vector<long> icon = CardinalsOf(display.get(), xid, "_NET_WM_ICON");
    return icon.size() >= 2 ? int(icon[0]) : 0;
}

int WmIconWidthOfTitled(const wxString& title)
{
    TDisplay display(XOpenDisplay(nullptr));
    if (!display)
        return -1;
    Display* d = display.get();
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &n))
        return -1;
    int width = -1;
    for (unsigned int i = 0; i < n && width < 0; ++i) {
        XWindowAttributes attr;
        if (XGetWindowAttributes(d, children[i], &attr) && attr.map_state == IsViewable &&
            TitleOf(d, children[i]) == title) {
            const std::vector<long> icon = CardinalsOf(d, children[i], "_NET_WM_ICON");
            width = icon.size() >= 2 ? int(icon[0]) : 0;
        }
    }
    if (children)
        XFree(children);
    return width;
}

namespace {

// The test's own connection for questions about windows: an error there (a window gone
// meanwhile) does not reach the toolkit's handler.
Display* QueryDisplay()
{
    static TDisplay display(XOpenDisplay(nullptr));
    return display.get();
}

// The toolkit's connection, on which it draws.
Display* ToolkitDisplay()
{
    using TDefault = void* (*)();
    using TXDisplay = Display* (*)(void*);
    static const auto getDefault = reinterpret_cast<TDefault>(dlsym(RTLD_DEFAULT, "gdk_display_get_default"));
    static const auto getXDisplay = reinterpret_cast<TXDisplay>(dlsym(RTLD_DEFAULT, "gdk_x11_display_get_xdisplay"));
    void* gdkDisplay = getDefault ? getDefault() : nullptr;
    return gdkDisplay && getXDisplay ? getXDisplay(gdkDisplay) : nullptr;
}

} // namespace

TXPlacement XPlacementOf(wxWindow* window)
{
    TXPlacement p;
    Display* d = QueryDisplay();
    const unsigned long xid = XidOf(wxGetTopLevelParent(window));
    if (!d || !xid)
        return p;
    XWindowAttributes attr;
    if (!XGetWindowAttributes(d, xid, &attr) || attr.map_state != IsViewable)
        return p;
    p.viewable = true;
    p.managed = !attr.override_redirect && WindowManagerRuns(d);
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(d, xid, DefaultRootWindow(d), 0, 0, &x, &y, &child);
    p.window = wxRect(x, y, attr.width, attr.height);
    p.extents = CardinalsOf(d, xid, "_NET_FRAME_EXTENTS");
    // The child of the root that holds the window: the manager's frame, or the window.
    Window w = xid;
    for (;;) {
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned int n = 0;
        if (!XQueryTree(d, w, &root, &parent, &children, &n))
            return TXPlacement();
        if (children)
            XFree(children);
        if (parent == root || !parent)
            break;
        w = parent;
    }
    XWindowAttributes frame;
    if (!XGetWindowAttributes(d, w, &frame))
        return TXPlacement();
    p.frame = wxRect(frame.x, frame.y, frame.width + 2 * frame.border_width, frame.height + 2 * frame.border_width);
    return p;
}

wxImage XScreenImage(const wxRect& rect)
{
    Display* d = ToolkitDisplay();
    if (!d)
        return wxImage();
    const wxRect r =
        wxRect(rect).Intersect(wxRect(0, 0, DisplayWidth(d, DefaultScreen(d)), DisplayHeight(d, DefaultScreen(d))));
    if (r.IsEmpty())
        return wxImage();
    XImage* img = XGetImage(d, DefaultRootWindow(d), r.x, r.y, unsigned(r.width), unsigned(r.height), AllPlanes,
                            ZPixmap);
    if (!img)
        return wxImage();
    const auto shiftOf = [](unsigned long mask) {
        int shift = 0;
        while (mask && !(mask & 1)) {
            mask >>= 1;
            ++shift;
        }
        return shift;
    };
    const int rs = shiftOf(img->red_mask), gs = shiftOf(img->green_mask), bs = shiftOf(img->blue_mask);
    wxImage image(img->width, img->height, false);
    unsigned char* out = image.GetData();
    for (int y = 0; y < img->height; ++y)
        for (int x = 0; x < img->width; ++x) {
            const unsigned long px = XGetPixel(img, x, y);
            *out++ = static_cast<unsigned char>((px & img->red_mask) >> rs);
            *out++ = static_cast<unsigned char>((px & img->green_mask) >> gs);
            *out++ = static_cast<unsigned char>((px & img->blue_mask) >> bs);
        }
    XDestroyImage(img);
    return image;
}

std::shared_ptr<void> OnDrawn(wxWindow* window, std::function<void()> done)
{
    using TCallback = void (*)();
    using TConnect = unsigned long (*)(void*, const char*, TCallback, void*, void (*)(void*, void*), int);
    using TDisconnect = void (*)(void*, unsigned long);
    static const auto connect = reinterpret_cast<TConnect>(dlsym(RTLD_DEFAULT, "g_signal_connect_data"));
    static const auto disconnect = reinterpret_cast<TDisconnect>(dlsym(RTLD_DEFAULT, "g_signal_handler_disconnect"));
    void* widget = window ? window->GetHandle() : nullptr;
    if (!connect || !disconnect || !widget)
        return nullptr;
    using TDraw = int (*)(void*, void*, void*);
    const TDraw onDraw = [](void*, void*, void* data) {
        (*static_cast<std::function<void()>*>(data))();
        return 0; // drawing goes on
    };
    const auto free = [](void* data, void*) { delete static_cast<std::function<void()>*>(data); };
    // Before the widget's own handler (one after it would not run once a handler says
    // it drew): the drawing ends in the same dispatch, before a waiter looks again.
    const unsigned long id = connect(widget, "draw", reinterpret_cast<TCallback>(onDraw),
                                     new std::function<void()>(std::move(done)), free, 0);
    if (!id)
        return nullptr;
    return std::shared_ptr<void>(widget, [id](void* w) { disconnect(w, id); });
}

void SyncToolkitDisplay()
{
    if (Display* d = ToolkitDisplay())
        XSync(d, False);
}

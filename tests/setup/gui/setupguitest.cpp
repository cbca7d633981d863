/*
 * Captures a window's pixels straight from the X server and saves them as a PNG for the GUI tests.
 * Grab opens its own display connection, reads the root window over the window's screen rectangle
 * and copies each pixel into a wxImage. SaveScreenshotNow writes that image into a screenshot
 * directory.
 */
#include "setupguitest.h"

#include <wx/filename.h>
#include <wx/utils.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <memory>

wxImage Grab(wxWindow* window)
{
    const wxRect r = window->GetScreenRect();
    // The deleter closes the connection on every return path, the early ones included.
    std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
    if (!display || r.IsEmpty())
        return wxImage();
    XImage* x = XGetImage(display.get(), DefaultRootWindow(display.get()), r.x, r.y, unsigned(r.width),
                          unsigned(r.height), AllPlanes, ZPixmap);
    if (!x)
        return wxImage();
    wxImage img(r.width, r.height);
    for (int yy = 0; yy < r.height; ++yy)
        for (int xx = 0; xx < r.width; ++xx) {
            const unsigned long p = XGetPixel(x, xx, yy);
            // Reads red, green and blue from bits 16 to 23, 8 to 15 and 0 to 7 of the pixel value;
            // any higher bits are dropped.
            img.SetRGB(xx, yy, (p >> 16) & 0xff, (p >> 8) & 0xff, p & 0xff);
        }
    XDestroyImage(x);
    return img;
}

wxString SaveScreenshotNow(const wxString& name, wxWindow* window)
{
    const wxImage img = Grab(window);
    wxString dir;
    // An unset or empty variable falls back to the screenshots folder under the build directory.
    if (!wxGetEnv("DABREL_SCREENSHOT_DIR", &dir) || dir.empty())
        dir = wxString(DABREL_BINARY_DIR) + "/screenshots";
    wxFileName::Mkdir(dir, 0777, wxPATH_MKDIR_FULL);
    const wxString path = dir + "/" + name + ".png";
    // An empty result means either the grab or the save failed.
    return img.IsOk() && img.SaveFile(path, wxBITMAP_TYPE_PNG) ? path : wxString();
}

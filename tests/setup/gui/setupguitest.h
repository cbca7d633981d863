// Real input and rendered pixels for the window tests of the automatic read-out and
// the CSV export.
#pragma once

#include "guitest.h"

#include <wx/image.h>
#include <wx/listbox.h>
#include <wx/uiaction.h>
#include <wx/window.h>

#include <cstdlib>

// A real mouse click (or double click) at a point of the screen.
inline void ClickAtScreen(const wxPoint& at, bool doubleClick = false)
{
    wxUIActionSimulator sim;
    sim.MouseMove(at);
    RunEvents(50);
    if (doubleClick)
        sim.MouseDblClick();
    else
        sim.MouseClick();
    RunEvents(100);
}

// The button with id among the dialog's own children (a control may hold windows
// with the same id).
inline wxWindow* DialogButton(wxWindow* dlg, int id)
{
    for (wxWindow* child : dlg->GetChildren())
        if (child->GetId() == id)
            return child;
    return nullptr;
}

// Screen point of the text of entry n of a list box, found by hit tests down the list.
inline wxPoint ListEntryOnScreen(wxListBox* list, int n)
{
    const wxSize size = list->GetClientSize();
    for (int y = 0; y < size.y; ++y)
        if (list->HitTest(wxPoint(size.x / 2, y)) == n) {
            int y2 = y;
            while (y2 + 1 < size.y && list->HitTest(wxPoint(size.x / 2, y2 + 1)) == n)
                ++y2;
            return list->ClientToScreen(wxPoint(size.x * 2 / 3, (y + y2) / 2));
        }
    return wxDefaultPosition;
}

// What the X server shows of window now. Read through a connection of its own:
// the toolkit's screen device context keeps the first picture it took.
wxImage Grab(wxWindow* window);
// Grab saved like SaveScreenshot does.
wxString SaveScreenshotNow(const wxString& name, wxWindow* window);

// Whether the pixel columns at the fraction fx1 of a and fx2 of b (images of one
// size) look alike: a themed bar may be thinner than its window, anywhere in its height.
inline bool ColumnsAlike(const wxImage& a, double fx1, const wxImage& b, double fx2)
{
    const int x1 = int((a.GetWidth() - 1) * fx1), x2 = int((b.GetWidth() - 1) * fx2);
    for (int y = 0; y < a.GetHeight() && y < b.GetHeight(); ++y) {
        const int d = std::abs(a.GetRed(x1, y) - b.GetRed(x2, y)) + std::abs(a.GetGreen(x1, y) - b.GetGreen(x2, y)) +
                      std::abs(a.GetBlue(x1, y) - b.GetBlue(x2, y));
        if (d > 60)
            return false;
    }
    return true;
}

// The colour at the fractions fx, fy of an image.
inline wxColour PixelAt(const wxImage& img, double fx, double fy)
{
    const int x = int((img.GetWidth() - 1) * fx), y = int((img.GetHeight() - 1) * fy);
    return wxColour(img.GetRed(x, y), img.GetGreen(x, y), img.GetBlue(x, y));
}

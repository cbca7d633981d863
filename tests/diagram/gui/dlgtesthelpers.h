// Real input for the dialog tests of this folder.
#pragma once

#include "guitest.h"

#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/uiaction.h>
#include <wx/window.h>

// Clicks the middle of window with the mouse.
inline void ClickWindow(wxWindow* window)
{
    ASSERT_TRUE(window);
    ClickOn(window);
}

// Types text into window (focused first); there is no window manager to focus it.
inline void TypeInto(wxWindow* window, const wxString& text)
{
    ASSERT_TRUE(window);
    window->SetFocus();
    RunEvents(50);
    wxUIActionSimulator sim;
    sim.Text(text.utf8_str());
    RunEvents(150);
}

template <class T> T* FindChild(wxWindow* parent, int id)
{
    return wxDynamicCast(parent->FindWindow(id), T);
}

// Shows top on screen and waits until it has the place and size the X server gives it.
inline void ShowAndWait(wxWindow* top)
{
    top->Show();
    EXPECT_TRUE(WaitSettled(top));
}

// Whether window lies whole within the work area of the display that shows it.
inline ::testing::AssertionResult InWorkArea(const wxWindow* window)
{
    const int display = wxDisplay::GetFromWindow(window);
    const wxRect area = wxDisplay(display == wxNOT_FOUND ? 0u : unsigned(display)).GetClientArea();
    const wxRect r = window->GetScreenRect();
    if (!r.IsEmpty() && area.Contains(r))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << window->GetName() << " at " << r.x << "," << r.y << " " << r.width << "x"
                                         << r.height << ", the work area " << area.width << "x" << area.height
                                         << "+" << area.x << "+" << area.y;
}

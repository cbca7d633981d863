// Real input for the dialog tests of this folder.
#pragma once

#include "guitest.h"

#include <gtest/gtest.h>
#include <wx/dialog.h>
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

// Shows top on screen and waits until it is there.
inline void ShowAndWait(wxWindow* top)
{
    top->Show();
    WaitFor([top] { return top->IsShownOnScreen(); });
    RunEvents(100);
}

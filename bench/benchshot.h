// A picture of a shown window, to look at what a benchmark drew.
#pragma once

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/image.h>
#include <wx/window.h>

// Saves the window as it is on the screen to a PNG file; false when it cannot.
inline bool SaveWindowPng(wxWindow* window, const wxString& path)
{
    wxInitAllImageHandlers();
    wxScreenDC screen;
    const wxRect rect = window->GetScreenRect().Intersect(wxRect(wxPoint(0, 0), screen.GetSize()));
    if (rect.IsEmpty())
        return false;
    wxBitmap bitmap(rect.GetSize(), 24);
    {
        wxMemoryDC mem(bitmap);
        mem.Blit(0, 0, rect.width, rect.height, &screen, rect.x, rect.y);
    }
    return bitmap.SaveFile(path, wxBITMAP_TYPE_PNG);
}

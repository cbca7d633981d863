/*
 * Gives a width wide enough to show a text whole in the window's current font.
 */
#include "fittext.h"

#include <wx/window.h>

#include <algorithm>

int WidthForText(const wxWindow* window, const wxString& text, int width, int padding)
{
    if (padding < 0)
        padding = window->ConvertDialogToPixels(wxSize(12, 0)).x;
    return std::max(width, window->GetTextExtent(text).x + padding);
}

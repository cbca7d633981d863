// Widths that show a text whole in every language: a column head, a path.
#pragma once

#include <wx/string.h>

class wxWindow;

// At least width, and at least what text takes in window's font plus padding (the
// margins of a column head or a text field; by default 12 dialog units).
int WidthForText(const wxWindow* window, const wxString& text, int width, int padding = -1);

// The program's own pictures: the icon and the 16 x 16 toolbar images, drawn here
// so that no image file has to be found at run time.
#pragma once

#include <wx/bitmap.h>
#include <wx/icon.h>

// The program icon ("IDR_APP_ICON") at size x size pixels.
wxIcon MakeAppIcon(int size);
wxBitmap MakeAppBitmap(int size);
// Makes the program icon the one of every window that has none of its own: a message
// box without a parent window (before the main window is there, as the lock message
// of a second instance) would show a generic one.
void SetDefaultWindowIcon();
// The toolbar image of a command id; disabled gives it in grey (the print tool's own).
wxBitmap MakeToolBitmap(int id, bool disabled = false);

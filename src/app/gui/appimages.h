// The program's own pictures: the icon and the 16 x 16 toolbar images, drawn here
// so that no image file has to be found at run time.
#pragma once

#include <wx/bitmap.h>
#include <wx/icon.h>

// The program icon ("IDR_APP_ICON") at size x size pixels.
wxIcon MakeAppIcon(int size);
wxBitmap MakeAppBitmap(int size);
// The toolbar image of a command id; disabled gives it in grey (the print tool's own).
wxBitmap MakeToolBitmap(int id, bool disabled = false);

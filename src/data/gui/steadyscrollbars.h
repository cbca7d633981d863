// Scroll bars a user sees without looking for them.
#pragma once

class wxWindow;

// GTK 3 draws a window's scroll bars as thin indicators over its content that show
// only while the pointer is near its edge: a list cut at the bottom then looks
// complete. This gives window (one with scroll bars of its own) classic bars, shown
// whenever its content does not fit, beside the content instead of over it.
// False when window has no scrolled area of the toolkit's; other toolkits' bars are
// classic already.
bool UseSteadyScrollbars(wxWindow* window);
// Whether window's scroll bars are the classic ones.
bool HasSteadyScrollbars(const wxWindow* window);

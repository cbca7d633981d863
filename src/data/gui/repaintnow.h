// Painting from inside long work that lets the event loop run only now and then.
#pragma once

class wxWindow;

// Paints what changed in window at once, laid out as it now is. wxWindow::Update
// alone paints before GTK 3 has laid out the changes: a gauge's fill gets its new
// width only in that layout pass, so a new value was painted with the old width
// and, the gauge's own size being unchanged, never painted again.
void RepaintNow(wxWindow* window);

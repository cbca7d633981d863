// The 16 x 16 pictures of the diagram and statistics pages' tools, drawn at run time
// on a transparent ground so they sit on any toolbar colour.
#pragma once

#include <wx/bitmap.h>

enum class TToolPicture {
    Curves,      // the diagram's profiles
    Bars,        // the statistics' profiles
    Cursor,
    Grid,
    Notes,
    Calendar,
    Previous,
    Next,
    PreviousFar, // a week back
    NextFar,     // a week on
    ZoomIn,
    ZoomOut,
    AutoScale,
    StdScale,
};

wxBitmap ToolPicture(TToolPicture which);

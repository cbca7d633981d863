// Names cut to the room of their cells so that each still tells its row from the
// others of its list.
#pragma once

#include <wx/string.h>

#include <functional>
#include <vector>

// A name and the widest it may be shown.
struct TNameCell {
    wxString name;
    int most;
};

// What each name shows: the name itself where it fits; else its beginning, an ellipsis
// and its end: the number it ends with whole, and where two different names would read
// alike, as many of their last words as tells them apart. A cut never splits a number,
// decimals included ("1.25", "1,25"): what is left of it would read as another one;
// where a number does not fit whole, the name is cut before it. What a name shows
// always fits its cell: at the least the ellipsis alone, or nothing. width measures a
// text.
std::vector<wxString> ShortenNames(const std::vector<TNameCell>& cells,
                                   const std::function<int(const wxString&)>& width);

// The sign that stands for what a shortened name leaves out.
wxString NameEllipsis();

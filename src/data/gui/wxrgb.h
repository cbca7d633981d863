// TRgb (windowless colour) <-> wxColour.
#pragma once

#include "rgb.h"

#include <wx/colour.h>

inline wxColour ToWxColour(const TRgb& c)
{
    return wxColour(c.r, c.g, c.b, c.a);
}

// An invalid wxColour gives black.
inline TRgb FromWxColour(const wxColour& c)
{
    if (!c.IsOk())
        return TRgb();
    return TRgb(c.Red(), c.Green(), c.Blue(), c.Alpha());
}

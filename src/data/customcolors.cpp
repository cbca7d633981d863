/*
 * Stores the 16 colours in a fixed array; the index checks assert and fall back instead of
 * touching it.
 */
#include "customcolors.h"

#include <wx/debug.h>

void TCustomColors::SetDefault()
{
    for (auto& c : m_Colors)
        c = TRgb(255, 255, 255, 255);
}

void TCustomColors::Set(int i, const TRgb& colour)
{
    wxCHECK_RET(i >= 0 && i < TAnzCustCol, "i < TAnzCustCol");
    m_Colors[i] = colour;
}

TRgb TCustomColors::Get(int i) const
{
    wxCHECK_MSG(i >= 0 && i < TAnzCustCol, TRgb(255, 255, 255), "i < TAnzCustCol");
    return m_Colors[i];
}

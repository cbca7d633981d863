// The 16 user colours of the colour dialog, kept in the program settings.
#pragma once

#include <wx/colour.h>

constexpr int TAnzCustCol = 16;

class TCustomColors {
public:
    TCustomColors() { SetDefault(); }
    // All white.
    void SetDefault();
    // Indices outside 0..15 assert; Set ignores them, Get gives white.
    void Set(int i, const wxColour& colour);
    wxColour Get(int i) const;

private:
    wxColour m_Colors[TAnzCustCol];
};

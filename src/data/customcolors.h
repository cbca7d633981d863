// The 16 user colours of the colour dialog, kept in the program settings.
#pragma once

#include "rgb.h"

constexpr int TAnzCustCol = 16;

class TCustomColors {
public:
    TCustomColors() { SetDefault(); }
    // All white.
    void SetDefault();
    // Indices outside 0..15 assert; Set ignores them, Get gives white.
    void Set(int i, const TRgb& colour);
    TRgb Get(int i) const;

private:
    TRgb m_Colors[TAnzCustCol];
};

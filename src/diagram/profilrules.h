// Rules of the display-profile dialog that need no window: the standard value range,
// profile names and what the add button may add.
#pragma once

#include "profilelist.h"

#include <wx/string.h>

// Limits of the standard value range that the dialog accepts.
constexpr int YStdLimitMin = -70;
constexpr int YStdLimitMax = 280;
// The standard range spans at least this much.
constexpr int YStdMinSpan = 5;
// Characters of a profile name at most.
constexpr int ProfilNameMaxLen = 20;

// Orders the two ends and widens a range narrower than YStdMinSpan upwards, at the
// top limit downwards.
void NormalizeYStdRange(int& yMin, int& yMax);

enum TProfilNameCheck { ProfilNameOk, ProfilNameEmpty, ProfilNameTooLong, ProfilNameExists };
// Names compare exactly (case counts); the default profile's empty name counts too.
template <class TData>
TProfilNameCheck CheckProfilName(const TProfileList<TData>& profile, const wxString& name)
{
    if (name.empty())
        return ProfilNameEmpty;
    if (name.length() > size_t(ProfilNameMaxLen))
        return ProfilNameTooLong;
    for (const TData& p : profile.m_Profile)
        if (p.Name == name)
            return ProfilNameExists;
    return ProfilNameOk;
}

// The lines that warn before the add button adds f values to a list of n rows of
// each kind (empty when everything fits).
wxString ProfilAddLimitText(int nAna, int fAna, int nDig, int fDig, int max);

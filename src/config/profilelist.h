// The list that display and statistics profiles share: the profiles in list order,
// the current one, and whether the list holds only the automatic default profile.
#pragma once

#include "emptyobject.h"

#include <wx/arrstr.h>
#include <wx/debug.h>

#include <vector>

template <class TData>
class TProfileList {
public:
    int AnzProfile() const { return static_cast<int>(m_Profile.size()); }

    // An index outside the list asserts and gives an empty profile that is not part of it.
    TData& Profil(int i)
    {
        wxCHECK_MSG(IsIndex(i), EmptyObject<TData>(), "i < AnzProfile()");
        return m_Profile[i];
    }
    const TData& Profil(int i) const
    {
        wxCHECK_MSG(IsIndex(i), EmptyObject<TData>(), "i < AnzProfile()");
        return m_Profile[i];
    }
    // The current profile; asserts like Profil when the index is off the list.
    TData& AktuellProfil() { return Profil(m_Aktuell); }
    const TData& AktuellProfil() const { return Profil(m_Aktuell); }

    // Appends a copy and gives its index; the lone default profile makes room first.
    // The current index is the caller's.
    int AddProfil(const TData& profil)
    {
        if (m_bDefaultProfil) {
            wxASSERT_MSG(AnzProfile() == 1, "AnzProfile() == 1");
            m_Profile.erase(m_Profile.begin());
            m_bDefaultProfil = false;
        }
        m_Profile.push_back(profil);
        return AnzProfile() - 1;
    }

    // Removes profile i; the later ones move up. The current index is the caller's.
    void Erase(int i)
    {
        wxCHECK_RET(IsIndex(i), "i < AnzProfile()");
        m_Profile.erase(m_Profile.begin() + i);
    }

    // No profiles, current index 0, flag cleared.
    void Clear()
    {
        m_Profile.clear();
        m_Aktuell = 0;
        m_bDefaultProfil = false;
    }

    bool operator==(const TProfileList& o) const
    {
        return m_Profile == o.m_Profile && m_Aktuell == o.m_Aktuell && m_bDefaultProfil == o.m_bDefaultProfil;
    }
    bool operator!=(const TProfileList& o) const { return !(*this == o); }

    std::vector<TData> m_Profile;
    int m_Aktuell = 0;              // index of the current profile
    bool m_bDefaultProfil = false;  // the list holds only the automatic default profile

protected:
    // Appends the default profile to an empty list; current index 0.
    void AddDefault(const TData& profil)
    {
        wxASSERT_MSG(m_Profile.empty(), "m_Profile.empty()");
        m_Profile.push_back(profil);
        m_Aktuell = 0;
        m_bDefaultProfil = true;
    }

    wxArrayString Names() const
    {
        wxArrayString names;
        for (const TData& p : m_Profile)
            names.Add(p.Name);
        return names;
    }

private:
    bool IsIndex(int i) const { return i >= 0 && i < AnzProfile(); }
};

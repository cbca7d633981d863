// The user's designations of the devices and of their analog and digital values.
// An empty text means none is set (the device model's default name is shown alone).
#pragma once

#include "anzdevmax.h"

#include <wx/string.h>
#include <vector>

// The designations of one device.
class TBezDev {
public:
    // Sets both counts and makes that many empty names (none for a count below 1).
    void Create(int nAna, int nDig);
    // No names, counts 0; the device designation stays.
    void Free();
    // Empties the device designation and every name.
    void ClearBez();
    // Copies the device designation and the names; both must have the same counts.
    void CopyBez(const TBezDev& other);

    int AnzAna() const { return int(m_BezAna.size()); }
    int AnzDig() const { return int(m_BezDig.size()); }

    bool operator==(const TBezDev& o) const
    {
        return m_Bez == o.m_Bez && m_BezAna == o.m_BezAna && m_BezDig == o.m_BezDig;
    }
    bool operator!=(const TBezDev& o) const { return !(*this == o); }

    // A bad index asserts; the getter then gives an empty text, the setter does nothing.
    wxString GetBezAnalog(int iAna) const;
    void SetBezAnalog(int iAna, const wxString& bez);
    wxString GetBezDigital(int iDig) const;
    void SetBezDigital(int iDig, const wxString& bez);

    wxString m_Bez; // the device's own designation

private:
    std::vector<wxString> m_BezAna;
    std::vector<wxString> m_BezDig;
};

// The designations of all device slots of a customer; slot i belongs to device i of
// the setup's device list.
class TBezeichnungen {
public:
    TBezeichnungen() = default;
    TBezeichnungen(int nAna, int nDig, int nDev) { Create(nAna, nDig, nDev); }

    // nDev slots (none for nDev below 1), each with nAna and nDig empty names.
    void Create(int nAna, int nDig, int nDev);
    void Free();
    // Copies the counts and every slot's texts; the number of slots stays, a slot whose
    // counts differ from the source's is made anew with the source's counts.
    void CopyFrom(const TBezeichnungen& other);

    int AnzDev() const { return int(m_Devs.size()); }
    int AnzAna() const { return m_AnzAna; }
    int AnzDig() const { return m_AnzDig; }

    bool operator==(const TBezeichnungen& o) const
    {
        return m_Devs == o.m_Devs && m_AnzAna == o.m_AnzAna && m_AnzDig == o.m_AnzDig;
    }
    bool operator!=(const TBezeichnungen& o) const { return !(*this == o); }

    // A bad index asserts and gives an empty slot that is not part of the set.
    TBezDev& Dev(int iDev);
    const TBezDev& Dev(int iDev) const;

private:
    std::vector<TBezDev> m_Devs;
    int m_AnzAna = 0;
    int m_AnzDig = 0;
};

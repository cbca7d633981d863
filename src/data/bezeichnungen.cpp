/*
 * Holds the designation texts of a customer's device slots as a vector of TBezDev, each with a
 * device text plus one vector of analog and one of digital names whose sizes are its counts.
 * TBezeichnungen::Create sizes everything; CopyFrom brings each slot to the source's counts before
 * copying its texts, which keeps the equal-count rule of TBezDev::CopyBez. A bad index is caught
 * by a wx check that asserts and gives a fallback instead of touching the vectors.
 */
#include "bezeichnungen.h"
#include "emptyobject.h"

#include <wx/debug.h>
#include <algorithm>

void TBezDev::Create(int nAna, int nDig)
{
    // Negative counts become 0, so AnzAna and AnzDig never go below zero.
    m_BezAna.assign(std::max(nAna, 0), wxString());
    m_BezDig.assign(std::max(nDig, 0), wxString());
}

void TBezDev::Free()
{
    m_BezAna.clear();
    m_BezDig.clear();
}

void TBezDev::ClearBez()
{
    // The counts stay; only the texts are emptied.
    m_Bez.clear();
    for (wxString& s : m_BezAna)
        s.clear();
    for (wxString& s : m_BezDig)
        s.clear();
}

void TBezDev::CopyBez(const TBezDev& other)
{
    wxASSERT_MSG(AnzAna() == other.AnzAna() && AnzDig() == other.AnzDig(),
                 "TBezDev::CopyBez: different counts");
    m_Bez = other.m_Bez;
    // Copies no more names than both sides have, so differing counts (after the assert) cannot
    // write past this device's vectors.
    std::copy_n(other.m_BezAna.begin(), std::min(AnzAna(), other.AnzAna()), m_BezAna.begin());
    std::copy_n(other.m_BezDig.begin(), std::min(AnzDig(), other.AnzDig()), m_BezDig.begin());
}

wxString TBezDev::GetBezAnalog(int iAna) const
{
    wxCHECK_MSG(iAna >= 0 && iAna < AnzAna(), wxString(), "iAna < m_AnzAna");
    return m_BezAna[iAna];
}

void TBezDev::SetBezAnalog(int iAna, const wxString& bez)
{
    wxCHECK_RET(iAna >= 0 && iAna < AnzAna(), "iAna < m_AnzAna");
    m_BezAna[iAna] = bez;
}

wxString TBezDev::GetBezDigital(int iDig) const
{
    wxCHECK_MSG(iDig >= 0 && iDig < AnzDig(), wxString(), "iDig < m_AnzDig");
    return m_BezDig[iDig];
}

void TBezDev::SetBezDigital(int iDig, const wxString& bez)
{
    wxCHECK_RET(iDig >= 0 && iDig < AnzDig(), "iDig < m_AnzDig");
    m_BezDig[iDig] = bez;
}

void TBezeichnungen::Create(int nAna, int nDig, int nDev)
{
    m_AnzAna = nAna;
    m_AnzDig = nDig;
    m_Devs.assign(std::max(nDev, 0), TBezDev());
    for (TBezDev& dev : m_Devs)
        dev.Create(nAna, nDig);
}

void TBezeichnungen::Free()
{
    m_Devs.clear();
}

void TBezeichnungen::CopyFrom(const TBezeichnungen& other)
{
    wxASSERT_MSG(AnzDev() == other.AnzDev(), "TBezeichnungen::CopyFrom: different numbers of devices");
    m_AnzAna = other.m_AnzAna;
    m_AnzDig = other.m_AnzDig;
    // Slots beyond the smaller number keep their texts; each copied slot is first remade with the
    // source's counts when they differ, so that CopyBez's precondition holds.
    const int n = std::min(AnzDev(), other.AnzDev());
    for (int i = 0; i < n; ++i) {
        TBezDev& dev = m_Devs[i];
        const TBezDev& src = other.m_Devs[i];
        if (dev.AnzAna() != src.AnzAna() || dev.AnzDig() != src.AnzDig()) {
            dev.Free();
            dev.Create(src.AnzAna(), src.AnzDig());
        }
        dev.CopyBez(src);
    }
}

TBezDev& TBezeichnungen::Dev(int iDev)
{
    wxCHECK_MSG(iDev >= 0 && iDev < AnzDev(), EmptyObject<TBezDev>(), "iDev < m_AnzDev");
    return m_Devs[iDev];
}

const TBezDev& TBezeichnungen::Dev(int iDev) const
{
    wxCHECK_MSG(iDev >= 0 && iDev < AnzDev(), EmptyObject<TBezDev>(), "iDev < m_AnzDev");
    return m_Devs[iDev];
}

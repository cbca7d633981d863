/*
 * Keeps the analog and digital attributes of a diagram's graphs in two owned lists indexed from 0.
 * It also turns a measured analog value into its place on the value axis. State units map to fixed
 * bands. Other units give the value scaled by the graph's chosen factor or by the unit's own
 * factor.
 */
#include "graphattr.h"

#include <wx/debug.h>

#include <cmath>

TGraphAttr::~TGraphAttr() = default;

TGraphsAttribute::TGraphsAttribute(int nAna, int nDig)
{
    // Negative counts give empty lists; each attribute gets its list position as its index.
    m_AttrAnaPtrArr.reserve(size_t(std::max(nAna, 0)));
    m_AttrDigPtrArr.reserve(size_t(std::max(nDig, 0)));
    for (int i = 0; i < nAna; ++i)
        m_AttrAnaPtrArr.push_back(std::make_unique<TGraphAttrAna>(i));
    for (int i = 0; i < nDig; ++i)
        m_AttrDigPtrArr.push_back(std::make_unique<TGraphAttrDig>(i));
}

namespace {
template <class T>
T* Detached()
{
    // All bad indexes of one type share this object; it is reset on each call, so whatever an
    // earlier caller wrote into it is gone.
    static T empty(-1);
    empty = T(-1);
    return &empty;
}
} // namespace

TGraphAttrAna* TGraphsAttribute::Analog(unsigned index)
{
    wxCHECK_MSG(index < m_AttrAnaPtrArr.size(), Detached<TGraphAttrAna>(), "index < m_AttrAnaPtrArr.size()");
    return m_AttrAnaPtrArr[index].get();
}

const TGraphAttrAna* TGraphsAttribute::Analog(unsigned index) const
{
    // Shares the checked lookup of the non-const overload, which changes nothing.
    return const_cast<TGraphsAttribute*>(this)->Analog(index);
}

TGraphAttrDig* TGraphsAttribute::Digital(unsigned index)
{
    wxCHECK_MSG(index < m_AttrDigPtrArr.size(), Detached<TGraphAttrDig>(), "index < m_AttrDigPtrArr.size()");
    return m_AttrDigPtrArr[index].get();
}

const TGraphAttrDig* TGraphsAttribute::Digital(unsigned index) const
{
    return const_cast<TGraphsAttribute*>(this)->Digital(index);
}

bool IsStateUnit(int code)
{
    return code == TEinheit::AusEin || code == TEinheit::NeinJa || code == TEinheit::GeschlossenOffen;
}

double GetDiagrFactor(int code)
{
    switch (code) {
    case 0:
        return 0.0;
    case 6:
        return 100;
    case 7:
        return 1000;
    case 11: case 17: case 21: case 22: case 23: case 24: case 39: case 52: case 53: case 61:
        return 10;
    case 12: case 15: case 18: case 26: case 27: case 28: case 63: case 64:
        return 0.1;
    case 55:
        return 0.001;
    case 62:
        return 0.01;
    default:
        return 1.0;
    }
}

double GetDiagrValue(const TMesswAnalog& value, const TGraphAttrAna& graph)
{
    const int code = value.m_Einheit.GetCode();
    // A value without a unit always sits at 0.
    if (code == TEinheit::keine)
        return 0.0;
    if (IsStateUnit(code))
        return graph.m_Index * 10.0 + (value.m_Wert > 0 ? 8 : 0);
    // An m_Skal of 1..AnzSkalFaktoren picks a chosen factor; 0 or any other value falls back to
    // the unit's factor. For example, raw 1234 with 2 decimals and factor 1 gives 12.34.
    const double factor = graph.m_Skal >= 1 && graph.m_Skal <= AnzSkalFaktoren ? SkalFaktoren[graph.m_Skal - 1]
                                                                                 : GetDiagrFactor(code);
    return factor / std::pow(10.0, value.m_Einheit.GetDecimals()) * value.m_Wert;
}

wxString GetGraphLabel(const TGraphAttr& graph, bool longNames, bool withColon)
{
    wxString label = graph.m_Name;
    if (!graph.m_Beschreibung.empty())
        label = longNames ? label + " - " + graph.m_Beschreibung : graph.m_Beschreibung;
    if (withColon)
        label += ":";
    return label;
}

// What the diagram knows of each graph: which device value it shows, its texts,
// colour and line state, and for analog graphs the scaling to diagram values.
#pragma once

#include "messwerte.h"
#include "rgb.h"

#include <wx/string.h>

#include <memory>
#include <vector>

class TGraphAttr {
public:
    explicit TGraphAttr(int index) : m_Index(index) {}
    virtual ~TGraphAttr() = 0;

    // A graph is drawn (curve, strip, legend sample) only when shown with a line.
    bool IsDrawn() const { return m_bShown && m_LineState != 0; }

    int m_Index;
    int m_Dev = -1;
    int m_Mw = -1;
    wxString m_Name;
    wxString m_Beschreibung;  // the user's own designation; may be empty
    TRgb m_Colour;
    bool m_bColourSet = false;
    int m_LineState = 1;      // 0 hidden, 1 thin, 2 thick
    bool m_bShown = true;     // false: never drawn (energy counters)
};

class TGraphAttrAna : public TGraphAttr {
public:
    explicit TGraphAttrAna(int index) : TGraphAttr(index) {}
    int m_Skal = 0;  // 0: the unit's own factor; i: SkalFaktoren[i - 1]
};

class TGraphAttrDig : public TGraphAttr {
public:
    explicit TGraphAttrDig(int index) : TGraphAttr(index) {}
};

class TGraphsAttribute {
public:
    TGraphsAttribute(int nAna = 0, int nDig = 0);
    TGraphsAttribute(const TGraphsAttribute&) = delete;
    TGraphsAttribute& operator=(const TGraphsAttribute&) = delete;

    int AnzAnalog() const { return int(m_AttrAnaPtrArr.size()); }
    int AnzDigital() const { return int(m_AttrDigPtrArr.size()); }
    // An index off the list asserts and gives a detached attribute, never a neighbour.
    TGraphAttrAna* Analog(unsigned index);
    const TGraphAttrAna* Analog(unsigned index) const;
    TGraphAttrDig* Digital(unsigned index);
    const TGraphAttrDig* Digital(unsigned index) const;

private:
    std::vector<std::unique_ptr<TGraphAttrAna>> m_AttrAnaPtrArr;
    std::vector<std::unique_ptr<TGraphAttrDig>> m_AttrDigPtrArr;
};

// Unit codes of state values, drawn as steps in bands of their own.
bool IsStateUnit(int code);
// The diagram factor of a unit code (1.0 for codes outside the table).
double GetDiagrFactor(int code);
// The value on the diagram's value axis.
double GetDiagrValue(const TMesswAnalog& value, const TGraphAttrAna& graph);
// Name, " - " and description (long names) or the description alone; ":" appended.
wxString GetGraphLabel(const TGraphAttr& graph, bool longNames, bool withColon);

// Statistics profiles: which counter values the bar charts of a customer show, in
// which colours, under which title and as which kind of chart.
#pragma once

#include "profilelist.h"
#include "rgb.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <vector>

class CDevList;

// Graphs of one statistics profile at most.
constexpr int TAnzStatProfilGraphsMax = 8;

// One graph: a counter value (an analog value) of a device.
struct TStatProfilGraph {
    int Dev = 0; // index in the customer's device list
    int Mw = 0;  // index of the analog value within the device
    TRgb Col;

    TStatProfilGraph() = default;
    TStatProfilGraph(int dev, int mw, const TRgb& col) : Dev(dev), Mw(mw), Col(col) {}
    TStatProfilGraph(const TStatProfilGraph&) = default;
    TStatProfilGraph(TStatProfilGraph&&) = default;
    TStatProfilGraph& operator=(const TStatProfilGraph&) = default;
    TStatProfilGraph& operator=(TStatProfilGraph&&) = default;
    virtual ~TStatProfilGraph() = default;

    // Kept while the devices do not have it; it comes back when they do again.
    bool IsInDevList(const CDevList& devs) const;
    bool operator==(const TStatProfilGraph& o) const { return Dev == o.Dev && Mw == o.Mw && Col == o.Col; }
    bool operator!=(const TStatProfilGraph& o) const { return !(*this == o); }
};

// One statistics profile.
class TStatProfilData {
public:
    enum { DiagrGruppiert = 0, DiagrGestapelt = 1, DiagrGestapelt100 = 2 };

    wxString Name;
    wxString DiagrTitel;
    std::vector<TStatProfilGraph> Graphs;

    int GetDiagrType() const { return m_DiagrType; }
    // 0, 1 and 2 are stored; anything else asserts and stores 0.
    void SetDiagrType(int type);

    bool operator==(const TStatProfilData& o) const
    {
        return Name == o.Name && DiagrTitel == o.DiagrTitel && m_DiagrType == o.m_DiagrType && Graphs == o.Graphs;
    }
    bool operator!=(const TStatProfilData& o) const { return !(*this == o); }

private:
    int m_DiagrType = DiagrGruppiert;
};

// The statistics profiles of one customer.
class TStatProfile : public TProfileList<TStatProfilData> {
public:
    // Appends an empty profile to an empty list, as the only one.
    void AddDefaultProfil() { AddDefault(TStatProfilData()); }
    wxArrayString GetNames() const { return Names(); }
};

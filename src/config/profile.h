// Display profiles of the time diagram: which values of which devices are drawn, in
// which colours, under which title and with which standard value range.
#pragma once

#include "profilelist.h"
#include "rgb.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <vector>

class CDevList;

// Graphs of one list of a display profile at most.
constexpr int TAnzProfilGraphsMax = 16;

// Whether device dev of the list has analog (digital) value mw. Graph indices come
// from files and dialogs, so both ends are checked.
bool IsDevAnaInDevList(const CDevList& devs, int dev, int mw);
bool IsDevDigInDevList(const CDevList& devs, int dev, int mw);

// One graph: a value of a device. Only the analog and digital kinds exist.
struct TProfilGraph {
    int Dev = 0;  // index in the customer's device list
    int Mw = 0;   // index of the value within the device
    TRgb Col;

    virtual ~TProfilGraph() = 0;

protected:
    TProfilGraph() = default;
    TProfilGraph(int dev, int mw, const TRgb& col) : Dev(dev), Mw(mw), Col(col) {}
    TProfilGraph(const TProfilGraph&) = default;
    TProfilGraph(TProfilGraph&&) = default;
    TProfilGraph& operator=(const TProfilGraph&) = default;
    TProfilGraph& operator=(TProfilGraph&&) = default;
    bool SameGraph(const TProfilGraph& o) const { return Dev == o.Dev && Mw == o.Mw && Col == o.Col; }
};

struct TProfilGraphAna : TProfilGraph {
    int Skal = 0; // index of the scaling choice; 0 is no scaling

    TProfilGraphAna() = default;
    TProfilGraphAna(int dev, int mw, const TRgb& col, int skal = 0) : TProfilGraph(dev, mw, col), Skal(skal) {}
    // Kept while the devices do not have it; it comes back when they do again.
    bool IsInDevList(const CDevList& devs) const { return IsDevAnaInDevList(devs, Dev, Mw); }
    bool operator==(const TProfilGraphAna& o) const { return SameGraph(o) && Skal == o.Skal; }
    bool operator!=(const TProfilGraphAna& o) const { return !(*this == o); }
};

struct TProfilGraphDig : TProfilGraph {
    TProfilGraphDig() = default;
    TProfilGraphDig(int dev, int mw, const TRgb& col) : TProfilGraph(dev, mw, col) {}
    bool IsInDevList(const CDevList& devs) const { return IsDevDigInDevList(devs, Dev, Mw); }
    bool operator==(const TProfilGraphDig& o) const { return SameGraph(o); }
    bool operator!=(const TProfilGraphDig& o) const { return !(*this == o); }
};

// One display profile.
struct TProfilData {
    wxString Name;
    wxString DiagrTitel;
    int YStdMin = -10; // standard range of the value axis
    int YStdMax = 130;
    std::vector<TProfilGraphAna> GraphsAna; // in drawing and legend order
    std::vector<TProfilGraphDig> GraphsDig;

    // The first six analog and five digital values of the first device.
    void SetDefaultGraphs();

    bool operator==(const TProfilData& o) const
    {
        return Name == o.Name && DiagrTitel == o.DiagrTitel && YStdMin == o.YStdMin && YStdMax == o.YStdMax &&
               GraphsAna == o.GraphsAna && GraphsDig == o.GraphsDig;
    }
    bool operator!=(const TProfilData& o) const { return !(*this == o); }
};

// The display profiles of one customer.
class TProfile : public TProfileList<TProfilData> {
public:
    // Appends the profile with the default graphs to an empty list, as the only one.
    void AddDefaultProfil();
    wxArrayString GetProfilNames() const { return Names(); }
};

// Colours of the palette for new graphs.
constexpr int TAnzStdGraphColors = 16;
// Palette entry i modulo 16.
TRgb GetStdGraphPaletteColor(int i);

// Whether a graph of the list has exactly that colour.
template <class TGraph>
bool IsGraphColorUsed(const std::vector<TGraph>& graphs, const TRgb& col)
{
    for (const TGraph& g : graphs)
        if (g.Col == col)
            return true;
    return false;
}

// Colour for a new graph with index i: its palette entry when no graph of the list has
// it, else the first palette entry none has, else black.
template <class TGraph>
TRgb GetStdGraphColor(const std::vector<TGraph>& graphs, int i)
{
    const TRgb candidate = GetStdGraphPaletteColor(i);
    if (!IsGraphColorUsed(graphs, candidate))
        return candidate;
    for (int k = 0; k < TAnzStdGraphColors; ++k) {
        const TRgb col = GetStdGraphPaletteColor(k);
        if (!IsGraphColorUsed(graphs, col))
            return col;
    }
    return TRgb(0, 0, 0);
}

inline TRgb GetStdGraphColorAna(const std::vector<TProfilGraphAna>& graphs, int i) { return GetStdGraphColor(graphs, i); }
inline TRgb GetStdGraphColorDig(const std::vector<TProfilGraphDig>& graphs, int i) { return GetStdGraphColor(graphs, i); }
inline bool IsGraphColorUsedAna(const std::vector<TProfilGraphAna>& graphs, const TRgb& col)
{
    return IsGraphColorUsed(graphs, col);
}
inline bool IsGraphColorUsedDig(const std::vector<TProfilGraphDig>& graphs, const TRgb& col)
{
    return IsGraphColorUsed(graphs, col);
}

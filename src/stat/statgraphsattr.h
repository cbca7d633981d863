// The graphs of the statistics chart with the time points of its x range.
#pragma once

#include "rgb.h"
#include "statzeitp.h"

#include <wx/string.h>
#include <memory>
#include <optional>
#include <vector>

// One graph: a counter value of a device.
struct TStatGraphAttr {
    int m_Index = 0;        // position among the graphs
    int m_Dev = -1;         // index in the customer's device list
    int m_Mw = -1;          // analog value index within the device
    wxString m_Name;        // "%d/" device number (with several devices) + short default name
    wxString m_Beschreibung;  // the user's designation; may be empty
    std::optional<TRgb> m_Colour;  // unset until the profile gives one
};

class TStatGraphsAttribute {
public:
    // anzGraphs graphs with their indexes and no value yet; the time points get one
    // value per graph.
    explicit TStatGraphsAttribute(int anzGraphs);
    TStatGraphsAttribute(const TStatGraphsAttribute&) = delete;
    TStatGraphsAttribute& operator=(const TStatGraphsAttribute&) = delete;

    int AnzGraphs() const { return static_cast<int>(m_AttrPtrArr.size()); }
    // An index outside the graphs asserts and gives null.
    TStatGraphAttr* Graph(int index) const;

    TStatZeitpArr& GetZeitpArr() { return m_ZeitpArr; }
    const TStatZeitpArr& GetZeitpArr() const { return m_ZeitpArr; }

private:
    // Fixed at construction: every time point holds one value per graph.
    std::vector<std::unique_ptr<TStatGraphAttr>> m_AttrPtrArr;
    TStatZeitpArr m_ZeitpArr;
};

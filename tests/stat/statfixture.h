// Charts of given values for the statistics arithmetic tests.
#pragma once

#include "statchart.h"

#include <utility>
#include <vector>

using TStatVal = std::pair<int, int>;  // unit code, raw value

// A chart of the kind's points around the date; point i gets values[i] (the rest
// stay without a unit).
inline TStatGraphsAttribute* FillChart(CStatChart& chart, int anzGraphs, int kind, const TDatum& datum,
                                       const std::vector<std::vector<TStatVal>>& values)
{
    TStatGraphsAttribute* g = chart.CreateGraphsAttribute(anzGraphs);
    g->GetZeitpArr().SetKind(kind);
    g->GetZeitpArr().CreateNewStatZeitp(datum);
    for (size_t i = 0; i < values.size() && int(i) < g->GetZeitpArr().AnzZeitp(); ++i)
        for (size_t j = 0; j < values[i].size() && int(j) < anzGraphs; ++j)
            g->GetZeitpArr().Zeitp(int(i))->m_Messw[j] =
                TMesswAnalog(TEinheit(values[i][j].first, nullptr), values[i][j].second);
    return g;
}

// Layout metrics of fixed fonts: label height 10, legend line height 15, text 6
// pixels a character.
inline TStatLayoutMetrics FixedMetrics()
{
    TStatLayoutMetrics m;
    m.labelHeight = 10;
    m.labelWidth = [](const wxString& s) { return int(s.length()) * 6; };
    m.legend.m_CharHeight = 15;
    m.legend.m_TextWidth = [](const wxString& s) { return int(s.length()) * 6; };
    return m;
}

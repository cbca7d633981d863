// The graphs of a diagram and its loaded days.
#pragma once

#include "graphattr.h"
#include "messwerte.h"

struct TGraphsData {
    TGraphsData(int nAna, int nDig)
        : m_GraphsAttr(nAna, nDig), m_MesswTage(nAna, nDig), m_TagVor(nAna, nDig, 1), m_TagNach(nAna, nDig, 1)
    {
    }
    int AnzAnalog() const { return m_GraphsAttr.AnzAnalog(); }
    int AnzDigital() const { return m_GraphsAttr.AnzDigital(); }
    TMesswTage& MesswTage() { return m_MesswTage; }
    const TMesswTage& MesswTage() const { return m_MesswTage; }

    TGraphsAttribute m_GraphsAttr;
    TMesswTage m_MesswTage;
    // The last time point of the newest log day before the first loaded day, and the
    // first of the oldest after the last: curves run on to the plot's edges.
    TMesswTag m_TagVor;
    bool m_bTagVor = false;
    TMesswTag m_TagNach;
    bool m_bTagNach = false;
};

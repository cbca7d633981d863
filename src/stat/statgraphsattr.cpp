/*
 * Builds the fixed list of graph attributes, one for each graph of the time point array and each
 * numbered by its position, and gives range-checked access to them.
 */
#include "statgraphsattr.h"

#include <wx/debug.h>

TStatGraphsAttribute::TStatGraphsAttribute(int anzGraphs) : m_ZeitpArr(anzGraphs > 0 ? anzGraphs : 0)
{
    for (int i = 0; i < m_ZeitpArr.GetAnzGraphs(); ++i) {
        auto attr = std::make_unique<TStatGraphAttr>();
        attr->m_Index = i;
        m_AttrPtrArr.push_back(std::move(attr));
    }
}

TStatGraphAttr* TStatGraphsAttribute::Graph(int index) const
{
    wxCHECK_MSG(index >= 0 && index < AnzGraphs(), nullptr, "index < m_AttrPtrArr.size()");
    return m_AttrPtrArr[index].get();
}

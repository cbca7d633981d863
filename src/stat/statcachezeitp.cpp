/*
 * Builds a cache entry's records from the flags of requested values, finds a record by device and
 * value index, checks that an entry covers a set of flags and turns records into a time point's
 * increases. The constructor appends records per device in ascending index order, which the binary
 * search in FindMessw relies on; HasAllGraphs and GetGraphsData both look records up through it.
 */
#include "statcachezeitp.h"

#include "statgraphsattr.h"

#include <wx/debug.h>
#include <algorithm>

TStatCacheZeitp::TStatCacheZeitp(const TStatMesswFlags& flags) : m_Messw(flags.size())
{
    for (size_t d = 0; d < flags.size(); ++d) {
        for (size_t v = 0; v < flags[d].size(); ++v) {
            if (flags[d][v]) {
                TStatCacheMessw messw;
                messw.m_Index = static_cast<int>(v);
                m_Messw[d].push_back(messw);
            }
        }
    }
}

const TStatCacheMessw* TStatCacheZeitp::FindMessw(int dev, int index) const
{
    if (dev < 0 || dev >= static_cast<int>(m_Messw.size()))
        return nullptr;
    const std::vector<TStatCacheMessw>& records = m_Messw[dev];
    auto it = std::lower_bound(records.begin(), records.end(), index,
                               [](const TStatCacheMessw& m, int i) { return m.m_Index < i; });
    return it != records.end() && it->m_Index == index ? &*it : nullptr;
}

bool TStatCacheZeitp::HasAllGraphs(const TStatMesswFlags& flags) const
{
    for (size_t d = 0; d < flags.size(); ++d) {
        for (size_t v = 0; v < flags[d].size(); ++v) {
            if (flags[d][v] && !FindMessw(static_cast<int>(d), static_cast<int>(v)))
                return false;
        }
    }
    return true;
}

void TStatCacheZeitp::GetGraphsData(const TStatGraphsAttribute& graphs, TStatZeitp& zeitp) const
{
    const int anz = std::min(graphs.AnzGraphs(), static_cast<int>(zeitp.m_Messw.size()));
    wxASSERT_MSG(anz == graphs.AnzGraphs(), "zeitp.m_Messw.size() >= AnzGraphs()");
    for (int i = 0; i < anz; ++i) {
        const TStatGraphAttr* attr = graphs.Graph(i);
        TMesswAnalog& out = zeitp.m_Messw[i];
        // Each value is reset first, so a graph whose device lies outside the entry or that has no
        // record keeps a default value.
        out = TMesswAnalog();
        if (attr->m_Dev < 0 || attr->m_Dev >= static_cast<int>(m_Messw.size()))
            continue;
        const TStatCacheMessw* messw = FindMessw(attr->m_Dev, attr->m_Mw);
        wxCHECK2_MSG(messw, continue, "Assert failure");
        out = TMesswAnalog(messw->m_Einheit, StatIncrease(messw->m_Start, messw->m_Ende));
    }
}

int32_t StatIncrease(int32_t start, int32_t ende)
{
    // Unsigned subtraction wraps modulo 2^32: start 2147483640 and a wrapped end of -2147483640
    // give an increase of 16.
    return static_cast<int32_t>(static_cast<uint32_t>(ende) - static_cast<uint32_t>(start));
}

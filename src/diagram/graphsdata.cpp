/*
 * Stores each loaded day as an array of times plus flat value blocks indexed by point times graph
 * count, and keeps the days in a date-sorted list. Deleted days are cleared and parked. Inserting
 * a day takes a parked one with its allocated room before making a new one.
 */
#include "graphsdata.h"

#include <wx/debug.h>

#include <algorithm>

TDiagrTag::TDiagrTag(int nAna, int nDig, int nZeitp) : m_AnzAna(std::max(nAna, 0)), m_AnzDig(std::max(nDig, 0))
{
    const size_t n = size_t(std::max(nZeitp, 0));
    m_Ms.assign(n, 0);
    m_Ana.assign(n * size_t(m_AnzAna), TAna());
    m_Dig.assign(n * size_t(m_AnzDig), TDig());
}

TUhrzeit TDiagrTag::GetUhrzeit(int i) const
{
    const int ms = GetMsOfDay(i);
    // For example, 45296789 ms gives 12:34:56,789.
    return TUhrzeit(ms / 3600000, ms / 60000 % 60, ms / 1000 % 60, ms % 1000);
}

void TDiagrTag::Grow(size_t n)
{
    // Sized for the points m_Ms has room for, or doubled, so repeated appends rarely reallocate;
    // the blocks only grow.
    const size_t points = std::max(n, m_Ms.capacity());
    if (m_Ana.size() < n * size_t(m_AnzAna))
        m_Ana.resize(std::max(points * size_t(m_AnzAna), m_Ana.size() * 2));
    if (m_Dig.size() < n * size_t(m_AnzDig))
        m_Dig.resize(std::max(points * size_t(m_AnzDig), m_Dig.size() * 2));
}

void TDiagrTag::Reserve(int n)
{
    const size_t m = size_t(std::max(n, 0));
    m_Ms.reserve(m);
    Grow(m);
}

void TDiagrTag::Clear()
{
    m_Ms.clear();
    // m_Ana and m_Dig keep their size, which AddZeitp relies on to reuse rows.
    m_Datum = TDatum();
}

int TDiagrTage::FindTag(const TDatum& d) const
{
    // The lower bound needs the ascending date order that the callers keep.
    const auto it = std::lower_bound(m_Tage.begin(), m_Tage.end(), d,
                                     [](const std::unique_ptr<TDiagrTag>& t, const TDatum& x) { return t->m_Datum < x; });
    return it != m_Tage.end() && (*it)->m_Datum == d ? int(it - m_Tage.begin()) : -1;
}

TDiagrTag& TDiagrTage::InsertTag(int pos)
{
    wxASSERT_MSG(pos >= 0 && pos <= AnzTage(), "pos <= AnzTage()");
    pos = std::clamp(pos, 0, AnzTage());
    std::unique_ptr<TDiagrTag> tag;
    if (m_Frei.empty()) {
        tag = std::make_unique<TDiagrTag>(m_AnzAna, m_AnzDig);
    } else {
        // A parked day already has the list's value counts, because every day is made here with
        // m_AnzAna and m_AnzDig.
        tag = std::move(m_Frei.back());
        m_Frei.pop_back();
    }
    return **m_Tage.insert(m_Tage.begin() + pos, std::move(tag));
}

void TDiagrTage::DeleteTage(int start, int count)
{
    const int n = AnzTage();
    const int first = std::clamp(start, 0, n);
    // For example, start -2 and count 5 on ten days delete days 0 to 2.
    const int last = std::clamp(start + std::max(count, 0), first, n);
    for (int i = first; i < last; ++i) {
        m_Tage[size_t(i)]->Clear();
        m_Frei.push_back(std::move(m_Tage[size_t(i)]));
    }
    m_Tage.erase(m_Tage.begin() + first, m_Tage.begin() + last);
}

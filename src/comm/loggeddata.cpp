/*
 * Builds the time points of a read-out so that their values live in storage owned by TLoggedData
 * rather than by each time point. Each AddZeitp call makes one TStore with a slot table and one
 * analog and one digital array for all its time points. Each time point's TMesswDevs points at its
 * own row of those arrays. Because the stores sit in a deque, later calls never move earlier
 * values, and the pointers stay valid until Clear.
 */
#include "loggeddata.h"

#include <wx/debug.h>

#include <algorithm>

TLoggedZeitp::TLoggedZeitp(const TLoggedDevInfoBlock* pInfo, const TMesswDevs& messw) : m_pInfo(pInfo)
{
    wxCHECK_RET(pInfo, "pInfo");
    wxASSERT_MSG(messw.size() == pInfo->size(), "one slice per device");
    m_Messw = messw;
}

void TLoggedData::Init()
{
    wxASSERT_MSG(m_ZpArr.empty() && m_InfoArr.empty(), "TLoggedData::Init on a filled object");
    Clear();
    m_ForceLayoutCheck = true;
}

int TLoggedData::AddZeitp(std::unique_ptr<TLoggedDevInfoBlock> info, int count)
{
    const int first = AnzZeitp();
    const TLoggedDevInfoBlock* pInfo = info.get();
    // The block is kept even when no time points are added or it is null, so m_InfoArr grows by
    // one on every call.
    m_InfoArr.push_back(std::move(info));
    if (count <= 0)
        return first;
    if (!pInfo) {   // asserts in the time points' constructor; they get no values
        m_ZpArr.insert(m_ZpArr.end(), count, TLoggedZeitp(nullptr, TMesswDevs()));
        return first;
    }
    TStore& store = m_Stores.emplace_back();
    int anzAna = 0, anzDig = 0;
    store.m_Slots.reserve(pInfo->size());
    for (const TLoggedDevInfo& dev : *pInfo) {
        // Each slot holds the device's analog offset and count, then its digital offset and count.
        // For devices with 3 and 2 analog values the slots start at 0 and 3, anzAna is 5, and time
        // point i's analog row starts at i*5.
        store.m_Slots.push_back({anzAna, dev.AnzAnalog(), anzDig, dev.AnzDigital()});
        anzAna += dev.AnzAnalog();
        anzDig += dev.AnzDigital();
    }
    store.m_Analog.resize(static_cast<size_t>(count) * anzAna);
    store.m_Digital.resize(static_cast<size_t>(count) * anzDig);
    // Many small blocks (one per file of some loggers) must not copy the list each.
    const size_t need = m_ZpArr.size() + count;
    if (m_ZpArr.capacity() < need)
        m_ZpArr.reserve(std::max(need, 2 * m_ZpArr.capacity()));
    const int anzDev = static_cast<int>(pInfo->size());
    for (int i = 0; i < count; ++i)
        m_ZpArr.emplace_back(pInfo, TMesswDevs(store.m_Analog.data() + static_cast<size_t>(i) * anzAna,
                                               store.m_Digital.data() + static_cast<size_t>(i) * anzDig,
                                               store.m_Slots.data(), anzDev));
    return first;
}

void TLoggedData::Clear()
{
    // Swapping with empty containers releases their memory, which clear() alone would keep.
    TBigArray<TLoggedZeitp>().swap(m_ZpArr);
    std::vector<std::unique_ptr<TLoggedDevInfoBlock>>().swap(m_InfoArr);
    std::deque<TStore>().swap(m_Stores);
}

#include "loggeddata.h"

#include <wx/debug.h>

TLoggedZeitp::TLoggedZeitp(const TLoggedDevInfoBlock* pInfo) : m_pInfo(pInfo)
{
    wxCHECK_RET(pInfo, "pInfo");
    m_Messw.reserve(pInfo->size());
    for (const TLoggedDevInfo& dev : *pInfo)
        m_Messw.emplace_back(dev.AnzAnalog(), dev.AnzDigital());
}

void TLoggedData::Init()
{
    wxASSERT_MSG(m_ZpArr.empty() && m_InfoArr.empty(), "TLoggedData::Init on a filled object");
    m_ZpArr.clear();
    m_InfoArr.clear();
    m_ForceLayoutCheck = true;
}

int TLoggedData::AddZeitp(std::unique_ptr<TLoggedDevInfoBlock> info, int count)
{
    const int first = AnzZeitp();
    const TLoggedDevInfoBlock* pInfo = info.get();
    m_InfoArr.push_back(std::move(info));
    if (count > 0) {
        m_ZpArr.reserve(m_ZpArr.size() + count);
        const TLoggedZeitp proto(pInfo);
        m_ZpArr.insert(m_ZpArr.end(), count, proto);
    }
    return first;
}

void TLoggedData::Clear()
{
    std::vector<TLoggedZeitp>().swap(m_ZpArr);
    std::vector<std::unique_ptr<TLoggedDevInfoBlock>>().swap(m_InfoArr);
}

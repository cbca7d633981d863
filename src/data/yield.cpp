#include "yield.h"

#include "interaction.h"

#include <chrono>
#include <iterator>
#include <vector>
#include <wx/app.h>
#include <wx/evtloop.h>

namespace {

TYieldThrottle& AppThrottle()
{
    static TYieldThrottle throttle;
    return throttle;
}

bool CanYield()
{
    if (!wxAppConsole::GetInstance())
        return false;
    // A yield nested in another one would process nothing; the toolkit asserts on it.
    const wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    return !(loop && loop->IsYielding());
}

std::vector<wxWindow*>& KeptEnabled()
{
    static std::vector<wxWindow*> windows;
    return windows;
}

} // namespace

TYieldKeepsEnabled::TYieldKeepsEnabled(wxWindow* window) : m_pWindow(window)
{
    KeptEnabled().push_back(window);
}

TYieldKeepsEnabled::~TYieldKeepsEnabled()
{
    // Not necessarily the innermost: a progress window may close out of order.
    std::vector<wxWindow*>& windows = KeptEnabled();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        if (*it == m_pWindow) {
            windows.erase(std::next(it).base());
            break;
        }
}

wxWindow* YieldKeptEnabled()
{
    return KeptEnabled().empty() ? nullptr : KeptEnabled().back();
}

bool YieldApp()
{
    return CanYield() && GetInteraction().YieldApp();
}

bool YieldUI()
{
    return CanYield() && GetInteraction().YieldUI();
}

bool YieldThrottled()
{
    return AppThrottle().Throttled();
}

bool YieldNow()
{
    return AppThrottle().Now();
}

std::int64_t MonotonicMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

TYieldThrottle::TYieldThrottle(TMilliClock clock)
    : m_Clock(clock ? std::move(clock) : TMilliClock(MonotonicMs))
{
}

bool TYieldThrottle::Throttled()
{
    const std::int64_t now = m_Clock();
    // A clock reading earlier than the last yield (only an injected one can) restarts
    // the period rather than holding the yields back.
    if (m_LastYield != 0 && now >= m_LastYield && now - m_LastYield < PeriodMs)
        return false;
    m_LastYield = now;
    return YieldApp();
}

bool TYieldThrottle::Now()
{
    m_LastYield = m_Clock();
    return YieldApp();
}

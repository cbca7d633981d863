/*
 * Keeps one installed clock pointer in a function-local static; ClockNow asks it and falls back to
 * wxDateTime::Now when none is set.
 */
#include "clock.h"

#include <wx/datetime.h>

namespace {

CClock*& Installed()
{
    static CClock* clock = nullptr;
    return clock;
}

} // namespace

TDatumUhrzeit ClockNow()
{
    if (const CClock* clock = Installed())
        return clock->Now();
    TDatumUhrzeit now;
    now.Set(wxDateTime::Now());
    return now;
}

CClock* SetClock(CClock* clock)
{
    CClock* prev = Installed();
    Installed() = clock;
    return prev;
}

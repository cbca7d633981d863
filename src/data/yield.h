// Letting the event loop run while long work runs inside an event handler of the
// one user-interface thread, so the windows repaint and timers fire.
#pragma once

#include <cstdint>
#include <functional>

class wxWindow;

// Lets the pending events run now, through the installed interaction (interaction.h).
// False without an application object, inside another yield (nothing is processed
// then) or when no events were processed.
bool YieldApp();
// Only painting and sizing, no user input: for work that keeps the windows enabled.
bool YieldUI();

// While it lives, the yields of YieldApp leave window enabled (they lock every other
// window): GTK draws the gauge of an insensitive window empty and its texts grey, so a
// progress window stays sensitive while its work runs. The innermost one counts.
class TYieldKeepsEnabled {
public:
    explicit TYieldKeepsEnabled(wxWindow* window);
    ~TYieldKeepsEnabled();
    TYieldKeepsEnabled(const TYieldKeepsEnabled&) = delete;
    TYieldKeepsEnabled& operator=(const TYieldKeepsEnabled&) = delete;

private:
    wxWindow* m_pWindow;
};
// The window the yields now leave enabled; null when none.
wxWindow* YieldKeptEnabled();

// Yields at most once every 3000 ms (the first call of the program always yields).
bool YieldThrottled();
// Yields at once and restarts the period of YieldThrottled.
bool YieldNow();

// Milliseconds of a monotonic clock. The throttle must not follow the wall clock: a
// clock set back would stop every yield until it caught up again.
std::int64_t MonotonicMs();

using TMilliClock = std::function<std::int64_t()>;

// The throttle behind YieldThrottled and YieldNow; its own instances take another
// clock (tests).
class TYieldThrottle {
public:
    static constexpr std::int64_t PeriodMs = 3000;

    explicit TYieldThrottle(TMilliClock clock = MonotonicMs);

    bool Throttled();
    bool Now();

private:
    TMilliClock m_Clock;
    std::int64_t m_LastYield = 0; // 0: never yielded
};

// The computer's present local time as the program reads it where a test must be able
// to set it (the time of a read-out); tests install their own clock
// (tests/support/fixedclock.h).
#pragma once

#include "datumuhrzeit.h"

class CClock {
public:
    virtual ~CClock() = default;
    virtual TDatumUhrzeit Now() const = 0;
};

// The time of the clock in use: the system's unless another is installed.
TDatumUhrzeit ClockNow();
// Installs a clock (not owned; nullptr restores the system's). Returns the previous one.
CClock* SetClock(CClock* clock);

// The computer's time stands at one moment for as long as it lives (clock.h).
#pragma once

#include "clock.h"

class TFixedClock : public CClock {
public:
    explicit TFixedClock(const TDatumUhrzeit& at) : m_At(at), m_Prev(SetClock(this)) {}
    ~TFixedClock() override { SetClock(m_Prev); }
    TFixedClock(const TFixedClock&) = delete;
    TFixedClock& operator=(const TFixedClock&) = delete;
    TDatumUhrzeit Now() const override { return m_At; }

private:
    TDatumUhrzeit m_At;
    CClock* m_Prev;
};

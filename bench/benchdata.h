// What the benchmarks share: their clock and the day files' data of eight large
// devices logged every 10 seconds.
#pragma once

#include "einheit.h"
#include "messwerte.h"

#include <chrono>

constexpr int AnzDev = 8;
constexpr int FramesPerDay = 24 * 60 * 6;
constexpr int DevType = 128;

using TClock = std::chrono::steady_clock;

inline double Seconds(TClock::time_point start)
{
    return std::chrono::duration<double>(TClock::now() - start).count();
}

// The values of a large device: 16 temperatures, 4 speed stages, 2 powers, 2 energy
// meters and 13 switching states.
inline TMesswerte LargeDevice()
{
    TMesswerte mw;
    for (int i = 0; i < 16; ++i)
        mw.m_Analog.emplace_back(TEinheit(10), 200 + i);
    for (int i = 0; i < 4; ++i)
        mw.m_Analog.emplace_back(TEinheit(13), 50);
    for (int i = 0; i < 2; ++i)
        mw.m_Analog.emplace_back(TEinheit(33), 1500);
    for (int i = 0; i < 2; ++i)
        mw.m_Analog.emplace_back(TEinheit(35), 1000000);
    for (int i = 0; i < 13; ++i)
        mw.m_Digital.emplace_back(TEinheit::AusEin, i % 3 == 0);
    return mw;
}

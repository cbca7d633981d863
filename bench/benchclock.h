// The clock of the benchmarks.
#pragma once

#include <chrono>

using TClock = std::chrono::steady_clock;

// Seconds since start.
inline double Seconds(TClock::time_point start)
{
    return std::chrono::duration<double>(TClock::now() - start).count();
}

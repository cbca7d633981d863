// Waits up to a point in time of the monotonic clock (MonotonicMs).
#pragma once

#include "yield.h"

#include <cstdint>

// Milliseconds left until deadline, 0 when it has passed.
inline int RemainingMs(std::int64_t deadline)
{
    const std::int64_t left = deadline - MonotonicMs();
    return left > 0 ? static_cast<int>(left) : 0;
}

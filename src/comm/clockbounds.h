// How far a logger's clock may be off, shared by the order of a Raven's files
// (ravenorder.h) and the judging of stamps (stampjudge.h), so that both call the same
// clock wrong.
//
// The order works in seconds of UTC: it measures how long a file's records took and
// how far a run reaches across the files, real time even across a daylight-saving
// night. The judge works in milliseconds of the stamps as the logger wrote them
// (local, wallstamps.h): it decides what the overlap rule stores, and the stored data,
// the read-out's time and the day files are in that time. Hence two units of one
// bound.
#pragma once

#include <cstdint>

namespace ClockBounds {

// A daylight-saving change sets a clock back by an hour, and a logger or a computer is
// commonly off by minutes, an hour at most: a step or an overrun of up to this is no
// evidence of a clock set wrong.
constexpr int64_t HourSec = 3600;
// A clock set right steps back by its error, hours or days, within a year; one fallen
// back after a power failure lands on its default date, years back.
constexpr int64_t MaxErrorDays = 366;
// Two right clocks differ by less (a computer on UTC, a controller on Eastern European
// summer time: 3 hours); records further ahead of the read-out wait on the logger.
constexpr int FutureBoundHours = 4;

constexpr int64_t DaySec = 24 * HourSec;
constexpr int64_t MaxErrorSec = MaxErrorDays * DaySec;
constexpr int64_t HourMs = HourSec * 1000;
constexpr int64_t DayMs = DaySec * 1000;
constexpr int64_t MaxErrorMs = MaxErrorSec * 1000;

} // namespace ClockBounds

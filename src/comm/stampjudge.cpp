#include "stampjudge.h"

#include <cstdint>
#include <optional>

namespace {

// Days since 1.3.0 of the proleptic Gregorian calendar; any year, no time zone.
int64_t DayNumber(const TDatum& d)
{
    const int64_t y = d.m_Jahr - (d.m_Monat <= 2 ? 1 : 0);
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t m = d.m_Monat;
    const int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d.m_Tag - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe;
}

// Wall-clock milliseconds from b to a, as the stamps read.
int64_t WallMs(const TDatumUhrzeit& a, const TDatumUhrzeit& b)
{
    return (DayNumber(a) - DayNumber(b)) * 86400000 + a.GetMsOfDay() - b.GetMsOfDay();
}

// A daylight-saving change sets the clock back by an hour; more than that is a
// clock set right.
constexpr int64_t MaxDstStepMs = 3600000;

} // namespace

TStampJudge::TStampJudge(const TDatumUhrzeit& stored, const TDatumUhrzeit& rdTime)
    : m_Stored(stored), m_Running(stored), m_RdTime(rdTime)
{
    m_Latest.Set(rdTime.GetDateTime() + wxDateSpan::Day());
}

std::vector<TStampJudge::EKind> TStampJudge::Judge(const std::vector<TDatumUhrzeit>& stamps, bool readBefore)
{
    const size_t n = stamps.size();
    std::vector<EKind> kinds(n, Store);

    // The last record that carries the last stored time point: the records up to it
    // were stored before, so they were stamped right.
    std::optional<size_t> lastStored;
    for (size_t i = 0; i < n; ++i)
        if (stamps[i] == m_Stored)
            lastStored = i;

    // A step back of more than an hour to a record that is new, or that was stored
    // before, shows a clock set right: the records made before the step with later
    // stamps were stamped by the clock that was ahead. A step to a date before the
    // stored data is a clock that fell back; the records before it are the right ones.
    // Without stored data only a step from a stamp after the read-out tells the two
    // apart.
    const bool hasStored = m_Stored.m_Jahr > 0;
    std::optional<TDatumUhrzeit> lowestTarget, lowestNewTarget;
    const auto lower = [](std::optional<TDatumUhrzeit>& low, const TDatumUhrzeit& t) {
        if (!low || t < *low)
            low = t;
    };
    for (size_t i = n; i-- > 0;) {
        if (lowestNewTarget && *lowestNewTarget < stamps[i])
            kinds[i] = Ahead;
        else if (lowestTarget && *lowestTarget < stamps[i])
            kinds[i] = AheadAgain;
        if (i == 0 || WallMs(stamps[i - 1], stamps[i]) <= MaxDstStepMs)
            continue;
        if (m_Stored < stamps[i] && (hasStored || m_RdTime < stamps[i - 1]))
            lower(lowestNewTarget, stamps[i]);
        else if (lastStored && i <= *lastStored)
            lower(lowestTarget, stamps[i]);
    }
    const auto isAhead = [&](size_t i) { return kinds[i] == Ahead || kinds[i] == AheadAgain; };

    for (size_t i = 0; i < n; ++i)
        if (!isAhead(i) && m_Latest < stamps[i])
            m_bFutureOnLogger = true;

    for (size_t i = 0; i < n; ++i) {
        if (isAhead(i))
            continue;
        const TDatumUhrzeit& t = stamps[i];
        if (m_Latest < t)
            kinds[i] = Future;
        // The clock that made the records beyond the day made these too.
        else if (m_bFutureOnLogger && m_RdTime < t)
            kinds[i] = Waiting;
        else if (readBefore && !(m_Stored < t))
            kinds[i] = Repeat;
        else if (m_Running < t)
            m_Running = t;
        else
            kinds[i] = m_Stored < m_Running ? OverlapNew : Overlap;
    }
    return kinds;
}

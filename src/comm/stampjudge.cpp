#include "stampjudge.h"

#include <algorithm>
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

// A stamp as wall-clock milliseconds, as it reads.
int64_t Wall(const TDatumUhrzeit& t)
{
    return DayNumber(t) * 86400000 + t.GetMsOfDay();
}

constexpr int64_t HourMs = 3600000;
constexpr int64_t DayMs = 24 * HourMs;
// A daylight-saving change sets the clock back by an hour; more than that is a
// clock set right or fallen back.
constexpr int64_t MaxDstStepMs = HourMs;
// The newest records of a right clock: no older than this before the read-out (or
// before the clock known right after them); a logger may pause.
constexpr int64_t ReachMs = DayMs;
// A jump forward this far is a clock that fell back to an old date and was set
// forward again, not a pause of the logger.
constexpr int64_t SetForwardMs = 366 * DayMs;

} // namespace

TStampJudge::TStampJudge(const TDatumUhrzeit& stored, const TDatumUhrzeit& rdTime)
    : m_Stored(stored), m_Running(stored), m_RdWall(Wall(rdTime)),
      m_LatestWall(Wall(rdTime) + FutureBoundHours * HourMs)
{
}

bool TStampJudge::IsBeyond(const TDatumUhrzeit& t) const
{
    return m_LatestWall < Wall(t);
}

std::vector<TStampJudge::EKind> TStampJudge::Judge(const std::vector<TDatumUhrzeit>& stamps, bool readBefore)
{
    const size_t n = stamps.size();
    std::vector<EKind> kinds(n, Store);
    std::vector<int64_t> wall(n);
    for (size_t i = 0; i < n; ++i)
        wall[i] = Wall(stamps[i]);
    const int64_t storedWall = Wall(m_Stored);

    // Records beyond the bound that a jump forward of the clock began from a record
    // of about the read-out: a glitch, or a clock set ahead. Beyond it from the first
    // record on, or from an old date on, the computer may be the one behind.
    std::vector<bool> jumpedBeyond(n, false);
    for (size_t i = 1; i < n; ++i)
        if (m_LatestWall < wall[i])
            jumpedBeyond[i] = m_LatestWall < wall[i - 1]
                                  ? jumpedBeyond[i - 1] && wall[i - 1] < wall[i]
                                  : wall[i] - wall[i - 1] > MaxDstStepMs && wall[i - 1] >= m_RdWall - ReachMs;
    // A single record beyond the bound between two that agree: a glitch, not a clock
    // set (it could hide a daylight-saving step).
    std::vector<bool> spike(n, false);
    for (size_t i = 1; i + 1 < n; ++i)
        spike[i] = m_LatestWall < wall[i] && wall[i] - wall[i - 1] > MaxDstStepMs &&
                   wall[i] - wall[i + 1] > MaxDstStepMs && wall[i - 1] - wall[i + 1] <= MaxDstStepMs &&
                   wall[i + 1] - wall[i - 1] <= 2 * HourMs;

    // From the newest record back: each run of records between two steps is judged
    // by the clock known right after it, at first the computer's. markedBy: the
    // nearest step after a record that shows it ahead (n: none).
    std::vector<size_t> markedBy(n, n);
    struct TStep {
        size_t at;
        bool right;
    };
    std::vector<TStep> steps;   // newest first
    std::vector<int64_t> latestFrom(n + 1, INT64_MIN);
    for (size_t i = n; i-- > 0;)
        latestFrom[i] = std::max(latestFrom[i + 1], wall[i]);
    int64_t knownRight = m_RdWall;
    int64_t runNewest = INT64_MIN;
    for (size_t i = n; i-- > 0;) {
        if (spike[i]) {
            markedBy[i] = i + 1;
            continue;
        }
        for (const TStep& st : steps) {
            // Set right: stamped at or after the step's target (made before it, so one
            // of the same stamp was ahead too). Fell back: beyond the bound, and later
            // than everything after the step.
            if (st.right ? wall[st.at] <= wall[i] : jumpedBeyond[i] && latestFrom[st.at] < wall[i])
                markedBy[i] = st.at;
        }
        runNewest = std::max(runNewest, wall[i]);
        if (i == 0)
            break;
        const bool stepBack = wall[i - 1] - wall[i] > MaxDstStepMs && !spike[i - 1];
        if (!stepBack && (wall[i] - wall[i - 1] <= SetForwardMs || spike[i - 1]))
            continue;
        const bool right = runNewest >= knownRight - ReachMs;
        // A clock that fell back ran on from the step: the step lies the run's length
        // before the clock known right after it.
        knownRight = right ? wall[i] : knownRight - (runNewest - wall[i]);
        runNewest = INT64_MIN;
        if (stepBack)
            steps.push_back({i, right});
    }
    const auto isAhead = [&](size_t i) { return markedBy[i] < n; };

    // The record that carries the last stored time point: an earlier read-out saw
    // the records up to it, and the steps among them. Should the stamp come twice,
    // the last one not ahead.
    std::optional<size_t> lastStored;
    for (size_t i = 0; i < n; ++i)
        if (stamps[i] == m_Stored && (!lastStored || !isAhead(i) || isAhead(*lastStored)))
            lastStored = i;
    const auto seenBefore = [&](size_t i) { return lastStored && i <= *lastStored; };

    std::optional<size_t> firstAheadStep;
    for (size_t i = 0; i < n; ++i) {
        if (!isAhead(i))
            continue;
        if (!firstAheadStep || markedBy[i] < *firstAheadStep)
            firstAheadStep = markedBy[i];
        // An earlier read-out saw the step; or stored the record before the clock was
        // set back: not said again.
        if (seenBefore(markedBy[i]))
            kinds[i] = AheadAgain;
        else
            kinds[i] = seenBefore(i) && wall[i] <= storedWall ? Repeat : Ahead;
    }

    // Records not later than the stored data are no news, however far ahead.
    for (size_t i = 0; i < n; ++i)
        if (!isAhead(i) && m_LatestWall < wall[i] && storedWall < wall[i])
            m_bFutureOnLogger = true;

    // The latest stamp not ahead so far, also of a record left on the logger. Files
    // may come in another order than they were made: within one only.
    int64_t seenWall = Wall(m_Running);
    for (size_t i = 0; i < n; ++i) {
        if (isAhead(i))
            continue;
        const TDatumUhrzeit& t = stamps[i];
        if (readBefore && !(m_Stored < t))
            kinds[i] = Repeat;
        // An earlier read-out of this memory judged it: no news.
        else if (!(m_Stored < t))
            kinds[i] = m_Stored < m_Running && !seenBefore(i) ? OverlapNew : Overlap;
        // Not later than a record made before it, also one left on the logger: the
        // clock was set back.
        else if (wall[i] <= seenWall)
            kinds[i] = OverlapNew;
        else {
            seenWall = wall[i];
            if (m_LatestWall < wall[i])
                kinds[i] = Future;
            // The clock that made the records beyond the bound made these too.
            else if (m_bFutureOnLogger && m_RdWall < wall[i])
                kinds[i] = Waiting;
            else
                m_Running = t;
        }
    }

    // Whether "the records after the clock was set back are stored" holds.
    if (firstAheadStep) {
        for (size_t i = *firstAheadStep; i < n; ++i) {
            const EKind k = kinds[i];
            const bool storedBefore = (k == Overlap || k == OverlapNew) && seenBefore(i) && wall[i] <= storedWall;
            if (k != Store && k != Repeat && k != Ahead && k != AheadAgain && !storedBefore)
                m_bLeftAfterSetBack = true;
        }
    }
    return kinds;
}

#include "stampjudge.h"

#include "wallstamps.h"

#include <algorithm>
#include <optional>

namespace {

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
// A clock set right steps back by its error, hours or days; one that fell back
// after a power failure lands on its default date, years back.
constexpr int64_t MaxSetRightStepMs = 366 * DayMs;

} // namespace

TStampJudge::TStampJudge(const TDatumUhrzeit& stored, const TDatumUhrzeit& rdTime)
    : m_Stored(stored), m_Running(stored), m_RdWall(WallMs(rdTime)),
      m_LatestWall(WallMs(rdTime) + FutureBoundHours * HourMs)
{
}

std::vector<TStampJudge::EKind> TStampJudge::Judge(const std::vector<TDatumUhrzeit>& stamps)
{
    std::vector<int64_t> wall(stamps.size());
    for (size_t i = 0; i < stamps.size(); ++i)
        wall[i] = WallMs(stamps[i]);
    return Judge(wall);
}

std::vector<TStampJudge::EKind> TStampJudge::Judge(const std::vector<int64_t>& wall)
{
    const size_t n = wall.size();
    std::vector<EKind> kinds(n, Store);
    const int64_t storedWall = WallMs(m_Stored);

    // Records beyond the bound that a jump forward of the clock began from a record
    // of about the read-out: a glitch, or a clock set ahead. Beyond it from the first
    // record on, or from an old date on, the computer may be the one behind.
    std::vector<bool> jumpedBeyond(n, false);
    for (size_t i = 1; i < n; ++i)
        if (m_LatestWall < wall[i])
            jumpedBeyond[i] = m_LatestWall < wall[i - 1]
                                  ? jumpedBeyond[i - 1] && wall[i - 1] < wall[i]
                                  : wall[i] - wall[i - 1] > MaxDstStepMs && wall[i - 1] >= m_RdWall - ReachMs;
    // A clock's default date after a power failure, not a clock's error: years before
    // the newest record (not the read-out: a memory may be read out long after), of
    // those no more than a year after the read-out (a glitch is no time of the memory).
    int64_t newestWall = INT64_MIN;
    for (size_t i = 0; i < n; ++i)
        if (wall[i] <= m_RdWall + MaxSetRightStepMs)
            newestWall = std::max(newestWall, wall[i]);
    if (newestWall == INT64_MIN)
        newestWall = m_RdWall;
    const auto OldDate = [newestWall](int64_t w) { return w < newestWall - MaxSetRightStepMs; };
    // Records beyond the bound that the clock jumped to from a record within it and
    // that a later record within the bound stamped more than an hour earlier: the
    // clock went back, so they were stamped ahead (a glitch, however long before the
    // read-out). Beyond it from the first record on, or from an old date on, the
    // computer may be behind.
    std::vector<size_t> glitchStep(n, n);
    {
        std::vector<bool> jumped(n, false);
        for (size_t i = 1; i < n; ++i)
            if (m_LatestWall < wall[i])
                jumped[i] = m_LatestWall < wall[i - 1] ? jumped[i - 1] && wall[i - 1] < wall[i]
                                                       : wall[i] - wall[i - 1] > MaxDstStepMs &&
                                                             !OldDate(wall[i - 1]);
        size_t nextInBound = n;
        for (size_t i = n; i-- > 0;) {
            if (m_LatestWall >= wall[i]) {
                nextInBound = i;
                continue;
            }
            if (jumped[i] && nextInBound < n && wall[i] - wall[nextInBound] > MaxDstStepMs)
                glitchStep[i] = nextInBound;
        }
    }
    // A single record beyond the bound between two that agree: a glitch, not a clock
    // set (it could hide a daylight-saving step).
    std::vector<bool> spike(n, false);
    for (size_t i = 1; i + 1 < n; ++i)
        spike[i] = m_LatestWall < wall[i] && wall[i] - wall[i - 1] > MaxDstStepMs &&
                   wall[i] - wall[i + 1] > MaxDstStepMs && wall[i - 1] - wall[i + 1] <= MaxDstStepMs &&
                   wall[i + 1] - wall[i - 1] <= 2 * HourMs;

    // From the newest record back: each run of records between two steps is judged
    // by the clock known right after it, at first the computer's. markedBy: the
    // nearest step after a record that shows it ahead (n: none). Glitches are no
    // part of a run: the records on either side of one are compared.
    std::vector<size_t> markedBy(n, n);
    struct TStep {
        size_t at;
        bool right;
    };
    std::vector<TStep> steps;   // newest first
    std::vector<int64_t> latestFrom(n + 1, INT64_MIN);
    for (size_t i = n; i-- > 0;)
        latestFrom[i] = std::max(latestFrom[i + 1], wall[i]);
    std::vector<size_t> clocked;
    clocked.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        if (spike[i])
            markedBy[i] = i + 1;
        else if (glitchStep[i] < n)
            markedBy[i] = glitchStep[i];
        else
            clocked.push_back(i);
    }
    int64_t knownRight = m_RdWall;
    int64_t runNewest = INT64_MIN;
    // The clock set right at this step ran ahead since the last jump forward before it
    // that may be its setting ahead (more than an hour, or the error the step took back
    // less an hour a daylight-saving change may have taken meanwhile): a clock drifts by
    // minutes, not hours. Without such a jump, how long it ran ahead is not known (a
    // clock set behind by mistake steps back as well): its records of the error's length
    // before the step's target are taken as ahead too.
    bool rightAfter = false;
    size_t aheadRun = n;
    int64_t aheadJump = 0;
    int64_t aheadFrom = 0;
    for (size_t k = clocked.size(); k-- > 0;) {
        const size_t i = clocked[k];
        for (const TStep& st : steps) {
            // Set right: stamped at or after the step's target (made before it, so one
            // of the same stamp was ahead too). Fell back: beyond the bound, and later
            // than everything after the step; jumped to, or made before a run that
            // reaches the read-out (the computer is not behind then).
            if (st.right ? wall[st.at] <= wall[i]
                         : (jumpedBeyond[i] || (rightAfter && m_LatestWall < wall[i])) && latestFrom[st.at] < wall[i])
                markedBy[i] = st.at;
        }
        if (aheadRun < n && wall[i] >= aheadFrom)
            markedBy[i] = aheadRun;
        // A record beyond the bound never shows which clock was right.
        if (wall[i] <= m_LatestWall)
            runNewest = std::max(runNewest, wall[i]);
        if (k == 0)
            break;
        const size_t p = clocked[k - 1];
        const bool stepBack = wall[p] - wall[i] > MaxDstStepMs;
        if (!stepBack && wall[i] - wall[p] >= aheadJump)
            aheadRun = n;
        if (!stepBack && wall[i] - wall[p] <= SetForwardMs)
            continue;
        aheadRun = n;
        // The run after the step reaches the clock known right after it, or the step
        // is the size of a clock's error rather than a fall back to its default date.
        const bool reaches = runNewest != INT64_MIN && runNewest >= knownRight - ReachMs;
        const bool right = reaches || (stepBack && wall[p] - wall[i] <= MaxSetRightStepMs && !OldDate(wall[i]));
        rightAfter = rightAfter || reaches;
        // A clock that fell back ran on from the step: the step lies the run's length
        // before the clock known right after it.
        if (runNewest != INT64_MIN)
            knownRight = right ? std::min(wall[i], m_LatestWall) : knownRight - (runNewest - wall[i]);
        runNewest = INT64_MIN;
        if (stepBack) {
            steps.push_back({i, right});
            if (right) {
                aheadRun = i;
                aheadJump = std::min(MaxDstStepMs, wall[p] - wall[i] - MaxDstStepMs);
                aheadFrom = wall[i] - (wall[p] - wall[i]);
                // With the jump of its setting ahead in the run, every record after it.
                for (size_t j = k - 1; j > 0; --j) {
                    const int64_t gap = wall[clocked[j]] - wall[clocked[j - 1]];
                    if (gap < -MaxDstStepMs || gap > SetForwardMs)
                        break;
                    if (gap >= aheadJump) {
                        aheadFrom = INT64_MIN;
                        break;
                    }
                }
            }
        }
    }
    const auto isAhead = [&](size_t i) { return markedBy[i] < n; };

    // The record that carries the last stored time point: an earlier read-out saw
    // the records up to it, and the steps among them. Should the stamp come twice,
    // the last one not ahead.
    std::optional<size_t> lastStored;
    for (size_t i = 0; i < n; ++i)
        if (wall[i] == storedWall && FromWallMs(wall[i]) == m_Stored &&
            (!lastStored || !isAhead(i) || isAhead(*lastStored)))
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
    int64_t seenWall = WallMs(m_Running);
    int64_t memSeen = INT64_MIN;   // of this memory's records only
    int64_t aheadSeen = INT64_MIN;  // of those stamped ahead
    for (size_t i = 0; i < n; ++i) {
        if (isAhead(i)) {
            aheadSeen = std::max(aheadSeen, wall[i]);
            continue;
        }
        const TDatumUhrzeit t = FromWallMs(wall[i]);
        const int64_t earlier = memSeen;
        memSeen = std::max(memSeen, wall[i]);
        // An earlier read-out of this memory judged it: no news. Made after a record
        // of this memory with a later stamp (the stored one among them): the clock
        // was set back.
        if (!(m_Stored < t))
            kinds[i] = (m_Stored < m_Running || wall[i] <= earlier || lastStored) && !seenBefore(i) ? OverlapNew
                                                                                                    : Overlap;
        // Not later than a record made before it, also one left on the logger: the
        // clock was set back.
        else if (wall[i] <= seenWall)
            kinds[i] = OverlapNew;
        // A clock's default date after a step back from records stamped ahead: it fell
        // back, as the records after it show.
        else if (OldDate(wall[i]) && wall[i] <= aheadSeen)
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

#include "stampjudge.h"

#include "clockbounds.h"
#include "wallstamps.h"

#include <wx/debug.h>

#include <algorithm>
#include <climits>
#include <optional>

namespace {

constexpr int64_t HourMs = ClockBounds::HourMs;
constexpr int64_t DayMs = ClockBounds::DayMs;
// A daylight-saving change sets the clock back by an hour; more than that is a
// clock set right or fallen back.
constexpr int64_t MaxDstStepMs = HourMs;
// The newest records of a right clock: no older than this before the read-out (or
// before the clock known right after them); a logger may pause.
constexpr int64_t ReachMs = DayMs;
// A jump forward this far is a clock that fell back to an old date and was set
// forward again, not a pause of the logger.
constexpr int64_t SetForwardMs = ClockBounds::MaxErrorMs;
// A clock set right steps back by its error, hours or days; one that fell back
// after a power failure lands on its default date, years back.
constexpr int64_t MaxSetRightStepMs = ClockBounds::MaxErrorMs;
// A single record beyond the bound between two this far apart at most (a logger may
// pause) is a glitch.
constexpr int64_t MaxSpikeGapMs = 2 * HourMs;

} // namespace

namespace {

constexpr uint32_t NoMark = UINT32_MAX;

// Per record, besides its stamp: what the passes found (bits), and the step that shows
// it stamped ahead. A card of years holds millions of records.
enum EFlag : uint8_t {
    JumpedBeyond = 1,  // beyond the bound, jumped to from a record about the read-out
    Jumped = 2,        // beyond the bound, jumped to from a record not of an old date
    Unclocked = 4,     // a glitch or a spike: no part of a run
};

} // namespace

// The passes of one Judge call over a memory's stamps.
class TStampJudge::TPasses {
public:
    TPasses(TStampJudge& judge, const std::vector<int64_t>& wall)
        : m_J(judge), m_Wall(wall), m_N(wall.size()), m_Flags(m_N, 0), m_MarkedBy(m_N, NoMark)
    {
        wxASSERT(m_N < NoMark);
        m_NewestWall = NewestWall();
    }

    std::vector<EKind> Run()
    {
        MarkGlitches();
        MarkStepsAndRuns();
        std::vector<uint8_t>().swap(m_Flags);
        return Decide();
    }

private:
    // The newest record of the memory, of those no more than a year after the read-out
    // (a glitch is no time of the memory); the read-out without one.
    int64_t NewestWall() const
    {
        int64_t newest = INT64_MIN;
        for (int64_t w : m_Wall)
            if (w <= m_J.m_RdWall + MaxSetRightStepMs)
                newest = std::max(newest, w);
        return newest == INT64_MIN ? m_J.m_RdWall : newest;
    }
    // A clock's default date after a power failure, not a clock's error: years before
    // the newest record (not the read-out: a memory may be read out long after).
    bool OldDate(int64_t w) const { return w < m_NewestWall - MaxSetRightStepMs; }
    bool Beyond(size_t i) const { return m_J.m_LatestWall < m_Wall[i]; }
    bool Has(size_t i, uint8_t flag) const { return (m_Flags[i] & flag) != 0; }
    bool IsAhead(size_t i) const { return m_MarkedBy[i] != NoMark; }
    // The record of a run before i (i itself excluded); m_N: none.
    size_t PrevClocked(size_t i) const
    {
        while (i-- > 0)
            if (!Has(i, Unclocked))
                return i;
        return m_N;
    }

    void MarkJumps();
    void MarkGlitches();
    void MarkStepsAndRuns();
    // Marks i when a step found so far shows it stamped ahead.
    void MarkByStep(size_t i, bool rightAfter);
    // After a clock set right at the step at (the run's first record, before it p): from
    // where on its records before were stamped ahead.
    int64_t AheadFrom(size_t at, size_t p, int64_t aheadJump) const;
    // How far the clock jumped forward from prev to cur beyond the logger's interval (the
    // shorter of the gaps beside, within a run): a clock set ahead by less than the
    // interval jumps by more than an interval.
    int64_t JumpBeyondInterval(size_t prev, size_t cur, size_t after) const;
    std::vector<EKind> Decide();
    void CheckLeftAfterSetBack(const std::vector<EKind>& kinds, size_t firstAheadStep);

    struct TStep {
        size_t at;
        bool right;
        int64_t latestFrom;  // the latest stamp from the step on
    };

    TStampJudge& m_J;
    const std::vector<int64_t>& m_Wall;
    const size_t m_N;
    int64_t m_NewestWall = 0;
    std::vector<uint8_t> m_Flags;
    std::vector<uint32_t> m_MarkedBy;   // the nearest step after a record that shows it ahead
    std::vector<TStep> m_Steps;         // newest first
    std::optional<size_t> m_LastStored;
};

TStampJudge::TStampJudge(const TDatumUhrzeit& stored, const TDatumUhrzeit& rdTime)
    : m_Stored(stored), m_Running(stored), m_RdWall(WallMs(rdTime)),
      m_LatestWall(WallMs(rdTime) + FutureBoundHours * HourMs)
{
}

std::vector<TStampJudge::EKind> TStampJudge::Judge(const std::vector<int64_t>& wall)
{
    return TPasses(*this, wall).Run();
}

// Records beyond the bound that a jump forward of the clock began from a record of
// about the read-out (JumpedBeyond: a glitch, or a clock set ahead), or from one not
// of an old date (Jumped). Beyond it from the first record on, or from an old date on,
// the computer may be the one behind.
void TStampJudge::TPasses::MarkJumps()
{
    for (size_t i = 1; i < m_N; ++i) {
        if (!Beyond(i))
            continue;
        const int64_t prev = m_Wall[i - 1];
        uint8_t flags = 0;
        if (Beyond(i - 1)) {
            if (prev < m_Wall[i])
                flags = m_Flags[i - 1] & (JumpedBeyond | Jumped);
        } else if (m_Wall[i] - prev > MaxDstStepMs) {
            if (prev >= m_J.m_RdWall - ReachMs)
                flags |= JumpedBeyond;
            if (!OldDate(prev))
                flags |= Jumped;
        }
        m_Flags[i] = flags;
    }
}

// Records beyond the bound that the clock jumped to and that a later record within the
// bound stamped more than an hour earlier: the clock went back, so they were stamped
// ahead (a glitch, however long before the read-out). A single record beyond the bound
// between two that agree is a glitch too, not a clock set (it could hide a
// daylight-saving step). Glitches are no part of a run: the records on either side of
// one are compared.
void TStampJudge::TPasses::MarkGlitches()
{
    MarkJumps();
    size_t nextInBound = m_N;
    for (size_t i = m_N; i-- > 0;) {
        if (!Beyond(i)) {
            nextInBound = i;
            continue;
        }
        if (Has(i, Jumped) && nextInBound < m_N && m_Wall[i] - m_Wall[nextInBound] > MaxDstStepMs)
            m_MarkedBy[i] = uint32_t(nextInBound);
        const bool spike = i >= 1 && i + 1 < m_N && m_Wall[i] - m_Wall[i - 1] > MaxDstStepMs &&
                           m_Wall[i] - m_Wall[i + 1] > MaxDstStepMs &&
                           m_Wall[i - 1] - m_Wall[i + 1] <= MaxDstStepMs &&
                           m_Wall[i + 1] - m_Wall[i - 1] <= MaxSpikeGapMs;
        if (spike)
            m_MarkedBy[i] = uint32_t(i + 1);
        if (IsAhead(i))
            m_Flags[i] |= Unclocked;
    }
}

void TStampJudge::TPasses::MarkByStep(size_t i, bool rightAfter)
{
    for (const TStep& st : m_Steps) {
        // Set right: stamped at or after the step's target (made before it, so one of
        // the same stamp was ahead too). Fell back: beyond the bound, and later than
        // everything after the step; jumped to, or made before a run that reaches the
        // read-out (the computer is not behind then).
        const bool marked = st.right ? m_Wall[st.at] <= m_Wall[i]
                                     : (Has(i, JumpedBeyond) || (rightAfter && Beyond(i))) &&
                                           st.latestFrom < m_Wall[i];
        if (marked)
            m_MarkedBy[i] = uint32_t(st.at);
    }
}

// A gap between two records of a run is the logger's interval plus how far the clock
// was set forward between them: the interval is the shorter gap beside (m_N: none).
int64_t TStampJudge::TPasses::JumpBeyondInterval(size_t prev, size_t cur, size_t after) const
{
    int64_t interval = INT64_MAX;
    const auto Beside = [&](size_t a, size_t b) {
        if (a < m_N && b < m_N && m_Wall[b] - m_Wall[a] > 0 && m_Wall[b] - m_Wall[a] <= MaxDstStepMs)
            interval = std::min(interval, m_Wall[b] - m_Wall[a]);
    };
    Beside(PrevClocked(prev), prev);
    Beside(cur, after);
    const int64_t gap = m_Wall[cur] - m_Wall[prev];
    return interval == INT64_MAX ? gap : gap - interval;
}

// The clock set right at a step ran ahead since the last jump forward before it that
// may be its setting ahead (beyond the interval, more than an hour or the error the
// step took back less an hour a daylight-saving change may have taken meanwhile): a
// clock drifts by minutes, not hours. Without such a jump, how long it ran ahead is not known (a clock set
// behind by mistake steps back as well): its records of the error's length before the
// step's target are taken as ahead too.
int64_t TStampJudge::TPasses::AheadFrom(size_t at, size_t p, int64_t aheadJump) const
{
    for (size_t cur = p, after = m_N;;) {
        const size_t prev = PrevClocked(cur);
        if (prev == m_N)
            break;
        const int64_t gap = m_Wall[cur] - m_Wall[prev];
        if (gap < -MaxDstStepMs || gap > SetForwardMs)
            break;
        if (JumpBeyondInterval(prev, cur, after) >= aheadJump)
            return INT64_MIN;
        after = cur;
        cur = prev;
    }
    return m_Wall[at] - (m_Wall[p] - m_Wall[at]);
}

// From the newest record back: each run of records between two steps is judged by the
// clock known right after it, at first the computer's; a step back is a clock set
// right or one that fell back, and marks the records before it it shows ahead.
void TStampJudge::TPasses::MarkStepsAndRuns()
{
    int64_t knownRight = m_J.m_RdWall;
    int64_t runNewest = INT64_MIN;
    int64_t latestFrom = INT64_MIN;
    bool rightAfter = false;   // a run after reached the clock known right
    size_t aheadRun = m_N;     // the step of a clock set right whose run is being marked
    int64_t aheadJump = 0;
    int64_t aheadFrom = 0;
    size_t scanned = m_N;
    size_t after = m_N;   // the record after i in its run
    for (size_t i = PrevClocked(m_N); i < m_N;) {
        for (; scanned > i; --scanned)
            latestFrom = std::max(latestFrom, m_Wall[scanned - 1]);
        MarkByStep(i, rightAfter);
        if (aheadRun < m_N && m_Wall[i] >= aheadFrom)
            m_MarkedBy[i] = uint32_t(aheadRun);
        // A record beyond the bound never shows which clock was right.
        if (!Beyond(i))
            runNewest = std::max(runNewest, m_Wall[i]);
        const size_t p = PrevClocked(i);
        if (p == m_N)
            break;
        const bool stepBack = m_Wall[p] - m_Wall[i] > MaxDstStepMs;
        if (!stepBack && aheadRun < m_N && JumpBeyondInterval(p, i, after) >= aheadJump)
            aheadRun = m_N;
        if (!stepBack && m_Wall[i] - m_Wall[p] <= SetForwardMs) {
            after = i;
            i = p;
            continue;
        }
        aheadRun = m_N;
        // The run after the step reaches the clock known right after it, or the step is
        // the size of a clock's error rather than a fall back to its default date.
        const bool reaches = runNewest != INT64_MIN && runNewest >= knownRight - ReachMs;
        const bool right =
            reaches || (stepBack && m_Wall[p] - m_Wall[i] <= MaxSetRightStepMs && !OldDate(m_Wall[i]));
        rightAfter = rightAfter || reaches;
        // A clock that fell back ran on from the step: the step lies the run's length
        // before the clock known right after it.
        if (runNewest != INT64_MIN)
            knownRight = right ? std::min(m_Wall[i], m_J.m_LatestWall) : knownRight - (runNewest - m_Wall[i]);
        runNewest = INT64_MIN;
        if (stepBack) {
            m_Steps.push_back({i, right, latestFrom});
            if (right) {
                aheadRun = i;
                aheadJump = std::min(MaxDstStepMs, m_Wall[p] - m_Wall[i] - MaxDstStepMs);
                aheadFrom = AheadFrom(i, p, aheadJump);
            }
        }
        after = m_N;
        i = p;
    }
}

// The kinds: ahead as marked; of the others, what is new, what repeats stored data,
// and what waits on the logger.
std::vector<TStampJudge::EKind> TStampJudge::TPasses::Decide()
{
    std::vector<EKind> kinds(m_N, Store);
    const int64_t storedWall = WallMs(m_J.m_Stored);
    // The record that carries the last stored time point: an earlier read-out saw the
    // records up to it, and the steps among them. Should the stamp come twice, the last
    // one not ahead.
    for (size_t i = 0; i < m_N; ++i)
        if (m_Wall[i] == storedWall && FromWallMs(m_Wall[i]) == m_J.m_Stored &&
            (!m_LastStored || !IsAhead(i) || IsAhead(*m_LastStored)))
            m_LastStored = i;
    const auto seenBefore = [&](size_t i) { return m_LastStored && i <= *m_LastStored; };

    size_t firstAheadStep = m_N;
    for (size_t i = 0; i < m_N; ++i) {
        if (!IsAhead(i))
            continue;
        firstAheadStep = std::min<size_t>(firstAheadStep, m_MarkedBy[i]);
        // An earlier read-out saw the step; or stored the record before the clock was
        // set back: not said again.
        if (seenBefore(m_MarkedBy[i]))
            kinds[i] = AheadAgain;
        else
            kinds[i] = seenBefore(i) && m_Wall[i] <= storedWall ? Repeat : Ahead;
    }

    // Records not later than the stored data are no news, however far ahead.
    for (size_t i = 0; i < m_N; ++i)
        if (!IsAhead(i) && Beyond(i) && storedWall < m_Wall[i])
            m_J.m_bFutureOnLogger = true;

    // Whether the stored time point lies before a stamp: by the walls where the stored
    // one has its own (whenever something is stored), by the year where it lies before
    // all of them (nothing stored); a card of years is not turned back into dates.
    const bool storedIsWall = FromWallMs(storedWall) == m_J.m_Stored;
    const int64_t afterStoredYear = WallMs(TDatumUhrzeit(TDatum(1, 1, m_J.m_Stored.m_Jahr + 1), TUhrzeit()));
    const auto storedBefore = [&](int64_t wall) {
        if (storedIsWall)
            return storedWall < wall;
        return afterStoredYear <= wall || m_J.m_Stored < FromWallMs(wall);
    };
    // The latest stamp not ahead so far, also of a record left on the logger. Files may
    // come in another order than they were made: within one only. The running time
    // point as its wall while it moves.
    int64_t seenWall = WallMs(m_J.m_Running);
    bool runningMoved = false;
    int64_t runningWall = 0;
    int64_t memSeen = INT64_MIN;    // of this memory's records only
    int64_t aheadSeen = INT64_MIN;  // of those stamped ahead
    for (size_t i = 0; i < m_N; ++i) {
        if (IsAhead(i)) {
            aheadSeen = std::max(aheadSeen, m_Wall[i]);
            continue;
        }
        const int64_t earlier = memSeen;
        memSeen = std::max(memSeen, m_Wall[i]);
        // An earlier read-out of this memory judged it: no news. Made after a record of
        // this memory with a later stamp (the stored one among them): the clock was set
        // back.
        if (!storedBefore(m_Wall[i]))
            kinds[i] = ((runningMoved ? storedBefore(runningWall) : m_J.m_Stored < m_J.m_Running) ||
                        m_Wall[i] <= earlier || m_LastStored) &&
                               !seenBefore(i)
                           ? OverlapNew
                           : Overlap;
        // Not later than a record made before it, also one left on the logger: the clock
        // was set back.
        else if (m_Wall[i] <= seenWall)
            kinds[i] = OverlapNew;
        // A clock's default date after a step back from records stamped ahead: it fell
        // back, as the records after it show.
        else if (OldDate(m_Wall[i]) && m_Wall[i] <= aheadSeen)
            kinds[i] = OverlapNew;
        else {
            seenWall = m_Wall[i];
            if (Beyond(i))
                kinds[i] = Future;
            // The clock that made the records beyond the bound made these too.
            else if (m_J.m_bFutureOnLogger && m_J.m_RdWall < m_Wall[i])
                kinds[i] = Waiting;
            else {
                runningMoved = true;
                runningWall = m_Wall[i];
            }
        }
    }
    if (runningMoved)
        m_J.m_Running = FromWallMs(runningWall);
    if (firstAheadStep < m_N)
        CheckLeftAfterSetBack(kinds, firstAheadStep);
    return kinds;
}

// Whether "the records after the clock was set back are stored" holds.
void TStampJudge::TPasses::CheckLeftAfterSetBack(const std::vector<EKind>& kinds, size_t firstAheadStep)
{
    const int64_t storedWall = WallMs(m_J.m_Stored);
    for (size_t i = firstAheadStep; i < m_N; ++i) {
        const EKind k = kinds[i];
        const bool storedBefore =
            (k == Overlap || k == OverlapNew) && m_LastStored && i <= *m_LastStored && m_Wall[i] <= storedWall;
        if (k != Store && k != Repeat && k != Ahead && k != AheadAgain && !storedBefore)
            m_J.m_bLeftAfterSetBack = true;
    }
}

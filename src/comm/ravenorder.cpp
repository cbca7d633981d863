#include "ravenorder.h"

#include "stampjudge.h"

#include <algorithm>
#include <climits>
#include <map>
#include <utility>

namespace {

constexpr long long Hour = 3600;
constexpr int64_t HourMs = 3600000;

// Seconds since 1970 of local stamps (WallMs), one time-zone look-up per hour of the
// calendar: a card of years holds millions of stamps, mostly of the hour before.
class TSeconds {
public:
    long long Of(int64_t wall)
    {
        const int64_t key = wall / HourMs - (wall % HourMs < 0 ? 1 : 0);
        if (key != m_LastKey) {
            auto found = m_Hours.find(key);
            if (found == m_Hours.end())
                found = m_Hours.emplace(key, FromWallMs(key * HourMs).GetDateTime().GetValue().GetValue() / 1000).first;
            m_LastKey = key;
            m_LastStart = found->second;
        }
        return m_LastStart + (wall - key * HourMs) / 1000;
    }

private:
    std::map<int64_t, long long> m_Hours;
    int64_t m_LastKey = INT64_MIN;
    long long m_LastStart = 0;
};

// The year of a clock that lost its time.
bool InYear2000(int64_t wall)
{
    static const int64_t from = WallMs(TDatumUhrzeit(TDatum(1, 1, 2000), TUhrzeit()));
    static const int64_t to = WallMs(TDatumUhrzeit(TDatum(1, 1, 2001), TUhrzeit()));
    return from <= wall && wall < to;
}

struct TRun {
    long long first, last;
};

// The runs of one clock in a file's times: no jump of more than an hour either way.
// Records after skipFrom (beyond the bound after the read-out: a glitch, a clock far
// ahead) are left out: they tell nothing of the order.
std::vector<TRun> RunsOf(const std::vector<long long>& times, long long skipFrom)
{
    std::vector<TRun> runs;
    bool open = false;
    for (long long t : times) {
        if (t > skipFrom)
            continue;
        if (open && std::abs(t - runs.back().last) <= Hour)
            runs.back().last = t;
        else
            runs.push_back({t, t});
        open = true;
    }
    return runs;
}


// Files of one run each may have been made in a hole of the others' time: their clock
// set ahead at the hole's start and set right at its end. The card shows it when the
// hole is exactly their records at their interval, no record of another file lies in
// it, and they are the only ones that fit it (and fit no other; a clock fallen back to
// 2000 with as many records may have made them; files that go on another run exactly an
// interval on count only when no others fit): they go before the file after the hole.
// Files that continue each other fit as one. Not files that end at the read-out when no
// other file does (the computer's clock says they are right), nor a hole after a file
// whose last records lie beyond the bound (they may be those of the hole).
void FitIntoHoles(const std::vector<std::vector<TRun>>& runs, const std::vector<long long>& interval,
                  const std::vector<bool>& lost, const std::vector<bool>& endsBeyond, const std::vector<size_t>& next,
                  const TFileStamps& stampsPerFile, long long rd, std::vector<long long>& moved)
{
    const size_t n = runs.size();
    // The holes between the runs of all files, by length: the file whose last run ends
    // before it and the file whose first run ends it.
    struct TEdge {
        long long first, last;
        size_t file;
        bool firstRun, lastRun;
    };
    std::vector<TEdge> edges;
    for (size_t f = 0; f < n; ++f)
        for (size_t r = 0; r < runs[f].size(); ++r)
            edges.push_back({runs[f][r].first, runs[f][r].last, f, r == 0, r + 1 == runs[f].size()});
    std::sort(edges.begin(), edges.end(), [](const TEdge& a, const TEdge& b) { return a.first < b.first; });
    struct THole {
        size_t a, b;
        size_t fits = 0;       // pieces of their own
        size_t fitsGoingOn = 0;   // pieces that go on a run exactly an interval on
    };
    std::multimap<long long, THole> holes;
    for (size_t k = 1, latest = 0; k < edges.size(); ++k) {
        if (edges[k - 1].last > edges[latest].last)
            latest = k - 1;
        const TEdge &before = edges[latest], &after = edges[k];
        if (after.first > before.last && before.lastRun && !endsBeyond[before.file] && after.firstRun &&
            !lost[before.file] && !lost[after.file] && interval[before.file] == interval[after.file])
            holes.emplace(after.first - before.last, THole{before.file, after.file});
    }
    // The pieces that may fill a hole: a file of one run, or files of one run each that
    // continue each other, from the first of them; a file of a clock fallen back.
    struct TPiece {
        std::vector<size_t> files;
        size_t count = 0;
        long long iv = 0;
    };
    const auto OneRun = [&](size_t f) { return runs[f].size() == 1 && !lost[f]; };
    std::vector<bool> continues(n, false), exactly(n, false);
    for (size_t f = 0; f < n; ++f) {
        if (next[f] < n && OneRun(f) && OneRun(next[f]))
            continues[next[f]] = true;
        if (next[f] < n && !runs[f].empty() && runs[next[f]][0].first == runs[f].back().last + interval[f])
            exactly[next[f]] = true;
    }
    std::vector<TPiece> pieces;
    for (size_t f = 0; f < n; ++f) {
        if (runs[f].empty() || (!OneRun(f) && !lost[f]))
            continue;
        pieces.push_back({{f}, stampsPerFile.AnzStamps(f), interval[f]});
        if (continues[f] || lost[f] || next[f] == n || !OneRun(next[f]))
            continue;
        TPiece piece = pieces.back();
        for (size_t g = next[f]; g < n && OneRun(g) && piece.files.size() < n; g = next[g]) {
            piece.files.push_back(g);
            piece.count += stampsPerFile.AnzStamps(g);
            piece.iv = piece.iv > 0 ? piece.iv : interval[g];
        }
        pieces.push_back(std::move(piece));
    }
    // A piece's interval; of a single record, any of the card's.
    std::vector<long long> cardIntervals;
    for (size_t f = 0; f < n; ++f)
        if (interval[f] > 0)
            cardIntervals.push_back(interval[f]);
    std::sort(cardIntervals.begin(), cardIntervals.end());
    cardIntervals.erase(std::unique(cardIntervals.begin(), cardIntervals.end()), cardIntervals.end());
    const auto ForHolesOf = [&](const TPiece& piece, const auto& fn) {
        const bool single = piece.iv == 0 && piece.count == 1;
        for (long long iv : single ? cardIntervals : std::vector<long long>{piece.iv}) {
            auto [it, end] = holes.equal_range(static_cast<long long>(piece.count + 1) * iv);
            for (; iv > 0 && it != end; ++it)
                if (interval[it->second.a] == iv)
                    fn(it->second, iv);
        }
    };
    // The files whose last record is at the read-out (two intervals either way): of one
    // alone, the computer's clock says it is right.
    std::vector<bool> atReadOut(n, false);
    for (size_t f = 0; f < n; ++f)
        atReadOut[f] = !runs[f].empty() && std::abs(rd - runs[f].back().last) <= 2 * interval[f];
    const size_t anzAtReadOut = size_t(std::count(atReadOut.begin(), atReadOut.end(), true));
    const auto Fits = [&](const TPiece& piece, const THole& hole, long long iv) {
        const size_t first = piece.files.front(), last = piece.files.back();
        const size_t ownAtReadOut =
            size_t(std::count_if(piece.files.begin(), piece.files.end(), [&](size_t f) { return atReadOut[f]; }));
        if ((atReadOut[last] || std::abs(rd - runs[last].back().last) <= 2 * iv) && anzAtReadOut == ownAtReadOut)
            return false;
        if (lost[first] || std::find(piece.files.begin(), piece.files.end(), hole.a) != piece.files.end() ||
            std::find(piece.files.begin(), piece.files.end(), hole.b) != piece.files.end())
            return false;
        const long long ahead = runs[first][0].first - (runs[hole.a].back().last + iv);
        return Hour < ahead && ahead <= 366 * 24 * Hour;
    };
    for (const TPiece& piece : pieces)
        ForHolesOf(piece, [&](THole& hole, long long iv) {
            if (lost[piece.files[0]] || Fits(piece, hole, iv))
                ++(exactly[piece.files[0]] ? hole.fitsGoingOn : hole.fits);
        });
    std::vector<std::pair<size_t, long long>> moves;
    for (const TPiece& piece : pieces) {
        const THole* only = nullptr;
        size_t found = 0;
        ForHolesOf(piece, [&](const THole& hole, long long iv) {
            if (Fits(piece, hole, iv)) {
                ++found;
                only = &hole;
            }
        });
        // One that goes on another run exactly an interval on is of that run rather.
        const bool goingOn = exactly[piece.files[0]];
        if (found != 1 || (goingOn ? only->fits != 0 || only->fitsGoingOn != 1 : only->fits != 1))
            continue;
        const long long k = static_cast<long long>(piece.files.size());
        const bool misplaced = std::all_of(piece.files.begin(), piece.files.end(),
                                           [&](size_t f) { return moved[only->b] < moved[f]; });
        if (misplaced && moved[only->a] < moved[only->b] - k)
            for (long long i = 0; i < k; ++i)
                moves.emplace_back(piece.files[size_t(i)], moved[only->b] - k + i);
    }
    for (const auto& [f, to] : moves)
        moved[f] = std::min(moved[f], to);
}

} // namespace

std::vector<size_t> RavenFileOrder(const TFileStamps& stampsPerFile, const TDatumUhrzeit& rdTime)
{
    // A file is placed where it began: after a clock set right within it (a step back
    // of more than an hour, or forward from 2000, the year of a clock that lost its
    // time) the records tell that moment, back from the first of them by the file's
    // interval; otherwise its first record does (its name). A glitch in a first record
    // is such a step. A clock that lost its time counts from 2000, after everything else.
    TSeconds seconds;
    const long long rd = rdTime.IsValid() ? seconds.Of(WallMs(rdTime)) : 0;
    const long long bound = rdTime.IsValid() ? rd + TStampJudge::FutureBoundHours * Hour : LLONG_MAX;
    const size_t n = stampsPerFile.AnzFiles();
    std::vector<long long> place(n, 0), interval(n, 0);
    std::vector<bool> lost(n, false), empty(n, true), endsBeyond(n, false);
    // Per file its runs of one clock: first and last stamp.
    std::vector<std::vector<TRun>> runs(n);
    for (size_t f = 0; f < n; ++f) {
        const int64_t* stamps = stampsPerFile.Begin(f);
        if (stampsPerFile.AnzStamps(f) == 0)
            continue;
        empty[f] = false;
        std::vector<long long> times;
        times.reserve(stampsPerFile.AnzStamps(f));
        for (const int64_t* t = stamps; t != stampsPerFile.End(f); ++t)
            times.push_back(seconds.Of(*t));
        // Records beyond the bound (a glitch) are no steps and no runs, unless all are.
        const bool anyWithin = std::any_of(times.begin(), times.end(), [&](long long t) { return t <= bound; });
        size_t from = 0;
        std::vector<long long> steps;
        for (size_t k = 1, before = 0; k < times.size(); ++k) {
            if (anyWithin && times[k] > bound)
                continue;
            if (anyWithin && times[before] > bound) {
                before = k;
                from = k;
                continue;
            }
            const long long step = times[k] - times[before];
            if (step > 0 && step <= Hour && before + 1 == k)
                steps.push_back(step);
            const bool back = step < -Hour && !InYear2000(stamps[k]);
            const bool fromLost = InYear2000(stamps[before]) && !InYear2000(stamps[k]);
            if (back || fromLost)
                from = k;
            before = k;
        }
        if (!steps.empty()) {
            std::nth_element(steps.begin(), steps.begin() + long(steps.size() / 2), steps.end());
            interval[f] = steps[steps.size() / 2];
        }
        place[f] = times[from] - static_cast<long long>(from) * interval[f];
        endsBeyond[f] = anyWithin && times.back() > bound;
        lost[f] = InYear2000(stamps[from]);
        runs[f] = RunsOf(times, anyWithin ? bound : LLONG_MAX);
    }
    // Files of one clock that continue each other without a gap are one run, as if the
    // records were in one file: next[f], the file whose first stamp follows f's last
    // within two of its intervals (an hour when it has none: a gap of a few intervals
    // may be a file of another clock between them), the one exactly an interval on when
    // there are several; reach[f], where f's last run ends so continued.
    std::vector<size_t> byFirst;
    for (size_t f = 0; f < n; ++f)
        if (!empty[f])
            byFirst.push_back(f);
    std::sort(byFirst.begin(), byFirst.end(), [&](size_t a, size_t b) { return runs[a][0].first < runs[b][0].first; });
    std::vector<size_t> next(n, n);
    for (size_t f = 0; f < n; ++f) {
        if (empty[f])
            continue;
        const long long end = runs[f].back().last;
        const auto at = std::upper_bound(byFirst.begin(), byFirst.end(), end,
                                         [&](long long t, size_t g) { return t < runs[g][0].first; });
        const long long gap = interval[f] > 0 ? std::min(2 * interval[f], static_cast<long long>(Hour)) : Hour;
        if (at != byFirst.end() && runs[*at][0].first <= end + gap)
            next[f] = *at;
        // Of several, the one exactly an interval on (another clock's may lie between).
        for (auto it = at; interval[f] > 0 && it != byFirst.end() && runs[*it][0].first <= end + gap; ++it)
            if (runs[*it][0].first == end + interval[f]) {
                next[f] = *it;
                break;
            }
    }
    // Each step goes to a later first stamp: from the latest first stamps back.
    std::vector<long long> reach(n, 0);
    for (auto it = byFirst.rbegin(); it != byFirst.rend(); ++it) {
        const size_t f = *it, g = next[f];
        reach[f] = g == n ? runs[f].back().last : (runs[g].size() == 1 ? reach[g] : runs[g][0].last);
    }
    // Whether x lies on the way from y through next: tin/tout of the tree whose edges
    // lead back from next[f] to f.
    std::vector<std::vector<size_t>> prev(n);
    for (size_t f = 0; f < n; ++f)
        if (next[f] < n)
            prev[next[f]].push_back(f);
    std::vector<size_t> tin(n, 0), tout(n, 0);
    size_t clock = 0;
    for (size_t root = 0; root < n; ++root) {
        if (empty[root] || next[root] < n)
            continue;
        std::vector<std::pair<size_t, size_t>> stack{{root, 0}};
        tin[root] = clock++;
        while (!stack.empty()) {
            auto& [f, child] = stack.back();
            if (child < prev[f].size()) {
                const size_t c = prev[f][child++];
                tin[c] = clock++;
                stack.emplace_back(c, 0);
            } else {
                tout[f] = clock++;
                stack.pop_back();
            }
        }
    }
    const auto onWayFrom = [&](size_t x, size_t y) { return tin[x] <= tin[y] && tout[y] <= tout[x]; };
    // A file of one clock whose stamps, with the files that continue it, lie within a
    // run of another placed before it was made before that one: not both clocks were
    // right, and the one that ran on is the later. Unless that run reaches past the
    // read-out: a clock ahead made it.
    std::vector<long long> moved = place;
    for (size_t x = 0; x < n; ++x) {
        if (runs[x].size() != 1)
            continue;
        const TRun& inner = runs[x][0];
        for (size_t y = 0; y < n; ++y) {
            if (x == y || empty[y] || !(place[y] < place[x]))
                continue;
            for (size_t r = 0; r < runs[y].size(); ++r) {
                TRun run = runs[y][r];
                // The last run goes on in the files that continue it, unless through x.
                if (r + 1 == runs[y].size() && !onWayFrom(x, y))
                    run.last = reach[y];
                if (run.first <= inner.first && reach[x] < run.last && !(rdTime.IsValid() && rd < run.last)) {
                    moved[x] = std::min(moved[x], place[y] - 1);
                    break;
                }
            }
        }
    }
    // A file whose first run reaches past the read-out, placed after one of a run that
    // ends before it, was made before that run when its records could not have been
    // made between the run's end and the read-out: its clock ran ahead and was set
    // right (or the computer is behind: not told apart).
    if (rdTime.IsValid()) {
        for (size_t y = 0; y < n; ++y) {
            if (empty[y] || lost[y])
                continue;
            const TRun& ahead = runs[y][0];
            const long long aheadLast = runs[y].size() == 1 ? reach[y] : ahead.last;
            // Beyond the bound from its first record on, it waits on the logger.
            if (!(rd < aheadLast))
                continue;
            for (size_t x = 0; x < n; ++x)
                if (x != y && !empty[x] && !lost[x] && place[x] < place[y] && reach[x] <= rd &&
                    aheadLast - ahead.first > rd - reach[x])
                    moved[y] = std::min(moved[y], place[x] - 1);
        }
    }
    // A file of a clock set ahead in a hole of the card's time and set right at its end.
    FitIntoHoles(runs, interval, lost, endsBeyond, next, stampsPerFile, rdTime.IsValid() ? rd : LLONG_MAX, moved);
    std::vector<size_t> order;
    for (size_t f = 0; f < n; ++f)
        order.push_back(f);
    // A file without a valid record first, as it has no stamp.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (empty[a] != empty[b])
            return bool(empty[a]);
        return lost[a] != lost[b] ? bool(lost[b]) : moved[a] < moved[b];
    });
    return order;
}

#include "ravenorder.h"

#include <algorithm>
#include <map>
#include <utility>

namespace {

constexpr long long Hour = 3600;

// Seconds since 1970 of local stamps, one time-zone look-up per hour of the calendar:
// a card of years holds millions of stamps.
class TSeconds {
public:
    long long Of(const TDatumUhrzeit& t)
    {
        const long long key = ((static_cast<long long>(t.m_Jahr) * 13 + t.m_Monat) * 32 + t.m_Tag) * 24 + t.m_Std;
        auto found = m_Hours.find(key);
        if (found == m_Hours.end()) {
            const wxDateTime start = TDatumUhrzeit(t.Datum(), TUhrzeit(t.m_Std, 0, 0, 0)).GetDateTime();
            found = m_Hours.emplace(key, start.GetValue().GetValue() / 1000).first;
        }
        return found->second + t.m_Min * 60 + t.m_Sek;
    }

private:
    std::map<long long, long long> m_Hours;
};

struct TRun {
    long long first, last;
};

} // namespace

std::vector<size_t> RavenFileOrder(const std::vector<std::vector<TDatumUhrzeit>>& stampsPerFile,
                                   const TDatumUhrzeit& rdTime)
{
    // A file is placed where it began: after a clock set right within it (a step back
    // of more than an hour, or forward from 2000, the year of a clock that lost its
    // time) the records tell that moment, back from the first of them by the file's
    // interval; otherwise its first record does (its name). A glitch in a first record
    // is such a step. A clock that lost its time counts from 2000, after everything else.
    TSeconds seconds;
    const size_t n = stampsPerFile.size();
    std::vector<long long> place(n, 0);
    std::vector<bool> lost(n, false), empty(n, true);
    // Per file its runs of one clock: first and last stamp.
    std::vector<std::vector<TRun>> runs(n);
    for (size_t f = 0; f < n; ++f) {
        const std::vector<TDatumUhrzeit>& stamps = stampsPerFile[f];
        if (stamps.empty())
            continue;
        empty[f] = false;
        std::vector<long long> times;
        times.reserve(stamps.size());
        for (const TDatumUhrzeit& t : stamps)
            times.push_back(seconds.Of(t));
        size_t from = 0;
        std::vector<long long> steps;
        for (size_t k = 1; k < times.size(); ++k) {
            const long long step = times[k] - times[k - 1];
            if (step > 0 && step <= Hour)
                steps.push_back(step);
            const bool back = step < -Hour && stamps[k].m_Jahr != 2000;
            const bool fromLost = stamps[k - 1].m_Jahr == 2000 && stamps[k].m_Jahr != 2000;
            if (back || fromLost)
                from = k;
        }
        long long interval = 0;
        if (!steps.empty()) {
            std::nth_element(steps.begin(), steps.begin() + long(steps.size() / 2), steps.end());
            interval = steps[steps.size() / 2];
        }
        place[f] = times[from] - static_cast<long long>(from) * interval;
        lost[f] = stamps[from].m_Jahr == 2000;
        // The runs of one clock: no jump of more than an hour either way.
        size_t runFrom = 0;
        for (size_t k = 1; k <= times.size(); ++k) {
            if (k < times.size() && std::abs(times[k] - times[k - 1]) <= Hour)
                continue;
            runs[f].push_back({times[runFrom], times[k - 1]});
            runFrom = k;
        }
    }
    // Files of one clock that continue each other without a gap are one run, as if the
    // records were in one file: next[f], the file whose first stamp follows f's last
    // within an hour; reach[f], where f's last run ends so continued.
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
        if (at != byFirst.end() && runs[*at][0].first <= end + Hour)
            next[f] = *at;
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
    const long long rd = rdTime.IsValid() ? seconds.Of(rdTime) : 0;
    // A file of one clock whose stamps lie within a run of another placed before it was
    // made before that one: not both clocks were right, and the one that ran on is the
    // later. Unless that run reaches past the read-out: a clock ahead made it.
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
                if (run.first <= inner.first && inner.last < run.last && !(rdTime.IsValid() && rd < run.last)) {
                    moved[x] = std::min(moved[x], place[y] - 1);
                    break;
                }
            }
        }
    }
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

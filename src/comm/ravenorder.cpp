#include "ravenorder.h"

#include "clockbounds.h"

#include <algorithm>
#include <climits>
#include <map>
#include <utility>

namespace {

constexpr long long Hour = ClockBounds::HourSec;
constexpr int64_t HourMs = ClockBounds::HourMs;
// A logger and a computer each off by minutes are no more apart than this.
constexpr long long MinutesApart = 20 * 60;

// Seconds since 1970 of local stamps (WallMs), one time-zone look-up per hour of the
// calendar: a card of years holds millions of stamps, mostly of the hour before. The
// hour's start and whether the autumn night repeats it are found once per hour, as the
// card's times are read more than once.
class TSeconds {
public:
    // earlier: of a stamp in the hour the autumn night repeats, its earlier time (the
    // later is an hour on); otherwise LLONG_MIN.
    long long Of(int64_t wall, long long* earlier = nullptr)
    {
        const int64_t key = wall / HourMs - (wall % HourMs < 0 ? 1 : 0);
        if (key != m_LastKey)
            Enter(key);
        const long long at = m_Last.start + (wall - key * HourMs) / 1000;
        if (earlier)
            *earlier = m_Last.earlier == LLONG_MIN ? LLONG_MIN : m_Last.earlier + (at - m_Last.start);
        return at;
    }

    // Of a stamp in the hour the autumn night repeats, its earlier time; the later is an
    // hour on. Otherwise false.
    bool Repeated(int64_t wall, long long& earlier)
    {
        Of(wall, &earlier);
        return earlier != LLONG_MIN;
    }

private:
    struct THour {
        long long start = 0;
        long long earlier = LLONG_MIN;  // where the hour repeats, its earlier start
    };

    // The local hour (as WallMs / HourMs) of seconds since 1970.
    static int64_t KeyOf(long long seconds)
    {
        TDatumUhrzeit t;
        t.Set(wxDateTime(wxLongLong(seconds * 1000)));
        const int64_t wall = WallMs(t);
        return wall / HourMs - (wall % HourMs < 0 ? 1 : 0);
    }

    void Enter(int64_t key)
    {
        m_LastKey = key;
        auto found = m_Hours.find(key);
        if (found == m_Hours.end()) {
            THour hour;
            hour.start = FromWallMs(key * HourMs).GetDateTime().GetValue().GetValue() / 1000;
            // The hour the autumn night repeats: an hour before or after the time found
            // (either, as the time-zone look-up guesses) the clock shows it again.
            hour.earlier = KeyOf(hour.start - Hour) == key   ? hour.start - Hour
                           : KeyOf(hour.start + Hour) == key ? hour.start
                                                             : LLONG_MIN;
            found = m_Hours.emplace(key, hour).first;
        }
        m_Last = found->second;
    }

    std::map<int64_t, THour> m_Hours;
    int64_t m_LastKey = INT64_MIN;
    THour m_Last;
};

// The median of values (0 of none): a file's interval by its steps, the card's by its
// files'.
long long Median(std::vector<long long> values)
{
    if (values.empty())
        return 0;
    const auto mid = values.begin() + long(values.size() / 2);
    std::nth_element(values.begin(), mid, values.end());
    return *mid;
}

// The year of a clock that lost its time.
const int64_t Year2000From = WallMs(TDatumUhrzeit(TDatum(1, 1, 2000), TUhrzeit()));
const int64_t Year2000To = WallMs(TDatumUhrzeit(TDatum(1, 1, 2001), TUhrzeit()));

bool InYear2000(int64_t wall)
{
    return Year2000From <= wall && wall < Year2000To;
}

struct TRun {
    long long first, last;
    long long count = 1;   // its records
    long long forward = 0; // how far its stamps stepped on beyond the interval
    // Its earliest and latest stamps: a clock set back within the run by less than an
    // hour steps back before its first.
    long long earliest = first, latest = last;
};

// The runs of one clock in a file's times: no jump of more than an hour either way.
// Records after skipFrom (beyond the bound after the read-out: a glitch, a clock far
// ahead) are left out: they tell nothing of the order.
std::vector<TRun> RunsOf(const std::vector<long long>& times, long long skipFrom, long long interval)
{
    std::vector<TRun> runs;
    bool open = false;
    for (long long t : times) {
        if (t > skipFrom)
            continue;
        if (open && std::abs(t - runs.back().last) <= Hour) {
            if (interval > 0)
                runs.back().forward += std::max(0LL, t - runs.back().last - interval);
            runs.back().last = t;
            ++runs.back().count;
            runs.back().earliest = std::min(runs.back().earliest, t);
            runs.back().latest = std::max(runs.back().latest, t);
        } else
            runs.push_back({t, t});
        open = true;
    }
    return runs;
}

// The card as the rules see it: per file (in the order of the names) what its records
// tell, and where it is placed now. Each rule reads the current placement and may
// move files earlier, never later.
struct TCard {
    size_t n = 0;
    long long rd = LLONG_MAX;   // the read-out; without one, never reached
    bool hasRd = false;
    // glitchFirst: a file's first record alone beyond the bound, the next within it.
    std::vector<bool> empty, lost, endsBeyond, glitchFirst;
    std::vector<long long> interval;
    std::vector<std::vector<TRun>> runs;
    std::vector<long long> at;   // the current placement, seconds
    // The chain: next[f], the file that continues f (n: none); reach[f], where f's last
    // run ends so continued (0: nowhere), reachCount[f] its records and reachForward[f] how far its
    // stamps stepped on beyond the interval within the files; tin/tout, the tree whose
    // edges lead back from next[f] to f.
    std::vector<size_t> next;
    std::vector<long long> reach, reachCount, reachForward;
    // Whether f's run, so continued, ends in a clock set back (a step back of more than
    // an hour within the file that continues it): a clock that ran ahead.
    std::vector<bool> setBackAfter;
    std::vector<size_t> tin, tout;
    // Records per file; the card's interval (the median of the files'), which a file of
    // one record takes.
    std::vector<size_t> count;
    long long cardInterval = 0;

    long long IntervalOf(size_t f) const { return interval[f] > 0 || count[f] != 1 ? interval[f] : cardInterval; }
    // Whether a file or run ending at end (at its interval iv) ends at the read-out:
    // within two intervals of it, the computer's clock confirming its own (never
    // without a read-out: rd is then far beyond any stamp).
    bool AtReadOut(long long end, long long iv) const { return std::abs(rd - end) <= 2 * iv; }
    bool AtReadOut(size_t f) const { return AtReadOut(reach[f], IntervalOf(f)); }
    // Whether g's first record follows f's last exactly at f's interval (both hold
    // records).
    bool GoesOnExactly(size_t f, size_t g) const
    {
        return runs[g][0].first == runs[f].back().last + IntervalOf(f);
    }

    // Whether x lies on the way from y through next.
    bool OnWayFrom(size_t x, size_t y) const { return tin[x] <= tin[y] && tout[y] <= tout[x]; }
    // Moves f before g.
    void MoveBefore(size_t f, size_t g) { at[f] = std::min(at[f], at[g] - 1); }
};

// The times of a file's stamps. A stamp in the hour the autumn night repeats has two:
// the one nearer an interval on from the stamp before is taken (a step back by an hour
// less the interval is the change, one by minutes a clock set back), in a file that
// begins in that hour the one nearer an interval before the stamp after. A file all
// within that hour takes the later where the other files' times put the change before
// it (returned false: to be decided so). Read as one time, the change stepped back
// within a run and merged the hours (a right file seemed inside a run and was called
// ahead).
bool TimesOf(const int64_t* begin, const int64_t* end, TSeconds& seconds, std::vector<long long>& times,
             std::vector<long long>& earlier)
{
    const size_t n = size_t(end - begin);
    times.resize(n);
    earlier.clear();
    for (size_t k = 0; k < n; ++k) {
        long long e;
        times[k] = seconds.Of(begin[k], &e);
        if (e != LLONG_MIN) {
            if (earlier.empty())
                earlier.assign(n, LLONG_MIN);
            earlier[k] = e;
        }
    }
    if (earlier.empty())
        return true;
    // The interval as the stamps show it, the change aside.
    std::vector<long long> steps;
    for (size_t k = 1; k < n; ++k)
        if (const long long step = (begin[k] - begin[k - 1]) / 1000; 0 < step && step <= Hour)
            steps.push_back(step);
    const long long iv = Median(std::move(steps));
    const auto Nearer = [](long long e, long long target) {
        return std::abs(e + Hour - target) < std::abs(e - target) ? e + Hour : e;
    };
    size_t anchor = 0;
    while (anchor < n && earlier[anchor] != LLONG_MIN)
        ++anchor;
    if (anchor == n) {
        // All within the repeated hour: where its stamps step back by the change, they
        // tell; otherwise the others decide.
        times[0] = earlier[0];
        bool stepped = false;
        for (size_t k = 1; k < n; ++k) {
            times[k] = Nearer(earlier[k], times[k - 1] + iv);
            stepped = stepped || times[k] != earlier[k];
        }
        return stepped;
    }
    for (size_t k = anchor; k-- > 0;)
        times[k] = Nearer(earlier[k], times[k + 1] - iv);
    for (size_t k = anchor + 1; k < n; ++k)
        if (earlier[k] != LLONG_MIN)
            times[k] = Nearer(earlier[k], times[k - 1] + iv);
    return true;
}

// The read-out on the logger's time zone. A computer on UTC is right, and so is a logger
// on the local time of a zone whole hours east of it (fewer than the bound's): the
// read-out goes on by the fewest hours that bring the card's newest stamps (within the
// bound) to within minutes of it, and the card reads as with matching zones (by the
// computer's time, a right run after a power cut ran two hours past the read-out and
// was called ahead). Where no such hours do, the newest stamps are of a clock ahead.
// Not by a run whose records exactly fill a hole of the other runs' time more than an
// hour before it: a clock set ahead at the hole's start and right at its end (the
// order's holes), not a logger hours east (read on by its hours, a clock two or three
// hours ahead for an episode was stored and the right records after it kept; a right
// file within the stamps of one ahead was taken for made before it). The hole ends
// where the run after it began by its records: a glitch first there is a record of the
// right clock (without it, a clock 5 hours ahead between right files was read on). Not
// at all where a run ends at the computer's own time and nothing begins after it before
// then: the logger's clock is the computer's (read on by the hours of a clock ahead
// elsewhere on the card, a logger on UTC had those records stored and the right ones
// kept). Unless, within an hour and an interval after that run, a run of records began
// after a pause in which every other run had ended: a logger hours east that stopped,
// by the computer's clock, at its time (a power cut), and went on; read at the
// computer's time, the right records after the cut were kept as of a clock ahead.
long long ReadOutOnLoggersZone(const TCard& card, long long bound)
{
    // The runs of all files with their file's interval, by their earliest stamps.
    struct TOf {
        const TRun* run;
        long long iv;
        long long begin;   // where its records say it began
    };
    std::vector<TOf> all;
    for (size_t f = 0; f < card.n; ++f)
        for (const TRun& run : card.runs[f]) {
            const bool glitch = &run == &card.runs[f].front() && card.glitchFirst[f];
            all.push_back({&run, card.interval[f], glitch ? run.earliest - card.interval[f] : run.earliest});
        }
    std::sort(all.begin(), all.end(), [](const TOf& a, const TOf& b) { return a.run->earliest < b.run->earliest; });
    // Whether a run's records exactly fill a hole between the other runs (where those
    // so far reached and the next began) more than an hour before it.
    const auto FillsAHole = [&](const TOf& of) {
        if (of.iv <= 0)
            return false;
        long long reached = LLONG_MIN;
        for (const TOf& other : all) {
            if (other.run == of.run)
                continue;
            const long long next = other.begin;
            if (reached != LLONG_MIN && reached < next && next - reached == (of.run->count + 1) * of.iv &&
                reached + of.iv + Hour < of.run->first)
                return true;
            reached = std::max(reached, other.run->latest);
        }
        return false;
    };
    // Whether a run of more than one record began after a pause of more than two
    // intervals in which every other run had ended.
    const auto AfterAPause = [&](const TOf& of) {
        return of.run->count > 1 && std::all_of(all.begin(), all.end(), [&](const TOf& other) {
                   return other.run == of.run || of.run->first - other.run->latest > 2 * std::max(other.iv, of.iv);
               });
    };
    const auto EndsAtReadOut = [&](const TOf& of) {
        const long long end = of.run->last;
        if (of.iv <= 0 || end < card.rd - MinutesApart - of.iv || end > card.rd + MinutesApart)
            return false;
        return std::none_of(all.begin(), all.end(), [&](const TOf& other) {
            const long long first = other.run->first;
            return first > end && (first <= card.rd + MinutesApart ||
                                   (first <= bound && first - end <= Hour + other.iv && AfterAPause(other)));
        });
    };
    if (std::any_of(all.begin(), all.end(), EndsAtReadOut))
        return card.rd;
    // The newest stamps: of the latest run within the bound that fills no hole.
    std::vector<TOf> byLatest = all;
    std::sort(byLatest.begin(), byLatest.end(), [](const TOf& a, const TOf& b) { return a.run->latest > b.run->latest; });
    long long newest = card.rd;
    for (const TOf& of : byLatest)
        if (of.run->latest <= bound && !FillsAHole(of)) {
            newest = std::max(newest, of.run->latest);
            break;
        }
    // The whole hours it takes, rounded up.
    const long long hours = (newest - card.rd - MinutesApart + Hour - 1) / Hour;
    return 0 < hours && hours < ClockBounds::FutureBoundHours ? card.rd + hours * Hour : card.rd;
}

// Place: a file is placed where it began. After a clock set right within it (a step
// back of more than an hour, or forward from 2000, the year of a clock that lost its
// time) the records tell that moment, back from the first of them by the file's
// interval; otherwise its first record does (its name). A glitch in a first record is
// such a step. Records beyond the bound (a glitch) are no steps and no runs, unless all
// are.
TCard ReadCard(const TFileStamps& stampsPerFile, const TDatumUhrzeit& rdTime)
{
    TSeconds seconds;
    TCard card;
    const size_t n = card.n = stampsPerFile.AnzFiles();
    // A file without a valid record has no place.
    card.at.assign(n, LLONG_MAX);
    card.interval.assign(n, 0);
    card.lost.assign(n, false);
    card.empty.assign(n, true);
    card.endsBeyond.assign(n, false);
    card.glitchFirst.assign(n, false);
    card.runs.assign(n, {});
    // The times are read a file at a time rather than held for all files at once (a card
    // of years holds millions of stamps); with a read-out in the repeated hour twice:
    // first what the hour needs of every file.
    card.hasRd = rdTime.IsValid();
    card.rd = card.hasRd ? seconds.Of(WallMs(rdTime)) : LLONG_MAX;
    // A computer on UTC: its local time is UTC's.
    static const int64_t epochWall = WallMs(TDatumUhrzeit(TDatum(1, 1, 1970), TUhrzeit()));
    const bool computerOnUtc = card.hasRd && (WallMs(rdTime) - epochWall) / 1000 == card.rd;
    long long rdEarly = 0;
    const bool rdRepeated = card.hasRd && seconds.Repeated(WallMs(rdTime), rdEarly);
    if (rdRepeated)
        card.rd = rdEarly;
    // A file placed by its times, the bound known.
    std::vector<bool> placed(n, false);
    const auto Place = [&](size_t f, const std::vector<long long>& times, long long bound) {
        const int64_t* stamps = stampsPerFile.Begin(f);
        placed[f] = true;
        card.empty[f] = false;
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
        card.interval[f] = Median(std::move(steps));
        card.at[f] = times[from] - static_cast<long long>(from) * card.interval[f];
        card.endsBeyond[f] = anyWithin && times.back() > bound;
        card.glitchFirst[f] = anyWithin && times.size() > 1 && times[0] > bound && times[1] <= bound;
        card.lost[f] = InYear2000(stamps[from]);
        card.runs[f] = RunsOf(times, anyWithin ? bound : LLONG_MAX, card.interval[f]);
    };
    // A read-out outside the repeated hour knows its bound now: a file that needs no
    // other to tell its hour is placed as its times are first read, and they are read
    // once.
    const long long boundNow = card.hasRd ? card.rd + ClockBounds::FutureBoundHours * Hour : LLONG_MAX;
    std::vector<long long> times, earlier;
    std::vector<long long> lastOf(n, LLONG_MIN);
    std::vector<bool> anchored(n, true);
    std::vector<long long> shift(n, 0);   // an hour for a file read as the later hour
    bool through = false;
    long long latest = LLONG_MIN;
    for (size_t f = 0; f < n; ++f) {
        anchored[f] = TimesOf(stampsPerFile.Begin(f), stampsPerFile.End(f), seconds, times, earlier);
        if (times.empty())
            continue;
        lastOf[f] = times.back();
        if (!anchored[f])
            continue;
        if (!rdRepeated) {
            Place(f, times, boundNow);
            continue;
        }
        for (size_t k = 0; k < times.size(); ++k) {
            through = through || (!earlier.empty() && times[k] == earlier[k] + Hour);
            if (rdRepeated && times[k] <= rdEarly + 2 * Hour)
                latest = std::max(latest, times[k]);
        }
    }
    // A file all within the repeated hour: the later hour where another file's last
    // record lies nearer before it, within the hour.
    for (size_t f = 0; f < n; ++f) {
        if (anchored[f])
            continue;
        TimesOf(stampsPerFile.Begin(f), stampsPerFile.End(f), seconds, times, earlier);
        const auto Gap = [&](long long t) {
            long long gap = LLONG_MAX;
            for (size_t g = 0; g < n; ++g)
                if (g != f && lastOf[g] != LLONG_MIN && lastOf[g] < t && t - lastOf[g] <= Hour)
                    gap = std::min(gap, t - lastOf[g]);
            return gap;
        };
        shift[f] = Gap(times[0] + Hour) < Gap(times[0]) ? Hour : 0;
        through = through || shift[f] != 0;
        for (long long t : times)
            if (rdRepeated && t + shift[f] <= rdEarly + 2 * Hour)
                latest = std::max(latest, t + shift[f]);
        lastOf[f] += shift[f];
    }
    // A read-out in the repeated hour: the later where the card's stamps went through the
    // change and their latest lies nearer it (read as the earlier, a right file through
    // the change seemed to run an hour past the read-out).
    if (rdRepeated && through && latest != LLONG_MIN && std::abs(latest - rdEarly - Hour) < std::abs(latest - rdEarly))
        card.rd = rdEarly + Hour;
    const long long bound = card.hasRd ? card.rd + ClockBounds::FutureBoundHours * Hour : LLONG_MAX;
    for (size_t f = 0; f < n; ++f) {
        if (stampsPerFile.AnzStamps(f) == 0 || placed[f])
            continue;
        TimesOf(stampsPerFile.Begin(f), stampsPerFile.End(f), seconds, times, earlier);
        for (long long& t : times)
            t += shift[f];
        Place(f, times, bound);
    }
    if (computerOnUtc)
        card.rd = ReadOutOnLoggersZone(card, bound);
    card.count.assign(n, 0);
    std::vector<long long> intervals;
    for (size_t f = 0; f < n; ++f) {
        card.count[f] = stampsPerFile.AnzStamps(f);
        if (card.interval[f] > 0)
            intervals.push_back(card.interval[f]);
    }
    card.cardInterval = Median(std::move(intervals));
    return card;
}

// Chain: files of one clock that continue each other without a gap are one run, as if
// the records were in one file. The next file is the one whose first stamp follows the
// last within two intervals (a file of one record takes the card's; an hour without
// any: a gap of a few intervals may be a file of another clock between them); of
// several, the one exactly an interval on (another clock's may lie between).
void Chain(TCard& card)
{
    const size_t n = card.n;
    const auto& runs = card.runs;
    std::vector<size_t> byFirst;
    for (size_t f = 0; f < n; ++f)
        if (!card.empty[f])
            byFirst.push_back(f);
    std::sort(byFirst.begin(), byFirst.end(), [&](size_t a, size_t b) { return runs[a][0].first < runs[b][0].first; });
    card.next.assign(n, n);
    for (size_t f = 0; f < n; ++f) {
        if (card.empty[f])
            continue;
        // A file of one record at the card's interval: with an hour, the chain ran from
        // a record minutes ahead into a file up to an hour on, and a file between them
        // seemed inside its run.
        const long long end = runs[f].back().last, iv = card.IntervalOf(f);
        const auto at = std::upper_bound(byFirst.begin(), byFirst.end(), end,
                                         [&](long long t, size_t g) { return t < runs[g][0].first; });
        const long long gap = iv > 0 ? std::min(2 * iv, Hour) : Hour;
        // Not to a file that begins after the read-out and runs on more than an hour
        // past it: a clock ahead, no run of one that ends before the read-out.
        const auto Continues = [&](size_t g) {
            return runs[g][0].first <= end + gap && !(card.rd < runs[g][0].first && card.rd + Hour < runs[g].back().last);
        };
        if (at != byFirst.end() && Continues(*at))
            card.next[f] = *at;
        for (auto it = at; iv > 0 && it != byFirst.end() && runs[*it][0].first <= end + gap; ++it)
            if (card.GoesOnExactly(f, *it) && Continues(*it)) {
                card.next[f] = *it;
                break;
            }
    }

    // From the latest first stamps back, each file after the one that continues it. A
    // file continued by a run of one file that begins before it (it stepped back within
    // it by less than an hour) reaches nowhere: followed to the chain's end instead, the
    // histories never an hour off had more right records called ahead.
    card.reach.assign(n, 0);
    card.reachCount.assign(n, 0);
    card.reachForward.assign(n, 0);
    card.setBackAfter.assign(n, false);
    std::vector<bool> done(n, false);
    for (auto it = byFirst.rbegin(); it != byFirst.rend(); ++it) {
        const size_t h = *it, g = card.next[h];
        card.reachCount[h] = runs[h].back().count;
        card.reachForward[h] = runs[h].back().forward;
        if (g == n) {
            card.reach[h] = runs[h].back().last;
        } else if (runs[g].size() == 1) {
            if (done[g]) {
                card.reach[h] = card.reach[g];
                card.reachCount[h] += card.reachCount[g];
                card.reachForward[h] += card.reachForward[g];
                card.setBackAfter[h] = card.setBackAfter[g];
            }
        } else {
            card.reach[h] = runs[g][0].last;
            card.reachCount[h] += runs[g][0].count;
            card.reachForward[h] += runs[g][0].forward;
            card.setBackAfter[h] = runs[g][1].first < runs[g][0].last;
        }
        done[h] = true;
    }
    std::vector<std::vector<size_t>> prev(n);
    for (size_t f = 0; f < n; ++f)
        if (card.next[f] < n)
            prev[card.next[f]].push_back(f);
    card.tin.assign(n, 0);
    card.tout.assign(n, 0);
    size_t clock = 0;
    for (size_t root = 0; root < n; ++root) {
        if (card.empty[root] || card.next[root] < n)
            continue;
        std::vector<std::pair<size_t, size_t>> stack{{root, 0}};
        card.tin[root] = clock++;
        while (!stack.empty()) {
            auto& [f, child] = stack.back();
            if (child < prev[f].size()) {
                const size_t c = prev[f][child++];
                card.tin[c] = clock++;
                stack.emplace_back(c, 0);
            } else {
                card.tout[f] = clock++;
                stack.pop_back();
            }
        }
    }
}

// Split run: a file continued exactly an interval on by a file placed before it is of
// that file's run: it goes right before it (a run ahead split over two files, the
// second set right within it, is placed by where the second began).
void SplitRun(TCard& card)
{
    for (size_t f = 0; f < card.n; ++f) {
        const size_t g = card.next[f];
        if (g < card.n && card.runs[f].size() == 1 && card.GoesOnExactly(f, g) && card.at[g] < card.at[f])
            card.MoveBefore(f, g);
    }
}

// Inside a run: a file of one clock whose stamps, with the files that continue it, lie
// within a run of another placed before it was made before that one: not both clocks
// were right, and the one that ran on is the later. Unless that run reaches past the
// read-out: a clock ahead made it. By an hour or less that tells it only where the
// file inside ends at the read-out too (both clocks are near the computer's); otherwise
// it is a logger or a computer minutes off, and the file inside, set ahead by minutes,
// was made first (a right run ending 3 minutes past the read-out was called ahead
// behind it). Nor where the run stepped on beyond its interval by as much as the file
// lies within it: its clock was set ahead by that within it, and the file inside, made
// after it, may be right (called ahead before it, a right file after a clock 53 minutes
// ahead). Nor where the run began so, its first record after the card's last before it
// by more than the interval, and the file inside begins where that clock, set right
// after the run's last record, stepped back by as much, and ends at the read-out (a
// right file after a clock 54 minutes ahead, which a logger minutes slow and a computer
// minutes fast made end before the read-out, was called ahead).
void InsideARun(TCard& card)
{
    std::vector<long long> lasts;
    for (const auto& runs : card.runs)
        for (const TRun& run : runs)
            lasts.push_back(run.last);
    std::sort(lasts.begin(), lasts.end());
    // How far each run's first record stepped on beyond the interval from the card's
    // last record before it: a clock set ahead at its start.
    const auto EntryStep = [&](const TRun& run, long long iv) {
        const auto before = std::lower_bound(lasts.begin(), lasts.end(), run.first);
        if (iv <= 0 || before == lasts.begin())
            return 0LL;
        const long long step = run.first - *std::prev(before) - iv;
        return std::max(0LL, step);
    };
    // Of a run that continues another file's, that one's start.
    std::vector<size_t> prev(card.n, card.n);
    for (size_t f = 0; f < card.n; ++f)
        if (card.next[f] < card.n)
            prev[card.next[f]] = f;
    const auto Entry = [&](size_t y, size_t r) {
        for (size_t k = 0; r == 0 && prev[y] < card.n && k < card.n; ++k) {
            y = prev[y];
            r = card.runs[y].size() - 1;
        }
        return EntryStep(card.runs[y][r], card.IntervalOf(y));
    };
    for (size_t x = 0; x < card.n; ++x) {
        if (card.runs[x].size() != 1)
            continue;
        const TRun& inner = card.runs[x][0];
        for (size_t y = 0; y < card.n; ++y) {
            // Placed before it.
            if (x == y || card.empty[y] || card.at[x] <= card.at[y])
                continue;
            for (size_t r = 0; r < card.runs[y].size(); ++r) {
                TRun run = card.runs[y][r];
                // The last run goes on in the files that continue it, unless through x.
                if (r + 1 == card.runs[y].size() && !card.OnWayFrom(x, y)) {
                    run.last = card.reach[y];
                    run.forward = card.reachForward[y];
                }
                if (run.last - inner.first <= run.forward)
                    continue;
                // The run began set ahead by minutes and the file begins where the clock,
                // set right after the run's last record, stepped back by as much.
                if (const long long entry = Entry(y, r);
                    entry > 0 && card.AtReadOut(x) && 2 * std::abs(inner.first - (run.last + card.IntervalOf(y) - entry)) < card.IntervalOf(y))
                    continue;
                const bool xAtReadOut = card.AtReadOut(x);
                const bool ahead = card.rd < run.last && (card.rd < run.last - Hour || xAtReadOut);
                if (run.first <= inner.first && card.reach[x] < run.last && !ahead) {
                    card.MoveBefore(x, y);
                    break;
                }
            }
        }
    }
}

// Past the read-out: a file whose first run (with the files that continue it) reaches
// past the read-out, placed after one of a run that ends before it, was made before
// that run when its records could not have been made between the run's end and the
// read-out: its clock ran ahead and was set right (or the computer is behind: not told
// apart). Not when the other explanation needs no more than a clock an hour off: the
// overrun within an hour (a logger a few minutes fast, a computer a few minutes behind)
// and the earlier run's clock at most an hour ahead of the logger's, unless that run
// ends at the read-out (the computer says it is right; not where its stamps stepped on
// within it by as much as it would have been ahead). The logger's clock is as far
// ahead of the computer's as the run overran (counted against the computer's, a clock
// 58 minutes ahead before a run 13 minutes past the read-out seemed 66 minutes
// ahead). Nor before a run that ends in a clock set
// back: that clock ran ahead, it tells nothing of where the right ones were. A run took
// the time of its records at its interval, where its stamps span more: a clock set
// ahead by minutes within it steps forward (by the span, a clock 47 minutes ahead
// before a run that ends 43 minutes ahead seemed 83 minutes ahead). Nor before a file
// whose stamps lie within its run: that one was made before it (inside a run), and
// moved back after it, a clock set ahead by minutes or two hours came to stand after
// the right run and had it called ahead.
void PastTheReadOut(TCard& card)
{
    if (!card.hasRd)
        return;
    for (size_t y = 0; y < card.n; ++y) {
        if (card.empty[y] || card.lost[y])
            continue;
        const TRun& ahead = card.runs[y][0];
        const bool continued = card.runs[y].size() == 1;
        const long long aheadLast = continued ? card.reach[y] : ahead.last;
        if (!(card.rd < aheadLast))
            continue;
        const long long overrun = aheadLast - card.rd;
        const bool farPast = Hour < overrun;
        // How long its records took at least.
        const long long iv = card.IntervalOf(y);
        const long long took = iv > 0 ? std::min(aheadLast - ahead.first, ((continued ? card.reachCount[y] : ahead.count) - 1) * iv)
                                      : aheadLast - ahead.first;
        for (size_t x = 0; x < card.n; ++x) {
            if (x == y || card.empty[x] || card.lost[x] || !(card.at[x] < card.at[y]) || card.reach[x] > card.rd ||
                card.setBackAfter[x])
                continue;
            if (card.runs[x].size() == 1 && ahead.first <= card.runs[x][0].first && card.reach[x] < aheadLast)
                continue;
            // How far x's clock ran ahead were y made after it.
            const long long xAhead = took - (card.rd - card.reach[x]);
            // x ends at the read-out: the computer says its clock was right. Not where its
            // stamps stepped on within it by as much, with the overrun (the logger's clock
            // ahead of the computer's): set ahead by minutes, it ran that far ahead to the
            // read-out (by its steps alone, a right run 14 minutes past the read-out after
            // a file set 14 minutes ahead at its end was called ahead).
            const long long explained = card.reachForward[x] > 0 ? card.reachForward[x] + overrun : 0;
            const bool xRight = card.AtReadOut(x) && explained < xAhead;
            // Minutes past the read-out are no evidence: the card reads as it does a few
            // minutes later, unless x ends at the read-out (read a minute before the
            // end of a right run, it was moved before a clock 90 minutes ahead).
            if (xAhead > (farPast || xRight ? 0 : Hour + overrun) && (xRight || MinutesApart < overrun))
                card.MoveBefore(y, x);
        }
    }
}

// Holes: files of one run each may have been made in a hole of the others' time, their
// clock set ahead at the hole's start and set right at its end. The card shows it when
// the hole is exactly their records at their interval, no record of another file lies in
// it (nor of a run that steps back within it and begins after it), and they are stamped
// after it. Files that continue each other fit as one; a single record takes the
// interval of the files around it, equal on both sides. They go before the file after
// the hole. Refusals:
// - two or more fit (one that goes on another run exactly an interval on counts only
//   when no other fits: it is of that run rather), or a clock fallen back to 2000 with
//   as many records could have;
// - the hole follows a file whose last records lie beyond the bound (they may be those
//   of the hole);
// - the files end at the read-out and no other file does (the computer's clock says
//   they are right);
// - their run goes on exactly an interval on in a file that continues no other: that
//   file was made right after them, not hours later (on a card not cleared, the files
//   read before leave holes the size of a file, and a right run moved into one had
//   its records called ahead).
void FitIntoHoles(TCard& card, const TFileStamps& stampsPerFile)
{
    const size_t n = card.n;
    const auto& runs = card.runs;
    const auto& interval = card.interval;
    const auto& lost = card.lost;
    const auto& next = card.next;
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
        size_t fits = 0;          // pieces of their own
        size_t fitsGoingOn = 0;   // pieces that go on a run exactly an interval on
    };
    // Whether a run has records between from and to: one stepping back within it may have
    // them though it begins after to (a right file's records after a clock set 34
    // minutes ahead for its first, and a run moved into their time had them called
    // ahead).
    const auto RecordsWithin = [&](long long from, long long to) {
        for (const auto& fileRuns : runs)
            for (const TRun& run : fileRuns)
                if (run.earliest < to && from < run.latest)
                    return true;
        return false;
    };
    std::multimap<long long, THole> holes;
    for (size_t k = 1, latest = 0; k < edges.size(); ++k) {
        if (edges[k - 1].last > edges[latest].last)
            latest = k - 1;
        const TEdge &before = edges[latest], &after = edges[k];
        if (after.first > before.last && before.lastRun && !card.endsBeyond[before.file] && after.firstRun &&
            !lost[before.file] && !lost[after.file] && interval[before.file] == interval[after.file] &&
            !RecordsWithin(before.last, after.first))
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
    std::vector<size_t> anzContinued(n, 0);   // per file, the files it continues
    for (size_t f = 0; f < n; ++f) {
        if (next[f] < n)
            ++anzContinued[next[f]];
        if (next[f] < n && OneRun(f) && OneRun(next[f]))
            continues[next[f]] = true;
        if (next[f] < n && card.GoesOnExactly(f, next[f]))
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
    // The files whose last record is at the read-out (two intervals either way).
    std::vector<bool> atReadOut(n, false);
    for (size_t f = 0; f < n; ++f)
        atReadOut[f] = !runs[f].empty() && card.AtReadOut(runs[f].back().last, card.IntervalOf(f));
    const size_t anzAtReadOut = size_t(std::count(atReadOut.begin(), atReadOut.end(), true));
    // How far a piece is stamped after the hole; 0 where it holds a file of the hole or
    // is of a clock fallen back.
    const auto Ahead = [&](const TPiece& piece, const THole& hole, long long iv) {
        const auto& files = piece.files;
        if (lost[files.front()] || std::count(files.begin(), files.end(), hole.a) + std::count(files.begin(), files.end(), hole.b) > 0)
            return 0LL;
        return runs[files.front()][0].first - (runs[hole.a].back().last + iv);
    };
    const auto Fits = [&](const TPiece& piece, const THole& hole, long long iv) {
        const size_t last = piece.files.back();
        const size_t ownAtReadOut =
            size_t(std::count_if(piece.files.begin(), piece.files.end(), [&](size_t f) { return atReadOut[f]; }));
        if ((atReadOut[last] || card.AtReadOut(runs[last].back().last, iv)) && anzAtReadOut == ownAtReadOut)
            return false;
        if (next[last] < n && anzContinued[next[last]] == 1 && card.GoesOnExactly(last, next[last]))
            return false;
        return 0 < Ahead(piece, hole, iv);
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
        const bool goingOn = exactly[piece.files[0]];
        if (found != 1 ||
            (goingOn ? only->fits != 0 || only->fitsGoingOn != 1 : only->fits != 1))
            continue;
        const long long k = static_cast<long long>(piece.files.size());
        if (std::all_of(piece.files.begin(), piece.files.end(), [&](size_t f) { return card.at[only->b] < card.at[f]; }))
            for (long long i = 0; i < k; ++i)
                moves.emplace_back(piece.files[size_t(i)], card.at[only->b] - k + i);
    }
    for (const auto& [f, to] : moves)
        card.at[f] = std::min(card.at[f], to);
}

// The order: by placement, a file without a valid record (no place) after the placed
// ones; a clock that lost its time counts from 2000, after everything else.
std::vector<size_t> Ordered(const TCard& card)
{
    std::vector<size_t> order;
    for (size_t f = 0; f < card.n; ++f)
        order.push_back(f);
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return card.lost[a] != card.lost[b] ? bool(card.lost[b]) : card.at[a] < card.at[b];
    });
    return order;
}

} // namespace

std::vector<size_t> RavenFileOrder(const TFileStamps& stampsPerFile, const TDatumUhrzeit& rdTime)
{
    TCard card = ReadCard(stampsPerFile, rdTime);
    Chain(card);
    // Each rule reads where the rules before placed the files, in this order (a file
    // inside a run that was itself moved goes before it where it stands now). Applied
    // again, they gained nothing in the histories and stored more records stamped
    // wrong.
    SplitRun(card);
    InsideARun(card);
    PastTheReadOut(card);
    FitIntoHoles(card, stampsPerFile);
    return Ordered(card);
}

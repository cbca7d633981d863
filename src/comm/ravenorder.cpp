#include "ravenorder.h"

#include "datumuhrzeit.h"
#include "loggeddata.h"

#include <algorithm>
#include <utility>

std::vector<size_t> RavenFileOrder(const std::vector<TLoggedData*>& files)
{
    // A file is placed where it began: after a clock set right within it (a step back
    // of more than an hour, or forward from 2000, the year of a clock that lost its
    // time) the records tell that moment, back from the first of them by the file's
    // interval; otherwise its first record does (its name). A glitch in a first record
    // is such a step. A clock that lost its time counts from 2000, after everything else.
    std::vector<std::pair<TDatumUhrzeit, size_t>> placed;
    // Per file its runs of one clock: first and last stamp.
    std::vector<std::vector<std::pair<wxDateTime, wxDateTime>>> runs(files.size());
    for (size_t f = 0; f < files.size(); ++f) {
        const TLoggedData* data = files[f];
        std::vector<wxDateTime> times;
        for (const TLoggedZeitp& zp : data->m_ZpArr)
            if (!zp.m_bInvalid)
                times.push_back(TDatumUhrzeit(zp.m_Datum, zp.m_Uhrzeit).GetDateTime());
        TDatumUhrzeit place;
        if (!times.empty()) {
            size_t from = 0;
            std::vector<long> steps;
            for (size_t k = 1; k < times.size(); ++k) {
                const long seconds = (times[k] - times[k - 1]).GetSeconds().ToLong();
                if (seconds > 0 && seconds <= 3600)
                    steps.push_back(seconds);
                const bool back = seconds < -3600 && times[k].GetYear() != 2000;
                const bool fromLost = times[k - 1].GetYear() == 2000 && times[k].GetYear() != 2000;
                if (back || fromLost)
                    from = k;
            }
            long interval = 0;
            if (!steps.empty()) {
                std::nth_element(steps.begin(), steps.begin() + long(steps.size() / 2), steps.end());
                interval = steps[steps.size() / 2];
            }
            place.Set(times[from] - wxTimeSpan::Seconds(long(from) * interval));
            // The runs of one clock: no jump of more than an hour either way.
            size_t runFrom = 0;
            for (size_t k = 1; k <= times.size(); ++k) {
                if (k < times.size()) {
                    const long seconds = (times[k] - times[k - 1]).GetSeconds().ToLong();
                    if (seconds >= -3600 && seconds <= 3600)
                        continue;
                }
                runs[f].emplace_back(times[runFrom], times[k - 1]);
                runFrom = k;
            }
        }
        placed.emplace_back(place, f);
    }
    // A file of one clock whose stamps lie within a run of another placed before it was
    // made before that one: not both clocks were right, and the one that ran on is the
    // later.
    for (size_t x = 0; x < placed.size(); ++x) {
        if (runs[x].size() != 1)
            continue;
        for (size_t y = 0; y < placed.size(); ++y) {
            if (x == y || !(placed[y].first < placed[x].first))
                continue;
            for (const auto& run : runs[y]) {
                if (run.first <= runs[x][0].first && runs[x][0].second < run.second) {
                    placed[x].first.Set(placed[y].first.GetDateTime() - wxTimeSpan::Second());
                    break;
                }
            }
        }
    }
    const auto lost = [](const TDatumUhrzeit& t) { return t.m_Jahr == 2000; };
    std::stable_sort(placed.begin(), placed.end(), [&](const auto& a, const auto& b) {
        return lost(a.first) != lost(b.first) ? lost(b.first) : a.first < b.first;
    });

    std::vector<size_t> order;
    for (const auto& p : placed)
        order.push_back(p.second);
    return order;
}

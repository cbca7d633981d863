/*
 * Turns calendar stamps into signed milliseconds from 1.3.0 and back, counting in 400-year eras so
 * that years before zero work too, and packs each file's valid stamps into one flat vector indexed
 * by file offsets.
 */
#include "wallstamps.h"

namespace {

constexpr int64_t DayMs = 86400000;

int64_t FloorDiv(int64_t a, int64_t b)
{
    // Rounds toward minus infinity: FloorDiv(-1, DayMs) is -1, so a millisecond before 1.3.0 falls
    // on day -1.
    return a / b - (a % b != 0 && (a < 0) != (b < 0) ? 1 : 0);
}

} // namespace

int64_t WallMs(const TDatumUhrzeit& t)
{
    const int64_t y = t.m_Jahr - (t.m_Monat <= 2 ? 1 : 0);
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t m = t.m_Monat;
    // Days since 1 March of year y; for 1.3.0 this is 0, so WallMs gives just the time of day.
    const int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + t.m_Tag - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return (era * 146097 + doe) * DayMs + t.GetMsOfDay();
}

TDatumUhrzeit FromWallMs(int64_t ms)
{
    const int64_t z = FloorDiv(ms, DayMs);
    int64_t rest = ms - z * DayMs;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int day = int(doy - (153 * mp + 2) / 5 + 1);
    const int month = int(mp < 10 ? mp + 3 : mp - 9);
    const int year = int(yoe + era * 400 + (month <= 2 ? 1 : 0));
    const int hour = int(rest / 3600000);
    rest %= 3600000;
    const int minute = int(rest / 60000);
    rest %= 60000;
    return TDatumUhrzeit(TDatum(day, month, year), TUhrzeit(hour, minute, int(rest / 1000), int(rest % 1000)));
}

void TFileStamps::AddFile(const std::vector<TDatumUhrzeit>& stamps)
{
    for (const TDatumUhrzeit& t : stamps)
        if (t.IsValid())
            m_Wall.push_back(WallMs(t));
    // Each file's end offset after the initial 0; a file with no valid stamps repeats the last
    // offset.
    m_Begin.push_back(m_Wall.size());
}

TFileStamps TFileStamps::Reordered(const std::vector<size_t>& order) &&
{
    TFileStamps to;
    to.m_Wall.reserve(m_Wall.size());
    for (size_t f : order) {
        to.m_Wall.insert(to.m_Wall.end(), Begin(f), End(f));
        to.m_Begin.push_back(to.m_Wall.size());
    }
    *this = TFileStamps();
    return to;
}

/*
 * Converts between wxDateTime and the program's date and time fields, formats and compares them,
 * and turns milliseconds since 1970 into local date and time. TLocalTimes::At caches the local
 * offset for a span of seconds found with OffsetAt and EdgeOfOffset and converts with Civil. It
 * falls back to wxDateTime before 1970-01-02, for a narrow time_t, or while m_bSlow is set.
 */
#include "datumuhrzeit.h"

#include <wx/debug.h>
#include <cstdlib>
#include <ctime>

void TUhrzeit::Set(const wxDateTime& dt)
{
    const wxDateTime::Tm tm = dt.GetTm();
    m_Std = tm.hour;
    m_Min = tm.min;
    m_Sek = tm.sec;
    m_MSek = tm.msec;
}

wxString TUhrzeit::Str(int kind) const
{
    switch (kind) {
    // For 8:05:09.042 the kinds 0 to 4 give "08", "08:05", "08:05:09", "08:05:09,042" and
    // "080509"; any other kind asserts and gives an empty text.
    case 0: return wxString::Format("%02d", m_Std);
    case 1: return wxString::Format("%02d:%02d", m_Std, m_Min);
    case 2: return wxString::Format("%02d:%02d:%02d", m_Std, m_Min, m_Sek);
    case 3: return wxString::Format("%02d:%02d:%02d,%03d", m_Std, m_Min, m_Sek, m_MSek);
    case 4: return wxString::Format("%02d%02d%02d", m_Std, m_Min, m_Sek);
    }
    wxFAIL_MSG("TUhrzeit::Str");
    return wxString();
}

void TDatum::Set(const wxDateTime& dt)
{
    const wxDateTime::Tm tm = dt.GetTm();
    m_Tag = tm.mday;
    m_Monat = tm.mon + 1;
    m_Jahr = tm.year;
}

bool TDatum::IsValid() const
{
    if (m_Monat < 1 || m_Monat > 12 || m_Tag < 1)
        return false;
    // GetNumberOfDays knows leap years: 29 February 2024 passes, 29 February 2023 does not.
    return m_Tag <= wxDateTime::GetNumberOfDays(GetMonthEnum(m_Monat), m_Jahr);
}

wxDateTime::Month TDatum::GetMonthEnum(int month)
{
    wxCHECK_MSG(month >= 1 && month <= 12, wxDateTime::Inv_Month, "TDatum::GetMonthEnum");
    return static_cast<wxDateTime::Month>(wxDateTime::Jan + (month - 1));
}

wxDateTime TDatum::GetDateTime() const
{
    wxCHECK_MSG(IsValid(), wxInvalidDateTime, "TDatum::GetDateTime: invalid date");
    return wxDateTime(static_cast<wxDateTime::wxDateTime_t>(m_Tag), GetMonthEnum(m_Monat), m_Jahr);
}

int TDatum::GetDiffTage(const TDatum& other) const
{
    const wxDateTime a = GetDateTime();
    const wxDateTime b = other.GetDateTime();
    if (!a.IsValid() || !b.IsValid())
        return 0;
    // Midnight to midnight is 23 or 25 hours across a daylight-saving change, so
    // a span a little short of whole days still counts as the next day.
    const long long minutes = (a - b).GetMilliseconds().GetValue() / 60000;
    const int days = static_cast<int>(minutes / 1440);
    const long long hours = minutes / 60;
    // Rounds to the nearer whole day. A 23-hour span gives 1380 minutes, days 0 and hours 23;
    // since 23 > 12, a day is added towards the later date. A 25-hour span gives days 1, and 25 %
    // 24 = 1 keeps it.
    if (std::llabs(hours) % 24 <= 12)
        return days;
    return *this > other ? days + 1 : days - 1;
}

wxString TDatum::StrLocale() const
{
    const wxDateTime dt = GetDateTime();
    return dt.IsValid() ? dt.Format("%x") : wxString();
}

wxString TDatum::StrIso() const
{
    return wxString::Format("%04d-%02d-%02d", m_Jahr, m_Monat, m_Tag);
}

wxString TDatum::StrWochentag() const
{
    const wxDateTime dt = GetDateTime();
    return dt.IsValid() ? dt.Format("%a") + ", " + dt.Format("%x") : wxString();
}

int TDatum::Compare(const TDatum& o) const
{
    if (m_Jahr != o.m_Jahr)
        return m_Jahr < o.m_Jahr ? -1 : 1;
    if (m_Monat != o.m_Monat)
        return m_Monat < o.m_Monat ? -1 : 1;
    if (m_Tag != o.m_Tag)
        return m_Tag < o.m_Tag ? -1 : 1;
    return 0;
}

bool TDatumUhrzeit::IsValid() const
{
    // The unsigned casts reject negative fields in the same comparison.
    return TDatum::IsValid() && unsigned(m_Std) <= 23 && unsigned(m_Min) <= 59 && unsigned(m_Sek) <= 59 &&
           unsigned(m_MSek) <= 999;
}

wxDateTime TDatumUhrzeit::GetDateTime() const
{
    wxCHECK_MSG(IsValid(), wxInvalidDateTime, "TDatumUhrzeit::GetDateTime: invalid date or time");
    using T = wxDateTime::wxDateTime_t;
    return wxDateTime(T(m_Tag), GetMonthEnum(m_Monat), m_Jahr, T(m_Std), T(m_Min), T(m_Sek), T(m_MSek));
}

namespace {

constexpr std::int64_t SecPerDay = 86400;

// The civil date and time of a count of seconds since 1970-01-01 00:00 in the
// proleptic Gregorian calendar (eras of 400 years from 1 March 0000).
TDatumUhrzeit Civil(std::int64_t sec, int msec)
{
    // The division is floored for negative seconds: -1 becomes day -1, second 86399, that is
    // 1969-12-31 23:59:59.
    std::int64_t days = sec / SecPerDay, rest = sec % SecPerDay;
    if (rest < 0) {
        rest += SecPerDay;
        --days;
    }
    // Shifts to days since 1 March 0000, so a leap day ends each year of the calculation; era is a
    // floored division by 146097 days per 400 years.
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const std::int64_t doe = days - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // For sec 0: days 719468, era 4, doe 135080, yoe 369, doy 306 and mp 10 give day 1, month 1
    // and year 369 + 1600 + 1 = 1970; January and February count to the next year.
    const int year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
    const int r = static_cast<int>(rest);
    return TDatumUhrzeit(TDatum(day, month, year), TUhrzeit(r / 3600, r / 60 % 60, r % 60, msec));
}

} // namespace

long TLocalTimes::OffsetAt(std::int64_t sec)
{
    const time_t t = static_cast<time_t>(sec);
    struct tm tm {};
    // A failed conversion sets m_bSlow, which sends At to the wxDateTime path.
    if (!localtime_r(&t, &tm)) {
        m_bSlow = true;
        return 0;
    }
    // A zone that counts leap seconds breaks its times down differently.
    const TDatumUhrzeit civil = Civil(sec + tm.tm_gmtoff, 0);
    if (civil.m_Jahr != tm.tm_year + 1900 || civil.m_Monat != tm.tm_mon + 1 || civil.m_Tag != tm.tm_mday ||
        civil.m_Std != tm.tm_hour || civil.m_Min != tm.tm_min || civil.m_Sek != tm.tm_sec)
        m_bSlow = true;
    return tm.tm_gmtoff;
}

std::int64_t TLocalTimes::EdgeOfOffset(std::int64_t sec, std::int64_t to)
{
    const long off = OffsetAt(sec);
    // Bisects while sec keeps the starting offset and to lies past a change, ending on the last
    // second within one of the change that still has that offset; to may lie before or after sec.
    while (to - sec > 1 || sec - to > 1) {
        const std::int64_t mid = sec + (to - sec) / 2;
        if (OffsetAt(mid) == off)
            sec = mid;
        else
            to = mid;
    }
    return sec;
}

TDatumUhrzeit TLocalTimes::At(std::int64_t ms)
{
    std::int64_t sec = ms / 1000;
    int msec = static_cast<int>(ms % 1000);
    if (msec < 0) {
        msec += 1000;
        --sec;
    }
    // Before 1970 the toolkit does its own conversion; keep to it there.
    if (sec < SecPerDay || m_bSlow || static_cast<std::int64_t>(static_cast<time_t>(sec + SecPerDay)) != sec + SecPerDay) {
        TDatumUhrzeit r;
        r.Set(wxDateTime(wxLongLong(ms)));
        return r;
    }
    if (sec < m_Lo || sec > m_Hi) {
        m_Off = OffsetAt(sec);
        m_Lo = m_Hi = sec;
        const std::int64_t before = sec - SecPerDay, after = sec + SecPerDay;
        // The span reaches a full day each way when the offset there is the same, else up to the
        // edge EdgeOfOffset finds.
        m_Lo = OffsetAt(before) == m_Off ? before : EdgeOfOffset(sec, before);
        m_Hi = OffsetAt(after) == m_Off ? after : EdgeOfOffset(sec, after);
        // A probe may have set m_bSlow; the repeated call then takes the wxDateTime path.
        if (m_bSlow)
            return At(ms);
    }
    // Local time is the civil time of sec shifted by the offset.
    return Civil(sec + m_Off, msec);
}

// Calendar dates and times of day as plain integer records. Calendar arithmetic and
// locale texts go through wxDateTime, always in local time.
#pragma once

#include <wx/datetime.h>
#include <wx/string.h>

#include <cstdint>

// A time of day.
struct TUhrzeit {
    int m_Std = 0;   // 0..23
    int m_Min = 0;   // 0..59
    int m_Sek = 0;   // 0..59
    int m_MSek = 0;  // 0..999

    TUhrzeit() = default;
    TUhrzeit(int std, int min, int sek, int msek = 0) : m_Std(std), m_Min(min), m_Sek(sek), m_MSek(msek) {}

    // Hour, minute, second and millisecond of the moment in local time.
    void Set(const wxDateTime& dt);
    // Milliseconds since midnight; every ordering of times of day uses this.
    int GetMsOfDay() const { return m_MSek + m_Std * 3600000 + m_Min * 60000 + m_Sek * 1000; }
    // kind 0 "07", 1 "07:05", 2 "07:05:09", 3 "07:05:09,040", 4 "070509";
    // any other kind asserts and gives an empty text.
    wxString Str(int kind) const;
};

// A calendar date. The default 0.0.0 is invalid and stands for "no date".
struct TDatum {
    int m_Tag = 0;    // day of the month
    int m_Monat = 0;  // 1 = January
    int m_Jahr = 0;   // as written, e.g. 2024

    TDatum() = default;
    TDatum(int tag, int monat, int jahr) : m_Tag(tag), m_Monat(monat), m_Jahr(jahr) {}

    // Day, month and year of the moment in local time.
    void Set(const wxDateTime& dt);
    bool IsValid() const;
    // 1..12 -> January..December; anything else asserts and gives Inv_Month.
    static wxDateTime::Month GetMonthEnum(int month);
    wxDateTime::Month GetMonthEnum() const { return GetMonthEnum(m_Monat); }
    // 00:00:00.000 local time; an invalid date asserts and gives wxInvalidDateTime.
    wxDateTime GetDateTime() const;
    // Whole days from other to this date (positive when this one is later), also
    // across days of 23 or 25 hours.
    int GetDiffTage(const TDatum& other) const;
    // The locale's short date form ("%x").
    wxString StrLocale() const;
    // "%Y-%m-%d", independent of the locale.
    wxString StrIso() const;
    // The locale's abbreviated weekday, ", ", then StrLocale().
    wxString StrWochentag() const;

    // Ordered by year, then month, then day.
    bool operator==(const TDatum& o) const { return m_Tag == o.m_Tag && m_Monat == o.m_Monat && m_Jahr == o.m_Jahr; }
    bool operator!=(const TDatum& o) const { return !(*this == o); }
    bool operator<(const TDatum& o) const { return Compare(o) < 0; }
    bool operator<=(const TDatum& o) const { return Compare(o) <= 0; }
    bool operator>(const TDatum& o) const { return Compare(o) > 0; }
    bool operator>=(const TDatum& o) const { return Compare(o) >= 0; }

private:
    int Compare(const TDatum& o) const;
};

// A date and a time of day; the two halves are filled through TDatum::Set and
// TUhrzeit::Set (or Set for both).
struct TDatumUhrzeit : TDatum, TUhrzeit {
    TDatumUhrzeit() = default;
    TDatumUhrzeit(const TDatum& datum, const TUhrzeit& zeit) : TDatum(datum), TUhrzeit(zeit) {}

    void Set(const wxDateTime& dt)
    {
        TDatum::Set(dt);
        TUhrzeit::Set(dt);
    }
    TDatum& Datum() { return *this; }
    const TDatum& Datum() const { return *this; }
    TUhrzeit& Uhrzeit() { return *this; }
    const TUhrzeit& Uhrzeit() const { return *this; }

    // A valid date and every time field inside its range (negative values are invalid).
    bool IsValid() const;
    // The moment in local time; an invalid value asserts and gives wxInvalidDateTime.
    wxDateTime GetDateTime() const;

    bool operator==(const TDatumUhrzeit& o) const { return Datum() == o.Datum() && GetMsOfDay() == o.GetMsOfDay(); }
    bool operator!=(const TDatumUhrzeit& o) const { return !(*this == o); }
    bool operator<(const TDatumUhrzeit& o) const
    {
        return Datum() < o.Datum() || (Datum() == o.Datum() && GetMsOfDay() < o.GetMsOfDay());
    }
    bool operator>(const TDatumUhrzeit& o) const { return o < *this; }
};

// Local dates and times of moments that lie near each other, as TDatumUhrzeit::Set
// gives them, without a time-zone look-up per moment: the zone's offset is looked
// up once per day stepped and, around a daylight-saving change, at the seconds
// that find the change. A zone with two changes within a day is not supported.
class TLocalTimes {
public:
    // The moment ms milliseconds after 1970-01-01 00:00 UTC.
    TDatumUhrzeit At(std::int64_t ms);

private:
    long OffsetAt(std::int64_t sec);
    // The last second of the run from sec towards to (one step per second) with
    // sec's offset; the offset at to differs from it.
    std::int64_t EdgeOfOffset(std::int64_t sec, std::int64_t to);

    std::int64_t m_Lo = 0, m_Hi = -1;  // seconds known to have the offset m_Off
    long m_Off = 0;
    bool m_bSlow = false;              // the zone's times are not UTC plus an offset
};

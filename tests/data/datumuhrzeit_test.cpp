/*
 * Tests TDatum, TUhrzeit, TDatumUhrzeit and TLocalTimes. It covers validity with leap-year rules,
 * ordering by year, month and day, round trips through wxDateTime in local time, and day
 * differences across daylight-saving changes. It also covers text forms and stepwise conversion of
 * milliseconds to local time, compared with the toolkit's own conversion. TTimeZoneScope fixes the
 * zone, and TTimeLocaleScope sets LC_TIME for the locale-dependent texts.
 */
#include "asserts.h"
#include "datumuhrzeit.h"
#include "testfiles.h"

#include <gtest/gtest.h>
#include <clocale>
#include <string>

namespace {

// Sets LC_TIME for as long as it lives.
class TTimeLocaleScope {
public:
    // The old locale name is copied into a string because the pointer setlocale returns may be
    // overwritten by the next setlocale call.
    explicit TTimeLocaleScope(const char* name) : m_Old(setlocale(LC_TIME, nullptr))
    {
        // If the locale is not installed, setlocale fails, leaves LC_TIME as it was and Ok reports
        // false.
        m_Ok = setlocale(LC_TIME, name) != nullptr;
    }
    ~TTimeLocaleScope() { setlocale(LC_TIME, m_Old.c_str()); }
    bool Ok() const { return m_Ok; }

private:
    std::string m_Old;
    bool m_Ok;
};

} // namespace

TEST(Datum, Validity)
{
    // The cases include 1900 (a century, not a leap year), 2000 (divisible by 400, a leap year),
    // day or month zero, day 32, month 13, a negative day and a default-constructed date.
    struct {
        TDatum d;
        bool valid;
    } cases[] = {
        {{29, 2, 2024}, true},  {{29, 2, 2023}, false}, {{28, 2, 2023}, true}, {{29, 2, 1900}, false},
        {{29, 2, 2000}, true},  {{31, 4, 2024}, false}, {{31, 12, 2024}, true}, {{0, 1, 2024}, false},
        {{32, 1, 2024}, false}, {{1, 0, 2024}, false},  {{1, 13, 2024}, false}, {{-1, 1, 2024}, false},
        {{}, false},
    };
    // Streaming StrIso names the failing date even when it is invalid.
    for (const auto& c : cases)
        EXPECT_EQ(c.d.IsValid(), c.valid) << c.d.StrIso();
}

TEST(Datum, OrderIsYearMonthDay)
{
    // Field order in memory is day, month, year; the order must not follow it.
    const TDatum a(31, 1, 2024), b(1, 2, 2024), c(1, 1, 2025);
    // a has the larger day, so a < b holds only if the month is compared before the day.
    EXPECT_TRUE(a < b);
    EXPECT_TRUE(b < c);
    EXPECT_TRUE(a <= a);
    EXPECT_TRUE(a <= b);
    EXPECT_FALSE(b <= a);
    EXPECT_TRUE(c > a);
    EXPECT_TRUE(a == TDatum(31, 1, 2024));
    EXPECT_TRUE(a != b);
}

TEST(Datum, MonthEnum)
{
    EXPECT_EQ(TDatum::GetMonthEnum(1), wxDateTime::Jan);
    EXPECT_EQ(TDatum::GetMonthEnum(12), wxDateTime::Dec);
    EXPECT_EQ(TDatum(5, 3, 2024).GetMonthEnum(), wxDateTime::Mar);
    TExpectAsserts expect;
    // Months 0 and 13 each assert and map to Inv_Month.
    EXPECT_EQ(TDatum::GetMonthEnum(0), wxDateTime::Inv_Month);
    EXPECT_EQ(TDatum::GetMonthEnum(13), wxDateTime::Inv_Month);
    EXPECT_EQ(expect.Count(), 2);
}

TEST(Datum, DateTimeRoundTripInLocalTime)
{
    TTimeZoneScope tz("Europe/Berlin");
    // The day on which the clocks go forward: midnight still exists.
    const wxDateTime dt = TDatum(31, 3, 2024).GetDateTime();
    EXPECT_EQ(dt.GetHour(), 0);
    EXPECT_EQ(dt.GetMinute(), 0);
    TDatum back;
    back.Set(dt);
    EXPECT_EQ(back, TDatum(31, 3, 2024));
    // 23:30 UTC is already the next day in Berlin.
    TDatum local;
    // FromTimezone(UTC) reads the fields as UTC; 23:30 UTC is 0:30 CET on 1.1.2024.
    local.Set(wxDateTime(31, wxDateTime::Dec, 2023, 23, 30).FromTimezone(wxDateTime::UTC));
    EXPECT_EQ(local, TDatum(1, 1, 2024));
}

TEST(Datum, InvalidDateGivesNoDateTime)
{
    TExpectAsserts expect;
    EXPECT_FALSE(TDatum().GetDateTime().IsValid());
    // 30.2.2024 is invalid, so the difference comes out as 0 and asserts instead of counting days.
    EXPECT_EQ(TDatum(30, 2, 2024).GetDiffTage(TDatum(1, 2, 2024)), 0);
    EXPECT_GE(expect.Count(), 2);
}

TEST(Datum, DiffTageAcrossDaylightSaving)
{
    TTimeZoneScope tz("Europe/Berlin");
    // GetDiffTage counts calendar days, not 24-hour spans: 1.3 to 1.11.2024 is
    // 31+30+31+30+31+31+30+31 = 245, even though one day inside lasts 23 hours.
    struct {
        TDatum to, from;
        int diff;
    } cases[] = {
        {{31, 3, 2024}, {31, 3, 2024}, 0},
        {{1, 4, 2024}, {31, 3, 2024}, 1},    // 31.3.2024 lasts 23 hours
        {{31, 3, 2024}, {1, 4, 2024}, -1},
        {{28, 10, 2024}, {27, 10, 2024}, 1},  // 27.10.2024 lasts 25 hours
        {{27, 10, 2024}, {28, 10, 2024}, -1},
        {{1, 3, 2024}, {28, 2, 2024}, 2},     // leap day between
        {{1, 3, 2023}, {28, 2, 2023}, 1},
        {{1, 4, 2024}, {30, 3, 2024}, 2},
        {{1, 1, 2025}, {1, 1, 2024}, 366},    // one 23-hour and one 25-hour day inside
        {{1, 11, 2024}, {1, 3, 2024}, 245},   // only the 23-hour day inside
        {{1, 3, 2024}, {1, 11, 2024}, -245},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.to.GetDiffTage(c.from), c.diff) << c.to.StrIso() << " - " << c.from.StrIso();
}

TEST(Datum, Texts)
{
    // The year is padded to four digits, so 987 becomes "0987".
    EXPECT_EQ(TDatum(31, 3, 2024).StrIso(), "2024-03-31");
    EXPECT_EQ(TDatum(1, 2, 987).StrIso(), "0987-02-01");

    TTimeLocaleScope de("de_DE.UTF-8");
    // When de_DE is missing, only the shape is checked: weekday text, a comma and space, then the
    // locale date.
    if (de.Ok()) {
        EXPECT_EQ(TDatum(31, 3, 2024).StrLocale(), "31.03.2024");
        EXPECT_EQ(TDatum(31, 3, 2024).StrWochentag(), "So, 31.03.2024");
    } else {
        const wxString s = TDatum(31, 3, 2024).StrWochentag();
        EXPECT_TRUE(s.EndsWith(", " + TDatum(31, 3, 2024).StrLocale())) << s;
        EXPECT_FALSE(TDatum(31, 3, 2024).StrLocale().empty());
    }
}

TEST(Uhrzeit, StrKinds)
{
    const TUhrzeit t(7, 5, 9, 40);
    // Kinds 0 to 4 give hours; hours and minutes; then seconds; then milliseconds after a comma;
    // and all three fields without separators.
    const char* expected[] = {"07", "07:05", "07:05:09", "07:05:09,040", "070509"};
    for (int kind = 0; kind < 5; ++kind)
        EXPECT_EQ(t.Str(kind), expected[kind]) << kind;
    TExpectAsserts expect;
    // Kinds outside 0 to 4 assert and give an empty text.
    EXPECT_EQ(t.Str(5), "");
    EXPECT_EQ(t.Str(-1), "");
    EXPECT_EQ(expect.Count(), 2);
}

TEST(Uhrzeit, SetAndMsOfDay)
{
    TTimeZoneScope tz("Europe/Berlin");
    TUhrzeit t;
    // 10:15:30.250 UTC in summer is 12:15:30.250 in Berlin.
    t.Set(wxDateTime(1, wxDateTime::Jul, 2024, 10, 15, 30, 250).FromTimezone(wxDateTime::UTC));
    EXPECT_EQ(t.Str(3), "12:15:30,250");
    // 12*3600000 + 15*60000 + 30*1000 + 250 = 44130250 ms.
    EXPECT_EQ(t.GetMsOfDay(), 250 + 12 * 3600000 + 15 * 60000 + 30 * 1000);
    // The last millisecond of a day is 86399999, one below 86400000.
    EXPECT_EQ(TUhrzeit(23, 59, 59, 999).GetMsOfDay(), 86399999);
}

TEST(DatumUhrzeit, Validity)
{
    const TDatum ok(29, 2, 2024);
    struct {
        TUhrzeit t;
        bool valid;
    } cases[] = {
        {{0, 0, 0, 0}, true},    {{23, 59, 59, 999}, true}, {{24, 0, 0, 0}, false}, {{0, 60, 0, 0}, false},
        {{0, 0, 60, 0}, false},  {{0, 0, 0, 1000}, false},  {{0, 0, 0, -1}, false}, {{-1, 0, 0, 0}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TDatumUhrzeit(ok, c.t).IsValid(), c.valid) << c.t.Str(3);
    // A valid time does not make the pair valid when the date is invalid.
    EXPECT_FALSE(TDatumUhrzeit(TDatum(29, 2, 2023), TUhrzeit(12, 0, 0)).IsValid());
}

TEST(DatumUhrzeit, Ordering)
{
    const TDatumUhrzeit a(TDatum(5, 6, 2024), TUhrzeit(10, 0, 0, 0));
    const TDatumUhrzeit b(TDatum(5, 6, 2024), TUhrzeit(10, 0, 0, 1));
    const TDatumUhrzeit c(TDatum(4, 7, 2024), TUhrzeit(0, 0, 0, 0));
    EXPECT_TRUE(a < b);
    EXPECT_TRUE(b > a);
    EXPECT_FALSE(b < a);
    // b's day 5 is larger than c's day 4, but June comes before July.
    EXPECT_TRUE(b < c);  // month before day
    EXPECT_TRUE(c > b);
    EXPECT_TRUE(a == TDatumUhrzeit(TDatum(5, 6, 2024), TUhrzeit(10, 0, 0, 0)));
    EXPECT_FALSE(a == b);
    EXPECT_FALSE(a < a);
    EXPECT_FALSE(a > a);
}

TEST(DatumUhrzeit, DateTimeRoundTrip)
{
    TTimeZoneScope tz("Europe/Berlin");
    // 27.10.2024 is the autumn change day in Berlin, and 13:04 lies after the change.
    const TDatumUhrzeit dz(TDatum(27, 10, 2024), TUhrzeit(13, 4, 5, 678));
    const wxDateTime dt = dz.GetDateTime();
    EXPECT_EQ(dt.FormatISOCombined(' '), "2024-10-27 13:04:05");
    // FormatISOCombined leaves out milliseconds, so they are checked separately.
    EXPECT_EQ(dt.GetMillisecond(), 678);
    TDatumUhrzeit back;
    back.Set(dt);
    EXPECT_TRUE(back == dz);

    TExpectAsserts expect;
    // Hour 24 gives an invalid wxDateTime and one assert.
    EXPECT_FALSE(TDatumUhrzeit(TDatum(1, 1, 2024), TUhrzeit(24, 0, 0)).GetDateTime().IsValid());
    EXPECT_EQ(expect.Count(), 1);
}

// The stepped conversion must give what the toolkit's conversion of every single
// moment gives: across daylight-saving changes in both directions, with odd steps,
// in zones with half-hour changes and in a zone that counts leap seconds.
TEST(LocalTimes, StepsGiveTheSameTimesAsTheToolkit)
{
    struct {
        const char* zone;
        TDatumUhrzeit from;
        int stepMs;   // negative: backwards, as a read-out counts
        int steps;
    } cases[] = {
        {"Europe/Berlin", {{1, 4, 2024}, {12, 0, 0}}, -10000, 30000},      // over the spring change
        {"Europe/Berlin", {{26, 10, 2024}, {0, 0, 0}}, 7001, 40000},       // over the autumn change
        {"Europe/Berlin", {{10, 5, 2024}, {12, 0, 0}}, -3600000 - 250, 50000}, // five years back
        {"America/New_York", {{2, 11, 2024}, {22, 0, 0}}, 9999, 30000},
        {"Australia/Lord_Howe", {{7, 4, 2024}, {5, 0, 0}}, -1000, 30000},  // changes by 30 minutes
        {"UTC", {{1, 3, 2024}, {0, 0, 30}}, -60000, 3000},                 // over 29 February
        {"right/Europe/Berlin", {{1, 1, 2017}, {1, 0, 5}}, -1000, 3000},   // over a leap second
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zone);
        TTimeZoneScope tz(c.zone);
        // One TLocalTimes serves every step of a case, so any state it keeps between calls is
        // exercised, going forwards or backwards.
        TLocalTimes local;
        // Milliseconds since the epoch as a plain 64-bit number, the input that At takes.
        const std::int64_t from = c.from.GetDateTime().GetValue().GetValue();
        int wrong = 0;
        // The loop stops after three mismatches so that a wrong conversion does not flood the
        // output.
        for (int i = 0; i < c.steps && wrong < 3; ++i) {
            const std::int64_t ms = from + std::int64_t(i) * c.stepMs;
            TDatumUhrzeit expected;
            // The expected value comes from wxDateTime's own conversion of the same moment in the
            // current zone.
            expected.Set(wxDateTime(wxLongLong(ms)));
            const TDatumUhrzeit got = local.At(ms);
            if (got != expected) {
                ++wrong;
                ADD_FAILURE() << "step " << i << ": " << got.StrIso() << " " << got.Str(3) << " instead of "
                              << expected.StrIso() << " " << expected.Str(3);
            }
        }
    }
}

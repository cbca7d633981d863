/*
 * Checks how TEinheit turns a raw integer into text under a German or English C locale: each unit
 * code's decimals, separators, unit text, upper and lower limits, state-list names and durations.
 * The fixture switches to de_DE.UTF-8 and reloads the unit tables with InitTexts before each test,
 * so a test that swaps catalog texts or locales leaves later tests unaffected. Expected strings
 * are built as UTF-8 wxStrings because many contain °, ², Ω, € or umlauts.
 */
#include "asserts.h"
#include "einheit.h"
#include "localescope.h"
#include "messwerte.h"
#include "testcatalog.h"

#include <gtest/gtest.h>
#include <climits>
#include <clocale>
#include <string>

namespace {

// Reads the literal explicitly as UTF-8, so the non-ASCII expected texts compare correctly
// whatever conversion wxString would otherwise apply to a narrow string.
wxString U8(const char* s)
{
    return wxString::FromUTF8(s);
}

class EinheitTest : public ::testing::Test {
protected:
    // Every expected separator depends on the German locale, so the test stops at once if it can't
    // be set; InitTexts then restores the default tables, which TablesFollowTheCatalog replaces
    // with catalog texts.
    void SetUp() override
    {
        ASSERT_TRUE(m_Locale.IsOk()) << "locale de_DE.UTF-8 missing: run scripts/setup.sh";
        TEinheit::InitTexts();
    }
    // Built before SetUp runs; its destructor restores the previous locale (checked in
    // SeparatorsAndLocaleRestored), so the change lasts one test.
    TLocaleScope m_Locale{"de_DE.UTF-8"};
};

} // namespace

// Raw value 12345 of every code, with unit (German separators): decimals, unit texts,
// upper limits and which codes have state lists (their out-of-list values stay plain).
TEST_F(EinheitTest, EveryCodeWithUnitText)
{
    // Indexed by code. Code 43 shows 12345 seconds as 3:25:45 h (3·3600 + 25·60 + 45); codes 12
    // and 67 to 70 are above their upper limit and show the capped 9.999 or 9.999,9; codes 1, 2,
    // 11, 52, 53 and 66 have state lists that don't hold 12345, so it appears plain, without
    // thousands separator or unit.
    const char* const expected[TEinheit::AnzEinheiten] = {
        "- - -", "12345", "12345", "12.345", "12.345", "1.234,5", "123,45", "0,12345",
        "1.234,5 K", "1.234,5 °C", "1.234,5 °C", "12345", "9.999 W/m²", "12.345 %",
        "1.234,5 %", "12.345 ppm", "1.234,5 g/m³", "123,45 bar", "1.234,5 mbar", "12.345 Pa",
        "1.234,5 °", "1.234,5 V", "123,45 V", "1.234,5 A", "1.234,5 mA", "123,45 kΩ",
        "12.345 l/min", "12.345 l/h", "12.345 l/d", "12.345 m³/min", "12.345 m³/h",
        "12.345 m³/d", "123,45 kW", "1.234,5 kW", "123,45 kWh", "1.234,5 kWh", "12.345 MWh",
        "12.345 km/h", "12.345 m/s", "1.234,5 mm/min", "1.234,5 mm/h", "1.234,5 mm/d",
        "1.234,5 s", "3:25:45 h", "12.345 min", "12.345 h", "12.345 d", "12.345 Imp",
        "12.345 l", "12.345 m³", "123,45 €", "123,45 $", "12345", "12345", "123,45 Hz",
        "12.345 W", "1.234,5 mm", "1.234,5 cm", "1.234,5 m", "1.234,5 g", "1.234,5 kg",
        "123,45 t", "12.345 K", "1.234,5 lx", "12.345 Bq/m³", "12,345 ct/kWh", "12345",
        "9.999,9 °C", "9.999,9 °C", "9.999,9 °C", "9.999,9 °C"};
    for (int code = 0; code < TEinheit::AnzEinheiten; ++code)
        EXPECT_EQ(TMesswAnalog(TEinheit(code), 12345).GetText(), U8(expected[code])) << "code " << code;
}

TEST_F(EinheitTest, GetTextWertCases)
{
    struct TCase {
        int code;
        int raw;
        bool sep;
        bool states;
        const char* text;
    };
    // Each case is GetTextWert(raw, sep, states). Code 9 accepts -2732 to 30000, so -2733 shows
    // -999,9 and 30001 shows 9.999,9 (9999,9 without separators); code 12 shows anything above
    // 4000 as 9999 and -1 as -9999. Decimals come from the code: code 7 turns raw 1 into 0,00001,
    // code 17 turns -5 into -0,05. A value is named only when it is in the state list and states
    // is true: code 2 names 1 but prints 2 and -1. Code 0 prints "- - -" even with states off.
    const TCase cases[] = {
        {9, -2733, true, true, "-999,9"},    {9, -2732, true, true, "-273,2"},
        {9, 30001, true, true, "9.999,9"},   {9, 30001, false, true, "9999,9"},
        {9, 30000, false, true, "3000,0"},   {9, 215, true, true, "21,5"},
        {12, 4001, false, true, "9999"},     {12, 4001, true, true, "9.999"},
        {12, -1, false, true, "-9999"},      {12, 0, false, true, "0"},
        {67, -501, true, true, "-999,9"},    {70, 500, true, true, "50,0"},
        {2, 1, true, true, "Ja"},            {2, 2, true, true, "2"},
        {2, -1, true, true, "-1"},           {2, 1, true, false, "1"},
        {1, 0, true, true, "Aus"},           {66, 1, true, true, "Offen"},
        {11, 0, true, true, "Zeit/Auto"},    {11, 3, true, true, "Standby"},
        {52, 11, true, true, "Ext. VL.Soll"}, {52, 9, true, true, "Störung"},
        {52, 12, true, true, "12"},          {53, 6, true, true, "Ext. Raumsoll"},
        {53, 12345, false, false, "12345"},  {53, 12345, true, false, "12.345"},
        {65, 2345, true, true, "2,345"},     {7, 1, true, true, "0,00001"},
        {50, 100, true, true, "1,00"},       {17, -5, true, true, "-0,05"},
        {35, -12345, true, true, "-1.234,5"}, {4, INT_MAX, true, true, "2.147.483.647"},
        {0, 5, false, false, "- - -"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(TEinheit(c.code).GetTextWert(c.raw, c.sep, c.states), U8(c.text))
            << "code " << c.code << " raw " << c.raw << " sep " << c.sep << " states " << c.states;
}

TEST_F(EinheitTest, LimitsOnlyFromTheConstructor)
{
    EXPECT_EQ(TEinheit(9).GetLimits()->max, 30000);
    EXPECT_EQ(TEinheit(12).GetLimits()->belowMin, -9999);
    for (int code = 67; code <= 70; ++code)
        EXPECT_EQ(TEinheit(code).GetLimits()->aboveMax, 99999);
    // Codes 10 and 35 have no limits at all, so GetLimits returns null rather than an empty set.
    EXPECT_EQ(TEinheit(10).GetLimits(), nullptr);
    EXPECT_EQ(TEinheit(35).GetLimits(), nullptr);
    // A unit as read from a log file carries no limits: 32767 is shown as it stands.
    EXPECT_EQ(TEinheit(9, nullptr).GetTextWert(32767, false, true), "3276,7");
}

TEST_F(EinheitTest, Durations)
{
    struct TCase {
        int seconds;
        const char* wert;
        const char* withUnit;
    };
    // The format depends on the size: under 60 plain seconds with s, under 3600 m:ss with min,
    // otherwise h:mm:ss with h and separators in the hours; 4442706 = 1234·3600 + 5·60 + 6 gives
    // 1.234:05:06. The sign leads the whole text, and INT_MIN must format in full: 2147483648 s =
    // 596523·3600 + 14·60 + 8.
    const TCase cases[] = {
        {0, "0", "0 s"},
        {59, "59", "59 s"},
        {-59, "-59", "-59 s"},
        {60, "1:00", "1:00 min"},
        {61, "1:01", "1:01 min"},
        {-125, "-2:05", "-2:05 min"},
        {3599, "59:59", "59:59 min"},
        {3600, "1:00:00", "1:00:00 h"},
        {3723, "1:02:03", "1:02:03 h"},
        {-3661, "-1:01:01", "-1:01:01 h"},
        {4442706, "1.234:05:06", "1.234:05:06 h"},
        {INT_MIN, "-596.523:14:08", "-596.523:14:08 h"},
    };
    // Dauer is the code the duration formatters accept; any other code asserts, as the next test
    // shows.
    const TEinheit dauer(TEinheit::Dauer);
    for (const TCase& c : cases) {
        EXPECT_EQ(dauer.GetTextDauerWert(c.seconds), U8(c.wert)) << c.seconds;
        EXPECT_EQ(dauer.GetTextDauerEh(c.seconds), U8(c.withUnit)) << c.seconds;
    }
}

TEST_F(EinheitTest, DurationOfAnotherCodeAsserts)
{
    TExpectAsserts expect;
    EXPECT_EQ(TEinheit(42).GetTextDauerWert(61), "");
    EXPECT_EQ(expect.Count(), 1);
    // GetTextDauerEh on a wrong code raises two assertions, so the count goes from 1 to 3, and
    // both calls return empty text.
    EXPECT_EQ(TEinheit(42).GetTextDauerEh(61), "");
    EXPECT_EQ(expect.Count(), 3);
}

TEST_F(EinheitTest, CodeOutsideTheTableIsDimensionless)
{
    // Codes below 0 or from AnzEinheiten on, INT_MIN included, act as a unit without decimals,
    // unit text, limits or states, still using separators; each access asserts, at least six times
    // per code.
    for (int code : {-1, 71, 255, INT_MIN}) {
        TExpectAsserts expect;
        const TEinheit unit(code);
        EXPECT_EQ(unit.GetLimits(), nullptr);
        EXPECT_EQ(unit.GetTextWert(1234, true, true), "1.234");
        EXPECT_EQ(unit.GetTextEinheit(), "");
        EXPECT_EQ(TEinheit::GetTextEinheit(code), "");
        EXPECT_EQ(unit.GetDecimals(), 0);
        EXPECT_EQ(unit.GetStateList(), nullptr);
        EXPECT_EQ(TMesswAnalog(unit, 5).GetText(), "5");
        EXPECT_GE(expect.Count(), 6) << code;
    }
}

TEST_F(EinheitTest, TablesFollowTheCatalog)
{
    {
        // The catalog replaces texts by their bracketed keys; InitTexts has to run again for the
        // tables to pick them up, including the unit text kWh inside GetText.
        TTestCatalog catalog({{"[Aus]", "[Off]"}, {"[kWh]", "[kWh!]"}, {"[Störung]", "[Fault]"}});
        TEinheit::InitTexts();
        EXPECT_EQ(TEinheit(1).GetTextWert(0, true, true), "Off");
        EXPECT_EQ(TEinheit(52).GetTextWert(9, true, true), "Fault");
        EXPECT_EQ(TMesswAnalog(TEinheit(35), 15).GetText(), "1,5 kWh!");
    }
    // Run again after the catalog's scope ends, or the translated texts would stay in the tables
    // for later tests.
    TEinheit::InitTexts();
    EXPECT_EQ(TEinheit(1).GetTextWert(0, true, true), "Aus");
    ASSERT_EQ(TEinheit::TxtEinheiten.size(), size_t(TEinheit::AnzEinheiten));
    // Entry 0 has no unit text, matching code 0's bare "- - -".
    EXPECT_EQ(TEinheit::TxtEinheiten[0], "");
    EXPECT_EQ(TEinheit::TxtBetriebsart.size(), 4u);
    EXPECT_EQ(TEinheit::TxtBetriebszustand.size(), 12u);
    EXPECT_EQ(TEinheit::TxtModusQuelle.size(), 7u);
}

// Without the fixture this test starts in the program's start-up locale and must call InitTexts
// itself.
TEST(EinheitEnglish, SeparatorsAndLocaleRestored)
{
    const std::string cLocale = std::setlocale(LC_ALL, nullptr);
    TEinheit::InitTexts();
    {
        TLocaleScope locale("en_US.UTF-8");
        ASSERT_TRUE(locale.IsOk()) << "locale en_US.UTF-8 missing: run scripts/setup.sh";
        // Under en_US the separators swap: comma for thousands and point for decimals, in the
        // hours of a duration too.
        EXPECT_EQ(TEinheit(9).GetTextWert(30001, true, true), "9,999.9");
        EXPECT_EQ(TEinheit(65).GetTextWert(2345, true, true), "2.345");
        EXPECT_EQ(TEinheit(4).GetTextWert(1234567, true, true), "1,234,567");
        EXPECT_EQ(TEinheit(4).GetTextWert(1234567, false, true), "1234567");
        EXPECT_EQ(TEinheit(TEinheit::Dauer).GetTextDauerWert(4442706), "1,234:05:06");
        // The nested scope gives de_DE until the block ends; the two scopes then unwind in reverse
        // order to the start-up locale.
        TLocaleScope inner("de_DE.UTF-8");
        EXPECT_EQ(TEinheit(9).GetTextWert(30001, true, true), "9.999,9");
    }
    // Later tests see the program's start-up locale again.
    EXPECT_EQ(std::setlocale(LC_ALL, nullptr), cLocale);
    // The start-up locale is expected to give no thousands separator and a point for decimals,
    // even with sep true.
    EXPECT_EQ(TEinheit(9).GetTextWert(30001, true, true), "9999.9");
}

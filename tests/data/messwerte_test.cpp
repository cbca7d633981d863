/*
 * Tests how TMesswAnalog and TMesswerte turn values from their logged form into display form, the
 * German texts of analog and digital values, and the scaling lists. The fixture sets a German
 * locale before each test, so numbers show a decimal comma and point thousands, then fills the
 * unit texts and scaling lists. Set and FromLogged convert logged values, while plain copies keep
 * them as they were logged.
 */
#include "asserts.h"
#include "localescope.h"
#include "messwerte.h"

#include <gtest/gtest.h>

namespace {

class MesswerteTest : public ::testing::Test {
protected:
    // Every expected text depends on the locale's separators, so a missing locale stops the test
    // at this ASSERT.
    void SetUp() override
    {
        ASSERT_TRUE(m_Locale.IsOk()) << "locale de_DE.UTF-8 missing: run scripts/setup.sh";
        TEinheit::InitTexts();
        InitSkalList();
    }
    TLocaleScope m_Locale{"de_DE.UTF-8"};
};

// Builds a value as the tests log it: the given unit code with null limits.
TMesswAnalog Logged(int code, int raw)
{
    return TMesswAnalog(TEinheit(code, nullptr), raw);
}

} // namespace

TEST_F(MesswerteTest, RoomTemperatureSplitsByMode)
{
    struct TCase {
        int raw;
        int code;
        int wert;
    };
    // The raw number under RaumTemperatur picks both the code and the value; for example, 0x415
    // comes out as code 69 with value 21.
    const TCase cases[] = {
        {0x415, 69, 21},  {-1074, 68, -50}, {0x815, 67, 21}, {0x1F0, 67, 496},
        {0x605, 70, 5},   {0x200, 68, 0},   {-1, 70, -1},    {-512, 70, -512},
        {0x7FFFFFFF, 70, 511},
    };
    for (const TCase& c : cases) {
        TMesswAnalog mw;
        mw.Set(Logged(TEinheit::RaumTemperatur, c.raw));
        EXPECT_EQ(mw.m_Einheit.GetCode(), c.code) << c.raw;
        EXPECT_EQ(mw.m_Wert, c.wert) << c.raw;
        // Whatever code results, the unit gains limits of -500 to 500, which the logged value
        // lacked.
        ASSERT_NE(mw.m_Einheit.GetLimits(), nullptr) << c.raw;
        EXPECT_EQ(mw.m_Einheit.GetLimits()->min, -500);
        EXPECT_EQ(mw.m_Einheit.GetLimits()->max, 500);
    }

    // Raw 501 lies outside those limits, and its text is expected as 9.999,9 °C.
    TMesswAnalog hot;
    hot.Set(Logged(TEinheit::RaumTemperatur, 501));
    EXPECT_EQ(hot.GetText(), wxString::FromUTF8("9.999,9 °C"));
}

TEST_F(MesswerteTest, OtherCodesAreCopiedWithTheirLimits)
{
    TMesswAnalog mw;
    mw.Set(TMesswAnalog(TEinheit(9), 40000));
    EXPECT_EQ(mw.m_Einheit.GetCode(), 9);
    EXPECT_EQ(mw.m_Wert, 40000);
    EXPECT_EQ(mw.m_Einheit.GetLimits(), TEinheit(9).GetLimits());

    // A logged unit with null limits keeps them null under Set, and 32767 shows with one decimal
    // as 3.276,7.
    mw.Set(Logged(9, 32767));
    EXPECT_EQ(mw.m_Einheit.GetLimits(), nullptr);
    EXPECT_EQ(mw.GetText(), wxString::FromUTF8("3.276,7 °C"));

    // The display form stays as it is.
    mw.Set(TMesswAnalog(TEinheit(69), -7));
    TMesswAnalog again;
    again.Set(mw);
    EXPECT_EQ(again.m_Einheit.GetCode(), 69);
    EXPECT_EQ(again.m_Wert, -7);
}

TEST_F(MesswerteTest, AnalogText)
{
    // A default value shows spaced dashes; 12345 under unit 35 shows with one decimal and a point
    // for thousands.
    EXPECT_EQ(TMesswAnalog().GetText(), "- - -");
    EXPECT_EQ(TMesswAnalog(TEinheit(35), 12345).GetText(), "1.234,5 kWh");
    EXPECT_EQ(TMesswAnalog(TEinheit(1), 1).GetText(), "Ein");
    EXPECT_EQ(TMesswAnalog(TEinheit(4), 7).GetText(), "7"); // no trailing blank
    EXPECT_EQ(TMesswAnalog(TEinheit(43), 61).GetText(), "1:01 min");
}

TEST_F(MesswerteTest, DigitalText)
{
    struct TCase {
        int unit;
        bool state;
        bool names;
        const char* text;
    };
    const TCase cases[] = {
        {66, true, true, "Offen"},  {66, false, true, "Geschlossen"}, {2, true, true, "Ja"},
        {2, false, true, "Nein"},   {1, true, true, "Ein"},           {5, true, true, "Ein"},
        {5, false, true, "Aus"},    {0, true, true, "- - -"},         {0, false, false, "- - -"},
        {66, true, false, "1"},     {1, false, false, "0"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(TMesswDigital(c.unit, c.state).GetText(c.names), c.text) << c.unit << " " << c.state;
}

TEST_F(MesswerteTest, SetConvertsWhileCopiesKeepTheLoggedForm)
{
    TMesswerte logged(2, 1);
    logged.m_Analog[0] = Logged(TEinheit::RaumTemperatur, 0x415);
    logged.m_Analog[1] = Logged(9, 215);
    logged.m_Digital[0] = TMesswDigital(66, true);

    // A copy of logged values must stay loggable (code 10 is what the log files store).
    const TMesswerte copy = logged;
    EXPECT_EQ(copy.m_Analog[0].m_Einheit.GetCode(), TEinheit::RaumTemperatur);
    EXPECT_EQ(copy.m_Analog[0].m_Wert, 0x415);

    // FromLogged keeps both counts and converts 0x415 to code 69 and 21, while code 9 and the
    // digital value pass through unchanged.
    const TMesswerte shown = TMesswerte::FromLogged(logged);
    ASSERT_EQ(shown.AnzAnalog(), 2);
    ASSERT_EQ(shown.AnzDigital(), 1);
    EXPECT_EQ(shown.m_Analog[0].m_Einheit.GetCode(), 69);
    EXPECT_EQ(shown.m_Analog[0].m_Wert, 21);
    EXPECT_EQ(shown.m_Analog[1].m_Wert, 215);
    EXPECT_EQ(shown.m_Digital[0].m_Einheit, 66);
    EXPECT_TRUE(shown.m_Digital[0].m_Wert);
}

TEST_F(MesswerteTest, SetWithOtherCountsAssertsAndTakesThem)
{
    // Both counts differ, 3 and 2 against 1 and 4, and Set is expected to raise two assertions and
    // then take the source's counts and converted values.
    TMesswerte logged(3, 2);
    logged.m_Analog[2] = Logged(TEinheit::RaumTemperatur, 0x605);
    TMesswerte mw(1, 4);
    {
        TExpectAsserts expect;
        mw.Set(logged);
        EXPECT_EQ(expect.Count(), 2);
    }
    ASSERT_EQ(mw.AnzAnalog(), 3);
    ASSERT_EQ(mw.AnzDigital(), 2);
    EXPECT_EQ(mw.m_Analog[2].m_Einheit.GetCode(), 70);
    EXPECT_EQ(mw.m_Analog[2].m_Wert, 5);
}

TEST_F(MesswerteTest, ScalingChoices)
{
    ASSERT_EQ(TxtSkalierungen.size(), 38u);
    EXPECT_EQ(TxtSkalierungen[0], "Standard");
    EXPECT_EQ(TxtSkalierungen[1], "100.000 : 1");
    EXPECT_EQ(TxtSkalierungen[2], "50.000 : 1");
    EXPECT_EQ(TxtSkalierungen[16], "1 : 1");
    EXPECT_EQ(TxtSkalierungen[17], "1 : 2");
    EXPECT_EQ(TxtSkalierungen[20], "1 : 20");
    EXPECT_EQ(TxtSkalierungen[36], "1 : 5.000.000");
    EXPECT_EQ(TxtSkalierungen[37], "1 : 10.000.000");
    // The factor 1.0 sits at 15, one place before its text 1 : 1 at 16.
    EXPECT_EQ(SkalFaktoren[15], 1.0);

    // SetUp has already filled the lists, so a second call must still leave 38 entries.
    InitSkalList(); // refills rather than appends
    EXPECT_EQ(TxtSkalierungen.size(), 38u);
}

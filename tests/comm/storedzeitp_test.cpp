// Which records the day files hold: a record repeats a stored time point only with all
// of its values.
#include "storedzeitp.h"

#include "kunden.h"
#include "einheit.h"
#include "loggeddata.h"
#include "messwslice.h"
#include "readout.h"
#include "readouttest.h"
#include "testfiles.h"

#include <gtest/gtest.h>

namespace {

TEST(StoredZeitp, HoldsARecordOnlyWithAllItsValues)
{
    TTempDir dir;
    const TDatum day(2, 5, 2024);
    TLoggedData data;
    FillLoggedData(data, {{day, TUhrzeit(10, 0, 0), 7}}, 128);
    CReadOut ro(nullptr, dir.Path(), true, nullptr);
    ASSERT_TRUE(ro.WriteLogFiles(data, "", nullptr));
    // The record's values as a list to cut.
    const TMesswDevsView written(data.m_ZpArr[0].m_Messw);
    ASSERT_EQ(written.size(), 1u);
    std::vector<TMesswerte> stored(1);
    const TConstMesswSlice mw = written[0];
    for (int i = 0; i < mw.AnzAnalog(); ++i)
        stored[0].m_Analog.emplace_back(TEinheit(10), mw.m_Analog[i].m_Wert);
    for (int i = 0; i < mw.AnzDigital(); ++i)
        stored[0].m_Digital.emplace_back(TEinheit::AusEin, mw.m_Digital[i].m_Wert);
    ASSERT_GE(stored[0].m_Analog.size(), 2u);

    std::vector<TMesswerte> lessAnalog = stored;
    lessAnalog[0].m_Analog.pop_back();
    std::vector<TMesswerte> noDigital = stored;
    noDigital[0].m_Digital.clear();
    std::vector<TMesswerte> other = stored;
    other[0].m_Analog[1].m_Wert += 1;
    std::vector<TMesswerte> moreDevices = stored;
    moreDevices.push_back(stored[0]);
    const std::vector<TMesswerte> noDevice;
    struct TCase {
        const char* name;
        TDatumUhrzeit at;
        const std::vector<TMesswerte>* values;
        bool held;
    } cases[] = {
        {"the same", {day, TUhrzeit(10, 0, 0)}, &stored, true},
        {"any values", {day, TUhrzeit(10, 0, 0)}, nullptr, true},
        {"a second later", {day, TUhrzeit(10, 0, 1)}, &stored, false},
        {"another day", {TDatum(3, 5, 2024), TUhrzeit(10, 0, 0)}, nullptr, false},
        {"a value less", {day, TUhrzeit(10, 0, 0)}, &lessAnalog, false},
        {"no switches", {day, TUhrzeit(10, 0, 0)}, &noDigital, false},
        {"no device", {day, TUhrzeit(10, 0, 0)}, &noDevice, false},
        {"a device more", {day, TUhrzeit(10, 0, 0)}, &moreDevices, false},
        {"another value", {day, TUhrzeit(10, 0, 0)}, &other, false},
    };
    TStoredZeitp held(GetKundeLogXDir(dir.Path(), ""));
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.values) {
            const TMesswDevsView view(*c.values);
            EXPECT_EQ(held.Holds(c.at, &view), c.held);
        } else {
            EXPECT_EQ(held.Holds(c.at), c.held);
        }
    }
    EXPECT_TRUE(held.HasDay(day));
    EXPECT_FALSE(held.HasDay(TDatum(3, 5, 2024)));
}

} // namespace

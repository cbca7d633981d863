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
#include "bytearray.h"
#include "device.h"
#include "logfile.h"

#include <algorithm>
#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace {

TEST(StoredZeitp, HoldsARecordOnlyWithAllItsValues)
{
    TTempDir dir;
    const TDatum day(2, 5, 2024);
    TLoggedData data;
    FillLoggedData(data, {{day, TUhrzeit(10, 0, 0), 7}}, 128);
    CReadOut ro(nullptr, dir.Path(), true, nullptr);
    TRecordFate fate = FreshFate(dir.Path(), "");
    ASSERT_TRUE(ro.WriteLogFiles(data, "", fate));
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

// The values of one time point of one device with these values, in a read-out's storage.
void AddRecord(TLoggedData& data, const TDatumUhrzeit& t, int devId, const TMesswerte& values)
{
    auto info = std::make_unique<TLoggedDevInfoBlock>();
    info->push_back(TLoggedDevInfo(devId, values.AnzAnalog(), values.AnzDigital()));
    TLoggedZeitp& zp = data.m_ZpArr[data.AddZeitp(std::move(info), 1)];
    zp.m_Datum = t.Datum();
    zp.m_Uhrzeit = t.Uhrzeit();
    const TMesswSlice m = zp.m_Messw[0];
    for (int i = 0; i < values.AnzAnalog(); ++i)
        m.m_Analog[i] = values.m_Analog[size_t(i)];
    for (int i = 0; i < values.AnzDigital(); ++i)
        m.m_Digital[i] = values.m_Digital[size_t(i)];
}

// A day file keeps some values in fewer bytes, and a channel of unit 0 (not in use) in
// none: a record read again is found with every model's layout and every unit, and
// not found when a value differs in a byte the file keeps.
TEST(StoredZeitp, ComparesOnlyWhatADayFileKeeps)
{
    struct TCase {
        std::string name;
        int devId;
        TMesswerte values;
    };
    std::vector<TCase> cases;
    for (int code = 0; code < 256; ++code) {
        if (!CDevice::IsDevType(code))
            continue;
        std::unique_ptr<CDevice> dev(CDevice::Create(code));
        // A Nova model's units come from the card's file: every unit is below.
        if (!dev->HasAnzMesswFix())
            continue;
        // The model's units, from an empty record; values of every byte.
        TByteArray record(dev->GetLogMesswSize());
        std::fill(record.GetData(), record.GetData() + record.GetSize(), uint8_t(0));
        TMesswerte values(dev->GetAnzAnalog(), dev->GetAnzDigital());
        dev->GetLogMessw(values, record);
        for (size_t i = 0; i < values.m_Analog.size(); ++i)
            values.m_Analog[i].m_Wert = int32_t(0x5A3C1E0F * (i + 1));
        for (size_t i = 0; i < values.m_Digital.size(); ++i)
            values.m_Digital[i].m_Wert = i % 2 == 0;
        cases.push_back({"model " + std::to_string(code), code, values});
    }
    // Values of every size, and beyond it: a counter of 4 bytes, a negative one.
    TMesswerte units;
    for (int unit = 0; unit < CLogFile::AnzLogEinheiten; ++unit) {
        units.m_Analog.emplace_back(TEinheit(unit), 0x12345678 + unit);
        units.m_Analog.emplace_back(TEinheit(unit), -3 - unit);
    }
    units.m_Digital.emplace_back(TEinheit::AusEin, true);
    cases.push_back({"every unit", 128, units});

    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TTempDir dir;
        const TDatumUhrzeit at(TDatum(2, 5, 2024), TUhrzeit(10, 0, 0));
        TLoggedData data;
        data.Init();
        AddRecord(data, at, c.devId, c.values);
        CReadOut ro(nullptr, dir.Path(), true, nullptr);
        TRecordFate fate = FreshFate(dir.Path(), "");
        ASSERT_TRUE(ro.WriteLogFiles(data, "", fate));
        TStoredZeitp held(GetKundeLogXDir(dir.Path(), ""));
        const std::vector<TMesswerte> same{c.values};
        const TMesswDevsView view(same);
        EXPECT_TRUE(held.Holds(at, &view));
        // A change in each kept byte of each value is seen; one in a byte not kept is not.
        for (int i = 0; i < c.values.AnzAnalog(); ++i) {
            const int size = CLogFile::MwDataSize(c.values.m_Analog[size_t(i)].m_Einheit.GetCode());
            for (int byte = 0; byte < 4; ++byte) {
                std::vector<TMesswerte> other{c.values};
                other[0].m_Analog[size_t(i)].m_Wert ^= int32_t(uint32_t(1) << (8 * byte));
                const TMesswDevsView otherView(other);
                EXPECT_EQ(held.Holds(at, &otherView), byte >= size) << "value " << i << " byte " << byte;
            }
        }
        for (int i = 0; i < c.values.AnzDigital(); ++i) {
            std::vector<TMesswerte> other{c.values};
            other[0].m_Digital[size_t(i)].m_Wert = !other[0].m_Digital[size_t(i)].m_Wert;
            const TMesswDevsView otherView(other);
            EXPECT_FALSE(held.Holds(at, &otherView)) << "switch " << i;
        }
    }
}

} // namespace

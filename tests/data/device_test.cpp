/*
 * Pins the constants, designations and statistics flags that each model from CDevice::Create gives
 * without being handed any bytes. The Models table holds one row per code, and ExpectRow compares
 * a device and its Clone against that row. Nova rows come from a helper, because those models take
 * their counts from the setters and assert on size and clock queries. Other tests check that
 * unknown codes give no device, that fixed counts ignore the setters, and that designations are
 * looked up in the active catalog at each call.
 */
#include "asserts.h"
#include "device.h"

#include <wx/arrstr.h> // testcatalog.h needs it
#include "testcatalog.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

using TDevPtr = std::unique_ptr<CDevice>;

// Make returns null for an unknown code, which NoDeviceForOtherCodes relies on.
TDevPtr Make(int code)
{
    return TDevPtr(CDevice::Create(code));
}

// What every model answers without being given any bytes.
struct TModelRow {
    // record, current and frame are the expected results of GetLogMesswSize, GetLoggerMesswSize
    // and GetLoggerFrameSize, and oldType is the result of GetLogFileOldType. tempMin and tempMax
    // use the tenths that the decode tests clamp at, for example -500 and 3000 for the small
    // models.
    int code;
    const char* name;
    bool fix;
    int ana, dig;
    bool datensatz, loggerBez;
    int oldType, record, current, frame;
    bool rtc;
    int tempMin, tempMax;
};

constexpr bool Y = true, N = false;

// Nova models: counts from the setup, no frames (their size and clock queries assert).
constexpr TModelRow Nova(int code, const char* name)
{
    // Nova rows have counts of 0 until set and sizes of 0. Their four size and clock queries
    // assert, which ExpectRow counts.
    return {code, name, N, 0, 0, N, Y, -1, 0, 0, 0, Y, -2732, 16000};
}

// NoDeviceForOtherCodes also takes these codes as the full set of valid ones.
const TModelRow Models[] = {
    // code name      fix ana dig Ds LgrB old rec cur frm clock tmin tmax
    {48, "Finch", Y, 3, 1, N, N, 0, 14, 7, 7, N, -500, 3000},
    {16, "Wren", Y, 4, 2, N, N, 0, 14, 9, 9, N, -500, 3000},
    {32, "Heron", Y, 6, 4, N, N, 0, 14, 13, 13, N, -500, 3000},
    {96, "Dunlin", Y, 6, 5, N, N, 0, 14, 13, 13, N, -500, 3000},
    {80, "Avocet", Y, 5, 0, N, N, 0, 14, 13, 13, N, -500, 2500},
    {64, "Gannet", Y, 6, 4, N, N, 0, 14, 13, 13, N, -500, 3000},
    {128, "Osprey", Y, 24, 13, Y, Y, 1, 55, 55, 61, Y, -900, 4000},
    {144, "Plover", Y, 24, 3, N, N, 1, 55, 53, 59, Y, -900, 4000},
    {112, "Petrel", Y, 13, 1, N, N, 1, 55, 28, 28, N, -900, 4000},
    {132, "Curlew", Y, 15, 0, Y, N, 1, 55, 55, 61, Y, -900, 4000},
    {133, "Egret", Y, 18, 16, Y, N, 1, 55, 55, 61, Y, -900, 4000},
    Nova(135, "Kestrel"), Nova(136, "Bunting"), Nova(137, "Shrike"), Nova(139, "Ibis"), Nova(140, "Pipit"),
    Nova(141, "Tern"), Nova(142, "Linnet"), Nova(143, "Crake"), Nova(145, "Merlin"), Nova(146, "Siskin"),
};

void ExpectRow(const CDevice& d, const TModelRow& m)
{
    EXPECT_EQ(d.GetDevID(), m.code);
    EXPECT_EQ(d.GetStdBez(), m.name);
    EXPECT_EQ(d.HasAnzMesswFix(), m.fix);
    EXPECT_EQ(d.GetAnzAnalog(), m.ana);
    EXPECT_EQ(d.GetAnzDigital(), m.dig);
    EXPECT_EQ(d.HasDatensatz(), m.datensatz);
    EXPECT_EQ(d.HasLoggerBez(), m.loggerBez);
    EXPECT_EQ(d.GetLogFileOldType(), m.oldType);
    EXPECT_EQ(d.GetTempMin(), m.tempMin);
    EXPECT_EQ(d.GetTempMax(), m.tempMax);
    // Only the four size and clock queries are counted: models with fixed counts answer them
    // silently, and a Nova model asserts on each.
    TExpectAsserts expect;
    EXPECT_EQ(d.GetLogMesswSize(), m.record);
    EXPECT_EQ(d.GetLoggerMesswSize(), m.current);
    EXPECT_EQ(d.GetLoggerFrameSize(), m.frame);
    EXPECT_EQ(d.HasDevRTC(), m.rtc);
    EXPECT_EQ(expect.Count(), m.fix ? 0 : 4);
}

} // namespace

TEST(Device, EveryModelAnswersItsConstants)
{
    // Each row is checked both on the created device and on its Clone, so Clone has to keep every
    // constant.
    for (const TModelRow& m : Models) {
        SCOPED_TRACE(m.name);
        TDevPtr d = Make(m.code);
        ASSERT_TRUE(d);
        ExpectRow(*d, m);
        TDevPtr clone(d->Clone());
        ASSERT_TRUE(clone);
        ExpectRow(*clone, m);
    }
}

TEST(Device, NoDeviceForOtherCodes)
{
    // These codes lie next to valid ones, are negative or go past one byte. 384 has Osprey's 128
    // in its low byte and is still rejected.
    for (int code : {0, 1, 15, 17, 134, 138, 147, 168, -128, 128 + 256}) {
        SCOPED_TRACE(code);
        TExpectAsserts expect;
        // For each code Create asserts once and gives no device.
        EXPECT_FALSE(Make(code));
        EXPECT_EQ(expect.Count(), 1);
        EXPECT_FALSE(CDevice::IsDevType(code));
    }
    for (const TModelRow& m : Models)
        EXPECT_TRUE(CDevice::IsDevType(m.code));
}

TEST(Device, FixedCountsCannotBeSet)
{
    // Osprey's counts are fixed at 24 and 13, so each setter asserts and changes nothing.
    TDevPtr osprey = Make(128);
    TExpectAsserts expect;
    osprey->SetAnzAnalog(5);
    osprey->SetAnzDigital(5);
    EXPECT_EQ(osprey->GetAnzAnalog(), 24);
    EXPECT_EQ(osprey->GetAnzDigital(), 13);
    EXPECT_EQ(expect.Count(), 2);
}

TEST(Device, NovaCountsAreCopiedByCloneOnly)
{
    // A new Kestrel starts at 0 and 0, as its row says. The clone starts with 7 and 3, and later
    // setters on the clone leave the original alone, so each object holds its own counts.
    TDevPtr kestrel = Make(135);
    kestrel->SetAnzAnalog(7);
    kestrel->SetAnzDigital(3);
    TDevPtr clone(kestrel->Clone());
    EXPECT_EQ(clone->GetAnzAnalog(), 7);
    EXPECT_EQ(clone->GetAnzDigital(), 3);
    clone->SetAnzAnalog(64);
    clone->SetAnzDigital(0);
    EXPECT_EQ(kestrel->GetAnzAnalog(), 7);
    EXPECT_EQ(kestrel->GetAnzDigital(), 3);
    EXPECT_EQ(clone->GetDevID(), 135);
}

namespace {

enum EKind { Ana, Dig };

// index is zero-based, while the names show it one-based. longForm and shortForm are the UTF-8
// texts expected for bShort false and true.
struct TBezCase {
    int code;
    EKind kind;
    int index;
    int logMode;
    const char* longForm; // "???" with an assertion
    const char* shortForm;
};

} // namespace

TEST(Device, DefaultDesignations)
{
    const TBezCase cases[] = {
        // Small models do not check the index.
        {48, Ana, 0, 0, "Sensor 1", "S1"},
        {48, Ana, 99, 0, "Sensor 100", "S100"},
        {16, Dig, 7, 1, "Ausgang 8", "A8"},
        {96, Ana, 5, 0, "Sensor 6", "S6"},
        {80, Ana, 0, 0, "Vorlauftemperatur", "TV"},
        {80, Ana, 1, 0, "Rücklauftemperatur", "TR"},
        {80, Ana, 2, 0, "Volumenstrom", "Vol"},
        {80, Ana, 3, 0, "Leistung", "kW"},
        {80, Ana, 4, 0, "Energie", "kWh"},
        {80, Ana, 5, 0, "???", "???"},
        {80, Dig, 0, 0, "???", "???"},
        // Osprey: the logging source names the sensors and digital values.
        {128, Ana, 0, 0, "Sensor 1", "S1"},
        {128, Ana, 15, 0, "Sensor 16", "S16"},
        {128, Ana, 0, 1, "Analog 1", "Ana1"},
        {128, Ana, 15, 1, "Analog 16", "Ana16"},
        {128, Ana, 0, 2, "???", "???"},
        {128, Ana, 16, 0, "Drehz.A1", "Drz1"},
        {128, Ana, 17, 1, "Drehz.A2", "Drz2"},
        {128, Ana, 18, 0, "Drehz.A6", "Drz6"},
        {128, Ana, 19, 2, "Drehz.A7", "Drz7"},
        {128, Ana, 20, 0, "Leistung 1", "kW1"},
        {128, Ana, 21, 0, "Energie 1", "kWh1"},
        {128, Ana, 22, 1, "Leistung 2", "kW2"},
        {128, Ana, 23, 0, "Energie 2", "kWh2"},
        {128, Ana, 24, 0, "???", "???"},
        {128, Ana, -1, 0, "???", "???"},
        {128, Dig, 0, 0, "Ausgang 1", "A1"},
        {128, Dig, 12, 1, "Digital 13", "Dig13"},
        {128, Dig, 0, 2, "???", "???"},
        {144, Ana, 5, 0, "Sensor 6", "S6"},
        {144, Ana, 6, 0, "Ext.DL 1", "Ext1"},
        {144, Ana, 14, 0, "Ext.DL 9", "Ext9"},
        {144, Ana, 15, 0, "Drehz.A1", "Drz1"},
        {144, Ana, 16, 0, "Analogausgang 1", "Ana.A1"},
        {144, Ana, 17, 0, "Analogausgang 2", "Ana.A2"},
        {144, Ana, 18, 0, "Leistung 1", "kW1"},
        {144, Ana, 19, 0, "Energie 1", "kWh1"},
        {144, Ana, 22, 0, "Leistung 3", "kW3"},
        {144, Ana, 23, 0, "Energie 3", "kWh3"},
        {144, Ana, 24, 0, "???", "???"},
        {144, Dig, 2, 0, "Ausgang 3", "A3"},
        {112, Ana, 2, 0, "Sensor 3", "S3"},
        {112, Ana, 3, 0, "Ext.DL 1", "Ext1"},
        {112, Ana, 8, 0, "Ext.DL 6", "Ext6"},
        {112, Ana, 9, 0, "Drehz.A1", "Drz1"},
        {112, Ana, 10, 0, "Analogausgang", "Ana.A"},
        {112, Ana, 11, 0, "Leistung", "kW"},
        {112, Ana, 12, 0, "Energie", "kWh"},
        {112, Ana, 13, 0, "???", "???"},
        {132, Ana, 8, 0, "Analog 9", "Ana9"},
        {132, Ana, 9, 0, "Leistung 1", "kW1"},
        {132, Ana, 10, 0, "Energie 1", "kWh1"},
        {132, Ana, 13, 0, "Leistung 3", "kW3"},
        {132, Ana, 14, 0, "Energie 3", "kWh3"},
        {132, Ana, 15, 0, "???", "???"},
        {132, Dig, 0, 0, "???", "???"},
        {133, Ana, 11, 0, "Analog 12", "Ana12"},
        {133, Ana, 12, 0, "Leistung 1", "kW1"},
        {133, Ana, 17, 0, "Energie 3", "kWh3"},
        {133, Ana, 18, 0, "???", "???"},
        {133, Dig, 15, 0, "Digital 16", "Dig16"},
        // Nova: common names, any index, logMode ignored.
        {135, Ana, 40, 7, "Analog 41", "Ana41"},
        {145, Dig, 3, 0, "Digital 4", "Dig4"},
        {142, Ana, 0, 0, "Sensor 1", "S1"},
        {142, Ana, 6, 0, "Extern 1", "Ext1"},
        {142, Ana, 14, 0, "Extern 9", "Ext9"},
        {142, Ana, 15, 0, "Ausgang 4", "A4"},
        {142, Ana, 16, 0, "Ausgang 5", "A5"},
        {142, Ana, 17, 0, "Leistung 1", "kW1"},
        {142, Ana, 18, 0, "Energie 1", "kWh1"},
        {142, Ana, 21, 0, "Leistung 3", "kW3"},
        {142, Ana, 22, 0, "Energie 3", "kWh3"},
        {142, Ana, 23, 0, "Analog 24", "Ana24"},
        {142, Dig, 4, 0, "Ausgang 5", "A5"},
        {142, Dig, 5, 0, "Digital 6", "Dig6"},
        {146, Ana, 15, 1, "Ausgang 6", "A6"},
        {146, Ana, 16, 1, "Ausgang 7", "A7"},
        {146, Ana, 63, 1, "Analog 64", "Ana64"},
        {146, Dig, 6, 0, "Ausgang 7", "A7"},
        {146, Dig, 7, 0, "Digital 8", "Dig8"},
    };
    for (const TBezCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << (c.kind == Ana ? " ana " : " dig ") << c.index << " logMode "
                                        << c.logMode);
        TDevPtr d = Make(c.code);
        // An unknown designation asserts on both calls, the long one and the short one, so two
        // assertions are expected.
        const bool unknown = wxString(c.longForm) == "???";
        TExpectAsserts expect;
        for (bool bShort : {false, true}) {
            const wxString bez = c.kind == Ana ? d->GetStdBezAna(c.index, bShort, c.logMode)
                                               : d->GetStdBezDig(c.index, bShort, c.logMode);
            EXPECT_EQ(bez, wxString::FromUTF8(bShort ? c.shortForm : c.longForm));
        }
        EXPECT_EQ(expect.Count(), unknown ? 2 : 0);
    }
}

TEST(Device, EnergyCountersAreForTheStatisticsOnly)
{
    // A counter index appears in statistics and never in the diagram. An index in both lists
    // appears in both. Any other index appears only in the diagram.
    struct {
        int code;
        int logMode;
        std::vector<int> counters;  // statistics only
        std::vector<int> both;      // diagram and statistics
        int anz;                    // indices checked: 0 .. anz - 1
    } const cases[] = {
        {48, 0, {}, {}, 3},
        {80, 0, {4}, {}, 5},
        {128, 0, {21, 23}, {}, 24},
        {128, 1, {21, 23}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, 24},
        {128, 2, {21, 23}, {}, 24},
        {144, 0, {19, 21, 23}, {}, 24},
        {112, 0, {12}, {}, 13},
        {132, 0, {10, 12, 14}, {}, 15},
        {133, 0, {13, 15, 17}, {}, 18},
        {142, 0, {18, 20, 22}, {}, 30},
        {146, 1, {18, 20, 22}, {}, 30},
        {145, 0, {}, {}, 30}, // every value for both
    };
    auto holds = [](const std::vector<int>& v, int i) { return std::find(v.begin(), v.end(), i) != v.end(); };
    for (const auto& c : cases) {
        TDevPtr d = Make(c.code);
        // Merlin marks every index for statistics and none as a counter, so a flag stands in for
        // listing its indices.
        const bool allBoth = c.code == 145;
        // The Nova models are checked up to index 29 while their counts are 0, so these answers do
        // not depend on the count.
        for (int i = 0; i < c.anz; ++i) {
            SCOPED_TRACE(testing::Message() << c.code << " logMode " << c.logMode << " index " << i);
            const bool counter = holds(c.counters, i);
            const bool both = allBoth || holds(c.both, i);
            // IsAnaForDiagr takes no logMode, so Osprey's index 21 stays out of the diagram in
            // every mode.
            EXPECT_EQ(d->IsAnaForDiagr(i), !counter);
            EXPECT_EQ(d->IsAnaForStat(i, c.logMode), counter || both);
        }
    }
}

TEST(Device, DesignationsFollowTheCatalogAtEveryCall)
{
    // The devices are made before the catalog exists and still answer in its language, so the text
    // is looked up at each call.
    TDevPtr finch = Make(48);
    TDevPtr osprey = Make(128);
    TDevPtr avocet = Make(80);
    {
        // Only these four texts are translated: Energie becomes Energy, while kWh has no entry and
        // stays as it is.
        TTestCatalog catalog({{"Sensor %d", "Probe %d"}, {"S%d", "P%d"}, {"Energie", "Energy"},
                              {"Drehz.A%d", "Speed O%d"}});
        EXPECT_EQ(finch->GetStdBezAna(2, false, 0), "Probe 3");
        EXPECT_EQ(osprey->GetStdBezAna(15, false, 0), "Probe 16");
        EXPECT_EQ(osprey->GetStdBezAna(15, true, 0), "P16");
        EXPECT_EQ(osprey->GetStdBezAna(18, false, 0), "Speed O6");
        EXPECT_EQ(osprey->GetStdBezAna(18, true, 0), "Drz6"); // the short form is an entry of its own
        EXPECT_EQ(avocet->GetStdBezAna(4, false, 0), "Energy");
        EXPECT_EQ(avocet->GetStdBezAna(4, true, 0), "kWh");
    }
    // Once the catalog goes out of scope, the untranslated text comes back.
    EXPECT_EQ(finch->GetStdBezAna(2, false, 0), "Sensor 3");
}

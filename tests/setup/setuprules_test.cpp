// The setup wizard's page rules: tables over the loggers, the criterion lists, the
// model names, the "Quelle" texts, the category suffixes, the grid signature and
// the designation merge.
#include "asserts.h"
#include "bezeichnungen.h"
#include "devlist.h"
#include "localescope.h"
#include "setupdata.h"
#include "setuprules.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Short names for the four logger types the tables below run over.
constexpr int Grebe = TSetupData::lgrGrebe, Stork = TSetupData::lgrStork, Raven = TSetupData::lgrRaven,
              RavenSd = TSetupData::lgrRavenSd;

// Builds a setup with one device per entry of types and does not call Verify, so a test sees
// exactly the values it set.
TSetupData MakeSetup(int logger, int logMode, std::vector<int> types)
{
    TSetupData s;
    s.SetLogger(logger);
    s.SetLogMode(logMode);
    s.SetAnzDev(static_cast<int>(types.size()));
    for (size_t i = 0; i < types.size(); ++i)
        s.SetDevID(static_cast<int>(i), types[i]);
    return s;
}

// Turns a list of C strings into a wxArrayString, for comparison with the rules' results.
wxArrayString Names(std::initializer_list<const char*> names)
{
    wxArrayString a;
    for (const char* n : names)
        a.Add(n);
    return a;
}

} // namespace

TEST(SetupRules, ConnectionPagesAndResetModesPerLogger)
{
    // Per logger: its connection pages in order, and its reset-mode count with the second argument
    // false. With true, every logger has three.
    const struct {
        int logger;
        std::vector<int> pages;
        int resetModes;
    } cases[] = {
        {Grebe, {TSetupData::ifSeriell}, 2},
        {Stork, {TSetupData::ifSeriell, TSetupData::ifEthernet}, 3},
        {Raven, {TSetupData::ifEthernet, TSetupData::ifWebportal, TSetupData::ifSdCard}, 3},
        {RavenSd, {TSetupData::ifSdCard}, 3},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SetupConnectionPages(c.logger), c.pages) << c.logger;
        EXPECT_EQ(SetupResetModeCount(c.logger, false), c.resetModes) << c.logger;
        EXPECT_EQ(SetupResetModeCount(c.logger, true), 3) << c.logger;
        // Each listed logger is shown as itself; only an unlisted type is mapped to another.
        EXPECT_EQ(SetupShownLogger(c.logger), c.logger);
    }
    // A hand-edited type shows a listed logger instead of none.
    EXPECT_FALSE(SetupConnectionPages(SetupShownLogger(99)).empty());
}

TEST(SetupRules, PortFieldBelongsToTheTypeItWasFilledFor)
{
    TSetupData s;
    s.SetLogger(Stork);
    // A Stork keeps its port in Port and a Raven in HttpPort. The field shows the one of the
    // current type.
    s.SetPort(40000);
    s.SetHttpPort(80);
    EXPECT_EQ(SetupPortFieldValue(s), 40000);
    // The user picks Raven after typing 4711 for the Stork: the Stork's port takes it.
    s.SetLogger(Raven);
    // The text is stored for the type it was typed for, not for the Raven now selected, so
    // HttpPort stays 80.
    SetupStorePortField(s, Stork, 4711);
    EXPECT_EQ(s.GetPort(), 4711);
    EXPECT_EQ(s.GetHttpPort(), 80);
    // The field now shows the Raven's port.
    EXPECT_EQ(SetupPortFieldValue(s), 80);
    SetupStorePortField(s, Raven, 8080);
    EXPECT_EQ(s.GetHttpPort(), 8080);
    EXPECT_EQ(s.GetPort(), 4711);

    const struct {
        const char* text;
        bool ok;
        int port;
    } texts[] = {{"0", true, 0}, {"65535", true, 65535}, {"65536", false, 0}, {"", false, 0},
                 {"-1", false, 0}, {"80a", false, 0}, {"000080", false, 0}, {"00080", true, 80}};
    for (const auto& t : texts) {
        // Starts at -7 so the check below can see that a failed parse leaves port untouched.
        int port = -7;
        EXPECT_EQ(SetupParsePort(t.text, port), t.ok) << t.text;
        EXPECT_EQ(port, t.ok ? t.port : -7) << t.text;
    }
}

TEST(SetupRules, HostAndSerialNumberTexts)
{
    const struct {
        const char* text;
        bool ok;
    } hosts[] = {{"", true},          {"raven", true},          {"192.168.0.10", true},
                 {"logger.example.com", true}, {"https://raven.local", true}, {"a-b.c", true},
                 {"raven.", true},    {"a..b", false},          {"-raven", false},
                 {"raven:8080", false}, {"raven/x", false},     {"user@raven", false},
                 {"https://", false}, {"http://raven", false},  {"rav en", false}};
    for (const auto& h : hosts)
        EXPECT_EQ(IsValidSetupHost(h.text), h.ok) << h.text;
    EXPECT_TRUE(IsSetupHostChar('a'));
    EXPECT_TRUE(IsSetupHostChar('.'));
    EXPECT_FALSE(IsSetupHostChar('@'));
    EXPECT_FALSE(IsSetupHostChar(' '));

    // An empty serial number passes; a dot or a slash fails.
    EXPECT_TRUE(IsValidSetupSerNo(""));
    EXPECT_TRUE(IsValidSetupSerNo("RVN-00042"));
    EXPECT_FALSE(IsValidSetupSerNo("abc.evil"));
    EXPECT_FALSE(IsValidSetupSerNo("a/b"));
    EXPECT_FALSE(IsSetupSerNoChar('.'));
}

// Texts stored by older setup files stand in fields whose panel is hidden: only the
// fields of the connection shown keep the wizard on page 1, the port always.
TEST(SetupRules, OnlyTheShownConnectionsFieldsKeepPage1)
{
    using R = TSetupVerbindungRules;
    // Codes of the four connection panels; -1 in the table stands for no panel shown.
    constexpr int ser = TSetupData::ifSeriell, eth = TSetupData::ifEthernet, web = TSetupData::ifWebportal,
                  sd = TSetupData::ifSdCard;
    const struct {
        const char* what;
        int shown;
        R::TField field;
        const char* text;
        bool keeps;
    } cases[] = {
        {"Grebe on a serial port, host with '_'", ser, R::fldHost, "my_host", false},
        {"Grebe on a serial port, host with a port", ser, R::fldHost, "192.168.0.5:80", false},
        {"Stork on a serial port, host with a scheme", ser, R::fldHost, "http://192.168.0.5", false},
        {"Stork on a serial port, serial number with '_'", ser, R::fldSerNo, "AB_12", false},
        {"Raven over the portal, host with a blank", web, R::fldHost, "192.168.0.5 ", false},
        {"Raven from an SD card, host", sd, R::fldHost, "my_host", false},
        {"Raven from an SD card, serial number", sd, R::fldSerNo, "AB_12", false},
        {"no page shown, host", -1, R::fldHost, "my_host", false},
        {"Ethernet shown: its host counts", eth, R::fldHost, "192.168.0.5:80", true},
        {"Ethernet shown: a good host", eth, R::fldHost, "192.168.0.5", false},
        {"Ethernet shown: the hidden serial number", eth, R::fldSerNo, "AB_12", false},
        {"portal shown: its serial number counts", web, R::fldSerNo, "AB_12", true},
        {"portal shown: a good serial number", web, R::fldSerNo, "RVN-00042", false},
        {"an empty port keeps the page even where hidden", ser, R::fldPort, "", true},
        {"a port over 65535 likewise", web, R::fldPort, "65536", true},
        {"a hidden good port", sd, R::fldPort, "80", false},
    };
    // Across these cases, a host or serial number keeps page 1 only when it is invalid and on the
    // shown panel. An invalid port keeps it whichever panel is shown.
    for (const auto& c : cases)
        EXPECT_EQ(R::KeepsPage(c.field, c.shown, c.text), c.keeps) << c.what;
}

TEST(SetupRules, CriterionIndexAndValue)
{
    const struct {
        int index, value;
    } zeit[] = {{0, 20}, {1, 40}, {2, 60}, {3, 120}, {41, 2400}};
    for (const auto& z : zeit) {
        EXPECT_EQ(AbspZeitValue(z.index), z.value);
        EXPECT_EQ(AbspZeitIndex(z.value), z.index);
    }
    const struct {
        int index, value;
    } temp[] = {{0, 5}, {5, 30}, {23, 120}};
    for (const auto& t : temp) {
        EXPECT_EQ(AbspTempValue(t.index), t.value);
        EXPECT_EQ(AbspTempIndex(t.value), t.index);
    }
    for (int k = 0; k < AbspZeitAnz; ++k)
        EXPECT_EQ(AbspZeitIndex(AbspZeitValue(k)), k);
    // Defaults are 60 s for time and 30 (3,0 K) for temperature difference.
    EXPECT_EQ(AbspDefault(TSetupData::abspZeit), 60);
    EXPECT_EQ(AbspDefault(TSetupData::abspTempDiff), 30);

    const wxArrayString z = AbspZeitTexts();
    // One text per time index, 42 in all. Index 2 (60 s) reads as one minute and index 41 (2400 s)
    // as 40 minutes.
    ASSERT_EQ(z.size(), 42u);
    EXPECT_EQ(z[0], "20 Sekunden");
    EXPECT_EQ(z[2], "1 Minute");
    EXPECT_EQ(z[3], "2 Minuten");
    EXPECT_EQ(z[41], "40 Minuten");
}

TEST(SetupRules, TemperatureTextsUseTheLocaleSeparator)
{
    // The texts use the locale's decimal separator, a comma under de_DE.
    TLocaleScope de("de_DE.UTF-8");
    ASSERT_TRUE(de.IsOk());
    const wxArrayString t = AbspTempTexts();
    ASSERT_EQ(t.size(), 24u);
    EXPECT_EQ(t[0], "0,5 K");
    EXPECT_EQ(t[5], "3,0 K");
    EXPECT_EQ(t[23], "12,0 K");
}

TEST(SetupRules, ModelNamesAndLists)
{
    EXPECT_EQ(GetDevName(48), "Finch");
    EXPECT_EQ(GetDevName(146), "Siskin");
    EXPECT_EQ(GetDevId("Osprey"), 128);
    EXPECT_EQ(GetDevId("Plover"), 144);
    {
        // An unknown id and a name in the wrong case each raise one assertion, counted by the
        // scope. The failed name lookup gives 48, the Finch.
        TExpectAsserts expect;
        EXPECT_EQ(GetDevName(135 + 1000), "");
        EXPECT_EQ(GetDevId("osprey"), 48);
        EXPECT_EQ(expect.Count(), 2);
    }
    // Both lists are alphabetical, and Osprey is in both.
    EXPECT_EQ(GetDevNames(devListCAN), Names({"Curlew", "Egret", "Osprey"}));
    EXPECT_EQ(GetDevNames(devListDL),
              Names({"Avocet", "Dunlin", "Finch", "Gannet", "Heron", "Osprey", "Petrel", "Plover", "Wren"}));
    const wxArrayString all = GetDevNames(devListAll);
    // Each of the 21 names maps to an id and back to itself.
    EXPECT_EQ(all.size(), 21u);
    for (const wxString& n : all)
        EXPECT_EQ(GetDevName(GetDevId(n)), n);
}

TEST(SetupRules, SourcesAndCounts)
{
    EXPECT_FALSE(SetupHasCanSource(Grebe));
    EXPECT_TRUE(SetupHasCanSource(Stork));
    EXPECT_TRUE(SetupHasCanSource(Raven));
    const struct {
        int logger, mode, max;
    } cases[] = {{Grebe, 0, 2}, {Stork, 0, 2}, {Stork, 1, 8}, {Raven, 0, 8}, {Raven, 1, 8}, {RavenSd, 0, 8}};
    for (const auto& c : cases)
        EXPECT_EQ(SetupAnzDevMax(c.logger, c.mode), c.max) << c.logger << "/" << c.mode;
}

TEST(SetupRules, QuelleTexts)
{
    // Source 0 is written "DL" and source 1 "CAN", followed by a blank and the node.
    EXPECT_EQ(FormatQuelle(0, 2), "DL 2");
    EXPECT_EQ(FormatQuelle(1, 17), "CAN 17");
    const struct {
        const char* text;
        bool ok;
        int quelle, knoten;
    } cases[] = {{"CAN 17", true, 1, 17}, {"DL 2", true, 0, 2}, {"CAN 62", true, 1, 62},
                 {"", false, 0, 0},      {"CAN", false, 0, 0}, {"DL x", false, 0, 0}, {"LAN 1", false, 0, 0}};
    for (const auto& c : cases) {
        int q = -1, k = -1;
        EXPECT_EQ(ParseQuelle(c.text, q, k), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(q, c.quelle) << c.text;
            EXPECT_EQ(k, c.knoten) << c.text;
        }
    }
    const wxArrayString all = QuelleTexts();
    // 64 texts, with DL 1 at index 0, CAN 1 at 2 and CAN 62 at 63. That makes 2 DL entries plus 62
    // CAN entries.
    ASSERT_EQ(all.size(), 64u);
    EXPECT_EQ(all[0], "DL 1");
    EXPECT_EQ(all[2], "CAN 1");
    EXPECT_EQ(all[63], "CAN 62");
}

TEST(SetupRules, SourceChangesAreCorrectedByTheChecks)
{
    // Stork DL -> CAN: models outside the CAN list become Osprey, a temperature
    // criterion a one-minute interval.
    TSetupData s = MakeSetup(Stork, 0, {48, 128});
    s.SetAbspKrit(TSetupData::abspTempDiff);
    s.SetAbspWert(30);
    s.SetLogMode(1);
    // Verify makes the corrections: model 48 is outside the CAN list and becomes 128, and the
    // temperature criterion becomes the time criterion with its 60 s default.
    s.Verify();
    EXPECT_EQ(s.GetDevID(0), 128);
    EXPECT_EQ(s.GetDevID(1), 128);
    EXPECT_EQ(s.GetAbspKrit(), TSetupData::abspZeit);
    EXPECT_EQ(s.GetAbspWert(), 60);
    // CAN -> DL with 5 devices: one device, models outside the DL list become Finch.
    TSetupData c = MakeSetup(Stork, 1, {132, 133, 128, 128, 128});
    c.SetLogMode(0);
    // Five devices exceed the Stork's DL maximum of 2, and Verify leaves just one.
    c.Verify();
    EXPECT_EQ(c.GetAnzDev(), 1);
    EXPECT_EQ(c.GetDevID(0), 48);
}

TEST(SetupRules, TakeLoggerCfg)
{
    CLogger::TLoggingInfo info;
    info.m_Mode = 1;
    info.SetAnzDev(2);
    // Model 132 on node 5 with frame 2. The two name lists give the analog and digital value
    // counts 2 and 1.
    info.m_Devs[0] = {132, 1, 5, 2, Names({"a", "b"}), Names({"x"})};
    info.m_Devs[1] = {133, 1, 6, 1, {}, {}};
    TSetupData s = MakeSetup(Stork, 0, {48});
    // A Stork takes the criterion passed in, here time with 120.
    TakeLoggerCfg(s, info, TSetupData::abspZeit, 120);
    EXPECT_EQ(s.GetLogMode(), 1);
    EXPECT_EQ(s.GetAnzDev(), 2);
    EXPECT_EQ(s.GetDevID(0), 132);
    EXPECT_EQ(s.GetKnoten(0), 5);
    EXPECT_EQ(s.GetDatensatz(0), 2);
    EXPECT_EQ(s.GetAnzMwAna(0), 2);
    EXPECT_EQ(s.GetAnzMwDig(0), 1);
    EXPECT_EQ(s.GetKnoten(1), 6);
    EXPECT_EQ(s.GetAbspWert(), 120);

    // A Raven keeps its own criterion; more than eight devices become one after the checks.
    TSetupData r = MakeSetup(Raven, 0, {48});
    r.SetAbspKrit(TSetupData::abspZeit);
    r.SetAbspWert(300);
    info.m_Mode = 0;
    info.SetAnzDev(9);   // with devices the program does not know
    // The Raven ignores the passed value 60 and keeps its own 300.
    TakeLoggerCfg(r, info, TSetupData::abspZeit, 60);
    EXPECT_EQ(r.GetAbspWert(), 300);
    EXPECT_EQ(r.GetAnzDev(), 1);

    // Built from s, the Stork taken over above: two entries, node 6 for device 1 and frame 2 for
    // device 0.
    const CLogger::TCfgCanLog cfg = SetupCfgCanLog(s);
    EXPECT_EQ(cfg.m_Anz, 2);
    EXPECT_EQ(cfg.GetNode(1), 6);
    EXPECT_EQ(cfg.GetFrame(0), 2);
}

TEST(SetupRules, CategorySuffix)
{
    TSetupData raven = MakeSetup(Raven, 0, {128, 128});
    raven.SetLogQuelle(0, 0);
    raven.SetKnoten(0, 2);
    raven.SetLogQuelle(1, 1);
    raven.SetKnoten(1, 17);
    raven.SetDatensatz(1, 2);
    TSetupData storkCan = MakeSetup(Stork, 1, {128});
    storkCan.SetKnoten(0, 3);
    storkCan.SetDatensatz(0, 1);
    const struct {
        const TSetupData* setup;
        int dev;
        bool datensatz;
        const char* suffix;
    } cases[] = {
        {&raven, 0, false, ", DL 2"},
        {&raven, 0, true, ", DL 2/1"},
        {&raven, 1, false, ", CAN 17"},
        {&raven, 1, true, ", CAN 17/2"},
        {&storkCan, 0, false, ", CAN 3/1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BezCategorySuffix(*c.setup, c.dev, c.datensatz), c.suffix) << c.suffix;
    // A Stork in DL mode and a Grebe get no suffix.
    EXPECT_EQ(BezCategorySuffix(MakeSetup(Stork, 0, {48}), 0, true), "");
    EXPECT_EQ(BezCategorySuffix(MakeSetup(Grebe, 0, {128}), 0, true), "");

    const CDevList devs(storkCan);
    // The label numbers devices from 1 and puts the model and the suffix in brackets.
    EXPECT_EQ(BezCategoryLabel(storkCan, devs, 0), "Gerät1 (Osprey, CAN 3/1)");
}

TEST(SetupRules, GridSignatureChangesWithEveryDeviceAddress)
{
    TSetupData s = MakeSetup(Raven, 0, {146, 128});
    s.SetLogQuelle(0, 1);
    s.SetLogQuelle(1, 1);
    s.SetAnzMwAna(0, 3);
    const CDevList devs(s);
    // The same setup and device list must give equal signatures.
    const TBezGridSignature base = TBezGridSignature::Of(s, devs);
    EXPECT_EQ(base, TBezGridSignature::Of(s, devs));
    EXPECT_NE(base, TBezGridSignature());   // nothing built yet: always a rebuild

    const std::vector<std::function<void(TSetupData&)>> changes = {
        [](TSetupData& x) { x.SetKnoten(1, 2); },
        [](TSetupData& x) { x.SetDatensatz(1, 2); },
        [](TSetupData& x) { x.SetLogQuelle(1, 0); },
        [](TSetupData& x) { x.SetDevID(1, 144); },
        [](TSetupData& x) { x.SetAnzMwAna(0, 4); },
        [](TSetupData& x) { x.SetLogger(TSetupData::lgrRavenSd); },
    };
    // Each change on its own must alter the signature: node, frame, source, model, analog count or
    // logger type.
    for (size_t i = 0; i < changes.size(); ++i) {
        TSetupData c = s;
        changes[i](c);
        const CDevList d(c);
        EXPECT_NE(base, TBezGridSignature::Of(c, d)) << i;
    }
}

TEST(SetupRules, ReadButtonOnlyForNetworkLoggerDevicesOnCan)
{
    // Device 0 is a Siskin (146) and device 1 a Finch (48).
    TSetupData s = MakeSetup(Raven, 0, {146, 48});
    s.SetLogQuelle(0, 0);
    s.SetLogQuelle(1, 1);
    CDevList devs(s);
    // Siskin on DL, Finch (no logger names) on CAN.
    EXPECT_FALSE(CanReadBezFromLogger(s, devs, -1));
    s.SetLogQuelle(0, 1);
    // Create rebuilds the device list from the changed setup before the next checks.
    devs.Create(s);
    EXPECT_TRUE(CanReadBezFromLogger(s, devs, -1));
    EXPECT_TRUE(CanReadBezFromLogger(s, devs, 0));
    EXPECT_FALSE(CanReadBezFromLogger(s, devs, 1));
    s.SetLogger(RavenSd);
    // A Raven read from SD card still qualifies; a Stork does not.
    EXPECT_TRUE(CanReadBezFromLogger(s, devs, 0));
    s.SetLogger(Stork);
    EXPECT_FALSE(CanReadBezFromLogger(s, devs, -1));
}

TEST(SetupRules, MergeOfTheLoggerNames)
{
    // Each call builds a fresh device, with user names in analog slots 0, 3 and 40 and in digital
    // slot 1.
    auto device = [] {
        TBezDev d;
        d.Create(64, 64);
        d.m_Bez = "Kessel";
        d.SetBezAnalog(0, "mine");
        d.SetBezAnalog(3, "beyond");
        d.SetBezAnalog(40, "above the count");
        d.SetBezDigital(1, "relay");
        return d;
    };
    // Three analog names, the last of them empty, and one digital name.
    const wxArrayString ana = Names({"T1", "T2", ""});
    const wxArrayString dig = Names({"P1"});

    TBezDev empty = device();
    MergeLoggerBez(empty, ana, dig, false);
    EXPECT_EQ(empty.GetBezAnalog(0), "mine");      // the user's entry stays
    EXPECT_EQ(empty.GetBezAnalog(1), "T2");        // an empty slot takes the name
    EXPECT_EQ(empty.GetBezAnalog(2), "");          // an empty name never replaces
    EXPECT_EQ(empty.GetBezAnalog(3), "beyond");    // beyond the names: unchanged
    EXPECT_EQ(empty.GetBezAnalog(40), "above the count");
    EXPECT_EQ(empty.GetBezDigital(0), "P1");
    EXPECT_EQ(empty.GetBezDigital(1), "relay");
    EXPECT_EQ(empty.m_Bez, "Kessel");

    TBezDev all = device();
    // With true, every slot either takes the logger's name at its index or becomes empty,
    // including slots past the end of the name lists.
    MergeLoggerBez(all, ana, dig, true);
    EXPECT_EQ(all.GetBezAnalog(0), "T1");
    EXPECT_EQ(all.GetBezAnalog(2), "");
    EXPECT_EQ(all.GetBezAnalog(3), "");
    EXPECT_EQ(all.GetBezAnalog(40), "");           // also slots the grid does not show
    EXPECT_EQ(all.GetBezDigital(1), "");
    EXPECT_EQ(all.m_Bez, "Kessel");                // device designations never come from the logger
}

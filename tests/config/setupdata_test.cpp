/*
 * Tests the logger setup record: its defaults, the repairs Verify makes, the storage-criterion
 * rule, setters that assert and store a fallback, device indexes outside the arrays, the
 * per-device logging mode, and copying. Each Verify case pairs an input edit with the exact change
 * Verify must make to it. The expected record is the input plus that change, and whole records are
 * compared with operator==, so any extra change also fails. PrintTo lets gtest print a whole
 * record when such a comparison fails.
 */
#include "asserts.h"
#include "setupdata.h"

#include <functional>
#include <gtest/gtest.h>

// Readable failures.
void PrintTo(const TSetupData& s, std::ostream* os)
{
    *os << "{if " << s.GetInterface() << " com " << s.GetUsbCom() << " port " << s.GetPort() << "/"
        << s.GetHttpPort() << " reset " << s.GetLoggerResetMode() << " lgr " << s.GetLogger() << " mode "
        << s.GetLogMode() << " anz " << s.GetAnzDev() << " devs";
    // Prints every device slot up to TAnzDevMax, not only the first AnzDev, since Verify checks
    // slots beyond the count too.
    for (int i = 0; i < TAnzDevMax; ++i)
        *os << " " << s.GetDevID(i) << "/" << s.GetLogQuelle(i) << "/" << s.GetKnoten(i) << "/"
            << s.GetDatensatz(i) << "/" << s.GetAnzMwAna(i) << "/" << s.GetAnzMwDig(i);
    *os << " absp " << s.GetAbspKrit() << "/" << s.GetAbspWert() << "}";
}

namespace {

using TEdit = std::function<void(TSetupData&)>;

TEdit Grebe()
{
    return [](TSetupData& s) { s.SetLogger(TSetupData::lgrGrebe); };
}

// A setup after Init and the given edits.
TSetupData Make(std::initializer_list<TEdit> edits)
{
    // The edits run in the order given on a freshly built record.
    TSetupData s;
    for (const auto& e : edits)
        e(s);
    return s;
}

// The name goes into SCOPED_TRACE, so a failure names its case.
struct TVerifyCase {
    const char* name;
    TEdit input;
    TEdit repaired; // applied to the input: what the checks must change, nothing else
};

} // namespace

TEST(SetupData, Defaults)
{
    TSetupData s;
    EXPECT_EQ(s.GetInterface(), 1);
    EXPECT_EQ(s.GetUsbCom(), 0);
    EXPECT_EQ(s.GetPort(), 40000);
    EXPECT_EQ(s.GetHttpPort(), 80);
    EXPECT_EQ(s.GetLgrSerNo(), "RVN000000");
    EXPECT_FALSE(s.GetIP().empty());
    EXPECT_EQ(s.GetLoggerResetMode(), 0);
    EXPECT_EQ(s.GetLogger(), 164);
    EXPECT_EQ(s.GetLogMode(), 0);
    EXPECT_EQ(s.GetAnzDev(), 1);
    for (int i = 0; i < TAnzDevMax; ++i) {
        EXPECT_EQ(s.GetDevID(i), 128);
        EXPECT_EQ(s.GetLogQuelle(i), 1);
        EXPECT_EQ(s.GetKnoten(i), 1);
        EXPECT_EQ(s.GetDatensatz(i), 1);
        EXPECT_EQ(s.GetAnzMwAna(i), 0);
        EXPECT_EQ(s.GetAnzMwDig(i), 0);
    }
    EXPECT_EQ(s.GetAbspKrit(), 2);
    EXPECT_EQ(s.GetAbspWert(), 30);

    // Defaults pass the checks unchanged.
    TSetupData v = s;
    v.Verify();
    EXPECT_EQ(v, s);
}

TEST(SetupData, VerifyRepairsExactly)
{
    // Interface repairs depend on the logger: 135 moves 1 to 3, 163 moves 2 to 0, and the default
    // logger moves 0 to 1. Ports past their ranges go back to 0, 40000 and 80, while 255, 65535
    // and 0 are kept.
    const TVerifyCase cases[] = {
        {"Grebe forces serial, data line, no 'never'",
         [](TSetupData& s) {
             // Logger 168 on interface 1 with log mode 1 and reset mode 2: all three are set back
             // to 0.
             s.SetLogger(168);
             s.SetInterface(1);
             s.SetLogMode(1);
             s.SetLoggerResetMode(2);
         },
         [](TSetupData& s) {
             s.SetInterface(0);
             s.SetLogMode(0);
             s.SetLoggerResetMode(0);
         }},
        {"Grebe keeps manual clearing", [](TSetupData& s) { s.SetLogger(168), s.SetInterface(0), s.SetLoggerResetMode(1); },
         [](TSetupData&) {}},
        {"Stork keeps 'never'", [](TSetupData& s) { s.SetLogger(163), s.SetLoggerResetMode(2); },
         [](TSetupData&) {}},
        {"Stork on the data line: 2 devices at most, DL models only",
         [](TSetupData& s) {
             s.SetLogger(163);
             // Three devices on the data line become 1, not 2; IDs 133 and 132 become 48, while
             // 144 is kept.
             s.SetAnzDev(3);
             s.SetDevID(1, 133);
             s.SetDevID(7, 132); // entries beyond AnzDev are checked too
             s.SetDevID(2, 144);
         },
         [](TSetupData& s) {
             s.SetAnzDev(1);
             s.SetDevID(1, 48);
             s.SetDevID(7, 48);
         }},
        {"Stork on the data line keeps 2 devices", [](TSetupData& s) { s.SetLogger(163), s.SetAnzDev(2); },
         [](TSetupData&) {}},
        {"Stork on CAN: CAN models only, time interval only",
         [](TSetupData& s) {
             // In log mode 1 eight devices are kept and ID 144 becomes 128, not 48 as on the data
             // line, while 132 and 133 stay. Criterion 2 becomes criterion 1 with value 60.
             s.SetLogger(163);
             s.SetLogMode(1);
             s.SetAnzDev(8);
             s.SetDevID(0, 144);
             s.SetDevID(1, 132);
             s.SetDevID(2, 133);
         },
         [](TSetupData& s) {
             s.SetDevID(0, 128);
             s.SetAbspKrit(1);
             s.SetAbspWert(60);
         }},
        {"Stork on CAN: more than 8 devices become 1", [](TSetupData& s) { s.SetLogger(163), s.SetLogMode(1), s.SetAbspKrit(1), s.SetAnzDev(9); },
         [](TSetupData& s) { s.SetAnzDev(1), s.SetAbspWert(20); }},
        {"Raven keeps every model and 8 devices",
         [](TSetupData& s) {
             // The default logger keeps all eight IDs, replacing none.
             const int ids[TAnzDevMax] = {135, 136, 137, 139, 140, 141, 142, 146};
             s.SetAnzDev(8);
             for (int i = 0; i < TAnzDevMax; ++i)
                 s.SetDevID(i, ids[i]);
         },
         [](TSetupData&) {}},
        {"Raven: more than 8 devices become 1", [](TSetupData& s) { s.SetAnzDev(9); },
         [](TSetupData& s) { s.SetAnzDev(1); }},
        {"device count below 1 is left", [](TSetupData& s) { s.SetAnzDev(-1); }, [](TSetupData&) {}},
        {"Raven nodes: data-line inputs 1 and 2, CAN nodes 1 to 62",
         [](TSetupData& s) {
             // Default logger: node 5 is repaired on source 0 but kept on source 1, node 2 is kept
             // on source 0, and nodes 63 and 0 become 1. Slot 5 keeps its default source 1, so 62
             // stays.
             s.SetLogQuelle(0, 0), s.SetKnoten(0, 5);
             s.SetLogQuelle(1, 0), s.SetKnoten(1, 2);
             s.SetLogQuelle(2, 1), s.SetKnoten(2, 5);
             s.SetLogQuelle(3, 1), s.SetKnoten(3, 63);
             s.SetLogQuelle(4, 1), s.SetKnoten(4, 0);
             s.SetKnoten(5, 62);
         },
         [](TSetupData& s) {
             s.SetKnoten(0, 1);
             s.SetKnoten(3, 1);
             s.SetKnoten(4, 1);
         }},
        {"Stork nodes go to 62 whatever the device's source",
         [](TSetupData& s) { s.SetLogger(163), s.SetLogQuelle(0, 0), s.SetKnoten(0, 5); }, [](TSetupData&) {}},
        {"data record 1 or 2, value counts 0 to 64",
         [](TSetupData& s) {
             // Records 3 and 0 become 1 and 2 stays; value counts 65 and -1 become 0, and 64
             // stays.
             s.SetDatensatz(0, 3), s.SetDatensatz(1, 0), s.SetDatensatz(2, 2);
             s.SetAnzMwAna(0, 65), s.SetAnzMwAna(1, -1), s.SetAnzMwAna(2, 64);
             s.SetAnzMwDig(0, 65), s.SetAnzMwDig(1, -1), s.SetAnzMwDig(2, 64);
         },
         [](TSetupData& s) {
             s.SetDatensatz(0, 1), s.SetDatensatz(1, 1);
             s.SetAnzMwAna(0, 0), s.SetAnzMwAna(1, 0);
             s.SetAnzMwDig(0, 0), s.SetAnzMwDig(1, 0);
         }},
        {"SD card of the Raven: folder", [](TSetupData& s) { s.SetLogger(135), s.SetInterface(1); },
         [](TSetupData& s) { s.SetInterface(3); }},
        {"Stork: serial or network", [](TSetupData& s) { s.SetLogger(163), s.SetInterface(2); },
         [](TSetupData& s) { s.SetInterface(0); }},
        {"Stork keeps the network", [](TSetupData& s) { s.SetLogger(163), s.SetInterface(1); }, [](TSetupData&) {}},
        {"Raven: no serial port", [](TSetupData& s) { s.SetInterface(0); }, [](TSetupData& s) { s.SetInterface(1); }},
        {"Raven keeps web portal and SD card", [](TSetupData& s) { s.SetInterface(2); }, [](TSetupData&) {}},
        {"ports out of range",
         [](TSetupData& s) { s.SetUsbCom(256), s.SetPort(65536), s.SetHttpPort(-1); },
         [](TSetupData& s) { s.SetUsbCom(0), s.SetPort(40000), s.SetHttpPort(80); }},
        {"ports at their limits", [](TSetupData& s) { s.SetUsbCom(255), s.SetPort(65535), s.SetHttpPort(0); },
         [](TSetupData&) {}},
        {"negative COM port", [](TSetupData& s) { s.SetUsbCom(-1); }, [](TSetupData& s) { s.SetUsbCom(0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Make with one edit gives the input; the expected record is that input with the repair
        // applied on top.
        TSetupData actual = Make({c.input});
        TSetupData expected = actual;
        c.repaired(expected);
        // Verify runs on the input only after the expectation is built, so both start from the
        // same record.
        actual.Verify();
        EXPECT_EQ(actual, expected);
    }
}

TEST(SetupData, StorageCriterion)
{
    struct {
        int logMode, krit, wert, expKrit, expWert;
    } const cases[] = {
        {0, 1, 90, 1, 60},   {0, 1, 50, 1, 40},   {0, 1, 10, 1, 60},    {0, 1, 2400, 1, 2400},
        {0, 1, 2401, 1, 60}, {0, 1, 20, 1, 20},   {0, 1, 60, 1, 60},    {0, 1, 61, 1, 60},
        {0, 1, 179, 1, 120}, {0, 2, 37, 2, 35},   {0, 2, 0, 2, 30},     {0, 2, 5, 2, 5},
        {0, 2, 120, 2, 120}, {0, 2, 121, 2, 30},  {0, 2, 4, 2, 30},     {1, 2, 37, 1, 60},
        {1, 1, 90, 1, 60},   {1, 1, 300, 1, 300}, {1, 1, 19, 1, 60},
    };
    // All cases run on logger 163. In mode 0, criterion 1 keeps 20, 60 and 2400, brings 50 to 40,
    // 90 and 61 to 60 and 179 to 120, and sets 10 and 2401 to 60; criterion 2 keeps 5 and 120,
    // brings 37 to 35, and sets 0, 4 and 121 to 30. In mode 1, criterion 2 turns into criterion 1
    // with 60, and criterion 1 keeps 300 but sets 19 and 90 to 60.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "LogMode " << c.logMode << ", " << c.krit << "/" << c.wert);
        TSetupData s = Make({[&](TSetupData& s) {
            s.SetLogger(163);
            s.SetLogMode(c.logMode);
            s.SetAbspKrit(c.krit);
            s.SetAbspWert(c.wert);
        }});
        s.Verify();
        EXPECT_EQ(s.GetAbspKrit(), c.expKrit);
        EXPECT_EQ(s.GetAbspWert(), c.expWert);
    }
}

TEST(SetupData, SettersStoreTheFallbackAfterAnAssertion)
{
    struct {
        const char* name;
        std::function<void(TSetupData&, int)> set;
        std::function<int(const TSetupData&)> get;
        std::vector<int> admitted;
        int rejected;
        int fallback;
    } const cases[] = {
        {"Interface", &TSetupData::SetInterface, &TSetupData::GetInterface, {0, 1, 2, 3}, 4, 0},
        {"Logger", &TSetupData::SetLogger, &TSetupData::GetLogger, {135, 163, 164, 168}, 134, 168},
        {"LogMode", &TSetupData::SetLogMode, &TSetupData::GetLogMode, {0, 1}, 2, 0},
        {"AbspKrit", &TSetupData::SetAbspKrit, &TSetupData::GetAbspKrit, {1, 2}, 0, 1},
        {"LoggerResetMode", &TSetupData::SetLoggerResetMode, &TSetupData::GetLoggerResetMode, {0, 1, 2}, -1, 0},
        {"LogQuelle", [](TSetupData& s, int v) { s.SetLogQuelle(3, v); },
         [](const TSetupData& s) { return s.GetLogQuelle(3); }, {0, 1}, 2, 1},
        {"DevID", [](TSetupData& s, int v) { s.SetDevID(3, v); }, [](const TSetupData& s) { return s.GetDevID(3); },
         {16, 32, 48, 64, 80, 96, 112, 128, 132, 133, 135, 136, 137, 139, 140, 141, 142, 143, 144, 145, 146},
         134, 48},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TSetupData s;
        // Each admitted value must read back unchanged.
        for (int v : c.admitted) {
            c.set(s, v);
            EXPECT_EQ(c.get(s), v);
        }
        // One rejected value must assert exactly once and leave the case's fallback, which need
        // not be the default: Interface falls back to 0 though its default is 1.
        TExpectAsserts expect;
        c.set(s, c.rejected);
        EXPECT_EQ(c.get(s), c.fallback);
        EXPECT_EQ(expect.Count(), 1);
    }
    TSetupData s;
    TExpectAsserts expect;
    // 138 lies between the admitted IDs 137 and 139, yet it still falls back to 48.
    s.SetDevID(0, 138);
    EXPECT_EQ(s.GetDevID(0), 48);
}

TEST(SetupData, DeviceIndexOutsideTheArraysIsHarmless)
{
    TSetupData s;
    const TSetupData before = s;
    TExpectAsserts expect;
    // Indexes -1, TAnzDevMax and 1000 lie outside the per-device arrays: the setters change
    // nothing, the getters read 0, and at least one assertion is raised.
    for (int i : {-1, TAnzDevMax, 1000}) {
        s.SetDevID(i, 16);
        s.SetLogQuelle(i, 0);
        s.SetKnoten(i, 2);
        s.SetDatensatz(i, 2);
        s.SetAnzMwAna(i, 3);
        s.SetAnzMwDig(i, 3);
        EXPECT_EQ(s.GetDevID(i), 0);
        EXPECT_EQ(s.GetKnoten(i), 0);
        EXPECT_EQ(s.GetAnzMwAna(i), 0);
    }
    EXPECT_EQ(s, before);
    EXPECT_GT(expect.Count(), 0);
}

TEST(SetupData, DevLogMode)
{
    // Raven and its SD card: the device's own source.
    for (int logger : {164, 135}) {
        // For loggers 164 and 135 each device's own source decides: device 0, set to 0, reads 0,
        // and device 1 keeps its default 1, whatever the setup's LogMode.
        TSetupData s = Make({[&](TSetupData& s) { s.SetLogger(logger), s.SetLogMode(1), s.SetLogQuelle(0, 0); }});
        EXPECT_EQ(s.GetDevLogMode(0), 0);
        EXPECT_EQ(s.GetDevLogMode(1), 1);
    }
    // Grebe and Stork: the setup's logging mode.
    TSetupData s = Make({[](TSetupData& s) { s.SetLogger(163), s.SetLogMode(1), s.SetLogQuelle(0, 0); }});
    EXPECT_EQ(s.GetDevLogMode(0), 1);
    s.SetLogMode(0);
    EXPECT_EQ(s.GetDevLogMode(1), 0);
}

TEST(SetupData, CopyIsMemberwise)
{
    TSetupData a = Make({Grebe(), [](TSetupData& s) {
                             s.SetIP("10.0.0.7");
                             s.SetLgrSerNo("RVN123456");
                             s.SetSdCardPath("/media/sd");
                             s.SetKnoten(7, 9);
                         }});
    TSetupData b;
    // Assignment carries the IP, serial number, SD card path and per-device values along.
    b = a;
    EXPECT_EQ(b, a);
    EXPECT_EQ(b.GetSdCardPath(), "/media/sd");
    // Changing a after the copy leaves b at 9, so the two records share no per-device data.
    a.SetKnoten(7, 3);
    EXPECT_EQ(b.GetKnoten(7), 9);
    EXPECT_NE(b, a);
}

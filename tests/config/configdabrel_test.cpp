/*
 * Tests CConfigMain, which keeps the data folder, customer, autostart, colour and channel settings
 * in an XML file, and AddComPortNumbers, which adds serial port numbers to such a file from other
 * processes. Each test writes a file in a TTempDir, either through Store or by hand with WriteText
 * and Config. It then reads the file back with Load and checks the getters and the load result.
 * The tests pin the reading rules: values that are invalid, misplaced or of a newer format fall
 * back to defaults, and customer names that leave their folder are dropped. They also check that
 * the device password is never written and that port numbers added by other runs survive a Store.
 */
#include "cfgtesthelpers.h"
#include "configdabrel.h"
#include "peerprocess.h"

#include <gtest/gtest.h>

namespace {

const char* const Decl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

// Builds a whole settings file as text: the declaration, a Dabrel_Config root with the given
// format attribute, and the children's markup as given, so a test can reorder, leave out or damage
// elements at will.
std::string Config(const std::string& format, const std::string& children)
{
    return std::string(Decl) + "<Dabrel_Config format=\"" + format + "\">" + children + "</Dabrel_Config>\n";
}

// The values a CConfigMain holds after a load that gave nothing usable: empty data folder and
// customer, flags off, no autostart customers, export type 0 and white in every one of the
// TAnzCustCol user colours.
void ExpectDefaults(const CConfigMain& c)
{
    EXPECT_TRUE(c.GetDataDir().empty());
    EXPECT_TRUE(c.GetKundenCfg().m_Aktuell.empty());
    EXPECT_FALSE(c.GetKundenCfg().m_bCopySetup);
    EXPECT_FALSE(c.GetAutostartCfg().m_bLoggerAuslesen);
    EXPECT_TRUE(c.GetAutostartCfg().m_Kunden.empty());
    EXPECT_EQ(c.GetAutostartCfg().GetExportCsvType(), 0);
    for (int i = 0; i < TAnzCustCol; ++i)
        EXPECT_EQ(c.GetUserColors().Get(i), TRgb(255, 255, 255));
}

} // namespace

TEST(ConfigMain, RoundTripOfEverySetting)
{
    TTempDir dir;
    const wxString path = dir.File("Dabrel.xml");
    CConfigMain out;
    // The ampersand and the spaces must survive XML escaping on the way out and back in.
    out.SetDataDir("/daten/Kunden & Co");
    TKundenCfgData k;
    // A non-ASCII name checks that the file's UTF-8 encoding round-trips.
    k.m_Aktuell = "Müller";
    k.m_bCopySetup = true;
    k.m_CopyKunde = "Vorlage";
    out.SetKundenCfg(k);
    TAutostartCfgData a;
    a.m_bLoggerAuslesen = a.m_bAlleAnderen = a.m_bExportCsv = a.m_bPcShutdown = a.m_bIgnoreStd = a.m_bBgProcess = true;
    // An empty name comes first: it must still be written as K1 and read back as an entry, since
    // reading stops at the first K number that is missing.
    a.m_Kunden.Add("");
    a.m_Kunden.Add("A");
    a.SetExportCsvType(1);
    out.SetAutostartCfg(a);
    TCustomColors colors;
    colors.Set(0, TRgb(1, 2, 3));
    // Black shows that an all-zero colour is written and read like any other, not taken as unset.
    colors.Set(15, TRgb(0, 0, 0));
    out.SetUserColors(colors);
    ASSERT_TRUE(out.Store(path));

    const std::string text = ReadText(path);
    // The autostart customers are written as numbered attributes K1, K2 directly followed by
    // bExportCsv, a set flag as 1.
    EXPECT_NE(text.find("K1=\"\" K2=\"A\" bExportCsv=\"1\""), std::string::npos) << text;

    CConfigMain in;
    ASSERT_EQ(in.Load(path), LoadOk);
    EXPECT_EQ(in.GetDataDir(), "/daten/Kunden & Co");
    EXPECT_EQ(in.GetKundenCfg().m_Aktuell, "Müller");
    EXPECT_TRUE(in.GetKundenCfg().m_bCopySetup);
    EXPECT_EQ(in.GetKundenCfg().m_CopyKunde, "Vorlage");
    const TAutostartCfgData& b = in.GetAutostartCfg();
    EXPECT_TRUE(b.m_bLoggerAuslesen && b.m_bAlleAnderen && b.m_bExportCsv && b.m_bPcShutdown && b.m_bIgnoreStd &&
                b.m_bBgProcess);
    ASSERT_EQ(b.m_Kunden.size(), 2u);
    EXPECT_EQ(b.m_Kunden[0], "");
    EXPECT_EQ(b.m_Kunden[1], "A");
    EXPECT_EQ(b.GetExportCsvType(), 1);
    EXPECT_EQ(in.GetUserColors().Get(0), TRgb(1, 2, 3));
    EXPECT_EQ(in.GetUserColors().Get(15), TRgb(0, 0, 0));
    // A colour never set keeps its white default through Store and Load.
    EXPECT_EQ(in.GetUserColors().Get(7), TRgb(255, 255, 255));
}

TEST(ConfigMain, ReadingRules)
{
    TTempDir dir;
    const wxString path = dir.File("Dabrel.xml");
    // A hand-made format 2 file with odd values: K2 left out before K3, an export type of 7, a
    // flag written as "true", one colour as a plain number and one that is no number.
    WriteText(path, Config("2", "<Datenpfad Basisordner=\"/d\"/>"
                                "<Kundenverwaltung Aktuell=\"X\"/>"
                                "<Autostart K1=\"A\" K3=\"C\" ExportCsvType=\"7\" bLoggerAuslesen=\"true\"/>"
                                "<Benutzerfarben Farbe5=\"255\" Farbe6=\"x\"/>"));
    CConfigMain c;
    ASSERT_EQ(c.Load(path), LoadOk);
    EXPECT_EQ(c.GetDataDir(), "/d");
    EXPECT_EQ(c.GetKundenCfg().m_Aktuell, "X");
    ASSERT_EQ(c.GetAutostartCfg().m_Kunden.size(), 1u);  // K2 is missing: the list ends
    // The out-of-range type 7 falls back to 0.
    EXPECT_EQ(c.GetAutostartCfg().GetExportCsvType(), 0);
    // A flag written as "true" reads as false; the stored form of a set flag is 1.
    EXPECT_FALSE(c.GetAutostartCfg().m_bLoggerAuslesen);
    // Farbe5 fills slot 4, so the attribute numbers count from 1; its 255 gives TRgb(255, 0, 0),
    // so the lowest byte of the number is red, and Farbe6 with "x" leaves slot 5 white.
    for (int i = 0; i < TAnzCustCol; ++i)
        EXPECT_EQ(c.GetUserColors().Get(i), i == 4 ? TRgb(255, 0, 0) : TRgb(255, 255, 255)) << i;

    // A rejected type does not keep the 1 set before it but resets the value to 0.
    TAutostartCfgData a;
    a.SetExportCsvType(1);
    a.SetExportCsvType(-1);
    EXPECT_EQ(a.GetExportCsvType(), 0);
}

TEST(ConfigMain, MisplacedElementsAndNewerFormatGiveDefaults)
{
    TTempDir dir;
    const wxString path = dir.File("Dabrel.xml");
    // Autostart stands before Kundenverwaltung here: the reader takes the children only in their
    // fixed order, so both of these are ignored, while Datenpfad, still first, is read.
    const std::string swapped = "<Datenpfad Basisordner=\"/d\"/>"
                                "<Autostart bLoggerAuslesen=\"1\"/>"
                                "<Kundenverwaltung Aktuell=\"X\"/>";
    WriteText(path, Config("2", swapped));
    CConfigMain c;
    ASSERT_EQ(c.Load(path), LoadOk);
    EXPECT_EQ(c.GetDataDir(), "/d");
    EXPECT_TRUE(c.GetKundenCfg().m_Aktuell.empty());
    EXPECT_FALSE(c.GetAutostartCfg().m_bLoggerAuslesen);

    WriteText(path, Config("3", "<Datenpfad Basisordner=\"/d\"/>"));
    // A value set before Load must not outlive a failed load; a newer format resets every setting
    // to its default.
    c.SetDataDir("/before");
    EXPECT_EQ(c.Load(path), LoadTooNew);
    ExpectDefaults(c);

    // Text that is no XML at all gives LoadDamaged and likewise leaves only defaults.
    WriteText(path, "not xml");
    c.SetDataDir("/before");
    EXPECT_EQ(c.Load(path), LoadDamaged);
    ExpectDefaults(c);
    EXPECT_EQ(c.Load(dir.File("none.xml")), LoadMissing);
}

TEST(ConfigMain, CustomerNamesThatLeaveTheCustomersFolderAreDropped)
{
    TTempDir dir;
    const wxString path = dir.File("Dabrel.xml");
    // Aktuell with "..", an absolute CopyKunde, and K names of ".." or with a slash are dropped.
    // The empty K2 stays, and K4 is still read after the dropped K3, so a dropped name does not
    // end the list the way a missing K number does.
    WriteText(path, Config("2", "<Datenpfad/>"
                                "<Kundenverwaltung Aktuell=\"../../etc\" CopyKunde=\"/abs\"/>"
                                "<Autostart K1=\"..\" K2=\"\" K3=\"a/b\" K4=\"Gut\"/>"));
    CConfigMain c;
    ASSERT_EQ(c.Load(path), LoadOk);
    EXPECT_TRUE(c.GetKundenCfg().m_Aktuell.empty());
    EXPECT_TRUE(c.GetKundenCfg().m_CopyKunde.empty());
    const wxArrayString& k = c.GetAutostartCfg().m_Kunden;
    ASSERT_EQ(k.size(), 2u);
    EXPECT_EQ(k[0], "");
    EXPECT_EQ(k[1], "Gut");
}

// The channel settings follow the four known children, keep the format at 2 and
// never carry the device password.
TEST(ConfigMain, ChannelSettingsRoundTripWithoutThePassword)
{
    TTempDir dir;
    const wxString path = dir.File("Dabrel.xml");
    CConfigMain out;
    TCommSettings c;
    c.m_DeviceUser = "service";
    // The password must appear nowhere in the written text; after a load it is
    // DefaultDevicePassword, not the value set here.
    c.m_DevicePassword = "geheim-123";
    c.m_PortalHost = "portal.test:8443";
    c.m_PortalCaFile = "/etc/ssl/extra.pem";
    // A resolve entry in host:port:address form is kept as one string.
    c.m_PortalResolve.Add("abc.portal.test:8443:127.0.0.1");
    c.m_ComPortMap[3] = "/dev/ttyUSB0";
    out.SetCommSettings(c);
    ASSERT_TRUE(out.Store(path));

    const std::string text = ReadText(path);
    EXPECT_EQ(text.find("geheim"), std::string::npos) << text;
    EXPECT_NE(text.find("format=\"2\""), std::string::npos);
    // Verbindungen is written after Benutzerfarben, so the four older children keep the order Load
    // needs them in.
    EXPECT_LT(text.find("<Benutzerfarben"), text.find("<Verbindungen"));

    CConfigMain in;
    ASSERT_EQ(in.Load(path), LoadOk);
    const TCommSettings& r = in.GetCommSettings();
    EXPECT_EQ(r.m_DeviceUser, "service");
    EXPECT_EQ(r.m_DevicePassword, DefaultDevicePassword());
    EXPECT_EQ(r.m_PortalHost, "portal.test:8443");
    EXPECT_EQ(r.m_PortalCaFile, "/etc/ssl/extra.pem");
    ASSERT_EQ(r.m_PortalResolve.size(), 1u);
    EXPECT_EQ(r.m_PortalResolve[0], "abc.portal.test:8443:127.0.0.1");
    ASSERT_EQ(r.m_ComPortMap.size(), 1u);
    EXPECT_EQ(r.m_ComPortMap.at(3), "/dev/ttyUSB0");

    // Port numbers run to 256, as the setup's port indices do.
    WriteText(path, Config("2", "<Datenpfad/><Kundenverwaltung/><Autostart/><Benutzerfarben/>"
                                "<Verbindungen Com256=\"/dev/ttyS1\" Com257=\"/dev/ttyS2\" Com0=\"/dev/x\"/>"));
    // Com0 and Com257 fall outside the accepted numbers and are dropped without failing the load.
    ASSERT_EQ(in.Load(path), LoadOk);
    EXPECT_EQ(in.GetCommSettings().m_ComPortMap, (std::map<int, wxString>{{256, "/dev/ttyS1"}}));

    // A file of the four known children keeps the defaults.
    WriteText(path, Config("2", "<Datenpfad Basisordner=\"/x\"/>"));
    ASSERT_EQ(in.Load(path), LoadOk);
    EXPECT_EQ(in.GetCommSettings().m_PortalHost, TCommSettings().m_PortalHost);
    EXPECT_TRUE(in.GetCommSettings().m_ComPortMap.empty());
}

// Port numbers that another run gave to new devices after this one loaded the file
// survive this one's store, and numbers are added to a file only where it can be read.
TEST(ConfigMain, PortNumbersOfOtherRunsAreKept)
{
    TTempDir dir;
    const wxString path = dir.File("Dabrel.xml");
    EXPECT_TRUE(AddComPortNumbers(path, {{1, "/dev/serial/by-id/usb-A"}}));  // made when missing
    CConfigMain gui;
    ASSERT_EQ(gui.Load(path), LoadOk);
    // A successful Load records its file as the place for port numbers; a failed one leaves this
    // empty, as the loop at the end checks.
    EXPECT_EQ(gui.GetCommSettings().m_PortNumbersFile, path);
    TCommSettings own = gui.GetCommSettings();
    own.m_ComPortMap[3] = "/dev/ttyS0";
    gui.SetCommSettings(own);
    gui.SetDataDir("/daten");

    // Another run adds numbers 2 and 3 after this one loaded; number 3 clashes with the gui's own
    // unsaved entry.
    EXPECT_TRUE(AddComPortNumbers(path, {{2, "/dev/serial/by-id/usb-B"}, {3, "/dev/ttyUSB0"}}));
    // Number 2 already names a different device, so it is not given to another one and the call
    // reports false.
    EXPECT_FALSE(AddComPortNumbers(path, {{2, "/dev/other"}}));  // held: nothing written
    // Store merges with the file as it is now: numbers 1 and 2 from the other runs stay, and the
    // data folder set here is written too.
    ASSERT_TRUE(gui.Store(path));
    CConfigMain in;
    ASSERT_EQ(in.Load(path), LoadOk);
    EXPECT_EQ(in.GetDataDir(), "/daten");
    // The own entry wins where both have one.
    EXPECT_EQ(in.GetCommSettings().m_ComPortMap,
              (std::map<int, wxString>{{1, "/dev/serial/by-id/usb-A"}, {2, "/dev/serial/by-id/usb-B"}, {3, "/dev/ttyS0"}}));

    // Files that do not load as they are stay untouched and are no place for numbers.
    for (const std::string& text : {Config("2", "<Datenpfad"), Config("9", "")}) {
        // One file is cut off inside an element and one has a newer format; AddComPortNumbers must
        // leave each byte for byte as it was.
        WriteText(path, text);
        CConfigMain cfg;
        EXPECT_NE(cfg.Load(path), LoadOk);
        EXPECT_TRUE(cfg.GetCommSettings().m_PortNumbersFile.empty());
        EXPECT_FALSE(AddComPortNumbers(path, {{4, "/dev/ttyACM0"}}));
        EXPECT_EQ(ReadText(path), text);
    }
}

TEST(ConfigMain, PortNumbersAddedAtTheSameTimeAreAllKept)
{
    TTempDir dir;
    const wxString path = dir.File("Dabrel.xml");
    CConfigMain cfg;
    cfg.SetDataDir("/daten");
    // The file must exist and load before the children start, as numbers are only added to a
    // readable file.
    ASSERT_TRUE(cfg.Store(path));
    constexpr int Runs = 12;
    const auto device = [](int n) { return wxString::Format("/dev/ttyUSB%d", n); };
    // Twelve processes each add one distinct number at the same moment. Every call must report
    // success and the file must end with all twelve, so no read-and-rewrite of one process may
    // lose another's entry.
    EXPECT_EQ(RunInChildrenAtOnce(Runs, [&](int i) { return AddComPortNumbers(path, {{i + 1, device(i)}}); }), Runs);
    CConfigMain in;
    ASSERT_EQ(in.Load(path), LoadOk);
    // The other settings in the file survive all twelve rewrites.
    EXPECT_EQ(in.GetDataDir(), "/daten");
    std::map<int, wxString> expected;
    for (int i = 0; i < Runs; ++i)
        expected[i + 1] = device(i);
    EXPECT_EQ(in.GetCommSettings().m_ComPortMap, expected);
}

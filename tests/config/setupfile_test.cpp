/*
 * Tests how TSetupFile reads setup XML files in the three format layouts, what it falls back to
 * when a file is missing, damaged, too new or unreadable, how it repairs values it read, and how
 * Store writes them back. Most tests write a text into a fresh TTempDir through TLoaded, call Load
 * once, and compare m_SetupData, m_Bezeichnungen, m_Profile, m_StatProfile and m_ExportCsv with
 * expected values or with a default-built TSetupFile. Round-trip tests Store a loaded object and
 * Load the result into a second one, expecting equality, so reading and writing must stay
 * symmetric. The tests expect the root's children to be read by their position, not by their
 * names.
 */
#include "asserts.h"
#include "cfgtesthelpers.h"
#include "setupfile.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/filename.h>

namespace {

// Wraps the children in a Dabrel_Setup root whose format attribute is plain text, so tests can
// also pass bad values; e.g. SetupXml("3", "<File/>") gives the declaration line, then
// <Dabrel_Setup format="3"><File/></Dabrel_Setup> and a newline.
std::string SetupXml(const std::string& format, const std::string& children)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Dabrel_Setup format=\"" + format + "\">" + children +
           "</Dabrel_Setup>\n";
}

// A file of the given text in a fresh folder, loaded.
struct TLoaded {
    // Declared before file, so the folder exists when the constructor writes into it; members are
    // destroyed in reverse order, so the file object goes before its folder.
    TTempDir dir;
    TSetupFile file;
    // The code Load returned; tests check it against LoadOk before trusting file's members.
    int result;

    explicit TLoaded(const std::string& text)
    {
        // The name is always Setup.xml, the same name several tests Store back to through
        // dir.File, so such a store overwrites the loaded text.
        WriteText(dir.File("Setup.xml"), text);
        result = file.Load(dir.File("Setup.xml"));
    }
};

// The first three children of a format-3 file: one file device entry, a setup with one device, and
// an empty names section. ProfileXml appends profile elements after them, so those land in the
// fourth and fifth places.
const char* const FileSetup = "<File AnzFileDev=\"1\"/>"
                              "<Setup Logger=\"164\" AnzDev=\"1\"/>"
                              "<Bezeichnungen/>";

std::string ProfileXml(const std::string& profile)
{
    return SetupXml("3", std::string(FileSetup) + profile);
}

// Counts overlapping hits too, because each new search starts one past the last hit rather than
// past its end; e.g. "aa" in "aaa" gives 2.
int CountOf(const std::string& text, const std::string& what)
{
    int n = 0;
    for (size_t pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + 1))
        ++n;
    return n;
}

// The state a TSetupFile has when no profiles were read: one default diagram profile with six
// analog graphs and one default statistics profile equal to a default-built TStatProfilData. A
// failing ASSERT_EQ returns from this helper only, before Profil(0) is reached, while the calling
// test goes on.
void ExpectDefaultProfiles(const TSetupFile& f)
{
    ASSERT_EQ(f.m_Profile.AnzProfile(), 1);
    EXPECT_TRUE(f.m_Profile.m_bDefaultProfil);
    EXPECT_EQ(f.m_Profile.Profil(0).GraphsAna.size(), 6u);
    ASSERT_EQ(f.m_StatProfile.AnzProfile(), 1);
    EXPECT_TRUE(f.m_StatProfile.m_bDefaultProfil);
    EXPECT_EQ(f.m_StatProfile.Profil(0), TStatProfilData());
}

} // namespace

// A default-built object: one file device entry, default setup data, names for 8 devices with 64
// analog and 64 digital slots each, and CSV export type 0 with no target path.
TEST(SetupFile, FreshFileHasOneDefaultProfileOfEachKind)
{
    TSetupFile f;
    ExpectDefaultProfiles(f);
    EXPECT_EQ(f.m_AnzFileDev, 1);
    EXPECT_EQ(f.m_SetupData, TSetupData());
    EXPECT_EQ(f.m_Bezeichnungen.AnzDev(), 8);
    EXPECT_EQ(f.m_Bezeichnungen.AnzAna(), 64);
    EXPECT_EQ(f.m_Bezeichnungen.AnzDig(), 64);
    EXPECT_EQ(f.m_ExportCsv.GetExportCsvType(), 0);
    EXPECT_TRUE(f.m_ExportCsv.m_Zielpfad.empty());
}

// Reads the first-layout data file and checks each value; devices beyond its two entries keep
// their defaults, here ID 128 and node 1.
TEST(SetupFile, FirstLayout)
{
    TSetupFile f;
    ASSERT_EQ(f.Load(TestDataPath("config/data/setup-format1.xml")), LoadOk);
    EXPECT_EQ(f.m_AnzFileDev, 2);
    const TSetupData& s = f.m_SetupData;
    EXPECT_EQ(s.GetInterface(), 0);
    EXPECT_EQ(s.GetUsbCom(), 2);
    EXPECT_EQ(s.GetIP(), "10.0.0.5");
    EXPECT_EQ(s.GetPort(), 40001);
    EXPECT_EQ(s.GetLogger(), 163);
    EXPECT_EQ(s.GetLoggerResetMode(), 1);
    EXPECT_EQ(s.GetLogMode(), 1);
    EXPECT_EQ(s.GetAnzDev(), 2);
    EXPECT_EQ(s.GetAbspKrit(), 1);
    EXPECT_EQ(s.GetAbspWert(), 120);
    EXPECT_EQ(s.GetDevID(0), 128);
    EXPECT_EQ(s.GetKnoten(0), 3);
    EXPECT_EQ(s.GetDatensatz(0), 2);
    EXPECT_EQ(s.GetDevID(1), 133);
    EXPECT_EQ(s.GetKnoten(1), 5);
    // Beyond the file's device entries nothing is read.
    EXPECT_EQ(s.GetDevID(2), 128);
    EXPECT_EQ(s.GetKnoten(2), 1);

    const TBezDev& b0 = f.m_Bezeichnungen.Dev(0);
    EXPECT_EQ(b0.m_Bez, "Heizung Süd");
    // NamesAre checks only the listed slots: analog names fill slots 0 to 23 with 24 empty,
    // digital names 0 to 15 with 16 empty.
    EXPECT_TRUE(NamesAre(b0, {{0, "Kollektor"}, {23, "Letzter"}, {24, ""}},
                         {{0, "Pumpe"}, {15, "Ventil"}, {16, ""}}));
    EXPECT_EQ(f.m_Bezeichnungen.Dev(1).GetBezAnalog(1), "Speicher");
    // A device the file names nothing for keeps an empty device name.
    EXPECT_EQ(f.m_Bezeichnungen.Dev(2).m_Bez, "");

    // The fourth element is passed over; the profiles come after it.
    ASSERT_EQ(f.m_Profile.AnzProfile(), 2);
    EXPECT_EQ(f.m_Profile.m_Aktuell, 1);
    EXPECT_FALSE(f.m_Profile.m_bDefaultProfil);
    const TProfilData& p = f.m_Profile.Profil(0);
    EXPECT_EQ(p.Name, "Alles");
    EXPECT_EQ(p.DiagrTitel, "Übersicht");
    EXPECT_EQ(p.YStdMin, 0);
    EXPECT_EQ(p.YStdMax, 100);
    const std::vector<TProfilGraphAna> ana = {{0, 0, TRgb(255, 0, 0)},
                                              {0, 2, TRgb(0, 0, 0)},
                                              {0, 23, TRgb(0, 0, 0)},
                                              {1, 1, TRgb(0, 0, 255)}};
    // Each entry is device index, value index and colour, in the order the file lists them.
    EXPECT_EQ(p.GraphsAna, ana);
    const std::vector<TProfilGraphDig> dig = {{0, 1, TRgb(0, 255, 0)}};
    EXPECT_EQ(p.GraphsDig, dig);
    EXPECT_EQ(f.m_Profile.Profil(1).Name, "Leer");
    EXPECT_TRUE(f.m_Profile.Profil(1).GraphsAna.empty());

    // This layout has no statistics profiles, so the default one stays.
    EXPECT_TRUE(f.m_StatProfile.m_bDefaultProfil);
    EXPECT_EQ(f.m_ExportCsv.GetExportCsvType(), 1);
    EXPECT_EQ(f.m_ExportCsv.m_Zielpfad, "/export/csv");
}

// Reads the second-layout data file, which adds the HTTP port, serial number, SD card path and
// per-device value counts.
TEST(SetupFile, SecondLayout)
{
    TSetupFile f;
    ASSERT_EQ(f.Load(TestDataPath("config/data/setup-format2.xml")), LoadOk);
    EXPECT_EQ(f.m_AnzFileDev, 3);
    const TSetupData& s = f.m_SetupData;
    EXPECT_EQ(s.GetInterface(), 2);
    EXPECT_EQ(s.GetHttpPort(), 8080);
    EXPECT_EQ(s.GetLgrSerNo(), "RVN123456");
    EXPECT_EQ(s.GetSdCardPath(), "/media/sd");
    EXPECT_EQ(s.GetLogger(), 164);
    EXPECT_EQ(s.GetLoggerResetMode(), 2);
    EXPECT_EQ(s.GetAnzDev(), 3);
    EXPECT_EQ(s.GetAbspKrit(), 2);
    EXPECT_EQ(s.GetAbspWert(), 35);
    EXPECT_EQ(s.GetDevID(0), 137);
    EXPECT_EQ(s.GetLogQuelle(0), 0);
    EXPECT_EQ(s.GetKnoten(0), 2);
    EXPECT_EQ(s.GetAnzMwAna(0), 12);
    EXPECT_EQ(s.GetAnzMwDig(0), 4);
    EXPECT_EQ(s.GetKnoten(1), 9);
    EXPECT_EQ(s.GetDatensatz(1), 2);
    EXPECT_EQ(s.GetDevID(2), 142);
    EXPECT_EQ(s.GetAnzMwAna(2), 20);

    EXPECT_EQ(f.m_Bezeichnungen.Dev(0).m_Bez, "Kessel");
    EXPECT_TRUE(NamesAre(f.m_Bezeichnungen.Dev(0), {{0, "Vorlauf"}, {63, "Letzter"}}, {{2, "Brenner"}}));
    EXPECT_EQ(f.m_Bezeichnungen.Dev(2).GetBezAnalog(1), "Rücklauf");

    ASSERT_EQ(f.m_Profile.AnzProfile(), 1);
    EXPECT_FALSE(f.m_Profile.m_bDefaultProfil); // named
    const TProfilData& p = f.m_Profile.Profil(0);
    EXPECT_EQ(p.YStdMin, -20);
    // The fourth value is the scale, as Skal="37" reading into 37 in ProfileReadingRules shows;
    // the second graph leaves it at its default.
    const std::vector<TProfilGraphAna> ana = {{0, 0, TRgb(255, 0, 0), 3}, {2, 19, TRgb(0, 255, 0)}};
    EXPECT_EQ(p.GraphsAna, ana);
    const std::vector<TProfilGraphDig> dig = {{0, 2, TRgb(0, 0, 255)}};
    EXPECT_EQ(p.GraphsDig, dig);
    EXPECT_TRUE(f.m_StatProfile.m_bDefaultProfil);
    EXPECT_EQ(f.m_ExportCsv.GetExportCsvType(), 1);
    EXPECT_EQ(f.m_ExportCsv.m_Zielpfad, "C:\\Export");
}

TEST(SetupFile, ThirdLayoutTakesTheFifthPlaceForStatisticsProfiles)
{
    // The second layout's children in a file marked as the third: the fifth place is
    // taken for the statistics profiles, so the CSV settings are not read.
    std::string text = ReadText(TestDataPath("config/data/setup-format2.xml"));
    // Replaces exactly the ten characters of format="2"; if the data file lost that text, find
    // would give npos and replace would throw std::out_of_range.
    text.replace(text.find("format=\"2\""), 10, "format=\"3\"");
    TLoaded l(text);
    ASSERT_EQ(l.result, LoadOk);
    // The profiles still sit in the fourth place, so the second layout's profile named Kessel is
    // read as before.
    EXPECT_EQ(l.file.m_Profile.Profil(0).Name, "Kessel");
    EXPECT_TRUE(l.file.m_StatProfile.m_bDefaultProfil);
    // The fifth child, which holds the CSV settings here, is taken as statistics profiles and
    // gives none, so both stay default.
    EXPECT_EQ(l.file.m_ExportCsv, TExportCsvCfgData());

    TSetupFile f;
    // The real third-layout file, with two statistics profiles, the first one selected, and the
    // CSV settings after them.
    ASSERT_EQ(f.Load(TestDataPath("config/data/setup-format3.xml")), LoadOk);
    ASSERT_EQ(f.m_StatProfile.AnzProfile(), 2);
    EXPECT_EQ(f.m_StatProfile.m_Aktuell, 0);
    EXPECT_FALSE(f.m_StatProfile.m_bDefaultProfil);
    const TStatProfilData& sp = f.m_StatProfile.Profil(1);
    EXPECT_EQ(sp.Name, "Anteile");
    EXPECT_EQ(sp.DiagrTitel, "Anteile in %");
    EXPECT_EQ(sp.GetDiagrType(), 2);
    // Device index, value index and colour, as for diagram graphs.
    const std::vector<TStatProfilGraph> graphs = {{4, 23, TRgb(0, 128, 0)}};
    EXPECT_EQ(sp.Graphs, graphs);
    EXPECT_EQ(f.m_ExportCsv.m_Zielpfad, "/home/kunde/Ausfuhr Ü");
}

TEST(SetupFile, MissingSectionsKeepTheirDefaults)
{
    // Only the first three children are given: profiles, statistics profiles and CSV settings keep
    // their defaults, and the logger is the one FileSetup sets.
    TLoaded l(SetupXml("3", FileSetup));
    ASSERT_EQ(l.result, LoadOk);
    ExpectDefaultProfiles(l.file);
    EXPECT_EQ(l.file.m_ExportCsv, TExportCsvCfgData());
    EXPECT_EQ(l.file.m_SetupData.GetLogger(), 164);

    // A comment takes a place like an element: everything after it moves one on.
    TLoaded shifted(SetupXml("3", "<!-- x --><File AnzFileDev=\"2\"/><Setup Logger=\"168\"/>"));
    ASSERT_EQ(shifted.result, LoadOk);
    // Setup now sits where the names are read, so its logger 168 is not taken and the default 164
    // stays; likewise the File element with AnzFileDev 2 sits where the setup is read, and the
    // entry count stays 1.
    EXPECT_EQ(shifted.file.m_SetupData.GetLogger(), 164);
    EXPECT_EQ(shifted.file.m_AnzFileDev, 1);
}

// Each failed load must leave a default TSetupFile, keep the path it was given, and neither change
// nor add to the file on disk.
TEST(SetupFile, ResultCodesLeaveDefaultsAndTheFile)
{
    // Not XML, a wrong root name, no format attribute, a format that is not a whole number, and a
    // format above 3 whose content would otherwise be valid.
    const struct {
        const char* text;
        int result;
    } cases[] = {
        {"not xml at all", LoadDamaged},
        {"<?xml version=\"1.0\"?><Dabrel_Config format=\"3\"/>", LoadDamaged},
        {"<?xml version=\"1.0\"?><Dabrel_Setup/>", LoadDamaged},
        {"<?xml version=\"1.0\"?><Dabrel_Setup format=\"3x\"/>", LoadDamaged},
        {"<?xml version=\"1.0\"?><Dabrel_Setup format=\"4\"><File AnzFileDev=\"5\"/></Dabrel_Setup>", LoadTooNew},
    };
    for (const auto& c : cases) {
        TTempDir dir;
        const wxString path = dir.File("Setup.xml");
        WriteText(path, c.text);
        TSetupFile f;
        // A rich file is loaded first, so the later comparison with TSetupFile() shows the failed
        // load reset the object, not merely left it alone.
        ASSERT_EQ(f.Load(TestDataPath("config/data/setup-format3.xml")), LoadOk);
        EXPECT_EQ(f.Load(path), c.result) << c.text;
        EXPECT_EQ(f, TSetupFile()) << c.text;
        // GetFilePath reports the attempted path even after a failure.
        EXPECT_EQ(f.GetFilePath(), path);
        EXPECT_EQ(ReadText(path), c.text);
        wxArrayString files;
        // One file in the folder: the load left nothing else beside it.
        EXPECT_EQ(wxDir::GetAllFiles(dir.Path(), &files), 1u) << c.text;
    }

    TTempDir dir;
    TSetupFile f;
    // With no Setup.xml and no Setup.ini beside it, Load says LoadMissing and keeps defaults;
    // MissingFileImportsTheOldSetup covers the case with a Setup.ini.
    EXPECT_EQ(f.Load(dir.File("Setup.xml")), LoadMissing);
    EXPECT_EQ(f, TSetupFile());
}

TEST(SetupFile, UnreadableFileIsNoAccess)
{
    // Root can read the file whatever its mode bits say, so the denied read would not happen.
    SKIP_IF_ROOT();
    TTempDir dir;
    const wxString path = dir.File("Setup.xml");
    WriteText(path, SetupXml("3", FileSetup));
    // Mode 0200 gives the owner write permission only, so opening the file for reading fails.
    ASSERT_EQ(::chmod(path.fn_str(), 0200), 0);
    TSetupFile f;
    EXPECT_EQ(f.Load(path), LoadNoAccess);
}

TEST(SetupFile, DeviceEntryCount)
{
    // More than eight is read as eight.
    TLoaded twelve(SetupXml("3", "<File AnzFileDev=\"12\"/>"));
    EXPECT_EQ(twelve.file.m_AnzFileDev, 8);

    // Entries of devices the setup dropped stay in the file.
    TLoaded five(SetupXml("3", "<File AnzFileDev=\"5\"/>"
                               "<Setup Logger=\"164\" AnzDev=\"3\"><Devs>"
                               "<Dev Typ=\"16\"/><Dev Typ=\"32\"/><Dev Typ=\"48\"/><Dev Typ=\"64\"/><Dev Typ=\"80\"/>"
                               "</Devs></Setup>"
                               "<Bezeichnungen><Dev/><Dev/><Dev/><Dev/><Dev DevBez=\"Fünftes\"/></Bezeichnungen>"));
    EXPECT_EQ(five.file.m_SetupData.GetAnzDev(), 3);
    EXPECT_EQ(five.file.m_AnzFileDev, 5);
    ASSERT_TRUE(five.file.Store(five.dir.File("Setup.xml")));
    const std::string text = ReadText(five.dir.File("Setup.xml"));
    // All five device children and the fifth device's name come back out of the store, although
    // the setup keeps only three devices.
    EXPECT_EQ(CountOf(text, "<Dev Typ="), 5) << text;
    EXPECT_NE(text.find("Typ=\"80\""), std::string::npos);
    EXPECT_NE(text.find("DevBez=\"Fünftes\""), std::string::npos);

    // A count below the setup's devices is raised, so that a store keeps all of them.
    TLoaded low(SetupXml("3", "<File AnzFileDev=\"1\"/>"
                              "<Setup Logger=\"163\" LogMode=\"1\" AnzDev=\"3\"><Devs>"
                              "<Dev Typ=\"128\"/><Dev Typ=\"132\" Knt=\"7\"/><Dev Typ=\"133\" Knt=\"9\"/>"
                              "</Devs></Setup>"));
    EXPECT_EQ(low.file.m_AnzFileDev, 3);
    ASSERT_TRUE(low.file.Store(low.dir.File("Setup.xml")));
    TSetupFile again;
    ASSERT_EQ(again.Load(low.dir.File("Setup.xml")), LoadOk);
    // Equality of the whole setup after the reload shows the third device was written, with its
    // node 9.
    EXPECT_EQ(again.m_SetupData, low.file.m_SetupData);
    EXPECT_EQ(again.m_SetupData.GetKnoten(2), 9);

    // Nine device children set the eight entries and no more.
    std::string devs;
    for (int i = 1; i <= 9; ++i)
        devs += "<Dev Knt=\"" + std::to_string(i) + "\"/>";
    TLoaded nine(SetupXml("3", "<File AnzFileDev=\"8\"/><Setup Logger=\"163\" LogMode=\"1\" AnzDev=\"8\"><Devs>" + devs +
                                   "</Devs></Setup>"));
    // Nodes 1 to 8 land on entries 0 to 7; the ninth child, with node 9, is dropped.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(nine.file.m_SetupData.GetKnoten(i), i + 1);
}

TEST(SetupFile, ReadingRepairsTheSetup)
{
    TExpectAsserts expect; // the setters assert on values outside their sets
    TLoaded l(SetupXml("3", "<File AnzFileDev=\"2\"/>"
                            "<Setup Schnittstelle=\"9\" Logger=\"168\" LogMode=\"1\" LogReset=\"2\" AnzDev=\"2\""
                            " AbspKrit=\"1\" AbspWert=\"90\" Port=\"x\"><Devs>"
                            "<Dev Typ=\"999\" LgQ=\"7\"/><Dev Typ=\"133\"/></Devs></Setup>"));
    const TSetupData& s = l.file.m_SetupData;
    // Interface 9 lies outside the known set and falls back to 0; the port text x is no number, so
    // the port is 40000.
    EXPECT_EQ(s.GetInterface(), 0);
    EXPECT_EQ(s.GetLogMode(), 0);
    EXPECT_EQ(s.GetLoggerResetMode(), 0);
    EXPECT_EQ(s.GetPort(), 40000);
    // Unknown type 999 becomes 48 and source 7 becomes 1.
    EXPECT_EQ(s.GetDevID(0), 48);
    EXPECT_EQ(s.GetLogQuelle(0), 1);
    EXPECT_EQ(s.GetDevID(1), 48); // not on a Grebe's data line
    // With AbspKrit 1 a value of 90 comes out as 60, the rounding that WasCorrected also reports.
    EXPECT_EQ(s.GetAbspWert(), 60);
    // TExpectAsserts counts the asserts raised while reading; at least one is required.
    EXPECT_GT(expect.Count(), 0);
}

TEST(SetupFile, ProfileReadingRules)
{
    // Seventeen graphs, one more than a profile keeps per list.
    std::string many;
    for (int i = 0; i < 17; ++i)
        many += "<g Dev=\"0\" Mw=\"" + std::to_string(i) + "\"/>";
    TLoaded l(ProfileXml("<Profile Aktuell=\"7\">"
                         "<Profil Name=\"A\"><GraphsAna>"
                         "<g Dev=\"0\"/><g Dev=\"0\" Mw=\"1\" Skal=\"40\"/><g Dev=\"0\" Mw=\"2\" Skal=\"-1\"/>"
                         "<g Dev=\"0\" Mw=\"3\" Skal=\"37\" Col=\"abc\"/>"
                         "<g Dev=\"-1\" Mw=\"5\"/><g Dev=\"7\" Mw=\"63\"/><g Dev=\"12\" Mw=\"200\"/>"
                         "</GraphsAna></Profil>"
                         "<Profil Name=\"B\"><GraphsAna>" + many + "</GraphsAna><GraphsDig>" + many +
                         "</GraphsDig></Profil>"
                         "</Profile>"));
    ASSERT_EQ(l.result, LoadOk);
    const TProfile& p = l.file.m_Profile;
    ASSERT_EQ(p.AnzProfile(), 2);
    // Aktuell 7 lies beyond the two profiles and falls back to index 0.
    EXPECT_EQ(p.m_Aktuell, 0);
    // The first g has no Mw and is dropped; Skal 40 and -1 become 0 while 37 stays, and the colour
    // text abc gives the same default TRgb as no colour.
    const std::vector<TProfilGraphAna> a = {{0, 1, TRgb(), 0}, {0, 2, TRgb(), 0}, {0, 3, TRgb(), 37},
                                            {-1, 5, TRgb()},   {7, 63, TRgb()},   {12, 200, TRgb()}};
    // Graphs beyond the devices are kept; who draws them checks the indices.
    EXPECT_EQ(p.Profil(0).GraphsAna, a);
    // Only the first sixteen of seventeen are kept, so the last has Mw 15; digital graphs are cut
    // the same way.
    EXPECT_EQ(p.Profil(1).GraphsAna.size(), 16u);
    EXPECT_EQ(p.Profil(1).GraphsAna.back().Mw, 15);
    EXPECT_EQ(p.Profil(1).GraphsDig.size(), 16u);

    TLoaded zero(ProfileXml("<Profile Aktuell=\"0\"><Profil Name=\"A\"/><Profil Name=\"B\"/></Profile>"));
    EXPECT_EQ(zero.file.m_Profile.m_Aktuell, 0);
    // Aktuell counts from one in the file: 2 selects index 1, while 0, like the 7 above, gives
    // index 0.
    TLoaded second(ProfileXml("<Profile Aktuell=\"2\"><Profil Name=\"A\"/><Profil Name=\"B\"/></Profile>"));
    EXPECT_EQ(second.file.m_Profile.m_Aktuell, 1);

    // Profile sections with no Profil children give the defaults, whatever their Aktuell says.
    TLoaded empty(ProfileXml("<Profile Aktuell=\"1\"/><StatProfile Aktuell=\"3\"/>"));
    ExpectDefaultProfiles(empty.file);

    // A lone unnamed profile counts as the default one.
    TLoaded unnamed(ProfileXml("<Profile><Profil DiagrTitel=\"T\"/></Profile>"));
    EXPECT_TRUE(unnamed.file.m_Profile.m_bDefaultProfil);
    EXPECT_EQ(unnamed.file.m_Profile.Profil(0).DiagrTitel, "T");
    // Read from the file, this default profile has no graphs, unlike the built-in one with six.
    EXPECT_TRUE(unnamed.file.m_Profile.Profil(0).GraphsAna.empty());
}

TEST(SetupFile, StatProfileReadingRules)
{
    std::string nine;
    for (int i = 0; i < 9; ++i)
        nine += "<g Dev=\"0\" Mw=\"" + std::to_string(i) + "\" Col=\"255\"/>";
    TExpectAsserts expect; // DiagrType 5
    TLoaded l(ProfileXml("<Profile/><StatProfile Aktuell=\"2\">"
                         "<Profil Name=\"A\" DiagrType=\"5\"><Graphs>" + nine + "</Graphs></Profil>"
                         "<Profil Name=\"B\" DiagrType=\"1\"><Graphs><g Mw=\"1\"/><g Dev=\"1\" Mw=\"2\"/></Graphs>"
                         "</Profil></StatProfile>"));
    const TStatProfile& s = l.file.m_StatProfile;
    ASSERT_EQ(s.AnzProfile(), 2);
    // Aktuell 2 selects the second profile, index 1.
    EXPECT_EQ(s.m_Aktuell, 1);
    // DiagrType 5 is outside the known types; its setter asserts and the type becomes 0.
    EXPECT_EQ(s.Profil(0).GetDiagrType(), 0);
    // Nine graphs are cut to eight in a statistics profile.
    EXPECT_EQ(s.Profil(0).Graphs.size(), 8u);
    EXPECT_EQ(s.Profil(1).GetDiagrType(), 1);
    // The graph without Dev is dropped; the other keeps device 1 and value 2, and with no colour
    // given it has a default TRgb.
    const std::vector<TStatProfilGraph> b = {{1, 2, TRgb()}};
    EXPECT_EQ(s.Profil(1).Graphs, b);
    // Exactly one assert, from DiagrType 5; the other values need no correction.
    EXPECT_EQ(expect.Count(), 1);
}

TEST(SetupFile, NamesAreWrittenOnlyWhenSet)
{
    TTempDir dir;
    const wxString path = dir.File("Setup.xml");
    TSetupFile out;
    out.m_AnzFileDev = 2;
    // A name of one blank counts as set and is written.
    out.m_Bezeichnungen.Dev(0).SetBezAnalog(3, " ");
    out.m_Bezeichnungen.Dev(1).SetBezDigital(63, "Letzter <&>");
    ASSERT_TRUE(out.Store(path));
    const std::string text = ReadText(path);
    // Both device entries write an empty DevBez, and the one analog name is the only attribute
    // starting with a; slot 3 is stored as a4, so the attribute numbers count from one.
    EXPECT_EQ(CountOf(text, "DevBez=\"\""), 2) << text;
    EXPECT_EQ(CountOf(text, " a"), 1) << text;
    EXPECT_NE(text.find("a4=\" \""), std::string::npos) << text;
    EXPECT_EQ(text.find("Skal"), std::string::npos) << text;

    TSetupFile in;
    ASSERT_EQ(in.Load(path), LoadOk);
    EXPECT_EQ(in.m_Bezeichnungen.Dev(0).GetBezAnalog(3), " ");
    // Characters that XML must escape come back unchanged after the round trip.
    EXPECT_EQ(in.m_Bezeichnungen.Dev(1).GetBezDigital(63), "Letzter <&>");
    EXPECT_EQ(in, out);
}

TEST(SetupFile, RoundTripOfARichFile)
{
    TTempDir dir;
    const wxString path = dir.File("Setup.xml");
    TSetupFile first;
    ASSERT_EQ(first.Load(TestDataPath("config/data/setup-format3.xml")), LoadOk);
    // The rich file uses all eight device entries.
    EXPECT_EQ(first.m_AnzFileDev, 8);
    EXPECT_EQ(first.m_SetupData.GetAnzDev(), 8);
    EXPECT_EQ(first.m_SetupData.GetKnoten(7), 62);
    // The quotes inside this name must be escaped on store for the reload comparisons below to
    // hold.
    EXPECT_EQ(first.m_Bezeichnungen.Dev(7).GetBezAnalog(9), "Primär \"heiß\"");
    EXPECT_EQ(first.m_Bezeichnungen.Dev(6).GetBezDigital(15), "Ölbrenner");
    ASSERT_EQ(first.m_Profile.AnzProfile(), 3);
    EXPECT_EQ(first.m_Profile.m_Aktuell, 1);
    // Graph of device 7, value 9, with scale 37.
    EXPECT_EQ(first.m_Profile.Profil(0).GraphsAna[2], TProfilGraphAna(7, 9, TRgb(255, 0, 255), 37));
    EXPECT_EQ(first.m_StatProfile.Profil(0).Graphs[1], TStatProfilGraph(1, 63, TRgb(0, 0, 255)));
    EXPECT_EQ(first.m_ExportCsv.GetExportCsvType(), 1);

    ASSERT_TRUE(first.Store(path));
    EXPECT_EQ(first.GetFilePath(), path);
    TSetupFile second;
    ASSERT_EQ(second.Load(path), LoadOk);
    EXPECT_EQ(second, first);
    EXPECT_EQ(second.m_Bezeichnungen, first.m_Bezeichnungen);
    EXPECT_EQ(second.m_Profile, first.m_Profile);
    EXPECT_EQ(second.m_StatProfile, first.m_StatProfile);

    // Storing again gives the same text: nothing drifts.
    const std::string text = ReadText(path);
    ASSERT_TRUE(second.Store(path));
    EXPECT_EQ(ReadText(path), text);
}

TEST(SetupFile, StoreGoesThroughATemporaryFile)
{
    TTempDir dir;
    TSetupFile f;
    // A missing parent folder makes Store fail; it does not create the folder.
    EXPECT_FALSE(f.Store(dir.File("fehlt/Setup.xml")));

    // A folder in the file's place cannot be replaced; nothing is left behind.
    ASSERT_TRUE(wxFileName::Mkdir(dir.File("Setup.xml")));
    EXPECT_FALSE(f.Store(dir.File("Setup.xml")));
    wxArrayString files;
    // No file is left in the folder after the failed replace.
    EXPECT_EQ(wxDir::GetAllFiles(dir.Path(), &files), 0u);
}

TEST(SetupFile, FailedStoreKeepsTheOldFile)
{
    SKIP_IF_ROOT();
    TTempDir dir;
    const wxString path = dir.File("Setup.xml");
    WriteText(path, "alt");
    // 0500 leaves the folder readable but not writable for its owner, so no file can be created or
    // renamed in it.
    ASSERT_EQ(::chmod(dir.Path().fn_str(), 0500), 0);
    TSetupFile f;
    EXPECT_FALSE(f.Store(path));
    ::chmod(dir.Path().fn_str(), 0700);
    // The old content is unchanged because the new text never took its place.
    EXPECT_EQ(ReadText(path), "alt");
}

TEST(SetupFile, FullDiskKeepsTheOldFile)
{
    TTempDir dir;
    const wxString path = dir.File("Setup.xml");
    WriteText(path, "alt");
    TSetupFile f;
    {
        // While full lives, its size limit makes Store's write fail as on a full disk; the block
        // ends before ReadText runs.
        TFileSizeLimit full(16);
        EXPECT_FALSE(f.Store(path));
    }
    EXPECT_EQ(ReadText(path), "alt");
}

TEST(SetupFile, MissingFileImportsTheOldSetup)
{
    TTempDir dir;
    // An old Setup.ini beside the missing Setup.xml: Load imports it and reports LoadOk.
    WriteText(dir.File("Setup.ini"), "7\n6\n");
    const wxString path = dir.File("Setup.xml");
    TSetupFile f;
    ASSERT_EQ(f.Load(path), LoadOk);
    EXPECT_EQ(f.m_SetupData.GetLogger(), 163);
    EXPECT_EQ(f.m_SetupData.GetInterface(), 1);
    EXPECT_EQ(f.m_SetupData.GetDevID(0), 128);
    EXPECT_FALSE(wxFileName::FileExists(path)); // loading writes nothing

    ASSERT_TRUE(f.Store(path));
    TSetupFile again;
    ASSERT_EQ(again.Load(path), LoadOk);
    // Storing the imported setup and loading it again gives an equal object.
    EXPECT_EQ(again, f);
}

// Devices added to the setup after loading are stored, even when the stored entry count was lower.
TEST(SetupFile, RaisedDeviceCountSurvivesAStore)
{
    TTempDir dir;
    const wxString path = dir.File("Setup.xml");
    TSetupFile f;
    // The entry count is lower than the three devices set below; Store must still write all three.
    f.m_AnzFileDev = 1;
    f.m_SetupData.SetAnzDev(3);
    f.m_SetupData.SetDevID(2, 128);
    ASSERT_TRUE(f.Store(path));
    TSetupFile g;
    ASSERT_EQ(g.Load(path), LoadOk);
    EXPECT_EQ(g.m_SetupData.GetAnzDev(), 3);
    EXPECT_EQ(g.m_SetupData.GetDevID(2), 128);
}

TEST(SetupFile, LoadStoreLoadKeepsTheSameEntries)
{
    // Device children beyond the file's count are not taken, so a store and a load
    // give the setup that was loaded.
    const struct {
        const char* children;
        int anzFileDev;
        int secondDevID;  // entry 1 after the load
    } cases[] = {
        {"<File AnzFileDev=\"1\"/><Setup Logger=\"164\" AnzDev=\"1\"><Devs>"
         "<Dev Typ=\"128\"/><Dev Typ=\"144\"/></Devs></Setup>",
         1, 128},
        // A device count the checks lower (two at most on the data line) does not count.
        {"<File AnzFileDev=\"1\"/><Setup Logger=\"168\" AnzDev=\"5\"><Devs>"
         "<Dev Typ=\"16\"/><Dev Typ=\"32\"/><Dev Typ=\"64\"/></Devs></Setup>",
         1, 128},
        {"<File AnzFileDev=\"2\"/><Setup Logger=\"164\" AnzDev=\"1\"><Devs>"
         "<Dev Typ=\"128\"/><Dev Typ=\"144\"/><Dev Typ=\"132\"/></Devs></Setup>",
         2, 144},
        {"<File AnzFileDev=\"0\"/><Setup Logger=\"164\" AnzDev=\"2\"><Devs>"
         "<Dev Typ=\"128\"/><Dev Typ=\"144\"/><Dev Typ=\"132\"/></Devs></Setup>",
         2, 144},
    };
    // Entry 1 is 144 only when the count, after being raised to the setup's AnzDev, covers two
    // children, as in the last two cases where 2 and 0 give 2; otherwise it keeps the default 128.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.children);
        TLoaded first(SetupXml("3", c.children));
        ASSERT_EQ(first.result, LoadOk);
        EXPECT_EQ(first.file.m_AnzFileDev, c.anzFileDev);
        EXPECT_EQ(first.file.m_SetupData.GetDevID(1), c.secondDevID);
        ASSERT_TRUE(first.file.Store(first.dir.File("Again.xml")));
        TSetupFile again;
        ASSERT_EQ(again.Load(first.dir.File("Again.xml")), LoadOk);
        EXPECT_TRUE(again == first.file);
    }
}

TEST(SetupFile, TellsWhenTheChecksCorrectedWhatWasRead)
{
    // Files the program wrote, of each layout, are taken as they are.
    for (const char* name : {"setup-format1.xml", "setup-format2.xml", "setup-format3.xml"}) {
        TSetupFile f;
        ASSERT_EQ(f.Load(TestDataPath(wxString("config/data/") + name)), LoadOk) << name;
        // WasCorrected stays false for files the program wrote and for the copies Store writes of
        // them.
        EXPECT_FALSE(f.WasCorrected()) << name;
        TTempDir dir;
        ASSERT_TRUE(f.Store(dir.File("Setup.xml")));
        TSetupFile again;
        ASSERT_EQ(again.Load(dir.File("Setup.xml")), LoadOk);
        EXPECT_FALSE(again.WasCorrected()) << name << " stored again";
    }
    const struct {
        const char* what;
        std::string setup;
        // Whether the checks after reading had to change a value; the first case keeps AbspWert
        // 600 as it is.
        bool corrected;
    } cases[] = {
        {"as the checks leave it", "<File AnzFileDev=\"1\"/><Setup Logger=\"164\" AnzDev=\"1\" AbspKrit=\"1\""
                                   " AbspWert=\"600\"><Devs><Dev Typ=\"48\"/></Devs></Setup>", false},
        {"device count 99", "<File AnzFileDev=\"1\"/><Setup Logger=\"164\" AnzDev=\"99\"/>", true},
        {"99 device entries", "<File AnzFileDev=\"99\"/><Setup Logger=\"164\" AnzDev=\"1\"/>", true},
        {"unknown device type", "<File AnzFileDev=\"1\"/><Setup Logger=\"164\" AnzDev=\"1\"><Devs>"
                                "<Dev Typ=\"7\"/></Devs></Setup>", true},
        {"unknown logger", "<File AnzFileDev=\"1\"/><Setup Logger=\"99\" AnzDev=\"1\"/>", true},
        {"negative storage value", "<File AnzFileDev=\"1\"/><Setup Logger=\"164\" AnzDev=\"1\" AbspKrit=\"0\""
                                   " AbspWert=\"-5\"/>", true},
        {"storage interval rounded", "<File AnzFileDev=\"1\"/><Setup Logger=\"164\" AnzDev=\"1\" AbspKrit=\"1\""
                                     " AbspWert=\"90\"/>", true},
    };
    for (const auto& c : cases) {
        TExpectAsserts expect; // the setters assert on values outside their sets
        TLoaded l(SetupXml("3", c.setup));
        ASSERT_EQ(l.result, LoadOk) << c.what;
        EXPECT_EQ(l.file.WasCorrected(), c.corrected) << c.what;
    }
    // A failed load says nothing was corrected.
    TExpectAsserts expect;
    TSetupFile f;
    TTempDir dir;
    WriteText(dir.File("Setup.xml"), SetupXml("3", "<File AnzFileDev=\"99\"/>"));
    ASSERT_EQ(f.Load(dir.File("Setup.xml")), LoadOk);
    WriteText(dir.File("Setup.xml"), "<kaputt");
    // The second load fails and must clear the flag the first load set when it lowered AnzFileDev
    // 99 to 8.
    EXPECT_EQ(f.Load(dir.File("Setup.xml")), LoadDamaged);
    EXPECT_FALSE(f.WasCorrected());
}

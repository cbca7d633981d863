#include "cfgtesthelpers.h"
#include "setupfile.h"
#include "setupimport.h"

#include <gtest/gtest.h>
#include <wx/filename.h>

#include <map>

namespace {

// Lines by index; the gaps are empty lines. Windows line ends, as the old program wrote.
std::string Lines(const std::map<int, std::string>& lines)
{
    std::string text;
    const int n = lines.empty() ? 0 : lines.rbegin()->first + 1;
    for (int i = 0; i < n; ++i) {
        auto it = lines.find(i);
        text += (it == lines.end() ? std::string() : it->second) + "\r\n";
    }
    return text;
}

struct TImported {
    TTempDir dir;
    TSetupFile file;
    bool imported;

    explicit TImported(const std::map<int, std::string>& setupIni,
                       const std::map<wxString, std::string>& namesFiles = {})
    {
        WriteText(dir.File("Setup.ini"), Lines(setupIni));
        for (const auto& f : namesFiles)
            WriteText(dir.File(f.first), f.second);
        imported = file.ImportSetupIni(dir.Path());
    }
};

} // namespace

TEST(SetupImport, SetupIniLines)
{
    const struct {
        std::map<int, std::string> lines;
        int iface, usbCom, logger, logMode, anzDev;
        std::vector<int> devIDs;
        int abspKrit, abspWert;
    } cases[] = {
        // Port 6 is the network, which only the Stork has.
        {{{1, "6"}}, 1, 0, 163, 0, 1, {48}, 2, 30},
        {{{0, "1"}, {1, "3"}, {2, "2"}, {7, "2"}}, 0, 3, 168, 0, 2, {16, 32}, 2, 30},
        {{{0, "7"}, {2, "4"}, {7, "10"}, {10, "3"}, {12, "9"}}, 0, 0, 163, 1, 3, {128, 132, 133}, 1, 60},
        {{{2, "4"}}, 0, 0, 163, 1, 1, {128}, 1, 60},
        {{{3, "2.5"}}, 0, 0, 168, 0, 1, {48}, 2, 25},
        {{{3, "2,5"}}, 0, 0, 168, 0, 1, {48}, 2, 25},
        {{{3, "0"}, {4, "1"}, {5, "30"}}, 0, 0, 168, 0, 1, {48}, 1, 60},
        {{{3, "0"}, {4, "40"}}, 0, 0, 168, 0, 1, {48}, 1, 2400},
        {{{0, "x"}, {1, "0"}, {2, "1"}}, 0, 0, 168, 0, 1, {48}, 2, 30},
        // Other kinds of connection change nothing; models off the data line become 48.
        {{{0, "9"}, {2, "7"}}, 0, 0, 168, 0, 1, {48}, 2, 30},
        // The CAN device count is limited to the eight entries there are.
        {{{2, "4"}, {10, "20"}}, 0, 0, 163, 1, 8, {128, 128, 128, 128, 128, 128, 128, 128}, 1, 60},
        {{{2, "4"}, {10, "-2"}}, 0, 0, 163, 1, 0, {}, 1, 60},
    };
    for (const auto& c : cases) {
        TImported t(c.lines);
        const std::string what = Lines(c.lines);
        ASSERT_TRUE(t.imported) << what;
        const TSetupData& s = t.file.m_SetupData;
        EXPECT_EQ(s.GetInterface(), c.iface) << what;
        EXPECT_EQ(s.GetUsbCom(), c.usbCom) << what;
        EXPECT_EQ(s.GetLogger(), c.logger) << what;
        EXPECT_EQ(s.GetLogMode(), c.logMode) << what;
        EXPECT_EQ(s.GetAnzDev(), c.anzDev) << what;
        EXPECT_EQ(t.file.m_AnzFileDev, c.anzDev) << what;
        for (size_t k = 0; k < c.devIDs.size(); ++k)
            EXPECT_EQ(s.GetDevID(int(k)), c.devIDs[k]) << what << k;
        EXPECT_EQ(s.GetAbspKrit(), c.abspKrit) << what;
        EXPECT_EQ(s.GetAbspWert(), c.abspWert) << what;
    }
}

TEST(SetupImport, NetworkAddressAndOldDeviceNumbers)
{
    TImported t({{1, "6"}, {8, " anlage.example "}, {9, "40123"}});
    EXPECT_EQ(t.file.m_SetupData.GetIP(), " anlage.example ");
    EXPECT_EQ(t.file.m_SetupData.GetPort(), 40123);
    TImported defaults({{1, "6"}});
    EXPECT_EQ(defaults.file.m_SetupData.GetIP(), "192.168.0.1");
    EXPECT_EQ(defaults.file.m_SetupData.GetPort(), 40000);

    const int expected[] = {48, 16, 32, 96, 80, 64, 144, 128, 112, 133, 132, 48};
    for (int nr = 0; nr <= 11; ++nr)
        EXPECT_EQ(GetDevIDOfOldDevNr(nr), expected[nr]) << nr;
    EXPECT_EQ(GetDevIDOfOldDevNr(-1), 48);
}

TEST(SetupImport, NamesFromTheWindowsCodePage)
{
    // An Osprey, a Curlew and an Egret on the CAN bus; the Egret has no names file.
    std::map<int, std::string> osprey;
    for (int i = 0; i < 16; ++i)
        osprey[i] = "A" + std::to_string(i + 1);
    osprey[0] = "Au\xDF" "entemperatur";  // ß
    osprey[1] = " K\xFChler \x80 ";        // ü, €, blanks kept
    osprey[16] = "------------";           // digital entry 1 stays empty
    for (int i = 17; i < 29; ++i)
        osprey[i] = "D" + std::to_string(i - 15);
    osprey[29] = "W\xE4rme";               // ä
    osprey[30] = "\xD6l";                  // Ö
    osprey[31] = "Extra 3";
    osprey[32] = "D14";
    osprey[33] = "D15";
    osprey[34] = "D16";
    osprey[35] = "zu weit";
    std::map<int, std::string> curlew = {{0, "R\xFC" "cklauf"}, {8, "Neun"}, {9, "x"}, {29, "E1"}, {30, "E2"}, {31, "E3"}};

    TImported t({{0, "7"}, {2, "4"}, {7, "10"}, {10, "3"}, {12, "9"}},
                {{"Names.ini", Lines(osprey)}, {"Names_2.ini", Lines(curlew)}, {"Names_4.ini", Lines(osprey)}});
    ASSERT_TRUE(t.imported);
    const TBezDev& o = t.file.m_Bezeichnungen.Dev(0);
    EXPECT_TRUE(NamesAre(o,
                         {{0, "Außentemperatur"}, {1, " Kühler € "}, {15, "A16"},
                          // Its two extra entries name the analog values 21 and 22, 23 and 24.
                          {19, ""}, {20, "Wärme"}, {21, "Wärme"}, {22, "Öl"}, {23, "Öl"}, {24, ""}},
                         // An Osprey takes 13 digital names.
                         {{0, ""}, {1, "D2"}, {12, "D13"}, {13, ""}}));
    EXPECT_EQ(o.m_Bez, "");

    // A Curlew takes 9 analog names; its extra entries name the values from 10 on.
    EXPECT_TRUE(NamesAre(t.file.m_Bezeichnungen.Dev(1),
                         {{0, "Rücklauf"}, {8, "Neun"}, {9, "E1"}, {10, "E1"}, {13, "E3"}, {14, "E3"}}, {}));

    EXPECT_EQ(t.file.m_Bezeichnungen.Dev(2), TBezDev(TSetupFile().m_Bezeichnungen.Dev(2)));
    // Names of devices beyond the setup's count are not read.
    EXPECT_EQ(t.file.m_Bezeichnungen.Dev(3).GetBezAnalog(0), "");
}

TEST(SetupImport, NothingWithoutSetupIni)
{
    TTempDir dir;
    WriteText(dir.File("Names.ini"), "Name\r\n");
    WriteText(dir.File("setup.ini"), "7\r\n6\r\n"); // names are case-sensitive here
    TSetupFile f;
    f.m_SetupData.SetIP("unverändert");
    const TSetupFile before = f;
    EXPECT_FALSE(f.ImportSetupIni(dir.Path()));
    EXPECT_EQ(f, before);
    EXPECT_EQ(f.Load(dir.File("Setup.xml")), LoadMissing);
}

TEST(SetupImport, WindowsCodePage)
{
    std::string all;
    for (int b = 1; b < 256; ++b)
        all += char(b);
    const TConvCp1252 conv;
    const wxString text(all.c_str(), conv);
    ASSERT_EQ(text.length(), 255u);
    EXPECT_EQ(text[0x80 - 1], wxUniChar(0x20AC));
    EXPECT_EQ(text[0x81 - 1], wxUniChar(0x81)); // undefined: kept as its control character
    EXPECT_EQ(text[0x9F - 1], wxUniChar(0x178));
    EXPECT_EQ(text[0xE4 - 1], wxUniChar(0xE4));
    const wxScopedCharBuffer back = text.mb_str(conv);
    EXPECT_EQ(std::string(back.data(), back.length()), all);
    EXPECT_EQ(wxString(L"\u4E2D").mb_str(conv).length(), 0u); // not in the code page

    // The system's own tables agree on every defined byte.
    wxCSConv system("CP1252");
    if (!system.IsOk())
        GTEST_SKIP() << "no CP1252 in the C library";
    for (int b = 1; b < 256; ++b) {
        if (b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D)
            continue;
        const char one[2] = {char(b), 0};
        EXPECT_EQ(wxString(one, system), wxString(one, conv)) << b;
    }
}

// The rules of the export and options commands without windows: default file names,
// the export folder, the language table and its change, the manual's file, the portal
// login take-over and the move to another data folder against real folders.
#include "exportnames.h"
#include "cfgbasestest.h"
#include "optionen.h"

#include "cfgdir.h"
#include "commsettings.h"
#include "configdabrel.h"
#include "configlang.h"
#include "configportal.h"
#include "kunden.h"
#include "scriptedinteraction.h"
#include "setupfile.h"
#include "testfiles.h"

#include <gtest/gtest.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include <set>

TEST(ExportNames, DefaultFileNamesAndTheCsvFolderRule)
{
    const struct {
        TDatum von, bis;
        const char* logs;
        const char* notes;
    } cases[] = {
        {TDatum(20, 4, 2024), TDatum(20, 4, 2024), "E2024-04-20", "Notizen_2024-04-20"},
        {TDatum(1, 4, 2024), TDatum(20, 4, 2024), "E2024-04-01_2024-04-20", "Notizen_2024-04-01_2024-04-20"},
        {TDatum(31, 12, 2023), TDatum(1, 1, 2024), "E2023-12-31_2024-01-01", "Notizen_2023-12-31_2024-01-01"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ExportLogsFileName(c.von, c.bis), c.logs);
        EXPECT_EQ(ExportNotesFileName(c.von, c.bis), c.notes);
    }

    TExportCsvCfgData cfg;
    EXPECT_EQ(CsvStartDir(cfg, "/d/Merikon/A/csv"), "/d/Merikon/A/csv");
    // Another folder is kept with the kind; the default folder is stored as empty, an
    // unknown filter index as kind 0.
    TakeCsvChoice(cfg, 1, "/home/u/out", "/d/Merikon/A/csv");
    EXPECT_EQ(cfg.m_Zielpfad, "/home/u/out");
    EXPECT_EQ(cfg.GetExportCsvType(), 1);
    EXPECT_EQ(CsvStartDir(cfg, "/d/Merikon/A/csv"), "/home/u/out");
    TakeCsvChoice(cfg, 7, "/d/Merikon/A/csv", "/d/Merikon/A/csv");
    EXPECT_EQ(cfg.m_Zielpfad, "");
    EXPECT_EQ(cfg.GetExportCsvType(), 0);
    // Compared as text: a trailing separator is another folder.
    TakeCsvChoice(cfg, 0, "/d/Merikon/A/csv/", "/d/Merikon/A/csv");
    EXPECT_EQ(cfg.m_Zielpfad, "/d/Merikon/A/csv/");

    EXPECT_EQ(CsvFileFilter(), GetExportCsvTypeTxtSemikolon() + " (*.csv)|*.csv|" + GetExportCsvTypeTxtUnicode() +
                                   " (*.csv)|*.csv");
}

TEST(LanguageTable, EntriesCodesAndManualFolders)
{
    const struct {
        int menuId, langId;
        const char* code;
    } rows[] = {{6012, 373, "de"}, {6013, 175, "en"}, {6014, 301, "fr"}, {6015, 423, "it"},
                {6016, 735, "es"}, {6017, 152, "da"}, {6018, 161, "nl"}, {6019, 150, "cs"}};
    std::set<std::string> restart, error;
    for (const auto& r : rows) {
        SCOPED_TRACE(r.code);
        const TLanguageEntry* e = FindLanguageByMenuId(r.menuId);
        ASSERT_TRUE(e);
        EXPECT_EQ(e->m_LangId, r.langId);
        EXPECT_STREQ(e->m_Code, r.code);
        // The stored code and the manual folder agree with the language file's own.
        CConfigLang lang;
        lang.SetLangId(e->m_LangId);
        EXPECT_EQ(lang.GetLangCode(), r.code);
        EXPECT_EQ(GetManualPath("/opt/dabrel", e->m_Code), wxString("/opt/dabrel/res/") + r.code + "/Dabrel.pdf");
        // Every language has texts of its own; the error text takes one path.
        EXPECT_TRUE(restart.insert(e->m_Restart).second);
        EXPECT_TRUE(error.insert(e->m_Error).second);
        const wxString err = wxString::FromUTF8(e->m_Error);
        EXPECT_EQ(err.Freq('%'), 1);
        EXPECT_NE(err.Find("\"%s\""), wxNOT_FOUND);
    }
    EXPECT_FALSE(FindLanguageByMenuId(6011));
    EXPECT_FALSE(FindLanguageByMenuId(6020));
}

TEST(ManualPath, FollowsTheCatalogFoldersBesideFirst)
{
    // Where the manual lies (relative to the temporary folder) and where the program is.
    const struct {
        std::vector<const char*> manuals;
        const char* programDir;
        const char* expected;
    } cases[] = {
        // Installed: <prefix>/bin/dabrel finds <prefix>/share/dabrel/res.
        {{"usr/share/dabrel/res/fr/Dabrel.pdf"}, "usr/bin", "usr/share/dabrel/res/fr/Dabrel.pdf"},
        // The build folder's top: res beside the program.
        {{"build/res/fr/Dabrel.pdf"}, "build", "build/res/fr/Dabrel.pdf"},
        // A program in a subfolder of the build folder: <build>/res.
        {{"build/res/fr/Dabrel.pdf"}, "build/tools", "build/res/fr/Dabrel.pdf"},
        // Beside the program wins over the installed one.
        {{"usr/bin/res/fr/Dabrel.pdf", "usr/share/dabrel/res/fr/Dabrel.pdf"}, "usr/bin",
         "usr/bin/res/fr/Dabrel.pdf"},
        // Another language's manual is not taken; nowhere: the name beside the program.
        {{"usr/share/dabrel/res/de/Dabrel.pdf"}, "usr/bin", "usr/bin/res/fr/Dabrel.pdf"},
        {{}, "usr/bin", "usr/bin/res/fr/Dabrel.pdf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        TTempDir dir;
        for (const char* m : c.manuals) {
            wxFileName::Mkdir(wxFileName(dir.File(m)).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
            WriteBytes(dir.File(m), {'%', 'P', 'D', 'F'});
        }
        wxFileName::Mkdir(dir.File(c.programDir), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        EXPECT_EQ(GetManualPath(dir.File(c.programDir), "fr"), dir.File(c.expected));
    }
}

TEST(LanguageTable, ChoiceIsStoredAndReportedInTheChosenLanguage)
{
    TTempDir dir;
    CScriptedInteraction ui;
    TInteractionScope scope(ui);
    CConfigLang lang;
    lang.SetLangId(wxLANGUAGE_GERMAN);
    const wxString path = dir.File("Lang.xml");
    EXPECT_TRUE(StoreLanguageChoice(lang, *FindLanguageByMenuId(6014), path, nullptr));
    EXPECT_EQ(lang.GetLangId(), wxLANGUAGE_FRENCH);
    CConfigLang back;
    back.Load(path);
    EXPECT_EQ(back.GetLangId(), wxLANGUAGE_FRENCH);
    ASSERT_EQ(ui.ShownNumbers(), std::vector<int>{26});
    EXPECT_EQ(ui.Shown()[0].text,
              wxString::FromUTF8("Quittez puis redémarrez le programme afin de l'exécuter dans la langue sélectionnée."));

    // A file that cannot be written: the language is set all the same.
    const wxString bad = dir.File("missing/Lang.xml");
    EXPECT_FALSE(StoreLanguageChoice(lang, *FindLanguageByMenuId(6013), bad, nullptr));
    EXPECT_EQ(lang.GetLangId(), wxLANGUAGE_ENGLISH);
    ASSERT_EQ(ui.ShownNumbers(), (std::vector<int>{26, 25}));
    EXPECT_EQ(ui.Shown()[1].text,
              "Error when changing the language. The configuration file \"" + bad + "\" could not be written.");
}

TEST(PortalLoginTakeOver, StoresTheNewLoginOwnerOnlyOrReportsIt)
{
    TTempDir dir;
    // No portal to log out from: the logout's request to a closed loopback port fails quietly.
    TCfgBasesScope bases(TempCfgBases(dir));
    TCommSettings closed;
    closed.m_PortalHost = "127.0.0.1:1";
    TCommSettingsScope settings(closed);
    CScriptedInteraction ui;
    TInteractionScope scope(ui);
    CConfigPortal cfg;
    cfg.SetUser("alt");
    cfg.SetPassword("pw");
    EXPECT_FALSE(PortalLoginDiffers(cfg, "alt", "pw"));
    EXPECT_TRUE(PortalLoginDiffers(cfg, "alt", "pW"));
    EXPECT_TRUE(PortalLoginDiffers(cfg, "Alt", "pw"));

    const wxString path = dir.File("DabrelWpA.cfg");
    TakePortalLogin(cfg, "neu", "geheim", path, nullptr);
    EXPECT_TRUE(ui.Shown().empty());
    CConfigPortal back;
    ASSERT_EQ(back.Load(path), 0);
    EXPECT_EQ(back.GetUser(), "neu");
    EXPECT_EQ(back.GetPassword(), "geheim");
    EXPECT_EQ(ReadBytes(path).size(), 48u);
    // Both texts cleared: the smallest file.
    TakePortalLogin(cfg, "", "", path, nullptr);
    EXPECT_EQ(ReadBytes(path).size(), 32u);

    TakePortalLogin(cfg, "x", "y", dir.File("missing/DabrelWpA.cfg"), nullptr);
    EXPECT_EQ(ui.ShownNumbers(), std::vector<int>{118});
    EXPECT_EQ(cfg.GetUser(), "x");
    EXPECT_EQ(cfg.GetPassword(), "y");
}

TEST(DataDirOk, DecisionTable)
{
    std::vector<std::string> calls;
    auto step = [&](const char* name, bool result) {
        return [&calls, name, result](const wxString& dir) {
            calls.push_back(std::string(name) + ":" + dir.utf8_string());
            return result;
        };
    };
    const struct {
        const char* entered;
        bool check, change;
        int result;
        std::vector<std::string> calls;
    } cases[] = {
        {"/a", true, true, DataDirKept, {}},
        {"/b", true, true, DataDirChanged, {"check:/b", "change:/b"}},
        {"/b", false, true, DataDirRefused, {"check:/b"}},
        {"/b", true, false, DataDirRefused, {"check:/b", "change:/b"}},
        {"/A", true, true, DataDirChanged, {"check:/A", "change:/A"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entered);
        calls.clear();
        EXPECT_EQ(ApplyDataDirChange("/a", c.entered, step("check", c.check), step("change", c.change)), c.result);
        EXPECT_EQ(calls, c.calls);
    }
}

namespace {

// Two data folders; customer "Meier" exists in the first and in "withMeier" only.
class DataDirChange : public ::testing::Test {
protected:
    DataDirChange() : m_Scope(m_Ui)
    {
        for (const char* dir : {"alt/Merikon/Meier", "withMeier/Merikon/Meier", "without/Merikon/Schulz"})
            wxFileName::Mkdir(m_Dir.File(dir), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        m_Cfg.SetDataDir(m_Dir.File("alt"));
        TKundenCfgData kunden;
        kunden.m_bCopySetup = true;
        kunden.m_CopyKunde = "Schulz";
        m_Cfg.SetKundenCfg(kunden);
        EXPECT_TRUE(m_Kunde.OpenKunde(m_Cfg, "Meier", false, nullptr, nullptr));
        m_Kunde.m_SetupFile.m_ExportCsv.m_Zielpfad = "/merken";
    }
    TTempDir m_Dir;
    CScriptedInteraction m_Ui;
    TInteractionScope m_Scope;
    CConfigMain m_Cfg;
    CKundeSession m_Kunde;
};

} // namespace

TEST_F(DataDirChange, SameCustomerReopensUnderTheNewFolder)
{
    ASSERT_TRUE(ChangeDataPath(m_Kunde, m_Cfg, m_Dir.File("withMeier"), nullptr, nullptr));
    EXPECT_EQ(m_Cfg.GetDataDir(), m_Dir.File("withMeier"));
    EXPECT_EQ(m_Cfg.GetKundenCfg().m_Aktuell, "Meier");
    // The old customer's changes were stored before the move; the new one is locked.
    TSetupFile stored;
    ASSERT_EQ(stored.Load(m_Dir.File("alt/Merikon/Meier/Setup.xml")), 0);
    EXPECT_EQ(stored.m_ExportCsv.m_Zielpfad, "/merken");
    EXPECT_EQ(m_Kunde.m_SetupFile.m_ExportCsv.m_Zielpfad, "");
    EXPECT_TRUE(m_Kunde.IsKundeWriteable());
}

TEST_F(DataDirChange, MissingCustomerFolderOpensTheOwnData)
{
    ASSERT_TRUE(ChangeDataPath(m_Kunde, m_Cfg, m_Dir.File("without"), nullptr, nullptr));
    EXPECT_EQ(m_Cfg.GetKundenCfg().m_Aktuell, "");
    EXPECT_TRUE(m_Cfg.GetKundenCfg().m_bCopySetup);
    EXPECT_EQ(m_Cfg.GetKundenCfg().m_CopyKunde, "Schulz");
    EXPECT_FALSE(wxDirExists(m_Dir.File("without/Merikon/Meier")));
    EXPECT_TRUE(m_Kunde.IsKundeWriteable());
}

TEST_F(DataDirChange, FailedOpenPutsTheOldFolderBack)
{
    // The own data of the new folder hold a setup of a newer format.
    const std::string tooNew = "<?xml version=\"1.0\"?><Dabrel_Setup format=\"9\"/>";
    WriteBytes(m_Dir.File("without/Setup.xml"), std::vector<uint8_t>(tooNew.begin(), tooNew.end()));
    EXPECT_FALSE(ChangeDataPath(m_Kunde, m_Cfg, m_Dir.File("without"), nullptr, nullptr));
    EXPECT_FALSE(m_Ui.Shown().empty());
    EXPECT_EQ(m_Cfg.GetDataDir(), m_Dir.File("alt"));
    EXPECT_EQ(m_Cfg.GetKundenCfg().m_Aktuell, "Meier");
    EXPECT_EQ(m_Kunde.m_SetupFile.m_ExportCsv.m_Zielpfad, "/merken");
    EXPECT_TRUE(m_Kunde.IsKundeWriteable());
}

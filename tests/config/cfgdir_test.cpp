/*
 * Tests where the program keeps its settings and data: the per-user config folder, the default
 * data folder, the machine folder, the access check and the start-up removal of old temporary
 * files. TBasesFixture points every base folder into a fresh temporary folder, and TCfgBasesScope
 * makes the functions use those bases for one test. The tests check the vendor and product
 * subfolders, owner-only modes, the marker files beside the program that switch to local folders,
 * and which leftover files may be deleted.
 */
#include "cfgdir.h"
#include "cfgtesthelpers.h"

#include <gtest/gtest.h>
#include <wx/filename.h>

#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

namespace {

// prog, config and docs are created; etc is left missing so that a test can show the machine
// folder is only named, never created.
struct TBasesFixture {
    TTempDir dir;
    TCfgBases bases;
    TBasesFixture()
    {
        for (const char* sub : {"prog", "config", "docs"})
            wxFileName::Mkdir(dir.File(sub));
        bases.m_ProgramDir = dir.File("prog");
        bases.m_ConfigBase = dir.File("config");
        bases.m_DocumentsBase = dir.File("docs");
        bases.m_MachineConfigBase = dir.File("etc");
    }
};

} // namespace

TEST(CfgDir, UserFoldersAreCreatedOnce)
{
    TBasesFixture f;
    TCfgBasesScope scope(f.bases);
    const wxString cfg = f.dir.File("config/Quaver Regeltechnik/Dabrel");
    EXPECT_EQ(GetCfgDir(), cfg);
    EXPECT_TRUE(wxDirExists(cfg));
    // The config folder is created owner-only, and a second call returns the same folder with its
    // contents kept.
    EXPECT_EQ(FileMode(cfg), 0700);
    WriteText(cfg + "/Dabrel.xml", "x");
    EXPECT_EQ(GetCfgDir(), cfg);
    EXPECT_EQ(ReadText(cfg + "/Dabrel.xml"), "x");

    EXPECT_EQ(GetDefaultDataDir(), f.dir.File("docs/Quaver Regeltechnik/Dabrel"));
    EXPECT_TRUE(wxDirExists(f.dir.File("docs/Quaver Regeltechnik/Dabrel")));
    EXPECT_EQ(GetMachineCfgDir(), f.dir.File("etc/Quaver Regeltechnik/Dabrel"));
    // GetMachineCfgDir only builds the path; it creates neither the folder nor its base.
    EXPECT_FALSE(wxDirExists(f.dir.File("etc")));
}

TEST(CfgDir, ExistingLooserConfigFolderBecomesOwnerOnly)
{
    TBasesFixture f;
    TCfgBasesScope scope(f.bases);
    const wxString cfg = f.dir.File("config/Quaver Regeltechnik/Dabrel");
    // A folder that already exists with a looser mode is reset to 0700 by the next GetCfgDir,
    // whatever group or other bits it had.
    for (int mode : {0755, 0777, 0750}) {
        ASSERT_TRUE(wxFileName::Mkdir(cfg, 0700, wxPATH_MKDIR_FULL));
        ASSERT_EQ(::chmod(cfg.fn_str(), mode), 0);
        EXPECT_EQ(GetCfgDir(), cfg);
        EXPECT_EQ(FileMode(cfg), 0700) << std::oct << mode;
    }
    // The data folder is left as the user made it.
    const wxString docs = f.dir.File("docs/Quaver Regeltechnik/Dabrel");
    ASSERT_TRUE(wxFileName::Mkdir(docs, 0755, wxPATH_MKDIR_FULL));
    ASSERT_EQ(::chmod(docs.fn_str(), 0755), 0);
    EXPECT_EQ(GetDefaultDataDir(), docs);
    EXPECT_EQ(FileMode(docs), 0755);
}

TEST(CfgDir, MissingUserConfigFolderIsCreated)
{
    TBasesFixture f;
    f.bases.m_ConfigBase = f.dir.File("home/.config");
    TCfgBasesScope scope(f.bases);
    EXPECT_EQ(GetCfgDir(), f.dir.File("home/.config/Quaver Regeltechnik/Dabrel"));
    EXPECT_TRUE(wxDirExists(GetCfgDir()));
    // The missing base is created along the way, and it too is owner-only.
    EXPECT_EQ(FileMode(f.dir.File("home/.config")), 0700);
}

TEST(CfgDir, MarkersBesideTheProgram)
{
    struct Case { const char* name; bool folder; bool localCfg; bool localData; };
    // UseLocalCfg.ini as a file or a folder keeps settings beside the program; the files Setup.xml
    // and Setup.ini keep data there; Merikon counts only as a folder; a lowercase setup.xml counts
    // for neither, so the names are matched with case.
    const Case cases[] = {
        {"UseLocalCfg.ini", false, true, false}, {"UseLocalCfg.ini", true, true, false},
        {"Setup.xml", false, false, true},       {"Setup.ini", false, false, true},
        {"Merikon", true, false, true},          {"Merikon", false, false, false},
        {"setup.xml", false, false, false},
    };
    for (const Case& c : cases) {
        TBasesFixture f;
        TCfgBasesScope scope(f.bases);
        const wxString marker = f.bases.m_ProgramDir + "/" + c.name;
        if (c.folder)
            wxFileName::Mkdir(marker);
        else
            WriteText(marker, "");
        EXPECT_EQ(GetCfgDir() == f.bases.m_ProgramDir, c.localCfg) << c.name;
        EXPECT_EQ(GetDefaultDataDir() == f.bases.m_ProgramDir, c.localData) << c.name;
    }
}

TEST(CfgDir, IsDirAccessible)
{
    TTempDir dir;
    WriteText(dir.File("file"), "");
    // Only an existing directory counts; a plain file and a missing path both give false.
    EXPECT_TRUE(IsDirAccessible(dir.Path()));
    EXPECT_FALSE(IsDirAccessible(dir.File("file")));
    EXPECT_FALSE(IsDirAccessible(dir.File("none")));
}

TEST(CfgDir, UnreadableDirIsNotAccessible)
{
    SKIP_IF_ROOT();
    TTempDir dir;
    wxFileName::Mkdir(dir.File("locked"));
    ::chmod(dir.File("locked").fn_str(), 0300);
    EXPECT_FALSE(IsDirAccessible(dir.File("locked")));
    ::chmod(dir.File("locked").fn_str(), 0600);
    EXPECT_FALSE(IsDirAccessible(dir.File("locked")));
    ::chmod(dir.File("locked").fn_str(), 0700);
}

TEST(CfgDir, StartRemovesOldLeftoversOfTheSettingsFiles)
{
    // Several programs may store here at once: only what nobody changed for a while goes.
    TTempDir dir;
    const char* old[] = {"Dabrel.xml.Ab12Cd.tmp", "Window.xml.Ab12Cd.tmp", "Lang.xml.Ab12Cd.tmp",
                         "DabrelWpA.cfg.Ab12Cd.tmp", ".Dabrel.xml.lock.Ab12Cd.tmp"};
    for (const char* name : old) {
        WriteText(dir.File(name), "half");
        const time_t then = time(nullptr) - CfgTempLeftoverAge - 1;
        const utimbuf times{then, then};
        ASSERT_EQ(::utime(dir.File(name).fn_str(), &times), 0);
    }
    WriteText(dir.File("Dabrel.xml.New123.tmp"), "being written");
    WriteText(dir.File("Dabrel.xml.old.tmp"), "not ours");
    EXPECT_EQ(RemoveCfgDirTempLeftovers(dir.Path()), 5);
    for (const char* name : old)
        EXPECT_FALSE(wxFileName::FileExists(dir.File(name))) << name;
    EXPECT_TRUE(wxFileName::FileExists(dir.File("Dabrel.xml.New123.tmp")));
    EXPECT_TRUE(wxFileName::FileExists(dir.File("Dabrel.xml.old.tmp")));
}

// A lock file's leftovers lie beside its name: a link planted there never leads the
// start to delete files named like leftovers beside whatever it points at.
TEST(CfgDir, ALinkAtALocksNameLeadsTheStartNowhere)
{
    TTempDir dir;
    ASSERT_TRUE(wxFileName::Mkdir(dir.File("cfg")));
    ASSERT_TRUE(wxFileName::Mkdir(dir.File("outside")));
    const auto makeOld = [&](const wxString& path) {
        WriteText(path, "keep");
        const time_t then = time(nullptr) - CfgTempLeftoverAge - 1;
        const utimbuf times{then, then};
        ASSERT_EQ(::utime(path.fn_str(), &times), 0);
    };
    const char* names[] = {"Dabrel.xml", "Window.xml", "Lang.xml", "DabrelWpA.cfg"};
    for (const char* name : names) {
        const wxString target = dir.File(wxString("outside/") + name + ".odt");
        WriteText(target, "report");
        makeOld(target + ".Ab12Cd.tmp");
        // Each lock name in cfg is a link to a report outside; the old ".tmp" file beside the
        // report must survive, because only the leftovers in cfg itself are counted.
        ASSERT_EQ(::symlink(target.fn_str(), dir.File(wxString("cfg/.") + name + ".lock").fn_str()), 0);
        // A lock file a killed program never named: beside the lock's name, ours.
        makeOld(dir.File(wxString("cfg/.") + name + ".lock.Xy34Zw.tmp"));
    }
    // The count is the four lock leftovers in cfg, one for each settings file.
    EXPECT_EQ(RemoveCfgDirTempLeftovers(dir.File("cfg")), 4);
    for (const char* name : names) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(wxFileName::FileExists(dir.File(wxString("outside/") + name + ".odt.Ab12Cd.tmp")));
        EXPECT_TRUE(wxFileName::FileExists(dir.File(wxString("outside/") + name + ".odt")));
        EXPECT_FALSE(wxFileName::FileExists(dir.File(wxString("cfg/.") + name + ".lock.Xy34Zw.tmp")));
    }
}

/*
 * Checks the customer-management functions against real folders in a temporary directory. It
 * covers name checks, the small rules behind the dialog (rename confirmation, selection after a
 * delete, display name, lookup without regard to case), how the customer and autostart records
 * follow a rename or delete, and creating, renaming and deleting customer folders. The fixture
 * builds the folders of Meier and Schulz, and only Meier gets a Setup.xml, so each test can tell
 * by that file whether a folder moved, stayed or went. Rename and delete are tried once while a
 * CKundeLock is held and again after it is released.
 */
#include "kundenverw.h"

#include "bezeichnungen.h"
#include "filelock.h"
#include "kundelock.h"
#include "kunden.h"
#include "setupfile.h"
#include "testfiles.h"

#include <gtest/gtest.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include <unistd.h>

namespace {

class KundenVerw : public ::testing::Test {
protected:
    // Each test gets fresh folders; Schulz stays empty and serves as the existing target that a
    // rename must not replace.
    KundenVerw()
    {
        for (const char* name : {"Meier", "Schulz"})
            wxFileName::Mkdir(Dir(name), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        WriteBytes(Dir("Meier") + "/Setup.xml", {'x'});
    }
    // Goes through GetKundeDir, so these paths match the ones the functions under test compute for
    // the same data folder.
    wxString Dir(const wxString& name) const { return GetKundeDir(m_Dir.Path(), name); }
    TTempDir m_Dir;
};

// Keeps the given order and any duplicates; the record tests compare whole arrays, so both matter.
wxArrayString List(std::initializer_list<const char*> names)
{
    wxArrayString list;
    for (const char* name : names)
        list.Add(name);
    return list;
}

} // namespace

TEST_F(KundenVerw, NameChecks)
{
    // Taken is decided without regard to case, also on a rename to a case variant of the old name.
    // Invalid are an empty name, a leading or trailing blank or dot, slash, backslash, colon,
    // control characters (newline, tab, DEL) and "..".
    struct TCase {
        const char* name;
        const char* old; // rename: the old name
        int result;
    } cases[] = {
        {"Neu", "", KundenNameOk},
        {"Herr K. Meier-Schulz", "", KundenNameOk},
        {"meier", "", KundenNameTaken},
        {"MEIER", "Meier", KundenNameTaken},
        {"Alt", "alt", KundenNameTaken}, // the old name itself counts as taken
        {"", "", KundenNameInvalid},
        {" Neu", "", KundenNameInvalid},
        {"Neu ", "", KundenNameInvalid},
        {".Neu", "", KundenNameInvalid},
        {"Neu.", "", KundenNameInvalid},
        {"a/b", "", KundenNameInvalid},
        {"a\\b", "", KundenNameInvalid},
        {"a:b", "", KundenNameInvalid},
        {"a\nb", "", KundenNameInvalid},
        {"a\tb", "", KundenNameInvalid},
        {"a\x7f" "b", "", KundenNameInvalid},
        {"..", "", KundenNameInvalid},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CheckKundenName(m_Dir.Path(), c.name, c.old), c.result);
    }
    // Without "Merikon" nothing is taken.
    TTempDir empty;
    EXPECT_EQ(CheckKundenName(empty.Path(), "Meier"), KundenNameOk);
}

TEST(KundenVerwRules, RenameConfirmSelectionAndDisplayName)
{
    // A rename can be confirmed only to a non-empty name that differs from the old one in more
    // than case.
    EXPECT_TRUE(CanConfirmRename("Meier", "Maier"));
    EXPECT_FALSE(CanConfirmRename("Meier", "MEIER"));
    EXPECT_FALSE(CanConfirmRename("Meier", ""));

    struct {
        int index, count, selected;
    } deletes[] = {{0, 2, 0}, {1, 2, 1}, {2, 2, 1}, {0, 0, -1}};
    for (const auto& d : deletes)
        EXPECT_EQ(SelectionAfterDelete(d.index, d.count), d.selected) << d.index << " " << d.count;

    // The own customer, named by the empty string, is shown with a leading blank.
    EXPECT_EQ(KundeDisplayName(""), " eigene Daten");
    EXPECT_EQ(KundeDisplayName("Meier"), "Meier");
    EXPECT_EQ(FindKundeNoCase(List({"Meier", "Schulz"}), "schulz"), 1);
    EXPECT_EQ(FindKundeNoCase(List({"Meier"}), ""), -1);
}

TEST(KundenVerwRules, RecordsAfterRenameAndDelete)
{
    // In every case the record names Meier in some spelling; matching is by exact case, so "meier"
    // is left alone on a rename of Meier.
    struct TCase {
        const char* what;
        bool rename;
        const char* copyKunde;
        wxArrayString autostart;
        const char* copyAfter;
        bool copySetupAfter;
        wxArrayString autostartAfter;
    } cases[] = {
        {"rename", true, "Meier", List({"Meier", "X", "Meier"}), "Neu", true, List({"X", "Meier", "Neu"})},
        {"rename, other case", true, "meier", List({"meier"}), "meier", true, List({"meier"})},
        {"delete", false, "Meier", List({"X", "Meier", "Meier"}), "", false, List({"X", "Meier"})},
        {"delete, not named", false, "X", List({"X"}), "X", true, List({"X"})},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        TKundenCfgData kunden;
        kunden.m_Aktuell = "Offen";
        kunden.m_bCopySetup = true;
        kunden.m_CopyKunde = c.copyKunde;
        TAutostartCfgData autostart;
        autostart.m_Kunden = c.autostart;
        // The rename case expects the first matching autostart entry dropped and the new name
        // appended at the end. The delete case expects one of the two Meier entries dropped, and
        // the copy source cleared with its copy flag off.
        if (c.rename)
            ApplyKundeRenamed(kunden, autostart, "Meier", "Neu");
        else
            ApplyKundeDeleted(kunden, autostart, "Meier");
        // Neither operation touches the name of the open customer.
        EXPECT_EQ(kunden.m_Aktuell, "Offen");
        EXPECT_EQ(kunden.m_CopyKunde, c.copyAfter);
        EXPECT_EQ(kunden.m_bCopySetup, c.copySetupAfter);
        EXPECT_EQ(autostart.m_Kunden, c.autostartAfter);
    }
}

TEST(KundenVerwFolders, CreateMakesTheCustomersFolderFirst)
{
    TTempDir dir;
    wxString err;
    // Creation also makes the missing Merikon folder; a second call for the same name fails with
    // only the first line of the message.
    ASSERT_TRUE(CreateKundeFolder(dir.Path(), "Neu", err));
    EXPECT_TRUE(wxDirExists(dir.File("Merikon/Neu")));
    EXPECT_FALSE(CreateKundeFolder(dir.Path(), "Neu", err));
    EXPECT_EQ(err, "Fehler beim Erzeugen des Kundenordners.");
    // "Merikon" cannot be made (a file has its name): the second line tells why.
    TTempDir blocked;
    WriteBytes(blocked.File("Merikon"), {'x'});
    EXPECT_FALSE(CreateKundeFolder(blocked.Path(), "Neu", err));
    EXPECT_EQ(err, wxString::FromUTF8("Fehler beim Erzeugen des Kundenordners.\nFehlende Schreibrechte auf den "
                                      "Datenordner von Dabrel bzw. dessen Unterordner."));
}

TEST_F(KundenVerw, RenameAndDeleteTakeTheLock)
{
    wxString err;
    {
        // Another program has Meier open (a second lock on the file is refused just
        // as one of another process).
        CKundeLock other;
        // A lock held in this same process still blocks, so no second process is needed; the error
        // names the lock's user.
        ASSERT_TRUE(other.Lock(m_Dir.Path(), "Meier", false));
        EXPECT_EQ(RenameKundeFolder(m_Dir.Path(), "Meier", "Neu", err), KundeFolderLocked);
        EXPECT_EQ(err, wxString::FromUTF8("Kunde 'Meier' ist zum Bearbeiten durch '") + GetLockUserName() +
                           "' gesperrt.");
        EXPECT_EQ(DeleteKundeFolder(m_Dir.Path(), "Meier", err), KundeFolderLocked);
        EXPECT_TRUE(wxFileExists(Dir("Meier") + "/Setup.xml"));
        EXPECT_FALSE(wxDirExists(Dir("Neu")));
    }
    // Once the lock's scope has ended, the rename succeeds and carries Setup.xml along.
    ASSERT_EQ(RenameKundeFolder(m_Dir.Path(), "Meier", "Neu", err), KundeFolderOk);
    EXPECT_TRUE(wxFileExists(Dir("Neu") + "/Setup.xml"));
    EXPECT_FALSE(wxDirExists(Dir("Meier")));
    // No lock file of ours is left in the moved folder.
    EXPECT_FALSE(wxFileExists(CFileLock::GetLockPath(Dir("Neu") + "/Setup.xml")));
    // An existing folder is never replaced.
    EXPECT_EQ(RenameKundeFolder(m_Dir.Path(), "Neu", "Schulz", err), KundeFolderFailed);
    EXPECT_TRUE(wxDirExists(Dir("Neu")));

    // Deleting removes everything but follows no link out of the folder.
    TTempDir outside;
    WriteBytes(outside.File("keep.txt"), {'k'});
    wxFileName::Mkdir(Dir("Neu") + "/LogX/2024", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    // A link inside the folder points to a directory outside it; the delete must remove the link
    // and leave what it points to.
    ASSERT_EQ(::symlink(outside.Path().fn_str(), (Dir("Neu") + "/link").fn_str()), 0);
    ASSERT_EQ(DeleteKundeFolder(m_Dir.Path(), "Neu", err), KundeFolderOk);
    EXPECT_FALSE(wxDirExists(Dir("Neu")));
    EXPECT_TRUE(wxFileExists(outside.File("keep.txt")));
    EXPECT_TRUE(wxDirExists(Dir("Schulz")));
}

TEST(KundenVerwSetup, WizardResultTakeOver)
{
    struct {
        int anzFileDev, anzDev, expected;
    } cases[] = {{2, 3, 3}, {5, 3, 5}, {3, 3, 3}};
    for (const auto& c : cases) {
        TSetupFile file;
        file.m_AnzFileDev = c.anzFileDev;
        file.m_Bezeichnungen.Dev(0).SetBezAnalog(0, "alt");
        TSetupData setup;
        setup.SetAnzDev(c.anzDev);
        setup.SetLgrSerNo("17");
        TBezeichnungen bez(4, 2, 2);
        bez.Dev(1).SetBezAnalog(3, "Vorlauf");
        TakeOverSetup(file, setup, bez);
        EXPECT_EQ(file.m_AnzFileDev, c.expected);
        EXPECT_EQ(file.m_SetupData.GetLgrSerNo(), "17");
        EXPECT_EQ(file.m_Bezeichnungen, bez);
    }
}

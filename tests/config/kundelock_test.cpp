/*
 * Tests the customer lock, which wraps a CFileLock on a customer's Setup.xml and turns lock and
 * validation failures into numbered message questions. An empty customer name locks the data root
 * itself; a named customer locks the file in its own folder. CScriptedInteraction, installed by
 * TInteractionScope, answers those questions from a handler or a queue and records what was shown.
 * This lets numbers, texts and buttons be checked without a window. TKundeFixture makes a
 * temporary root with one customer folder.
 */
#include "asserts.h"
#include "cfgtesthelpers.h"
#include "filelock.h"
#include "interaction.h"
#include "kundelock.h"
#include "messagequestion.h"
#include "scriptedinteraction.h"

#include <gtest/gtest.h>
#include <wx/filename.h>

namespace {

struct TKundeFixture {
    TTempDir dir;
    wxString root = dir.Path();
    TKundeFixture() { wxFileName::Mkdir(dir.File("Merikon/Nord"), 0777, wxPATH_MKDIR_FULL); }
};

} // namespace

TEST(KundeLock, OwnDataAndAutostartOwner)
{
    TKundeFixture f;
    CKundeLock first;
    // The last argument true appends " (Autostart)" to the user name in the owner text, as the
    // blocked opener's check expects.
    ASSERT_TRUE(first.Lock(f.root, "", true));
    EXPECT_TRUE(first.IsReadOnlyPossible());
    EXPECT_TRUE(wxFileName::FileExists(f.dir.File(".~$Setup.xml.lck")));

    CKundeLock second;
    EXPECT_FALSE(second.Lock(f.root, "", false));
    EXPECT_TRUE(second.IsReadOnlyPossible());
    const wxString owner = GetLockUserName() + " (Autostart)";
    EXPECT_EQ(second.GetFileLock()->GetLockOwner(), owner);
    EXPECT_EQ(second.GetLockErrTxt(), "Kunde 'eigene Daten' ist zum Bearbeiten durch '" + owner + "' gesperrt.");

    CScriptedInteraction scripted;
    TInteractionScope scope(scripted);
    wxString shown, ok, cancel;
    int number = 0;
    // Returning true from the handler counts as pressing OK, the read-only button, so
    // ShowMessageLockErr returns true.
    scripted.OnQuestion(TMessageQuestion::KindName, [&](CQuestion& q) {
        auto& m = static_cast<TMessageQuestion&>(q);
        number = m.m_Number;
        shown = m.m_Text;
        ok = m.m_OkLabel;
        cancel = m.m_CancelLabel;
        return true;
    });
    EXPECT_TRUE(second.ShowMessageLockErr(nullptr));
    EXPECT_EQ(number, 138);
    EXPECT_EQ(shown, second.GetLockErrTxt() +
                         "\n\nDer Kunde kann schreibgeschützt geöffnet werden.\nÄnderungen werden nicht gespeichert.");
    EXPECT_EQ(ok, "Schreibgeschützt");
    EXPECT_EQ(cancel, "Abbrechen");

}

TEST(KundeLock, NamedCustomerIsLockedInItsFolder)
{
    TKundeFixture f;
    CKundeLock lock;
    ASSERT_TRUE(lock.Lock(f.root, "Nord", false));
    EXPECT_TRUE(wxFileName::FileExists(f.dir.File("Merikon/Nord/.~$Setup.xml.lck")));
    CKundeLock other;
    EXPECT_FALSE(other.Lock(f.root, "Nord", false));
    // Locking a named customer leaves the own-data lock free, since each locks a different file.
    EXPECT_TRUE(other.Lock(f.root, "", false));
}

TEST(KundeLock, ValidationQuestions)
{
    TKundeFixture f;
    const wxString setup = f.dir.File("Merikon/Nord/Setup.xml");
    WriteText(setup, "<a/>");
    CKundeLock lock;
    ASSERT_TRUE(lock.Lock(f.root, "Nord", false));
    ASSERT_TRUE(lock.Validate());

    CScriptedInteraction scripted;
    TInteractionScope scope(scripted);

    // Changed by someone else: 1.141, Yes overwrites.
    WriteText(setup, "<changed/>");
    ASSERT_FALSE(lock.Validate());
    scripted.QueueAnswer(wxYES);
    EXPECT_EQ(lock.ShowMessageValidErr(nullptr), wxYES);
    scripted.QueueAnswer(wxNO);
    EXPECT_EQ(lock.ShowMessageValidErr(nullptr), wxNO);
    // The queue is empty by the third call, so that question ends on its default.
    EXPECT_EQ(lock.ShowMessageValidErr(nullptr), wxCANCEL);  // the default button
    ASSERT_EQ(scripted.Shown().size(), 3u);
    EXPECT_EQ(scripted.Shown()[0].number, 141);
    EXPECT_EQ(scripted.Shown()[0].text, "Kunde 'Nord' wurde seit dem Öffnen von einem anderen Benutzer bearbeitet."
                                        "\n\nMöchten Sie die Änderungen überschreiben?");
    EXPECT_TRUE(scripted.Shown()[0].style & wxCANCEL_DEFAULT);

    lock.UpdateModificationTime();
    EXPECT_TRUE(lock.Validate());

    // The customer's folder vanished: 1.142, Yes goes on without storing.
    wxFileName::Rmdir(f.dir.File("Merikon/Nord"), wxPATH_RMDIR_RECURSIVE);
    EXPECT_FALSE(lock.Validate());
    EXPECT_EQ(lock.GetFileLock()->GetValidState(), CFileLock::ValidError);
    scripted.QueueAnswer(wxYES);
    // Yes on question 142 comes back from the method as wxNO.
    EXPECT_EQ(lock.ShowMessageValidErr(nullptr), wxNO);
    EXPECT_EQ(scripted.Shown().back().number, 142);
}

TEST(KundeLock, TakenByAnotherMeanwhile)
{
    TKundeFixture f;
    CKundeLock lock;
    ASSERT_TRUE(lock.Lock(f.root, "Nord", false));
    // Deleting the lock file frees the lock, so another CFileLock in this same process can take
    // it.
    ASSERT_EQ(::unlink(f.dir.File("Merikon/Nord/.~$Setup.xml.lck").fn_str()), 0);
    CFileLock other;
    ASSERT_TRUE(other.Lock(f.dir.File("Merikon/Nord/Setup.xml"), "Carla"));

    CScriptedInteraction scripted;
    TInteractionScope scope(scripted);
    EXPECT_FALSE(lock.Validate());
    scripted.QueueAnswer(wxYES);
    // On question 140, Yes discards the own changes and comes back as wxNO, while No comes back as
    // wxCANCEL.
    EXPECT_EQ(lock.ShowMessageValidErr(nullptr), wxNO);
    scripted.QueueAnswer(wxNO);
    EXPECT_EQ(lock.ShowMessageValidErr(nullptr), wxCANCEL);
    EXPECT_EQ(scripted.Shown()[0].number, 140);
    EXPECT_EQ(scripted.Shown()[0].text, "Kunde 'Nord' ist zum Bearbeiten durch 'Carla' gesperrt."
                                        "\n\nMöchten Sie Ihre Änderungen verwerfen um fortzufahren?");
}

TEST(KundeLock, WithoutFileLockNothingIsShown)
{
    CKundeLock lock;
    CScriptedInteraction scripted;
    TInteractionScope scope(scripted);
    // Without a prior Lock there is no file lock: the four calls together raise four assertions,
    // return their failure values and show nothing.
    TExpectAsserts expect;
    EXPECT_FALSE(lock.Validate());
    EXPECT_FALSE(lock.ShowMessageLockErr(nullptr));
    EXPECT_EQ(lock.ShowMessageValidErr(nullptr), wxCANCEL);
    EXPECT_TRUE(lock.GetLockErrTxt().empty());
    EXPECT_EQ(expect.Count(), 4);
    EXPECT_TRUE(scripted.Shown().empty());
}

TEST(KundeLock, FoldersWithoutPermission)
{
    // The permission modes set below do not hold back root, so the test is skipped there.
    SKIP_IF_ROOT();
    TKundeFixture f;
    const wxString dir = f.dir.File("Merikon/Nord");
    CScriptedInteraction scripted;
    TInteractionScope scope(scripted);

    ::chmod(dir.fn_str(), 0500);
    CKundeLock readOnly;
    EXPECT_FALSE(readOnly.Lock(f.root, "Nord", false));
    EXPECT_EQ(readOnly.GetFileLock()->GetLockState(), CFileLock::LockNone);
    EXPECT_TRUE(readOnly.IsReadOnlyPossible());
    EXPECT_EQ(readOnly.GetLockErrTxt(), "Fehlende Berechtigung zum Bearbeiten des Kunden 'Nord'.");

    ::chmod(dir.fn_str(), 0);
    CKundeLock none;
    EXPECT_FALSE(none.Lock(f.root, "Nord", false));
    EXPECT_FALSE(none.IsReadOnlyPossible());
    EXPECT_FALSE(none.ShowMessageLockErr(nullptr));
    ::chmod(dir.fn_str(), 0700);
    ASSERT_EQ(scripted.Shown().size(), 1u);
    EXPECT_EQ(scripted.Shown()[0].number, 139);
    EXPECT_EQ(scripted.Shown()[0].text,
              "Fehler beim Zugriff auf das Verzeichnis '" + dir + "'.\nLese- und Schreibzugriff erforderlich.");
}

TEST(KundeLock, TheNewHolderRemovesLeftoversOfAKilledProgram)
{
    TKundeFixture f;
    const wxString dir = f.dir.File("Merikon/Nord/");
    // Leftovers are one of several base names followed by a six-character part and .tmp; the kept
    // names include one of that same shape with another base, so the shape alone does not mark a
    // file for removal.
    const char* leftovers[] = {"Setup.xml.Ab12Cd.tmp", "Notes.log.x9Y8z7.tmp", "Ungespeichert.csv.q1W2e3.tmp",
                               ".Ungespeichert.csv.idx.R4t5Y6.tmp", ".Raven-Dateien.Zz09Aa.tmp",
                               ".Zeitbasis.Qq11Ww.tmp"};
    const char* kept[] = {"Setup.xml.alt.tmp", "Setup.xml_2024-01-01_120000.bak", "stat2024.lgs.Ab12Cd.tmp"};
    for (const char* name : leftovers)
        WriteText(dir + name, "half");
    for (const char* name : kept)
        WriteText(dir + name, "keep");

    CKundeLock first;
    // Taking the lock removes the leftovers and keeps every other file.
    ASSERT_TRUE(first.Lock(f.root, "Nord", false));
    for (const char* name : leftovers)
        EXPECT_FALSE(wxFileName::Exists(dir + name, wxFILE_EXISTS_ANY)) << name;
    for (const char* name : kept)
        EXPECT_EQ(ReadText(dir + name), "keep") << name;

    // Who does not get the lock removes nothing: the holder may be writing.
    WriteText(dir + leftovers[0], "half");
    CKundeLock second;
    EXPECT_FALSE(second.Lock(f.root, "Nord", false));
    EXPECT_EQ(ReadText(dir + leftovers[0]), "half");
}

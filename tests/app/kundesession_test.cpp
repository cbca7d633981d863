/*
 * Drives CKundeSession through opening, switching, creating and storing customers in a temporary
 * data folder, and drives StoreCfgDabrel through storing the main settings. A
 * CScriptedInteraction, installed for each test's lifetime by TInteractionScope, takes the place
 * of message boxes: it records each message number shown and returns answers queued beforehand or
 * given by handlers. Tests open a customer, change the session's public setup and notes members,
 * and store. They then check the files on disk, the Setup.xml_*.bak style copies beside them, the
 * current customer in the configuration, and whether a second session can take the lock.
 */
#include "kundesession.h"

#include "asserts.h"
#include "configdabrel.h"
#include "messagequestion.h"
#include "scriptedinteraction.h"
#include "startup.h"
#include "testfiles.h"
#include "updatelock.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// A setup file whose format number the session does not accept; opening a customer that has it
// fails with message 1.010 or 1.011.
const std::string TooNewSetup =
    "<?xml version=\"1.0\"?><Dabrel_Setup format=\"4\"><File AnzFileDev=\"5\"/></Dabrel_Setup>";

// Writes the text's bytes exactly, adding no terminator or line end.
void WriteFile(const wxString& path, const std::string& text)
{
    WriteBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

// Counts only files in the same folder whose names are the file's name, an underscore part and
// .bak, such as Setup.xml_*.bak.
size_t CountBackups(const wxString& path)
{
    wxArrayString found;
    const wxFileName fn(path);
    wxDir::GetAllFiles(fn.GetPath(), &found, fn.GetFullName() + "_*.bak", wxDIR_FILES);
    return found.size();
}

// A data folder with the own customer and named ones.
class KundeSession : public ::testing::Test {
protected:
    // m_Ui is declared before m_Scope, so it already exists when the scope installs it. The three
    // folders are created empty, so each customer starts without Setup.xml or Notes.log.
    KundeSession() : m_Scope(m_Ui)
    {
        m_Cfg.SetDataDir(m_Dir.Path());
        for (const char* name : {"Meier", "Neu", "Schulz"})
            wxFileName::Mkdir(Kunde(name), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    }
    wxString Kunde(const wxString& name) { return m_Dir.File("Merikon/" + name); }
    wxString File(const wxString& kunde, const char* name)
    {
        // The empty name stands for the own customer, whose files lie directly in the data folder.
        return wxFileName(kunde.empty() ? m_Dir.Path() : Kunde(kunde), name).GetFullPath();
    }
    // Opens through the fixture's configuration, so the current customer in m_Cfg shows what a
    // successful open recorded.
    bool Open(CKundeSession& s, const wxString& name, bool allowOther = false,
              CKundeSession::TChooseKunde choose = nullptr)
    {
        return s.OpenKunde(m_Cfg, name, allowOther, choose, nullptr);
    }
    void WriteNotes(const wxString& path, int count)
    {
        // Notes are dated 1.3.2024 onwards, one day apart, and written by CNotizen itself so the
        // file has the real format. An ASSERT here ends only this helper, not the test.
        CNotizen notes;
        for (int i = 0; i < count; ++i) {
            TNotiz n;
            n.m_Datum = TDatum(1 + i, 3, 2024);
            n.m_Text = wxString::Format("Notiz %d", i);
            notes.Add(n);
        }
        ASSERT_TRUE(notes.Save(path));
    }

    TTempDir m_Dir;
    CScriptedInteraction m_Ui;
    TInteractionScope m_Scope;
    CConfigMain m_Cfg;
};

} // namespace

TEST_F(KundeSession, OpensAndStoresTheOwnCustomer)
{
    CKundeSession s;
    ASSERT_TRUE(Open(s, ""));
    EXPECT_TRUE(s.IsKundeWriteable());
    // The own customer opens without any message.
    EXPECT_TRUE(m_Ui.Shown().empty());
    EXPECT_TRUE(s.StoreCfgKunde(m_Cfg, nullptr));
    // The setup is always written, unchanged notes are not.
    EXPECT_TRUE(wxFileExists(File("", "Setup.xml")));
    EXPECT_FALSE(wxFileExists(File("", "Notes.log")));
}

TEST_F(KundeSession, SwitchesAllOrNothing)
{
    CKundeSession s;
    ASSERT_TRUE(Open(s, "Meier"));
    // These unsaved changes to Meier exist in memory only; the checks below use them to show that
    // the failed switch left them alone.
    s.m_SetupFile.m_SetupData.SetLgrSerNo("4711");
    TNotiz n;
    n.m_Datum = TDatum(1, 1, 2024);
    s.m_Notizen.Add(n);
    const TSetupFile* page = &s.m_SetupFile;
    WriteFile(File("Schulz", "Setup.xml"), TooNewSetup);
    ASSERT_FALSE(Open(s, "Schulz")); // 1.011: the previous customer stays
    // Only 1.011 appears and no other customer is offered, since allowOther is false here.
    EXPECT_EQ(m_Ui.ShownNumbers(), std::vector<int>{11});
    EXPECT_EQ(m_Cfg.GetKundenCfg().m_Aktuell, "Meier");
    EXPECT_EQ(s.m_SetupFile.m_SetupData.GetLgrSerNo(), "4711");
    EXPECT_EQ(s.m_Notizen.GetAnzNotizen(), 1);
    EXPECT_TRUE(s.IsKundeWriteable());
    ASSERT_TRUE(Open(s, "Neu"));
    EXPECT_EQ(m_Cfg.GetKundenCfg().m_Aktuell, "Neu");
    // The successful switch loads Neu's empty notes into the same member objects.
    EXPECT_EQ(s.m_Notizen.GetAnzNotizen(), 0);
    EXPECT_EQ(&s.m_SetupFile, page); // the pages keep their pointer
    // Meier's lock went with the switch.
    CKundeSession other;
    EXPECT_TRUE(Open(other, "Meier"));
    EXPECT_TRUE(other.IsKundeWriteable());
}

TEST_F(KundeSession, NewerFormatOffersAnotherCustomer)
{
    WriteFile(File("Schulz", "Setup.xml"), TooNewSetup);
    struct TCase {
        int answer;
        bool choose;
        bool ok;
        const char* aktuell;
    } cases[] = {{wxNO, false, false, ""}, {wxYES, false, false, ""}, {wxYES, true, true, "Meier"}};
    for (const TCase& c : cases) {
        CScriptedInteraction ui;
        TInteractionScope scope(ui);
        ui.QueueAnswer(c.answer);
        CKundeSession s;
        std::vector<wxString> offered;
        // The chooser gets the name by reference and may replace it; its return value decides
        // whether that name is tried.
        const bool ok = Open(s, "Schulz", true, [&](wxString& name) {
            offered.push_back(name);
            name = "Meier";
            return c.choose;
        });
        EXPECT_EQ(ok, c.ok);
        EXPECT_EQ(ui.ShownNumbers(), std::vector<int>{10});
        EXPECT_EQ(offered.size(), c.answer == wxYES ? 1u : 0u);
        if (!offered.empty()) {
            EXPECT_EQ(offered[0], "Schulz"); // the failing customer preselected
        }
        EXPECT_EQ(m_Cfg.GetKundenCfg().m_Aktuell, c.aktuell);
    }
}

TEST_F(KundeSession, DamagedNotesAreBackedUpAndRewritten)
{
    const wxString path = File("Meier", "Notes.log");
    WriteNotes(path, 3);
    std::vector<uint8_t> bytes = ReadBytes(path);
    // Twelve bytes of garbage follow three well-formed notes, and the notes before them still
    // load.
    for (char c : std::string("XXXXXXXXXXXX"))
        bytes.push_back(uint8_t(c));
    WriteBytes(path, bytes);

    CKundeSession s;
    ASSERT_TRUE(Open(s, "Meier"));
    ASSERT_EQ(m_Ui.ShownNumbers(), std::vector<int>{153});
    // Message 1.153 ends with the notice, all three notes survive, and one backup keeps the
    // damaged file.
    EXPECT_TRUE(m_Ui.Shown()[0].text.EndsWith("Die Notizen konnten nicht vollständig geladen werden."));
    EXPECT_EQ(s.m_Notizen.GetAnzNotizen(), 3);
    EXPECT_EQ(CountBackups(path), 1u);
    // Storing rewrites the file whole, so it loads again with result 0 and three notes.
    ASSERT_TRUE(s.StoreCfgKunde(m_Cfg, nullptr));
    CNotizen again;
    EXPECT_EQ(again.Load(path), 0);
    EXPECT_EQ(again.GetAnzNotizen(), 3);
}

TEST_F(KundeSession, DamagedSetupIsBackedUp)
{
    const wxString path = File("Meier", "Setup.xml");
    // Malformed XML: the open still succeeds, with message 1.009 and one backup of the broken
    // file.
    WriteFile(path, "<kaputt");
    CKundeSession s;
    ASSERT_TRUE(Open(s, "Meier"));
    EXPECT_EQ(m_Ui.ShownNumbers(), std::vector<int>{9});
    EXPECT_EQ(CountBackups(path), 1u);
}

TEST_F(KundeSession, UnreadableNotesAreNotReplacedBlindly)
{
    // A folder where the notes file should be cannot be read (as root too).
    wxMkdir(File("Meier", "Notes.log"));
    CKundeSession s;
    ASSERT_TRUE(Open(s, "Meier"));
    EXPECT_EQ(m_Ui.ShownNumbers(), std::vector<int>{152});
    // Unchanged: nothing is written and nothing asked.
    EXPECT_TRUE(s.StoreCfgKunde(m_Cfg, nullptr));
    EXPECT_EQ(m_Ui.ShownNumbers(), std::vector<int>{152});
    // Changed but not writable: 1.157, Cancel stops.
    TNotiz n;
    n.m_Datum = TDatum(2, 2, 2024);
    s.m_Notizen.Add(n);
    m_Ui.QueueAnswer(wxCANCEL);
    // The directory that stands in the file's place is left as it was.
    EXPECT_FALSE(s.StoreCfgKunde(m_Cfg, nullptr));
    EXPECT_EQ(m_Ui.ShownNumbers(), (std::vector<int>{152, 157}));
    EXPECT_TRUE(wxDirExists(File("Meier", "Notes.log")));
}

TEST_F(KundeSession, UnreadableSetupIsKeptUnlessChanged)
{
    // chmod does not keep root from reading the file, so message 1.008 would not come.
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not restrict root";
    const wxString path = File("Meier", "Setup.xml");
    const std::string unreadable = "<Dabrel_Setup format=\"3\"/>";
    WriteFile(path, unreadable);
    ::chmod(path.fn_str(), 0);
    CKundeSession s;
    ASSERT_TRUE(Open(s, "Meier"));
    // Message 1.008 comes for a file that exists but cannot be read; the open goes on.
    EXPECT_EQ(m_Ui.ShownNumbers(), std::vector<int>{8});
    ::chmod(path.fn_str(), 0644);
    // Read permission has been given back first, so only the session's own rule keeps the file: it
    // is unchanged, so it is not written and no backup is made.
    EXPECT_TRUE(s.StoreCfgKunde(m_Cfg, nullptr));
    EXPECT_EQ(ReadBytes(path).size(), unreadable.size()); // unchanged: left as it was
    EXPECT_EQ(CountBackups(path), 0u);
    s.m_SetupFile.m_SetupData.SetLgrSerNo("4711");
    // Once the setup is changed, the store writes the file and first copies the old one to exactly
    // one backup.
    EXPECT_TRUE(s.StoreCfgKunde(m_Cfg, nullptr));
    EXPECT_EQ(CountBackups(path), 1u);
}

TEST_F(KundeSession, ReadOnlyCustomerWritesNothing)
{
    // The holder keeps Meier locked for the whole test, so every later open meets the lock and
    // question 1.138.
    CKundeSession holder;
    ASSERT_TRUE(Open(holder, "Meier"));
    bool readOnly = true; // 1.138: open read-only
    // The handler answers the question: true opens read-only, false refuses.
    m_Ui.OnQuestion(TMessageQuestion::KindName, [&](CQuestion& q) {
        EXPECT_EQ(static_cast<TMessageQuestion&>(q).m_Number, 138);
        return readOnly;
    });
    CKundeSession s;
    ASSERT_TRUE(Open(s, "Meier"));
    EXPECT_EQ(m_Ui.Asked().size(), 1u);
    EXPECT_FALSE(s.IsKundeWriteable());
    TNotiz n;
    n.m_Datum = TDatum(2, 2, 2024);
    s.m_Notizen.Add(n);
    // Storing a read-only session succeeds yet writes nothing; Meier's folder still has no files,
    // since the holder never stored.
    EXPECT_TRUE(s.StoreCfgKunde(m_Cfg, nullptr));
    EXPECT_FALSE(wxFileExists(File("Meier", "Setup.xml")));
    EXPECT_FALSE(wxFileExists(File("Meier", "Notes.log")));
    // Refused: nothing opens.
    readOnly = false;
    CKundeSession refused;
    EXPECT_FALSE(Open(refused, "Meier"));
    EXPECT_FALSE(refused.IsOpen());
}

TEST_F(KundeSession, ForeignChangeBeforeStoring)
{
    struct TCase {
        int answer;
        bool result;
        bool written;
    } cases[] = {{wxYES, true, true}, {wxNO, true, false}, {wxCANCEL, false, false}};
    for (const TCase& c : cases) {
        CScriptedInteraction ui;
        TInteractionScope scope(ui);
        const wxString path = File("Meier", "Setup.xml");
        // Each case starts from no Setup.xml, and the first store then writes it without showing
        // message 1.141.
        wxRemoveFile(path);
        CKundeSession s;
        ASSERT_TRUE(Open(s, "Meier"));
        ASSERT_TRUE(s.StoreCfgKunde(m_Cfg, nullptr));
        // Another user rewrites the file meanwhile.
        wxSleep(1);
        // This write lands a second after the session's own store, so the file differs in its time
        // as well as its content.
        WriteFile(path, "<fremd/>");
        ui.QueueAnswer(c.answer);
        EXPECT_EQ(s.StoreCfgKunde(m_Cfg, nullptr), c.result);
        EXPECT_EQ(ui.ShownNumbers(), std::vector<int>{141});
        const std::vector<uint8_t> now = ReadBytes(path);
        EXPECT_EQ(std::string(now.begin(), now.end()) != "<fremd/>", c.written);
    }
}

// Settings that could not be read at start are never written by that run, even when
// they can be read now: it only knows the defaults (and what the user changed since).
TEST(StoreCfgDabrel, SettingsUnreadAtStartAreNeverWritten)
{
    TTempDir dir;
    const wxString path = dir.File("Dabrel.xml");
    CConfigMain own;
    own.SetDataDir("/srv/daten");
    ASSERT_TRUE(own.Store(path));
    const std::vector<uint8_t> before = ReadBytes(path);
    CScriptedInteraction ui;
    TInteractionScope scope(ui);
    TDabrelAppData data;
    // Marks the main settings as unread at start; the changed data folder must not reach the file.
    data.m_bCfgMainUnread = true;
    data.m_CfgMain.SetDataDir("/home/neu");
    // Two stores, as at more than one closing; each returns true without writing anything or
    // asking.
    for (int close = 0; close < 2; ++close)
        EXPECT_TRUE(StoreCfgDabrel(data, path, nullptr));
    EXPECT_EQ(ReadBytes(path), before);
    EXPECT_EQ(CountBackups(path), 0u);
    EXPECT_TRUE(ui.Shown().empty());
    // Nor is one made where none could be seen.
    ASSERT_TRUE(wxRemoveFile(path));
    // With the file gone, storing still returns true and creates nothing.
    EXPECT_TRUE(StoreCfgDabrel(data, path, nullptr));
    EXPECT_FALSE(wxFileExists(path));
}

TEST(StoreCfgDabrel, WriteFailureIsReported)
{
    TTempDir dir;
    CScriptedInteraction ui;
    TInteractionScope scope(ui);
    TDabrelAppData data;
    // The folder does not exist, so the write fails and message 1.014 names the path.
    EXPECT_FALSE(StoreCfgDabrel(data, dir.File("missing/Dabrel.xml"), nullptr));
    ASSERT_EQ(ui.ShownNumbers(), std::vector<int>{14});
    EXPECT_TRUE(ui.Shown()[0].text.Contains("missing/Dabrel.xml"));
}

// Something else at the settings' lock file: the message names it, the settings stay.
TEST(StoreCfgDabrel, LockFileInTheWayIsNamed)
{
    for (const char* obstacle : {"link", "dangling link", "folder"}) {
        SCOPED_TRACE(obstacle);
        TTempDir dir;
        const wxString path = dir.File("Dabrel.xml");
        const wxString lockPath = dir.File(".Dabrel.xml.lock");
        WriteFile(path, "<alt/>");
        WriteFile(dir.File("other"), "");
        // A folder, a link to an existing file and a dangling link at the lock's path each stop
        // the store.
        if (wxString(obstacle) == "folder")
            ASSERT_TRUE(wxMkdir(lockPath));
        else
            ASSERT_EQ(::symlink(wxString(obstacle) == "link" ? "other" : "nowhere", lockPath.fn_str()), 0);
        CScriptedInteraction ui;
        TInteractionScope scope(ui);
        TDabrelAppData data;
        data.m_CfgMain.SetDataDir("/srv/daten");
        // The store fails with 1.014, which names the settings file and, in quotes, the lock path;
        // the old content stays.
        EXPECT_FALSE(StoreCfgDabrel(data, path, nullptr));
        ASSERT_EQ(ui.ShownNumbers(), std::vector<int>{14});
        EXPECT_TRUE(ui.Shown()[0].text.Contains(path)) << ui.Shown()[0].text;
        EXPECT_TRUE(ui.Shown()[0].text.Contains("\"" + lockPath + "\"")) << ui.Shown()[0].text;
        const std::vector<uint8_t> now = ReadBytes(path);
        EXPECT_EQ(std::string(now.begin(), now.end()), "<alt/>");
    }
}

TEST_F(KundeSession, NewCustomerNeverGetsThePreviousNotes)
{
    CKundeSession s;
    ASSERT_TRUE(Open(s, "Meier"));
    s.m_SetupFile.m_SetupData.SetLgrSerNo("4711");
    TNotiz n;
    n.m_Datum = TDatum(1, 1, 2024);
    s.m_Notizen.Add(n);
    ASSERT_TRUE(s.m_Notizen.IsModified());

    // The new folder cannot be written (a file stands in its place): 1.013, cancelled
    // by default; Meier stays open with its unsaved note.
    WriteFile(Kunde("Kaputt"), "x");
    EXPECT_FALSE(s.CreateKunde(m_Cfg, "Kaputt", nullptr));
    EXPECT_EQ(m_Ui.ShownNumbers(), std::vector<int>{13});
    EXPECT_EQ(m_Cfg.GetKundenCfg().m_Aktuell, "Meier");
    EXPECT_EQ(s.m_Notizen.GetAnzNotizen(), 1);
    EXPECT_EQ(s.m_SetupFile.m_SetupData.GetLgrSerNo(), "4711");
    EXPECT_TRUE(s.IsKundeWriteable());

    // Neu's folder already exists, empty, from the fixture; creating the customer still succeeds
    // and starts from a default setup and no notes.
    ASSERT_TRUE(s.CreateKunde(m_Cfg, "Neu", nullptr));
    EXPECT_EQ(m_Cfg.GetKundenCfg().m_Aktuell, "Neu");
    EXPECT_EQ(s.m_Notizen.GetAnzNotizen(), 0);
    EXPECT_FALSE(s.m_Notizen.IsModified());
    // The whole setup equals a default one, so Meier's serial number did not carry over.
    EXPECT_EQ(s.m_SetupFile, TSetupFile());
    EXPECT_TRUE(wxFileExists(File("Neu", "Setup.xml")));
    EXPECT_FALSE(wxFileExists(File("Neu", "Notes.log")));
    EXPECT_TRUE(s.IsKundeWriteable());
    // Storing the new customer still writes no notes.
    EXPECT_TRUE(s.StoreCfgKunde(m_Cfg, nullptr));
    EXPECT_FALSE(wxFileExists(File("Neu", "Notes.log")));
    // Meier's lock was released; its note was never stored anywhere.
    CKundeSession other;
    EXPECT_TRUE(Open(other, "Meier"));
    EXPECT_TRUE(other.IsKundeWriteable());
    EXPECT_EQ(other.m_Notizen.GetAnzNotizen(), 0);
}

TEST_F(KundeSession, CorrectedSetupIsCopiedBeforeItIsFirstWritten)
{
    // A hand-edited device count the checks must correct.
    const wxString path = File("Meier", "Setup.xml");
    // The file is valid apart from AnzDev, a value the open must correct.
    const std::string edited = "<?xml version=\"1.0\"?><Dabrel_Setup format=\"3\"><File AnzFileDev=\"1\"/>"
                               "<Setup Logger=\"164\" AnzDev=\"99\"/></Dabrel_Setup>";
    WriteFile(path, edited);
    CKundeSession s;
    {
        TExpectAsserts expect; // the count's setter may assert
        ASSERT_TRUE(Open(s, "Meier"));
    }
    EXPECT_TRUE(m_Ui.Shown().empty());
    EXPECT_EQ(CountBackups(path), 0u); // nothing is copied while nothing is written
    ASSERT_TRUE(s.StoreCfgKunde(m_Cfg, nullptr));
    wxArrayString backups;
    wxDir::GetAllFiles(Kunde("Meier"), &backups, "Setup.xml_*.bak", wxDIR_FILES);
    ASSERT_EQ(backups.size(), 1u);
    // The backup holds the hand-edited bytes exactly, and the rewritten file differs from them in
    // size.
    EXPECT_EQ(ReadBytes(backups[0]), std::vector<uint8_t>(edited.begin(), edited.end()));
    EXPECT_NE(ReadBytes(path).size(), edited.size());
    // The first copy is the one that counts: later stores make no more.
    ::unlink(backups[0].fn_str());
    // With the backup removed, a second store makes none, because the copy is made only before the
    // first write.
    ASSERT_TRUE(s.StoreCfgKunde(m_Cfg, nullptr));
    EXPECT_EQ(CountBackups(path), 0u);

    // A file the checks leave as it is gets no copy.
    {
        // Schulz starts without Setup.xml; this first session writes it with the checks' own
        // values and releases its lock at the end of the scope.
        CKundeSession other;
        ASSERT_TRUE(Open(other, "Schulz"));
        ASSERT_TRUE(other.StoreCfgKunde(m_Cfg, nullptr));
    }
    CKundeSession again;
    ASSERT_TRUE(Open(again, "Schulz"));
    // Reopened and stored again, the file passes the checks unchanged, so no backup appears.
    ASSERT_TRUE(again.StoreCfgKunde(m_Cfg, nullptr));
    EXPECT_EQ(CountBackups(File("Schulz", "Setup.xml")), 0u);
}

// Another program holds the settings' lock at closing: the wait shows, and the user who
// gives it up is not told again what they know; the settings stay as they were.
TEST(StoreCfgDabrel, AWaitGivenUpStoresNothingAndSaysNoMore)
{
    TTempDir dir;
    const wxString path = dir.File("Dabrel.xml");
    WriteFile(path, "<alt/>");
    // Holds the update lock on the settings in this process, so StoreCfgDabrel has to wait for it.
    const CUpdateLock held(path);
    ASSERT_TRUE(held.IsLocked());
    CScriptedInteraction ui;
    TInteractionScope scope(ui);
    // The scripted interaction cancels the progress of the wait, as a user giving it up would.
    ui.CancelProgressAt(5);
    TDabrelAppData data;
    EXPECT_FALSE(StoreCfgDabrel(data, path, nullptr));
    // Giving up shows no message; the single progress window named the lock file and was closed.
    EXPECT_TRUE(ui.Shown().empty());
    ASSERT_EQ(ui.Progress().size(), 1u);
    EXPECT_TRUE(ui.Progress()[0].text.Contains(held.GetLockPath()));
    EXPECT_TRUE(ui.Progress()[0].closed);
    const std::vector<uint8_t> now = ReadBytes(path);
    EXPECT_EQ(std::string(now.begin(), now.end()), "<alt/>");
}

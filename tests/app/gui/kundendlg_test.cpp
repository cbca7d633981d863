/*
 * Drives the customer dialogs (open, add, rename, manage), the old-data conversion dialog and the
 * main window's customer commands with real clicks and keys, against a temporary data folder that
 * holds the own data and the customer folders Anna, Bert and Meier. The KundenDlg fixture builds
 * that folder, points the program's settings at it, and swaps the main window's pages for
 * placeholder pages. Each test builds a dialog and runs it modally, with a TModalDriver callback
 * acting inside whichever dialog is shown. The scripted interaction records the message numbers
 * and texts and answers the questions set with AnswerFor. Derived fixtures add a French locale and
 * a parameter that picks one dialog per screenshot run.
 */
#include "kundendlg.h"

#include "cfgbasestest.h"
#include "cfgdir.h"
#include "guitest.h"
#include "kunden.h"
#include "kundenverw.h"
#include "localescope.h"
#include "logfileoldconvdlg.h"
#include "mainframe.h"
#include "peerprocess.h"
#include "placeholderpage.h"
#include "realcatalog.h"
#include "scriptedinteraction.h"
#include "setupdlg.h"
#include "startup.h"
#include "testfiles.h"
#include "wxinteraction.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dcscreen.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/gauge.h>
#include <wx/image.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

namespace {

constexpr int Finch = 48; // one device model with monthly files of 18-byte records

// Clicks into a text field, selects what it holds and types text over it.
void TypeInto(wxTextCtrl* field, const wxString& text)
{
    // The click gives the field the focus, and Ctrl+A then selects its whole content, so the typed
    // text replaces the old value instead of being added to it; the pauses let each simulated key
    // arrive before the next.
    ClickOn(field);
    wxUIActionSimulator sim;
    sim.Char('a', wxMOD_CONTROL);
    RunEvents(50);
    // The simulator takes narrow text, so the string is handed over as UTF-8 bytes.
    sim.Text(text.utf8_str());
    RunEvents(200);
}

// Moves the selection of a focused list with the keyboard.
void PressKeys(int key, int times)
{
    wxUIActionSimulator sim;
    // A pause after each key lets the list move its selection before the next key comes.
    for (int i = 0; i < times; ++i) {
        sim.Char(key);
        RunEvents(80);
    }
    RunEvents(150);
}

// Selects an entry of a choice as the user's pick does (the popup of a GTK choice
// cannot be driven reliably without a window manager).
void Pick(wxChoice* choice, const wxString& text)
{
    // EXPECT rather than ASSERT: a missing entry fails the test, but the driver callback still
    // goes on to its remaining steps.
    EXPECT_TRUE(PickChoice(choice, text)) << text;
}

bool Enabled(wxDialog* dlg, int id)
{
    // The id must name a child of the dialog, because the found window is used without a check.
    return dlg->FindWindow(id)->IsEnabled();
}

// Another program holding a customer's lock: a child process with a record lock on
// the lock file, as long as it runs.
std::unique_ptr<TPeerProcess> HoldLock(const wxString& kundeDir)
{
    // The child opens or creates the lock file, takes an exclusive non-blocking lockf lock,
    // empties the file, writes the holder's name as UTF-16LE, prints the READY line and then
    // sleeps for 600 seconds; if the lock is already held, lockf raises and no READY line is
    // printed.
    const std::string script =
        "import fcntl, os, sys, time\n"
        "fd = os.open(sys.argv[1], os.O_RDWR | os.O_CREAT, 0o644)\n"
        "fcntl.lockf(fd, fcntl.LOCK_EX | fcntl.LOCK_NB)\n"
        "os.ftruncate(fd, 0)\n"
        "os.write(fd, 'Kollege'.encode('utf-16-le'))\n"
        "print('READY locked', flush=True)\n"
        "time.sleep(600)\n";
    // The lock file is ".~$Setup.xml.lck" in the customer's folder, handed to the script as its
    // first argument.
    return TPeerProcess::Program("python3", {"-c", script, (kundeDir + "/.~$Setup.xml.lck").utf8_string()});
}

// A data folder with the own customer and named ones, the program's settings on it.
class KundenDlg : public ::testing::Test {
protected:
    // Members are built in their declaration order, not in this list's order, so m_Dir already
    // exists when m_Bases is made from it, and m_Ui exists before m_Scope binds it.
    KundenDlg()
        : m_Bases(TempCfgBases(m_Dir)),
          m_Scope(m_Ui)
    {
        m_DataDir = m_Dir.File("data");
        // LogX is made inside the data folder, and each customer gets its own folder through
        // GetKundeDir.
        wxFileName::Mkdir(m_DataDir + "/LogX", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        for (const char* name : {"Anna", "Bert", "Meier"})
            wxFileName::Mkdir(KundeDir(name), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        m_App.m_CfgMain.SetDataDir(m_DataDir);
        // German language, so the message texts below can be compared as German strings.
        m_App.m_LangID.SetLangId(wxLANGUAGE_GERMAN);
        // The factory is static state of CMainFrame; every frame made from now on gets placeholder
        // pages, and only the first two (index 0 and 1) get true as the third argument.
        CMainFrame::SetPageFactory([](wxWindow* parent, int index) -> wxWindow* {
            return new CPlaceholderPage(parent, "Seite", index < 2);
        });
    }
    ~KundenDlg() override
    {
        // Cleared here so the static factory does not outlive this fixture.
        CMainFrame::SetPageFactory(nullptr);
        if (m_pFrame) {
            // Destroy on a top-level window is deferred to idle time; the event run lets it finish
            // while m_App still exists.
            m_pFrame->Destroy();
            RunEvents(50);
        }
    }
    wxString KundeDir(const wxString& name) const { return GetKundeDir(m_DataDir, name); }
    // A device of -1 writes no device list; any other value writes a list with that one device ID.
    void WriteSetup(const wxString& kunde, const wxString& serNo, int device = -1)
    {
        TSetupFile setup;
        setup.m_SetupData.SetLgrSerNo(serNo);
        if (device != -1) {
            setup.m_SetupData.SetAnzDev(1);
            setup.m_SetupData.SetDevID(0, device);
        }
        // Being an ASSERT in a void helper, a failed store leaves only this helper; the test
        // itself goes on.
        ASSERT_TRUE(setup.Store(KundeDir(kunde) + "/Setup.xml"));
    }
    // Monthly files of the one device model, records of zero values.
    void WriteMonths(const wxString& kunde, int count)
    {
        // Each file written here is one zero block of 18 bytes followed by three 18-byte records,
        // 72 bytes in all; with count 3 the files are U201201.log, U201202.log and U201203.log.
        const wxString folder = GetKundeLogDir(m_DataDir, kunde, 0);
        wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        for (int month = 1; month <= count; ++month) {
            std::vector<uint8_t> bytes(18, 0);
            for (int k = 0; k < 3; ++k) {
                std::vector<uint8_t> record(18, 0);
                record[0] = uint8_t(1 + k);
                record[1] = 12;
                bytes.insert(bytes.end(), record.begin(), record.end());
            }
            WriteBytes(wxString::Format("%s/U2012%02d.log", folder, month), bytes);
        }
    }
    void SetAktuell(const wxString& name)
    {
        // The customer settings are copied, the current name changed, and the copy written back,
        // so all other fields stay as they were.
        TKundenCfgData k = m_App.m_CfgMain.GetKundenCfg();
        k.m_Aktuell = name;
        m_App.m_CfgMain.SetKundenCfg(k);
    }
    bool Start()
    {
        m_pFrame = new CMainFrame(m_App);
        // A frame whose Create fails is deleted directly, since it was never shown, and the
        // pointer is cleared so the destructor does not Destroy it again.
        if (!m_pFrame->Create()) {
            delete m_pFrame;
            m_pFrame = nullptr;
            return false;
        }
        // Show, Raise and the event run let the frame be mapped and in front before any simulated
        // key is sent to it.
        m_pFrame->Show();
        m_pFrame->Raise();
        RunEvents(300);
        return true;
    }
    // A key on the main window, as the user presses it.
    void PressOnFrame(int key, int modifiers)
    {
        wxUIActionSimulator sim;
        // The pointer is placed inside the notebook, so the simulated key goes to the main window.
        sim.MouseMove(m_pFrame->GetNotebook()->GetScreenRect().GetPosition() + wxPoint(50, 80));
        RunEvents(50);
        sim.Char(key, modifiers);
        RunEvents(300);
    }

    // m_Dir comes first: m_Bases is made from it, and the folder has to outlive every member that
    // uses it.
    TTempDir m_Dir;
    TCfgBasesScope m_Bases;
    CScriptedInteraction m_Ui;
    TInteractionScope m_Scope;
    wxString m_DataDir;
    TDabrelAppData m_App;
    CMainFrame* m_pFrame = nullptr;
};

} // namespace

TEST_F(KundenDlg, AddChecksTheNameAndMakesTheFolder)
{
    // A data folder with no customer folders at all.
    TTempDir empty; // no "Merikon" yet
    TKundenCfgData preset;
    // The copy source is preset in lower case, while the folder is named "Meier".
    preset.m_CopyKunde = "meier";
    {
        CKundenAddDlg dlg(nullptr, m_DataDir, preset);
        // The copy choice stays disabled until the copy box is ticked.
        EXPECT_FALSE(dlg.GetChoice()->IsEnabled());
        EXPECT_EQ(dlg.GetChoice()->GetStringSelection(), "Meier"); // found without regard to case
        EXPECT_EQ(dlg.GetChoice()->GetString(0), "eigene Daten");
        TModalDriver driver([&](wxDialog*) {
            // OK stays disabled while the name field is empty.
            EXPECT_FALSE(Enabled(&dlg, wxID_OK));
            // "meier" clashes with the folder "Meier" regardless of case: message 44, and the
            // dialog stays open.
            TypeInto(dlg.GetNameCtrl(), "meier");
            EXPECT_TRUE(Enabled(&dlg, wxID_OK));
            ClickOn(dlg.FindWindow(wxID_OK));
            // A name ending in a dot raises the second message, 43, and the dialog is still modal
            // after it.
            TypeInto(dlg.GetNameCtrl(), "Neu.");
            ClickOn(dlg.FindWindow(wxID_OK));
            EXPECT_TRUE(dlg.IsModal());
            TypeInto(dlg.GetNameCtrl(), "Neu Kunde");
            // Ticking the copy box enables the choice, which lets the copy source move from Meier
            // to Anna.
            ClickOn(dlg.GetCopyCtrl());
            EXPECT_TRUE(dlg.GetChoice()->IsEnabled());
            Pick(dlg.GetChoice(), "Anna");
            ClickOn(dlg.FindWindow(wxID_OK));
        });
        ASSERT_EQ(dlg.ShowModal(), wxID_OK);
        EXPECT_EQ(m_Ui.ShownNumbers(), (std::vector<int>{44, 43}));
        EXPECT_EQ(m_Ui.Shown()[0].text, "Der Kunde \"meier\" existiert bereits.");
        EXPECT_EQ(dlg.GetKundenCfg().m_Aktuell, "Neu Kunde");
        EXPECT_TRUE(dlg.GetKundenCfg().m_bCopySetup);
        EXPECT_EQ(dlg.GetKundenCfg().m_CopyKunde, "Anna");
        // The add dialog makes the customer's folder itself, unlike the rename dialog below.
        EXPECT_TRUE(wxDirExists(KundeDir("Neu Kunde")));
    }
    {
        CKundenAddDlg dlg(nullptr, empty.Path(), preset);
        // In the empty data folder only the own-data entry is offered.
        EXPECT_EQ(dlg.GetChoice()->GetCount(), 1u);
        TModalDriver driver([&](wxDialog*) {
            TypeInto(dlg.GetNameCtrl(), "Erster");
            ClickOn(dlg.FindWindow(wxID_OK));
        });
        ASSERT_EQ(dlg.ShowModal(), wxID_OK);
        // The new customer's folder is made under a "Merikon" folder inside the data folder given
        // to the dialog.
        EXPECT_TRUE(wxDirExists(empty.File("Merikon/Erster")));
    }
}

TEST_F(KundenDlg, RenameNeedsAnotherName)
{
    CKundenRenameDlg dlg(nullptr, m_DataDir, "Meier");
    TModalDriver driver([&](wxDialog*) {
        // OK is disabled both for the empty field and for the old name in another letter case.
        EXPECT_FALSE(Enabled(&dlg, wxID_OK));
        TypeInto(dlg.GetNameCtrl(), "MEIER");
        EXPECT_FALSE(Enabled(&dlg, wxID_OK));
        // "anna" clashes with the existing "Anna": message 47 is shown and the dialog stays modal.
        TypeInto(dlg.GetNameCtrl(), "anna");
        ClickOn(dlg.FindWindow(wxID_OK));
        EXPECT_TRUE(dlg.IsModal());
        TypeInto(dlg.GetNameCtrl(), "Maier");
        EXPECT_TRUE(Enabled(&dlg, wxID_OK));
        ClickOn(dlg.FindWindow(wxID_OK));
    });
    ASSERT_EQ(dlg.ShowModal(), wxID_OK);
    EXPECT_EQ(m_Ui.ShownNumbers(), std::vector<int>{47});
    EXPECT_EQ(dlg.GetNewName(), "Maier");
    // Renaming is the caller's.
    EXPECT_TRUE(wxDirExists(KundeDir("Meier")));
}

TEST_F(KundenDlg, ManageRenamesAndDeletes)
{
    TKundenCfgData kunden;
    // Meier is the open customer; Anna is the copy source and appears twice in the autostart list.
    kunden.m_Aktuell = "Meier";
    kunden.m_bCopySetup = true;
    kunden.m_CopyKunde = "Anna";
    TAutostartCfgData autostart;
    for (const char* name : {"Anna", "Bert", "Anna"})
        autostart.m_Kunden.Add(name);
    // Message 51 is answered with yes, so the deletion further down goes ahead.
    m_Ui.AnswerFor(51, wxYES);
    CKundenAdminDlg dlg(nullptr, m_DataDir, kunden, autostart);
    wxListBox* list = dlg.GetList();
    EXPECT_EQ(list->GetStringSelection(), "Meier");
    // The callback runs for the manage dialog and again for the rename dialog it opens; that
    // branch types the new name and confirms it.
    TModalDriver driver([&](wxDialog* shown) {
        if (auto* rename = dynamic_cast<CKundenRenameDlg*>(shown)) {
            TypeInto(rename->GetNameCtrl(), "Anne");
            ClickOn(rename->FindWindow(wxID_OK));
            return;
        }
        // The open customer is refused.
        ClickOn(dlg.FindWindow(ID_KUNDE_DELETE));
        ClickOn(dlg.FindWindow(ID_KUNDE_RENAME));
        EXPECT_EQ(m_Ui.ShownNumbers(), (std::vector<int>{50, 48}));
        // Up to "Anna" with the keyboard, rename it.
        ClickOn(list, 0.5);
        list->SetFocus();
        // Home selects the first list entry, Anna.
        PressKeys(WXK_HOME, 1);
        ASSERT_EQ(list->GetStringSelection(), "Anna");
        ClickOn(dlg.FindWindow(ID_KUNDE_RENAME));
        // Waited for, because the rename runs as a nested modal dialog first and only then updates
        // the list.
        EXPECT_TRUE(WaitFor([&] { return list->GetStringSelection() == "Anne"; }, 3000));
        // Then delete it: the entry after it is selected.
        ClickOn(dlg.FindWindow(ID_KUNDE_DELETE));
        EXPECT_EQ(list->GetStringSelection(), "Bert");
        ClickOn(dlg.FindWindow(wxID_CLOSE));
    });
    dlg.ShowModal();
    EXPECT_FALSE(wxDirExists(KundeDir("Anna")));
    EXPECT_FALSE(wxDirExists(KundeDir("Anne")));
    EXPECT_EQ(list->GetCount(), 2u);
    // Renamed, then deleted: the copy source is gone, one autostart entry moved and went.
    EXPECT_FALSE(kunden.m_bCopySetup);
    EXPECT_EQ(kunden.m_CopyKunde, "");
    EXPECT_EQ(kunden.m_Aktuell, "Meier");
    const wxString rest[] = {"Bert", "Anna"};
    EXPECT_EQ(autostart.m_Kunden, wxArrayString(WXSIZEOF(rest), rest));
    // Message 51 comes from the deletion and is appended after the two refusals.
    EXPECT_EQ(m_Ui.ShownNumbers(), (std::vector<int>{50, 48, 51}));
}

TEST_F(KundenDlg, CustomerOfAnotherProgramIsNeitherRenamedNorDeleted)
{
    WriteSetup("Bert", "1");
    auto holder = HoldLock(KundeDir("Bert"));
    // WaitReady gives "locked" once the child has printed its READY line, so the lock is held from
    // here on.
    ASSERT_EQ(holder->WaitReady(), "locked");
    TKundenCfgData kunden;
    TAutostartCfgData autostart;
    // Bert is put into the autostart list so that the refused operations can be checked to leave
    // it alone.
    autostart.m_Kunden.Add("Bert");
    m_Ui.AnswerFor(51, wxYES);
    CKundenAdminDlg dlg(nullptr, m_DataDir, kunden, autostart);
    wxListBox* list = dlg.GetList();
    // With no open customer nothing is selected, and delete stays disabled until a selection is
    // made.
    EXPECT_EQ(list->GetSelection(), wxNOT_FOUND);
    EXPECT_FALSE(Enabled(&dlg, ID_KUNDE_DELETE));
    TModalDriver driver([&](wxDialog* shown) {
        if (auto* rename = dynamic_cast<CKundenRenameDlg*>(shown)) {
            TypeInto(rename->GetNameCtrl(), "Berta");
            ClickOn(rename->FindWindow(wxID_OK));
            return;
        }
        ClickOn(list, 0.5);
        list->SetFocus();
        PressKeys(WXK_HOME, 1);
        // Home, then Down: Bert is the second entry.
        PressKeys(WXK_DOWN, 1);
        ASSERT_EQ(list->GetStringSelection(), "Bert");
        EXPECT_TRUE(Enabled(&dlg, ID_KUNDE_DELETE));
        // The deletion first asks 51 (answered yes) and is then refused with 166; rename opens its
        // dialog (the branch above types "Berta") and is refused afterwards with 165.
        ClickOn(dlg.FindWindow(ID_KUNDE_DELETE));
        ClickOn(dlg.FindWindow(ID_KUNDE_RENAME));
        // The wait's result is not checked; the count of messages is checked after the dialog
        // ends.
        WaitFor([&] { return m_Ui.Shown().size() >= 3; }, 3000);
        dlg.EndModal(wxID_CLOSE);
    });
    dlg.ShowModal();
    EXPECT_EQ(m_Ui.ShownNumbers(), (std::vector<int>{51, 166, 165}));
    const wxString locked = "Kunde 'Bert' ist zum Bearbeiten durch 'Kollege' gesperrt.";
    // The refusal texts carry the holder's name, read from the lock file written by the child.
    EXPECT_EQ(m_Ui.Shown()[1].text, locked + "\nDer Kunde wurde nicht gel\xC3\xB6scht.");
    EXPECT_EQ(m_Ui.Shown()[2].text.BeforeFirst('\n'), locked);
    // Nothing changed: the folder with its files, the list and the records.
    EXPECT_TRUE(wxFileExists(KundeDir("Bert") + "/Setup.xml"));
    EXPECT_FALSE(wxDirExists(KundeDir("Berta")));
    EXPECT_EQ(list->GetCount(), 3u);
    EXPECT_EQ(autostart.m_Kunden, wxArrayString(1, wxString("Bert")));
}

TEST_F(KundenDlg, ConversionDialogConvertsAndReports)
{
    // LogX is removed; the converted files are then looked for under each customer's LogX folder.
    wxFileName::Rmdir(m_DataDir + "/LogX");
    WriteSetup("", "1", Finch);
    WriteMonths("", 3);
    WriteSetup("Bert", "2", Finch);
    WriteMonths("Bert", 1);
    // Meier's Setup.xml is a single byte, so loading it fails; Anna has no setup at all.
    WriteBytes(KundeDir("Meier") + "/Setup.xml", {'x'});
    std::vector<wxString> counters;
    wxString lastKunde;
    {
        CLogFileOldConvertDlg dlg(nullptr, m_DataDir, nullptr);
        // With no end pause the dialog closes as soon as the conversion is done.
        dlg.m_EndPauseMs = 0;
        EXPECT_EQ(dlg.GetTitle(), "Dabrel - Datenkonvertierung");
        EXPECT_FALSE(dlg.HasFlag(wxCLOSE_BOX));
        // The callback does nothing: the dialog runs its conversion and ends with wxID_OK by
        // itself.
        TModalDriver driver([&](wxDialog*) {});
        ASSERT_EQ(dlg.ShowModal(), wxID_OK);
        // The label is read inside the block, while the dialog still exists.
        lastKunde = dlg.GetKundeText()->GetLabel();
    }
    // Four customers are counted, the own data and the three folders, with Meier last.
    EXPECT_EQ(lastKunde, "Kunde (4 von 4): Meier");
    for (const char* kunde : {"", "Bert"}) {
        SCOPED_TRACE(kunde);
        EXPECT_TRUE(wxFileExists(GetKundeLogXDir(m_DataDir, kunde) + "/2012/D2012-01-01.log"));
    }
    // Only the own data had three month files, so only it gets the March file.
    EXPECT_TRUE(wxFileExists(GetKundeLogXDir(m_DataDir, "") + "/2012/D2012-03-03.log"));
    // The single report, 94, names Meier's setup failure.
    EXPECT_EQ(m_Ui.ShownNumbers(), std::vector<int>{94});
    EXPECT_EQ(m_Ui.Shown()[0].text, wxString::FromUTF8("Es konnten nicht alle Daten konvertiert werden.\n\n"
                                                       "Meier:\n- Fehler beim Laden der Setupdatei."));
}

// "Konvertieren..." on a customer without old data says so instead of asking.
TEST_F(KundenDlg, ConvertingACustomerWithoutOldDataSaysSo)
{
    TKundenCfgData kunden;
    kunden.m_Aktuell = "";
    TAutostartCfgData autostart;
    // Meier has a setup with one device but no month files, so there is no old data to convert.
    WriteSetup("Meier", "1", Finch);
    CKundenAdminDlg dlg(nullptr, m_DataDir, kunden, autostart);
    wxListBox* list = dlg.GetList();
    int converting = 0;
    TModalDriver driver([&](wxDialog* shown) {
        // Any other dialog, such as a conversion dialog, is counted and cancelled; none is
        // expected.
        if (shown != &dlg) {
            ++converting;
            shown->EndModal(wxID_CANCEL);
            return;
        }
        // A programmatic selection sends no wxEVT_LISTBOX in wxWidgets, so the event is built and
        // processed by hand to update the buttons.
        ASSERT_TRUE(list->SetStringSelection("Meier"));
        wxCommandEvent picked(wxEVT_LISTBOX, list->GetId());
        picked.SetEventObject(list);
        picked.SetInt(list->GetSelection());
        list->GetEventHandler()->ProcessEvent(picked);
        ASSERT_TRUE(dlg.FindWindow(ID_KUNDE_CONVERT)->IsEnabled());
        ClickOn(dlg.FindWindow(ID_KUNDE_CONVERT));
        EXPECT_EQ(m_Ui.ShownNumbers(), std::vector<int>{172});
        // With old data it asks, as before.
        WriteMonths("Meier", 1);
        // With old data, question 93 is asked; cancel keeps the conversion dialog from opening.
        m_Ui.AnswerFor(93, wxCANCEL);
        ClickOn(dlg.FindWindow(ID_KUNDE_CONVERT));
        EXPECT_EQ(m_Ui.ShownNumbers(), (std::vector<int>{172, 93}));
        ClickOn(dlg.FindWindow(wxID_CLOSE));
    });
    dlg.ShowModal();
    EXPECT_EQ(converting, 0);
    ASSERT_FALSE(m_Ui.Shown().empty());
    EXPECT_EQ(m_Ui.Shown()[0].text,
              wxString::FromUTF8("Für den Kunden \"Meier\" gibt es keine Daten im älteren Format: Es ist nichts zu "
                                 "konvertieren."));
}

TEST_F(KundenDlg, StartupCheckConvertsThroughTheDialog)
{
    // The program's own registration of the dialog answers the check's question.
    CWxInteraction wx;
    RegisterConvertDialog(wx);
    wxFileName::Rmdir(m_DataDir + "/LogX");
    WriteSetup("", "1", Finch);
    WriteMonths("", 1);
    m_Ui.QueueAnswer(wxOK);
    // Records messages as the scripted interaction does, but hands questions to the real wx
    // interaction, where the registered dialog answers them.
    struct TForward : CScriptedInteraction {
        CWxInteraction* m_pWx;
        bool Ask(CQuestion& q, wxWindow* parent) override { return m_pWx->Ask(q, parent); }
    } ui;
    ui.m_pWx = &wx;
    TInteractionScope scope(ui);
    TModalDriver driver([&](wxDialog*) {});
    // The check finds the own data's month file, shows 95 and converts it through the dialog.
    EXPECT_TRUE(OldDataStartupCheck(m_DataDir, false));
    EXPECT_EQ(ui.ShownNumbers(), std::vector<int>{95});
    EXPECT_TRUE(wxFileExists(GetKundeLogXDir(m_DataDir, "") + "/2012/D2012-01-01.log"));
}

TEST_F(KundenDlg, NewOpenAndManageThroughTheMainWindow)
{
    WriteSetup("Meier", "4711");
    SetAktuell("Bert");
    ASSERT_TRUE(Start());
    TNotiz note;
    note.m_Datum = TDatum(1, 3, 2024);
    note.m_Text = "Bert's";
    // The note is added only to the frame's notes in memory, while Bert is open.
    m_pFrame->m_Notizen.Add(note);

    // Ctrl+N: a new customer with Meier's settings; the wizard that follows is cancelled.
    int wizards = 0;
    // Declared before the driver, whose callback calls it by reference; each step below assigns
    // its own handling, while the setup wizard is always cancelled.
    std::function<void(wxDialog*)> drive;
    TModalDriver driver([&](wxDialog* shown) {
        if (dynamic_cast<CSetupDlg*>(shown)) {
            ++wizards;
            shown->EndModal(wxID_CANCEL);
            return;
        }
        drive(shown);
    });
    drive = [&](wxDialog* shown) {
        auto* dlg = dynamic_cast<CKundenAddDlg*>(shown);
        ASSERT_TRUE(dlg);
        TypeInto(dlg->GetNameCtrl(), "Kopie");
        if (!dlg->GetCopyCtrl()->GetValue())
            ClickOn(dlg->GetCopyCtrl());
        Pick(dlg->GetChoice(), "Meier");
        ClickOn(dlg->FindWindow(wxID_OK));
    };
    PressOnFrame('N', wxMOD_CONTROL);
    ASSERT_TRUE(WaitFor([&] { return wizards == 1; }));
    EXPECT_EQ(m_App.m_CfgMain.GetKundenCfg().m_Aktuell, "Kopie");
    // The new customer carries Meier's logger serial number, so the setup was copied.
    EXPECT_EQ(m_pFrame->m_SetupFile.m_SetupData.GetLgrSerNo(), "4711");
    EXPECT_EQ(m_pFrame->GetTitle(), "Dabrel - Kopie");
    EXPECT_EQ(m_pFrame->m_Notizen.GetAnzNotizen(), 0);
    // Bert's note was stored in Bert's folder on the way.
    EXPECT_TRUE(wxFileExists(KundeDir("Bert") + "/Notes.log"));

    // Without copying: the defaults, no notes of the customer before.
    m_pFrame->m_Notizen.Add(note);
    drive = [&](wxDialog* shown) {
        auto* dlg = dynamic_cast<CKundenAddDlg*>(shown);
        ASSERT_TRUE(dlg);
        EXPECT_TRUE(dlg->GetCopyCtrl()->GetValue()); // the choice was remembered
        ClickOn(dlg->GetCopyCtrl());
        TypeInto(dlg->GetNameCtrl(), "Leer");
        ClickOn(dlg->FindWindow(wxID_OK));
    };
    PressOnFrame('N', wxMOD_CONTROL);
    ASSERT_TRUE(WaitFor([&] { return wizards == 2; }));
    EXPECT_EQ(m_App.m_CfgMain.GetKundenCfg().m_Aktuell, "Leer");
    // Without copying, the serial number is that of a freshly made setup file.
    EXPECT_EQ(m_pFrame->m_SetupFile.m_SetupData.GetLgrSerNo(), TSetupFile().m_SetupData.GetLgrSerNo());
    EXPECT_TRUE(wxFileExists(KundeDir("Leer") + "/Setup.xml"));
    EXPECT_FALSE(wxFileExists(KundeDir("Leer") + "/Notes.log"));
    EXPECT_EQ(m_pFrame->m_Notizen.GetAnzNotizen(), 0);
    // The unticked copy box is kept in the program's settings.
    EXPECT_FALSE(m_App.m_CfgMain.GetKundenCfg().m_bCopySetup);

    // Ctrl+O: Meier is opened; choosing the open one again does nothing.
    drive = [&](wxDialog* shown) {
        auto* dlg = dynamic_cast<CKundenOpenDlg*>(shown);
        ASSERT_TRUE(dlg);
        // The open dialog preselects the current customer, Leer.
        EXPECT_EQ(dlg->GetChoice()->GetStringSelection(), "Leer");
        Pick(dlg->GetChoice(), "Meier");
        ClickOn(dlg->FindWindow(wxID_OK));
    };
    PressOnFrame('O', wxMOD_CONTROL);
    ASSERT_TRUE(WaitFor([&] { return m_App.m_CfgMain.GetKundenCfg().m_Aktuell == "Meier"; }));
    EXPECT_EQ(m_pFrame->GetTitle(), "Dabrel - Meier");
    auto* page = dynamic_cast<CPlaceholderPage*>(m_pFrame->GetNotebook()->GetPage(0));
    ASSERT_TRUE(page);
    // Opening the customer who is already open applies nothing more to the pages, so the count
    // stays as it was.
    const size_t applied = page->m_Applied.size();
    drive = [&](wxDialog* shown) { ClickOn(shown->FindWindow(wxID_OK)); };
    PressOnFrame('O', wxMOD_CONTROL);
    EXPECT_EQ(page->m_Applied.size(), applied);

    // Manage: deleting Anna updates the program's records.
    TAutostartCfgData autostart;
    autostart.m_Kunden.Add("Anna");
    m_App.m_CfgMain.SetAutostartCfg(autostart);
    // Yes to 51, so Anna is deleted through the dialog.
    m_Ui.AnswerFor(51, wxYES);
    drive = [&](wxDialog* shown) {
        auto* dlg = dynamic_cast<CKundenAdminDlg*>(shown);
        ASSERT_TRUE(dlg);
        // With the focus on the list, Home selects its first entry, Anna.
        dlg->GetList()->SetFocus();
        PressKeys(WXK_HOME, 1);
        ClickOn(dlg->FindWindow(ID_KUNDE_DELETE));
        ClickOn(dlg->FindWindow(wxID_CLOSE));
    };
    wxCommandEvent manage(wxEVT_MENU, ID_KUNDEN_VERW);
    // ProcessEvent runs the menu handler directly, so the manage dialog has closed before the next
    // line runs.
    m_pFrame->GetEventHandler()->ProcessEvent(manage);
    EXPECT_FALSE(wxDirExists(KundeDir("Anna")));
    EXPECT_TRUE(m_App.m_CfgMain.GetAutostartCfg().m_Kunden.empty());
    // After the dialog, the page's last auto-refresh call switched the refresh back on.
    EXPECT_TRUE(page->m_AutoRefreshCalls.back());
}

TEST_F(KundenDlg, NewerFormatAtStartOffersTheCustomerChoice)
{
    const std::string tooNew =
        "<?xml version=\"1.0\"?><Dabrel_Setup format=\"4\"><File AnzFileDev=\"5\"/></Dabrel_Setup>";
    // Bert's Setup.xml is replaced by this XML text while Bert is the current customer.
    WriteBytes(KundeDir("Bert") + "/Setup.xml", std::vector<uint8_t>(tooNew.begin(), tooNew.end()));
    WriteSetup("Meier", "4711");
    SetAktuell("Bert");
    // Question 10 is answered yes, after which the open dialog appears with Bert preselected.
    m_Ui.AnswerFor(10, wxYES);
    TModalDriver driver([&](wxDialog* shown) {
        auto* dlg = dynamic_cast<CKundenOpenDlg*>(shown);
        ASSERT_TRUE(dlg);
        EXPECT_EQ(dlg->GetChoice()->GetStringSelection(), "Bert");
        Pick(dlg->GetChoice(), "Meier");
        ClickOn(dlg->FindWindow(wxID_OK));
    });
    // The driver is set up first because the open dialog comes up inside Start.
    ASSERT_TRUE(Start());
    EXPECT_EQ(m_Ui.ShownNumbers(), std::vector<int>{10});
    EXPECT_EQ(m_App.m_CfgMain.GetKundenCfg().m_Aktuell, "Meier");
    EXPECT_EQ(m_pFrame->m_SetupFile.m_SetupData.GetLgrSerNo(), "4711");
}

// French, where the toolkit's sorting puts "Demo" before " mes données": the own
// data stays first without a blank, the customers follow without regard to case, and
// a folder named like the own data's label is a customer of its own. One dialog per
// test: the screen of a second one is not grabbed.
class KundenDlgFrench : public KundenDlg {
protected:
    KundenDlgFrench()
    {
        // Adds Demo, a lower-case anna beside Anna, and a folder named like the own data's label.
        for (const wxString& name : {wxString("Demo"), wxString("anna"), m_Own})
            wxFileName::Mkdir(KundeDir(name), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    }
    void SetUp() override
    {
        // An ASSERT in SetUp stops the test before its body when the French locale or catalog is
        // missing.
        ASSERT_TRUE(m_Locale.IsOk());
        ASSERT_TRUE(m_Catalog.IsLoaded());
    }
    static std::vector<wxString> ItemsOf(const wxItemContainerImmutable* items)
    {
        std::vector<wxString> texts;
        for (unsigned i = 0; i < items->GetCount(); ++i)
            texts.push_back(items->GetString(i));
        return texts;
    }

    // The label written as UTF-8 bytes so the é does not depend on the source file's encoding.
    const wxString m_Own = wxString::FromUTF8("mes donn\xC3\xA9" "es");
    // Declared after m_Own, so the locale and catalog are built after it; the constructor body
    // that uses m_Own runs after all three.
    TLocaleScope m_Locale{"fr_FR.UTF-8"};
    TRealCatalog m_Catalog{"fr"};
};

TEST_F(KundenDlgFrench, ChoicesScreenshot)
{
    {
        // The fault this guards against: here the toolkit's own sorting ignores the blank.
        wxDialog probe(nullptr, wxID_ANY, "");
        auto* sorted = new wxChoice(&probe, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, wxCB_SORT);
        sorted->Append(" " + m_Own);
        sorted->Append("Demo");
        EXPECT_EQ(sorted->GetString(0), "Demo");
    }
    {
        CKundenOpenDlg dlg(nullptr, m_DataDir, "");
        // The own data is first, then the customers without regard to case, and the folder named
        // like the label last as a customer of its own.
        EXPECT_EQ(ItemsOf(dlg.GetChoice()),
                  (std::vector<wxString>{m_Own, "Anna", "anna", "Bert", "Demo", "Meier", m_Own}));
        // With an empty current customer, the own data is selected.
        EXPECT_EQ(dlg.GetChoice()->GetSelection(), 0);
        TModalDriver driver([&](wxDialog*) {
            EXPECT_TRUE(WaitSettled(&dlg));
            EXPECT_TRUE(WaitPainted(&dlg));
            EXPECT_FALSE(SaveScreenshot("kundenopendlg-fr", &dlg).empty());
            // Index 6 is the folder named like the label, and index 4 is Demo.
            PickChoice(dlg.GetChoice(), 6);
            EXPECT_EQ(dlg.GetKunde(), m_Own); // the folder, not the own data
            PickChoice(dlg.GetChoice(), 4);
            ClickOn(dlg.FindWindow(wxID_OK));
        });
        ASSERT_EQ(dlg.ShowModal(), wxID_OK);
        EXPECT_EQ(dlg.GetKunde(), "Demo");
    }
    // The copy source: the folder named like the label by its name, a name in other
    // letter case as the first such folder, the own data by the empty name, also when
    // the dialog ends without a pick.
    TKundenCfgData preset;
    preset.m_bCopySetup = true;
    int added = 0;
    // Three presets: the folder named like the label, "ANNA", which maps to the first matching
    // folder "Anna", and the empty name, which stays empty.
    for (const wxString& copy : {m_Own, wxString("ANNA"), wxString()}) {
        preset.m_CopyKunde = copy;
        CKundenAddDlg dlg(nullptr, m_DataDir, preset);
        TModalDriver driver([&](wxDialog*) {
            TypeInto(dlg.GetNameCtrl(), wxString::Format("Neu %d", ++added));
            ClickOn(dlg.FindWindow(wxID_OK));
        });
        ASSERT_EQ(dlg.ShowModal(), wxID_OK);
        EXPECT_EQ(dlg.GetKundenCfg().m_CopyKunde, copy == "ANNA" ? wxString("Anna") : copy);
    }
}

TEST_F(KundenDlgFrench, ManageListScreenshot)
{
    TKundenCfgData kunden;
    kunden.m_Aktuell = "anna";
    TAutostartCfgData autostart;
    CKundenAdminDlg dlg(nullptr, m_DataDir, kunden, autostart);
    wxListBox* list = dlg.GetList();
    // The list is not sorted by the toolkit, and still comes out in the order checked next.
    EXPECT_FALSE(list->HasFlag(wxLB_SORT));
    EXPECT_EQ(ItemsOf(list), (std::vector<wxString>{"Anna", "anna", "Bert", "Demo", "Meier", m_Own}));
    EXPECT_EQ(list->GetSelection(), 1); // the exact spelling, not "Anna"
    // A renamed customer takes its place in the order.
    TModalDriver driver([&](wxDialog* shown) {
        if (auto* rename = dynamic_cast<CKundenRenameDlg*>(shown)) {
            TypeInto(rename->GetNameCtrl(), "Zoe");
            ClickOn(rename->FindWindow(wxID_OK));
            return;
        }
        // Demo is renamed to Zoe and moves from index 3 to the end, index 5.
        list->SetSelection(3); // Demo
        ClickOn(dlg.FindWindow(ID_KUNDE_RENAME));
        // The wait's result is not checked; the list order after the dialog is.
        WaitFor([&] { return list->GetStringSelection() == "Zoe"; }, 3000);
        EXPECT_TRUE(WaitSettled(&dlg));
        EXPECT_TRUE(WaitPainted(&dlg));
        EXPECT_FALSE(SaveScreenshot("kundenadmindlg-fr", &dlg).empty());
        dlg.EndModal(wxID_CLOSE);
    });
    dlg.ShowModal();
    EXPECT_EQ(ItemsOf(list), (std::vector<wxString>{"Anna", "anna", "Bert", "Meier", m_Own, "Zoe"}));
    EXPECT_EQ(list->GetSelection(), 5);
    EXPECT_TRUE(wxDirExists(KundeDir("Zoe")));
}

// Screenshots of the four customer dialogs, one per run (each on a screen of its own).
class KundenDlgScreenshot : public KundenDlg, public ::testing::WithParamInterface<int> {};

TEST_P(KundenDlgScreenshot, Dialog)
{
    TKundenCfgData kunden;
    kunden.m_Aktuell = "Meier";
    kunden.m_bCopySetup = true;
    kunden.m_CopyKunde = "Anna";
    TAutostartCfgData autostart;
    struct TShot {
        const char* name;
        std::function<wxDialog*()> make;
    } shots[] = {
        {"kundenopendlg", [&] { return new CKundenOpenDlg(nullptr, m_DataDir, "Meier"); }},
        {"kundenadddlg", [&] { return new CKundenAddDlg(nullptr, m_DataDir, kunden); }},
        {"kundenrenamedlg", [&] { return new CKundenRenameDlg(nullptr, m_DataDir, "Meier"); }},
        {"kundenadmindlg", [&] { return new CKundenAdminDlg(nullptr, m_DataDir, kunden, autostart); }},
    };
    // The parameter picks one of the four dialogs, so each run shows only one dialog.
    const TShot& shot = shots[GetParam()];
    wxDialog* dlg = shot.make();
    TModalDriver driver([&](wxDialog* shown) {
        // The add dialog gets a name typed in before the screenshot is taken.
        if (auto* add = dynamic_cast<CKundenAddDlg*>(shown))
            TypeInto(add->GetNameCtrl(), "Schulz");
        RunEvents(300);
        EXPECT_FALSE(SaveScreenshot(shot.name, shown).empty());
        shown->EndModal(wxID_CANCEL);
    });
    dlg->ShowModal();
    // The dialog was made with new, so it is destroyed, and the event run lets that happen.
    dlg->Destroy();
    RunEvents(50);
}

// One run for each of the four entries of the shots table.
INSTANTIATE_TEST_SUITE_P(Dialogs, KundenDlgScreenshot, ::testing::Values(0, 1, 2, 3));

TEST_F(KundenDlg, ConversionScreenshot)
{
    // The conversion dialog as it finishes, with a failure to report.
    wxFileName::Rmdir(m_DataDir + "/LogX");
    WriteSetup("", "1", Finch);
    WriteMonths("", 3);
    // A broken Meier setup, so the dialog has a failure to report at its end.
    WriteBytes(KundeDir("Meier") + "/Setup.xml", {'x'});
    CLogFileOldConvertDlg dlg(nullptr, m_DataDir, nullptr);
    dlg.m_EndPauseMs = 0;
    struct TShotAtReport : CScriptedInteraction {
        std::function<void()> m_Before;
        // Every message first runs m_Before, so the screen is grabbed while the dialog is still
        // up, just before report 94 is recorded.
        int Message(int number, const wxString& text, long style, wxWindow* parent) override
        {
            if (m_Before)
                m_Before();
            return CScriptedInteraction::Message(number, text, style, parent);
        }
    } ui;
    wxImage shot;
    wxRect status, overall;
    ui.m_Before = [&] {
        EXPECT_TRUE(WaitSettled(&dlg, {dlg.GetStatusGauge(), dlg.GetOverallGauge()}));
        EXPECT_TRUE(WaitPainted(&dlg));
        // Checked from the picture itself: a test running beside may write a file of that name.
        shot = GrabScreen(&dlg).ConvertToImage();
        ASSERT_FALSE(SaveScreenshot("logfileoldconvertdlg", shot).empty());
        // The gauge rectangles are made relative to the dialog so that they index into the grabbed
        // image.
        const wxPoint origin = dlg.GetScreenRect().GetPosition();
        status = dlg.GetStatusGauge()->GetScreenRect();
        status.Offset(-origin);
        overall = dlg.GetOverallGauge()->GetScreenRect();
        overall.Offset(-origin);
    };
    TInteractionScope scope(ui);
    // No driver: its calls run inside a yield, where the picture could not be redrawn.
    ASSERT_EQ(dlg.ShowModal(), wxID_OK);
    EXPECT_EQ(ui.ShownNumbers(), std::vector<int>{94});
    // Both gauges are filled to their right ends: the pixel there (the bar lies at
    // the gauge's foot) has the fill's colour, not the grey of the empty trough. The
    // customer gauge's last value was set while no event loop ran.
    ASSERT_TRUE(shot.IsOk());
    // Looks two pixels above the gauge's foot, six pixels in from its right end; the pixel just
    // left of the gauge must be grey, and the cell counts as filled when blue exceeds red by more
    // than 60, e.g. red 50 with blue 200 passes, while 200 with 200 does not.
    const auto filled = [&](const wxRect& r) {
        const int y = r.GetBottom() - 2;
        const int x = r.GetRight() - 6;
        EXPECT_LT(std::abs(shot.GetBlue(r.x - 2, y) - shot.GetRed(r.x - 2, y)), 20); // the grey background
        return shot.GetBlue(x, y) > shot.GetRed(x, y) + 60;
    };
    EXPECT_TRUE(filled(status));
    EXPECT_TRUE(filled(overall));
}

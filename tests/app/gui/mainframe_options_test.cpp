// The export, print and options commands of the real main window under Xvfb, driven
// through its menus with real keys and clicks: CSV exports compared with the
// exporter's bytes, the diagram printed to a file, the language choice, the manual
// and the basic settings against real data folders and the HTTPS portal test server.
#include "mainframe.h"

#include "autostartcfgdlg.h"
#include "cfgbasestest.h"
#include "cfgdir.h"
#include "configlang.h"
#include "commtest.h"
#include "configportal.h"
#include "exportcsv.h"
#include "exportcsvdlg.h"
#include "grundeinstellungendlg.h"
#include "guitest.h"
#include "kunden.h"
#include "loggersim.h"
#include "manual.h"
#include "readout.h"
#include "scriptedinteraction.h"
#include "startup.h"
#include "testfiles.h"

#include <gtest/gtest.h>
#include <set>
#include <sys/stat.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/datectrl.h>
#include <wx/dcscreen.h>
#include <wx/menu.h>
#include <wx/dialog.h>
#include <wx/ffile.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/notebook.h>
#include <wx/prntbase.h>
#include <wx/statbmp.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

namespace {

// A Stork with two days of records a minute apart from 2024-03-30 23:58.
const char StorkScenario[] = "logger = stork\nmode = dl\ndevices = 128\ncounter.first = 500\ncounter.step = 6\n"
                             "clock = 2024-03-30 23:58:00\ndev1.ana = 9:215+1\nrecords = 20\n";

// The button with id among the dialog's own children.
wxWindow* DialogButton(wxWindow* dlg, int id)
{
    for (wxWindow* child : dlg->GetChildren())
        if (child->GetId() == id)
            return child;
    return nullptr;
}

bool NoDialogShown()
{
    for (wxWindow* w : wxTopLevelWindows)
        if (dynamic_cast<wxDialog*>(w) && w->IsShown())
            return false;
    return true;
}

void Keys(std::initializer_list<int> keys, int modifiers = wxMOD_NONE)
{
    wxUIActionSimulator sim;
    for (int key : keys) {
        sim.Char(key, modifiers);
        RunEvents(80);
    }
}

// In the desktop's save dialog: goes to the folder of path, types its name into the
// focused name field and accepts it.
void TypeFileName(wxFileDialog* fd, const wxString& path)
{
    const wxFileName name(path);
    fd->SetDirectory(name.GetPath());
    RunEvents(300);
    wxUIActionSimulator sim;
    sim.Char('a', wxMOD_CONTROL);
    RunEvents(100);
    sim.Text(name.GetFullName().utf8_str());
    RunEvents(300);
    sim.Char(WXK_RETURN);
}

// The real main window with its real pages, a configuration folder and a data folder
// whose own customer holds two day files of the simulator's Stork.
class MainFrameOptions : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const wxString& dir : {m_Dir.File("data/LogX"), m_Dir.File("out")})
            wxFileName::Mkdir(dir, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        m_pBases = std::make_unique<TCfgBasesScope>(TempCfgBases(m_Dir));
        m_App.m_CfgMain.SetDataDir(m_Dir.File("data"));
        m_App.m_LangID.SetLangId(wxLANGUAGE_GERMAN);
    }
    void TearDown() override
    {
        if (m_pFrame)
            m_pFrame->Destroy();
        wxTheApp->ProcessIdle();
    }

    void Start()
    {
        m_pFrame = new CMainFrame(m_App);
        ASSERT_TRUE(m_pFrame->Create());
        m_pFrame->Show();
        m_pFrame->Raise();
        RunEvents(300);
    }
    // The Stork's records read out into the own data's day files.
    void ReadOutStork(TLoggerSim& sim)
    {
        m_Setup = sim.Setup(TSetupData::lgrStork, true);
        m_Setup.SetLogMode(TSetupData::logDL);
        m_Setup.SetAnzDev(1);
        m_Setup.SetDevID(0, 128);
        m_Setup.SetLoggerResetMode(TSetupData::resetNiemals);
        wxArrayString msgs;
        CReadOut ro(nullptr, m_Dir.File("data"), true, &msgs);
        ASSERT_TRUE(ro.ReadOutLoggerToLogFile("", m_Setup, nullptr, nullptr)) << msgs.size();
        m_Dates = ro.m_WrittenDays;
        ASSERT_EQ(m_Dates.size(), 2u);
    }
    // Walks the menus with the keyboard: F10 opens "Datei", right moves on, down into
    // the menu; sub enters the submenu at its first item.
    void MenuWalk(int right, int down, bool sub = false, int subDown = 0)
    {
        wxUIActionSimulator sim;
        sim.MouseMove(m_pFrame->GetNotebook()->GetScreenRect().GetPosition() + wxPoint(50, 80));
        RunEvents(50);
        sim.Char(WXK_F10);
        RunEvents(200);
        for (int i = 0; i < right; ++i)
            Keys({WXK_RIGHT});
        for (int i = 0; i < down; ++i)
            Keys({WXK_DOWN});
        if (sub) {
            Keys({WXK_RIGHT});
            RunEvents(100);
        }
        for (int i = 0; i < subDown; ++i)
            Keys({WXK_DOWN});
        sim.Char(WXK_RETURN);
        RunEvents(200);
    }

    TTempDir m_Dir;
    std::unique_ptr<TCfgBasesScope> m_pBases;
    CScriptedInteraction m_Ui;
    TInteractionScope m_Scope{m_Ui};
    TTimeZoneScope m_Tz{"Europe/Berlin"};
    TDabrelAppData m_App;
    TSetupData m_Setup;
    std::vector<TDatum> m_Dates;
    CMainFrame* m_pFrame = nullptr;
};

} // namespace

TEST_F(MainFrameOptions, ExportOfADayRangeAndOfNotesThroughTheMenu)
{
    TLoggerSim sim(StorkScenario);
    ReadOutStork(sim);
    Start();
    m_pFrame->m_SetupFile.m_SetupData = m_Setup;
    m_pFrame->m_SetupFile.m_Bezeichnungen.Dev(0).SetBezAnalog(0, "Kessel; \"alt\"");
    const wxString csvDir = GetKundeCsvDir(m_Dir.File("data"), "");
    const wxString logsPath = m_Dir.File("out/daten.csv");

    std::vector<wxString> seen;
    wxString proposed, startDir;
    {
        // The desktop's file dialog is announced twice; it is driven once.
        std::set<wxDialog*> handled;
        TModalDriver driver([&](wxDialog* dlg) {
            seen.push_back(dlg->GetTitle());
            if (auto* sel = dynamic_cast<ExportCsvLogsSelDlg*>(dlg)) {
                ClickOn(DialogButton(sel, wxID_OK));
            } else if (auto* fd = dynamic_cast<wxFileDialog*>(dlg); fd && handled.insert(fd).second) {
                proposed = fd->GetFilename();
                startDir = fd->GetDirectory();
                TypeFileName(fd, logsPath);
            }
            // The progress dialog ends by itself.
        }, 30000);
        MenuWalk(0, 7, true);
        ASSERT_TRUE(WaitFor([&] { return wxFileExists(logsPath) && NoDialogShown(); }, 30000))
            << wxJoin(wxArrayString(seen.size(), seen.data()), '|') << " msgs " << m_Ui.Shown().size()
            << (m_Ui.Shown().empty() ? wxString() : m_Ui.Shown()[0].text);
    }
    EXPECT_EQ(m_pFrame->m_LastCommand, ID_EXPORT_DATEN);
    EXPECT_EQ(proposed, "E2024-03-01_2024-03-31.csv");
    // The customer's "csv" folder is made and offered.
    EXPECT_TRUE(wxDirExists(csvDir));
    EXPECT_EQ(startDir, csvDir);
    ExportCsv direct(nullptr, m_Dir.File("data"), true, nullptr);
    const auto none = [](void*, int, int) {};
    ASSERT_TRUE(direct.ExportLogs(m_Dates, nullptr, "", m_pFrame->m_SetupFile.m_SetupData,
                                  m_pFrame->m_SetupFile.m_Bezeichnungen, m_Dir.File("direct.csv"), 0, nullptr, none));
    EXPECT_EQ(ReadBytes(logsPath), ReadBytes(m_Dir.File("direct.csv")));
    // Another folder is remembered for the customer.
    EXPECT_EQ(m_pFrame->m_SetupFile.m_ExportCsv.m_Zielpfad, m_Dir.File("out"));
    EXPECT_TRUE(m_Ui.Shown().empty());

    // Notes: none at all, then two of which one day is chosen.
    MenuWalk(0, 7, true, 1);
    EXPECT_EQ(m_Ui.ShownNumbers(), std::vector<int>{160});
    for (int day : {5, 9}) {
        TNotiz notiz(TDatumUhrzeit(TDatum(day, 4, 2024), TUhrzeit(8, 30, 0)));
        notiz.m_Autor = "Technik";
        notiz.m_Text = wxString::Format("Brenner %d", day);
        m_pFrame->m_Notizen.Add(notiz);
    }
    const wxString notesPath = m_Dir.File("out/notizen.csv");
    {
        // The desktop's file dialog is announced twice; it is driven once.
        std::set<wxDialog*> handled;
        TModalDriver driver([&](wxDialog* dlg) {
            if (auto* sel = dynamic_cast<ExportCsvNotesSelDlg*>(dlg)) {
                sel->m_pDateBis->SetValue(TDatum(5, 4, 2024).GetDateTime());
                ClickOn(DialogButton(sel, wxID_OK));
            } else if (auto* fd = dynamic_cast<wxFileDialog*>(dlg); fd && handled.insert(fd).second) {
                proposed = fd->GetFilename();
                startDir = fd->GetDirectory();
                TypeFileName(fd, notesPath);
            }
        }, 30000);
        MenuWalk(0, 7, true, 1);
        ASSERT_TRUE(WaitFor([&] { return wxFileExists(notesPath) && NoDialogShown(); }, 30000));
    }
    EXPECT_EQ(proposed, "Notizen_2024-04-05.csv");
    EXPECT_EQ(startDir, m_Dir.File("out"));
    ASSERT_TRUE(direct.ExportNotes({0}, m_pFrame->m_Notizen, m_Dir.File("direct-notes.csv"), 0, nullptr, none));
    EXPECT_EQ(ReadBytes(notesPath), ReadBytes(m_Dir.File("direct-notes.csv")));
}

TEST_F(MainFrameOptions, PrintKeyPrintsTheDiagramToAFile)
{
    TLoggerSim sim(StorkScenario);
    ReadOutStork(sim);
    m_Setup.SetAnzDev(1);
    // The print framework's own dialogs (the desktop's print dialog is out of reach of
    // the test), printing to a PostScript file.
    wxPrintFactory::SetPrintFactory(new wxNativePrintFactory);
    Start();
    const wxString path = m_Dir.File("out/diagramm.ps");
    m_pFrame->m_PrintDlgData.SetPrintToFile(true);
    m_pFrame->m_PrintDlgData.GetPrintData().SetFilename(path);
    std::set<wxDialog*> handled;
    std::vector<wxString> seen;
    TModalDriver driver([&](wxDialog* dlg) {
        if (!handled.insert(dlg).second)
            return;
        seen.push_back(dlg->GetTitle());
        if (auto* fd = dynamic_cast<wxFileDialog*>(dlg))
            TypeFileName(fd, path);
        else if (wxWindow* ok = dlg->FindWindow(wxID_OK))
            ClickOn(ok);
    }, 30000);
    m_pFrame->SetFocus();
    RunEvents(100);
    wxUIActionSimulator keys;
    keys.MouseMove(m_pFrame->GetNotebook()->GetScreenRect().GetPosition() + wxPoint(50, 80));
    RunEvents(50);
    keys.Char('p', wxMOD_CONTROL);
    ASSERT_TRUE(WaitFor([&] { return wxFileExists(path) && NoDialogShown() && seen.size() >= 2; }, 30000))
        << seen.size();
    RunEvents(300);
    EXPECT_EQ(m_pFrame->m_LastCommand, ID_DRUCKEN);
    wxFFile file(path, "rb");
    ASSERT_TRUE(file.IsOpened());
    wxString ps;
    ASSERT_TRUE(file.ReadAll(&ps, wxConvISO8859_1));
    EXPECT_TRUE(ps.StartsWith("%!PS"));
    EXPECT_TRUE(ps.Contains("%%Page: 1"));
    EXPECT_FALSE(ps.Contains("%%Page: 2"));
    // One page with the diagram drawn on it.
    EXPECT_EQ(ps.Freq('\n') > 100, true);
    EXPECT_NE(ps.find("showpage"), wxString::npos);
    EXPECT_EQ(ps.find("showpage"), ps.rfind("showpage"));
    // The frame keeps what the dialog ended with for the next print.
    EXPECT_EQ(m_pFrame->m_PrintDlgData.GetPrintData().GetFilename(), path);
    EXPECT_TRUE(m_Ui.Shown().empty());
}

TEST_F(MainFrameOptions, LanguageChoiceIsStoredAndTheManualFollowsIt)
{
    std::vector<wxString> opened;
    const TDocumentLauncher prev = SetDocumentLauncher([&](const wxString& path, const TLaunchFailed&) {
        opened.push_back(path);
        return true;
    });
    const wxString manualEn = m_Dir.File("prog/res/en/Dabrel.pdf");
    wxFileName::Mkdir(wxFileName(manualEn).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    WriteBytes(manualEn, {'%', 'P', 'D', 'F'});
    Start();

    // "Optionen" > "Sprache" > "English".
    MenuWalk(2, 1, true, 1);
    EXPECT_EQ(m_pFrame->m_LastCommand, ID_LANG_FIRST + 1);
    EXPECT_EQ(m_App.m_LangID.GetLangId(), wxLANGUAGE_ENGLISH);
    CConfigLang stored;
    stored.Load(wxFileName(GetCfgDir(), "Lang.xml").GetFullPath());
    EXPECT_EQ(stored.GetLangId(), wxLANGUAGE_ENGLISH);
    ASSERT_EQ(m_Ui.ShownNumbers(), std::vector<int>{26});
    // The notice is in the chosen language, the program's texts stay German.
    EXPECT_EQ(m_Ui.Shown()[0].text, "Exit the program and restart it to continue execution in the selected language.");
    EXPECT_EQ(m_pFrame->GetMenuBar()->GetMenuLabelText(2), "Optionen");

    // F1 opens the manual of the new language at once.
    m_pFrame->SetFocus();
    Keys({WXK_F1});
    ASSERT_TRUE(WaitFor([&] { return !opened.empty(); }, 3000));
    EXPECT_EQ(opened, std::vector<wxString>{manualEn});

    // Back to German, whose manual is missing: message 1.027, nothing launched.
    MenuWalk(2, 1, true, 0);
    EXPECT_EQ(m_App.m_LangID.GetLangId(), wxLANGUAGE_GERMAN);
    Keys({WXK_F1});
    ASSERT_TRUE(WaitFor([&] { return m_Ui.Shown().size() == 3; }, 3000));
    EXPECT_EQ(m_Ui.ShownNumbers(), (std::vector<int>{26, 26, 27}));
    EXPECT_EQ(opened.size(), 1u);

    // A manual that no application opens: message 1.028.
    SetDocumentLauncher([](const wxString&, const TLaunchFailed&) { return false; });
    wxFileName::Mkdir(m_Dir.File("prog/res/de"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    WriteBytes(m_Dir.File("prog/res/de/Dabrel.pdf"), {'%'});
    Keys({WXK_F1});
    ASSERT_TRUE(WaitFor([&] { return m_Ui.Shown().size() == 4; }, 3000));
    EXPECT_EQ(m_Ui.Shown().back().number, 28);
    // An opener that started and then found no viewer: 1.028 when it ends, with the
    // address where the browser view serves the manual.
    TLaunchFailed failed;
    SetDocumentLauncher([&](const wxString&, const TLaunchFailed& failedLater) {
        failed = failedLater;
        return true;
    });
    wxSetEnv(ManualAddressVariable, "http://127.0.0.1:6080/manual");
    Keys({WXK_F1});
    ASSERT_TRUE(WaitFor([&] { return bool(failed); }, 3000));
    EXPECT_EQ(m_Ui.Shown().size(), 4u);
    failed();
    ASSERT_EQ(m_Ui.Shown().size(), 5u);
    EXPECT_EQ(m_Ui.Shown().back().number, 28);
    EXPECT_TRUE(m_Ui.Shown().back().text.EndsWith("\nhttp://127.0.0.1:6080/manual/de/Dabrel.pdf")) << m_Ui.Shown().back().text;
    wxUnsetEnv(ManualAddressVariable);
    SetDocumentLauncher(prev);
}

TEST_F(MainFrameOptions, AutostartSettingsAreTakenOverAfterOk)
{
    Start();
    for (int answer : {wxID_CANCEL, wxID_OK}) {
        TModalDriver driver([&](wxDialog* dlg) {
            auto* cfg = dynamic_cast<CAutostartCfgDlg*>(dlg);
            ASSERT_TRUE(cfg);
            ClickOn(cfg->m_pLoggerAuslesen);
            ClickOn(DialogButton(cfg, answer));
        });
        MenuWalk(2, 3);
        ASSERT_TRUE(WaitFor([&] { return driver.Count() == 1 && NoDialogShown(); }));
        EXPECT_EQ(m_pFrame->m_LastCommand, ID_AUTOSTART);
        EXPECT_EQ(m_App.m_CfgMain.GetAutostartCfg().m_bLoggerAuslesen, answer == wxID_OK);
    }
}

namespace {

// The basic settings dialog against the HTTPS portal test server.
class GrundeinstellungenPortal : public MainFrameOptions {
protected:
    void SetUp() override
    {
        MainFrameOptions::SetUp();
        // The portal's own configuration folder is the program's from here on.
        m_pPortal = std::make_unique<TPortalPeer>();
    }
    void TearDown() override
    {
        MainFrameOptions::TearDown();
        m_pPortal.reset();
    }
    void Type(wxTextCtrl* text, const wxString& value)
    {
        ClickOn(text);
        text->SelectAll();
        wxUIActionSimulator sim;
        sim.Text(value.utf8_str());
        RunEvents(150);
    }
    std::unique_ptr<TPortalPeer> m_pPortal;
};

} // namespace

TEST_F(GrundeinstellungenPortal, ScreenshotTestLoginAndTheLoginStoredForTheNextStart)
{
    Start();
    m_App.m_CfgPortal.SetUser("alt");
    m_App.m_CfgPortal.SetPassword("altpw");
    const wxString dataDir = m_App.m_CfgMain.GetDataDir();
    CGrundeinstellungenDlg* seen = nullptr;
    wxColour mark;
    {
    TModalDriver driver([&](wxDialog* dlg) {
        auto* g = dynamic_cast<CGrundeinstellungenDlg*>(dlg);
        ASSERT_TRUE(g);
        seen = g;
        EXPECT_EQ(g->GetTitle(), "Grundeinstellungen");
        EXPECT_EQ(g->m_pDataDir->GetValue(), dataDir);
        EXPECT_EQ(g->m_pUser->GetValue(), "alt");
        EXPECT_TRUE(g->m_pPassword->HasFlag(wxTE_PASSWORD));
        EXPECT_FALSE(g->m_pLoginOk->IsShown());
        EXPECT_EQ(wxWindow::FindFocus(), g->FindWindow(wxID_OK));

        // A wrong password: the portal's text, no check mark.
        Type(g->m_pUser, TPortalPeer::User);
        EXPECT_EQ(g->m_pUser->GetValue(), TPortalPeer::User);
        g->m_pPassword->SetValue("falsch");
        ClickOn(g->FindWindow(CGrundeinstellungenDlg::IdTestLogin));
        EXPECT_TRUE(WaitFor([&] { return m_Ui.Shown().size() == 1; }, 10000));
        EXPECT_FALSE(g->m_pLoginOk->IsShown());

        // The right one: the green check mark, gone again with the next edit.
        g->m_pPassword->SetValue(TPortalPeer::Password());
        ClickOn(g->FindWindow(CGrundeinstellungenDlg::IdTestLogin));
        EXPECT_TRUE(WaitFor([&] { return g->m_pLoginOk->IsShown(); }, 10000));
        EXPECT_TRUE(WaitSettled(g, {g->m_pLoginOk}));
        EXPECT_TRUE(WaitPainted(g));
        // The screen is read once: pixel and screenshot come from this picture.
        const wxImage shot = GrabScreen(g).ConvertToImage();
        const wxPoint at = g->m_pLoginOk->GetScreenRect().GetPosition() + wxPoint(8, 14) - g->GetScreenPosition();
        if (shot.IsOk() && wxRect(shot.GetSize()).Contains(at))
            mark = wxColour(shot.GetRed(at.x, at.y), shot.GetGreen(at.x, at.y), shot.GetBlue(at.x, at.y));
        SaveScreenshot("grundeinstellungendlg", shot);
        Type(g->m_pUser, "x");
        EXPECT_FALSE(g->m_pLoginOk->IsShown());
        Type(g->m_pUser, TPortalPeer::User);
        ClickOn(g->FindWindow(wxID_OK));
    }, 60000);
    MenuWalk(2, 2);
    ASSERT_TRUE(WaitFor([&] { return driver.Count() == 1 && NoDialogShown(); }, 60000));
    }
    EXPECT_EQ(m_pFrame->m_LastCommand, ID_GRUNDEINST);
    ASSERT_EQ(m_Ui.ShownNumbers(), std::vector<int>{119});
    EXPECT_EQ(m_Ui.Shown()[0].text, CHttpPortWebPortal::GetHttpStatusTxt(401));
    EXPECT_GT(mark.Green(), 100);
    EXPECT_LT(mark.Red(), 100);

    // Taken over at once and stored owner-only; the program reads it at its next
    // start and the portal accepts it.
    EXPECT_EQ(m_App.m_CfgPortal.GetUser(), TPortalPeer::User);
    EXPECT_EQ(m_App.m_CfgPortal.GetPassword(), TPortalPeer::Password());
    EXPECT_EQ(m_App.m_CfgMain.GetDataDir(), dataDir);
    const wxString path = wxFileName(GetCfgDir(), "DabrelWpA.cfg").GetFullPath();
    struct stat st {};
    ASSERT_EQ(stat(path.fn_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    TDabrelAppData next;
    LoadCfgPortal(next, path, false);
    EXPECT_EQ(next.m_CfgPortal.GetUser(), TPortalPeer::User);
    EXPECT_EQ(next.m_CfgPortal.GetPassword(), TPortalPeer::Password());
    wxString err;
    EXPECT_TRUE(CHttpPortWebPortal::PortalLogin(next.m_CfgPortal.GetUser(), next.m_CfgPortal.GetPassword(), false, &err))
        << err;
    EXPECT_EQ(m_Ui.Shown().size(), 1u);

    // Unchanged settings confirmed: nothing written.
    ASSERT_TRUE(wxRemoveFile(path));
    TModalDriver again([&](wxDialog* dlg) { ClickOn(dlg->FindWindow(wxID_OK)); });
    MenuWalk(2, 2);
    ASSERT_TRUE(WaitFor([&] { return again.Count() == 1 && NoDialogShown(); }));
    EXPECT_FALSE(wxFileExists(path));
}

TEST_F(MainFrameOptions, BasicSettingsMoveToAnotherDataFolder)
{
    for (const char* dir : {"data/Merikon/Meier", "data2/Merikon/Meier", "data3/Merikon/Meier"})
        wxFileName::Mkdir(m_Dir.File(dir), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    // The customer cannot be opened under data3: its setup is of a newer format.
    const std::string tooNew = "<?xml version=\"1.0\"?><Dabrel_Setup format=\"9\"/>";
    WriteBytes(m_Dir.File("data3/Merikon/Meier/Setup.xml"), std::vector<uint8_t>(tooNew.begin(), tooNew.end()));
    TKundenCfgData kunden;
    kunden.m_Aktuell = "Meier";
    m_App.m_CfgMain.SetKundenCfg(kunden);
    Start();
    m_pFrame->m_SetupFile.m_ExportCsv.m_Zielpfad = "/gemerkt";
    wxString answer;
    m_Ui.OnQuestion(TDataDirQuestion::KindName, [&](CQuestion& q) {
        if (answer.empty())
            return false;
        static_cast<TDataDirQuestion&>(q).m_Dir = answer;
        return true;
    });
    const auto settings = [&](const wxString& chosen, const std::function<void(CGrundeinstellungenDlg*)>& end) {
        answer = chosen;
        TModalDriver driver([&](wxDialog* dlg) {
            auto* g = dynamic_cast<CGrundeinstellungenDlg*>(dlg);
            ASSERT_TRUE(g);
            ClickOn(g->FindWindow(CGrundeinstellungenDlg::IdChangeDataDir));
            if (!chosen.empty()) {
                EXPECT_EQ(g->m_pDataDir->GetValue(), chosen);
            }
            end(g);
        }, 30000);
        MenuWalk(2, 2);
        ASSERT_TRUE(WaitFor([&] { return driver.Count() == 1 && NoDialogShown(); }, 30000));
    };

    // A folder chosen, then Cancel: nothing changes.
    settings(m_Dir.File("data2"), [](CGrundeinstellungenDlg* g) { ClickOn(g->FindWindow(wxID_CANCEL)); });
    EXPECT_EQ(m_App.m_CfgMain.GetDataDir(), m_Dir.File("data"));

    // A folder where the customer cannot be opened: OK keeps the dialog open.
    settings(m_Dir.File("data3"), [&](CGrundeinstellungenDlg* g) {
        ClickOn(g->FindWindow(wxID_OK));
        EXPECT_TRUE(g->IsShown());
        EXPECT_FALSE(m_Ui.Shown().empty());
        ClickOn(g->FindWindow(wxID_CANCEL));
    });
    EXPECT_EQ(m_App.m_CfgMain.GetDataDir(), m_Dir.File("data"));
    EXPECT_EQ(m_App.m_CfgMain.GetKundenCfg().m_Aktuell, "Meier");
    EXPECT_EQ(m_pFrame->m_SetupFile.m_ExportCsv.m_Zielpfad, "/gemerkt");

    // The folder changed: the customer is stored and reopened under the new folder.
    auto* page = dynamic_cast<CMainPage*>(m_pFrame->GetNotebook()->GetPage(1));
    ASSERT_TRUE(page);
    page->m_RefreshFlags = 0;
    settings(m_Dir.File("data2"), [](CGrundeinstellungenDlg* g) { ClickOn(g->FindWindow(wxID_OK)); });
    EXPECT_EQ(m_App.m_CfgMain.GetDataDir(), m_Dir.File("data2"));
    EXPECT_EQ(m_App.m_CfgMain.GetKundenCfg().m_Aktuell, "Meier");
    EXPECT_TRUE(m_pFrame->IsKundeWriteable());
    EXPECT_EQ(m_pFrame->m_SetupFile.m_ExportCsv.m_Zielpfad, "");
    EXPECT_TRUE(page->m_RefreshFlags & REFRESH_KUNDE);
    TSetupFile stored;
    ASSERT_EQ(stored.Load(m_Dir.File("data/Merikon/Meier/Setup.xml")), 0);
    EXPECT_EQ(stored.m_ExportCsv.m_Zielpfad, "/gemerkt");
}

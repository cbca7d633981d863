// The export, print and options commands of the real main window under Xvfb, driven
// through its menus with real keys and clicks: CSV exports compared with the
// exporter's bytes, the diagram printed to a file, the language choice, the manual
// and the basic settings against real data folders and the HTTPS portal test server.
#include "mainframe.h"

#include "cfgdir.h"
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
#include <wx/app.h>
#include <wx/button.h>
#include <wx/datectrl.h>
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
        TCfgBases bases;
        bases.m_ProgramDir = m_Dir.File("prog");
        bases.m_ConfigBase = m_Dir.File("cfg");
        bases.m_DocumentsBase = m_Dir.File("docs");
        bases.m_MachineConfigBase = m_Dir.File("machine");
        for (const wxString& dir : {bases.m_ProgramDir, bases.m_ConfigBase, bases.m_DocumentsBase,
                                    bases.m_MachineConfigBase, m_Dir.File("data/LogX"), m_Dir.File("out")})
            wxFileName::Mkdir(dir, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        m_pBases = std::make_unique<TCfgBasesScope>(bases);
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

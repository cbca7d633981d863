#include "mainframe.h"

#include "cfgbasestest.h"
#include "cfgdir.h"
#include "configwindow.h"
#include "filelock.h"
#include "guitest.h"
#include "kunden.h"
#include "messagequestion.h"
#include "peerprocess.h"
#include "loggercommands.h"
#include "placeholderpage.h"
#include "scriptedinteraction.h"
#include "startup.h"
#include "testfiles.h"
#include "xserver.h"

#include <gtest/gtest.h>
#include <wx/dcscreen.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cstdlib>
#include <dlfcn.h>

namespace {

// A customer's "Setup.xml" for a logger type.
void WriteSetup(const wxString& dir, int logger)
{
    TSetupFile setup;
    setup.m_SetupData.SetLogger(logger);
    ASSERT_TRUE(setup.Store(dir + "/Setup.xml"));
}

// A configuration folder and a data folder with the own customer and "Meier".
class MainFrame : public ::testing::Test {
protected:
    MainFrame()
        : m_Bases(TempCfgBases(m_Dir)),
          m_Scope(m_Ui)
    {
        m_DataDir = m_Dir.File("data");
        wxFileName::Mkdir(m_DataDir + "/LogX", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        wxFileName::Mkdir(KundeDir("Meier"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        m_App.m_CfgMain.SetDataDir(m_DataDir);
        m_App.m_LangID.SetLangId(wxLANGUAGE_GERMAN);
        // No browser is started: a child holding the test's output would outlive it.
        m_PrevBrowser = SetBrowserLauncher([](const wxString&) { return true; });
        // Recording pages show what the frame hands each page.
        CMainFrame::SetPageFactory([](wxWindow* parent, int index) -> wxWindow* {
            const char* titles[] = {"Messwertdiagramm", "Statistik", "Aktuelle Messwerte"};
            return new CPlaceholderPage(parent, titles[index], index < 2);
        });
    }
    ~MainFrame() override
    {
        CMainFrame::SetPageFactory(nullptr);
        SetBrowserLauncher(m_PrevBrowser);
        if (m_pFrame) {
            m_pFrame->Destroy();
            RunEvents(50);
        }
    }
    TBrowserLauncher m_PrevBrowser;
    wxString KundeDir(const wxString& name) const { return GetKundeDir(m_DataDir, name); }
    wxString CfgFile(const char* name) const { return wxFileName(GetCfgDir(), name).GetFullPath(); }
    void SetAktuell(const wxString& name)
    {
        TKundenCfgData k;
        k.m_Aktuell = name;
        m_App.m_CfgMain.SetKundenCfg(k);
    }
    bool Start()
    {
        m_pFrame = new CMainFrame(m_App);
        if (!m_pFrame->Create()) {
            if (m_pFrame->GetHandle())
                m_pFrame->Destroy();
            else
                delete m_pFrame;
            m_pFrame = nullptr;
            return false;
        }
        m_pFrame->Show();
        m_pFrame->Raise();
        RunEvents(300);
        return true;
    }
    CPlaceholderPage* Page(size_t i) const
    {
        return dynamic_cast<CPlaceholderPage*>(m_pFrame->GetNotebook()->GetPage(i));
    }
    bool MenuEnabled(int id) const { return m_pFrame->GetMenuBar()->IsEnabled(id); }
    bool ToolEnabled(int id) const { return m_pFrame->GetToolBar()->GetToolEnabled(id); }
    // Closes through the "Beenden" key; true when the window went. A busy machine may
    // take long to close it: the wait ends as soon as it is gone.
    bool CloseByKey()
    {
        wxWindowID id = m_pFrame->GetId();
        PressKey(WXK_F4, wxMOD_ALT);
        const bool gone = WaitFor([&] { return !wxWindow::FindWindowById(id); }, 20000);
        if (gone)
            m_pFrame = nullptr;
        return gone;
    }
    void PressKey(int key, int modifiers = wxMOD_NONE)
    {
        wxUIActionSimulator sim;
        sim.MouseMove(m_pFrame->GetNotebook()->GetScreenRect().GetPosition() + wxPoint(50, 80));
        RunEvents(50);
        sim.Char(key, modifiers);
        RunEvents(200);
    }
    // The centre of a tool, from the GTK toolbar item's allocation (the library
    // offers no tool rectangle on GTK).
    wxPoint ToolCentre(int id) const
    {
        struct TAlloc {
            int x, y, width, height;
        };
        using TNthItem = void* (*)(void*, int);
        using TGetAlloc = void (*)(void*, TAlloc*);
        static auto nthItem = reinterpret_cast<TNthItem>(dlsym(RTLD_DEFAULT, "gtk_toolbar_get_nth_item"));
        static auto getAlloc = reinterpret_cast<TGetAlloc>(dlsym(RTLD_DEFAULT, "gtk_widget_get_allocation"));
        wxToolBar* tb = m_pFrame->GetToolBar();
        const int pos = tb->GetToolPos(id);
        if (!nthItem || !getAlloc || pos < 0)
            return wxPoint(-1, -1);
        static auto binChild = reinterpret_cast<void* (*)(void*)>(dlsym(RTLD_DEFAULT, "gtk_bin_get_child"));
        static auto isToolbar = reinterpret_cast<unsigned long (*)()>(dlsym(RTLD_DEFAULT, "gtk_toolbar_get_type"));
        static auto isA = reinterpret_cast<int (*)(void*, unsigned long)>(dlsym(RTLD_DEFAULT, "g_type_check_instance_is_a"));
        void* widget = tb->GetHandle();
        // The toolbar may sit in a container of its own.
        if (isA && isToolbar && !isA(widget, isToolbar()) && binChild)
            widget = binChild(widget);
        void* item = widget ? nthItem(widget, pos) : nullptr;
        if (!item)
            return wxPoint(-1, -1);
        TAlloc a{};
        getAlloc(item, &a);
        return tb->ClientToScreen(wxPoint(a.x + a.width / 2, a.y + a.height / 2));
    }
    // Clicks along the tab row until tab i is selected.
    void ClickTab(int i)
    {
        wxNotebook* book = m_pFrame->GetNotebook();
        const wxPoint origin = book->GetScreenRect().GetPosition();
        wxUIActionSimulator sim;
        for (int x = 10; x < book->GetSize().x && book->GetSelection() != i; x += 20) {
            sim.MouseMove(origin + wxPoint(x, 15));
            RunEvents(50);
            sim.MouseClick();
            RunEvents(120);
        }
        RunEvents(200);
    }
    void ClickTool(int id)
    {
        const wxPoint p = ToolCentre(id);
        ASSERT_NE(p.x, -1) << "tool " << id;
        wxUIActionSimulator sim;
        sim.MouseMove(p);
        RunEvents(80);
        sim.MouseClick();
        RunEvents(250);
    }

    TTempDir m_Dir;
    TCfgBasesScope m_Bases;
    CScriptedInteraction m_Ui;
    TInteractionScope m_Scope;
    wxString m_DataDir;
    TDabrelAppData m_App;
    CMainFrame* m_pFrame = nullptr;
};

} // namespace

TEST(MainFrameText, TitleAndDisplayPageRule)
{
    EXPECT_EQ(MainFrameTitle("", true), "Dabrel");
    EXPECT_EQ(MainFrameTitle(wxString::FromUTF8("Müller"), true), wxString::FromUTF8("Dabrel - Müller"));
    EXPECT_EQ(MainFrameTitle(wxString::FromUTF8("Müller"), false),
              wxString::FromUTF8("Dabrel - Müller [Schreibgeschützt]"));
    EXPECT_FALSE(HasDisplayPage(TSetupData::lgrRaven));
    EXPECT_FALSE(HasDisplayPage(TSetupData::lgrRavenSd));
    EXPECT_TRUE(HasDisplayPage(TSetupData::lgrStork));
    EXPECT_TRUE(HasDisplayPage(TSetupData::lgrGrebe));
}

TEST_F(MainFrame, FirstStartWithoutWindowXml)
{
    ASSERT_TRUE(Start());
    const TWindowGeometry& g = m_pFrame->m_CfgWindow.MainFrame();
    EXPECT_TRUE(g.m_bMax);
    EXPECT_EQ(g.m_Width, 800);
    EXPECT_EQ(g.m_Height, 600);
    EXPECT_EQ(m_pFrame->GetTitle(), "Dabrel");
    EXPECT_EQ(GetMainWindowServices(), m_pFrame);
    // The start reached the shown page once, with the start reason.
    EXPECT_EQ(Page(0)->m_Applied, std::vector<int>{REFRESH_START});
    EXPECT_TRUE(Page(1)->m_Applied.empty());
    EXPECT_EQ(Page(1)->m_RefreshFlags, REFRESH_START);
    ASSERT_TRUE(CloseByKey());
    EXPECT_TRUE(wxFileExists(CfgFile("Window.xml")));
    EXPECT_TRUE(wxFileExists(CfgFile("Dabrel.xml")));
    EXPECT_EQ(GetMainWindowServices(), nullptr);
}

TEST_F(MainFrame, StartWithWindowXml)
{
    CConfigWindow cfg;
    cfg.MainFrame().m_X = 30;
    cfg.MainFrame().m_Y = 40;
    cfg.MainFrame().m_Width = 700;
    cfg.MainFrame().m_Height = 500;
    ASSERT_TRUE(cfg.Store(CfgFile("Window.xml")));
    ASSERT_TRUE(Start());
    EXPECT_FALSE(m_pFrame->IsMaximized());
    EXPECT_EQ(m_pFrame->GetSize(), wxSize(700, 500));
    // Closing stores where the window is now.
    m_pFrame->SetSize(100, 120, 640, 480);
    RunEvents(200);
    ASSERT_TRUE(CloseByKey());
    CConfigWindow again;
    ASSERT_EQ(again.Load(CfgFile("Window.xml")), 0);
    EXPECT_EQ(again.MainFrame().m_Width, 640);
    EXPECT_EQ(again.MainFrame().m_Height, 480);
}

TEST_F(MainFrame, CommandsReachTheirHandlers)
{
    ASSERT_TRUE(Start());
    // The dialogs of the commands are cancelled (those that end by themselves are left).
    TModalDriver cancel([](wxDialog* dlg) {
        if (dlg->IsModal())
            dlg->EndModal(wxID_CANCEL);
    });
    CPlaceholderPage* page = Page(0);
    // Toolbar tools, clicked.
    // (The note tools open their dialogs: NoteDialogsAndTheirCommands.)
    for (int id : {ID_KUNDE_NEW, ID_KUNDE_OPEN, ID_SETUP, ID_LOGGER_AUSLESEN, ID_LOGGER_LOESCHEN}) {
        SCOPED_TRACE(id);
        m_pFrame->m_LastCommand = 0;
        ClickTool(id);
        EXPECT_EQ(m_pFrame->m_LastCommand, id);
    }
    // Every command with a dialog paused the page and resumed it.
    EXPECT_GE(page->m_AutoRefreshCalls.size(), 2u);
    EXPECT_EQ(page->m_AutoRefreshCalls.size() % 2, 0u);
    EXPECT_FALSE(page->m_AutoRefreshCalls.front());
    EXPECT_TRUE(page->m_AutoRefreshCalls.back());
    // The print tool prints the current page.
    ClickTool(ID_DRUCKEN);
    EXPECT_EQ(page->m_Prints, 1);
    // Keys of the accelerator table.
    const std::pair<int, int> keys[] = {{'N', wxMOD_CONTROL}, {'O', wxMOD_CONTROL},
                                        {WXK_F4, wxMOD_NONE}, {WXK_F1, wxMOD_NONE}};
    const int ids[] = {ID_KUNDE_NEW, ID_KUNDE_OPEN, ID_LOGGER_WEBUI, ID_MANUAL};
    for (size_t i = 0; i < WXSIZEOF(keys); ++i) {
        SCOPED_TRACE(ids[i]);
        m_pFrame->m_LastCommand = 0;
        PressKey(keys[i].first, keys[i].second);
        EXPECT_EQ(m_pFrame->m_LastCommand, ids[i]);
    }
    // The menus, walked with the keyboard: F10 opens "Datei", arrows move on.
    struct TMenuWalk {
        int right;  // menus to the right of "Datei"
        int down;   // Down keys: the first selects the menu's first item
        bool sub;   // then into the submenu's first item
        int id;
        int subDown = 0;
    } walks[] = {
        {0, 3, false, ID_KUNDEN_VERW}, {0, 7, true, ID_EXPORT_DATEN},
        // "Einstellungen..." (Stork only) is off for this customer's logger; the
        // keyboard passes over it.
        {1, 3, false, ID_LOGGER_WEBUI}, {1, 4, false, ID_LOGGER_INFO},
        {2, 2, false, ID_GRUNDEINST},   {2, 3, false, ID_AUTOSTART},
        {2, 1, true, ID_LANG_FIRST + 1, 1}, // the checked radio item sends nothing
    };
    for (const TMenuWalk& w : walks) {
        SCOPED_TRACE(w.id);
        m_pFrame->m_LastCommand = 0;
        PressKey(WXK_F10);
        wxUIActionSimulator sim;
        for (int i = 0; i < w.right; ++i) {
            sim.Char(WXK_RIGHT);
            RunEvents(80);
        }
        for (int i = 0; i < w.down; ++i) {
            sim.Char(WXK_DOWN);
            RunEvents(80);
        }
        if (w.sub) {
            sim.Char(WXK_RIGHT);
            RunEvents(150);
        }
        for (int i = 0; i < w.subDown; ++i) {
            sim.Char(WXK_DOWN);
            RunEvents(80);
        }
        sim.Char(WXK_RETURN);
        EXPECT_TRUE(WaitFor([&] { return m_pFrame->m_LastCommand == w.id; }, 2000)) << m_pFrame->m_LastCommand;
        if (m_pFrame->m_LastCommand != w.id)
            sim.Char(WXK_ESCAPE);
        RunEvents(150);
    }
}

TEST_F(MainFrame, PageChangeAppliesWhatCollected)
{
    WriteSetup(KundeDir(""), TSetupData::lgrStork);
    ASSERT_TRUE(Start());
    ASSERT_EQ(m_pFrame->GetNotebook()->GetPageCount(), 3u);
    m_pFrame->RefreshControls(REFRESH_READOUT);
    m_pFrame->RefreshControls(REFRESH_NOTIZEN);
    EXPECT_EQ(Page(0)->m_Applied, (std::vector<int>{REFRESH_START, REFRESH_READOUT, REFRESH_NOTIZEN}));
    EXPECT_EQ(Page(1)->m_RefreshFlags, REFRESH_START | REFRESH_READOUT | REFRESH_NOTIZEN);
    // A click on the second tab shows it, and it applies everything at once.
    ClickTab(1);
    ASSERT_EQ(m_pFrame->GetNotebook()->GetSelection(), 1);
    EXPECT_EQ(Page(1)->m_Applied, std::vector<int>{REFRESH_START | REFRESH_READOUT | REFRESH_NOTIZEN});
    EXPECT_EQ(Page(1)->m_RefreshFlags, 0);
    EXPECT_TRUE(MenuEnabled(ID_DRUCKEN));
}

TEST_F(MainFrame, DisplayPageFollowsTheLoggerType)
{
    WriteSetup(KundeDir(""), TSetupData::lgrRaven);
    ASSERT_TRUE(Start());
    wxNotebook* book = m_pFrame->GetNotebook();
    EXPECT_EQ(book->GetPageCount(), 2u);
    m_pFrame->m_SetupFile.m_SetupData.SetLogger(TSetupData::lgrStork);
    m_pFrame->RefreshControls(REFRESH_SETUP);
    ASSERT_EQ(book->GetPageCount(), 3u);
    EXPECT_EQ(book->GetPageText(2), "Aktuelle Messwerte");
    EXPECT_EQ(book->GetSelection(), 0);
    // Back to the network logger while the current values show: the diagram shows,
    // without a page change event.
    book->SetSelection(2);
    RunEvents(100);
    auto* display = dynamic_cast<CPlaceholderPage*>(m_pFrame->GetDisplayPanel());
    EXPECT_EQ(display->m_Applied, std::vector<int>{REFRESH_SETUP}); // applied when shown
    const size_t diagrBefore = Page(0)->m_Applied.size();
    m_pFrame->m_SetupFile.m_SetupData.SetLogger(TSetupData::lgrRaven);
    m_pFrame->RefreshControls(REFRESH_SETUP);
    EXPECT_EQ(book->GetPageCount(), 2u);
    EXPECT_EQ(book->GetSelection(), 0);
    // The diagram page got the setup reason through the refresh, the removed page none.
    EXPECT_EQ(Page(0)->m_Applied.size(), diagrBefore + 1);
    EXPECT_EQ(display->m_RefreshFlags & REFRESH_SETUP, 0);
}

TEST_F(MainFrame, PrintFollowsThePage)
{
    WriteSetup(KundeDir(""), TSetupData::lgrGrebe);
    ASSERT_TRUE(Start());
    EXPECT_TRUE(MenuEnabled(ID_DRUCKEN));
    EXPECT_TRUE(ToolEnabled(ID_DRUCKEN));
    m_pFrame->GetNotebook()->SetSelection(2);
    RunEvents(100);
    EXPECT_FALSE(MenuEnabled(ID_DRUCKEN));
    EXPECT_FALSE(ToolEnabled(ID_DRUCKEN));
}

TEST_F(MainFrame, CustomerLockedByASecondProgram)
{
    // A second program with its own configuration opens "Meier", a Stork customer, in
    // the same data folder.
    WriteSetup(KundeDir("Meier"), TSetupData::lgrStork);
    const wxString setupXml = KundeDir("Meier") + "/Setup.xml";
    const wxString otherCfg = m_Dir.File("other");
    {
        TCfgBasesScope bases({m_Dir.File("prog"), otherCfg, m_Dir.File("docs"), m_Dir.File("machine")});
        TDabrelAppData other;
        other.m_CfgMain.SetDataDir(m_DataDir);
        TKundenCfgData k;
        k.m_Aktuell = "Meier";
        other.m_CfgMain.SetKundenCfg(k);
        ASSERT_TRUE(other.m_CfgMain.Store(wxFileName(GetCfgDir(), "Dabrel.xml").GetFullPath()));
    }
    const std::string oldCfgHome = std::getenv("XDG_CONFIG_HOME") ? std::getenv("XDG_CONFIG_HOME") : "";
    setenv("XDG_CONFIG_HOME", otherCfg.utf8_str(), 1);
    auto second = TPeerProcess::Program(std::string(DABREL_BINARY_DIR) + "/dabrel", {});
    setenv("XDG_CONFIG_HOME", oldCfgHome.c_str(), 1);
    const wxString lockFile = KundeDir("Meier") + "/.~$Setup.xml.lck";
    // The file comes before the lock; its holder's name is written once the lock is held.
    const auto held = [&] {
        wxString owner;
        return LockFileImpl::ReadLockOwner(lockFile, owner) && !owner.empty();
    };
    ASSERT_TRUE(WaitFor(held, 60000)) << "the second program holds no lock";
    // Its window is on screen before this one comes: it cannot come up later over it
    // (and under the mouse) while keys are pressed here.
    ASSERT_TRUE(WaitForWindowTitled("Dabrel - Meier", 60000)) << "the second program shows no window";
    const std::vector<uint8_t> setupBefore = ReadBytes(setupXml);

    SetAktuell("Meier");
    m_Ui.OnQuestion(TMessageQuestion::KindName, [](CQuestion& q) {
        EXPECT_EQ(static_cast<TMessageQuestion&>(q).m_Number, 138);
        return true; // read-only
    });
    ASSERT_TRUE(Start());
    EXPECT_EQ(m_Ui.Asked().size(), 1u);
    EXPECT_FALSE(m_pFrame->IsKundeWriteable());
    EXPECT_EQ(m_pFrame->GetTitle(), wxString::FromUTF8("Dabrel - Meier [Schreibgeschützt]"));
    // Nothing that writes the customer's data, or talks to its logger, which the other
    // program may be reading.
    m_pFrame->DoMenuUpdates();
    for (int id : {ID_LOGGER_AUSLESEN, ID_LOGGER_LOESCHEN, ID_NOTIZ_ADD, ID_LOGGER_EINST}) {
        EXPECT_FALSE(MenuEnabled(id)) << id;
        if (m_pFrame->GetToolBar()->FindById(id)) {
            EXPECT_FALSE(ToolEnabled(id)) << id;
        }
    }
    EXPECT_TRUE(MenuEnabled(ID_NOTIZEN_VERW));
    // A click on a disabled tool does nothing.
    m_pFrame->m_LastCommand = 0;
    ClickTool(ID_LOGGER_AUSLESEN);
    EXPECT_EQ(m_pFrame->m_LastCommand, 0);
    ClickTool(ID_LOGGER_LOESCHEN);
    EXPECT_EQ(m_pFrame->m_LastCommand, 0);
    // Nor do the commands sent by other means: they ask nothing and open nothing.
    {
        TModalDriver none([](wxDialog* dlg) {
            ADD_FAILURE() << "opened " << dlg->GetTitle();
            dlg->EndModal(wxID_CANCEL);
        });
        for (int id : {ID_LOGGER_AUSLESEN, ID_LOGGER_LOESCHEN, ID_LOGGER_EINST}) {
            wxCommandEvent command(wxEVT_MENU, id);
            m_pFrame->GetEventHandler()->ProcessEvent(command);
        }
        EXPECT_EQ(none.Count(), 0);
    }
    EXPECT_TRUE(m_Ui.Shown().empty());
    // Closing writes nothing of the customer's and asks nothing about it. The keys go
    // to this window once the X server says it has the keyboard.
    ASSERT_TRUE(TakeKeyboard(m_pFrame));
    ASSERT_TRUE(CloseByKey());
    EXPECT_EQ(ReadBytes(setupXml), setupBefore);
    EXPECT_TRUE(m_Ui.Shown().empty());

    // Refused: the window is not made.
    m_Ui.OnQuestion(TMessageQuestion::KindName, [](CQuestion&) { return false; });
    EXPECT_FALSE(Start());
}

// Settings that could not be read at start are not written when the window closes,
// whatever their rights are by then; the window's own file is written as usual.
TEST_F(MainFrame, ClosingLeavesSettingsUnreadAtStartAsTheyAre)
{
    const wxString path = CfgFile("Dabrel.xml");
    wxFileName::Mkdir(GetCfgDir(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    const std::string own = "<?xml version=\"1.0\"?><Dabrel_Config format=\"2\"/>";
    WriteBytes(path, std::vector<uint8_t>(own.begin(), own.end()));
    m_App.m_bCfgMainUnread = true;
    ASSERT_TRUE(Start());
    ASSERT_TRUE(CloseByKey());
    EXPECT_EQ(ReadBytes(path), std::vector<uint8_t>(own.begin(), own.end()));
    EXPECT_TRUE(m_Ui.Shown().empty());
    EXPECT_TRUE(wxFileExists(CfgFile("Window.xml")));
}

TEST_F(MainFrame, ClosingWithAFailingSettingsWrite)
{
    ASSERT_TRUE(Start());
    // A folder in place of "Dabrel.xml": the write fails (for root too).
    wxFileName::Mkdir(CfgFile("Dabrel.xml"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    m_Ui.AnswerFor(15, wxNO);
    // Refused: the window stays once both messages were shown.
    PressKey(WXK_F4, wxMOD_ALT);
    EXPECT_TRUE(WaitFor([&] { return m_Ui.ShownNumbers().size() >= 2; }, 20000));
    RunEvents(200);
    EXPECT_TRUE(m_pFrame->IsShown());
    EXPECT_EQ(m_Ui.ShownNumbers(), (std::vector<int>{14, 15}));
    EXPECT_FALSE(wxFileExists(CfgFile("Window.xml")));
    m_Ui.AnswerFor(15, wxYES);
    EXPECT_TRUE(CloseByKey());
    EXPECT_EQ(m_Ui.ShownNumbers(), (std::vector<int>{14, 15, 14, 15}));
    EXPECT_TRUE(wxFileExists(CfgFile("Window.xml")));
}

TEST_F(MainFrame, OpenOptionNamesAMissingCustomer)
{
    m_App.m_bOpenKunde = true;
    m_App.m_OpenKunde = "Schulz";
    EXPECT_FALSE(Start());
    EXPECT_EQ(m_Ui.ShownNumbers(), std::vector<int>{7});
    m_App.m_OpenKunde = "Meier";
    ASSERT_TRUE(Start());
    EXPECT_EQ(m_pFrame->GetTitle(), "Dabrel - Meier");
    EXPECT_EQ(m_App.m_CfgMain.GetKundenCfg().m_Aktuell, "Meier");
}

// One picture per test: after a screen capture GTK no longer repaints the window here.
// The real pages, as the user sees them.
class MainFrameScreenshot : public MainFrame, public ::testing::WithParamInterface<int> {
protected:
    MainFrameScreenshot() { CMainFrame::SetPageFactory(nullptr); }
};

TEST_P(MainFrameScreenshot, Page)
{
    WriteSetup(KundeDir("Meier"), TSetupData::lgrStork);
    SetAktuell("Meier");
    ASSERT_TRUE(Start());
    const int page = GetParam();
    ClickTab(page);
    ASSERT_EQ(m_pFrame->GetNotebook()->GetSelection(), page);
    // Pixels: the customer tool is drawn at its centre (not toolbar background).
    ASSERT_TRUE(WaitSettled(m_pFrame, {m_pFrame->GetToolBar()}));
    ASSERT_TRUE(WaitPainted(m_pFrame));
    const wxColour c = ScreenColourAt(ToolCentre(ID_KUNDE_OPEN));
    ASSERT_TRUE(c.IsOk());
    EXPECT_NE(c, m_pFrame->GetToolBar()->GetBackgroundColour());
    const char* names[] = {"mainframe_diagram", "mainframe_statistics", "mainframe_currentvalues"};
    EXPECT_FALSE(SaveScreenshot(names[page], m_pFrame).empty());
}

INSTANTIATE_TEST_SUITE_P(Pages, MainFrameScreenshot, ::testing::Values(0, 1, 2));

// The setup tool in colour like the others while it can be used, grey while it cannot.
class MainFrameSetupTool : public MainFrame, public ::testing::WithParamInterface<bool> {};

TEST_P(MainFrameSetupTool, ColouredOnlyWhileEnabledScreenshot)
{
    ASSERT_TRUE(Start());
    const bool enabled = GetParam();
    m_pFrame->GetToolBar()->EnableTool(ID_SETUP, enabled);
    ASSERT_TRUE(WaitSettled(m_pFrame, {m_pFrame->GetToolBar()}));
    ASSERT_TRUE(WaitPainted(m_pFrame->GetToolBar()));
    const wxPoint centre = ToolCentre(ID_SETUP);
    ASSERT_NE(centre.x, -1);
    const wxImage screen = GrabScreen().ConvertToImage();
    // The tool's 16 x 16 image, against the button's face above it.
    const wxColour face(screen.GetRed(centre.x, centre.y - 11), screen.GetGreen(centre.x, centre.y - 11),
                        screen.GetBlue(centre.x, centre.y - 11));
    int coloured = 0, drawn = 0;
    for (int y = centre.y - 8; y < centre.y + 8; ++y)
        for (int x = centre.x - 8; x < centre.x + 8; ++x) {
            const int r = screen.GetRed(x, y), g = screen.GetGreen(x, y), b = screen.GetBlue(x, y);
            coloured += std::max({r, g, b}) - std::min({r, g, b}) > 60;
            drawn += std::abs(r + g + b - face.Red() - face.Green() - face.Blue()) > 60;
        }
    EXPECT_GT(drawn, 40) << coloured;
    if (enabled)
        EXPECT_GT(coloured, 30) << drawn;
    else
        EXPECT_EQ(coloured, 0) << drawn;
    SaveScreenshot(enabled ? "setup-tool-enabled" : "setup-tool-disabled",
                   screen.GetSubImage(wxRect(centre.x - 60, centre.y - 20, 120, 40)));
}

INSTANTIATE_TEST_SUITE_P(States, MainFrameSetupTool, ::testing::Bool());

TEST_F(MainFrame, NoteDialogsAndTheirCommands)
{
    ASSERT_TRUE(Start());
    ClickTool(ID_NOTIZ_ADD);
    ASSERT_TRUE(WaitFor([&] { return m_pFrame->GetNotizAddDlg() != nullptr; }));
    EXPECT_FALSE(ToolEnabled(ID_NOTIZEN_VERW));
    EXPECT_FALSE(MenuEnabled(ID_NOTIZEN_VERW));
    // OK with a click: the note is added and the page hears of it.
    wxWindow* ok = m_pFrame->GetNotizAddDlg()->FindWindow(wxID_OK);
    ASSERT_TRUE(ok);
    m_pFrame->GetNotizAddDlg()->GetTextField()->ChangeValue("Kessel gewartet");
    wxUIActionSimulator sim;
    sim.MouseMove(ok->GetScreenRect().GetPosition() + ok->GetSize() / 2);
    RunEvents(80);
    sim.MouseClick();
    ASSERT_TRUE(WaitFor([&] { return m_pFrame->GetNotizAddDlg() == nullptr; }));
    EXPECT_EQ(m_pFrame->m_Notizen.GetAnzNotizen(), 1);
    EXPECT_EQ(Page(0)->m_Applied.back(), REFRESH_NOTIZEN);
    EXPECT_TRUE(ToolEnabled(ID_NOTIZEN_VERW));

    // The notes manager: adding is off while it is open.
    ClickTool(ID_NOTIZEN_VERW);
    ASSERT_TRUE(WaitFor([&] { return m_pFrame->GetNotizenVerwDlg() != nullptr; }));
    EXPECT_FALSE(ToolEnabled(ID_NOTIZ_ADD));
    m_pFrame->GetNotizenVerwDlg()->Close();
    ASSERT_TRUE(WaitFor([&] { return m_pFrame->GetNotizenVerwDlg() == nullptr; }));
    EXPECT_TRUE(ToolEnabled(ID_NOTIZ_ADD));

    // A customer change closes an open add-note dialog without keeping it.
    m_pFrame->ShowNotizAddDlg(TDatumUhrzeit());
    ASSERT_TRUE(m_pFrame->GetNotizAddDlg());
    ASSERT_TRUE(m_pFrame->OpenKunde("Meier", false));
    m_pFrame->RefreshControls(REFRESH_KUNDE);
    EXPECT_EQ(m_pFrame->GetNotizAddDlg(), nullptr);
    EXPECT_EQ(m_pFrame->GetTitle(), "Dabrel - Meier");
    EXPECT_EQ(m_pFrame->m_Notizen.GetAnzNotizen(), 0);
}

// The logger menu of the real main window with the current-values page in its notebook,
// against the logger simulator.
#include "mainframe.h"

#include "cfgbasestest.h"
#include "cfgdir.h"
#include "commsettings.h"
#include "displaypanel.h"
#include "guitest.h"
#include "loggercommands.h"
#include "loggersim.h"
#include "scriptedinteraction.h"
#include "startup.h"

#include <algorithm>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/uiaction.h>

namespace {

class MainFrameLogger : public ::testing::Test {
protected:
    void SetUp() override
    {
        wxFileName::Mkdir(m_Dir.File("data"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        m_pBases = std::make_unique<TCfgBasesScope>(TempCfgBases(m_Dir));
        m_App.m_CfgMain.SetDataDir(m_Dir.File("data"));
        m_pFrame = new CMainFrame(m_App);
        ASSERT_TRUE(m_pFrame->Create());
        m_pFrame->Show();
        RunEvents(200);
    }
    void TearDown() override
    {
        if (m_pFrame)
            m_pFrame->Destroy();
        wxTheApp->ProcessIdle();
    }

    bool MenuEnabled(int id)
    {
        m_pFrame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        return m_pFrame->GetMenuBar()->IsEnabled(id);
    }
    void Command(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        m_pFrame->ProcessWindowEvent(event);
    }
    // The open customer reads the simulator's Stork over TCP, with one Finch.
    void OpenStorkWithFinch(const TLoggerSim& sim)
    {
        TSetupData& setup = m_pFrame->m_SetupFile.m_SetupData;
        setup = sim.Setup(TSetupData::lgrStork, true);
        setup.SetAnzDev(1);
        setup.SetDevID(0, 48);
        m_pFrame->RefreshControls(REFRESH_SETUP);
    }
    // Chooses an item of the logger menu with the keyboard: F10 opens the first
    // menu, Right moves to the logger menu, each Down to its next enabled item.
    void ChooseLoggerMenuItem(int downs)
    {
        wxUIActionSimulator keys;
        keys.MouseMove(m_pFrame->GetNotebook()->GetScreenRect().GetPosition() + wxPoint(50, 80));
        RunEvents(50);
        keys.Char(WXK_F10);
        RunEvents(200);
        keys.Char(WXK_RIGHT);
        RunEvents(80);
        for (int i = 0; i < downs; ++i) {
            keys.Char(WXK_DOWN);
            RunEvents(80);
        }
        keys.Char(WXK_RETURN);
    }

    TTempDir m_Dir;
    std::unique_ptr<TCfgBasesScope> m_pBases;
    CScriptedInteraction m_Ui;
    TInteractionScope m_Scope{m_Ui};
    TDabrelAppData m_App;
    CMainFrame* m_pFrame = nullptr;
};

} // namespace

TEST_F(MainFrameLogger, StorkCustomerGetsTheCurrentValuesPageAndItsSettings)
{
    TLoggerSim sim("logger = stork\nmode = dl\ndevices = 48\nnode = 9\n");
    OpenStorkWithFinch(sim);
    wxNotebook* book = m_pFrame->GetNotebook();
    ASSERT_EQ(book->GetPageCount(), 3u);
    EXPECT_TRUE(dynamic_cast<CDisplayPanel*>(book->GetPage(2)));
    EXPECT_TRUE(MenuEnabled(ID_LOGGER_EINST));
    EXPECT_FALSE(MenuEnabled(ID_LOGGER_WEBUI));

    // The page shows the logger's values once it is selected.
    book->SetSelection(2);
    auto* panel = static_cast<CDisplayPanel*>(book->GetPage(2));
    ASSERT_TRUE(WaitFor([&] { return !panel->GetLastUpdateTxt().empty(); }, 15000))
        << panel->GetStatusTxt() << " timer " << panel->IsTimerRunning() << " shown " << panel->IsShown() << " sel "
        << book->GetSelection() << " msgs " << m_Ui.Shown().size() << " log " << sim.Log().size();

    // The settings command pauses the page, reads the logger once and shows the dialog.
    TModalDriver driver([&](wxDialog* shown) {
        EXPECT_FALSE(panel->IsTimerRunning());
        EXPECT_EQ(shown->GetTitle(), "Logger-Einstellungen");
        shown->EndModal(wxID_CANCEL);
    });
    Command(ID_LOGGER_EINST);
    EXPECT_EQ(driver.Count(), 1);
    EXPECT_EQ(sim.Requests("20 10 31").size(), 1u);
    EXPECT_TRUE(panel->IsTimerRunning());
    EXPECT_TRUE(m_Ui.Shown().empty());
}

TEST_F(MainFrameLogger, ClearingThroughTheMenuAsksChecksTheModeAndEmptiesTheLogger)
{
    TLoggerSim sim("logger = stork\nmode = dl\ndevices = 48\nrecords = 30\n");
    OpenStorkWithFinch(sim);
    ASSERT_TRUE(MenuEnabled(ID_LOGGER_LOESCHEN));
    // "Daten löschen" is the logger menu's second item, or its first enabled one
    // while no customer may be read out.
    const int downs = MenuEnabled(ID_LOGGER_AUSLESEN) ? 2 : 1;

    // Declining the question leaves the logger alone.
    m_Ui.QueueAnswer(wxNO);
    ChooseLoggerMenuItem(downs);
    ASSERT_TRUE(WaitFor([&] { return !m_Ui.Shown().empty(); }, 3000));
    EXPECT_EQ(m_pFrame->m_LastCommand, ID_LOGGER_LOESCHEN);
    EXPECT_EQ(m_Ui.ShownNumbers(), std::vector<int>{17});
    RunEvents(200);
    EXPECT_TRUE(sim.Log().empty());
    EXPECT_FALSE(sim.IsMemoryEmpty());

    m_Ui.QueueAnswer(wxYES);
    ChooseLoggerMenuItem(downs);
    ASSERT_TRUE(WaitFor([&] { return m_Ui.Shown().size() == 2; }, 3000));
    ASSERT_TRUE(WaitFor([&] { return !sim.Requests("AF").empty(); }, 5000));
    EXPECT_EQ(m_Ui.ShownNumbers(), (std::vector<int>{17, 17}));
    // The mode is read before the memory is cleared.
    const std::vector<std::string> log = sim.Log();
    auto first = [&](const std::string& cmd) {
        return std::find_if(log.begin(), log.end(),
                            [&](const std::string& l) { return l.substr(l.find(' ') + 1).rfind(cmd, 0) == 0; });
    };
    EXPECT_LT(first("81"), first("AF"));
    EXPECT_EQ(sim.Requests("AF").size(), 1u);
    EXPECT_TRUE(sim.IsMemoryEmpty());
    EXPECT_TRUE(m_pFrame->IsEnabled());
}

TEST_F(MainFrameLogger, RavenCustomerOpensTheWebInterfaceWithF4)
{
    std::vector<wxString> launched;
    const TBrowserLauncher prev = SetBrowserLauncher([&](const wxString& url) {
        launched.push_back(url);
        return true;
    });
    TSetupData& setup = m_pFrame->m_SetupFile.m_SetupData;
    setup.SetLogger(TSetupData::lgrRaven);
    setup.SetInterface(TSetupData::ifEthernet);
    setup.SetIP("192.168.0.5");
    setup.SetHttpPort(80);
    m_pFrame->RefreshControls(REFRESH_SETUP);
    EXPECT_EQ(m_pFrame->GetNotebook()->GetPageCount(), 2u);
    EXPECT_FALSE(MenuEnabled(ID_LOGGER_EINST));
    EXPECT_TRUE(MenuEnabled(ID_LOGGER_WEBUI));

    m_pFrame->Raise();
    m_pFrame->SetFocus();
    RunEvents(200);
    wxUIActionSimulator keys;
    keys.Char(WXK_F4);
    ASSERT_TRUE(WaitFor([&] { return !launched.empty(); }, 3000));
    EXPECT_EQ(launched, std::vector<wxString>{"http://192.168.0.5:80"});
    SetBrowserLauncher(prev);
}

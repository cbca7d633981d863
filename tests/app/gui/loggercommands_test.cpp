// The logger menu's commands in a test frame, against the logger simulator.
#include "loggercommands.h"

#include "commsettings.h"
#include "guitest.h"
#include "loggersim.h"
#include "scriptedinteraction.h"
#include "setupdata.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/frame.h>

namespace {

// Members are built in declaration order: m_Ui exists before m_Scope takes it, and m_Window exists
// before m_Main is read from it.
class LoggerCommands : public ::testing::Test {
protected:
    CScriptedInteraction m_Ui;
    TInteractionScope m_Scope{m_Ui};
    TMainWindow m_Window;
    wxFrame* m_Main = m_Window.Get();
};

} // namespace

TEST_F(LoggerCommands, ClearingAsksChecksTheModeAndEmptiesTheMemory)
{
    TLoggerSim sim("logger = stork\nmode = dl\ndevices = 48\nrecords = 30\n");
    const TSetupData setup = sim.Setup(TSetupData::lgrStork, true);

    // The answer is queued before the call because the question is asked inside LoggerDelete; wxNO
    // must end the command after message 17.
    m_Ui.QueueAnswer(wxNO);
    LoggerDelete(m_Main, setup);
    EXPECT_EQ(m_Ui.ShownNumbers(), std::vector<int>{17});
    EXPECT_TRUE(sim.Log().empty());   // No opens no channel.

    m_Ui.QueueAnswer(wxYES);
    LoggerDelete(m_Main, setup);
    EXPECT_EQ(m_Ui.ShownNumbers(), (std::vector<int>{17, 17}));
    // On the confirmed run, request 81 and request AF each reach the simulator exactly once, and
    // the window is enabled again afterwards.
    EXPECT_EQ(sim.Requests("81").size(), 1u);
    EXPECT_EQ(sim.Requests("AF").size(), 1u);
    EXPECT_TRUE(m_Main->IsEnabled());
    EXPECT_TRUE(sim.IsMemoryEmpty());
}

TEST_F(LoggerCommands, ClearingAStorkInTransferModeIsRefused)
{
    // This scenario differs from the previous one by its modebyte line, so after Yes message 22
    // follows 17 and no AF request is sent.
    TLoggerSim sim("logger = stork\ndevices = 48\nrecords = 30\nmodebyte = A2\n");
    m_Ui.QueueAnswer(wxYES);
    LoggerDelete(m_Main, sim.Setup(TSetupData::lgrStork, true));
    EXPECT_EQ(m_Ui.ShownNumbers(), (std::vector<int>{17, 22}));
    EXPECT_TRUE(sim.Requests("AF").empty());
}

TEST_F(LoggerCommands, SettingsOnlyForAStorkAndReadOnce)
{
    TSetupData grebe;
    grebe.SetLogger(TSetupData::lgrGrebe);
    // A Grebe gets message 24 and no dialog, so no driver is set up here.
    LoggerSettings(m_Main, grebe);
    EXPECT_EQ(m_Ui.ShownNumbers(), std::vector<int>{24});

    TLoggerSim sim("logger = stork\nnode = 5\n");
    TSetupData stork = sim.Setup(TSetupData::lgrStork, true);
    // The driver cancels the dialog; the settings are read before it opens, with one 20 10 31 and
    // one 20 10 33 request.
    TModalDriver driver([](wxDialog* shown) {
        EXPECT_EQ(shown->GetTitle(), "Logger-Einstellungen");
        shown->EndModal(wxID_CANCEL);
    });
    LoggerSettings(m_Main, stork);
    EXPECT_EQ(driver.Count(), 1);
    EXPECT_EQ(sim.Requests("20 10 31").size(), 1u);
    EXPECT_EQ(sim.Requests("20 10 33").size(), 1u);
}

TEST_F(LoggerCommands, WebInterfaceGoesToTheBrowserAsOneAddress)
{
    std::vector<wxString> launched;
    bool starts = true;
    // The previous launcher is kept and restored at the end; starts sets what the fake launcher
    // reports.
    const TBrowserLauncher prev = SetBrowserLauncher([&](const wxString& url) {
        launched.push_back(url);
        return starts;
    });
    TCommSettings settings;
    settings.m_PortalHost = "portal.test";
    TCommSettingsScope scope(settings);

    TSetupData setup;
    setup.SetLogger(TSetupData::lgrRaven);
    setup.SetInterface(TSetupData::ifWebportal);
    setup.SetLgrSerNo("ABC123");
    LoggerWebUI(m_Main, setup);
    EXPECT_EQ(launched, std::vector<wxString>{"https://abc123.portal.test/webi/index.cgi"});

    // The serial holding "/" and "#" is refused: nothing is launched and message 164 is shown.
    setup.SetLgrSerNo("evil.example/#");
    LoggerWebUI(m_Main, setup);
    EXPECT_EQ(launched.size(), 1u);
    EXPECT_EQ(m_Ui.ShownNumbers(), std::vector<int>{164});

    starts = false;
    setup.SetInterface(TSetupData::ifEthernet);
    setup.SetIP("192.168.0.5");
    setup.SetHttpPort(80);
    LoggerWebUI(m_Main, setup);
    EXPECT_EQ(launched.back(), "http://192.168.0.5:80");
    EXPECT_EQ(m_Ui.ShownNumbers(), (std::vector<int>{164, 113}));
    SetBrowserLauncher(prev);
}

TEST_F(LoggerCommands, InfoShowsItsDialogAndChangesNothing)
{
    TLoggerSim sim("logger = grebe\nfirmware = 23\n");
    // The simulator is a Grebe while the setup names a Stork, so an unchanged setup shows that the
    // info dialog writes nothing back.
    TSetupData setup = sim.Setup(TSetupData::lgrStork, false);
    std::vector<wxString> titles;
    TModalDriver driver([&](wxDialog* shown) {
        titles.push_back(shown->GetTitle());
        ClickOn(shown->FindWindow(wxID_OK));
    });
    LoggerInfo(m_Main, setup);
    EXPECT_EQ(titles, std::vector<wxString>{"Info - Logger"});
    // The information changes nothing in the setup.
    EXPECT_EQ(setup.GetLogger(), TSetupData::lgrStork);
}

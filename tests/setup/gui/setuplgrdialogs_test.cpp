// The wizard's connection page reaches the logger information and search dialogs.
#include "guitest.h"
#include "loggersim.h"
#include "scriptedinteraction.h"
#include "setupdlglgr.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/frame.h>

TEST(SetupLoggerDialogs, InfoAndSearchHandTheLoggerOver)
{
    CScriptedInteraction ui;
    TInteractionScope scope(ui);
    auto* main = new wxFrame(nullptr, wxID_ANY, "Dabrel");
    main->Show();
    {
        TLoggerSim sim("logger = grebe\n");
        // The callback runs for each modal dialog the driver sees. It waits, with a limit of
        // 20000, until OK is enabled and then clicks it.
        TModalDriver driver([](wxDialog* shown) {
            // The search has run before the dialog is handed over.
            WaitFor([&] { return shown->FindWindow(wxID_OK)->IsEnabled(); }, 20000);
            ClickOn(shown->FindWindow(wxID_OK));
        });
        int type = -1;
        // The setup names a Stork while the simulator answers as a Grebe, so a Grebe coming back
        // proves the type was read from the logger.
        TSetupData setup = sim.Setup(TSetupData::lgrStork, false);
        ASSERT_TRUE(GetSetupLoggerDialogs().m_Info(main, setup, type));
        EXPECT_EQ(type, TSetupData::lgrGrebe);
        int port = -1;
        type = -1;
        ASSERT_TRUE(GetSetupLoggerDialogs().m_Suchen(main, port, type));
        EXPECT_EQ(port, TLoggerSim::ComIndex);
        EXPECT_EQ(type, TSetupData::lgrGrebe);
        // One modal dialog per call: the information dialog, then the search dialog.
        EXPECT_EQ(driver.Count(), 2);
    }
    // Neither dialog may have put up a message.
    EXPECT_TRUE(ui.Shown().empty());
    main->Destroy();
    // Lets the frame's deferred destruction run before the next test.
    wxTheApp->ProcessIdle();
}

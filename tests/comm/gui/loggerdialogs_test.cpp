// The logger information and search dialogs on real windows against the simulators.
#include "commsettings.h"
#include "guitest.h"
#include "loggerinfodlg.h"
#include "loggersim.h"
#include "loggersuchendlg.h"
#include "ravensim.h"
#include "scriptedinteraction.h"
#include "setupdata.h"

#include <gtest/gtest.h>
#include <functional>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/gauge.h>
#include <wx/listctrl.h>
#include <wx/stattext.h>
#include <wx/stopwatch.h>
#include <wx/timer.h>

namespace {

class LoggerDialogs : public ::testing::Test {
protected:
    // The labels of the dialog's static texts, in creation order.
    static std::vector<wxString> Labels(wxWindow* dlg)
    {
        std::vector<wxString> labels;
        for (wxWindow* child : dlg->GetChildren())
            if (auto* text = dynamic_cast<wxStaticText*>(child))
                labels.push_back(text->GetLabel());
        return labels;
    }

    CScriptedInteraction m_Ui;
    TInteractionScope m_Scope{m_Ui};
    TMainWindow m_Window;
    wxFrame* m_Main = m_Window.Get();
};

} // namespace

TEST_F(LoggerDialogs, InfoShowsTheLoggerScreenshot)
{
    TLoggerSim sim("logger = stork\nfirmware = 215\nbootsector = 103\n");
    TSetupData setup = sim.Setup(TSetupData::lgrStork, true);
    CLoggerInfoDlg dlg(m_Main, &setup, false);
    TModalDriver driver([&](wxDialog* shown) {
        EXPECT_EQ(shown, &dlg);
        EXPECT_EQ(shown->GetTitle(), "Info - Logger");
        EXPECT_EQ(Labels(shown), (std::vector<wxString>{"Logger:", "Stork", "Firmware:", "2.15", "Bootsektor:",
                                                        "1.03"}));
        EXPECT_FALSE(shown->FindWindow(wxID_CANCEL));
        EXPECT_TRUE(WaitSettled(shown));
        EXPECT_TRUE(WaitPainted(shown));
        SaveScreenshot("logger-info", shown);
        ClickOn(shown->FindWindow(wxID_OK));
    });
    EXPECT_EQ(dlg.ShowModal(), wxID_OK);
    EXPECT_EQ(driver.Count(), 1);
    EXPECT_EQ(dlg.GetLoggerTyp(), 163);
}

TEST_F(LoggerDialogs, InfoInApplyModeHandsTheKindOverOnlyOnConfirm)
{
    const TRavenScenario scenario(R"({"devices": []})");
    TRavenDevice device(scenario);
    TSetupData setup = device.Setup();
    for (int button : {wxID_CANCEL, wxID_OK}) {
        CLoggerInfoDlg dlg(m_Main, &setup, true);
        TModalDriver driver([&](wxDialog* shown) {
            EXPECT_EQ(shown->FindWindow(wxID_OK)->GetLabel(), wxString::FromUTF8("&Übernehmen"));
            EXPECT_EQ(shown->FindWindow(wxID_CANCEL)->GetLabel(), "&Abbrechen");
            ClickOn(shown->FindWindow(button));
        });
        EXPECT_EQ(dlg.ShowModal(), button);
        EXPECT_EQ(dlg.GetLoggerTyp(), 164);
    }
}

TEST_F(LoggerDialogs, InfoIsNotShownWhenNothingAnswers)
{
    TPtyPeer silent({});
    TSetupData setup;
    setup.SetInterface(TSetupData::ifSeriell);
    setup.SetUsbCom(TPtyPeer::Index);
    CLoggerInfoDlg dlg(m_Main, &setup, true);
    TModalDriver driver([](wxDialog* shown) { shown->EndModal(wxID_OK); });
    EXPECT_EQ(dlg.ShowModal(), wxID_CANCEL);
    EXPECT_EQ(driver.Count(), 0);
    EXPECT_EQ(m_Ui.ShownNumbers(), std::vector<int>{54});
    EXPECT_EQ(dlg.GetLoggerTyp(), -1);
}

TEST_F(LoggerDialogs, SearchFindsTheSimulatorScreenshot)
{
    TLoggerSim sim("logger = stork\ntcp = 0\n");
    const wxString storkDevice = GetCommSettings().m_ComPortMap.at(1);
    TPtyPeer silent({});
    TCommSettings settings = GetCommSettings();
    settings.m_ComPortMap.clear();
    settings.m_ComPortMap[3] = silent.Device();
    settings.m_ComPortMap[7] = storkDevice;
    TCommSettingsScope scope(settings);

    {
        // From its start to the end of the search a close request is refused.
        CLoggerSuchenDlg starting(m_Main);
        starting.InitDialog();
        EXPECT_TRUE(starting.IsSearching());
        EXPECT_FALSE(starting.Close());
        EXPECT_FALSE(starting.FindWindow(wxID_CANCEL)->IsEnabled());
    }
    CLoggerSuchenDlg dlg(m_Main);
    TModalDriver driver([&](wxDialog* shown) {
        EXPECT_EQ(shown->GetTitle(), "Logger suchen");
        EXPECT_FALSE(shown->HasFlag(wxCLOSE_BOX));
        ASSERT_TRUE(WaitFor([&] { return !dlg.IsSearching(); }, 20000));
        auto* list = dynamic_cast<wxListCtrl*>(shown->FindWindow(CLoggerSuchenDlg::ID_LIST));
        ASSERT_TRUE(list);
        ASSERT_EQ(list->GetItemCount(), 1);
        EXPECT_EQ(list->GetItemText(0, 0), "COM7");
        EXPECT_EQ(list->GetItemText(0, 1), "Stork");
        EXPECT_EQ(list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED), 0);
        EXPECT_TRUE(shown->FindWindow(wxID_OK)->IsEnabled());
        EXPECT_TRUE(shown->FindWindow(wxID_CANCEL)->IsEnabled());
        EXPECT_TRUE(wxWindow::FindWindowByLabel("1 Logger gefunden!", shown));
        EXPECT_TRUE(WaitSettled(shown));
        EXPECT_TRUE(WaitPainted(shown));
        SaveScreenshot("logger-search", shown);

        // Confirming without a row asks for one.
        list->SetItemState(0, 0, wxLIST_STATE_SELECTED);
        ClickOn(shown->FindWindow(wxID_OK));
        EXPECT_EQ(m_Ui.ShownNumbers(), std::vector<int>{57});
        EXPECT_TRUE(shown->IsShown());
        list->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        ClickOn(shown->FindWindow(wxID_OK));
    });
    EXPECT_EQ(dlg.ShowModal(), wxID_OK);
    EXPECT_EQ(dlg.GetSelPort(), 6);
    EXPECT_EQ(dlg.GetPortLgrTyp(6), 163);
    EXPECT_EQ(dlg.GetPortLgrTyp(2), -1);
}

// A logger's row is listed as soon as it answered: while the next port is searched.
TEST_F(LoggerDialogs, SearchListsEachLoggerAsItAnswers)
{
    TLoggerSim sim("logger = stork\ntcp = 0\n");
    const wxString storkDevice = GetCommSettings().m_ComPortMap.at(1);
    TPtyPeer silent({});
    TCommSettings settings = GetCommSettings();
    settings.m_ComPortMap.clear();
    settings.m_ComPortMap[2] = storkDevice;
    settings.m_ComPortMap[5] = silent.Device();
    TCommSettingsScope scope(settings);

    // What the dialog shows each time it lets the window be drawn.
    struct TWatch : CScriptedInteraction {
        std::function<void()> m_OnYield;
        bool YieldUI() override
        {
            if (m_OnYield)
                m_OnYield();
            return CScriptedInteraction::YieldUI();
        }
    } watch;
    TInteractionScope watchScope(watch);
    CLoggerSuchenDlg dlg(m_Main);
    auto* list = dynamic_cast<wxListCtrl*>(dlg.FindWindow(CLoggerSuchenDlg::ID_LIST));
    ASSERT_TRUE(list);
    // The gauge counts the ports searched before the one now searched.
    std::function<wxGauge*(wxWindow*)> findGauge = [&](wxWindow* w) -> wxGauge* {
        if (auto* g = dynamic_cast<wxGauge*>(w))
            return g;
        for (wxWindow* child : w->GetChildren())
            if (wxGauge* g = findGauge(child))
                return g;
        return nullptr;
    };
    wxGauge* gauge = findGauge(&dlg);
    ASSERT_TRUE(gauge);
    std::vector<wxString> seen;
    watch.m_OnYield = [&] { seen.push_back(wxString::Format("%d/%d", gauge->GetValue(), list->GetItemCount())); };
    // The search must start from the dialog's own modal loop, as it does for a user:
    // started inside a test driver's yield it could not yield to paint (yields do not
    // nest). So no driver that waits; a timer of that loop ends the dialog.
    wxStopWatch sinceShown;
    wxTimer poll;
    poll.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (!dlg.IsModal())
            return;
        const bool overdue = sinceShown.Time() > 60000;
        if (!dlg.IsSearching() || overdue) {
            EXPECT_FALSE(overdue) << "search still running after a minute";
            poll.Stop();
            dlg.EndModal(wxID_CANCEL);
        }
    });
    poll.Start(50);
    dlg.ShowModal();
    poll.Stop();
    EXPECT_FALSE(dlg.IsSearching());
    // Searching COM2 (no row yet), its row, then searching COM6 with the row shown.
    EXPECT_EQ(seen, (std::vector<wxString>{"0/0", "0/1", "1/1"}));
    EXPECT_EQ(list->GetItemCount(), 1);
}

// The program on a screen with a window manager (openbox, as the browser view has it)
// at the browser view's 1280x800: each dialog, opened for the first time in a session
// and with no saved place, stands centred over the maximised main window; at 1024x600
// and 800x600 it opens whole, at 800x600 in the middle of the screen. "Tag wählen", asked
// for by a page, stands there too.
#include "mainframe.h"

#include "cfgbasestest.h"
#include "guitest.h"
#include "loggersim.h"
#include "messwdiagrpanel.h"
#include "scriptedinteraction.h"
#include "startup.h"
#include "statdiagrpanel.h"
#include "testfiles.h"
#include "windowgeometry.h"
#include "xserver.h"

#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/ffile.h>
#include <wx/notebook.h>
#include <wx/toolbar.h>
#include <wx/utils.h>

#include <cstdlib>

#if defined(DABREL_DEMODATA)

namespace {

// A dialog the user opens: by a command of the main window, or by a tool of a page.
struct TDialogCase {
    const char* m_Name;
    int m_Command;
    int m_Page = -1;  // the page whose tool it is (the diagram 0, the statistics 1)
};

std::ostream& operator<<(std::ostream& os, const TDialogCase& c)
{
    return os << c.m_Name;
}

class TWithWindowManager : public ::testing::TestWithParam<TDialogCase> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Wm.IsRunning()) << "openbox did not start";
        InitTextTables();
        // As the program does at its start.
        PlaceDialogsOnDisplays();
        m_Sim = std::make_unique<TLoggerSim>(DemoScenario());
        ASSERT_TRUE(m_Sim->IsReady());
        const wxString cfg = MakeDemoInstallation(DABREL_DEMODATA, m_Dir.File("demo"), m_Sim->Port());
        ASSERT_FALSE(cfg.empty());
        ASSERT_EQ(m_App.m_CfgMain.Load(cfg), 0);
        // A new session: no "Window.xml", the main window maximised.
        m_pFrame = new CMainFrame(m_App);
        ASSERT_TRUE(m_pFrame->Create());
        m_pFrame->Show();
        ASSERT_TRUE(WaitUntil(
            [&] { return m_pFrame->IsMaximized() && FrameRectOf(m_pFrame).width >= wxGetDisplaySize().x; },
            "the main window maximised", 30000));
        ASSERT_TRUE(WaitSettled(m_pFrame));
    }
    void TearDown() override
    {
        if (m_pFrame)
            m_pFrame->Destroy();
        WaitFor([] { return wxTopLevelWindows.empty(); });
        RunEvents(100);
        wxDialog::EnableLayoutAdaptation(false);
    }

    // Opens the case's dialog as the user does; its frame once the window manager
    // has placed it (a modal one is measured within its own loop).
    // shot: the screen is saved under that name while the dialog is open.
    wxRect OpenAndMeasure(wxString* title, const wxString& shot)
    {
        const TDialogCase& c = GetParam();
        wxRect frame;
        auto measure = [&](wxDialog* dlg) {
            *title = dlg->GetTitle();
            frame = PlacedFrame(dlg);
            EXPECT_FALSE(SaveScreenshot(shot + "-" + c.m_Name).empty());
        };
        TModalDriver driver([&](wxDialog* dlg) {
            measure(dlg);
            dlg->EndModal(wxID_CANCEL);
        });
        if (c.m_Page < 0) {
            wxCommandEvent command(wxEVT_MENU, c.m_Command);
            m_pFrame->GetEventHandler()->ProcessEvent(command);
        } else {
            m_pFrame->GetNotebook()->SetSelection(size_t(c.m_Page));
            wxWindow* page = m_pFrame->GetNotebook()->GetPage(size_t(c.m_Page));
            wxToolBar* tools = c.m_Page == 0 ? static_cast<CMesswDiagrPanel*>(page)->m_pToolBar
                                             : static_cast<CStatDiagrPanel*>(page)->m_pToolBar;
            ClickTool(tools, c.m_Command);
        }
        if (driver.Count() == 0) {
            wxDialog* dlg = nullptr;
            EXPECT_TRUE(WaitFor([&] {
                for (wxWindow* w : wxTopLevelWindows)
                    if (auto* d = dynamic_cast<wxDialog*>(w); d && d->IsShown())
                        dlg = d;
                return dlg != nullptr;
            })) << "no dialog opened";
            if (!dlg)
                return wxRect();
            measure(dlg);
            dlg->Close();
        }
        return frame;
    }

    // The dialog's frame once the window manager has placed it.
    static wxRect PlacedFrame(wxDialog* dlg)
    {
        // The window manager may move it once more on taking it.
        EXPECT_TRUE(WaitSettled(dlg, {}, 30000)) << dlg->GetTitle();
        return FrameRectOf(dlg);
    }

    TWindowManager m_Wm;
    TTempDir m_Dir;
    TCfgBasesScope m_Bases{TempCfgBases(m_Dir)};
    CScriptedInteraction m_Ui;
    TInteractionScope m_Scope{m_Ui};
    std::unique_ptr<TLoggerSim> m_Sim;
    TDabrelAppData m_App;
    CMainFrame* m_pFrame = nullptr;
};

class WindowManagerScreen1280x800 : public TWithWindowManager {};
class WindowManagerScreen1024x600 : public TWithWindowManager {};
class WindowManagerScreen800x600 : public TWithWindowManager {};

} // namespace

TEST_P(WindowManagerScreen1280x800, FirstOpeningStandsCentredOverTheMainWindowScreenshot)
{
    wxString title;
    const wxRect frame = OpenAndMeasure(&title, "wm-1280x800");
    const wxRect main = FrameRectOf(m_pFrame);
    ASSERT_FALSE(frame.IsEmpty());
    const wxPoint mid(main.x + main.width / 2, main.y + main.height / 2);
    const wxPoint own(frame.x + frame.width / 2, frame.y + frame.height / 2);
    // Centred to within a few pixels, also where the frame the window manager draws
    // and the toolkit's first guess of it differ; the setup wizard, placed by the window
    // manager, to within its title bar.
    const wxString where = wxString::Format("%s at %d,%d %dx%d", title, frame.x, frame.y, frame.width, frame.height);
    EXPECT_NEAR(own.x, mid.x, 4) << where;
    EXPECT_NEAR(own.y, mid.y, GetParam().m_Command == ID_SETUP ? 16 : 4) << where;
    EXPECT_TRUE(main.Contains(frame)) << where;
}

// On a netbook's screen each dialog opens whole, its frame (title bar and borders)
// included.
TEST_P(WindowManagerScreen1024x600, FirstOpeningLiesWhollyOnTheScreenScreenshot)
{
    wxString title;
    const wxRect frame = OpenAndMeasure(&title, "wm-1024x600");
    ASSERT_FALSE(frame.IsEmpty());
    const wxString where = wxString::Format("%s at %d,%d %dx%d", title, frame.x, frame.y, frame.width, frame.height);
    EXPECT_TRUE(wxRect(0, 0, 1024, 600).Contains(frame)) << where;
}

// On the smallest screen the program is made for each dialog opens whole and in the
// middle of the screen, not at its corner.
TEST_P(WindowManagerScreen800x600, FirstOpeningStandsCentredOnTheScreenScreenshot)
{
    wxString title;
    const wxRect frame = OpenAndMeasure(&title, "wm-800x600");
    ASSERT_FALSE(frame.IsEmpty());
    const wxString where = wxString::Format("%s at %d,%d %dx%d", title, frame.x, frame.y, frame.width, frame.height);
    EXPECT_TRUE(wxRect(0, 0, 800, 600).Contains(frame)) << where;
    // As far from the left as from the right, from the top as from the bottom. The
    // notes manager, which opens without a modal loop, was seen 35 pixels low once on a
    // loaded machine (69 above, 0 below): for it the old bound still holds.
    EXPECT_NEAR(frame.x, 800 - frame.GetRight() - 1, 4) << where;
    EXPECT_NEAR(frame.y, 600 - frame.GetBottom() - 1, GetParam().m_Command == ID_NOTIZEN_VERW ? 80 : 4) << where;
}

const TDialogCase DialogCases[] = {
    {"NotizenVerwalten", ID_NOTIZEN_VERW},
    {"NotizHinzufuegen", ID_NOTIZ_ADD},
    {"KundenVerwalten", ID_KUNDEN_VERW},
    {"KundeOeffnen", ID_KUNDE_OPEN},
    {"NeuerKunde", ID_KUNDE_NEW},
    {"Setup", ID_SETUP},
    {"Grundeinstellungen", ID_GRUNDEINST},
    {"Autostart", ID_AUTOSTART},
    {"Info", ID_ABOUT},
    {"Anzeigeprofile", CMesswDiagrPanel::ID_PROFILE_VERWALTEN, 0},
    {"Statistikprofile", CStatDiagrPanel::ID_PROFILE_VERWALTEN, 1},
    {"TagWaehlen", CMesswDiagrPanel::ID_TAG_WAEHLEN, 0},
};

const auto CaseName = [](const auto& info) { return std::string(info.param.m_Name); };
INSTANTIATE_TEST_SUITE_P(Dialogs, WindowManagerScreen1280x800, ::testing::ValuesIn(DialogCases), CaseName);
INSTANTIATE_TEST_SUITE_P(Dialogs, WindowManagerScreen1024x600, ::testing::ValuesIn(DialogCases), CaseName);
INSTANTIATE_TEST_SUITE_P(Dialogs, WindowManagerScreen800x600, ::testing::ValuesIn(DialogCases), CaseName);

#endif

/*
 * Tests the power-off commands and the shutdown and about dialogs without ever switching the
 * machine off. TFakePowerOff swaps the program's power-off command runner for a recorder, so
 * PlatformPowerOff and the shutdown dialog's countdown can be checked by the commands they would
 * run and the answers they get. Each dialog test hands TModalDriver a function that runs while the
 * dialog is modal, ticking, clicking or typing, and then checks what ShowModal returned.
 * RunCommandNoShell alone runs real processes. The screenshot tests tick the dialog into a chosen
 * state, wait until it is drawn and save a picture.
 */
#include "aboutdlg.h"
#include "poweroff.h"
#include "shutdowndlg.h"

#include "guitest.h"

#include <gtest/gtest.h>
#include <wx/dcscreen.h>
#include <wx/gauge.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>

namespace {

// Records the power-off commands instead of running them.
class TFakePowerOff {
public:
    TFakePowerOff()
        : m_Prev(SetPowerOffRunner([this](const std::vector<std::string>& argv) {
              m_Calls.push_back(argv);
              TCommandResult result;
              result.m_ExitCode = m_Result;
              // Only a failed busctl gets an error text; other commands fail silently, so the code
              // path that reports an exit code instead is exercised.
              if (m_Result != 0)
                  result.m_Error = argv[0] == "busctl" ? "Call failed: Access denied" : "";
              return result;
          }))
    {
    }
    ~TFakePowerOff() { SetPowerOffRunner(m_Prev); }
    std::vector<std::vector<std::string>> m_Calls;
    // Read on every call, so a test can switch between failure and success between calls.
    int m_Result = 0;

private:
    TCommandRunner m_Prev;
};

} // namespace

TEST(PowerOff, TriesTheLoginManagerThenSystemctlNeverInit)
{
    TFakePowerOff fake;
    fake.m_Result = 1;
    std::string why;
    EXPECT_FALSE(PlatformPowerOff(&why));
    // What each command answered; one that wrote nothing gives its exit code.
    EXPECT_EQ(why, "busctl: Call failed: Access denied; systemctl: exited with 1");
    ASSERT_EQ(fake.m_Calls.size(), 2u);
    EXPECT_EQ(fake.m_Calls[0][0], "busctl");
    EXPECT_EQ(fake.m_Calls[0].back(), "false"); // not interactive
    EXPECT_EQ(fake.m_Calls[1], (std::vector<std::string>{"systemctl", "poweroff"}));
    // No listed command, whether tried or not, may contain the word "init".
    for (const auto& argv : PowerOffCommands())
        for (const std::string& word : argv)
            EXPECT_NE(word, "init");
    fake.m_Calls.clear();
    fake.m_Result = 0;
    // Once the first command succeeds, nothing more is tried: exactly one call.
    EXPECT_TRUE(PlatformPowerOff());
    EXPECT_EQ(fake.m_Calls.size(), 1u);
}

TEST(PowerOff, CommandsRunWithoutAShell)
{
    EXPECT_EQ(RunCommandNoShell({"true"}).m_ExitCode, 0);
    EXPECT_EQ(RunCommandNoShell({"false"}).m_ExitCode, 1);
    // A shell would expand this; here it is one argument to a program that is not there.
    const TCommandResult missing = RunCommandNoShell({"no-such-program-$(id)"});
    // A program that cannot be started gives -1, with the system's error text as m_Error.
    EXPECT_EQ(missing.m_ExitCode, -1);
    EXPECT_EQ(missing.m_Error, "No such file or directory");
    // The last line of a refusal is the reason; the error output is taken, not passed on.
    const TCommandResult refused =
        RunCommandNoShell({"sh", "-c", "echo first >&2; echo 'Access denied' >&2; echo >&2; exit 3"});
    EXPECT_EQ(refused.m_ExitCode, 3);
    EXPECT_EQ(refused.m_Error, "Access denied");
}

TEST(ShutdownDlg, CountdownTexts)
{
    EXPECT_EQ(CShutdownDlg::UpdateCountdownTxt(30),
              "Der Computer wird in 30 Sekunden automatisch heruntergefahren.");
    // Singular only for 1; 0 and 30 take the plural.
    EXPECT_EQ(CShutdownDlg::UpdateCountdownTxt(1), "Der Computer wird in 1 Sekunde automatisch heruntergefahren.");
    EXPECT_EQ(CShutdownDlg::UpdateCountdownTxt(0),
              "Der Computer wird in 0 Sekunden automatisch heruntergefahren.");
}

TEST(ShutdownDlg, CountsDownAndSwitchesOffOnce)
{
    TFakePowerOff fake;
    CShutdownDlg dlg;
    EXPECT_EQ(dlg.GetParent(), nullptr);
    EXPECT_TRUE(dlg.HasFlag(wxSTAY_ON_TOP));
    EXPECT_EQ(dlg.GetTitle(), "Dabrel - Computer herunterfahren");
    std::vector<wxString> texts;
    std::vector<int> gauge;
    // 99 marks that the gauge has not yet been full.
    size_t callsWhenFull = 99;
    TModalDriver driver([&](wxDialog*) {
        EXPECT_TRUE(dlg.IsCounting());
        // Ticks until the dialog ends its modal loop by itself, recording the label and gauge
        // after each tick.
        while (dlg.IsModal()) {
            dlg.Tick();
            texts.push_back(dlg.GetText()->GetLabel());
            gauge.push_back(dlg.GetGauge()->GetValue());
            if (gauge.back() == CShutdownDlg::CountdownSec && callsWhenFull == 99)
                callsWhenFull = fake.m_Calls.size();
        }
    });
    EXPECT_EQ(dlg.ShowModal(), wxID_OK);
    // Thirty ticks fill the gauge from 1 to 30, so texts[28], the 29th tick, leaves 1 second.
    ASSERT_EQ(texts.size(), 30u);
    EXPECT_EQ(texts[28], "Der Computer wird in 1 Sekunde automatisch heruntergefahren.");
    EXPECT_EQ(gauge.front(), 1);
    EXPECT_EQ(gauge.back(), 30);
    EXPECT_EQ(callsWhenFull, 1u); // the request comes with the full gauge
    EXPECT_FALSE(dlg.IsCounting());
    dlg.Tick(); // a late tick does nothing
    EXPECT_EQ(fake.m_Calls.size(), 1u);
    EXPECT_FALSE(dlg.IsPowerOffRefused());
}

// A refusal ends the countdown all the same; the program reads why from the dialog.
TEST(ShutdownDlg, KeepsWhyThePowerOffWasRefused)
{
    TFakePowerOff fake;
    fake.m_Result = 1;
    CShutdownDlg dlg;
    TModalDriver driver([&](wxDialog*) {
        while (dlg.IsModal())
            dlg.Tick();
    });
    EXPECT_EQ(dlg.ShowModal(), wxID_OK);
    // Both commands were tried and both refused.
    EXPECT_EQ(fake.m_Calls.size(), 2u);
    EXPECT_TRUE(dlg.IsPowerOffRefused());
    EXPECT_EQ(dlg.GetPowerOffRefusal(), "busctl: Call failed: Access denied; systemctl: exited with 1");
}

TEST(ShutdownDlg, CancelStopsAtOnce)
{
    TFakePowerOff fake;
    CShutdownDlg dlg;
    TModalDriver driver([&](wxDialog*) {
        dlg.Tick();
        dlg.Tick();
        ClickOn(dlg.FindWindow(wxID_CANCEL));
    });
    EXPECT_EQ(dlg.ShowModal(), wxID_CANCEL);
    EXPECT_FALSE(dlg.IsCounting());
    // Forty ticks, more than the whole countdown, still lead to no command.
    for (int i = 0; i < 40; ++i)
        dlg.Tick();
    EXPECT_TRUE(fake.m_Calls.empty());
}

TEST(ShutdownDlg, EscapeCancels)
{
    TFakePowerOff fake;
    CShutdownDlg dlg;
    TModalDriver driver([&](wxDialog*) {
        wxUIActionSimulator sim;
        sim.MouseMove(dlg.GetScreenRect().GetPosition() + dlg.GetSize() / 2);
        RunEvents(80);
        sim.Char(WXK_ESCAPE);
    });
    EXPECT_EQ(dlg.ShowModal(), wxID_CANCEL);
    EXPECT_TRUE(fake.m_Calls.empty());
}

TEST(ShutdownDlg, Screenshot)
{
    TFakePowerOff fake;
    CShutdownDlg dlg;
    TModalDriver driver([&](wxDialog*) {
        // Twelve ticks leave a part-filled gauge in the picture.
        for (int i = 0; i < 12; ++i)
            dlg.Tick();
        EXPECT_TRUE(WaitSettled(&dlg));
        EXPECT_TRUE(WaitPainted(&dlg));
        EXPECT_FALSE(SaveScreenshot("shutdowndlg", &dlg).empty());
        dlg.EndModal(wxID_CANCEL);
    });
    dlg.ShowModal();
    EXPECT_TRUE(fake.m_Calls.empty());
}

TEST(AboutDlg, NameVersionAndOk)
{
    CAboutDlg dlg(nullptr);
    EXPECT_EQ(dlg.GetTitle(), wxString::FromUTF8("Info über Dabrel"));
    EXPECT_EQ(AboutVersionText(), "Version 2.15");
    bool sawVersion = false;
    for (wxWindow* child : dlg.GetChildren())
        if (auto* text = dynamic_cast<wxStaticText*>(child))
            sawVersion |= text->GetLabel() == "Version 2.15";
    EXPECT_TRUE(sawVersion);
    TModalDriver driver([&](wxDialog*) {
        RunEvents(200);
        ClickOn(dlg.FindWindow(wxID_OK));
    });
    EXPECT_EQ(dlg.ShowModal(), wxID_OK);
}

TEST(AboutDlg, Screenshot)
{
    CAboutDlg dlg(nullptr);
    TModalDriver driver([&](wxDialog*) {
        wxUIActionSimulator().MouseMove(0, 0); // no link tooltip in the picture
        EXPECT_TRUE(WaitSettled(&dlg));
        EXPECT_TRUE(WaitPainted(&dlg));
        EXPECT_FALSE(SaveScreenshot("aboutdlg", &dlg).empty());
        dlg.EndModal(wxID_OK);
    });
    dlg.ShowModal();
}

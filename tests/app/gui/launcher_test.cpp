// Handing a file to the desktop's opener: its exit status decides whether the user hears
// that nothing opened it, a viewer that stays open is no failure.
#include "launcher.h"

#include "cfgbasestest.h"
#include "guitest.h"
#include "interaction.h"
#include "manual.h"
#include "testfiles.h"
#include "wxinteraction.h"
#include "xserver.h"

#include <gtest/gtest.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include <memory>
#include <sys/stat.h>
#include <csignal>

TEST(OpenerFailed, TheExitStatusCountsOnlyWhileNoViewerCanHaveBeenOpen)
{
    struct TCase {
        int exitCode;
        std::int64_t ranMs;
        bool failed;
    } cases[] = {
        {0, 50, false},                       // handed over
        {3, 50, true},                        // no application for the file
        {4, 2000, true},                      // the application it started failed
        {1, OpenerVerdictMs - 1, true},
        {1, OpenerVerdictMs, false},          // a viewer that was open and closed
        {0, 3 * OpenerVerdictMs, false},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(OpenerFailed(c.exitCode, c.ranMs), c.failed) << c.exitCode << " after " << c.ranMs << " ms";
}

namespace {

bool NoFallback(const wxString&)
{
    ADD_FAILURE() << "the library's opener was used";
    return false;
}

// PATH leads to a stand-in xdg-open running script while it lives.
class TStandInOpener {
public:
    explicit TStandInOpener(const char* script)
    {
        const wxString path = m_Dir.File("xdg-open");
        {
            wxFFile file(path, "w");
            file.Write(wxString("#!/bin/sh\n") + script + "\n");
        }
        ::chmod(path.fn_str(), 0755);
        wxGetEnv("PATH", &m_PrevPath);
        wxSetEnv("PATH", m_Dir.Path() + ":" + m_PrevPath);
    }
    ~TStandInOpener() { wxSetEnv("PATH", m_PrevPath); }
    wxString File(const wxString& name) const { return m_Dir.File(name); }

private:
    TTempDir m_Dir;
    wxString m_PrevPath;
};

} // namespace

TEST(LaunchWithStartEnvironment, AnOpenerThatFindsNoViewerIsAFailureWhenItEnds)
{
    struct TCase {
        const char* script;
        bool failed;
    } cases[] = {
        {"exit 3", true},
        {"exit 0", false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.script);
        TStandInOpener opener(c.script);
        auto failures = std::make_shared<int>(0);
        ASSERT_TRUE(LaunchWithStartEnvironment(opener.File("Dabrel.pdf"), NoFallback, [failures] { ++*failures; }));
        // Told once the opener has ended; nothing without a failure.
        EXPECT_EQ(WaitFor([&] { return *failures > 0; }, c.failed ? 10000 : 1500), c.failed);
        RunEvents(100);
        EXPECT_EQ(*failures, c.failed ? 1 : 0);
    }
}

TEST(LaunchWithStartEnvironment, AViewerThatStaysOpenIsNoFailure)
{
    TStandInOpener opener("echo $$ >\"$1.pid\"; exec /bin/sleep 60");
    auto failures = std::make_shared<int>(0);
    const wxString doc = opener.File("Dabrel.pdf");
    // The program goes on at once.
    ASSERT_TRUE(LaunchWithStartEnvironment(doc, NoFallback, [failures] { ++*failures; }));
    ASSERT_TRUE(WaitFor([&] { return wxFileExists(doc + ".pid") && wxFFile(doc + ".pid").Length() > 1; }, 10000));
    RunEvents(1500);
    EXPECT_EQ(*failures, 0);
    wxString pid;
    wxFFile(doc + ".pid").ReadAll(&pid);
    long number = 0;
    ASSERT_TRUE(pid.Trim().ToLong(&number));
    wxKill(number, wxSIGKILL);
}

// F1 where no viewer takes the manual: message 1.028 once the opener has ended, naming
// where the browser view serves the manual.
TEST(OpenManual, AnOpenerWithoutAViewerEndsIn1028Screenshot)
{
    TTempDir dir;
    TCfgBasesScope bases{TempCfgBases(dir)};
    const wxString pdf = dir.File("prog/res/de/Dabrel.pdf");
    ASSERT_TRUE(wxFileName::Mkdir(wxFileName(pdf).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    WriteBytes(pdf, {'%', 'P', 'D', 'F'});
    TStandInOpener opener("exit 3");
    wxSetEnv(ManualAddressVariable, "http://127.0.0.1:6080/manual/");
    TMainWindow main;
    CWxInteraction ui;
    TInteractionScope scope(ui);
    const wxString title = MessageTitle(28);
    bool seen = false;
    wxString shot;
    wxTimer look;
    look.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (seen || WmIconWidthOfTitled(title) < 0)
            return;
        seen = true;
        RunEvents(300);
        shot = SaveScreenshot("manual-not-opened");
        wxExecute("xdotool search --name \"^" + title + "$\" windowfocus --sync key Return", wxEXEC_ASYNC);
    });
    look.Start(300);
    OpenManual(main.Get(), "de");
    EXPECT_TRUE(WaitFor([&] { return seen; }, 15000));
    look.Stop();
    // Answered: the box is gone.
    EXPECT_TRUE(WaitFor([&] { return WmIconWidthOfTitled(title) < 0; }, 10000));
    EXPECT_FALSE(shot.empty());
    wxUnsetEnv(ManualAddressVariable);
}

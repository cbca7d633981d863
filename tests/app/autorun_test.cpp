// The program itself, started without a display for an automatic read-out: it must
// run the read-out without the window library and end.
#include "autorun.h"
#include "configdabrel.h"
#include "setupfile.h"
#include "testfiles.h"

#include <gtest/gtest.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/utils.h>

namespace {

struct TRun {
    long exitCode;
    wxArrayString err;
};

// A configuration and data folder of their own; the own customer's logger is a TCP
// address where nobody answers, so the run fails quickly and says so in its protocol.
class AutoRunWithoutDisplay : public ::testing::Test {
protected:
    AutoRunWithoutDisplay()
    {
        m_Data = m_Dir.File("data");
        wxFileName::Mkdir(m_Data + "/LogX", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        TSetupFile setup;
        setup.m_SetupData.SetLogger(TSetupData::lgrStork);
        setup.m_SetupData.SetInterface(TSetupData::ifEthernet);
        setup.m_SetupData.SetIP("127.0.0.1");
        setup.m_SetupData.SetPort(1);
        EXPECT_TRUE(setup.Store(m_Data + "/Setup.xml"));
    }
    void Configure(bool lesen, bool ignoreStd)
    {
        CConfigMain cfg;
        cfg.SetDataDir(m_Data);
        TAutostartCfgData as;
        as.m_bLoggerAuslesen = lesen;
        as.m_bIgnoreStd = ignoreStd;
        as.m_Kunden.Add("");
        cfg.SetAutostartCfg(as);
        const wxString dir = m_Dir.File("cfg/Quaver Regeltechnik/Dabrel");
        wxFileName::Mkdir(dir, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        ASSERT_TRUE(cfg.Store(dir + "/Dabrel.xml"));
    }
    TRun Run(std::vector<wxString> args)
    {
        // Parsed by wxExecute itself, no shell.
        wxString command = wxString("\"") + DABREL_BINARY_DIR + "/dabrel\"";
        for (const wxString& a : args)
            command += " \"" + a + "\"";
        wxExecuteEnv env;
        wxGetEnvMap(&env.env);
        env.env["DISPLAY"] = "";
        env.env.erase("WAYLAND_DISPLAY");
        env.env["HOME"] = m_Dir.File("home");
        env.env["XDG_CONFIG_HOME"] = m_Dir.File("cfg");
        TRun run;
        wxArrayString out;
        run.exitCode = wxExecute(command, out, run.err, wxEXEC_SYNC | wxEXEC_NODISABLE, &env);
        return run;
    }
    bool Protocol() const { return wxFileExists(m_Data + "/Autostarts.txt"); }

    TTempDir m_Dir;
    wxString m_Data;
};

} // namespace

TEST(AutoRunDecision, ArgumentsAndDisplay)
{
    const char* yes[][2] = {{"dabrel", "-a"}, {"dabrel", "--auto"}, {"dabrel", "--auto-qv"}};
    for (auto& args : yes)
        EXPECT_TRUE(WantsAutomaticStart(2, const_cast<char**>(args))) << args[1];
    const char* no[][2] = {{"dabrel", "--open"}, {"dabrel", "-c"}, {"dabrel", "--automatic"}};
    for (auto& args : no)
        EXPECT_FALSE(WantsAutomaticStart(2, const_cast<char**>(args))) << args[1];
    EXPECT_FALSE(HasDisplay()); // the windowless tests run with DISPLAY cleared
}

TEST_F(AutoRunWithoutDisplay, RunsTheReadOutAndEnds)
{
    Configure(true, false);
    const TRun run = Run({"-a"});
    EXPECT_EQ(run.exitCode, 0) << wxJoin(run.err, '\n');
    EXPECT_TRUE(Protocol());
}

TEST_F(AutoRunWithoutDisplay, SettingsThatSayNo)
{
    struct TCase {
        bool lesen, ignoreStd;
        const char* arg;
    } cases[] = {{false, false, "-a"}, {false, false, "--auto-qv"}, {true, true, "--auto-qv"}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.arg);
        Configure(c.lesen, c.ignoreStd);
        const TRun run = Run({c.arg});
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_FALSE(Protocol());
    }
}

TEST_F(AutoRunWithoutDisplay, BadCommandLines)
{
    Configure(true, false);
    const TRun invalid = Run({"-a", "--open", "X"});
    EXPECT_NE(invalid.exitCode, 0);
    EXPECT_EQ(wxJoin(invalid.err, '\n'), "Invalid combination of options.");
    const TRun unknown = Run({"-a", "--nonsense"});
    EXPECT_NE(unknown.exitCode, 0);
    EXPECT_FALSE(Protocol());
}

TEST_F(AutoRunWithoutDisplay, NamesThatLeaveTheDataFolderAreFailedCustomers)
{
    Configure(true, false);
    const TRun outside = Run({"-a", "-c", "../x"});
    EXPECT_EQ(outside.exitCode, 0);
    EXPECT_NE(wxJoin(outside.err, '\n').Find("Invalid customer name: \"../x\""), wxNOT_FOUND);
    EXPECT_TRUE(Protocol());
    EXPECT_FALSE(wxDirExists(m_Data + "/x"));
    EXPECT_FALSE(wxDirExists(m_Data + "/Merikon/../x"));
}

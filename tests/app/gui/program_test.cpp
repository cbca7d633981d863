// The program itself on a display: command lines it refuses end it with a message
// on the terminal, never with a box that waits, and with their own exit code.
#include "autorun.h"
#include "configdabrel.h"
#include "testfiles.h"

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/utils.h>

TEST(Program, RefusedCommandLinesEndWithATerminalMessage)
{
    TTempDir dir;
    wxExecuteEnv env;
    wxGetEnvMap(&env.env);
    env.env["HOME"] = dir.File("home");
    env.env["XDG_CONFIG_HOME"] = dir.File("cfg");
    const std::pair<const char*, const char*> cases[] = {
        {"-c A", "Incomplete combination of options."},
        {"--open X -c A", "Invalid combination of options."},
        {"--bogus", "Unknown long option 'bogus'"},
        {"Kunde", "Unexpected parameter 'Kunde'"},
    };
    for (const auto& [args, message] : cases) {
        SCOPED_TRACE(args);
        wxArrayString out, err;
        const long rc = wxExecute(wxString(DABREL_BINARY_DIR) + "/dabrel " + args, out, err,
                                  wxEXEC_SYNC | wxEXEC_NODISABLE, &env);
        EXPECT_EQ(rc, ExitCmdLine);
        EXPECT_NE(wxJoin(err, '\n').Find(message), wxNOT_FOUND) << wxJoin(err, '\n');
    }
}

// A customer named by --open that cannot be opened: message 1.007 (the test module
// answers it), then exit code 3 with a line on the terminal, as every code but 0.
TEST(Program, ACustomerThatCannotBeOpenedEndsWithThreeAndALine)
{
    TTempDir dir;
    const wxString data = dir.File("data");
    ASSERT_TRUE(wxFileName::Mkdir(data + "/LogX", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    CConfigMain cfg;
    cfg.SetDataDir(data);
    const wxString cfgDir = dir.File("cfg/Quaver Regeltechnik/Dabrel");
    ASSERT_TRUE(wxFileName::Mkdir(cfgDir, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    ASSERT_TRUE(cfg.Store(cfgDir + "/Dabrel.xml"));
    wxExecuteEnv env;
    wxGetEnvMap(&env.env);
    env.env["HOME"] = dir.File("home");
    env.env["XDG_CONFIG_HOME"] = dir.File("cfg");
    env.env["GTK_MODULES"] = DABREL_UIDUMP_MODULE;
    wxArrayString out, err;
    // timeout: a box nobody answers must not hold the test for good.
    const long rc = wxExecute("timeout 120 " + wxString(DABREL_BINARY_DIR) + "/dabrel --open Fehlt", out, err,
                              wxEXEC_SYNC | wxEXEC_NODISABLE, &env);
    EXPECT_EQ(rc, ExitStartupStopped);
    EXPECT_NE(out.Index("WINDOW Dabrel - Message: 1.007"), wxNOT_FOUND) << wxJoin(out, '\n');
    EXPECT_NE(err.Index("Dabrel: the customer \"Fehlt\" named by --open cannot be opened; the program ended."),
              wxNOT_FOUND)
        << wxJoin(err, '\n');
}

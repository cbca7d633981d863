// The program itself on a display: command lines it refuses end it with a message
// on the terminal, never with a box that waits, and with their own exit code.
#include "autorun.h"
#include "testfiles.h"

#include <gtest/gtest.h>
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

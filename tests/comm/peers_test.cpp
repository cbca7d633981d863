// The Python test peers run from the checkout and must leave nothing in it: a copy of
// them in a folder of their own shows what a start writes next to them.
#include "peerprocess.h"
#include "testfiles.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include <cstdlib>

TEST(TestPeers, StartedLeaveNoCompiledFilesBesideThem)
{
    TTempDir dir;
    const wxString source = wxFileName(PeerPath("peerlib.py")).GetPath();
    wxArrayString scripts;
    ASSERT_GT(wxDir::GetAllFiles(source, &scripts, "*.py", wxDIR_FILES), 0u);
    for (const wxString& script : scripts)
        ASSERT_TRUE(wxCopyFile(script, dir.File(wxFileName(script).GetFullName())));
    // The user's own settings would hide the fault or put the cache elsewhere.
    ::unsetenv("PYTHONDONTWRITEBYTECODE");
    ::unsetenv("PYTHONPYCACHEPREFIX");

    for (const char* peer : {"bytepeer.py", "httppeer.py", "ravensim.py"}) {
        SCOPED_TRACE(peer);
        auto process = TPeerProcess::Program("python3", {dir.File(peer).utf8_string(), "--help"});
        // Its output ends with it: the help comes after the shared module was imported.
        EXPECT_FALSE(process->WaitLine("\x01", nullptr, 30000));
        process->Stop();
        const std::vector<std::string> lines = process->Lines();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.front().rfind("usage:", 0), 0u) << lines.front();
        EXPECT_FALSE(wxDirExists(dir.File("__pycache__")));
        EXPECT_FALSE(wxFileExists(dir.File("peerlib.pyc")));
        // Each peer on its own: what one left would be blamed on the next.
        wxFileName::Rmdir(dir.File("__pycache__"), wxPATH_RMDIR_RECURSIVE);
    }
}

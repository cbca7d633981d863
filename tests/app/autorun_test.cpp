// The program itself, started without a display: an automatic read-out runs without
// the window library and ends with an exit code that says how it went; any other
// start says that it needs a display.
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
    // display: the DISPLAY the program gets (none by default).
    TRun Run(std::vector<wxString> args, const wxString& display = wxString())
    {
        // Parsed by wxExecute itself, no shell.
        wxString command = wxString("\"") + DABREL_BINARY_DIR + "/dabrel\"";
        for (const wxString& a : args)
            command += " \"" + a + "\"";
        wxExecuteEnv env;
        wxGetEnvMap(&env.env);
        env.env["DISPLAY"] = display;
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

TEST(AutoRunDecision, NoDisplay)
{
    EXPECT_FALSE(HasDisplay()); // the windowless tests run with DISPLAY cleared
}

TEST_F(AutoRunWithoutDisplay, ACustomerThatFailsEndsWithOne)
{
    Configure(true, false);
    const TRun run = Run({"-a"});
    EXPECT_EQ(run.exitCode, ExitKundeFailed);
    ASSERT_EQ(run.err.size(), 1u) << wxJoin(run.err, '\n');
    EXPECT_EQ(run.err[0], "Dabrel: automatic read-out: 1 of 1 customers failed: eigene Daten (details in \"" +
                              m_Data + "/Autostarts.txt\").");
    EXPECT_TRUE(Protocol());
}

TEST_F(AutoRunWithoutDisplay, SettingsThatSayNo)
{
    const wxString off = "Dabrel: the automatic read-out is switched off in the settings (\"Datenlogger auslesen:\" "
                         "in \"Optionen > Autostart...\"); nothing was read out.";
    const wxString ignored = "Dabrel: the standard autostart is ignored in the settings (\"Standard-Autostart "
                             "ignorieren\"); nothing was read out.";
    struct TCase {
        bool lesen, ignoreStd;
        const char* arg;
        long exitCode;
        wxString err;
    } cases[] = {{false, false, "-a", ExitSwitchedOff, off},
                 {false, false, "--auto-qv", ExitSwitchedOff, off},
                 {true, true, "--auto-qv", ExitOk, ignored}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.arg);
        Configure(c.lesen, c.ignoreStd);
        const TRun run = Run({c.arg});
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_EQ(wxJoin(run.err, '\n'), c.err);
        EXPECT_FALSE(Protocol());
    }
}

TEST_F(AutoRunWithoutDisplay, BadCommandLines)
{
    Configure(true, false);
    struct TCase {
        std::vector<wxString> args;
        const char* err;
    } cases[] = {{{"-a", "--open", "X"}, "Invalid combination of options."},
                 {{"-c", "A"}, "Incomplete combination of options."},
                 {{"-a", "--nonsense"}, "Unknown long option 'nonsense'"},
                 // Without "--auto" a bad command line is still a bad command line, not a missing display.
                 {{"--nonsense"}, "Unknown long option 'nonsense'"}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.err);
        const TRun run = Run(c.args);
        EXPECT_EQ(run.exitCode, ExitCmdLine);
        EXPECT_EQ(wxJoin(run.err, '\n'), c.err);
    }
    EXPECT_FALSE(Protocol());
}

TEST_F(AutoRunWithoutDisplay, WindowsWithoutADisplayAreAnError)
{
    Configure(true, false);
    for (std::vector<wxString> args : {std::vector<wxString>{}, std::vector<wxString>{"--open", "X"}}) {
        const TRun run = Run(args);
        EXPECT_EQ(run.exitCode, ExitNoDisplay);
        const wxString err = wxJoin(run.err, '\n');
        for (const char* part : {"DISPLAY", "WAYLAND_DISPLAY", "desktop session", "scripts/run.sh", "--auto"})
            EXPECT_NE(err.Find(part), wxNOT_FOUND) << part << "\n" << err;
    }
    // A display that is named but cannot be opened: the same, and an automatic start
    // still runs without windows.
    const wxString gone = ":9999";
    ASSERT_FALSE(wxFileExists("/tmp/.X11-unix/X9999"));
    const TRun windows = Run({}, gone);
    EXPECT_EQ(windows.exitCode, ExitNoDisplay);
    EXPECT_NE(wxJoin(windows.err, '\n').Find("DISPLAY=:9999 cannot be opened"), wxNOT_FOUND) << wxJoin(windows.err, '\n');
    EXPECT_FALSE(Protocol());
    const TRun automatic = Run({"-a"}, gone);
    EXPECT_EQ(automatic.exitCode, ExitKundeFailed) << wxJoin(automatic.err, '\n');
    EXPECT_TRUE(Protocol());
}

TEST_F(AutoRunWithoutDisplay, StartUpsThatStop)
{
    // A data folder with customers (or old monthly files) but without its own "LogX"
    // must be converted by a normal start first; each run says so in the protocol.
    const wxString convert = "    - Dabrel nutzt ein neues Datenformat.\r\n"
                             "      Um fortfahren zu können, müssen bereits vorhandene Daten in das neue "
                             "Datenformat konvertiert werden.\r\n"
                             "      Starten Sie Dabrel dazu einmal normal, ohne Autostart.\r\n\r\n";
    struct TCase {
        const char* what;
        const char* oldDir; // made in the data folder after "LogX" is gone; null: the data folder is gone
        std::vector<wxString> args;
        const char* err;
        const char* header;
    } cases[] = {
        {"customers", "Merikon/Meier", {"-a"}, "the data in \"DATA\" must be converted", "# Autostart 20"},
        {"monthly files", "Log", {"-a", "-c", "Meier"}, "the data in \"DATA\" must be converted",
         "# Autostart [-c] 20"},
        {"no data folder", nullptr, {"-a"}, "the data folder \"DATA\" does not exist or cannot be opened", nullptr},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        Configure(true, false);
        wxFileName::Rmdir(m_Data + "/LogX");
        wxRemoveFile(m_Data + "/Autostarts.txt");
        if (c.oldDir)
            wxFileName::Mkdir(m_Data + "/" + c.oldDir, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        else
            wxFileName::Rmdir(m_Data, wxPATH_RMDIR_RECURSIVE);
        const TRun run = Run(c.args);
        EXPECT_EQ(run.exitCode, ExitStartupStopped);
        ASSERT_EQ(run.err.size(), 1u) << wxJoin(run.err, '\n');
        wxString err = c.err;
        err.Replace("DATA", m_Data);
        EXPECT_TRUE(run.err[0].StartsWith("Dabrel: " + err)) << run.err[0];
        EXPECT_TRUE(run.err[0].EndsWith("nothing was read out.")) << run.err[0];
        if (!c.header) {
            EXPECT_FALSE(wxDirExists(m_Data));
            continue;
        }
        // Nothing converted, nothing made: the next normal start still offers the conversion.
        EXPECT_FALSE(wxDirExists(m_Data + "/LogX"));
        const std::vector<uint8_t> bytes = ReadBytes(m_Data + "/Autostarts.txt");
        const wxString protocol = wxString::FromUTF8(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        EXPECT_TRUE(protocol.StartsWith(c.header)) << protocol;
        EXPECT_TRUE(protocol.EndsWith(" \r\n" + convert)) << protocol; // failed: the header has no status
        EXPECT_FALSE(wxDirExists(m_Data + "/Merikon/Meier/LogX"));
        wxFileName::Rmdir(m_Data + "/" + c.oldDir);
        wxFileName::Mkdir(m_Data + "/LogX");
    }

    // Settings of a newer version are not replaced by defaults that read nothing out.
    const wxString cfg = m_Dir.File("cfg/Quaver Regeltechnik/Dabrel/Dabrel.xml");
    const std::string newer = "<?xml version=\"1.0\"?><Dabrel_Config format=\"99\"/>";
    WriteBytes(cfg, std::vector<uint8_t>(newer.begin(), newer.end()));
    const TRun run = Run({"-a"});
    EXPECT_EQ(run.exitCode, ExitStartupStopped);
    EXPECT_EQ(wxJoin(run.err, '\n'),
              "Dabrel: the settings file \"" + cfg + "\" is of a newer version of Dabrel; nothing was read out.");
}

TEST_F(AutoRunWithoutDisplay, NamesThatLeaveTheDataFolderAreFailedCustomers)
{
    Configure(true, false);
    const TRun outside = Run({"-a", "-c", "../x"});
    EXPECT_EQ(outside.exitCode, ExitKundeFailed);
    EXPECT_NE(wxJoin(outside.err, '\n').Find("Invalid customer name: \"../x\""), wxNOT_FOUND);
    EXPECT_TRUE(Protocol());
    EXPECT_FALSE(wxDirExists(m_Data + "/x"));
    EXPECT_FALSE(wxDirExists(m_Data + "/Merikon/../x"));
}

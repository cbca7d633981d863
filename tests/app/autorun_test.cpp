// The program itself, started without a display: an automatic read-out runs without
// the window library and ends with an exit code that says how it went; any other
// start says that it needs a display.
#include "autorun.h"
#include "commtest.h"
#include "commsettings.h"
#include "configdabrel.h"
#include "configlang.h"
#include "configportal.h"
#include "kunden.h"
#include "loggersim.h"
#include "ravencard.h"
#include "ravensim.h"
#include "readouttest.h"
#include "setupfile.h"
#include "startup.h"
#include "testfiles.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <functional>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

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
    // The run reads out the own customer, which fails.
    void Configure(bool lesen, bool ignoreStd)
    {
        TAutostartCfgData as;
        as.m_bLoggerAuslesen = lesen;
        as.m_bIgnoreStd = ignoreStd;
        as.m_Kunden.Add("");
        Configure(as);
    }
    void Configure(const TAutostartCfgData& as)
    {
        CConfigMain cfg;
        cfg.SetDataDir(m_Data);
        cfg.SetAutostartCfg(as);
        wxFileName::Mkdir(CfgDir(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        ASSERT_TRUE(cfg.Store(CfgFile()));
    }
    // "Lang.xml" naming the program's language.
    void SetLanguage(const wxString& code)
    {
        CConfigLang lang;
        for (int id : {wxLANGUAGE_GERMAN, wxLANGUAGE_ENGLISH, wxLANGUAGE_FRENCH, wxLANGUAGE_CZECH}) {
            lang.SetLangId(id);
            if (lang.GetLangCode() == code)
                break;
        }
        ASSERT_EQ(lang.GetLangCode(), code);
        wxFileName::Mkdir(CfgDir(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        ASSERT_TRUE(lang.Store(CfgDir() + "/Lang.xml"));
    }
    // display: the DISPLAY the program gets (none by default); fileSizeLimit: the
    // largest file it may write (prlimit), 0 for no limit.
    TRun Run(std::vector<wxString> args, const wxString& display = wxString(), unsigned fileSizeLimit = 0,
             const wxString& path = wxString())
    {
        // Parsed by wxExecute itself, no shell. A run as another user has its own copy.
        wxString program;
        if (!wxGetEnv("DABREL_PROGRAM", &program) || program.empty())
            program = wxString(DABREL_BINARY_DIR) + "/dabrel";
        wxString command = m_Wrapper + "\"" + program + "\"";
        if (fileSizeLimit)
            command = wxString::Format("prlimit --fsize=%u ", fileSizeLimit) + command;
        for (const wxString& a : args)
            command += " \"" + a + "\"";
        wxExecuteEnv env;
        wxGetEnvMap(&env.env);
        env.env["DISPLAY"] = display;
        env.env.erase("WAYLAND_DISPLAY");
        env.env["HOME"] = m_Dir.File("home");
        env.env["XDG_CONFIG_HOME"] = m_Dir.File("cfg");
        if (!path.empty())
            env.env["PATH"] = path;
        TRun run;
        wxArrayString out;
        run.exitCode = wxExecute(command, out, run.err, wxEXEC_SYNC | wxEXEC_NODISABLE, &env);
        return run;
    }
    // The only customer, "Portal", is the Raven behind portal; the settings reach it
    // there, and "DabrelWpA.cfg" holds the portal's account.
    void ConfigurePortalKunde(const TRavenPortal& portal)
    {
        TSetupFile setup;
        setup.m_SetupData.SetLogger(TSetupData::lgrRaven);
        setup.m_SetupData.SetInterface(TSetupData::ifWebportal);
        setup.m_SetupData.SetLgrSerNo("ABC123");
        setup.m_SetupData.SetAnzDev(1);
        setup.m_SetupData.SetDevID(0, 128);
        setup.m_SetupData.SetLoggerResetMode(TSetupData::resetNiemals);
        wxFileName::Mkdir(m_Data + "/Merikon/Portal", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        ASSERT_TRUE(setup.Store(m_Data + "/Merikon/Portal/Setup.xml"));
        TAutostartCfgData as;
        as.m_bLoggerAuslesen = true;
        as.m_Kunden.Add("Portal");
        CConfigMain cfg;
        cfg.SetDataDir(m_Data);
        cfg.SetAutostartCfg(as);
        cfg.SetCommSettings(GetCommSettings()); // the portal peer's, while it lives
        wxFileName::Mkdir(CfgDir(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        ASSERT_TRUE(cfg.Store(CfgFile()));
        CConfigPortal login;
        login.SetUser(TPortalPeer::User);
        login.SetPassword(TPortalPeer::Password());
        ASSERT_TRUE(login.Store(CfgDir() + "/DabrelWpA.cfg"));
    }
    // The only customer of the automatic read-out, kunde, reads a Raven's SD card in
    // sdFolder that logs one device of type devId (with anzAna and anzDig values where
    // given), cleared after each read-out.
    void ConfigureSdKunde(const wxString& kunde, const wxString& sdFolder, int devId, int anzAna = 0, int anzDig = 0)
    {
        TSetupFile setup;
        setup.m_SetupData.SetLogger(TSetupData::lgrRavenSd);
        setup.m_SetupData.SetInterface(TSetupData::ifSdCard);
        setup.m_SetupData.SetSdCardPath(sdFolder);
        setup.m_SetupData.SetAnzDev(1);
        setup.m_SetupData.SetDevID(0, devId);
        if (anzAna > 0)
            setup.m_SetupData.SetAnzMwAna(0, anzAna);
        if (anzDig > 0)
            setup.m_SetupData.SetAnzMwDig(0, anzDig);
        setup.m_SetupData.SetLoggerResetMode(TSetupData::resetAuto);
        const wxString kundeDir = GetKundeDir(m_Data, kunde);
        wxFileName::Mkdir(kundeDir, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        ASSERT_TRUE(setup.Store(kundeDir + "/Setup.xml"));
        TAutostartCfgData as;
        as.m_bLoggerAuslesen = true;
        as.m_Kunden.Add(kunde);
        Configure(as);
    }
    bool Protocol() const { return wxFileExists(m_Data + "/Autostarts.txt"); }
    wxString ProtocolText() const
    {
        const std::vector<uint8_t> bytes = ReadBytes(m_Data + "/Autostarts.txt");
        return wxString::FromUTF8(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    wxString CfgDir() const { return m_Dir.File("cfg/Quaver Regeltechnik/Dabrel"); }
    wxString CfgFile() const { return CfgDir() + "/Dabrel.xml"; }
    // Files of a folder (not below it) whose names match spec.
    static wxArrayString FilesIn(const wxString& dir, const wxString& spec)
    {
        wxArrayString found;
        wxDir::GetAllFiles(dir, &found, spec, wxDIR_FILES | wxDIR_HIDDEN);
        return found;
    }

    TTempDir m_Dir;
    wxString m_Data;
    // Put before the program, e.g. "faketime -f +3h ".
    wxString m_Wrapper;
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

TEST_F(AutoRunWithoutDisplay, NamesThatLeaveTheDataFolderOrDoNotExistAreFailedCustomers)
{
    Configure(true, false);
    const TRun outside = Run({"-a", "-c", "../x"});
    EXPECT_EQ(outside.exitCode, ExitKundeFailed);
    EXPECT_NE(wxJoin(outside.err, '\n').Find("Invalid customer name: \"../x\""), wxNOT_FOUND);
    EXPECT_TRUE(Protocol());
    EXPECT_FALSE(wxDirExists(m_Data + "/x"));
    EXPECT_FALSE(wxDirExists(m_Data + "/Merikon/../x"));

    // Not an access error: the protocol says that there is no such customer.
    wxRemoveFile(m_Data + "/Autostarts.txt");
    const TRun missing = Run({"-a", "-c", "Nix"});
    EXPECT_EQ(missing.exitCode, ExitKundeFailed);
    EXPECT_NE(ProtocolText().Find(wxString::FromUTF8("Der Kunde \"Nix\" existiert nicht.")), wxNOT_FOUND)
        << ProtocolText();
    EXPECT_EQ(ProtocolText().Find("Verzeichnis"), wxNOT_FOUND) << ProtocolText();
    EXPECT_FALSE(wxDirExists(m_Data + "/Merikon/Nix"));
}

TEST_F(AutoRunWithoutDisplay, DamagedSettingsStopEveryRunAndKeepOneBackup)
{
    const auto write = [](const char* text) {
        return [text](const wxString& path) { WriteBytes(path, std::vector<uint8_t>(text, text + strlen(text))); };
    };
    struct TCase {
        const char* what;
        std::function<void(const wxString&)> make;
        bool regular;
    } cases[] = {
        {"cut", write("<?xml version=\"1.0\"?><Dabrel_Config format=\"2\"><Datenpf"), true},
        {"empty", write(""), true},
        {"another root", write("<?xml version=\"1.0\"?><Window_Config format=\"1\"/>"), true},
        {"FIFO", [](const wxString& path) { ASSERT_EQ(::mkfifo(path.fn_str(), 0600), 0); }, false},
        {"folder", [](const wxString& path) { ASSERT_TRUE(wxMkdir(path)); }, false},
    };
    const wxString cfg = CfgFile();
    const wxString todo = "start Dabrel once with its window and set \"Optionen > Autostart...\" again; nothing "
                          "was read out.";
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        Configure(true, false);
        ASSERT_TRUE(wxRemoveFile(cfg));
        c.make(cfg);
        const std::vector<uint8_t> content = c.regular ? ReadBytes(cfg) : std::vector<uint8_t>();
        wxString backup;
        for (int run = 0; run < 2; ++run) {
            const TRun r = Run({"-a"});
            EXPECT_EQ(r.exitCode, ExitStartupStopped);
            const wxArrayString backups = FilesIn(wxFileName(cfg).GetPath(), "Dabrel.xml_*.bak");
            ASSERT_EQ(backups.size(), c.regular ? 1u : 0u);
            if (c.regular) {
                backup = backups[0];
                EXPECT_EQ(ReadBytes(backup), content);
                EXPECT_EQ(wxJoin(r.err, '\n').utf8_string(), ("Dabrel: the settings file \"" + cfg +
                                                                "\" is damaged (a copy is kept as \"" + backup +
                                                                "\"): " + todo)
                                                                   .utf8_string());
            } else {
                EXPECT_EQ(wxJoin(r.err, '\n').utf8_string(),
                          ("Dabrel: the settings file \"" + cfg + "\" is no regular file: remove it, " + todo).utf8_string());
            }
        }
        // The file stays for the next normal start, which tells the user.
        if (c.regular)
            EXPECT_EQ(ReadBytes(cfg), content);
        else
            EXPECT_TRUE(wxFileName::Exists(cfg, wxFILE_EXISTS_ANY) && !wxFileName::FileExists(cfg));
        EXPECT_FALSE(Protocol());
        if (!backup.empty())
            wxRemoveFile(backup);
        if (wxDirExists(cfg))
            wxRmdir(cfg);
        else
            wxRemoveFile(cfg);
    }
}

TEST_F(AutoRunWithoutDisplay, AProtocolThatCannotBeWrittenEndsWithSix)
{
    // The program must be the one that keeps a file-size limit from killing it.
    struct sigaction inherited;
    ASSERT_EQ(sigaction(SIGXFSZ, nullptr, &inherited), 0);
    ASSERT_EQ(inherited.sa_handler, SIG_DFL);
    const wxString protocol = m_Data + "/Autostarts.txt";
    const wxString failed = "Dabrel: automatic read-out: 1 of 1 customers failed: eigene Daten.";
    // A run whose customers all read well is tested with a logger that answers
    // (AutostartProgram.AProtocolLockedTooLongIsAProtocolThatCannotBeWritten).
    struct TCase {
        const char* what;
        unsigned limit;
        std::function<void()> make;
        const char* why;
    } cases[] = {
        {"a folder in its place", 0, [&] { ASSERT_TRUE(wxMkdir(protocol)); }, "cannot be written: Is a directory"},
        // Every run writes the whole file anew.
        {"a file-size limit, a customer failed", 4096,
         [&] { WriteBytes(protocol, std::vector<uint8_t>(9000, 'x')); }, "cannot be written: File too large"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        Configure(true, false);
        c.make();
        const std::vector<uint8_t> before = wxFileExists(protocol) ? ReadBytes(protocol) : std::vector<uint8_t>();
        const TRun run = Run({"-a"}, wxString(), c.limit);
        EXPECT_EQ(run.exitCode, ExitProtocolFailed);
        wxString err = "Dabrel: the protocol of the automatic read-out \"" + protocol + "\" " + c.why +
                       "; its entry of this run is lost.\n" + failed;
        EXPECT_EQ(wxJoin(run.err, '\n').utf8_string(), err.utf8_string());
        if (wxFileExists(protocol)) {
            EXPECT_EQ(ReadBytes(protocol), before);
            wxRemoveFile(protocol);
        } else {
            wxRmdir(protocol);
        }
        EXPECT_EQ(FilesIn(m_Data, "*.tmp"), wxArrayString());
    }
}

// The settings that keep a run from reading name their words as the program's
// language shows them; the rest of the line stays English.
TEST_F(AutoRunWithoutDisplay, SettingsThatSayNoInTheProgramsLanguage)
{
    struct TWords {
        const char* code;
        const char* lesen;
        const char* menu;
        const char* ignore;
        const char* selected;
        const char* allBut;
    } languages[] = {
        {"de", "Datenlogger auslesen:", "Optionen > Autostart...", "Standard-Autostart ignorieren",
         "Nur die Ausgewählten", "Alle, außer den Ausgewählten"},
        {"en", "Read out data loggers:", "Options > Autostart...", "Ignore default autostart",
         "Only the selected ones", "All except the selected ones"},
        {"fr", "Lire les loggers\u00a0:", "Options > Démarrage auto...", "Ignorer le démarrage auto standard",
         "Uniquement ceux sélectionnés", "Tous, sauf ceux sélectionnés"},
        {"cs", "Vyčíst dataloggery:", "Možnosti > Autostart...", "Ignorovat standardní autostart",
         "Pouze vybrané", "Všechny kromě vybraných"},
    };
    for (const TWords& w : languages) {
        SCOPED_TRACE(w.code);
        SetLanguage(w.code);
        const auto text = [](const char* format, const char* a, const char* b = "") {
            return wxString::Format(wxString::FromUTF8(format), wxString::FromUTF8(a), wxString::FromUTF8(b));
        };
        TAutostartCfgData off, ignored, none, allExcluded;
        off.m_Kunden.Add("");
        ignored = off;
        ignored.m_bLoggerAuslesen = true;
        ignored.m_bIgnoreStd = true;
        none.m_bLoggerAuslesen = true; // "Nur die Ausgewählten" with none ticked
        // "Alle, außer den Ausgewählten" with the own data ticked: the data folder has no other customer.
        allExcluded = off;
        allExcluded.m_bLoggerAuslesen = true;
        allExcluded.m_bAlleAnderen = true;
        struct TCase {
            const TAutostartCfgData& cfg;
            const char* arg;
            long exitCode;
            wxString err;
        } cases[] = {
            {off, "-a", ExitSwitchedOff,
             text("Dabrel: the automatic read-out is switched off in the settings (\"%s\" in \"%s\"); nothing was "
                  "read out.",
                  w.lesen, w.menu)},
            {ignored, "--auto-qv", ExitOk,
             text("Dabrel: the standard autostart is ignored in the settings (\"%s\"); nothing was read out.",
                  w.ignore)},
            {none, "-a", ExitSwitchedOff,
             text("Dabrel: no customer is chosen for the automatic read-out (\"%s\" in \"%s\" with none ticked); "
                  "nothing was read out.",
                  w.selected, w.menu)},
            {allExcluded, "-a", ExitSwitchedOff,
             text("Dabrel: every customer is excluded from the automatic read-out (\"%s\" in \"%s\" with all of "
                  "them ticked); nothing was read out.",
                  w.allBut, w.menu)},
        };
        for (const TCase& c : cases) {
            SCOPED_TRACE(c.err);
            Configure(c.cfg);
            const TRun run = Run({c.arg});
            EXPECT_EQ(run.exitCode, c.exitCode);
            EXPECT_EQ(wxJoin(run.err, '\n').utf8_string(), c.err.utf8_string());
            EXPECT_FALSE(Protocol());
        }
    }
    // A list on the command line is a choice: it is read.
    SetLanguage("de");
    TAutostartCfgData none;
    none.m_bLoggerAuslesen = true;
    Configure(none);
    const TRun listed = Run({"-a", "-c", ""});
    EXPECT_EQ(listed.exitCode, ExitKundeFailed) << wxJoin(listed.err, '\n');
    EXPECT_TRUE(Protocol());
}

// "Dabrel.xml" that exists but cannot be read stops the run: the automatic read-out
// would otherwise run with defaults (switched off, no customers).
TEST_F(AutoRunWithoutDisplay, UnreadableSettingsStopTheRun)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not restrict root";
    Configure(true, false);
    SetLanguage("en");
    const std::vector<uint8_t> settings = ReadBytes(CfgFile());
    struct TCase {
        const char* what;
        wxString path;    // whose mode is taken away
        int mode;
        wxString named;   // the file the line names
    } cases[] = {
        {"a settings folder that may not be searched", CfgDir(), 0600, CfgFile()},
        {"Dabrel.xml", CfgFile(), 0, CfgFile()},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        struct stat st {};
        ASSERT_EQ(::stat(c.path.fn_str(), &st), 0);
        ASSERT_EQ(::chmod(c.path.fn_str(), c.mode), 0);
        const TRun run = Run({"-a"});
        ASSERT_EQ(::chmod(c.path.fn_str(), st.st_mode & 07777), 0);
        EXPECT_EQ(run.exitCode, ExitStartupStopped);
        EXPECT_EQ(wxJoin(run.err, '\n'),
                  "Dabrel: the settings file \"" + c.named +
                      "\" cannot be read: Permission denied; nothing was read out.");
        EXPECT_FALSE(Protocol());
        EXPECT_EQ(ReadBytes(CfgFile()), settings);
        EXPECT_EQ(FilesIn(CfgDir(), "*.bak"), wxArrayString());
    }
}

namespace {

// A Raven with one Osprey and three records.
const char* const PortalScenario = R"({"kind": "Raven", "devices": [
      {"source": "C", "node": 1, "set": 1, "type": 128, "values": [
        {"channel": 0, "unit": 1, "size": 2, "name": "T1"}]}],
    "files": [{"start": "2024-05-01 23:58:00", "count": 3}], "faults": {}})";

const char* const PortalForm = "username=kunde%40example.com&passwort=P\xC3\xA4sswort%201%262%3D3&remember=on";

} // namespace

// As cron starts it, with no session left by a window: the run logs in with the stored
// account and remembers the session for the next run.
TEST_F(AutoRunWithoutDisplay, LogsInToThePortalWithTheStoredLogin)
{
    const TRavenScenario scenario(PortalScenario);
    TRavenPortal portal(scenario);
    ConfigurePortalKunde(portal);
    const wxString cookies = CfgDir() + "/cookie.txt";
    ASSERT_FALSE(wxFileExists(cookies));
    const TRun run = Run({"-a"});
    EXPECT_EQ(run.exitCode, ExitOk) << ProtocolText();
    EXPECT_EQ(wxJoin(run.err, '\n'), "");
    EXPECT_TRUE(ProtocolText().StartsWith("# Autostart 20")) << ProtocolText();
    EXPECT_TRUE(ProtocolText().EndsWith(" [erfolgreich]\r\n\r\n")) << ProtocolText();
    portal.Peer().Process().Stop();
    EXPECT_EQ(portal.Peer().Process().LinesWith("FORM"), std::vector<std::string>{PortalForm});
    struct stat st {};
    ASSERT_EQ(::stat(cookies.fn_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// A language file or portal login that cannot be read reads nobody less: the run says
// so and goes on, in German, without the login. The portal customer then fails with
// that reason, not with "wrong password", and nothing is sent to the portal.
TEST_F(AutoRunWithoutDisplay, UnreadableLanguageOrPortalLoginLetTheRunGoOn)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not restrict root";
    struct TCase {
        const char* file;
        long exitCode;
        const char* goesOn;
        const char* protocol; // the end of the entry
    } cases[] = {
        {"Lang.xml", ExitOk, "the run goes on in German.", " [erfolgreich]\r\n\r\n"},
        {"DabrelWpA.cfg", ExitKundeFailed,
         "the run goes on without the portal login (enter it again in \"Optionen > Grundeinstellungen...\" in a start "
         "with the window).",
         "  > Portal\r\n    - Die Webportal-Zugangsdaten \"CFG/DabrelWpA.cfg\" können nicht gelesen werden "
         "(Permission denied).\r\n      Geben Sie bitte die Zugangsdaten in den Grundeinstellungen neu ein.\r\n\r\n"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.file);
        const TRavenScenario scenario(PortalScenario);
        TRavenPortal portal(scenario);
        ConfigurePortalKunde(portal);
        // French, were it read; the portal customer's texts in German.
        if (c.exitCode == ExitOk)
            SetLanguage("fr");
        else
            ::unlink((CfgDir() + "/Lang.xml").fn_str());
        // Neither the session nor the entry of the run before.
        ::unlink((CfgDir() + "/cookie.txt").fn_str());
        ::unlink((m_Data + "/Autostarts.txt").fn_str());
        const wxString path = CfgDir() + "/" + c.file;
        ASSERT_EQ(::chmod(path.fn_str(), 0), 0);
        const TRun run = Run({"-a"});
        ASSERT_EQ(::chmod(path.fn_str(), 0600), 0);
        EXPECT_EQ(run.exitCode, c.exitCode);
        ASSERT_GE(run.err.size(), 1u);
        EXPECT_EQ(run.err[0], "Dabrel: the settings file \"" + path + "\" cannot be read: Permission denied; " +
                                  c.goesOn);
        EXPECT_EQ(run.err.size(), c.exitCode == ExitOk ? 1u : 2u) << wxJoin(run.err, '\n');
        wxString end = wxString::FromUTF8(c.protocol);
        end.Replace("CFG", CfgDir());
        EXPECT_TRUE(ProtocolText().EndsWith(end)) << ProtocolText();
        portal.Peer().Process().Stop();
        EXPECT_EQ(portal.Peer().Process().LinesWith("FORM").size(), c.exitCode == ExitOk ? 1u : 0u);
    }
}

// Wherever no login the user gave is stored, the portal gets none (an empty one counts
// towards its lock of the account): the portal customer fails saying why and how to
// enter the login again, one line on the error output names the file, exit code 1.
TEST_F(AutoRunWithoutDisplay, NoLoginIsSentThatTheUserNeverGave)
{
    const wxString enter = "enter it again in \"Optionen > Grundeinstellungen...\" in a start with the window";
    for (const TNoLoginFile& file : NoLoginFiles()) {
        SCOPED_TRACE(file.name);
        const TRavenScenario scenario(PortalScenario);
        TRavenPortal portal(scenario);
        ConfigurePortalKunde(portal);
        const wxString path = CfgDir() + "/DabrelWpA.cfg";
        ASSERT_TRUE(wxRemoveFile(path));
        ASSERT_TRUE(file.make(path));
        ::unlink((CfgDir() + "/cookie.txt").fn_str());
        ::unlink((m_Data + "/Autostarts.txt").fn_str());
        const TRun run = Run({"-a"});
        EXPECT_EQ(run.exitCode, ExitKundeFailed);
        ASSERT_EQ(run.err.size(), 2u) << wxJoin(run.err, '\n');
        wxString line;
        if (file.load == LoadMissing || file.load == LoadOk) {
            line = "Dabrel: no portal login is stored in \"" + path +
                   "\": enter it in \"Optionen > Grundeinstellungen...\" in a start with the window; the customers "
                   "read out through the portal failed.";
        } else {
            const wxString why = file.load == LoadTooNew               ? "it is of a newer version of Dabrel"
                                 : wxString(file.name) == "folder" ||
                                         wxString(file.name) == "FIFO" ? "it is no regular file"
                                                                       : "it is damaged";
            line = "Dabrel: the settings file \"" + path + "\" cannot be read: " + why +
                   "; the run goes on without the portal login (" + enter + ").";
        }
        EXPECT_EQ(run.err[0], line);
        EXPECT_TRUE(run.err[1].StartsWith("Dabrel: automatic read-out: 1 of 1 customers failed: Portal")) << run.err[1];
        const wxString end = "  > Portal\r\n    - " + NoLoginText(file, path) +
                             "\r\n      Geben Sie bitte die Zugangsdaten in den Grundeinstellungen neu ein.\r\n\r\n";
        EXPECT_TRUE(ProtocolText().EndsWith(end)) << ProtocolText();
        portal.Peer().Process().Stop();
        EXPECT_TRUE(portal.Peer().Process().LinesWith("FORM").empty());
        // The next case starts from a clean configuration folder.
        wxFileName::Rmdir(CfgDir(), wxPATH_RMDIR_RECURSIVE);
        ::unlink(path.fn_str());
    }
}

// A language file that cannot be used is said in the one line an unreadable one gets;
// the run goes on in German.
TEST_F(AutoRunWithoutDisplay, ALanguageFileThatCannotBeUsedGetsOneLine)
{
    Configure(true, false);
    const wxString path = CfgDir() + "/Lang.xml";
    const auto text = [&](const std::string& content) {
        return [&path, content] { return WriteBytes(path, std::vector<uint8_t>(content.begin(), content.end())), true; };
    };
    const struct {
        const char* name;
        std::function<bool()> make;
        const char* why;
    } cases[] = {
        {"damaged", text("<?xml version=\"1.0\"?>\n<Dabrel_Lang format=\"1\"><Sprache LangID=\"fr\""),
         "it is damaged"},
        {"folder", [&] { return ::mkdir(path.fn_str(), 0700) == 0; }, "it is no regular file"},
        {"FIFO", [&] { return ::mkfifo(path.fn_str(), 0600) == 0; }, "it is no regular file"},
        {"newer version",
         text("<?xml version=\"1.0\"?>\n<Dabrel_Lang format=\"99\"><Sprache LangID=\"fr\"/></Dabrel_Lang>\n"),
         "it is of a newer version of Dabrel"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.make());
        const TRun run = Run({"-a"});
        EXPECT_EQ(run.exitCode, ExitKundeFailed);
        ASSERT_EQ(run.err.size(), 2u) << wxJoin(run.err, '\n');
        EXPECT_EQ(run.err[0], "Dabrel: the settings file \"" + path + "\" cannot be read: " + c.why +
                                  "; the run goes on in German.");
        // The failed customer in German.
        EXPECT_TRUE(run.err[1].StartsWith("Dabrel: automatic read-out: 1 of 1 customers failed")) << run.err[1];
        EXPECT_TRUE(
            ProtocolText().EndsWith("  >  eigene Daten\r\n    - Verbindung konnte nicht hergestellt werden.\r\n\r\n"))
            << ProtocolText();
        wxFileName::Rmdir(path, wxPATH_RMDIR_RECURSIVE);
        ::unlink(path.fn_str());
    }
}

// A lock file's leftovers lie beside its name: a link planted at a lock's name never
// leads the start to delete files named like leftovers beside whatever it points at.
TEST_F(AutoRunWithoutDisplay, ALinkAtALocksNameLeadsTheStartNowhere)
{
    Configure(true, false);
    const wxString outside = m_Dir.File("outside");
    ASSERT_TRUE(wxFileName::Mkdir(outside));
    const wxString locks[] = {m_Data + "/.Autostarts.txt.lock", CfgDir() + "/.Dabrel.xml.lock",
                              CfgDir() + "/.Window.xml.lock", CfgDir() + "/.Lang.xml.lock",
                              CfgDir() + "/.DabrelWpA.cfg.lock"};
    std::vector<wxString> kept;
    for (size_t i = 0; i < std::size(locks); ++i) {
        const wxString target = outside + wxString::Format("/report%zu.odt", i);
        WriteBytes(target, {'r'});
        const wxString leftover = target + ".Ab12Cd.tmp";
        WriteBytes(leftover, {'k'});
        const time_t then = time(nullptr) - 3600;
        const utimbuf times{then, then};
        ASSERT_EQ(::utime(leftover.fn_str(), &times), 0);
        ASSERT_EQ(::symlink(target.fn_str(), locks[i].fn_str()), 0);
        kept.push_back(leftover);
    }
    Run({"-a"});
    for (const wxString& leftover : kept)
        EXPECT_TRUE(wxFileExists(leftover)) << leftover;
}

// A window start that its start-up or its customer ended: the box said why, and so
// does one line on the terminal, as for every exit code but 0.
TEST(AutoRunEnd, AStoppedWindowStartSaysWhyOnTheTerminal)
{
    struct TCase {
        int stop;
        bool open;
        const char* kunde;
        std::string err;
    } cases[] = {
        {StartupStopKunde, true, "Fehlt", "the customer \"Fehlt\" named by --open cannot be opened"},
        {StartupStopKunde, false, "Meier", "the customer \"Meier\" cannot be opened"},
        {StartupStopKunde, false, "", "the own data cannot be opened"},
        {StartupStopDataDir, false, "", "no usable data folder was chosen (\"/srv/dabrel\" does not exist or cannot "
                                        "be opened)"},
        {StartupStopOldData, false, "", "the data in \"/srv/dabrel\" were not converted to the current format"},
        {StartupStopNoSsl, false, "", "libcurl has no SSL support"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.err);
        TDabrelAppData data;
        data.m_CfgMain.SetDataDir("/srv/dabrel");
        data.m_StartupStop = c.stop;
        data.m_bOpenKunde = c.open;
        data.m_OpenKunde = c.open ? c.kunde : "";
        TKundenCfgData kunden;
        kunden.m_Aktuell = c.open ? "" : c.kunde;
        data.m_CfgMain.SetKundenCfg(kunden);
        testing::internal::CaptureStderr();
        EXPECT_EQ(EndStoppedWindowStart(data), ExitStartupStopped);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "Dabrel: " + c.err + "; the program ended.\n");
    }
}

// "Alle, außer den Ausgewählten" with a customers' folder that may not be listed: its
// customers are unknown, not excluded. The run reads what it can, names the folder and
// why in its protocol and on the error output, and counts as failed.
TEST_F(AutoRunWithoutDisplay, CustomersThatCannotBeListedAreAFailedRun)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not restrict root";
    const wxString kunden = GetKundenRootDir(m_Data);
    ASSERT_TRUE(wxFileName::Mkdir(GetKundeDir(m_Data, "Meier"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    TAutostartCfgData as;
    as.m_bLoggerAuslesen = true;
    as.m_bAlleAnderen = true;
    as.m_Kunden.Add(""); // the own data ticked: nothing else is left to read
    Configure(as);
    SetLanguage("de");
    ASSERT_EQ(::chmod(kunden.fn_str(), 0300), 0);
    const TRun run = Run({"-a"});
    ASSERT_EQ(::chmod(kunden.fn_str(), 0755), 0);
    EXPECT_EQ(run.exitCode, ExitKundeFailed);
    EXPECT_EQ(wxJoin(run.err, '\n'), "Dabrel: the customers' folder \"" + kunden +
                                         "\" cannot be listed: Permission denied; its customers were not read out "
                                         "(see \"" +
                                         m_Data + "/Autostarts.txt\").");
    const std::vector<uint8_t> bytes = ReadBytes(m_Data + "/Autostarts.txt");
    const wxString protocol(reinterpret_cast<const char*>(bytes.data()), wxConvUTF8, bytes.size());
    EXPECT_TRUE(protocol.Contains("\r\n    - Fehler beim Zugriff auf das Verzeichnis '" + kunden +
                                  "'. (Permission denied)\r\n"))
        << protocol;
    EXPECT_FALSE(protocol.Contains("[erfolgreich]")) << protocol;
}

// A power-off that is refused says why; the read-out's result stays in the protocol.
TEST(AutoRunEnd, ARefusedPowerOffSaysWhyAndEndsWithSeven)
{
    TDabrelAppData data;
    data.m_CfgMain.SetDataDir("/srv/dabrel");
    const std::string why = "busctl: Access denied; systemctl: Interactive authentication required.";
    const std::string line =
        "Dabrel: the computer could not be switched off after the automatic read-out (" + why + ")";
    struct TCase {
        int rc;
        int exitCode;
        std::string err;
    } cases[] = {
        {ExitOk, ExitPowerOffFailed, line + "; the read-out's result is in \"/srv/dabrel/Autostarts.txt\".\n"},
        {ExitKundeFailed, ExitPowerOffFailed, line + "; the read-out's result is in \"/srv/dabrel/Autostarts.txt\".\n"},
        // The protocol is lost: that code stays, the line says no more than it knows.
        {ExitProtocolFailed, ExitProtocolFailed, line + ".\n"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.rc);
        testing::internal::CaptureStderr();
        const int exitCode = EndPowerOffFailed(c.rc, why, data);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.err);
        EXPECT_EQ(exitCode, c.exitCode);
    }
}

// The real program switching off after its run: PATH holds nothing but stand-ins for
// the two commands, which refuse as they do for a user without the right (nothing else
// could be reached, least of all the real ones). The run waits its 30 seconds first.
TEST_F(AutoRunWithoutDisplay, ARefusedPowerOffEndsWithSevenAfterTheProtocol)
{
    const wxString bin = m_Dir.File("bin");
    ASSERT_TRUE(wxMkdir(bin));
    const std::string busctl = "#!/bin/sh\necho 'Call failed: Access denied' >&2\nexit 1\n";
    const std::string systemctl = "#!/bin/sh\nexit 1\n";
    WriteBytes(bin + "/busctl", std::vector<uint8_t>(busctl.begin(), busctl.end()));
    WriteBytes(bin + "/systemctl", std::vector<uint8_t>(systemctl.begin(), systemctl.end()));
    ASSERT_EQ(::chmod((bin + "/busctl").fn_str(), 0755), 0);
    ASSERT_EQ(::chmod((bin + "/systemctl").fn_str(), 0755), 0);
    TAutostartCfgData as;
    as.m_bLoggerAuslesen = true;
    as.m_bPcShutdown = true;
    as.m_Kunden.Add("");
    Configure(as);
    const TRun run = Run({"-a"}, wxString(), 0, bin);
    EXPECT_EQ(run.exitCode, ExitPowerOffFailed);
    const wxString protocol = m_Data + "/Autostarts.txt";
    EXPECT_EQ(wxJoin(run.err, '\n'),
              "Dabrel: automatic read-out: 1 of 1 customers failed: eigene Daten (details in \"" + protocol + "\").\n"
              "Dabrel: switching the computer off in 30 s (stop the program to cancel).\n"
              "Dabrel: the computer could not be switched off after the automatic read-out (busctl: Call failed: "
              "Access denied; systemctl: exited with 1); the read-out's result is in \"" + protocol + "\".");
    EXPECT_TRUE(Protocol());
}

namespace {

// A Raven's history for the automatic run: records every ten minutes of an Osprey
// logging their running number, each with its true time and its stamp, in files in
// the order the logger made them.
struct TRavenRec {
    wxDateTime truth, stamp;
    int number;
};

// The files a logger holds at the true time at, cleared at cleared, as a scenario.
std::string HeldScenario(const std::vector<std::vector<TRavenRec>>& files, const wxDateTime& at,
                         const wxDateTime& cleared)
{
    std::string json = R"({"kind": "Raven", "devices": [
      {"source": "C", "node": 1, "set": 1, "type": 128, "values": [
        {"channel": 0, "unit": 1, "size": 2, "name": "T1"}]}], "faults": {}, "files": [)";
    bool firstFile = true;
    for (const auto& f : files) {
        std::string recs;
        for (const TRavenRec& r : f) {
            if (r.truth < cleared || !(r.truth < at))
                continue;
            recs += std::string(recs.empty() ? "" : ",") + R"({"time": ")" +
                    r.stamp.Format("%Y-%m-%d %H:%M:%S").utf8_string() + R"(", "values": [)" +
                    std::to_string(r.number) + "]}";
        }
        if (recs.empty())
            continue;
        json += std::string(firstFile ? "" : ",") + R"({"records": [)" + recs + "]}";
        firstFile = false;
    }
    return json + "]}";
}

// Stamp and number of every stored time point, in the order of the day files.
std::vector<std::pair<wxString, int>> StoredPoints(const wxString& logFolder)
{
    std::vector<std::pair<wxString, int>> out;
    ForEachStoredFrame(logFolder, [&](const TDatumUhrzeit& t, const std::vector<TMesswerte>& values) {
        out.emplace_back(t.Datum().StrIso() + " " + t.Uhrzeit().Str(2),
                         values.empty() || values[0].m_Analog.empty() ? -1 : values[0].m_Analog[0].m_Wert);
    });
    return out;
}

// The own customer's logger is a Stork of the logger simulator over TCP, cleared
// after each complete read-out unless reset says otherwise.
void ConfigureSimKunde(const wxString& data, const TLoggerSim& sim, int reset = TSetupData::resetAuto)
{
    TSetupFile setup;
    setup.m_SetupData.SetLogger(TSetupData::lgrStork);
    setup.m_SetupData.SetInterface(TSetupData::ifEthernet);
    setup.m_SetupData.SetIP("127.0.0.1");
    setup.m_SetupData.SetPort(sim.Port());
    setup.m_SetupData.SetLogMode(TSetupData::logDL);
    setup.m_SetupData.SetAnzDev(1);
    setup.m_SetupData.SetDevID(0, 128);
    setup.m_SetupData.SetLoggerResetMode(reset);
    ASSERT_TRUE(setup.Store(data + "/Setup.xml"));
}

} // namespace

// The clock of a Raven ran 20 hours ahead for one file and was set right for the
// next; the automatic run reads it at the end of that file and 3 and 15 hours later,
// over the network and from a copy of its SD card: every right record is stored once,
// none stamped ahead, and no run says that nothing is new while records wait or are kept.
// Alone, the file ahead waits on the logger; once right files leave it no room before
// the read-out, it is said and kept and the logger cleared.
TEST_F(AutoRunWithoutDisplay, ARavenWhoseClockRanAheadLosesNoRightRecord)
{
    if (!wxFileExists("/usr/bin/faketime"))
        GTEST_SKIP() << "faketime is not installed (scripts/setup.sh installs it)";
    const long hours = 20;
    wxDateTime r = wxDateTime::Now();
    r.SetMillisecond(0);
    std::vector<std::vector<TRavenRec>> files;
    int number = 0;
    wxDateTime next = r - wxTimeSpan::Hours(6);
    const auto addFile = [&](int n, const wxTimeSpan& offset) {
        files.emplace_back();
        for (int k = 0; k < n; ++k, next += wxTimeSpan::Minutes(10))
            files.back().push_back({next, next + offset, number++});
    };
    addFile(18, wxTimeSpan());
    addFile(18, wxTimeSpan::Hours(hours));
    addFile(18, wxTimeSpan());
    addFile(72, wxTimeSpan());

    for (bool sd : {false, true}) {
        SCOPED_TRACE(sd ? "SD-card copy" : "device over HTTP");
        const wxString kunde = "Raven";
        wxFileName::Rmdir(m_Data + "/Merikon", wxPATH_RMDIR_RECURSIVE);
        wxDateTime cleared = r - wxTimeSpan::Days(10);
        for (int later : {0, 3, 15}) {
            SCOPED_TRACE(wxString::Format("read at R + %d h", later));
            const wxDateTime at = r + wxTimeSpan::Hours(later);
            TRavenScenario scenario(HeldScenario(files, at, cleared));
            std::unique_ptr<TRavenDevice> device;
            TSetupFile setup;
            setup.m_SetupData.SetLogger(sd ? TSetupData::lgrRavenSd : TSetupData::lgrRaven);
            setup.m_SetupData.SetAnzDev(1);
            setup.m_SetupData.SetDevID(0, 128);
            setup.m_SetupData.SetLoggerResetMode(TSetupData::resetAuto);
            wxString sdFolder;
            if (sd) {
                sdFolder = scenario.BuildSdCard();
                setup.m_SetupData.SetInterface(TSetupData::ifSdCard);
                setup.m_SetupData.SetSdCardPath(sdFolder);
            } else {
                device = std::make_unique<TRavenDevice>(scenario);
                setup.m_SetupData = device->Setup();
                setup.m_SetupData.SetAnzDev(1);
                setup.m_SetupData.SetDevID(0, 128);
                setup.m_SetupData.SetLoggerResetMode(TSetupData::resetAuto);
            }
            wxFileName::Mkdir(GetKundeDir(m_Data, kunde), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
            ASSERT_TRUE(setup.Store(GetKundeDir(m_Data, kunde) + "/Setup.xml"));
            TAutostartCfgData as;
            as.m_bLoggerAuslesen = true;
            as.m_Kunden.Add(kunde);
            CConfigMain cfg;
            cfg.SetDataDir(m_Data);
            cfg.SetAutostartCfg(as);
            cfg.SetCommSettings(GetCommSettings());
            wxFileName::Mkdir(CfgDir(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
            ASSERT_TRUE(cfg.Store(CfgFile()));
            if (wxFileExists(m_Data + "/Autostarts.txt"))
                wxRemoveFile(m_Data + "/Autostarts.txt");

            // In a sanitizer build the preloaded faketime library comes before the
            // sanitizer's runtime, which it would otherwise refuse.
            wxString asan;
            wxGetEnv("ASAN_OPTIONS", &asan);
            m_Wrapper = wxString::Format("env ASAN_OPTIONS=%s%sverify_asan_link_order=0 faketime -f +%dh ", asan,
                                         asan.empty() ? "" : ":", later);
            const TRun run = Run({"--auto"});
            m_Wrapper.clear();
            const wxString protocol = ProtocolText();
            // Incomplete while the records stamped ahead wait: a customer that failed. At
            // R + 3 h the right files after it run on to the read-out without room for it:
            // made first, its records are said and kept (a customer that failed too), the
            // logger cleared. At R + 15 h only right records are new.
            const bool waiting = later == 0, shown = later == 3;
            EXPECT_EQ(run.exitCode, waiting || shown ? ExitKundeFailed : ExitOk) << protocol << wxJoin(run.err, '\n');
            if (waiting || shown) {
                EXPECT_NE(protocol.Find(shown ? " Zeitpunkte wurden von einer vorgehenden Uhr gestempelt"
                                              : " Zeitpunkte liegen mehr als "),
                          wxNOT_FOUND)
                    << protocol << wxJoin(run.err, '\n');
            }
            EXPECT_EQ(protocol.Find("Logger hat keine neuen Daten."), wxNOT_FOUND) << protocol;
            EXPECT_EQ(protocol.Find("Zeitüberschneidung"), wxNOT_FOUND) << protocol;

            std::vector<std::pair<wxString, int>> right;
            for (const auto& f : files)
                for (const TRavenRec& rec : f)
                    if (rec.truth == rec.stamp && rec.truth < at)
                        right.emplace_back(rec.stamp.FormatISODate() + " " + rec.stamp.FormatISOTime(), rec.number);
            EXPECT_EQ(StoredPoints(GetKundeLogXDir(m_Data, kunde)), right) << protocol;

            bool wasCleared = false;
            if (sd) {
                wxArrayString left;
                wxDir::GetAllFiles(sdFolder + "/LOG", &left, "data_*.log");
                wasCleared = left.IsEmpty();
            } else {
                device->Peer().Process().Stop();
                for (const std::string& path : device->Paths())
                    wasCleared = wasCleared || path.find("/LOG/clear.log") != std::string::npos;
            }
            // The records stamped ahead wait on the logger, or are kept.
            EXPECT_EQ(wasCleared, !waiting) << protocol;
            if (wasCleared)
                cleared = at;
        }
    }
}

// The program without a display and with nothing stored, against a logger whose
// records come every 10 minutes, the newest now. Read twice: the right records are
// stored once each under their own times, nothing of the clock's mistakes.
TEST_F(AutoRunWithoutDisplay, ClocksSetRightOrFallenBackKeepTheRightRecords)
{
    const wxDateTime made0 = wxDateTime::Now() - wxTimeSpan::Minutes(390);
    const auto clockAt = [](const wxDateTime& t) { return t.Format("%Y-%m-%d %H:%M:%S").utf8_string(); };
    const std::string minutesTo2000 =
        std::to_string((wxDateTime(1, wxDateTime::Jan, 2000) - (made0 + wxTimeSpan::Minutes(200))).GetMinutes());
    struct TCase {
        const char* what;
        std::string scenario;
        std::vector<int> right;   // record indices stamped right: all stored
        std::vector<int> wrong;   // stamped wrong and known so: none stored
    } cases[] = {
        // 75 minutes ahead for 20 records, then set right; read after the wrong stamps.
        {"clock ahead and set right",
         "clock = " + clockAt(made0 + wxTimeSpan::Minutes(75)) + "\ninterruption = 20 2200 -75\n",
         {},
         {13, 14, 15, 16, 17, 18, 19}},
        {"a glitch, then the clock fell back to 2000",
         "clock = " + clockAt(made0) + "\nglitch = 19 2099-01-01 00:00:00\ninterruption = 20 2200 " + minutesTo2000 +
             "\n",
         {},
         {}},
    };
    for (int i = 20; i < 40; ++i)
        cases[0].right.push_back(i);
    for (int i = 0; i < 19; ++i)
        cases[1].right.push_back(i);
    for (int i = 19; i < 40; ++i)
        cases[1].wrong.push_back(i);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        wxFileName::Rmdir(m_Data + "/LogX", wxPATH_RMDIR_RECURSIVE);
        wxRemoveFile(m_Data + "/Autostarts.txt");
        TLoggerSim sim("logger = stork\nmode = dl\ndevices = 128\nrecords = 40\ncounter.first = 500\n"
                       "counter.step = 60\ndev1.ana = 9:215+1\n" + c.scenario);
        ConfigureSimKunde(m_Data, sim);
        Configure(true, false);
        std::vector<std::pair<TDatumUhrzeit, int>> first;
        for (int run = 0; run < 2; ++run) {
            SCOPED_TRACE(run);
            // The first run has something to say about the clock: a customer with
            // messages; the second finds the logger cleared.
            const TRun r = Run({"-a"});
            EXPECT_EQ(r.exitCode, run == 0 ? ExitKundeFailed : ExitOk) << ProtocolText();
            if (run == 0) {
                EXPECT_TRUE(ProtocolText().Contains("von einer vorgehenden Uhr gestempelt")) << ProtocolText();
            }
            EXPECT_TRUE(sim.IsMemoryEmpty());
            std::vector<std::pair<TDatumUhrzeit, int>> stored;
            ForEachStoredFrame(m_Data + "/LogX", [&](const TDatumUhrzeit& t, const std::vector<TMesswerte>& v) {
                stored.emplace_back(t, v.at(0).m_Analog[0].m_Wert - 215);
            });
            if (run == 0)
                first = stored;
            else
                EXPECT_TRUE(stored == first);   // nothing stored twice
            for (int i : c.right) {
                TDatumUhrzeit made;
                made.Set(made0 + wxTimeSpan::Minutes(10 * i));
                EXPECT_EQ(std::count(stored.begin(), stored.end(), std::make_pair(made, i)), 1) << i;
            }
            for (int i : c.wrong)
                EXPECT_TRUE(std::none_of(stored.begin(), stored.end(), [i](const auto& s) { return s.second == i; }))
                    << i;
        }
        EXPECT_FALSE(wxDirExists(m_Data + "/LogX/2000"));
        EXPECT_FALSE(wxDirExists(m_Data + "/LogX/2099"));
    }
}

namespace {

// The record numbers (sensor 1 less 215) of the lines of a customer's
// "Ungespeichert.csv", in file order. A value is written with exactly its unit's
// decimals, so its digits are the raw value.
std::vector<int> KeptNumbers(const wxString& kundeDir)
{
    std::vector<int> numbers;
    const wxString path = kundeDir + "/Ungespeichert.csv";
    if (!wxFileExists(path))
        return numbers;
    const std::vector<uint8_t> bytes = ReadBytes(path);
    const wxString text = wxString::FromUTF8(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    for (const wxString& line : wxSplit(text, '\n', '\0')) {
        // Header lines begin with a name, record lines with the read-out's date.
        if (line.empty() || !wxIsdigit(line[0]))
            continue;
        const wxArrayString fields = wxSplit(line, ';', '\0');
        wxString digits;
        if (fields.size() > 4)
            for (const wxUniChar ch : fields[4])
                if (wxIsdigit(ch) || ch == '-')
                    digits += ch;
        long raw = 0;
        numbers.push_back(digits.ToLong(&raw) ? int(raw) - 215 : -1000);
    }
    return numbers;
}

// Whether a protocol says that count records were kept, and where: a line names the
// file, with the count as a number of its own in it or in the line before. With
// nothing kept, the file is not named.
bool SaysKept(const wxString& protocol, size_t count)
{
    const wxArrayString lines = wxSplit(protocol, '\n', '\0');
    const wxString number = wxString::Format("%zu", count);
    const auto hasNumber = [&number](const wxString& line) {
        for (size_t at = line.find(number); at != wxString::npos; at = line.find(number, at + 1)) {
            const size_t end = at + number.length();
            if ((at == 0 || !wxIsdigit(line[at - 1])) && (end >= line.length() || !wxIsdigit(line[end])))
                return true;
        }
        return false;
    };
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].Contains("Ungespeichert.csv"))
            return count > 0 && (hasNumber(lines[i]) || (i > 0 && hasNumber(lines[i - 1])));
    return count == 0;
}

// How many records a protocol says the logger holds (they stay on it, not kept).
int HeldCount(const wxString& protocol)
{
    int held = 0;
    for (const wxString& line : wxSplit(protocol, '\n', '\0')) {
        long n = 0;
        if (line.Contains(wxString::FromUTF8("behält")) && line.AfterFirst('-').Trim(false).BeforeFirst(' ').ToLong(&n))
            held += int(n);
    }
    return held;
}

// The record numbers of stored and kept, sorted.
std::vector<int> Together(std::vector<int> stored, const std::vector<int>& kept)
{
    stored.insert(stored.end(), kept.begin(), kept.end());
    std::sort(stored.begin(), stored.end());
    return stored;
}

std::vector<int> Numbers(int from, int to)
{
    std::vector<int> n;
    for (int i = from; i <= to; ++i)
        n.push_back(i);
    return n;
}

} // namespace

// Stork clocks that made mistakes, 40 records every 10 minutes, each memory read
// twice (cleared after the first read-out, or kept and read again): every record
// taken off the logger ends up once, either in the day files or in the customer's
// "Ungespeichert.csv", the right ones stored under their own times, the wrong ones
// never; the protocol says how many were kept and where.
TEST_F(AutoRunWithoutDisplay, NothingReadIsLostAndNothingKeptTwice)
{
    const auto clockAt = [](const wxDateTime& t) { return t.Format("%Y-%m-%d %H:%M:%S").utf8_string(); };
    struct TCase {
        const char* what;
        int aheadMinutes;       // of records 0..19; set right at record 20
        bool glitch;            // record 39 stamped 2099
        int lateHours;          // from the last record to the read-out
        int reset;
        std::vector<int> right; // stored, each at its time
        std::vector<int> wrong; // never stored
    } cases[] = {
        {"a step back of 60 minutes", 60, false, 0, TSetupData::resetNiemals, {}, {}},
        {"150 minutes ahead, set right, the newest a glitch", 150, true, 0, TSetupData::resetAuto, Numbers(20, 38),
         Numbers(0, 19)},
        {"20 hours ahead, set right, read 30 hours later", 20 * 60, false, 30, TSetupData::resetNiemals,
         Numbers(20, 39), Numbers(0, 19)},
    };
    cases[1].wrong.push_back(39);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        wxFileName::Rmdir(m_Data + "/LogX", wxPATH_RMDIR_RECURSIVE);
        if (wxFileExists(m_Data + "/Ungespeichert.csv"))
            wxRemoveFile(m_Data + "/Ungespeichert.csv");
        const wxDateTime made0 = wxDateTime::Now() - wxTimeSpan::Minutes(390) - wxTimeSpan::Hours(c.lateHours);
        // The counter runs on at record 20; only the clock steps back.
        TLoggerSim sim("logger = stork\nmode = dl\ndevices = 128\nrecords = 40\ncounter.first = 500\n"
                       "counter.step = 60\ndev1.ana = 9:215+1\nclock = " +
                       clockAt(made0 + wxTimeSpan::Minutes(c.aheadMinutes)) +
                       wxString::Format("\ninterruption = 20 1700 %d\n", -c.aheadMinutes).utf8_string() +
                       (c.glitch ? "glitch = 39 2099-01-01 00:00:00\n" : ""));
        ConfigureSimKunde(m_Data, sim, c.reset);
        Configure(true, false);
        size_t keptBefore = 0;
        int held = 0;
        for (int run = 0; run < 2; ++run) {
            SCOPED_TRACE(run);
            if (wxFileExists(m_Data + "/Autostarts.txt"))
                wxRemoveFile(m_Data + "/Autostarts.txt");
            const TRun r = Run({"-a"});
            const wxString protocol = ProtocolText();
            EXPECT_TRUE(r.exitCode == ExitOk || r.exitCode == ExitKundeFailed) << protocol << wxJoin(r.err, '\n');
            // Records the logger holds are not taken off it: they wait for a later read-out.
            if (!protocol.Contains("Logger hat keine neuen Daten."))
                held = HeldCount(protocol);
            if (c.reset == TSetupData::resetAuto && held == 0)
                EXPECT_TRUE(sim.IsMemoryEmpty());

            std::vector<std::pair<TDatumUhrzeit, int>> stored;
            std::vector<int> storedNumbers;
            ForEachStoredFrame(m_Data + "/LogX", [&](const TDatumUhrzeit& t, const std::vector<TMesswerte>& v) {
                stored.emplace_back(t, v.at(0).m_Analog[0].m_Wert - 215);
                storedNumbers.push_back(stored.back().second);
            });
            const std::vector<int> kept = KeptNumbers(m_Data);
            const std::vector<int> together = Together(storedNumbers, kept);
            if (held == 0) {
                EXPECT_EQ(together, Numbers(0, 39)) << protocol;
            } else {
                EXPECT_EQ(std::adjacent_find(together.begin(), together.end()), together.end()) << protocol;
                EXPECT_EQ(together.size(), size_t(40 - held)) << protocol;
            }
            EXPECT_TRUE(SaysKept(protocol, kept.size() - keptBefore)) << kept.size() - keptBefore << "\n" << protocol;
            keptBefore = kept.size();
            for (int i : c.right) {
                TDatumUhrzeit made;
                made.Set(made0 + wxTimeSpan::Minutes(10 * i));
                EXPECT_EQ(std::count(stored.begin(), stored.end(), std::make_pair(made, i)), 1) << i;
            }
            for (int i : c.wrong)
                EXPECT_EQ(std::count(storedNumbers.begin(), storedNumbers.end(), i), 0) << i;
        }
        EXPECT_FALSE(wxDirExists(m_Data + "/LogX/2099"));
    }
}

// A Raven's SD card: a glitch stamped 2099, then its clock fell back to 2000, and was
// set right again; read 48 hours after it was set right, or 70 hours after its last
// record, twice each: every right record is stored once, no wrong one, and what was
// taken off the card and not stored is kept once in "Ungespeichert.csv".
TEST_F(AutoRunWithoutDisplay, ARavenCardWhoseClockFellBackLosesNothing)
{
    if (!wxFileExists("/usr/bin/faketime"))
        GTEST_SKIP() << "faketime is not installed (scripts/setup.sh installs it)";
    wxDateTime t0 = wxDateTime::Now() - wxTimeSpan::Minutes(390);
    t0.SetMillisecond(0);
    std::vector<std::vector<TRavenRec>> files(3);
    const wxDateTime y2000(1, wxDateTime::Jan, 2000);
    for (int n = 0; n < 40; ++n) {
        const wxDateTime truth = t0 + wxTimeSpan::Minutes(10 * n);
        wxDateTime stamp = truth;
        if (n == 10)
            stamp = wxDateTime(1, wxDateTime::Jan, 2099);
        else if (n > 10 && n < 20)
            stamp = y2000 + wxTimeSpan::Minutes(10 * (n - 11));
        files[n <= 10 ? 0 : n < 20 ? 1 : 2].push_back({truth, stamp, 215 + n});
    }
    const std::vector<int> right = [] {
        std::vector<int> r = Numbers(0, 9);
        const std::vector<int> after = Numbers(20, 39);
        r.insert(r.end(), after.begin(), after.end());
        return r;
    }();
    const struct {
        const char* what;
        int lateMinutes;   // from now, the time of record 39
    } reads[] = {{"read 48 hours after the clock was set right", 48 * 60 - 190}, {"read 70 hours after the last record", 70 * 60}};
    const wxString kunde = "Raven";
    const wxString kundeDir = GetKundeDir(m_Data, kunde);
    for (const auto& read : reads) {
        SCOPED_TRACE(read.what);
        wxFileName::Rmdir(m_Data + "/Merikon", wxPATH_RMDIR_RECURSIVE);
        const wxDateTime at = wxDateTime::Now() + wxTimeSpan::Minutes(read.lateMinutes);
        TRavenScenario scenario(HeldScenario(files, at, t0 - wxTimeSpan::Days(10)));
        const wxString sdFolder = scenario.BuildSdCard();
        ConfigureSdKunde(kunde, sdFolder, 128);

        size_t keptBefore = 0;
        for (int run = 0; run < 2; ++run) {
            SCOPED_TRACE(run);
            if (wxFileExists(m_Data + "/Autostarts.txt"))
                wxRemoveFile(m_Data + "/Autostarts.txt");
            wxString asan;
            wxGetEnv("ASAN_OPTIONS", &asan);
            m_Wrapper = wxString::Format("env ASAN_OPTIONS=%s%sverify_asan_link_order=0 faketime -f +%dm ", asan,
                                         asan.empty() ? "" : ":", read.lateMinutes);
            const TRun r = Run({"--auto"});
            m_Wrapper.clear();
            const wxString protocol = ProtocolText();
            EXPECT_TRUE(r.exitCode == ExitOk || r.exitCode == ExitKundeFailed) << protocol << wxJoin(r.err, '\n');

            std::vector<int> storedNumbers;
            for (const auto& point : StoredPoints(GetKundeLogXDir(m_Data, kunde)))
                storedNumbers.push_back(point.second - 215);
            std::vector<std::pair<wxString, int>> rightStored;
            for (const auto& point : StoredPoints(GetKundeLogXDir(m_Data, kunde)))
                if (std::count(right.begin(), right.end(), point.second - 215))
                    rightStored.push_back(point);
            std::vector<std::pair<wxString, int>> expected;
            for (int n : right) {
                const wxDateTime truth = t0 + wxTimeSpan::Minutes(10 * n);
                expected.emplace_back(truth.FormatISODate() + " " + truth.FormatISOTime(), 215 + n);
            }
            EXPECT_EQ(rightStored, expected) << protocol;
            for (int n = 10; n < 20; ++n)
                EXPECT_EQ(std::count(storedNumbers.begin(), storedNumbers.end(), n), 0) << n;

            const std::vector<int> kept = KeptNumbers(kundeDir);
            const std::vector<int> together = Together(storedNumbers, kept);
            EXPECT_EQ(std::adjacent_find(together.begin(), together.end()), together.end()) << protocol;
            wxArrayString left;
            wxDir::GetAllFiles(sdFolder + "/LOG", &left, "data_*.log");
            // A card given up holds nothing more: everything on it is stored or kept.
            if (left.IsEmpty())
                EXPECT_EQ(together, Numbers(0, 39)) << protocol;
            EXPECT_TRUE(SaysKept(protocol, kept.size() - keptBefore)) << kept.size() - keptBefore << "\n" << protocol;
            keptBefore = kept.size();
        }
        EXPECT_FALSE(wxDirExists(GetKundeLogXDir(m_Data, kunde) + "/2000"));
        EXPECT_FALSE(wxDirExists(GetKundeLogXDir(m_Data, kunde) + "/2099"));
    }
}

// A damaged newest day file stops the customer's read-out before the card is read: the
// protocol names the file, the card is not cleared, no day file is written.
TEST_F(AutoRunWithoutDisplay, ADamagedNewestDayFileIsNamedInTheProtocol)
{
    constexpr int Dimensionless = 255, Switch = 1;
    const TRavenCard card({{'C', 1, 1, 146, 0, {{0, Dimensionless, 2, "A"}, {1, Dimensionless, 2, "B"},
                                                {256, Switch, 1, "D"}}}});
    const wxString kunde = "Raven";
    const wxString sdFolder = m_Dir.File("sd");
    wxDateTime newest = wxDateTime::Now() - wxTimeSpan::Hours(1);
    newest.SetSecond(0);
    newest.SetMillisecond(0);
    std::vector<TRavenCardFile> files(1);
    for (int i = 0; i < 8; ++i) {
        TDatumUhrzeit stamp;
        stamp.Set(newest - wxTimeSpan::Minutes(15 * (7 - i)));
        files[0].push_back({stamp, {i, -i, i % 2}});
    }
    card.Write(sdFolder, files);
    ConfigureSdKunde(kunde, sdFolder, 146, 2, 1);
    const std::vector<wxString> onCard = RavenCardDataFiles(sdFolder);
    ASSERT_FALSE(onCard.empty());
    // Its only frame at 23:255:00.
    const wxString dayFile = GetKundeLogXDir(m_Data, kunde) + "/2024/D2024-05-01.log";
    const std::vector<uint8_t> bytes = HexBytes({"51 56 5F 44 41 42 52 45 4C 5F 4C 4F 47 5F 46 49 4C 45 01 00",
                                                 "48 3C3C3C3C 01 30 00 01 03 01 00 3E3E3E3E  44 17 FF 00 2A"});
    wxFileName::Mkdir(wxFileName(dayFile).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    WriteBytes(dayFile, bytes);

    const TRun run = Run({"--auto"});
    const wxString protocol = ProtocolText();
    EXPECT_EQ(run.exitCode, ExitKundeFailed) << protocol << wxJoin(run.err, '\n');
    EXPECT_NE(protocol.Find("  > " + kunde + "\r\n"
                            "    - Fehler beim Ermitteln des letzten Zeitpunkts der vorhandenen Log-Dateien.\r\n"
                            "      " + dayFile + "\r\n"),
              wxNOT_FOUND)
        << protocol;
    EXPECT_EQ(RavenCardDataFiles(sdFolder), onCard);
    EXPECT_EQ(ReadBytes(dayFile), bytes);
    EXPECT_EQ(FilesIn(GetKundeLogXDir(m_Data, kunde), "*").size(), 0u);
    wxArrayString days;
    wxDir::GetAllFiles(GetKundeLogXDir(m_Data, kunde), &days);
    EXPECT_EQ(days, wxArrayString(1, &dayFile)) << wxJoin(days, '\n');
}

// The automatic read-out of a Raven whose clock was never more than an hour off: 45
// minutes ahead for records 20 to 24, then set right; the last file (from record 55) 7
// minutes fast, read 3 minutes after the last record. The right records are stored as
// the overlap rule stores them, none is called ahead.
TEST_F(AutoRunWithoutDisplay, ARavenWhoseClockWasMinutesOffStoresTheRightRecords)
{
    wxDateTime t0 = wxDateTime::Now() - wxTimeSpan::Minutes(593);
    t0.SetMillisecond(0);
    std::vector<std::vector<TRavenRec>> files(4);
    for (int n = 0; n < 60; ++n) {
        const wxDateTime truth = t0 + wxTimeSpan::Minutes(10 * n);
        const long off = n >= 20 && n < 25 ? 45 : n >= 55 ? 7 : 0;
        files[n < 20 ? 0 : n < 25 ? 1 : n < 55 ? 2 : 3].push_back({truth, truth + wxTimeSpan::Minutes(off), 215 + n});
    }
    const wxString kunde = "Raven";
    const wxString kundeDir = GetKundeDir(m_Data, kunde);
    TRavenScenario scenario(HeldScenario(files, wxDateTime::Now() + wxTimeSpan::Hours(1), t0 - wxTimeSpan::Days(10)));
    ConfigureSdKunde(kunde, scenario.BuildSdCard(), 128);
    const TRun r = Run({"--auto"});
    const wxString protocol = ProtocolText();
    EXPECT_TRUE(r.exitCode == ExitOk || r.exitCode == ExitKundeFailed) << protocol << wxJoin(r.err, '\n');
    int right = 0;
    for (const auto& point : StoredPoints(GetKundeLogXDir(m_Data, kunde)))
        right += point.second - 215 < 20 || point.second - 215 >= 25;
    EXPECT_GE(right, 45) << protocol;
    EXPECT_LE(KeptNumbers(kundeDir).size(), 5u) << protocol;
    EXPECT_EQ(protocol.Find("vorgehenden Uhr"), wxNOT_FOUND) << protocol;
}

// A Raven's card whose newest records lie two hours after the computer's time (a
// computer on UTC, the logger on local time): the protocol says once what to check
// under the customer, whose run still succeeds; 50 minutes are no word worth.
TEST_F(AutoRunWithoutDisplay, ACardHoursAheadOfTheComputerIsSaidOnceInTheProtocol)
{
    constexpr int Dimensionless = 255, Switch = 1;
    const TRavenCard card({{'C', 1, 1, 146, 0, {{0, Dimensionless, 2, "A"}, {1, Dimensionless, 2, "B"},
                                                {256, Switch, 1, "D"}}}});
    const wxString kunde = "Raven";
    const wxString sdFolder = m_Dir.File("sd");
    for (int aheadMinutes : {120, 50}) {
        SCOPED_TRACE(aheadMinutes);
        wxFileName::Rmdir(m_Data + "/Merikon", wxPATH_RMDIR_RECURSIVE);
        if (Protocol())
            wxRemoveFile(m_Data + "/Autostarts.txt");
        wxDateTime newest = wxDateTime::Now() + wxTimeSpan::Minutes(aheadMinutes);
        newest.SetSecond(0);
        newest.SetMillisecond(0);
        // Two files: said once a read-out, not once a file.
        std::vector<TRavenCardFile> files(2);
        for (int i = 0; i < 48; ++i) {
            TDatumUhrzeit stamp;
            stamp.Set(newest - wxTimeSpan::Minutes(15 * (47 - i)));
            files[size_t(i / 24)].push_back({stamp, {i, -i, i % 2}});
        }
        card.Write(sdFolder, files);
        ConfigureSdKunde(kunde, sdFolder, 146, 2, 1);
        const TRun run = Run({"--auto"});
        const wxString protocol = ProtocolText();
        const bool said = aheadMinutes > 60;
        EXPECT_EQ(run.exitCode, ExitOk) << protocol << wxJoin(run.err, '\n');
        const wxString note = "Der neueste Zeitstempel des Datenloggers";
        const int at = protocol.Find(note);
        EXPECT_EQ(at != wxNOT_FOUND, said) << protocol;
        if (at != wxNOT_FOUND) {
            EXPECT_EQ(protocol.Mid(size_t(at) + note.length()).Find(note), wxNOT_FOUND) << protocol;
        }
        EXPECT_EQ(StoredPoints(GetKundeLogXDir(m_Data, kunde)).size(), 48u) << protocol;
        EXPECT_TRUE(RavenCardDataFiles(sdFolder).empty()) << protocol;
    }

    // The note excuses only itself: beside "Logger hat keine neuen Daten." (the same card
    // again) the run still succeeds, beside records between the stored ones (1.091) not.
    struct TAgain {
        const char* what;
        int shiftMinutes;
        int exitCode;
    } again[] = {{"the same card again", 0, ExitOk}, {"records between the stored ones", 5, ExitKundeFailed}};
    for (const TAgain& c : again) {
        SCOPED_TRACE(c.what);
        wxFileName::Rmdir(m_Data + "/Merikon", wxPATH_RMDIR_RECURSIVE);
        wxDateTime newest = wxDateTime::Now() + wxTimeSpan::Minutes(120);
        newest.SetSecond(0);
        newest.SetMillisecond(0);
        const auto writeCard = [&](int shiftMinutes) {
            std::vector<TRavenCardFile> files(1);
            for (int i = 0; i < 24; ++i) {
                TDatumUhrzeit stamp;
                stamp.Set(newest + wxTimeSpan::Minutes(shiftMinutes - 15 * (23 - i)));
                files[0].push_back({stamp, {i, -i, i % 2}});
            }
            card.Write(sdFolder, files);
        };
        writeCard(0);
        ConfigureSdKunde(kunde, sdFolder, 146, 2, 1);
        ASSERT_EQ(Run({"--auto"}).exitCode, ExitOk) << ProtocolText();
        wxRemoveFile(m_Data + "/Autostarts.txt");
        writeCard(c.shiftMinutes);
        const TRun run = Run({"--auto"});
        const wxString protocol = ProtocolText();
        EXPECT_EQ(run.exitCode, c.exitCode) << protocol << wxJoin(run.err, '\n');
        EXPECT_NE(protocol.Find("Der neueste Zeitstempel des Datenloggers"), wxNOT_FOUND) << protocol;
        EXPECT_EQ(protocol.Find("Zeitüberschneidung") != wxNOT_FOUND, c.exitCode != ExitOk) << protocol;
        EXPECT_EQ(protocol.Find("Logger hat keine neuen Daten.") != wxNOT_FOUND, c.exitCode == ExitOk) << protocol;
    }
}

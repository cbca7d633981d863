/*
 * Tests the start-up code without windows: command-line parsing and classification, splitting the
 * customer list, where catalogs and settings files are looked for, loading settings files
 * (damaged, too new, unreadable) with their backups, the data folder check, the choice of the
 * first customer, the automatic read-out's plan and the check for old data. Each case that can
 * show a message runs inside its own CScriptedInteraction and TInteractionScope, so the test reads
 * the message numbers and texts afterwards and can queue answers in advance. Cases that touch
 * files get a fresh TTempDir, so no case sees another's files or backups.
 */
#include "startup.h"

#include "cfgdir.h"
#include "kunden.h"
#include "kundesession.h"
#include "xmlsettings.h"
#include "scriptedinteraction.h"
#include "testfiles.h"

#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <set>
#include <wx/cmdline.h>
#include <wx/msgout.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/ffile.h>

#include <unistd.h>

namespace {

// The outcome of one parse: parse is wxCmdLineParser::Parse's return, 0 on success; result stays
// -1 when parsing failed, because ClassifyCmdLine then is not called.
struct TParsed {
    int parse = 0;   // the parser's own result
    int result = -1; // ClassifyCmdLine
    TDabrelAppData data;
};

// Takes the arguments by value because argv points into these strings' buffers, so they must live
// as long as the parser uses them.
TParsed Parse(std::vector<std::string> args)
{
    // The parser skips argv[0] as the program's name, so one is put in front of the arguments
    // under test.
    args.insert(args.begin(), "dabrel");
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    wxCmdLineParser parser(int(argv.size()), argv.data());
    AddCmdLineOptions(parser);
    TParsed p;
    // Passing false keeps the parser from printing a usage text when it fails.
    p.parse = parser.Parse(false);
    if (p.parse == 0)
        p.result = ClassifyCmdLine(parser, p.data);
    return p;
}

void WriteFile(const wxString& path, const std::string& text)
{
    WriteBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

std::string ReadText(const wxString& path)
{
    const std::vector<uint8_t> bytes = ReadBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

std::vector<wxString> BackupsOf(const wxString& path)
{
    wxArrayString found;
    const wxFileName fn(path);
    wxDir::GetAllFiles(fn.GetPath(), &found, fn.GetFullName() + "_*.bak", wxDIR_FILES);
    return {found.begin(), found.end()};
}

} // namespace

// Every field is compared in every row, refused ones included. This pins what ClassifyCmdLine
// fills in before it judges the combination: "--open X -c A" is invalid, yet the open flag and X
// are set, while the list from -c is not. "--customers=X\,Y," yields "X,Y" and "": the escaped
// comma joins two names, and the trailing comma adds an empty name.
TEST(StartupCmdLine, Classification)
{
    struct TCase {
        std::vector<std::string> args;
        int result;
        int mode;
        std::vector<std::string> kunden;
        bool open;
        const char* openKunde;
    };
    const TCase cases[] = {
        {{}, CmdLineOk, AutostartNone, {}, false, ""},
        {{"--open", "Müller"}, CmdLineOk, AutostartNone, {}, true, "Müller"},
        {{"-a"}, CmdLineOk, AutostartExplicit, {}, false, ""},
        {{"--auto", "-c", "A,B"}, CmdLineOk, AutostartExplicit, {"A", "B"}, false, ""},
        {{"-a", "--customers=X\\,Y,"}, CmdLineOk, AutostartExplicit, {"X,Y", ""}, false, ""},
        {{"--auto-qv"}, CmdLineOk, AutostartStandard, {}, false, ""},
        {{"-c", "A"}, CmdLineIncomplete, AutostartNone, {}, false, ""},
        {{"-a", "--open", "X"}, CmdLineInvalid, AutostartExplicit, {}, false, ""},
        {{"--open", "X", "-c", "A"}, CmdLineInvalid, AutostartNone, {}, true, "X"},
        {{"--auto-qv", "-a"}, CmdLineInvalid, AutostartStandard, {}, false, ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const TParsed p = Parse(c.args);
        ASSERT_EQ(p.parse, 0);
        EXPECT_EQ(p.result, c.result);
        EXPECT_EQ(p.data.m_AutostartMode, c.mode);
        EXPECT_EQ(p.data.m_CmdLineKunden.size(), c.kunden.size());
        // Bounded by both sizes, so a size mismatch, already reported on the line above, cannot
        // index past either list.
        for (size_t i = 0; i < c.kunden.size() && i < p.data.m_CmdLineKunden.size(); ++i)
            EXPECT_EQ(p.data.m_CmdLineKunden[i], wxString::FromUTF8(c.kunden[i]));
        EXPECT_EQ(p.data.m_bOpenKunde, c.open);
        EXPECT_EQ(p.data.m_OpenKunde, wxString::FromUTF8(c.openKunde));
    }
    EXPECT_STREQ(CmdLineErrorText(CmdLineIncomplete), "Incomplete combination of options.");
    EXPECT_STREQ(CmdLineErrorText(CmdLineInvalid), "Invalid combination of options.");
}

TEST(StartupCmdLine, ParserRejectsWhatItDoesNotKnow)
{
    // Help and version options are not registered, and the parser rejects an option missing its
    // value or a bare word.
    EXPECT_NE(Parse({"--help"}).parse, 0); // no standard options
    EXPECT_NE(Parse({"-v"}).parse, 0);
    EXPECT_NE(Parse({"--open"}).parse, 0); // value missing
    EXPECT_NE(Parse({"Kunde"}).parse, 0);  // no positional parameters
}

// The split rules, case by case: a comma separates names; an empty value gives one empty name; a
// backslash takes the next character as it is, so "A\\,B" gives "A\" and "B"; a backslash at the
// very end is dropped; spaces are kept.
TEST(StartupCmdLine, SplitCustomerList)
{
    const std::vector<std::pair<const char*, std::vector<const char*>>> cases = {
        {"", {""}},
        {"A,,B", {"A", "", "B"}},
        {"A,", {"A", ""}},
        {"A\\,B", {"A,B"}},
        {"A\\\\,B", {"A\\", "B"}},
        {"A\\", {"A"}},
        {" A , B", {" A ", " B"}},
    };
    for (const auto& [value, names] : cases) {
        SCOPED_TRACE(value);
        const wxArrayString got = SplitCustomerList(value);
        // ASSERT rather than EXPECT, so the loop below never indexes past the end of got.
        ASSERT_EQ(got.size(), names.size());
        for (size_t i = 0; i < names.size(); ++i)
            EXPECT_EQ(got[i], names[i]);
    }
}

TEST(StartupCmdLine, NamesThatLeaveTheDataFolderReachTheRunAsTheyAre)
{
    // The automatic read-out records them as failed customers; nothing is dropped, and
    // each invalid name is reported once.
    struct TRecorder : wxMessageOutput {
        wxString m_Text;
        void Output(const wxString& str) override { m_Text += str; }
    };
    auto* recorder = new TRecorder;
    // Set installs the recorder and returns the output it replaced; that one is held here until it
    // goes back.
    std::unique_ptr<wxMessageOutput> previous(wxMessageOutput::Set(recorder));
    TDabrelAppData data;
    data.m_CmdLineKunden = SplitCustomerList("A,../x,,/etc,B");
    ReportInvalidCmdLineKunden(data);
    const wxString printed = recorder->m_Text;
    // Putting the previous output back returns the recorder, which is deleted here. Its text was
    // copied above, before this line.
    delete wxMessageOutput::Set(previous.release());
    ASSERT_EQ(data.m_CmdLineKunden.size(), 5u);
    EXPECT_EQ(data.m_CmdLineKunden[1], "../x");
    EXPECT_EQ(data.m_CmdLineKunden[3], "/etc");
    EXPECT_NE(printed.Find("\"../x\""), wxNOT_FOUND) << printed;
    EXPECT_NE(printed.Find("\"/etc\""), wxNOT_FOUND) << printed;
    EXPECT_EQ(printed.Find("\"A\""), wxNOT_FOUND) << printed;
    EXPECT_EQ(printed.Find("\"B\""), wxNOT_FOUND) << printed;
    // One line for each of the two names that leave the data folder. The empty name and the plain
    // names print nothing.
    EXPECT_EQ(printed.Freq('\n'), 2u) << printed; // the empty name is the own data
}

// The first two prefixes are "res" beside the program and "res" in the folder above a "build"
// component. A "Build" component with a capital letter gives no such prefix, so the comparison is
// case-sensitive. A program in "<prefix>/bin" finds "<prefix>/share/dabrel/res".
TEST(Startup, CatalogPrefixes)
{
    const wxArrayString release = GetCatalogPrefixes("/root/build/Release/x86/dabrel");
    EXPECT_EQ(release[0], "/root/build/Release/x86/res");
    EXPECT_EQ(release[1], "/root/res");
    const wxArrayString capital = GetCatalogPrefixes("/root/Build/Release/x86/dabrel");
    EXPECT_EQ(capital.Index("/root/res"), wxNOT_FOUND);
    const wxArrayString installed = GetCatalogPrefixes("/usr/local/bin/dabrel");
    EXPECT_NE(installed.Index("/usr/local/share/dabrel/res"), wxNOT_FOUND);
    const wxArrayString buildTree = GetCatalogPrefixes("/src/dabrel/build/dabrel");
    EXPECT_NE(buildTree.Index("/src/dabrel/res"), wxNOT_FOUND);
}

// Order of choice: the own configuration folder's Lang.xml if it exists, else the machine folder's
// if that exists, else the own path, which is also the path for a new file.
TEST(Startup, LangFileFallsBackToTheMachineFolder)
{
    TTempDir dir;
    // The four bases all lie in the temporary folder, so GetCfgDir and GetMachineCfgDir resolve
    // inside it while the scope lasts.
    TCfgBasesScope bases({dir.File("prog"), dir.File("user"), dir.File("docs"), dir.File("machine")});
    const wxString own = wxFileName(GetCfgDir(), "Lang.xml").GetFullPath();
    EXPECT_EQ(GetLangFilePath(), own); // neither exists
    wxFileName::Mkdir(GetMachineCfgDir(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    const wxString machine = wxFileName(GetMachineCfgDir(), "Lang.xml").GetFullPath();
    WriteFile(machine, "x");
    EXPECT_EQ(GetLangFilePath(), machine);
    WriteFile(own, "x");
    EXPECT_EQ(GetLangFilePath(), own);
}

// A missing file loads as success with no message and no backup. A damaged one gets one backup,
// and shows message 2 in a normal start; in a silent start it fails. A newer format asks question
// 3 in a normal start, and the answer decides; a silent start refuses without asking. A newer file
// is never backed up.
TEST(Startup, LoadCfgDabrelResults)
{
    const std::string tooNew = "<?xml version=\"1.0\"?><Dabrel_Config format=\"99\"/>";
    struct TCase {
        const char* what;
        const char* content; // null: no file
        bool silent;
        int answer;
        bool ok;
        std::vector<int> shown;
        bool backup;
    };
    const TCase cases[] = {
        {"missing", nullptr, false, 0, true, {}, false},
        {"damaged", "<nonsense", false, 0, true, {2}, true},
        {"damaged silent", "<nonsense", true, 0, false, {}, true},
        {"newer, yes", tooNew.c_str(), false, wxYES, true, {3}, false},
        {"newer, no", tooNew.c_str(), false, wxNO, false, {3}, false},
        {"newer silent", tooNew.c_str(), true, wxYES, false, {}, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        TTempDir dir;
        const wxString path = dir.File("Dabrel.xml");
        if (c.content)
            WriteFile(path, c.content);
        CScriptedInteraction ui;
        TInteractionScope scope(ui);
        // An answer of 0 queues nothing; only the rows that expect question 3 give wxYES or wxNO.
        if (c.answer)
            ui.QueueAnswer(c.answer);
        TDabrelAppData data;
        EXPECT_EQ(LoadCfgDabrel(data, path, c.silent), c.ok);
        EXPECT_EQ(ui.ShownNumbers(), c.shown);
        EXPECT_EQ(BackupsOf(path).size(), c.backup ? 1u : 0u);
        // Neither the damaged nor the newer file is removed or replaced by the load.
        if (c.content) { // the damaged file stays where it was
            EXPECT_TRUE(wxFileExists(path));
        }
    }
}

// Each file meets "<damaged", then an empty file, then "<damaged" again, and each content is
// loaded twice. Comparing the backups as a multiset demands exactly one per distinct content, so
// meeting a content again adds no second backup. An empty file counts as damaged.
TEST(Startup, EverySettingsFileKeepsOneBackupOfADamagedContent)
{
    struct TCase {
        const char* name;
        std::function<void(const wxString& path)> load;
        // Among the rows below, only the silent load of Dabrel.xml stops the start; damage in the
        // window or portal file lets it go on.
        int stop; // the start-up's stop after loading
    };
    TDabrelAppData data;
    CConfigWindow window;
    const TCase cases[] = {
        {"Dabrel.xml", [&](const wxString& path) { LoadCfgDabrel(data, path, false); }, StartupGoesOn},
        {"Dabrel.xml", [&](const wxString& path) { LoadCfgDabrel(data, path, true); }, StartupStopCfgDamaged},
        {"Window.xml", [&](const wxString& path) { LoadCfgWindow(window, path); }, StartupGoesOn},
        {"DabrelWpA.cfg", [&](const wxString& path) { LoadCfgPortal(data, path, false); }, StartupGoesOn},
        {"DabrelWpA.cfg", [&](const wxString& path) { LoadCfgPortal(data, path, true); }, StartupGoesOn},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        CScriptedInteraction ui;
        TInteractionScope scope(ui);
        TTempDir dir;
        const wxString path = dir.File(c.name);
        for (const char* content : {"<damaged", "", "<damaged"}) {
            WriteFile(path, content);
            for (int run = 0; run < 2; ++run) {
                // Reset before each load, so m_StartupStop reflects this load alone.
                data = TDabrelAppData();
                c.load(path);
                // A load never rewrites the file, whatever it finds in it.
                EXPECT_EQ(ReadText(path), content);
                EXPECT_EQ(data.m_StartupStop, c.stop);
            }
        }
        // One backup of each content, however often it was met.
        std::multiset<std::string> contents;
        for (const wxString& backup : BackupsOf(path))
            contents.insert(ReadText(backup));
        EXPECT_EQ(contents, (std::multiset<std::string>{"", "<damaged"}));
    }
}

TEST(Startup, UnreadableSettingsStopOnlyAnAutomaticStart)
{
    // The root user passes permission checks, so the locked file would still be readable.
    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not restrict root";
    // The file itself, or a folder that may not be searched, which hides it: both are
    // settings that cannot be read, never "no settings yet".
    for (bool folder : {false, true}) {
        SCOPED_TRACE(folder ? "folder" : "file");
        TTempDir dir;
        const wxString path = dir.File("cfg/Dabrel.xml");
        ASSERT_TRUE(wxFileName::Mkdir(dir.File("cfg")));
        const std::string text = "<?xml version=\"1.0\"?><Dabrel_Config format=\"1\"/>";
        WriteFile(path, text);
        const wxString locked = folder ? dir.File("cfg") : path;
        // The folder keeps read and write but loses its search bit, so names inside it cannot be
        // resolved; the file loses all its bits.
        ASSERT_TRUE(wxFileName(locked).SetPermissions(folder ? 0600 : 0));
        for (bool silent : {false, true}) {
            SCOPED_TRACE(silent);
            CScriptedInteraction ui;
            TInteractionScope scope(ui);
            TDabrelAppData data;
            // A normal start tells and runs on; an automatic one would run with none of the
            // user's settings (read-out off, the default data folder).
            EXPECT_EQ(LoadCfgDabrel(data, path, silent), !silent);
            EXPECT_EQ(ui.ShownNumbers(), silent ? std::vector<int>{} : std::vector<int>{1});
            if (!silent) {
                // It says that the file stays as it is, so changes last only this session.
                EXPECT_TRUE(ui.Shown()[0].text.Contains("Dabrel überschreibt die Datei \"" + path + "\" nicht"))
                    << ui.Shown()[0].text;
            }
            EXPECT_EQ(data.m_StartupStop, silent ? StartupStopCfgUnreadable : StartupGoesOn);
            EXPECT_EQ(data.m_UnreadableCfgFile, path);
            EXPECT_TRUE(data.m_bCfgMainUnread);
            // Closing the window keeps the file (nothing to back it up from), without a word.
            EXPECT_TRUE(StoreCfgDabrel(data, path, nullptr));
            EXPECT_EQ(ui.ShownNumbers(), silent ? std::vector<int>{} : std::vector<int>{1});
            // The other settings files tell "cannot be read" from "missing" alike.
            CConfigWindow window;
            // Only a locked folder turns "missing" into "no access": with the file alone locked,
            // these other files simply do not exist.
            EXPECT_EQ(LoadCfgWindow(window, dir.File("cfg/Window.xml")), folder ? LoadNoAccess : LoadMissing);
            CConfigLang lang;
            EXPECT_EQ(lang.Load(dir.File("cfg/Lang.xml")), folder ? LoadNoAccess : LoadMissing);
            CConfigPortal portal;
            EXPECT_EQ(portal.Load(dir.File("cfg/DabrelWpA.cfg")), folder ? LoadNoAccess : LoadMissing);
        }
        // Unlocked here, so the block below can lock and unlock the same way and the final check
        // can read the file.
        ASSERT_TRUE(wxFileName(locked).SetPermissions(folder ? 0700 : 0600));
        {
            // Readable again while the window is open: closing it still writes nothing.
            CScriptedInteraction ui;
            TInteractionScope scope(ui);
            TDabrelAppData data;
            // The file is locked only while it is loaded and is unlocked before storing. The store
            // still writes nothing because the data remember the unreadable load, not because the
            // file is still locked.
            ASSERT_TRUE(wxFileName(locked).SetPermissions(folder ? 0600 : 0));
            EXPECT_TRUE(LoadCfgDabrel(data, path, false));
            ASSERT_TRUE(wxFileName(locked).SetPermissions(folder ? 0700 : 0600));
            data.m_CfgMain.SetDataDir(dir.File("neu"));
            EXPECT_TRUE(StoreCfgDabrel(data, path, nullptr));
            // Only the message from the load: the store that writes nothing adds none.
            EXPECT_EQ(ui.ShownNumbers(), std::vector<int>{1});
        }
        // The file is byte for byte as written at the start, and no backup was made of a file that
        // was never read.
        EXPECT_EQ(ReadBytes(path), std::vector<uint8_t>(text.begin(), text.end()));
        EXPECT_TRUE(BackupsOf(path).empty());
    }
}

// A file that is no login file: a normal start shows one message numbered 114 to 117 that points
// to the basic settings by name; a silent start shows none.
TEST(Startup, PortalLoginProblemsAreReportedOnlyInANormalStart)
{
    TTempDir dir;
    const wxString path = dir.File("DabrelWpA.cfg");
    WriteFile(path, "garbage that is no login file");
    for (bool silent : {false, true}) {
        CScriptedInteraction ui;
        TInteractionScope scope(ui);
        TDabrelAppData data;
        LoadCfgPortal(data, path, silent);
        EXPECT_EQ(ui.Shown().size(), silent ? 0u : 1u);
        if (!silent) {
            EXPECT_GE(ui.Shown()[0].number, 114);
            EXPECT_LE(ui.Shown()[0].number, 117);
            EXPECT_TRUE(ui.Shown()[0].text.Contains("Grundeinstellungen"));
        }
    }
}

// An empty data folder becomes the default with no message. A folder that is gone fails silently
// in a silent start; otherwise message 6 is shown, and Cancel fails. OK leads to the choice
// question, and the folder is checked only when the choice is accepted.
TEST(Startup, DataDir)
{
    TTempDir dir;
    TCfgBasesScope bases({dir.File("prog"), dir.File("user"), dir.File("docs"), dir.File("machine")});
    {
        // Empty: the default, without a word.
        CScriptedInteraction ui;
        TInteractionScope scope(ui);
        TDabrelAppData data;
        EXPECT_TRUE(CheckDataDir(data, false));
        EXPECT_EQ(data.m_CfgMain.GetDataDir(), GetDefaultDataDir());
        EXPECT_TRUE(ui.Shown().empty());
    }
    const wxString gone = dir.File("gone");
    const wxString chosen = dir.File("chosen");
    struct TCase {
        bool silent;
        int answer;
        bool choose;
        bool ok;
        wxString dir;
    } cases[] = {
        {true, 0, false, false, gone},
        {false, wxCANCEL, false, false, gone},
        {false, wxOK, false, false, GetDefaultDataDir()},
        {false, wxOK, true, true, chosen},
    };
    for (const TCase& c : cases) {
        CScriptedInteraction ui;
        TInteractionScope scope(ui);
        if (c.answer)
            ui.QueueAnswer(c.answer);
        // When the choice is asked, the question must offer the default folder. The handler writes
        // the chosen folder into it and returns whether the user accepted.
        ui.OnQuestion(TDataDirQuestion::KindName, [&](CQuestion& q) {
            EXPECT_EQ(static_cast<TDataDirQuestion&>(q).m_Dir, GetDefaultDataDir());
            static_cast<TDataDirQuestion&>(q).m_Dir = chosen;
            return c.choose;
        });
        TDabrelAppData data;
        data.m_CfgMain.SetDataDir(gone);
        EXPECT_EQ(CheckDataDir(data, c.silent), c.ok);
        EXPECT_EQ(ui.ShownNumbers(), c.silent ? std::vector<int>{} : std::vector<int>{6});
        if (c.ok) {
            EXPECT_EQ(data.m_CfgMain.GetDataDir(), c.dir);
        }
    }
}

// Message 7 covers both failures. A last customer who is gone is cleared, and the start goes on. A
// customer named with --open who is missing, or whose name leaves the data folder, fails, and the
// last customer is left as it was. The message's text shows which case it was.
TEST(Startup, StartKunde)
{
    TTempDir dir;
    wxFileName::Mkdir(dir.File("Merikon/Meier"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    struct TCase {
        const char* what;
        bool open;
        const char* openKunde;
        const char* aktuell;
        bool ok;
        const char* result;
        const char* message; // part of message 1.007, empty: none
    } cases[] = {
        {"last one", false, "", "Meier", true, "Meier", ""},
        {"last one gone", false, "", "Schulz", true, "", "zuletzt"},
        {"open", true, "Meier", "", true, "Meier", ""},
        {"open gone", true, "Schulz", "Meier", false, "Meier", "Kunde \"Schulz\""},
        {"open leaves", true, "../Meier", "", false, "", "Kunde \"../Meier\""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        CScriptedInteraction ui;
        TInteractionScope scope(ui);
        TDabrelAppData data;
        data.m_CfgMain.SetDataDir(dir.Path());
        data.m_bOpenKunde = c.open;
        data.m_OpenKunde = c.openKunde;
        TKundenCfgData kunden;
        kunden.m_Aktuell = c.aktuell;
        data.m_CfgMain.SetKundenCfg(kunden);
        EXPECT_EQ(ChooseStartKunde(data), c.ok);
        EXPECT_EQ(data.m_CfgMain.GetKundenCfg().m_Aktuell, c.result);
        if (*c.message) {
            ASSERT_EQ(ui.ShownNumbers(), std::vector<int>{7});
            EXPECT_TRUE(ui.Shown()[0].text.Contains(c.message)) << ui.Shown()[0].text;
        } else {
            EXPECT_TRUE(ui.Shown().empty());
        }
    }
}

// The rows show that reading switched off wins over every mode. m_bIgnoreStd stops only the
// standard mode. With no selected customer, "all others" off and no names on the command line, the
// plan skips for lack of customers. AutostartNone runs nothing but reports no skip. Background and
// shutdown are compared only for a plan that runs.
TEST(Startup, AutostartPlan)
{
    struct TCase {
        int mode;
        bool lesen, ignoreStd, bg, shutdown;
        bool alleAnderen, kunden, cmdLine;
        bool run;
        int skip;
    } cases[] = {
        {AutostartNone, true, false, false, false, false, true, false, false, AutostartSkipNone},
        {AutostartStandard, false, false, false, false, false, true, false, false, AutostartSkipSwitchedOff},
        {AutostartExplicit, false, false, false, false, false, true, false, false, AutostartSkipSwitchedOff},
        {AutostartStandard, true, true, false, false, false, true, false, false, AutostartSkipIgnoredStd},
        {AutostartExplicit, true, true, true, true, false, true, false, true, AutostartSkipNone},
        {AutostartStandard, true, false, false, true, false, true, false, true, AutostartSkipNone},
        // "Nur die Ausgewählten" with none ticked: nothing to read, unless the command line names some.
        {AutostartExplicit, true, false, false, true, false, false, false, false, AutostartSkipNoKunde},
        {AutostartStandard, true, false, false, false, false, false, false, false, AutostartSkipNoKunde},
        {AutostartExplicit, true, false, false, false, false, false, true, true, AutostartSkipNone},
        {AutostartExplicit, true, false, false, false, true, false, false, true, AutostartSkipNone},
        {AutostartStandard, true, true, false, false, false, false, false, false, AutostartSkipIgnoredStd},
    };
    for (const TCase& c : cases) {
        // The row's index, from the pointer difference to the table's start.
        SCOPED_TRACE(&c - cases);
        TAutostartCfgData cfg;
        cfg.m_bLoggerAuslesen = c.lesen;
        cfg.m_bIgnoreStd = c.ignoreStd;
        cfg.m_bBgProcess = c.bg;
        cfg.m_bPcShutdown = c.shutdown;
        cfg.m_bAlleAnderen = c.alleAnderen;
        if (c.kunden)
            cfg.m_Kunden.Add("Meier");
        // An empty data folder: none of these rows uses exclusion, so no folder is scanned.
        const TAutostartPlan plan = PlanAutostart(c.mode, cfg, c.cmdLine, wxString());
        EXPECT_EQ(plan.m_bRun, c.run);
        EXPECT_EQ(plan.m_Skip, c.skip);
        if (plan.m_bRun) {
            EXPECT_EQ(plan.m_bBackground, c.bg);
            EXPECT_EQ(plan.m_bShutdown, c.shutdown);
        }
    }

    // "Alle, außer den Ausgewählten" reads what the exclusion leaves of the data
    // folder's customers and the own data ("").
    TTempDir data;
    // The data folder holds one customer, Meier; together with the own data (""), that makes two
    // candidates.
    ASSERT_TRUE(wxFileName::Mkdir(GetKundeDir(data.Path(), "Meier"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    struct {
        std::vector<const char*> excluded;
        bool cmdLine;
        int skip;
    } const excluding[] = {
        {{"", "Meier"}, false, AutostartSkipAllExcluded},
        {{"", "Meier", "Alt"}, false, AutostartSkipAllExcluded}, // a customer no longer there
        {{"Meier"}, false, AutostartSkipNone},
        {{""}, false, AutostartSkipNone},
        {{"", "Meier"}, true, AutostartSkipNone},
    };
    for (const auto& c : excluding) {
        SCOPED_TRACE(&c - excluding);
        TAutostartCfgData cfg;
        cfg.m_bLoggerAuslesen = true;
        cfg.m_bAlleAnderen = true;
        for (const char* name : c.excluded)
            cfg.m_Kunden.Add(name);
        const TAutostartPlan plan = PlanAutostart(AutostartExplicit, cfg, c.cmdLine, data.Path());
        EXPECT_EQ(plan.m_bRun, c.skip == AutostartSkipNone);
        EXPECT_EQ(plan.m_Skip, c.skip);
    }
}

// An empty data folder passes and gets its LogX folder. A folder with an old Log folder fails when
// the flag is true and gets no LogX; with the flag false it passes.
TEST(Startup, OldDataCheck)
{
    TTempDir dir;
    // Nothing old: the day-file folder is made.
    EXPECT_TRUE(OldDataStartupCheck(dir.Path(), true));
    EXPECT_TRUE(wxDirExists(dir.File("LogX")));
    TTempDir old;
    wxMkdir(old.File("Log"));
    EXPECT_FALSE(OldDataStartupCheck(old.Path(), true));
    EXPECT_FALSE(wxDirExists(old.File("LogX")));
    EXPECT_TRUE(OldDataStartupCheck(old.Path(), false));
}

// The real program in each of its eight languages, looked at through a GTK module
// that writes what its windows show (tests/support/uidump): menus, toolbar tips, a
// message box with the toolkit's stock buttons, the toolkit's catalog, the menu
// accelerators, and real keys on the page tabs.
#include "configportal.h"
#include "grundeinstellungendlg.h"
#include "guitest.h"
#include "peerprocess.h"
#include "realcatalog.h"
#include "envscope.h"
#include "testfiles.h"

#include <gtest/gtest.h>
#include <wx/dcclient.h>
#include <wx/filefn.h>
#include <wx/textctrl.h>
#include <wx/filename.h>
#include <wx/menuitem.h>
#include <wx/translation.h>
#include <wx/utils.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <thread>

namespace {

struct TLanguage {
    const char* code;
    const char* yes;  // the toolkit's stock "Yes" button
    const char* ctrl; // the toolkit's name of the Ctrl key
};

const TLanguage Languages[] = {
    {"de", "Ja", "Strg"},  {"en", "Yes", "Ctrl"}, {"fr", "Oui", "Ctrl"}, {"it", "Sì", "Ctrl"},
    {"es", "Sí", "Ctrl"},  {"da", "Ja", "Ctrl"},  {"nl", "Ja", "Ctrl"},  {"cs", "Ano", "Ctrl"},
};

void PrintTo(const TLanguage& lang, std::ostream* os)
{
    *os << lang.code;
}

// The program's catalog of a language as the test reads it (German: the sources).
class TCatalog {
public:
    explicit TCatalog(const char* code) : m_German(!std::strcmp(code, "de"))
    {
        wxFileTranslationsLoader::AddCatalogLookupPathPrefix(wxString(DABREL_BINARY_DIR) + "/res");
        m_Tr.SetLanguage(code);
        m_Tr.AddCatalog("Dabrel", wxLANGUAGE_GERMAN);
        m_Tr.AddStdCatalog();
    }
    wxString operator()(const char* german) const
    {
        const wxString src = wxString::FromUTF8(german);
        const wxString* t = m_German ? nullptr : m_Tr.GetTranslatedString(src, "Dabrel");
        return t ? *t : src;
    }
    // As a menu shows it: without mnemonic and accelerator.
    wxString Shown(const char* german) const { return wxMenuItem::GetLabelText((*this)(german)); }
    bool Loaded() const { return m_German || m_Tr.IsLoaded("Dabrel"); }
    wxString Std(const char* english) const
    {
        const wxString* t = m_Tr.GetTranslatedString(english, "wxstd-3.2");
        return t ? *t : wxString(english);
    }

private:
    bool m_German;
    wxTranslations m_Tr;
};

void WriteText(const wxString& path, const char* text)
{
    wxFileName::Mkdir(wxFileName(path).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    const std::string s(text);
    WriteBytes(path, std::vector<uint8_t>(s.begin(), s.end()));
}

bool Has(const std::vector<std::string>& lines, const wxString& line)
{
    const std::string l = line.utf8_string();
    return std::find(lines.begin(), lines.end(), l) != lines.end();
}

// What the user-interface dump printed so far, a line each.
std::string Joined(const std::vector<std::string>& lines)
{
    std::string all;
    for (const std::string& l : lines)
        all += l + "\n";
    return all;
}

// Runs a command and waits for it; its exit code.
long RunCommand(const wxString& command)
{
    wxArrayString out, err;
    return wxExecute(command, out, err, wxEXEC_SYNC | wxEXEC_NODISABLE);
}

class RealProgram : public ::testing::TestWithParam<TLanguage> {};

} // namespace

TEST_P(RealProgram, MenusTipsMessageAndKeysInItsLanguageScreenshot)
{
    const TLanguage& lang = GetParam();
    const TCatalog tr(lang.code);
    ASSERT_TRUE(tr.Loaded()) << "no catalog in " << DABREL_BINARY_DIR << "/res/" << lang.code;

    TTempDir dir;
    const wxString cfg = dir.File("cfg/Quaver Regeltechnik/Dabrel");
    WriteText(cfg + "/Lang.xml", (std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                              "<Dabrel_Lang format=\"1\"><Sprache LangID=\"") +
                                  lang.code + "\"/></Dabrel_Lang>\n").c_str());
    // Settings of a newer program: the start asks (message 1.003) whether to go on
    // with defaults; the module answers Yes.
    WriteText(cfg + "/Dabrel.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Dabrel_Config format=\"99\"/>\n");
    wxFileName::Mkdir(dir.File("home"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);

    std::unique_ptr<TPeerProcess> program;
    {
        TEnvScope env;
        env.Set("HOME", dir.File("home"));
        env.Set("XDG_CONFIG_HOME", dir.File("cfg"));
        env.Set("GTK_MODULES", DABREL_UIDUMP_MODULE);
        // As a scheduler starts it: no locale in the environment.
        env.Set("LANG", "C");
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LC_NUMERIC", "LC_TIME", "LANGUAGE"})
            env.Unset(name);
        wxString shots;
        if (!wxGetEnv("DABREL_SCREENSHOT_DIR", &shots) || shots.empty())
            shots = wxString(DABREL_BINARY_DIR) + "/screenshots";
        wxFileName::Mkdir(shots, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        // The windows that appear, for a look at their layout in this language.
        env.Set("DABREL_UIDUMP_SHOTS", shots + "/real-" + lang.code + "-");
        program = TPeerProcess::Program(std::string(DABREL_BINARY_DIR) + "/dabrel", {});
    }
    std::string window;
    ASSERT_TRUE(program->WaitLine("READY", &window, 30000)) << "the main window did not appear";
    const std::vector<std::string> lines = program->Lines();
    const std::string all = Joined(lines);
    SCOPED_TRACE(all);

    EXPECT_EQ(all.find("Language file couldn't be loaded"), std::string::npos);
    EXPECT_EQ(all.find("Message: 1.005"), std::string::npos);
    // The message box: its text from the catalog, its buttons from the toolkit's.
    const wxString question = tr("Das Format der Konfigurationsdatei wird nicht unterstützt.\nEine neuere "
                                 "Version von Dabrel ist dafür erforderlich!");
    EXPECT_NE(wxString::FromUTF8(all).Find(question), wxNOT_FOUND) << question;
    EXPECT_TRUE(Has(lines, "WINDOW Dabrel - Message: 1.003"));
    EXPECT_TRUE(Has(lines, wxString("LABEL ") + wxString::FromUTF8(lang.yes)));
    // Menus and toolbar tips, the key names as the toolkit writes them.
    const wxString ctrl = wxString::FromUTF8(lang.ctrl);
    EXPECT_TRUE(Has(lines, "ITEM " + tr.Shown("&Datei") + "\t\t" + tr.Shown("&Datei").Lower()[0]));
    EXPECT_TRUE(Has(lines, "MENU " + tr.Shown("&Optionen")));
    const std::pair<const char*, char> accels[] = {
        {"&Neuer Kunde...\tCtrl+N", 'N'}, {"Kunde &öffnen...\tCtrl+O", 'O'}, {"&Drucken...\tCtrl+P", 'P'}};
    for (const auto& [text, key] : accels) {
        const wxString prefix = "ITEM " + tr.Shown(text) + "\t" + ctrl + "+" + wxString(key) + "\t";
        EXPECT_NE(wxString::FromUTF8(all).Find("\n" + prefix), wxNOT_FOUND) << prefix;
    }
    for (const char* tip : {"Neuer Kunde...", "Drucken...", "Setup..."})
        EXPECT_TRUE(Has(lines, "TIP " + tr(tip))) << tip;
    // The toolkit's own catalog follows the language.
    EXPECT_TRUE(Has(lines, "TRANSLATION " + tr.Std("&Cancel")));
    if (std::strcmp(lang.code, "en")) {
        EXPECT_NE(tr.Std("&Cancel"), "&Cancel");
    }
    // Every menu item's mnemonic is unique within its menu.
    std::vector<std::set<std::string>> menus(1);
    for (const std::string& l : lines) {
        if (l.rfind("MENU ", 0) == 0) {
            menus.emplace_back();
        } else if (l.rfind("END ", 0) == 0) {
            menus.pop_back();
        } else if (l.rfind("ITEM ", 0) == 0 && !menus.empty()) {
            const std::string mnemonic = l.substr(l.rfind('\t') + 1);
            if (!mnemonic.empty()) {
                EXPECT_TRUE(menus.back().insert(mnemonic).second) << "mnemonic twice: " << l;
            }
        }
    }
    wxString shots;
    if (!wxGetEnv("DABREL_SCREENSHOT_DIR", &shots) || shots.empty())
        shots = wxString(DABREL_BINARY_DIR) + "/screenshots";
    wxFileName::Mkdir(shots, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    EXPECT_EQ(RunCommand("import -window " + wxString(window) + " " + shots + "/mainwindow-" + lang.code + ".png"), 0);

    // Keys with the page tabs focused: plain n, o, p open nothing; with Ctrl their dialogs.
    const wxString key = "xdotool windowfocus --sync " + wxString(window) + " key ";
    for (const char* plain : {"n", "o", "p"}) {
        ASSERT_EQ(RunCommand(key + plain), 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
    }
    EXPECT_EQ(program->Lines().size(), lines.size()) << "a plain key opened a window";
    const std::pair<const char*, wxString> opened[] = {
        {"ctrl+n", tr("Kunde hinzufügen")}, {"ctrl+o", tr("Kunde wählen")}, {"ctrl+p", wxString()}};
    for (const auto& [keys, title] : opened) {
        SCOPED_TRACE(keys);
        ASSERT_EQ(RunCommand(key + keys), 0);
        std::string shown;
        ASSERT_TRUE(program->WaitLine("WINDOW", &shown, 10000)) << "nothing opened";
        if (!title.empty())
            EXPECT_EQ(wxString::FromUTF8(shown), title);
        else
            std::printf("%s opened \"%s\"\n", keys, shown.c_str());
        std::this_thread::sleep_for(std::chrono::milliseconds(800));
    }
    program->Stop();
}

INSTANTIATE_TEST_SUITE_P(Languages, RealProgram, ::testing::ValuesIn(Languages),
                         [](const ::testing::TestParamInfo<TLanguage>& info) { return std::string(info.param.code); });

// Started by a scheduler on a system with none of the language's locale (only the C
// locale's UTF-8 form): the menus and tips keep every letter, and the toolkit's own
// words still follow the language.
TEST(RealProgramWithoutItsLocale, MenusAndTipsKeepTheirLetters)
{
    TTempDir dir;
    const wxString cfg = dir.File("cfg/Quaver Regeltechnik/Dabrel");
    WriteText(cfg + "/Lang.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<Dabrel_Lang format=\"1\"><Sprache LangID=\"de\"/></Dabrel_Lang>\n");
    WriteText(cfg + "/Dabrel.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Dabrel_Config format=\"99\"/>\n");
    wxFileName::Mkdir(dir.File("home"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    wxFileName::Mkdir(dir.File("nolocales"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    std::unique_ptr<TPeerProcess> program;
    {
        TEnvScope env;
        env.Set("HOME", dir.File("home"));
        env.Set("XDG_CONFIG_HOME", dir.File("cfg"));
        env.Set("GTK_MODULES", DABREL_UIDUMP_MODULE);
        env.Set("LANG", "C");
        env.Set("LOCPATH", dir.File("nolocales"));
        for (const char* name : {"LC_ALL", "LC_CTYPE", "LC_MESSAGES", "LC_NUMERIC", "LC_TIME", "LANGUAGE"})
            env.Unset(name);
        program = TPeerProcess::Program(std::string(DABREL_BINARY_DIR) + "/dabrel", {});
    }
    std::string window;
    ASSERT_TRUE(program->WaitLine("READY", &window, 30000)) << "the main window did not appear";
    const std::vector<std::string> lines = program->Lines();
    const std::string all = Joined(lines);
    SCOPED_TRACE(all);
    for (const char* line : {"ITEM Notiz hinzufügen...\t\t", "ITEM Kunde öffnen...\tStrg+O\tö",
                             "TIP Notiz hinzufügen...", "TIP Kunde öffnen...", "LABEL Ja"})
        EXPECT_NE(all.find(std::string("\n") + line), std::string::npos) << line;
    EXPECT_EQ(all.find("Öffnen ..."), std::string::npos);
    program->Stop();
}

// The basic settings show a long data path whole, in German and in the language with
// the longest texts.
class GrundeinstellungenLanguage : public ::testing::TestWithParam<const char*> {};

TEST_P(GrundeinstellungenLanguage, LongDataPathShowsWholeScreenshot)
{
    TRealCatalog catalog(GetParam());
    ASSERT_TRUE(catalog.IsLoaded());
    const wxString path = "/home/heizungsbau-mustermann/Dokumente/Quaver Regeltechnik/Dabrel/Kunden 2024";
    CGrundeinstellungenDlg dlg(nullptr, path, CConfigPortal(), nullptr, nullptr);
    dlg.Show();
    wxTextCtrl* field = dlg.m_pDataDir;
    ASSERT_TRUE(WaitSettled(&dlg, {field}));
    ASSERT_TRUE(WaitPainted(&dlg));
    EXPECT_EQ(field->GetValue(), path);
    // The path and the field's inner margins on both sides.
    EXPECT_GE(field->GetSize().x, field->GetTextExtent(path).x + 10);
    EXPECT_FALSE(SaveScreenshot(wxString("grundeinstellungen-") + GetParam(), &dlg).empty());
}

INSTANTIATE_TEST_SUITE_P(Languages, GrundeinstellungenLanguage, ::testing::Values("de", "fr"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

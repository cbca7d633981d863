// Started as a scheduler starts it (no locale in the environment), the program writes
// the number and date forms of its language: the automatic read-out's CSV file and
// the menu's export of the same data have the same decimal separator.
#include "autostarttest.h"

#include "configlang.h"
#include "datumuhrzeit.h"
#include "envscope.h"
#include "kunden.h"
#include "proglanguage.h"

#include <gtest/gtest.h>
#include <wx/datetime.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/numformatter.h>
#include <wx/tokenzr.h>

#include <regex>
#include <sstream>

#ifdef DABREL_APP

namespace {

// Decimal numbers of a CSV text by their separator.
struct TDecimals {
    int comma = 0;
    int point = 0;
};

TDecimals CountDecimals(const std::string& csv)
{
    TDecimals d;
    static const std::regex comma("(^|[;\"])-?[0-9]+,[0-9]+($|[;\"\r])"), point("(^|[;\"])-?[0-9]+\\.[0-9]+($|[;\"\r])");
    std::istringstream lines(csv);
    for (std::string line; std::getline(lines, line);) {
        d.comma += std::regex_search(line, comma);
        d.point += std::regex_search(line, point);
    }
    return d;
}

// The newest protocol entry without its head line (which holds the run's time).
std::string EntryTexts(const std::string& protocol)
{
    std::string texts;
    std::istringstream lines(protocol);
    bool first = true;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("# ", 0) == 0) {
            if (!first)
                break;
            first = false;
            continue;
        }
        texts += line + "\n";
    }
    return texts;
}

} // namespace

// Installed as a package on a system with only C.UTF-8 and started by a scheduler: the
// language's locale is missing. The texts stay whole, and the error output says once
// what is missing and how to install it.
TEST(AutostartProgram, WithoutTheLanguagesLocaleTheProtocolKeepsItsTexts)
{
    TTimeZoneScope tz("Europe/Berlin");
    TTempDir noLocales;
    struct TCase {
        const char* code;
        const char* locale;
        const char* text; // a text of the protocol with a letter beyond ASCII
    } cases[] = {
        {"de", "de_DE", "Der Kundenname '..' ist ungültig."},
        {"it", "it_IT", "Il nome cliente '..' non è valido."},
        {"cs", "cs_CZ", "Název zákazníka '..' je neplatný."},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.code);
        std::string entries[2], errs[2];
        for (int missing = 0; missing < 2; ++missing) {
            TEnvScope env;
            env.Set("LANG", "C");
            for (const char* name : {"LC_ALL", "LC_CTYPE", "LC_NUMERIC", "LC_TIME", "LC_MESSAGES", "LANGUAGE"})
                env.Unset(name);
            if (missing)
                env.Set("LOCPATH", noLocales.Path());
            TAutostartData data;
            data.SetLanguage(c.code);
            TAutostartStork stork;
            const TSetupData setup = stork.Setup();
            data.AddKunde("Müller", &setup);
            data.AddKunde("Zoë", nullptr);
            data.SwitchOnReadOut(false);
            EXPECT_EQ(data.RunProgram(DABREL_APP, {"--auto", "--customers=Müller,..,Zoë"}, false), 1);
            EXPECT_EQ(data.StoredZeitp("Müller"), 20u);
            entries[missing] = EntryTexts(data.Protocol());
            errs[missing] = data.ProgramErr();
        }
        EXPECT_EQ(entries[1], entries[0]);
        // "Müller" was read out and has no line of its own.
        for (const std::string& text : {std::string("  > Zoë\r\n"), std::string(c.text)})
            EXPECT_NE(entries[1].find(text), std::string::npos) << "[" << text << "] in\n" << entries[1];
        const std::string advice = std::string("localedef -i ") + c.locale + " -f UTF-8 " + c.locale + ".UTF-8";
        EXPECT_EQ(errs[0].find(advice), std::string::npos) << errs[0];
        EXPECT_NE(errs[1].find(std::string("Dabrel: the locale ") + c.locale + ".UTF-8 is not installed"),
                  std::string::npos)
            << errs[1];
        EXPECT_NE(errs[1].find(advice), std::string::npos) << errs[1];
        // Once, and besides that the same lines.
        EXPECT_EQ(errs[1].find(advice), errs[1].rfind(advice));
        EXPECT_NE(errs[1].find("customers failed: .., Zoë"), std::string::npos) << errs[1];
    }
}

TEST(AutostartProgram, WithoutALocaleTheLanguageGivesNumbersAndDates)
{
    TTimeZoneScope tz("Europe/Berlin");
    TEnvScope env;
    env.Set("LANG", "C");
    for (const char* name : {"LC_ALL", "LC_NUMERIC", "LC_TIME", "LC_MESSAGES", "LANGUAGE"})
        env.Unset(name);
    TAutostartData data;
    TAutostartStork stork;
    const TSetupData setup = stork.Setup();
    data.AddKunde("A", &setup);
    data.SwitchOnReadOut(true);
    // No "Lang.xml": German.
    ASSERT_EQ(data.RunProgram(DABREL_APP, {"--auto", "--customers=A"}, false), 0);
    const wxArrayString files = data.CsvFiles("A");
    ASSERT_EQ(files.size(), 1u);
    const std::vector<uint8_t> autoBytes =
        ReadBytes(wxFileName(GetKundeCsvDir(data.Path(), "A"), files[0]).GetFullPath());
    const TDecimals autoCsv = CountDecimals(std::string(autoBytes.begin(), autoBytes.end()));
    EXPECT_GT(autoCsv.comma, 0);
    EXPECT_EQ(autoCsv.point, 0);

    // This process started the same way: the program's start-up chooses the locale.
    CConfigLang lang;
    lang.SetLangId(wxLANGUAGE_GERMAN);
    wxLocale locale;
    InitProgramLanguage(lang, locale, DABREL_APP);
    // The diagram's and the notes' dates, the calendar's names.
    EXPECT_EQ(TDatum(1, 5, 2024).StrWochentag(), "Mi, 01.05.2024");
    EXPECT_EQ(wxDateTime::GetMonthName(wxDateTime::May), "Mai");
    EXPECT_EQ(wxDateTime::GetWeekDayName(wxDateTime::Wed, wxDateTime::Name_Abbr), "Mi");
    EXPECT_EQ(wxNumberFormatter::GetDecimalSeparator(), ',');
    // The menu's export of the same day files.
    const std::vector<uint8_t> menuBytes = data.ExportAll("A", 0);
    const TDecimals menuCsv = CountDecimals(std::string(menuBytes.begin(), menuBytes.end()));
    EXPECT_GT(menuCsv.comma, 0);
    EXPECT_EQ(menuCsv.point, 0);
}

#endif

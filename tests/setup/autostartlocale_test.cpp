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

} // namespace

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
    TAutostartCfgData cfg;
    cfg.m_bLoggerAuslesen = true;
    cfg.m_bExportCsv = true;
    data.Cfg().SetAutostartCfg(cfg);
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

#include "proglanguage.h"

#include "optionen.h"

#include <gtest/gtest.h>
#include <wx/intl.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

// Which locale the program runs in, from the environment and its language.
TEST(ProgramLocale, TheEnvironmentsLocaleStandsElseTheLanguageDecides)
{
    struct TCase {
        std::map<std::string, std::string> env;
        int expected; // for the language German
    };
    const int german = wxLANGUAGE_GERMAN, env = wxLANGUAGE_DEFAULT;
    const TCase cases[] = {
        {{}, german},                                               // cron, systemd
        {{{"LANG", "C"}}, german},
        {{{"LANG", "POSIX"}}, german},
        {{{"LANG", "C.UTF-8"}}, german},
        {{{"LANG", ""}, {"LC_ALL", ""}}, german},
        {{{"LANG", "C"}, {"LC_MESSAGES", "fr_FR.UTF-8"}}, german},  // neither numbers nor dates
        {{{"LANG", "en_US.UTF-8"}}, env},
        {{{"LANG", "C"}, {"LC_NUMERIC", "en_US.UTF-8"}}, env},
        {{{"LANG", "C"}, {"LC_TIME", "fr_FR.UTF-8"}}, env},
        {{{"LC_ALL", "en_US.UTF-8"}, {"LANG", "C"}}, env},
        {{{"LC_ALL", "C"}, {"LANG", "en_US.UTF-8"}}, german},        // LC_ALL wins over LANG
        {{{"LC_ALL", "POSIX"}, {"LC_NUMERIC", "de_DE.UTF-8"}}, german},
    };
    for (const TCase& c : cases) {
        std::string trace;
        for (const auto& [name, value] : c.env)
            trace += name + "=" + value + " ";
        SCOPED_TRACE(trace);
        const TGetEnv getEnv = [&](const char* name) -> const char* {
            const auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        };
        EXPECT_EQ(LocaleLanguage(german, getEnv), c.expected);
        EXPECT_EQ(EnvNamesLocale(getEnv), c.expected == env);
    }
    // Without a language of its own the program takes the environment's.
    EXPECT_EQ(LocaleLanguage(wxLANGUAGE_UNKNOWN, [](const char*) { return nullptr; }), env);
}

// The advice for a missing locale names the command that installs it, whatever the
// spelling of the name the environment or the language gave.
TEST(ProgramLocale, MissingLocaleAdviceNamesTheInstallCommand)
{
    const std::pair<const char*, const char*> cases[] = {
        {"de_DE.UTF-8", "localedef -i de_DE -f UTF-8 de_DE.UTF-8"},
        {"cs_CZ.utf8", "localedef -i cs_CZ -f UTF-8 cs_CZ.UTF-8"},
        {"fr_FR@euro", "localedef -i fr_FR -f UTF-8 fr_FR.UTF-8"},
        {"nl_NL", "localedef -i nl_NL -f UTF-8 nl_NL.UTF-8"},
    };
    for (const auto& [locale, command] : cases) {
        const wxString advice = MissingLocaleAdvice(locale);
        EXPECT_TRUE(advice.StartsWith(wxString("the locale ") + locale + " is not installed")) << advice;
        EXPECT_NE(advice.Find(command), wxNOT_FOUND) << advice;
        EXPECT_EQ(advice.Find('\n'), wxNOT_FOUND) << advice;
    }
}

// The locale each language of the menu asks for is one that scripts/setup.sh generates:
// a scheduled run then writes the language's forms, English with the day first.
TEST(ProgramLocale, EveryLanguageAsksForALocaleTheSetUpGenerates)
{
    std::ifstream in(DABREL_SOURCE_DIR "/scripts/setup.sh");
    ASSERT_TRUE(in.good());
    std::ostringstream text;
    text << in.rdbuf();
    std::smatch loop;
    const std::string script = text.str();
    ASSERT_TRUE(std::regex_search(script, loop, std::regex("\\nfor loc in ([^;]*);"))) << "no locale loop";
    const std::string generated = " " + loop[1].str() + " ";

    EXPECT_EQ(LanguageLocaleName(wxLANGUAGE_ENGLISH), "en_GB.UTF-8");
    for (const TLanguageEntry& entry : LanguageTable) {
        const std::string name = LanguageLocaleName(entry.m_LangId).ToStdString();
        SCOPED_TRACE(name);
        EXPECT_TRUE(std::regex_match(name, std::regex(std::string(entry.m_Code) + "_[A-Z]{2}\\.UTF-8")));
        EXPECT_NE(generated.find(" " + name.substr(0, name.find('.')) + " "), std::string::npos) << generated;
    }
}

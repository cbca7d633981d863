#include "proglanguage.h"

#include <gtest/gtest.h>
#include <wx/intl.h>

#include <map>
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

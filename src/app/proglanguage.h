// The program's language at start-up: which locale the process runs in, and the
// catalogs (the program's own and the toolkit's) that follow the chosen language.
#pragma once

#include <functional>

#include <wx/string.h>
#include <wx/utils.h>

class CConfigLang;
class wxLocale;

// Reads an environment variable as getenv does (null when unset).
using TGetEnv = std::function<const char*(const char*)>;

// True when the environment chooses a locale for numbers or dates: the value the C
// library takes for LC_NUMERIC or LC_TIME (LC_ALL, else the category's own variable,
// else LANG) is set and is not the C locale ("C", "POSIX", "C.UTF-8").
bool EnvNamesLocale(const TGetEnv& getEnv);

// The language whose locale the process runs in: wxLANGUAGE_DEFAULT (the
// environment's) when the environment names one, else the program's language, so a
// run from a scheduler writes the same number and date forms as the user's session.
int LocaleLanguage(int langId, const TGetEnv& getEnv);

// The locale a language asks for first, as localedef names it: "de_DE.UTF-8" for
// German, "en_GB.UTF-8" for English (day-first dates), "cs_CZ.UTF-8" for Czech. The
// library takes another locale of the language (en_US for English) only when this one
// is not installed. Empty for a language the library does not know.
wxString LanguageLocaleName(int lang);

// Sets the locale by that rule, the translations to the program's language with the
// toolkit's catalog and the program's catalog "Dabrel" from the folders of
// GetCatalogPrefixes(exePath). The toolkit's own dialogs (GTK) follow the language
// too. The character type stays UTF-8 whatever locale is missing. False when the
// program's catalog could not be loaded. missingLocale (when given) receives the name
// of the locale that was wanted and is not installed, else an empty text.
bool InitProgramLanguage(const CConfigLang& lang, wxLocale& locale, const wxString& exePath,
                         wxString* missingLocale = nullptr);

// One line for the error output: which locale is missing, what follows, how to install it.
wxString MissingLocaleAdvice(const wxString& locale);

// GTK's own texts (its dialogs, stock buttons, key names in the menus) come from its
// catalogs through the C library, which reads LANGUAGE first. Sets LANGUAGE to the
// program's language. Call it before the toolkit starts: its threads read the
// environment. The value it was started with is kept for ChildEnvironment.
void SetProgramLanguageEnv(const CConfigLang& lang);

// The environment for a program the program starts (the document viewer, the
// browser): the current one with the variables the program set for itself (LANGUAGE,
// the character type) as it was started with, so that it comes up in the desktop's
// language, not the program's.
wxEnvVariableHashMap ChildEnvironment();

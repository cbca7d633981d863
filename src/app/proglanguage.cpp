#include "proglanguage.h"

#include "configlang.h"
#include "processinit.h"
#include "startup.h"

#include <wx/intl.h>
#include <wx/log.h>
#include <wx/translation.h>
#include <wx/utils.h>

#include <clocale>
#include <cstdlib>
#include <cstring>

namespace {

// The value the C library uses for a category.
const char* CategoryValue(const TGetEnv& getEnv, const char* category)
{
    for (const char* name : {"LC_ALL", category, "LANG"}) {
        const char* v = getEnv(name);
        if (v && *v)
            return v;
    }
    return nullptr;
}

bool IsCLocale(const char* v)
{
    return !v || !*v || !std::strcmp(v, "C") || !std::strcmp(v, "POSIX") || !std::strncmp(v, "C.", 2);
}

} // namespace

wxString LanguageLocaleName(int lang)
{
    const wxLanguageInfo* info = wxLocale::GetLanguageInfo(lang);
    if (!info)
        return wxString();
    return (info->CanonicalRef.empty() ? info->CanonicalName : info->CanonicalRef) + ".UTF-8";
}

bool EnvNamesLocale(const TGetEnv& getEnv)
{
    return !IsCLocale(CategoryValue(getEnv, "LC_NUMERIC")) || !IsCLocale(CategoryValue(getEnv, "LC_TIME"));
}

int LocaleLanguage(int langId, const TGetEnv& getEnv)
{
    if (EnvNamesLocale(getEnv) || langId == wxLANGUAGE_UNKNOWN || langId == wxLANGUAGE_DEFAULT)
        return wxLANGUAGE_DEFAULT;
    return langId;
}

bool InitProgramLanguage(const CConfigLang& lang, wxLocale& locale, const wxString& exePath,
                         wxString* missingLocale)
{
    const int langId = lang.GetLangId();
    wxString missing;
    {
        // A locale that is not installed leaves the environment's forms.
        wxLogNull noLog;
        const TGetEnv getEnv = [](const char* name) { return std::getenv(name); };
        int localeLang = LocaleLanguage(langId, getEnv);
        if (localeLang != wxLANGUAGE_DEFAULT && !wxLocale::IsAvailable(localeLang)) {
            missing = LanguageLocaleName(localeLang);
            localeLang = wxLANGUAGE_DEFAULT;
        }
        if (!locale.Init(localeLang, 0) && missing.empty() && localeLang == wxLANGUAGE_DEFAULT) {
            // The environment's locale for numbers and dates is not installed.
            for (const char* category : {"LC_NUMERIC", "LC_TIME"}) {
                const char* named = CategoryValue(getEnv, category);
                if (!IsCLocale(named) && missing.empty())
                    missing = wxString::FromUTF8(named);
            }
        }
    }
    if (missingLocale)
        *missingLocale = missing;
    // The library's set-up took the character type back to "C" where the locale is
    // missing, and every text with an umlaut would come out empty.
    KeepUtf8CharType();
    // The C library ignores LANGUAGE (below) under the plain C locale.
    const char* messages = std::setlocale(LC_MESSAGES, nullptr);
    if (messages && (!std::strcmp(messages, "C") || !std::strcmp(messages, "POSIX")))
        UseUtf8FallbackLocale(LC_MESSAGES);
    // Under the C locale the library makes no translations object.
    if (!wxTranslations::Get())
        wxTranslations::Set(new wxTranslations);
    wxTranslations* translations = wxTranslations::Get();
    translations->SetLanguage(wxLanguage(langId));
    // Set already when the toolkit runs; a program without windows sets it here.
    SetProgramLanguageEnv(lang);
    for (const wxString& prefix : GetCatalogPrefixes(exePath))
        wxFileTranslationsLoader::AddCatalogLookupPathPrefix(prefix);
    translations->AddStdCatalog();
    // The texts in the sources are German and need no catalog; the German one only
    // keeps them from the toolkit's translations of the same words ("Setup...").
    // Catalogs added later are searched first.
    if (langId == wxLANGUAGE_GERMAN) {
        translations->AddCatalog("Dabrel", wxLANGUAGE_ENGLISH_US);
        return true;
    }
    return translations->AddCatalog("Dabrel", wxLANGUAGE_GERMAN);
}

wxString MissingLocaleAdvice(const wxString& locale)
{
    // "de_DE.UTF-8", "de_DE.utf8", "de_DE@euro": localedef wants the name without
    // charset and modifier.
    const wxString base = locale.BeforeFirst('.').BeforeFirst('@');
    return wxString::Format("the locale %s is not installed, so numbers and dates take the forms of the "
                            "C locale (texts are not affected). Install it as root with "
                            "\"localedef -i %s -f UTF-8 %s.UTF-8\", or add it to /etc/locale.gen "
                            "and run locale-gen.",
                            locale, base, base);
}

void SetProgramLanguageEnv(const CConfigLang& lang)
{
    const wxString code = lang.GetLangCode();
    if (code.length() != 2 || code == "??")
        return;
    const char* now = std::getenv("LANGUAGE");
    if (now && code == now)
        return;
    SetEnvRemembered("LANGUAGE", code.utf8_str());
}

wxEnvVariableHashMap ChildEnvironment()
{
    wxEnvVariableHashMap env;
    wxGetEnvMap(&env);
    for (const auto& [name, value] : GetStartEnvChanges()) {
        if (value)
            env[name] = wxString::FromUTF8(*value);
        else
            env.erase(name);
    }
    return env;
}

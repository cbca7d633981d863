#include "proglanguage.h"

#include "configlang.h"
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

bool InitProgramLanguage(const CConfigLang& lang, wxLocale& locale, const wxString& exePath)
{
    const int langId = lang.GetLangId();
    {
        // A locale that is not installed leaves the environment's forms.
        wxLogNull noLog;
        int localeLang = LocaleLanguage(langId, [](const char* name) { return std::getenv(name); });
        if (localeLang != wxLANGUAGE_DEFAULT && !wxLocale::IsAvailable(localeLang))
            localeLang = wxLANGUAGE_DEFAULT;
        locale.Init(localeLang, 0);
    }
    // The C library ignores LANGUAGE (below) under the plain C locale.
    const char* messages = std::setlocale(LC_MESSAGES, nullptr);
    if (messages && (!std::strcmp(messages, "C") || !std::strcmp(messages, "POSIX")))
        std::setlocale(LC_MESSAGES, "C.UTF-8");
    // Under the C locale the library makes no translations object.
    if (!wxTranslations::Get())
        wxTranslations::Set(new wxTranslations);
    wxTranslations* translations = wxTranslations::Get();
    translations->SetLanguage(wxLanguage(langId));
    // GTK's own texts (its dialogs, stock buttons, key names in the menus) come from
    // its catalogs through the C library, which reads LANGUAGE first.
    const wxString code = lang.GetLangCode();
    if (code.length() == 2)
        wxSetEnv("LANGUAGE", code);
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

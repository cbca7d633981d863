// The program's compiled catalog of a language (<build>/res/<code>/Dabrel.mo) and
// the toolkit's, active for as long as it lives, as the program loads them. Expects
// no other translations object to be active (the test program has none).
#pragma once

#include <wx/translation.h>

#include <cstring>

class TRealCatalog {
public:
    explicit TRealCatalog(const char* code)
    {
        wxFileTranslationsLoader::AddCatalogLookupPathPrefix(wxString(DABREL_BINARY_DIR) + "/res");
        auto* translations = new wxTranslations;
        translations->SetLanguage(code);
        translations->AddStdCatalog();
        // German is the sources' language; its catalog only guards against the toolkit's.
        const bool german = !std::strcmp(code, "de");
        m_Ok = translations->AddCatalog("Dabrel", german ? wxLANGUAGE_ENGLISH_US : wxLANGUAGE_GERMAN);
        wxTranslations::Set(translations);
    }
    ~TRealCatalog() { wxTranslations::Set(nullptr); }
    TRealCatalog(const TRealCatalog&) = delete;
    TRealCatalog& operator=(const TRealCatalog&) = delete;
    bool IsLoaded() const { return m_Ok; }

private:
    bool m_Ok = false;
};

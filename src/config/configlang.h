// The language of the user interface ("Lang.xml").
#pragma once

#include <wx/language.h>
#include <wx/string.h>

class CConfigLang {
public:
    static constexpr int Format = 1;

    CConfigLang() { Init(); }
    void Init() { m_LangId = wxLANGUAGE_UNKNOWN; }
    int Load(const wxString& path);   // TLoadResult; wxLANGUAGE_UNKNOWN unless a known code was read
    bool Store(const wxString& path) const;

    int GetLangId() const { return m_LangId; }
    void SetLangId(int id) { m_LangId = id; }
    // "de", "en", ...; "??" (after an assertion) for a language the program does not offer.
    wxString GetLangCode() const;

private:
    int m_LangId;
};

/*
 * Reads and writes the interface language file through CConfigLang, translating between the
 * two-letter code stored in the Sprache element and wxWidgets language ids with one shared table.
 * Load resets to wxLANGUAGE_UNKNOWN first, so a missing element or an unknown code leaves that
 * value.
 */
#include "configlang.h"

#include "xmlsettings.h"

#include <wx/xml/xml.h>

namespace {

const char* const RootName = "Dabrel_Lang";

struct TLangCode {
    const char* code;
    int id;
};

const TLangCode LangCodes[] = {
    {"de", wxLANGUAGE_GERMAN},  {"en", wxLANGUAGE_ENGLISH}, {"fr", wxLANGUAGE_FRENCH},
    {"it", wxLANGUAGE_ITALIAN}, {"es", wxLANGUAGE_SPANISH}, {"da", wxLANGUAGE_DANISH},
    {"nl", wxLANGUAGE_DUTCH},   {"cs", wxLANGUAGE_CZECH},
};

} // namespace

int CConfigLang::Load(const wxString& path)
{
    Init();
    return LoadXmlSettings(path, RootName, Format, [this](const wxXmlNode* root, int) {
        wxString code;
        if (!TXmlChildWalk(root).Next("Sprache").GetAttr("LangID", code))
            return;
        // "pt" is only ever read; it stands for English.
        if (code == "pt")
            m_LangId = wxLANGUAGE_ENGLISH;
        for (const TLangCode& l : LangCodes) {
            // The comparison is exact and case-sensitive: "DE" is not recognised.
            if (code == l.code)
                m_LangId = l.id;
        }
    });
}

bool CConfigLang::Store(const wxString& path) const
{
    wxXmlDocument doc;
    TXmlNodeRef root = NewXmlSettings(doc, RootName, Format);
    root.AddChild("Sprache").AddAttr("LangID", GetLangCode());
    return SaveXmlSettings(doc, path);
}

wxString CConfigLang::GetLangCode() const
{
    for (const TLangCode& l : LangCodes) {
        if (m_LangId == l.id)
            return l.code;
    }
    wxFAIL_MSG("language not offered");
    // Store then writes this as the code, which Load does not recognise.
    return "??";
}

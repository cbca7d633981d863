/*
 * Translates built-in texts through the wx catalog, either plainly or with the surrounding
 * characters stripped.
 */
#include "components.h"

#include <wx/debug.h>
#include <wx/translation.h>

wxString QVGetBracketedTranslation(const wxString& str)
{
    if (str.empty())
        return wxString();

    const wxString trans = wxGetTranslation(str);
    // Drops the first and last character, so "[Aus]" translated as "[Off]" gives "Off"; a
    // translation of two characters or fewer gives an empty text.
    const wxString result = trans.length() > 2 ? trans.Mid(1, trans.length() - 2) : wxString();

    // A catalog whose translation lost the brackets shows up here, not on screen.
    const bool bracketsOk = str.length() > 2 && trans.length() > 2 && str[0] == trans[0]
                            && str.Last() == trans.Last();
    if (!bracketsOk)
        wxFAIL_MSG(wxString::Format("The text '%s' or its translation '%s' has no valid brackets",
                                    str, trans));
    return result;
}

QVArrayString::QVArrayString(int count, const wxString* texts, int mode)
{
    if (count <= 0 || !texts)
        return;
    Alloc(count);
    for (int i = 0; i < count; ++i) {
        // Any mode other than ModeBracketed gives the plain translation.
        if (mode == ModeBracketed)
            Add(QVGetBracketedTranslation(texts[i]));
        else
            Add(wxGetTranslation(texts[i]));
    }
}

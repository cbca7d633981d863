// The program's string array of translated texts, and the translation of short
// texts written in square brackets.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

// Bracketed built-in texts ("[Aus]", "[°C]") are catalog entries of their own, apart
// from the same word used elsewhere; the brackets are removed after translation.
wxString QVGetBracketedTranslation(const wxString& str);

class QVArrayString : public wxArrayString {
public:
    enum TMode {
        ModePlain = 0,     // each text's plain translation
        ModeBracketed = 2  // QVGetBracketedTranslation of each text
    };

    QVArrayString() = default;
    QVArrayString(int count, const wxString* texts, int mode);
    virtual ~QVArrayString() = default;
};

// Converters for the text files the program writes for others (CSV files, the
// automatic read-out's protocol) in the system's encoding or in Unicode.
#pragma once

#include <wx/fontenc.h>
#include <wx/string.h>

#include <memory>

class wxMBConv;

// The encoding of the locale's narrow texts (on Windows its ANSI code page).
wxFontEncoding GetSystemTextEncoding();
// The converter of an encoding; the library's own one for UTF-8 and UTF-16, the
// C library's for an encoding it cannot name.
std::unique_ptr<wxMBConv> MakeTextConv(wxFontEncoding encoding);
// text without the characters conv cannot represent.
wxString KeepConvertible(const wxString& text, const wxMBConv& conv);

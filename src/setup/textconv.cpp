/*
 * Picks a text converter for an encoding and strips the characters a converter cannot encode.
 * UTF-8 and UTF-16LE get the library's fixed converters, any other named encoding gets a wxCSConv
 * if that one reports itself usable, and everything else gets the C library's converter.
 */
#include "textconv.h"

#include <wx/intl.h>
#include <wx/strconv.h>

wxFontEncoding GetSystemTextEncoding()
{
    return wxLocale::GetSystemEncoding();
}

std::unique_ptr<wxMBConv> MakeTextConv(wxFontEncoding encoding)
{
    // The system's converter for these goes through iconv, several times slower.
    if (encoding == wxFONTENCODING_UTF8)
        return std::make_unique<wxMBConvUTF8>();
    if (encoding == wxFONTENCODING_UTF16LE)
        return std::make_unique<wxMBConvUTF16LE>();
    if (encoding != wxFONTENCODING_SYSTEM && encoding != wxFONTENCODING_DEFAULT) {
        auto conv = std::make_unique<wxCSConv>(encoding);
        if (conv->IsOk())
            return conv;
    }
    // Also reached when wxCSConv cannot serve a named encoding.
    return std::unique_ptr<wxMBConv>(wxConvLibc.Clone());
}

wxString KeepConvertible(const wxString& text, const wxMBConv& conv)
{
    wxString kept;
    kept.reserve(text.length());
    // Each character is probed alone, so a failed conversion drops only that character and keeps
    // the rest in order.
    for (const wxUniChar c : text) {
        const wchar_t wc = wchar_t(c.GetValue());
        char probe[16];
        if (conv.FromWChar(probe, sizeof probe, &wc, 1) != wxCONV_FAILED)
            kept += c;
    }
    return kept;
}

/*
 * Converts texts to and from UTF-16LE bytes. Encoding uses the library's converter; decoding walks
 * the bytes itself, so a lone surrogate of either kind fails.
 */
#include "utf16.h"

#include <wx/strconv.h>

std::vector<uint8_t> ToUtf16Le(const wxString& text)
{
    if (text.empty())
        return {};
    const wxMBConvUTF16LE conv;
    const wxWCharBuffer wide = text.wc_str();
    // This first call only asks for the length. A text the converter cannot encode gives an empty
    // vector, the same result as an empty text.
    const size_t n = conv.FromWChar(nullptr, 0, wide.data(), wide.length());
    if (n == wxCONV_FAILED)
        return {};
    std::vector<uint8_t> out(n);
    conv.FromWChar(reinterpret_cast<char*>(out.data()), n, wide.data(), wide.length());
    return out;
}

bool FromUtf16Le(const uint8_t* data, size_t size, wxString& text)
{
    if (size % 2 != 0)
        return false;
    // Decoded here: the library's decoder takes a low surrogate without its high one.
    wxString out;
    out.reserve(size / 2);
    for (size_t i = 0; i < size; i += 2) {
        const unsigned unit = data[i] | (data[i + 1] << 8);
        if (unit >= 0xDC00 && unit <= 0xDFFF)
            return false;
        if (unit < 0xD800 || unit > 0xDBFF) {
            out += wxUniChar(unit);
            continue;
        }
        if (i + 3 >= size)
            return false;
        const unsigned low = data[i + 2] | (data[i + 3] << 8);
        if (low < 0xDC00 || low > 0xDFFF)
            return false;
        // For example, the units 0xD801 and 0xDC00 give 0x10000 + (1 << 10) + 0 = 0x10400. The
        // extra step of i moves past both units.
        out += wxUniChar(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
        i += 2;
    }
    text = out;
    return true;
}

#include "utf16.h"

#include <wx/strconv.h>

std::vector<uint8_t> ToUtf16Le(const wxString& text)
{
    if (text.empty())
        return {};
    const wxMBConvUTF16LE conv;
    const wxWCharBuffer wide = text.wc_str();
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
    if (size == 0) {
        text.clear();
        return true;
    }
    const wxMBConvUTF16LE conv;
    const size_t n = conv.ToWChar(nullptr, 0, reinterpret_cast<const char*>(data), size);
    if (n == wxCONV_FAILED)
        return false;
    wxWCharBuffer wide(n);
    conv.ToWChar(wide.data(), n, reinterpret_cast<const char*>(data), size);
    text = wxString(wide.data(), n);
    return true;
}

/*
 * Parses dotted IPv4 text into four bytes and formats them back. Each part is checked as a decimal
 * number of at most 255, and a failed parse leaves the stored address as it was.
 */
#include "ipadr.h"

#include <wx/debug.h>

bool TIPv4Adr::SetFromString(const wxString& text)
{
    wxString parts[4];
    int n = 0;
    for (wxUniChar c : text) {
        if (c == '.') {
            if (++n == 4)
                return false;
        } else {
            parts[n] += c;
        }
    }
    // The parts are filled here and copied only once all four pass. So "10.0.0" (last part empty,
    // so ToULong fails) changes nothing.
    std::array<std::uint8_t, 4> adr;
    for (int i = 0; i < 4; ++i) {
        unsigned long v;
        if (!parts[i].ToULong(&v, 10) || v > 255)
            return false;
        adr[i] = static_cast<std::uint8_t>(v);
    }
    m_Parts = adr;
    return true;
}

std::uint8_t TIPv4Adr::operator[](int index) const
{
    wxCHECK_MSG(index >= 0 && index < 4, 0, "index < 4");
    return m_Parts[index];
}

wxString TIPv4Adr::Str() const
{
    return wxString::Format("%d.%d.%d.%d", m_Parts[0], m_Parts[1], m_Parts[2], m_Parts[3]);
}

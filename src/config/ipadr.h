// An IPv4 address as four numbers, parsed from its dotted text.
#pragma once

#include <wx/string.h>
#include <array>
#include <cstdint>

class TIPv4Adr {
public:
    // Takes "a.b.c.d" with four decimal parts of at most 255; false (the address
    // unchanged) for anything else.
    bool SetFromString(const wxString& text);
    // Number 0..3 of the address in text order; a larger index asserts and gives 0.
    std::uint8_t operator[](int index) const;
    wxString Str() const;

private:
    std::array<std::uint8_t, 4> m_Parts{};
};

// A colour as the settings files store it, free of the window libraries
// (wxColour lives in the GUI library). The GUI converts with ToWxColour/FromWxColour.
#pragma once

#include <cstdint>

struct TRgb {
    uint8_t r = 0, g = 0, b = 0, a = 255;

    constexpr TRgb() = default;
    constexpr TRgb(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha = 255)
        : r(red), g(green), b(blue), a(alpha) {}
    // R + 256 G + 65536 B, the form stored in settings files.
    constexpr long ToLong() const { return long(r) + 256L * g + 65536L * b; }
    static constexpr TRgb FromLong(long v)
    {
        return TRgb(uint8_t(v & 0xFF), uint8_t((v >> 8) & 0xFF), uint8_t((v >> 16) & 0xFF));
    }
    constexpr bool operator==(const TRgb& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    constexpr bool operator!=(const TRgb& o) const { return !(*this == o); }
};

// Measured values (logged and display form) and the scaling choices of analog graphs.
#pragma once

#include "datumuhrzeit.h"
#include "einheit.h"

#include <wx/arrstr.h>
#include <wx/string.h>
#include <cstdint>
#include <vector>

// One analog value: the displayed number is m_Wert / 10^decimals of the unit.
struct TMesswAnalog {
    TEinheit m_Einheit;
    int32_t m_Wert = 0;

    TMesswAnalog() = default;
    TMesswAnalog(const TEinheit& einheit, int32_t wert) : m_Einheit(einheit), m_Wert(wert) {}

    // Takes over a logged value in display form: code 10 becomes 67..70 by its mode
    // bits, everything else is copied.
    void Set(const TMesswAnalog& logged);
    // The display form of a raw value of code 10: its mode (code 67 + mode) and its
    // temperature (bits 9 and 10 carry the mode, bits 0..8 the temperature; the sign
    // is that of the whole raw value).
    static int RaumMode(int32_t raw) { return int((uint32_t(raw) >> 9) & 3); }
    static int32_t RaumWert(int32_t raw) { return raw < 0 ? (raw & 0x1FF) - 512 : raw & 0x1FF; }
    // The value text with its unit (thousands separator, state names).
    wxString GetText() const;
};

// One digital value. Units: 0 none, 1 off/on, 2 no/yes, 66 closed/open; any other
// non-zero unit is named like 1.
struct TMesswDigital {
    int32_t m_Einheit = 0;
    bool m_Wert = false;

    TMesswDigital() = default;
    TMesswDigital(int32_t einheit, bool wert) : m_Einheit(einheit), m_Wert(wert) {}

    wxString GetText(bool useStateNames) const;
};

// The analog and digital values of one device, or of the graphs at one time point.
// Copies are plain copies; the display form is made by Set or FromLogged.
class TMesswerte {
public:
    explicit TMesswerte(int nAna = 0, int nDig = 0);

    // The display form of logged values, sized like them.
    static TMesswerte FromLogged(const TMesswerte& logMw);
    // Converts logMw into display form; both must have the same counts (else this
    // takes logMw's counts).
    void Set(const TMesswerte& logMw);

    int AnzAnalog() const { return int(m_Analog.size()); }
    int AnzDigital() const { return int(m_Digital.size()); }

    std::vector<TMesswAnalog> m_Analog;
    std::vector<TMesswDigital> m_Digital;
};

// Scaling choices of an analog graph: entry 0 "Standard", entry i >= 1 the factor
// SkalFaktoren[i - 1] as a ratio text. Filled by InitSkalList at start-up.
constexpr int AnzSkalFaktoren = 37;
extern const double SkalFaktoren[AnzSkalFaktoren];
extern wxArrayString TxtSkalierungen;
void InitSkalList();

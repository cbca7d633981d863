// Units of analog measured values: 71 unit codes with their decimals, display limits,
// unit texts and state names, and the texts of raw values.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>
#include <cstdint>

// Raw values below min are shown as belowMin, above max as aboveMax (both raw,
// scaled like any other value).
struct TEinheitLimits {
    int32_t min;
    int32_t belowMin;
    int32_t max;
    int32_t aboveMax;
};

class TEinheit {
public:
    enum : int {
        keine = 0,          // no value: every text is "- - -"
        AusEin = 1,
        NeinJa = 2,
        dimlos = 4,         // dimensionless
        Temperatur = 9,
        RaumTemperatur = 10, // logged form; carries a mode in its value bits
        Strahlung = 12,
        Energie01kWh = 35,  // the unit of the statistics' y axis
        Dauer = 43,         // seconds, shown as hours, minutes and seconds
        GeschlossenOffen = 66,
        RaumTemperaturMode0 = 67 // 67..70: code 10 in display form, by its mode
    };
    static constexpr int AnzEinheiten = 71;

    // One row per unit code: built-in bracketed unit text (empty for none), number of
    // decimals, display limits and state names.
    struct TFormat {
        const char* text;
        int32_t decimals;
        const TEinheitLimits* limits;
        const wxArrayString* states;
    };
    static const TFormat FormatTab[AnzEinheiten];

    // Run-time texts, filled by InitTexts (translated, without brackets).
    static wxArrayString TxtEinheiten;
    static wxArrayString TxtAusEin;
    static wxArrayString TxtNeinJa;
    static wxArrayString TxtGeschlossenOffen;
    static wxArrayString TxtBetriebsart;
    static wxArrayString TxtBetriebszustand;
    static wxArrayString TxtModusQuelle;

    // Fills the run-time texts from the catalog; once at start-up, after the language
    // is set.
    static void InitTexts();

    // Code 0, no limits.
    TEinheit() = default;
    // The code with the display limits of its table row (codes 9, 12, 67..70).
    explicit TEinheit(int code) : m_Code(code), m_pLimits(IsValidCode(code) ? FormatTab[code].limits : nullptr) {}
    // The code with the given limits (none for a unit read from a log file).
    TEinheit(int code, const TEinheitLimits* limits) : m_Code(code), m_pLimits(limits) {}

    int GetCode() const { return m_Code; }
    const TEinheitLimits* GetLimits() const { return m_pLimits; }
    static bool IsValidCode(int code) { return code >= 0 && code < AnzEinheiten; }

    // A code outside the table asserts and is treated as dimlos by everything below.
    int GetDecimals() const;
    const wxArrayString* GetStateList() const;
    // The run-time unit text, empty when there is none.
    wxString GetTextEinheit() const;
    static wxString GetTextEinheit(int code);

    // The value text without the unit.
    wxString GetTextWert(int value, bool withThousandsSeparator, bool useStateNames) const;
    // Durations of code 43: "h:mm:ss", "m:ss" or the seconds; GetTextDauerEh adds the
    // unit of the largest part.
    wxString GetTextDauerWert(int seconds) const;
    wxString GetTextDauerEh(int seconds) const;

private:
    // Row of the code in the tables; dimlos with an assertion for a bad code.
    int Row() const;

    int32_t m_Code = keine;
    const TEinheitLimits* m_pLimits = nullptr;
};

/*
 * Turns raw integer values into display texts by unit code. FormatTab gives each of the 71 codes a
 * bracketed unit text, a number of decimals, optional display limits and an optional list of state
 * names. InitTexts must run first: it fills the run-time string arrays that GetTextEinheit reads
 * and that the table's state pointers refer to. GetTextWert shows a state name where one is asked
 * for, or else clamps the value by the instance's limits and scales it by its decimals. Durations
 * of code 43 are split into hours, minutes and seconds.
 */
#include "einheit.h"
#include "components.h"

#include <wx/debug.h>
#include <wx/numformatter.h>
#include <wx/translation.h>

#include <cmath>
#include <cstdlib>
#include <vector>

// Empty until InitTexts runs. FormatTab holds the addresses of these objects, so InitTexts assigns
// new contents to them instead of replacing them.
wxArrayString TEinheit::TxtEinheiten;
wxArrayString TEinheit::TxtAusEin;
wxArrayString TEinheit::TxtNeinJa;
wxArrayString TEinheit::TxtGeschlossenOffen;
wxArrayString TEinheit::TxtBetriebsart;
wxArrayString TEinheit::TxtBetriebszustand;
wxArrayString TEinheit::TxtModusQuelle;

namespace {

// Raw values are scaled by the row's decimals. Temperatur (1 decimal) shows the range -273.2 to
// 3000.0; raw -3000 is replaced by -9999, which shows as "-999.9", and raw 30001 by 99999, which
// shows as "9999.9".
constexpr TEinheitLimits LimitsTemperatur{-2732, -9999, 30000, 99999};
// Strahlung has 0 decimals: a negative raw value shows as -9999, and anything above 4000 shows as
// 9999.
constexpr TEinheitLimits LimitsStrahlung{0, -9999, 4000, 9999};
// With 1 decimal, room temperatures run from -50.0 to 50.0.
constexpr TEinheitLimits LimitsRaumTemperatur{-500, -9999, 500, 99999};

// The raw value is the index into these lists. With code 1, value 1 picks the second entry, so the
// order must not change.
const char* const TxtAusEinTab[] = {wxTRANSLATE("[Aus]"), wxTRANSLATE("[Ein]")};
const char* const TxtNeinJaTab[] = {wxTRANSLATE("[Nein]"), wxTRANSLATE("[Ja]")};
const char* const TxtGeschlossenOffenTab[] = {wxTRANSLATE("[Geschlossen]"), wxTRANSLATE("[Offen]")};
const char* const TxtBetriebsartTab[] = {wxTRANSLATE("[Zeit/Auto]"), wxTRANSLATE("[Normal]"),
                                         wxTRANSLATE("[Abgesenkt]"), wxTRANSLATE("[Standby]")};
const char* const TxtBetriebszustandTab[] = {
    wxTRANSLATE("[Nicht aktiv]"), wxTRANSLATE("[Normal]"),         wxTRANSLATE("[Abgesenkt]"),
    wxTRANSLATE("[Standby]"),     wxTRANSLATE("[Frostschutz]"),    wxTRANSLATE("[Ext. Raumsoll]"),
    wxTRANSLATE("[Urlaub]"),      wxTRANSLATE("[Feiertag]"),       wxTRANSLATE("[Party]"),
    wxTRANSLATE("[Störung]"),     wxTRANSLATE("[Wartung]"),        wxTRANSLATE("[Ext. VL.Soll]")};
const char* const TxtModusQuelleTab[] = {
    wxTRANSLATE("[Sonderbetrieb]"), wxTRANSLATE("[Fensterkontakt]"), wxTRANSLATE("[Extern]"),
    wxTRANSLATE("[Kalender]"),      wxTRANSLATE("[Intern]"),         wxTRANSLATE("[RAS]"),
    wxTRANSLATE("[Ext. Raumsoll]")};

// N is deduced from the array, so the count handed to QVArrayString always matches the table.
// FromUTF8 keeps characters such as ä and ° in the literals intact.
template <size_t N>
wxArrayString BracketedTexts(const char* const (&tab)[N])
{
    std::vector<wxString> texts;
    for (const char* t : tab)
        texts.push_back(wxString::FromUTF8(t));
    return QVArrayString(int(N), texts.data(), QVArrayString::ModeBracketed);
}

// The text of one entry of a run-time table, empty when the table does not hold it
// (before InitTexts ran).
wxString Entry(const wxArrayString& tab, int i)
{
    // A negative or too large index gives an empty text instead of reading outside the array.
    return i >= 0 && size_t(i) < tab.size() ? tab[i] : wxString();
}

int NumberStyle(bool withThousandsSeparator)
{
    return withThousandsSeparator ? wxNumberFormatter::Style_WithThousandsSep
                                  : wxNumberFormatter::Style_None;
}

} // namespace

// clang-format off
const TEinheit::TFormat TEinheit::FormatTab[TEinheit::AnzEinheiten] = {
    /*  0 */ {"",                         0, nullptr, nullptr},
    /*  1 */ {"",                         0, nullptr, &TxtAusEin},
    /*  2 */ {"",                         0, nullptr, &TxtNeinJa},
    /*  3 */ {"",                         0, nullptr, nullptr},
    /*  4 */ {"",                         0, nullptr, nullptr},
    /*  5 */ {"",                         1, nullptr, nullptr},
    /*  6 */ {"",                         2, nullptr, nullptr},
    /*  7 */ {"",                         5, nullptr, nullptr},
    /*  8 */ {wxTRANSLATE("[K]"),         1, nullptr, nullptr},
    /*  9 */ {wxTRANSLATE("[°C]"),        1, &LimitsTemperatur, nullptr},
    /* 10 */ {wxTRANSLATE("[°C]"),        1, nullptr, nullptr},
    /* 11 */ {"",                         0, nullptr, &TxtBetriebsart},
    /* 12 */ {wxTRANSLATE("[W/m²]"),      0, &LimitsStrahlung, nullptr},
    /* 13 */ {wxTRANSLATE("[%]"),         0, nullptr, nullptr},
    /* 14 */ {wxTRANSLATE("[%]"),         1, nullptr, nullptr},
    /* 15 */ {wxTRANSLATE("[ppm]"),       0, nullptr, nullptr},
    /* 16 */ {wxTRANSLATE("[g/m³]"),      1, nullptr, nullptr},
    /* 17 */ {wxTRANSLATE("[bar]"),       2, nullptr, nullptr},
    /* 18 */ {wxTRANSLATE("[mbar]"),      1, nullptr, nullptr},
    /* 19 */ {wxTRANSLATE("[Pa]"),        0, nullptr, nullptr},
    /* 20 */ {wxTRANSLATE("[°]"),         1, nullptr, nullptr},
    /* 21 */ {wxTRANSLATE("[V]"),         1, nullptr, nullptr},
    /* 22 */ {wxTRANSLATE("[V]"),         2, nullptr, nullptr},
    /* 23 */ {wxTRANSLATE("[A]"),         1, nullptr, nullptr},
    /* 24 */ {wxTRANSLATE("[mA]"),        1, nullptr, nullptr},
    /* 25 */ {wxTRANSLATE("[kΩ]"),        2, nullptr, nullptr},
    /* 26 */ {wxTRANSLATE("[l/min]"),     0, nullptr, nullptr},
    /* 27 */ {wxTRANSLATE("[l/h]"),       0, nullptr, nullptr},
    /* 28 */ {wxTRANSLATE("[l/d]"),       0, nullptr, nullptr},
    /* 29 */ {wxTRANSLATE("[m³/min]"),    0, nullptr, nullptr},
    /* 30 */ {wxTRANSLATE("[m³/h]"),      0, nullptr, nullptr},
    /* 31 */ {wxTRANSLATE("[m³/d]"),      0, nullptr, nullptr},
    /* 32 */ {wxTRANSLATE("[kW]"),        2, nullptr, nullptr},
    /* 33 */ {wxTRANSLATE("[kW]"),        1, nullptr, nullptr},
    /* 34 */ {wxTRANSLATE("[kWh]"),       2, nullptr, nullptr},
    /* 35 */ {wxTRANSLATE("[kWh]"),       1, nullptr, nullptr},
    /* 36 */ {wxTRANSLATE("[MWh]"),       0, nullptr, nullptr},
    /* 37 */ {wxTRANSLATE("[km/h]"),      0, nullptr, nullptr},
    /* 38 */ {wxTRANSLATE("[m/s]"),       0, nullptr, nullptr},
    /* 39 */ {wxTRANSLATE("[mm/min]"),    1, nullptr, nullptr},
    /* 40 */ {wxTRANSLATE("[mm/h]"),      1, nullptr, nullptr},
    /* 41 */ {wxTRANSLATE("[mm/d]"),      1, nullptr, nullptr},
    /* 42 */ {wxTRANSLATE("[s]"),         1, nullptr, nullptr},
    /* 43 */ {wxTRANSLATE("[s]"),         0, nullptr, nullptr},
    /* 44 */ {wxTRANSLATE("[min]"),       0, nullptr, nullptr},
    /* 45 */ {wxTRANSLATE("[h]"),         0, nullptr, nullptr},
    /* 46 */ {wxTRANSLATE("[d]"),         0, nullptr, nullptr},
    /* 47 */ {wxTRANSLATE("[Imp]"),       0, nullptr, nullptr},
    /* 48 */ {wxTRANSLATE("[l]"),         0, nullptr, nullptr},
    /* 49 */ {wxTRANSLATE("[m³]"),        0, nullptr, nullptr},
    /* 50 */ {wxTRANSLATE("[€]"),         2, nullptr, nullptr},
    /* 51 */ {wxTRANSLATE("[$]"),         2, nullptr, nullptr},
    /* 52 */ {"",                         0, nullptr, &TxtBetriebszustand},
    /* 53 */ {"",                         0, nullptr, &TxtModusQuelle},
    /* 54 */ {wxTRANSLATE("[Hz]"),        2, nullptr, nullptr},
    /* 55 */ {wxTRANSLATE("[W]"),         0, nullptr, nullptr},
    /* 56 */ {wxTRANSLATE("[mm]"),        1, nullptr, nullptr},
    /* 57 */ {wxTRANSLATE("[cm]"),        1, nullptr, nullptr},
    /* 58 */ {wxTRANSLATE("[m]"),         1, nullptr, nullptr},
    /* 59 */ {wxTRANSLATE("[g]"),         1, nullptr, nullptr},
    /* 60 */ {wxTRANSLATE("[kg]"),        1, nullptr, nullptr},
    /* 61 */ {wxTRANSLATE("[t]"),         2, nullptr, nullptr},
    /* 62 */ {wxTRANSLATE("[K]"),         0, nullptr, nullptr},
    /* 63 */ {wxTRANSLATE("[lx]"),        1, nullptr, nullptr},
    /* 64 */ {wxTRANSLATE("[Bq/m³]"),     0, nullptr, nullptr},
    /* 65 */ {wxTRANSLATE("[ct/kWh]"),    3, nullptr, nullptr},
    /* 66 */ {"",                         0, nullptr, &TxtGeschlossenOffen},
    /* 67 */ {wxTRANSLATE("[°C]"),        1, &LimitsRaumTemperatur, nullptr},
    /* 68 */ {wxTRANSLATE("[°C]"),        1, &LimitsRaumTemperatur, nullptr},
    /* 69 */ {wxTRANSLATE("[°C]"),        1, &LimitsRaumTemperatur, nullptr},
    /* 70 */ {wxTRANSLATE("[°C]"),        1, &LimitsRaumTemperatur, nullptr},
};
// clang-format on

void TEinheit::InitTexts()
{
    // The unit texts are taken row by row from FormatTab, so each index in TxtEinheiten is the
    // unit code itself.
    std::vector<wxString> units;
    for (const TFormat& row : FormatTab)
        units.push_back(wxString::FromUTF8(row.text));
    TxtEinheiten = QVArrayString(AnzEinheiten, units.data(), QVArrayString::ModeBracketed);

    TxtAusEin = BracketedTexts(TxtAusEinTab);
    TxtNeinJa = BracketedTexts(TxtNeinJaTab);
    TxtGeschlossenOffen = BracketedTexts(TxtGeschlossenOffenTab);
    TxtBetriebsart = BracketedTexts(TxtBetriebsartTab);
    TxtBetriebszustand = BracketedTexts(TxtBetriebszustandTab);
    TxtModusQuelle = BracketedTexts(TxtModusQuelleTab);
}

int TEinheit::Row() const
{
    // A code outside 0..70 asserts and falls back to row 4 (dimlos: no unit, 0 decimals). For
    // example, code 99 formats a value as a plain integer.
    wxCHECK_MSG(IsValidCode(m_Code), dimlos, wxString::Format("invalid unit code %d", m_Code));
    return m_Code;
}

int TEinheit::GetDecimals() const
{
    return FormatTab[Row()].decimals;
}

const wxArrayString* TEinheit::GetStateList() const
{
    return FormatTab[Row()].states;
}

wxString TEinheit::GetTextEinheit() const
{
    // Goes through Entry, so a call before InitTexts gives an empty text.
    return Entry(TxtEinheiten, Row());
}

wxString TEinheit::GetTextEinheit(int code)
{
    // Builds a temporary unit without limits only to reach the row's text.
    return TEinheit(code, nullptr).GetTextEinheit();
}

wxString TEinheit::GetTextWert(int value, bool withThousandsSeparator, bool useStateNames) const
{
    // Checked before Row, so code 0 never reaches the table and never asserts.
    if (m_Code == keine)
        return "- - -";

    const TFormat& row = FormatTab[Row()];
    // State names apply only when they are asked for and the row has a list. A value outside the
    // list is shown as a bare integer, with no limits and no decimals applied: code 11 with value
    // 7 gives "7".
    if (useStateNames && row.states) {
        if (value >= 0 && size_t(value) < row.states->size())
            return (*row.states)[value];
        return wxString::Format("%d", value);
    }

    // The limits are the instance's, not the row's. A unit built with a null limits pointer shows
    // out-of-range values unchanged. The replacement values are scaled like any other value below.
    if (m_pLimits) {
        if (value < m_pLimits->min)
            value = m_pLimits->belowMin;
        else if (value > m_pLimits->max)
            value = m_pLimits->aboveMax;
    }

    const int style = NumberStyle(withThousandsSeparator);
    // Otherwise the value is divided by 10^decimals and shown with exactly that many digits: code
    // 17 (2 decimals) and raw 1234 give 12.34; code 5 and raw -5 give -0.5.
    if (row.decimals < 1)
        return wxNumberFormatter::ToString(long(value), style);
    return wxNumberFormatter::ToString(value / std::pow(10.0, row.decimals), row.decimals, style);
}

wxString TEinheit::GetTextDauerWert(int v) const
{
    // Any code other than 43 asserts and gives an empty text.
    wxCHECK_MSG(m_Code == Dauer, wxString(), "TEinheit::GetTextDauerWert");

    // 64 bits: the magnitude of INT_MIN does not fit an int.
    const long long s = std::llabs(static_cast<long long>(v));
    // The sign is kept apart because s holds only the magnitude.
    const wxString sign = v < 0 ? "-" : "";
    // Example: v = 3725 gives s = 3725, hours 1, minutes (125 / 60) = 2, seconds 5, which is
    // "1:02:05". v = -75 gives "-1:15".
    const int minutes = int((s % 3600) / 60);
    const int seconds = int(s % 60);
    if (s >= 3600)
        return wxString::Format("%s%s:%02d:%02d", sign, wxNumberFormatter::ToString(long(s / 3600), NumberStyle(true)), minutes, seconds);
    if (s >= 60)
        return wxString::Format("%s%d:%02d", sign, minutes, seconds);
    // Under a minute, v is printed directly, and it carries its own sign: -42 gives "-42".
    return wxString::Format("%d", v);
}

wxString TEinheit::GetTextDauerEh(int v) const
{
    // GetTextDauerWert has already asserted on a wrong code; this check only returns its empty
    // text without a second message.
    const wxString text = GetTextDauerWert(v);
    wxCHECK_MSG(m_Code == Dauer, text, "Assert failure");

    const long long s = std::llabs(static_cast<long long>(v));
    // The unit follows the largest part shown: 3725 takes code 45, 75 takes code 44, 42 takes code
    // 43.
    const int unit = s >= 3600 ? 45 : s < 60 ? 43 : 44;
    const wxString unitText = GetTextEinheit(unit);
    // Before InitTexts the unit text is empty, and the number stands alone without a trailing
    // space.
    return unitText.empty() ? text : text + " " + unitText;
}

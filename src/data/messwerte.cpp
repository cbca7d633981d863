/*
 * Turns logged measured values into their display form and texts, and builds the ratio texts of
 * the analog graph scalings. TMesswerte::Set passes each analog value through TMesswAnalog::Set,
 * which splits a raw room-temperature value into a mode-specific unit and a temperature. Digital
 * values are copied unchanged. FromLogged sizes a new object and then does the same. InitSkalList
 * must run before TxtSkalierungen is read.
 */
#include "messwerte.h"

#include <wx/debug.h>
#include <wx/numformatter.h>
#include <wx/translation.h>

#include <algorithm>
#include <cmath>

void TMesswAnalog::Set(const TMesswAnalog& logged)
{
    if (logged.m_Einheit.GetCode() != TEinheit::RaumTemperatur) {
        *this = logged;
        return;
    }
    // A raw 1224 (0x4C8) gives mode (1224 >> 9) & 3 = 2 and temperature 1224 & 0x1FF = 200, so the
    // unit becomes RaumTemperaturMode0 + 2.
    m_Einheit = TEinheit(TEinheit::RaumTemperaturMode0 + RaumMode(logged.m_Wert));
    m_Wert = RaumWert(logged.m_Wert);
}

wxString TMesswAnalog::GetText() const
{
    if (m_Einheit.GetCode() == TEinheit::Dauer)
        return m_Einheit.GetTextDauerEh(m_Wert);
    const wxString text = m_Einheit.GetTextWert(m_Wert, true, true);
    const wxString unit = m_Einheit.GetTextEinheit();
    // A unit without text gives the number alone, with no trailing space.
    return unit.empty() ? text : text + " " + unit;
}

wxString TMesswDigital::GetText(bool useStateNames) const
{
    if (m_Einheit == TEinheit::keine)
        return "- - -";
    if (!useStateNames)
        return m_Wert ? "1" : "0";
    const wxArrayString& names = m_Einheit == TEinheit::NeinJa             ? TEinheit::TxtNeinJa
                                 : m_Einheit == TEinheit::GeschlossenOffen ? TEinheit::TxtGeschlossenOffen
                                                                           : TEinheit::TxtAusEin;
    const size_t i = m_Wert ? 1 : 0;
    // A name list shorter than two entries gives an empty text instead of reading past its end.
    return i < names.size() ? names[i] : wxString();
}

TMesswerte::TMesswerte(int nAna, int nDig) : m_Analog(std::max(nAna, 0)), m_Digital(std::max(nDig, 0))
{
}

TMesswerte TMesswerte::FromLogged(const TMesswerte& logMw)
{
    TMesswerte mw(logMw.AnzAnalog(), logMw.AnzDigital());
    mw.Set(logMw);
    return mw;
}

void TMesswerte::Set(const TMesswerte& logMw)
{
    if (logMw.AnzAnalog() != AnzAnalog() || logMw.AnzDigital() != AnzDigital()) {
        wxASSERT_MSG(logMw.AnzAnalog() == AnzAnalog(), "logMw.AnzAnalog() == m_Analog.size()");
        wxASSERT_MSG(logMw.AnzDigital() == AnzDigital(), "logMw.AnzDigital() == m_Digital.size()");
        m_Analog.resize(logMw.m_Analog.size());
    }
    for (size_t i = 0; i < m_Analog.size(); ++i)
        m_Analog[i].Set(logMw.m_Analog[i]);
    m_Digital = logMw.m_Digital;
}

const double SkalFaktoren[AnzSkalFaktoren] = {
    100000, 50000, 20000, 10000, 5000, 2000, 1000, 500, 200, 100, 50, 20, 10,
    5, 2, 1, 0.5, 0.2, 0.1, 0.05, 0.02, 0.01, 0.005, 0.002, 0.001, 0.0005,
    0.0002, 0.0001, 0.00005, 0.00002, 0.00001, 0.000005, 0.000002, 0.000001,
    0.0000005, 0.0000002, 0.0000001};

wxArrayString TxtSkalierungen;

void InitSkalList()
{
    auto number = [](double x) {
        return wxNumberFormatter::ToString(long(std::lround(x)), wxNumberFormatter::Style_WithThousandsSep);
    };
    // Cleared first, so a second call does not add every entry twice.
    TxtSkalierungen.clear();
    TxtSkalierungen.Add(_("Standard"));
    for (double x : SkalFaktoren) {
        // The smaller side is always 1: 100 gives "100 : 1", 0.5 gives "1 : 2", and 0.0001 gives
        // "1 : 10,000", with the separator set by the locale.
        const double left = x >= 1 ? x : 1;
        const double right = x >= 1 ? 1 : 1 / x;
        TxtSkalierungen.Add(wxString::Format("%s : %s", number(left), number(right)));
    }
}

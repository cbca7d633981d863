/*
 * Builds the text of CSV log exports. TCsvLine collects quoted fields into one line, and
 * AddCsvValueLabels writes one header cell per device value. FormatCsvAnalog and FormatCsvZeit
 * write value and time cells into buffers the caller provides. Numbers go through FormatCsvZahl
 * with their unit's format; for code RaumTemperatur, the mode packed into the raw value picks one
 * of four cached formats.
 */
#include "csvform.h"

#include "bezeichnungen.h"
#include "devlist.h"
#include "messwerte.h"
#include "setupdata.h"

#include <cstdio>
#include <iterator>

void TCsvLine::AddField(const wxChar* field, size_t len)
{
    // Every field but the first gets a separator before it. The first field of any line except the
    // file's first starts with CR LF, and this happens again after each Clear.
    if (!m_Line.empty())
        m_Line += m_Sep;
    else if (!m_bFirstLine)
        m_Line = "\r\n";
    m_Line.append(field, len);
}

wxString TCsvLine::Quote(const wxString& field) const
{
    wxString quoted;
    quoted.reserve(field.length() + 2);
    bool enclose = false;
    // Each double quote is written twice, so a"b becomes "a""b" once it is enclosed.
    for (const wxUniChar c : field) {
        if (c == '"') {
            quoted += '"';
            enclose = true;
        } else if (c == m_Sep || c == '\n') {
            enclose = true;
        }
        quoted += c;
    }
    return enclose ? wxString('"') + quoted + '"' : quoted;
}

namespace {

// The value's label: "i/" with several devices, the model's short name, " - " and
// the user's name when one is set.
wxString ValueLabel(const CDevList& devList, int iDev, const wxString& stdBez, const wxString& userBez)
{
    wxString label;
    // With two devices, iDev 1, short name "T1" and user name "Pumpe" give "2/T1 - Pumpe"; with
    // one device the number is left out.
    if (devList.GetAnzDev() > 1)
        label = wxString::Format("%d/", iDev + 1);
    label += stdBez;
    if (!userBez.empty())
        label += wxString::Format(" - %s", userBez);
    return label;
}

// The user's name of a value; designations may hold fewer slots than the devices.
wxString UserBez(const TBezeichnungen& bez, int iDev, int i, bool analog)
{
    // A device or slot missing from the designations gives an empty name, so the label is then
    // just the short name.
    if (iDev >= bez.AnzDev())
        return wxString();
    const TBezDev& dev = bez.Dev(iDev);
    if (analog)
        return i < dev.AnzAna() ? dev.GetBezAnalog(i) : wxString();
    return i < dev.AnzDig() ? dev.GetBezDigital(i) : wxString();
}

} // namespace

void AddCsvValueLabels(TCsvLine& line, const CDevList& devList, const TSetupData& setup, const TBezeichnungen& bez)
{
    for (int iDev = 0; iDev < devList.GetAnzDev(); ++iDev) {
        const CDevice& dev = devList[iDev];
        const int logMode = setup.GetDevLogMode(iDev);
        // For each device in list order, the analog labels come first and then the digital ones,
        // each in index order.
        for (int j = 0; j < dev.GetAnzAnalog(); ++j)
            line.AddField(line.Quote(ValueLabel(devList, iDev, dev.GetStdBezAna(j, true, logMode), UserBez(bez, iDev, j, true))));
        for (int j = 0; j < dev.GetAnzDigital(); ++j)
            line.AddField(line.Quote(ValueLabel(devList, iDev, dev.GetStdBezDig(j, true, logMode), UserBez(bez, iDev, j, false))));
    }
}

const TCsvZahlFormat& CsvRaumFormat(int mode)
{
    static const TCsvZahlFormat formats[4] = {
        TCsvZahlFormat::Of(TEinheit(TEinheit::RaumTemperaturMode0)),
        TCsvZahlFormat::Of(TEinheit(TEinheit::RaumTemperaturMode0 + 1)),
        TCsvZahlFormat::Of(TEinheit(TEinheit::RaumTemperaturMode0 + 2)),
        TCsvZahlFormat::Of(TEinheit(TEinheit::RaumTemperaturMode0 + 3)),
    };
    // mode & 3 keeps any int in 0..3; for example, 5 selects format 1.
    return formats[mode & 3];
}

size_t FormatCsvAnalog(int code, int32_t raw, char decSep, char* out)
{
    if (code == TEinheit::keine)
        return 0;
    if (code == TEinheit::RaumTemperatur) {
        // The raw value packs a mode and a value: the mode chooses decimals and limits, and only
        // the value part is written.
        const TCsvZahlFormat& f = CsvRaumFormat(TMesswAnalog::RaumMode(raw));
        return FormatCsvZahl(TMesswAnalog::RaumWert(raw), f.m_Decimals, f.m_pLimits, decSep, out);
    }
    const TCsvZahlFormat f = TCsvZahlFormat::Of(TEinheit(code, nullptr));
    return FormatCsvZahl(raw, f.m_Decimals, f.m_pLimits, decSep, out);
}

size_t FormatCsvZeit(const TUhrzeit& t, char* out)
{
    const int parts[3] = {t.m_Std, t.m_Min, t.m_Sek};
    // A part outside 0..99 needs more than two digits, so snprintf handles it. Otherwise each part
    // gets two digits, e.g. 7, 5, 30 give "07:05:30": 8 characters with no terminating zero.
    if (std::any_of(std::begin(parts), std::end(parts), [](int v) { return v < 0 || v > 99; }))
        return size_t(std::snprintf(out, MaxCsvZeitLen, "%02d:%02d:%02d", t.m_Std, t.m_Min, t.m_Sek));
    for (int i = 0; i < 3; ++i) {
        out[3 * i] = char('0' + parts[i] / 10);
        out[3 * i + 1] = char('0' + parts[i] % 10);
        if (i < 2)
            out[3 * i + 2] = ':';
    }
    return 8;
}

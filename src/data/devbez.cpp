/*
 * Turns default designations into text. A format table indexed by EStdBez yields the translated
 * long or short format, and TStdBezTable searches its own ranges, then its chained table, for the
 * range holding a value index. That range gives the number to print and the value's use in the
 * diagram or the statistics.
 */
#include "devbez.h"

#include <wx/debug.h>
#include <wx/translation.h>

namespace {

// numbered tells FormatStdBez whether the format has a %d that the number fills.
struct TStdBezFormat {
    const char* longFmt;
    const char* shortFmt;
    bool numbered;
};

// In the order of EStdBez.
const TStdBezFormat StdBezFormats[] = {
    {wxTRANSLATE("Sensor %d"), wxTRANSLATE("S%d"), true},
    {wxTRANSLATE("Ausgang %d"), wxTRANSLATE("A%d"), true},
    {wxTRANSLATE("Analog %d"), wxTRANSLATE("Ana%d"), true},
    {wxTRANSLATE("Digital %d"), wxTRANSLATE("Dig%d"), true},
    {wxTRANSLATE("Leistung %d"), wxTRANSLATE("kW%d"), true},
    {wxTRANSLATE("Energie %d"), wxTRANSLATE("kWh%d"), true},
    {wxTRANSLATE("Leistung"), wxTRANSLATE("kW"), false},
    {wxTRANSLATE("Energie"), wxTRANSLATE("kWh"), false},
    {wxTRANSLATE("Drehz.A%d"), wxTRANSLATE("Drz%d"), true},
    {wxTRANSLATE("Ext.DL %d"), wxTRANSLATE("Ext%d"), true},
    {wxTRANSLATE("Extern %d"), wxTRANSLATE("Ext%d"), true},
    {wxTRANSLATE("Analogausgang %d"), wxTRANSLATE("Ana.A%d"), true},
    {wxTRANSLATE("Analogausgang"), wxTRANSLATE("Ana.A"), false},
    {wxTRANSLATE("Vorlauftemperatur"), wxTRANSLATE("TV"), false},
    {wxTRANSLATE("Rücklauftemperatur"), wxTRANSLATE("TR"), false},
    {wxTRANSLATE("Volumenstrom"), wxTRANSLATE("Vol"), false},
};

bool Holds(const TStdBezRange& r, int i)
{
    // The subtraction is done in long long, so a range starting at INT_MIN, as StdBezAll builds,
    // cannot overflow. With first 1 and step 2, index 5 gives 4 % 2 == 0 and is held, while index
    // 4 is not.
    return i >= r.first && i <= r.last && (static_cast<long long>(i) - r.first) % r.step == 0;
}

} // namespace

wxString FormatStdBez(EStdBez bez, bool bShort, int number)
{
    const TStdBezFormat& f = StdBezFormats[static_cast<int>(bez)];
    const wxString fmt = wxGetTranslation(wxString::FromUTF8(bShort ? f.shortFmt : f.longFmt));
    return f.numbered ? wxString::Format(fmt, number) : fmt;
}

wxString StdBezUnknown()
{
    return "???";
}

const TStdBezRange* TStdBezTable::Find(int i) const
{
    for (std::size_t k = 0; k < m_Anz; ++k)
        if (Holds(m_Ranges[k], i))
            return &m_Ranges[k];
    // Own ranges take precedence, and the chained table is asked only after every one of them
    // misses.
    return m_pNext ? m_pNext->Find(i) : nullptr;
}

wxString TStdBezTable::Get(int i, bool bShort) const
{
    const TStdBezRange* r = Find(i);
    wxCHECK_MSG(r, StdBezUnknown(), "unknown value index");
    // A StdBezPairs range with add 1 and div 2 maps index 3 to (3 + 1) / 2 = 2. The long long sum
    // keeps i + add from overflowing near INT_MAX.
    const int number = static_cast<int>((static_cast<long long>(i) + r->add) / r->div);
    return FormatStdBez(r->bez, bShort, number);
}

bool TStdBezTable::IsForDiagr(int i) const
{
    const TStdBezRange* r = Find(i);
    return !r || r->use != EMesswUse::Counter;
}

bool TStdBezTable::IsForStat(int i) const
{
    const TStdBezRange* r = Find(i);
    // Unlike IsForDiagr, an unknown index is not offered; Counter and Both ranges are.
    return r && r->use != EMesswUse::Curve;
}

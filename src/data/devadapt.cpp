/*
 * Adapts between the byte codecs' raw records and the program's buffer, value and date types.
 * Counts that do not match assert, and then the buffer or value set is resized or the copy is
 * clipped to the shorter side.
 */
#include "devadapt.h"

#include "bytearray.h"
#include "datumuhrzeit.h"
#include "messwslice.h"

#include <algorithm>

#include <wx/debug.h>

TBytesIn BytesIn(const TByteArray& a)
{
    return TBytesIn(a.GetData(), a.GetSize());
}

TBytesOut BytesOut(TByteArray& a)
{
    return TBytesOut(a.GetData(), a.GetSize());
}

void RequireSize(TByteArray& a, int size, const char* what)
{
    if (a.GetSize() == size)
        return;
    wxFAIL_MSG(what);
    // After the assertion the array is recreated at the wanted size, so offsets computed for that
    // size stay inside it.
    a.Create(size);
}

void StoreAna(TMesswAnalog& out, const TRawAna& raw)
{
    out.m_Einheit = TEinheit(raw.unit);
    out.m_Wert = raw.value;
}

void FitMessw(TMesswerte& messw, int nAna, int nDig)
{
    if (messw.AnzAnalog() == nAna && messw.AnzDigital() == nDig)
        return;
    wxFAIL_MSG("the values do not have the device's numbers");
    // Resizing after the assertion keeps a decoder that indexes up to nAna and nDig inside both
    // vectors.
    messw.m_Analog.resize(nAna);
    messw.m_Digital.resize(nDig);
}

void StoreMessw(const TMesswSlice& messw, const TRawMessw& raw)
{
    wxASSERT_MSG(messw.m_Analog.size() == raw.ana.size() && messw.m_Digital.size() == raw.dig.size(),
                 "the values do not have the device's numbers");
    // Only the shorter side of each pair is copied, so without assertions a mismatch fills the
    // leading values of messw and leaves the rest as they were.
    const std::size_t nAna = std::min(messw.m_Analog.size(), raw.ana.size());
    const std::size_t nDig = std::min(messw.m_Digital.size(), raw.dig.size());
    for (std::size_t k = 0; k < nAna; ++k)
        StoreAna(messw.m_Analog[k], raw.ana[k]);
    for (std::size_t k = 0; k < nDig; ++k) {
        messw.m_Digital[k].m_Einheit = DevUnit::AusEin;
        messw.m_Digital[k].m_Wert = raw.dig[k];
    }
}

TRawMessw TakeMessw(const TMesswerte& messw)
{
    TRawMessw raw;
    for (const TMesswAnalog& a : messw.m_Analog)
        raw.ana.push_back({a.m_Einheit.GetCode(), a.m_Wert});
    for (const TMesswDigital& d : messw.m_Digital)
        raw.dig.push_back(d.m_Wert);
    return raw;
}

TDatumUhrzeit ToDatumUhrzeit(const TRawClock& c)
{
    // Device clocks carry whole seconds only, so the millisecond field is 0, and ToRawClock drops
    // it again.
    return TDatumUhrzeit(TDatum(c.day, c.month, c.year), TUhrzeit(c.hour, c.minute, c.second, 0));
}

TRawClock ToRawClock(const TDatumUhrzeit& z)
{
    return {z.m_Tag, z.m_Monat, z.m_Jahr, z.m_Std, z.m_Min, z.m_Sek};
}

/*
 * Holds the designation tables of the newer controller models and answers CDevReglerNova's name
 * and use queries from them through the two virtual getters BezAna and BezDig, so a model changes
 * its names only by overriding those two. The base returns one catch-all table for analog and one
 * for digital values; Linnet and Siskin add their own output entries to a shared
 * heating-controller layout and name their first digital values as outputs. The logMode argument
 * plays no part for any Nova model. The logger-frame and clock entry points only fail an assertion
 * and return neutral values.
 */
#include "device_nova.h"

#include "datumuhrzeit.h"
#include "devbez.h"

#include <wx/debug.h>

namespace {

using B = EStdBez;

// One catch-all range per table, so every analog or digital number gets a generic name whatever
// counts the setup sets.
constexpr TStdBezRange BezAnalogAll[] = {StdBezAll(B::Analog, EMesswUse::Both)};
constexpr TStdBezRange BezDigitalAll[] = {StdBezAll(B::Digital)};
constexpr TStdBezTable NovaAna{BezAnalogAll};
constexpr TStdBezTable NovaDig{BezDigitalAll};

// Linnet and Siskin: the layout of a heating controller; they differ in the numbers
// of their two outputs and in how many digital values are outputs.
constexpr TStdBezRange BezHeating[] = {
    StdBezAt(0, 5, B::Sensor, 1),
    StdBezAt(6, 14, B::Extern, -5),
    StdBezPairs(17, 21, B::LeistungNr, -15),
    StdBezPairs(18, 22, B::EnergieNr, -16, EMesswUse::Counter),
    StdBezAll(B::Analog),
};
constexpr TStdBezTable HeatingAna{BezHeating};
// StdBezAt numbers an index as index plus offset: 15 − 11 = 4 and 16 − 11 = 5 here, 15 − 9 = 6 and
// 16 − 9 = 7 on the next line.
constexpr TStdBezRange BezLinnetOutputs[] = {StdBezAt(15, 16, B::Ausgang, -11)}; // outputs 4 and 5
constexpr TStdBezRange BezSiskinOutputs[] = {StdBezAt(15, 16, B::Ausgang, -9)};  // outputs 6 and 7
constexpr TStdBezTable LinnetAna{BezLinnetOutputs, &HeatingAna};
constexpr TStdBezTable SiskinAna{BezSiskinOutputs, &HeatingAna};
constexpr TStdBezRange BezLinnetDig[] = {StdBezAt(INT_MIN, 4, B::Ausgang, 1)};
constexpr TStdBezRange BezSiskinDig[] = {StdBezAt(INT_MIN, 6, B::Ausgang, 1)};
constexpr TStdBezTable LinnetDig{BezLinnetDig, &NovaDig};
constexpr TStdBezTable SiskinDig{BezSiskinDig, &NovaDig};

} // namespace

const TStdBezTable& CDevReglerNova::BezAna() const
{
    return NovaAna;
}

const TStdBezTable& CDevReglerNova::BezDig() const
{
    return NovaDig;
}

wxString CDevReglerNova::GetStdBezAna(int iAna, bool bShort, int) const
{
    return BezAna().Get(iAna, bShort);
}

wxString CDevReglerNova::GetStdBezDig(int iDig, bool bShort, int) const
{
    return BezDig().Get(iDig, bShort);
}

bool CDevReglerNova::IsAnaForDiagr(int iAna) const
{
    return BezAna().IsForDiagr(iAna);
}

bool CDevReglerNova::IsAnaForStat(int iAna, int) const
{
    return BezAna().IsForStat(iAna);
}

int CDevReglerNova::GetLogMesswSize() const
{
    wxFAIL_MSG("CDevReglerNova::GetLogMesswSize");
    return 0;
}

void CDevReglerNova::GetLogMessw(TMesswerte&, const TByteArray&) const
{
    wxFAIL_MSG("CDevReglerNova::GetLogMessw");
}

void CDevReglerNova::GetLogMessw(const TMesswSlice&, const TByteArray&) const
{
    wxFAIL_MSG("CDevReglerNova::GetLogMessw");
}

int CDevReglerNova::GetLoggerMesswSize() const
{
    wxFAIL_MSG("CDevReglerNova::GetLoggerMesswSize");
    return 0;
}

int CDevReglerNova::GetLoggerFrameSize() const
{
    wxFAIL_MSG("CDevReglerNova::GetLoggerFrameSize");
    return 0;
}

// Answers true after the assertion, where the size getters answer 0.
bool CDevReglerNova::HasDevRTC() const
{
    wxFAIL_MSG("CDevReglerNova::HasDevRTC");
    return true;
}

TDatumUhrzeit CDevReglerNova::GetDevRtcZeit(const TByteArray&) const
{
    wxFAIL_MSG("CDevReglerNova::GetDevRtcZeit");
    return TDatumUhrzeit();
}

void CDevReglerNova::GetDevMessw(TByteArray&, const TByteArray&) const
{
    wxFAIL_MSG("CDevReglerNova::GetDevMessw");
}

const TStdBezTable& CDevLinnet::BezAna() const
{
    return LinnetAna;
}

const TStdBezTable& CDevLinnet::BezDig() const
{
    return LinnetDig;
}

const TStdBezTable& CDevSiskin::BezAna() const
{
    return SiskinAna;
}

const TStdBezTable& CDevSiskin::BezDig() const
{
    return SiskinDig;
}

#include "datumuhrzeit.h"

#include <wx/debug.h>
#include <cstdlib>

void TUhrzeit::Set(const wxDateTime& dt)
{
    const wxDateTime::Tm tm = dt.GetTm();
    m_Std = tm.hour;
    m_Min = tm.min;
    m_Sek = tm.sec;
    m_MSek = tm.msec;
}

wxString TUhrzeit::Str(int kind) const
{
    switch (kind) {
    case 0: return wxString::Format("%02d", m_Std);
    case 1: return wxString::Format("%02d:%02d", m_Std, m_Min);
    case 2: return wxString::Format("%02d:%02d:%02d", m_Std, m_Min, m_Sek);
    case 3: return wxString::Format("%02d:%02d:%02d,%03d", m_Std, m_Min, m_Sek, m_MSek);
    case 4: return wxString::Format("%02d%02d%02d", m_Std, m_Min, m_Sek);
    }
    wxFAIL_MSG("TUhrzeit::Str");
    return wxString();
}

void TDatum::Set(const wxDateTime& dt)
{
    const wxDateTime::Tm tm = dt.GetTm();
    m_Tag = tm.mday;
    m_Monat = tm.mon + 1;
    m_Jahr = tm.year;
}

bool TDatum::IsValid() const
{
    if (m_Monat < 1 || m_Monat > 12 || m_Tag < 1)
        return false;
    return m_Tag <= wxDateTime::GetNumberOfDays(GetMonthEnum(m_Monat), m_Jahr);
}

wxDateTime::Month TDatum::GetMonthEnum(int month)
{
    wxCHECK_MSG(month >= 1 && month <= 12, wxDateTime::Inv_Month, "TDatum::GetMonthEnum");
    return static_cast<wxDateTime::Month>(wxDateTime::Jan + (month - 1));
}

wxDateTime TDatum::GetDateTime() const
{
    wxCHECK_MSG(IsValid(), wxInvalidDateTime, "TDatum::GetDateTime: invalid date");
    return wxDateTime(static_cast<wxDateTime::wxDateTime_t>(m_Tag), GetMonthEnum(m_Monat), m_Jahr);
}

int TDatum::GetDiffTage(const TDatum& other) const
{
    const wxDateTime a = GetDateTime();
    const wxDateTime b = other.GetDateTime();
    if (!a.IsValid() || !b.IsValid())
        return 0;
    // Midnight to midnight is 23 or 25 hours across a daylight-saving change, so
    // a span a little short of whole days still counts as the next day.
    const long long minutes = (a - b).GetMilliseconds().GetValue() / 60000;
    const int days = static_cast<int>(minutes / 1440);
    const long long hours = minutes / 60;
    if (std::llabs(hours) % 24 <= 12)
        return days;
    return *this > other ? days + 1 : days - 1;
}

wxString TDatum::StrLocale() const
{
    const wxDateTime dt = GetDateTime();
    return dt.IsValid() ? dt.Format("%x") : wxString();
}

wxString TDatum::StrIso() const
{
    return wxString::Format("%04d-%02d-%02d", m_Jahr, m_Monat, m_Tag);
}

wxString TDatum::StrWochentag() const
{
    const wxDateTime dt = GetDateTime();
    return dt.IsValid() ? dt.Format("%a") + ", " + dt.Format("%x") : wxString();
}

int TDatum::Compare(const TDatum& o) const
{
    if (m_Jahr != o.m_Jahr)
        return m_Jahr < o.m_Jahr ? -1 : 1;
    if (m_Monat != o.m_Monat)
        return m_Monat < o.m_Monat ? -1 : 1;
    if (m_Tag != o.m_Tag)
        return m_Tag < o.m_Tag ? -1 : 1;
    return 0;
}

bool TDatumUhrzeit::IsValid() const
{
    return TDatum::IsValid() && unsigned(m_Std) <= 23 && unsigned(m_Min) <= 59 && unsigned(m_Sek) <= 59 &&
           unsigned(m_MSek) <= 999;
}

wxDateTime TDatumUhrzeit::GetDateTime() const
{
    wxCHECK_MSG(IsValid(), wxInvalidDateTime, "TDatumUhrzeit::GetDateTime: invalid date or time");
    using T = wxDateTime::wxDateTime_t;
    return wxDateTime(T(m_Tag), GetMonthEnum(m_Monat), m_Jahr, T(m_Std), T(m_Min), T(m_Sek), T(m_MSek));
}

/*
 * Builds the time points of an x range: each kind's setter chooses the first date and the count,
 * and Build makes one point per calendar step, gives it one value slot per graph and lets the
 * point's Init set its date and period. Days cover themselves, months run from the 1st to their
 * last day, and years from 1 January to 31 December.
 */
#include "statzeitp.h"

#include <wx/debug.h>

namespace {

int DaysInMonth(int monat, int jahr)
{
    // wxDateTime counts the days, leap years included.
    return wxDateTime::GetNumberOfDays(TDatum::GetMonthEnum(monat), jahr);
}

} // namespace

void TStatZpTag::Init(const TDatum& datum)
{
    m_Datum = datum;
    m_ZeitraumBeg = datum;
    m_ZeitraumEnd = datum;
}

wxString TStatZpTag::GetTxt() const
{
    return m_Datum.StrWochentag();
}

void TStatZpMonat::Init(const TDatum& datum)
{
    m_Datum = datum;
    m_ZeitraumBeg = TDatum(1, datum.m_Monat, datum.m_Jahr);
    // The month's last day: a date in February of a leap year ends on the 29th.
    m_ZeitraumEnd = TDatum(DaysInMonth(datum.m_Monat, datum.m_Jahr), datum.m_Monat, datum.m_Jahr);
}

wxString TStatZpMonat::GetTxt() const
{
    const wxDateTime dt = m_Datum.GetDateTime();
    // An unconvertible date gives an empty label.
    return dt.IsValid() ? dt.Format("%B %Y") : wxString();
}

void TStatZpJahr::Init(const TDatum& datum)
{
    m_Datum = datum;
    m_ZeitraumBeg = TDatum(1, 1, datum.m_Jahr);
    m_ZeitraumEnd = TDatum(31, 12, datum.m_Jahr);
}

wxString TStatZpJahr::GetTxt() const
{
    return wxString::Format("%04d", m_Datum.m_Jahr);
}

void TStatZeitpArr::CreateNewStatZeitp(const TDatum& datum)
{
    switch (m_Kind) {
    case Woche: SetWoche(datum); break;
    case Monat: SetMonat(datum); break;
    case Jahr: SetJahr(datum); break;
    case Jahre: SetJahre(datum); break;
    default: wxFAIL_MSG("Assert failure"); break;
    }
}

template <class TPoint>
void TStatZeitpArr::Build(const TDatum& first, int anz, const wxDateSpan& step)
{
    // Cleared first, so an invalid first date leaves the array empty instead of holding the old
    // points.
    Clear();
    wxDateTime dt = first.GetDateTime();
    if (!dt.IsValid())
        return;
    m_Zeitp.reserve(anz);
    // Steps start at the 1st for months and 1 January for years, so each step keeps a valid day.
    for (int i = 0; i < anz; ++i, dt += step) {
        auto point = std::make_unique<TPoint>();
        // A negative graph count is taken as zero slots.
        point->m_Messw.assign(m_AnzGraphs > 0 ? m_AnzGraphs : 0, TMesswAnalog());
        TDatum datum;
        datum.Set(dt);
        point->Init(datum);
        m_Zeitp.push_back(std::move(point));
    }
}

void TStatZeitpArr::SetWoche(const TDatum& datum)
{
    wxDateTime dt = datum.GetDateTime();
    if (!dt.IsValid()) {
        Clear();
        return;
    }
    // Monday_First: a Sunday goes back six days to its Monday.
    dt.SetToWeekDayInSameWeek(wxDateTime::Mon, wxDateTime::Monday_First);
    TDatum montag;
    montag.Set(dt);
    Build<TStatZpTag>(montag, 7, wxDateSpan::Day());
}

void TStatZeitpArr::SetMonat(const TDatum& datum)
{
    // The 1st of the date's month, from which Build steps day by day.
    const TDatum first(1, datum.m_Monat, datum.m_Jahr);
    // An invalid month asserts in Build and leaves the array empty.
    Build<TStatZpTag>(first, first.IsValid() ? DaysInMonth(first.m_Monat, first.m_Jahr) : 0, wxDateSpan::Day());
}

void TStatZeitpArr::SetJahr(const TDatum& datum)
{
    Build<TStatZpMonat>(TDatum(1, 1, datum.m_Jahr), 12, wxDateSpan::Month());
}

void TStatZeitpArr::SetJahre(const TDatum& datum)
{
    // The date's year ends the range, which the ten-year navigation relies on.
    Build<TStatZpJahr>(TDatum(1, 1, datum.m_Jahr - 9), 10, wxDateSpan::Year());
}

void TStatZeitpArr::Clear()
{
    m_Zeitp.clear();
    // Also releases the capacity, not only the points.
    m_Zeitp.shrink_to_fit();
}

TStatZeitp* TStatZeitpArr::Zeitp(int i) const
{
    wxCHECK_MSG(i >= 0 && i < AnzZeitp(), nullptr, "i < AnzZeitp()");
    return m_Zeitp[i].get();
}

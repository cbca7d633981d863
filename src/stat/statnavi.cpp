/*
 * Turns refresh reason bits into a plan of steps, moves the statistics period forward or back over
 * the list of day files, and picks and labels the profile graphs the chart shows. The navigation
 * functions read the points shown now in a TStatZeitpArr and write a new current date, from which
 * the caller rebuilds the points. For the ten-year kind the current date lies in the last year of
 * the range, so moves there shift by whole years instead of jumping straight to a file's day.
 */
#include "statnavi.h"

#include "bezeichnungen.h"
#include "device.h"
#include "devlist.h"
#include "logfilename.h"
#include "setupdata.h"
#include "statgraphsattr.h"
#include "statprofile.h"
#include "statzeitp.h"

#include <wx/debug.h>

namespace {
// The bits of the main window's refresh reasons (TRefreshFlags).
enum { StatRefreshStart = 1, StatRefreshKunde = 2, StatRefreshSetup = 4, StatRefreshReadout = 8, StatRefreshNotizen = 16 };
} // namespace

// Start or customer reasons rebuild everything and return at once, so setup, readout or notes bits
// given with them add nothing. Otherwise the setup and readout steps merge: setup alone gives mode
// 2, readout alone mode 3, both mode 0. Example: flags 8|16 give mode 3 and no separate notes
// refresh; flags 4|16 give mode 2 plus refreshNotizen.
TStatRefreshPlan StatRefreshPlan(int flags)
{
    TStatRefreshPlan plan;
    // No reason gives an empty plan with mode -1, returned before the assert below, which such a
    // plan would not pass.
    if (flags == 0)
        return plan;
    if (flags & (StatRefreshStart | StatRefreshKunde)) {
        plan.createDevList = plan.refreshProfilChoice = plan.updateLogFileList = true;
        plan.createGraphs = plan.load = true;
        plan.mode = 0;  // sets the notes range and refreshes the notes panel
        return plan;
    }
    const bool setup = flags & StatRefreshSetup, readout = flags & StatRefreshReadout;
    if (setup) {
        plan.createDevList = plan.createGraphs = plan.load = true;
        plan.mode = 2;
    }
    if (readout) {
        // New days: the list is rescanned, also when the setup changed as well.
        plan.updateLogFileList = plan.load = true;
        plan.mode = setup ? 0 : 3;
    }
    // The notes panel gets its own refresh only when the plan's mode is -1 or 2; flags 16 alone
    // thus give mode -1 with refreshNotizen set.
    if ((flags & StatRefreshNotizen) && plan.mode != 0 && plan.mode != 3)
        plan.refreshNotizen = true;
    // Reaching here, the known bits must have asked for a canvas mode or the notes panel.
    wxASSERT_MSG(plan.mode >= 0 || plan.refreshNotizen, "Assert failure");
    return plan;
}

// Values 0 to 3 match TStatZeitpArr's kinds Woche to Jahre.
int StatXRangeEnum(int selection)
{
    if (selection < 0 || selection > 3) {
        wxFAIL_MSG("Assert failure");
        return 0;
    }
    return selection;
}

// Woche (0) and Monat (1) both map to 0, while Jahr and Jahre keep their own values. Example: (0,
// 1) is equal, (1, 2) is not.
bool IsXRangeZtAuflEqual(int a, int b)
{
    const auto resolution = [](int x) { return x <= TStatZeitpArr::Monat ? 0 : x; };
    return resolution(a) == resolution(b);
}

// Goes through wxDateTime for the calendar arithmetic; a date it cannot convert comes back
// unchanged.
TDatum StatAddYears(const TDatum& datum, int years)
{
    wxDateTime dt = datum.GetDateTime();
    if (!dt.IsValid())
        return datum;
    dt.Add(wxDateSpan::Years(years));
    TDatum result;
    result.Set(dt);
    return result;
}

namespace {

// Both navigation functions index the first and last file and the first and last point, so both
// must exist.
bool HasRange(const CLogFileList& logFiles, const TStatZeitpArr& arr)
{
    return !logFiles.IsEmpty() && arr.AnzZeitp() > 0;
}

} // namespace

// For week, month and year the new date is the day of the first file after the shown range's end,
// so periods without files are skipped.
bool StatNextZeitraum(const CLogFileList& logFiles, const TStatZeitpArr& arr, TDatum& datum)
{
    if (!HasRange(logFiles, arr))
        return false;
    const TStatZeitp& first = *arr.Zeitp(0);
    const TStatZeitp& last = *arr.Zeitp(arr.AnzZeitp() - 1);
    if (arr.GetKind() != TStatZeitpArr::Jahre) {
        const int f = logFiles.FindFirstAfter(last.m_ZeitraumEnd);
        if (f < 0)
            return false;
        datum = logFiles.GetDatum(f);
        return true;
    }
    // Ten years move forward only while the newest file lies after the last shown year.
    if (!(last.m_ZeitraumEnd < logFiles.GetDatum(logFiles.GetAnzFiles() - 1)))
        return false;
    // Searching from the first year's end: a file beyond the whole range means the years between
    // hold no files, so the date jumps to that file; otherwise the range slides by one year,
    // keeping day and month.
    const int f = logFiles.FindFirstAfter(first.m_ZeitraumEnd);
    if (f >= 0 && logFiles.GetDatum(f) > last.m_ZeitraumEnd)
        datum = logFiles.GetDatum(f);
    else
        datum = StatAddYears(datum, 1);
    return true;
}

// Mirror of StatNextZeitraum: other kinds take the day of the last file before the shown range's
// start.
bool StatPrevZeitraum(const CLogFileList& logFiles, const TStatZeitpArr& arr, TDatum& datum)
{
    if (!HasRange(logFiles, arr))
        return false;
    const TStatZeitp& first = *arr.Zeitp(0);
    const TStatZeitp& last = *arr.Zeitp(arr.AnzZeitp() - 1);
    if (arr.GetKind() != TStatZeitpArr::Jahre) {
        const int f = logFiles.FindLastBefore(first.m_ZeitraumBeg);
        if (f < 0)
            return false;
        datum = logFiles.GetDatum(f);
        return true;
    }
    // Ten years move back only while the oldest file lies before the first shown year.
    if (!(first.m_ZeitraumBeg > logFiles.GetDatum(0)))
        return false;
    // A file before the whole range becomes the first year of the new range, so AnzZeitp()-1
    // (nine) years are added to reach its last year; otherwise the range slides back one year.
    const int f = logFiles.FindLastBefore(last.m_ZeitraumBeg);
    if (f >= 0 && logFiles.GetDatum(f) < first.m_ZeitraumBeg)
        datum = StatAddYears(logFiles.GetDatum(f), arr.AnzZeitp() - 1);
    else
        datum = StatAddYears(datum, -1);
    return true;
}

// The last file is taken as the newest, which relies on the list being in ascending date order.
bool StatNewestDatum(const CLogFileList& logFiles, TDatum& datum)
{
    if (logFiles.IsEmpty())
        return false;
    datum = logFiles.GetDatum(logFiles.GetAnzFiles() - 1);
    return true;
}

bool StatOldestDatum(const CLogFileList& logFiles, const TStatZeitpArr& arr, TDatum& datum)
{
    if (logFiles.IsEmpty())
        return false;
    datum = logFiles.GetDatum(0);
    // The ten-year range ends with the current date's year, so the oldest file's year becomes the
    // first only after adding AnzZeitp()-1 years.
    if (arr.GetKind() == TStatZeitpArr::Jahre && arr.AnzZeitp() > 0)
        datum = StatAddYears(datum, arr.AnzZeitp() - 1);
    return true;
}

// Graphs whose device is not in the list, or whose value fails IsAnaForStat for the device's log
// mode, are skipped.
std::vector<TStatProfilGraph> StatShownGraphs(const TStatProfilData& profil, const CDevList& devs,
                                              const TSetupData& setup)
{
    std::vector<TStatProfilGraph> shown;
    for (const TStatProfilGraph& g : profil.Graphs) {
        // IsInDevList also refuses negative indexes, which a setup file may hold.
        if (!g.IsInDevList(devs) || !devs.Dev(g.Dev).IsAnaForStat(g.Mw, setup.GetDevLogMode(g.Dev)))
            continue;
        // The limit is checked after filtering, so skipped graphs do not count toward
        // TAnzStatProfilGraphsMax.
        if (int(shown.size()) == TAnzStatProfilGraphsMax)
            break;
        shown.push_back(g);
    }
    return shown;
}

void StatFillGraphsAttribute(TStatGraphsAttribute& graphs, const std::vector<TStatProfilGraph>& shown,
                             const CDevList& devs, const TSetupData& setup, const TBezeichnungen& bez)
{
    // With more than one device each name gets the one-based device number as prefix: device index
    // 1 gives "2/" before the standard name.
    const bool mehrere = devs.GetAnzDev() > 1;
    // Stops at the shorter of shown and graphs; surplus attribute entries keep whatever they held.
    for (int k = 0; k < int(shown.size()) && k < graphs.AnzGraphs(); ++k) {
        const TStatProfilGraph& g = shown[k];
        TStatGraphAttr& a = *graphs.Graph(k);
        a.m_Dev = g.Dev;
        a.m_Mw = g.Mw;
        a.m_Name = (mehrere ? wxString::Format("%d/", g.Dev + 1) : wxString()) +
                   devs.Dev(g.Dev).GetStdBezAna(g.Mw, true, setup.GetDevLogMode(g.Dev));
        // Cleared first so that a value outside the names table keeps no description from an
        // earlier fill.
        a.m_Beschreibung.clear();
        if (g.Dev < bez.AnzDev() && g.Mw < bez.Dev(g.Dev).AnzAna())
            a.m_Beschreibung = bez.Dev(g.Dev).GetBezAnalog(g.Mw);
        a.m_Colour = g.Col;
    }
}

/*
 * Turns a from/to date pair into what the CSV export dialogs select, and gives the ranges those
 * dialogs open with. Day files are found by two binary searches over the list, which assume it is
 * sorted by date ascending. Notes go through a date-range filter.
 */
#include "exportcsvsel.h"

#include "logfilename.h"
#include "notizen.h"

std::vector<TDatum> SelectLogFileDates(const CLogFileList& list, const TDatum& von, const TDatum& bis)
{
    std::vector<TDatum> dates;
    const int n = list.GetAnzFiles();
    if (bis < von || n == 0)
        return dates;
    // First file not earlier than von.
    int lo = 0, hi = n - 1, first = -1;
    while (lo <= hi) {
        const int mid = lo + (hi - lo) / 2;
        if (list.GetDatum(mid) < von) {
            lo = mid + 1;
        } else {
            first = mid;
            hi = mid - 1;
        }
    }
    if (first < 0)
        return dates;
    // Last file not later than bis.
    lo = first;
    hi = n - 1;
    int last = -1;
    while (lo <= hi) {
        const int mid = lo + (hi - lo) / 2;
        if (bis < list.GetDatum(mid)) {
            hi = mid - 1;
        } else {
            last = mid;
            lo = mid + 1;
        }
    }
    // The last >= first guard covers a range that falls between two files, where last stays -1.
    for (int i = first; last >= first && i <= last; ++i)
        dates.push_back(list.GetDatum(i));
    return dates;
}

std::vector<int> SelectNotizIndices(const CNotizen& notizen, const TDatum& von, const TDatum& bis)
{
    if (bis < von)
        return {};
    TNotizenFilter filter;
    filter.SetZeitraum(von, bis);
    return notizen.GetNotizIndices(filter);
}

bool GetExportLogsPreset(const CLogFileList& list, TDatum& von, TDatum& bis)
{
    if (list.IsEmpty())
        return false;
    bis = list.GetDatum(list.GetAnzFiles() - 1);
    // Day 1 of the newest file's month; for example, a newest file on 17.3. gives 1.3. to 17.3.
    von = TDatum(1, bis.m_Monat, bis.m_Jahr);
    return true;
}

bool GetExportNotesPreset(const CNotizen& notizen, TDatum& von, TDatum& bis)
{
    if (notizen.GetAnzNotizen() == 0)
        return false;
    von = notizen[0].m_Datum;
    bis = notizen[notizen.GetAnzNotizen() - 1].m_Datum;
    return true;
}

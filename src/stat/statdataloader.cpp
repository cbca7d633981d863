/*
 * Loads the graph values of a row of statistics time points through the yearly cache. For each
 * point, LoadGraphsData finds the index range of its day log files and switches the CStatCacheData
 * to the point's year when needed. It uses the cached entry in the point's slot if IsEntryValid
 * accepts it; otherwise it computes a new entry from the log files and marks the cache changed.
 * Entries are computed for every value that GetRequested names, not only for the shown graphs.
 * CStatDataLoadProgressInfo turns each file step into a position on a progress window.
 */
#include "statdataloader.h"

#include "busycursor.h"
#include "configdabrel.h"
#include "devlist.h"
#include "interaction.h"
#include "kunden.h"
#include "logfilename.h"
#include "setupfile.h"
#include "statdatacache.h"
#include "statgraphsattr.h"
#include "statzeitp.h"
#include "yield.h"

#include <wx/debug.h>
#include <wx/filename.h>

namespace {

// Below this many progress units a load is short enough to run without a window.
constexpr int MinProgressUnits = 32;

void SetFlag(TStatMesswFlags& flags, int dev, int mw)
{
    // Indexes come from the setup file: both ends are checked.
    if (dev < 0 || dev >= static_cast<int>(flags.size()))
        return;
    std::vector<bool>& device = flags[dev];
    if (mw >= 0 && mw < static_cast<int>(device.size()))
        device[mw] = true;
}

// The day files of a period: false when it has none.
bool FindPeriodFiles(const CLogFileList& logFiles, const TStatZeitp& zeitp, int& iLogBeg, int& iLogEnd)
{
    // A file at the begin date is taken; otherwise the index FindFirstAfter gives is used, and a
    // period whose first such file lies after its end has none.
    iLogBeg = logFiles.Find(zeitp.m_ZeitraumBeg);
    if (iLogBeg < 0) {
        iLogBeg = logFiles.FindFirstAfter(zeitp.m_ZeitraumBeg);
        if (iLogBeg < 0 || logFiles.GetDatum(iLogBeg) > zeitp.m_ZeitraumEnd)
            return false;
    }
    iLogEnd = iLogBeg;
    // When the first file already lies at or after the end date, the range is that one file;
    // otherwise the end index comes from the end date's file, or from FindLastBefore.
    if (logFiles.GetDatum(iLogBeg) < zeitp.m_ZeitraumEnd) {
        iLogEnd = logFiles.Find(zeitp.m_ZeitraumEnd);
        if (iLogEnd < 0)
            iLogEnd = logFiles.FindLastBefore(zeitp.m_ZeitraumEnd);
    }
    wxCHECK_MSG(iLogEnd >= iLogBeg, false, "iLogEnd >= iLogBeg");
    return true;
}

// The cached entry still describes the period's files and holds every requested value.
bool IsEntryValid(const TStatCacheZeitp& entry, const CLogFileList& logFiles, int iLogBeg, int iLogEnd,
                  const TStatMesswFlags& requested)
{
    // m_FileSpan is the index difference, so adding or removing a day file inside the range
    // changes it; the date and modification time of the last file catch a newer or rewritten last
    // file.
    return entry.m_FileSpan == iLogEnd - iLogBeg && logFiles.GetDatum(iLogEnd) == entry.m_NewestDatum
           && StatLogFileTime(logFiles[iLogEnd]) == entry.m_NewestZeit && entry.HasAllGraphs(requested);
}

} // namespace

CStatDataLoadProgressInfo::CStatDataLoadProgressInfo(int kind, int anzZeitp, wxWindow* parent)
    : m_Units(UnitsPerZeitp(kind))
{
    // E.g. 12 points of 31 units give 372 units and a window; 7 points of 1 unit give 7 and none.
    const int range = anzZeitp * m_Units;
    if (range >= MinProgressUnits)
        m_pReport = GetInteraction().BeginProgress(wxString(), range, parent);
}

CStatDataLoadProgressInfo::~CStatDataLoadProgressInfo() = default;

int CStatDataLoadProgressInfo::UnitsPerZeitp(int kind)
{
    switch (kind) {
    case TStatZeitpArr::Woche:
    case TStatZeitpArr::Monat: return 1;
    case TStatZeitpArr::Jahr: return 31;
    case TStatZeitpArr::Jahre: return 366;
    default: wxFAIL_MSG("Assert failure"); return 1;
    }
}

void CStatDataLoadProgressInfo::Step(int remaining)
{
    if (!m_pReport)
        return;
    // Maps the step into the point's band: with 31 units at point index 2, remaining 30 gives 62,
    // the band's start, and remaining 0 gives 92, its last unit.
    m_pReport->Update((m_ZeitpIndex + 1) * m_Units - 1 - remaining);
    // The progress window keeps the other windows disabled: only repainting gets through.
    YieldUI();
}

CStatDataLoader::CStatDataLoader(wxWindow* parent, bool readOnly, const CConfigMain& cfgMain,
                                 const TSetupFile& setupFile, const CLogFileList& logFiles, const CDevList& devList)
    : m_pParent(parent),
      m_bReadOnly(readOnly),
      m_CfgMain(cfgMain),
      m_SetupFile(setupFile),
      m_LogFiles(logFiles),
      m_DevList(devList)
{
}

TStatMesswFlags CStatDataLoader::GetRequested(const TStatGraphsAttribute& graphs) const
{
    TStatMesswFlags flags(m_DevList.GetAnzDev());
    for (int d = 0; d < m_DevList.GetAnzDev(); ++d)
        flags[d].assign(m_DevList[d].GetAnzAnalog(), false);
    for (int i = 0; i < graphs.AnzGraphs(); ++i)
        SetFlag(flags, graphs.Graph(i)->m_Dev, graphs.Graph(i)->m_Mw);
    // The other profiles too: after a switch their values are found in the cache.
    for (const TStatProfilData& profil : m_SetupFile.m_StatProfile.m_Profile) {
        for (const TStatProfilGraph& graph : profil.Graphs)
            SetFlag(flags, graph.Dev, graph.Mw);
    }
    return flags;
}

void CStatDataLoader::LoadGraphsData(const TStatGraphsAttribute& graphs, TStatZeitpArr& zeitpArr)
{
    TBusyCursor busy(m_pParent);
    wxFileName folder = wxFileName::DirName(GetKundeDir(m_CfgMain.GetDataDir(), m_CfgMain.GetKundenCfg().m_Aktuell));
    folder.AppendDir("stat");
    CStatCacheData cache(folder.GetPath());
    CStatDataLoadProgressInfo progress(zeitpArr.GetKind(), zeitpArr.AnzZeitp(), m_pParent);
    const TStatMesswFlags requested = GetRequested(graphs);

    for (int i = 0; i < zeitpArr.AnzZeitp(); ++i) {
        TStatZeitp& zeitp = *zeitpArr.Zeitp(i);
        progress.SetZeitpIndex(i);
        int iLogBeg, iLogEnd;
        if (!FindPeriodFiles(m_LogFiles, zeitp, iLogBeg, iLogEnd))
            continue;
        // The cache starts with year -1, so the first point that has files always loads; a change
        // of year first saves the previous year when it has changes and may be written.
        if (zeitp.m_Datum.m_Jahr != cache.GetYear()) {
            if (cache.IsChanged() && !m_bReadOnly)
                cache.Save();
            cache.Load(zeitp.m_Datum.m_Jahr);
        }
        // A null slot comes from an unknown kind or a date outside the table and leaves the point
        // as it is.
        std::unique_ptr<TStatCacheZeitp>* slot = cache.GetSlot(zeitpArr.GetKind(), zeitp.m_Datum);
        if (!slot)
            continue;
        if (!*slot || !IsEntryValid(**slot, m_LogFiles, iLogBeg, iLogEnd, requested)) {
            auto entry = std::make_unique<TStatCacheZeitp>(requested);
            // The previous entry, or null, is passed to the calculation; the slot receives the new
            // entry only afterwards.
            entry->CalcFromLogFiles(iLogBeg, iLogEnd, m_LogFiles, slot->get(), progress);
            *slot = std::move(entry);
            cache.SetChanged();
        }
        (*slot)->GetGraphsData(graphs, zeitp);
    }
    // The last year's changes are written here, because no further year switch will save them.
    if (cache.IsChanged() && !m_bReadOnly)
        cache.Save();
    cache.Clear();
}

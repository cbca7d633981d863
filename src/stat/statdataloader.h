// Fills the statistics time points with the counter increases of the graphs: from
// valid entries of the yearly cache files, otherwise from the customer's day log
// files, keeping the cache up to date.
#pragma once

#include "statcachezeitp.h"

#include <memory>

class CConfigMain;
class CDevList;
class CLogFileList;
class CProgressReport;
class TSetupFile;
class TStatGraphsAttribute;
class TStatZeitpArr;
class wxWindow;

// The progress of one load: a window only for long ranges (points x units >= 32);
// each step moves it and lets the windows repaint. Without the window nothing
// happens at a step.
class CStatDataLoadProgressInfo {
public:
    CStatDataLoadProgressInfo(int kind, int anzZeitp, wxWindow* parent);
    ~CStatDataLoadProgressInfo();
    CStatDataLoadProgressInfo(const CStatDataLoadProgressInfo&) = delete;
    CStatDataLoadProgressInfo& operator=(const CStatDataLoadProgressInfo&) = delete;

    // Progress units of one time point of the kind: 1 for days, 31 for months, 366
    // for years; another kind asserts and counts 1.
    static int UnitsPerZeitp(int kind);

    bool HasWindow() const { return m_pReport != nullptr; }
    int GetUnits() const { return m_Units; }
    void SetZeitpIndex(int index) { m_ZeitpIndex = index; }
    // One step, remaining files to go in the point's pass (0 at its last file).
    void Step(int remaining);

private:
    std::unique_ptr<CProgressReport> m_pReport;
    int m_Units;
    int m_ZeitpIndex = 0;
};

class CStatDataLoader {
public:
    // None of the objects is owned; all must outlive the loader. logFiles is the
    // customer's filled list of day files, devList its devices. readOnly: the open
    // customer may not be written, so the cache is never saved.
    CStatDataLoader(wxWindow* parent, bool readOnly, const CConfigMain& cfgMain, const TSetupFile& setupFile,
                    const CLogFileList& logFiles, const CDevList& devList);

    // Value i of every time point that has day files becomes the increase of graph i
    // over the point's period; points without day files keep their values. The
    // values of every statistics profile of the setup are computed and cached too.
    void LoadGraphsData(const TStatGraphsAttribute& graphs, TStatZeitpArr& zeitpArr);

    // The flags of the values a load computes: the graphs and those of every profile,
    // as far as the device list has them.
    TStatMesswFlags GetRequested(const TStatGraphsAttribute& graphs) const;

private:
    wxWindow* m_pParent;
    bool m_bReadOnly;
    const CConfigMain& m_CfgMain;
    const TSetupFile& m_SetupFile;
    const CLogFileList& m_LogFiles;
    const CDevList& m_DevList;
};

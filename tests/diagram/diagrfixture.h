// Day files and a host for diagram tests: real day files in a temp folder, read
// through the page's own data source.
#pragma once

#include "diagrdata.h"
#include "diagrview.h"
#include "logfile.h"
#include "testfiles.h"

#include <wx/filename.h>

#include <functional>
#include <vector>

// One time point of a fixture file: its time and one TMesswerte per device.
struct TFixZp {
    TUhrzeit zeit;
    std::vector<TMesswerte> devs;
};

inline bool WriteDayFile(const wxString& logFolder, const TDatum& d, const std::vector<TFixZp>& zps)
{
    CLogFileName name;
    name.Set(logFolder, d);
    CLogFile file;
    if (file.Create(name) != CLogFile::OpenOk)
        return false;
    for (const TFixZp& zp : zps)
        if (!file.WriteDataFrame(zp.zeit, zp.devs, nullptr, false))
            return false;
    file.Close();
    return true;
}

// One device with analog temperatures (unit 9, one decimal) of the given tenths,
// one analog state (unit 1) and digital states.
inline TMesswerte FixDevice(std::vector<int> temps, int state = 0, std::vector<bool> dig = {})
{
    TMesswerte mw;
    for (int t : temps)
        mw.m_Analog.emplace_back(TEinheit(TEinheit::Temperatur), t);
    mw.m_Analog.emplace_back(TEinheit(TEinheit::AusEin), state);
    for (bool b : dig)
        mw.m_Digital.emplace_back(TEinheit::AusEin, b);
    return mw;
}

// Graphs data with n analog graphs (device 0, values 0..n-1) and m digital ones.
inline std::unique_ptr<TGraphsData> FixGraphs(int nAna, int nDig)
{
    auto g = std::make_unique<TGraphsData>(nAna, nDig);
    for (int i = 0; i < nAna; ++i) {
        g->m_GraphsAttr.Analog(unsigned(i))->m_Dev = 0;
        g->m_GraphsAttr.Analog(unsigned(i))->m_Mw = i;
        g->m_GraphsAttr.Analog(unsigned(i))->m_Name = wxString::Format("A%d", i);
    }
    for (int i = 0; i < nDig; ++i) {
        g->m_GraphsAttr.Digital(unsigned(i))->m_Dev = 0;
        g->m_GraphsAttr.Digital(unsigned(i))->m_Mw = i;
        g->m_GraphsAttr.Digital(unsigned(i))->m_Name = wxString::Format("D%d", i);
    }
    return g;
}

// The page's answers from a real log folder.
class TSourceHost : public CDiagrHost {
public:
    explicit TSourceHost(const wxString& logFolder) { m_Source.Init(logFolder); }
    void Rescan(const wxString& logFolder) { m_Source.Init(logFolder); }
    void LoadMesswTage(TGraphsData& g, const TDatum& first, int n, int minIntervalMs, bool dropAll) override
    {
        ++m_Loads;
        m_Source.LoadMesswTage(g, first, n, minIntervalMs, dropAll);
    }
    TDatum GetLastLogDay() override { return m_Source.GetLastLogDay(); }
    TDatum GetFirstLogDay() override { return m_Source.GetFirstLogDay(); }
    TDatum GetPrevLogDay(const TDatum& d) override { return m_Source.GetPrevLogDay(d); }
    TDatum GetNextLogDay(const TDatum& d) override { return m_Source.GetNextLogDay(d); }
    TDatum GetLogDayOnOrAfter(const TDatum& d) override { return m_Source.GetLogDayOnOrAfter(d); }
    TDatum GetLogDayOnOrBefore(const TDatum& d) override { return m_Source.GetLogDayOnOrBefore(d); }
    void OnDsplDaysChanged(const TDatum& first, const TDatum& last) override { m_Days.push_back({first, last}); }
    void AddNotiz(const TDatumUhrzeit& z) override { m_Notizen.push_back(z); }

    CDiagrDataSource m_Source;
    int m_Loads = 0;
    std::vector<std::pair<TDatum, TDatum>> m_Days;
    std::vector<TDatumUhrzeit> m_Notizen;
};

// Metrics of a 96-dpi screen with plausible font sizes, without a window.
inline TDiagrMetrics FixMetrics()
{
    TDiagrMetrics m;
    m.SetLengths(96, 96);
    m.titleH = 18;
    m.cursorDateH = 15;
    m.valuesH = 15;
    m.axisH = 13;
    m.cursorDate17 = 17 * 7;
    m.boldValues16 = 16 * 8;
    m.axis3 = 3 * 6;
    m.w2 = 15;
    m.w5 = 30;
    m.w17 = 17 * 6;
    m.legendText = 60;
    return m;
}

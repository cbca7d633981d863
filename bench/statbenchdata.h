// Ten years of one-minute day files of one device with two temperatures and four
// counters, for the statistics benchmarks.
#pragma once

#include "benchclock.h"
#include "logfile.h"
#include "logfilename.h"

#include <wx/datetime.h>
#include <wx/dir.h>
#include <wx/filefn.h>

#include <cstdio>
#include <vector>

namespace {

constexpr int DevType = 135;
constexpr int FramesPerDay = 24 * 60;
constexpr int FirstYear = 2015;
constexpr int AnzYears = 10;
// Unit codes of the device's analog values: two temperatures, then the counters.
const int Units[] = {9, 9, 35, 36, 35, 48};
constexpr int AnzAna = sizeof(Units) / sizeof(Units[0]);
constexpr int FirstCounter = 2;

inline bool WriteTenYears(const wxString& logFolder, long long& frames, double& seconds)
{
    TMesswerte mw;
    for (int code : Units)
        mw.m_Analog.emplace_back(TEinheit(code), 0);
    std::vector<TMesswerte> values(1, mw);
    const TLoggedDevInfoBlock info = {TLoggedDevInfo(DevType, AnzAna, 0)};
    const auto start = TClock::now();
    for (wxDateTime day(1, wxDateTime::Jan, FirstYear); day.GetYear() < FirstYear + AnzYears;
         day += wxDateSpan::Day()) {
        CLogFileName name;
        name.Set(logFolder, day.GetYear(), day.GetMonth() + 1, day.GetDay());
        CLogFile file;
        if (file.Create(name) != CLogFile::OpenOk) {
            std::fprintf(stderr, "cannot create %s\n", static_cast<const char*>(name.GetFullPath().utf8_str()));
            return false;
        }
        for (int f = 0; f < FramesPerDay; ++f) {
            std::vector<TMesswAnalog>& a = values[0].m_Analog;
            a[0].m_Wert = 200 + f % 300;
            a[1].m_Wert = 500 - f % 200;
            for (int i = FirstCounter; i < AnzAna; ++i)
                a[i].m_Wert += i - 1;  // running meters
            if (!file.WriteDataFrame(TUhrzeit(f / 60, f % 60, 0), values, &info, f > 0)) {
                std::fprintf(stderr, "write error\n");
                return false;
            }
        }
        frames += FramesPerDay;
    }
    seconds = Seconds(start);
    return true;
}

inline void RemoveCache(const wxString& statFolder)
{
    wxArrayString files;
    if (wxDirExists(statFolder))
        wxDir::GetAllFiles(statFolder, &files, wxEmptyString, wxDIR_FILES);
    for (const wxString& f : files)
        wxRemoveFile(f);
}

}  // namespace

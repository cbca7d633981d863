// What the benchmarks share: their clock and the day files' data of eight large
// devices logged every 10 seconds.
#pragma once

#include "benchclock.h"
#include "einheit.h"
#include "logfile.h"
#include "logfilename.h"
#include "messwerte.h"

#include <wx/datetime.h>

#include <wx/string.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

constexpr int AnzDev = 8;
constexpr int FramesPerDay = 24 * 60 * 6;
constexpr int DevType = 128;

// The values of a large device: 16 temperatures, 4 speed stages, 2 powers, 2 energy
// meters and 13 switching states.
inline TMesswerte LargeDevice()
{
    TMesswerte mw;
    for (int i = 0; i < 16; ++i)
        mw.m_Analog.emplace_back(TEinheit(10), 200 + i);
    for (int i = 0; i < 4; ++i)
        mw.m_Analog.emplace_back(TEinheit(13), 50);
    for (int i = 0; i < 2; ++i)
        mw.m_Analog.emplace_back(TEinheit(33), 1500);
    for (int i = 0; i < 2; ++i)
        mw.m_Analog.emplace_back(TEinheit(35), 1000000);
    for (int i = 0; i < 13; ++i)
        mw.m_Digital.emplace_back(TEinheit::AusEin, i % 3 == 0);
    return mw;
}

// The command line of a benchmark: <folder> [days] [flag], in any order after the
// folder.
struct TBenchArgs {
    wxString folder;
    int days;
    bool flag = false;
};

// False when no folder or no positive number of days is given.
inline bool ParseBenchArgs(int argc, char** argv, const char* flag, TBenchArgs& args)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], flag) == 0)
            args.flag = true;
        else if (args.folder.empty())
            args.folder = wxString::FromUTF8(argv[i]);
        else
            args.days = std::atoi(argv[i]);
    }
    return !args.folder.empty() && args.days >= 1;
}

// Writes days of 10-second time points of AnzDev large devices from 1 January 2023
// into folder; adds the frames and bytes written. False (after a message) on an error.
inline bool WriteLargeDays(const wxString& folder, int days, long long& frames, unsigned long long& bytes)
{
    std::vector<TMesswerte> values(AnzDev, LargeDevice());
    const TLoggedDevInfoBlock info(AnzDev, TLoggedDevInfo(DevType, values[0].AnzAnalog(), values[0].AnzDigital()));
    wxDateTime day(1, wxDateTime::Jan, 2023);
    for (int d = 0; d < days; ++d, day += wxDateSpan::Day()) {
        CLogFileName name;
        name.Set(folder, day.GetYear(), day.GetMonth() + 1, day.GetDay());
        CLogFileTmp tmp;
        if (tmp.Open(name) != CLogFile::OpenOk) {
            std::fprintf(stderr, "cannot create %s\n", static_cast<const char*>(name.GetFullPath().utf8_str()));
            return false;
        }
        for (int f = 0; f < FramesPerDay; ++f) {
            const int s = f * 10;
            for (int iDev = 0; iDev < AnzDev; ++iDev) {
                values[iDev].m_Analog[iDev].m_Wert = 200 + f % 300;  // a changing temperature
                values[iDev].m_Analog[22].m_Wert += 1;                // a running energy meter
                values[iDev].m_Digital[iDev % 13].m_Wert = (f / 360 + iDev) % 2 == 0;
            }
            if (!tmp.GetLogFile().WriteDataFrame(TUhrzeit(s / 3600, s / 60 % 60, s % 60), values, &info, f > 0)) {
                std::fprintf(stderr, "write error\n");
                return false;
            }
        }
        if (!tmp.Commit()) {
            std::fprintf(stderr, "commit failed\n");
            return false;
        }
        frames += FramesPerDay;
        bytes += name.GetFileSize().value_or(0);
    }
    return true;
}

// What the benchmarks share: their clock and the day files' data of eight large
// devices logged every 10 seconds.
#pragma once

#include "benchclock.h"
#include "einheit.h"
#include "messwerte.h"

#include <wx/string.h>

#include <cstdlib>
#include <cstring>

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

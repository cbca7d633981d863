// What a logger says about the devices whose values it delivered: the part the day
// log files need to describe their layout. Read-outs build one block per source of
// time points; every time point built on a block has one entry's worth of values per
// device.
#pragma once

#include <wx/string.h>
#include <vector>

struct TLoggedDevInfo {
    int m_DevID = -1;                     // device type code; -1 when the logger names none we know
    std::vector<wxString> m_BezAnalog;    // names of the analog values (may be empty texts)
    std::vector<wxString> m_BezDigital;   // names of the digital values

    TLoggedDevInfo() = default;
    // A device with nAna and nDig unnamed values.
    TLoggedDevInfo(int devId, int nAna, int nDig)
        : m_DevID(devId), m_BezAnalog(nAna > 0 ? nAna : 0), m_BezDigital(nDig > 0 ? nDig : 0) {}

    // The numbers of names are the numbers of values.
    int AnzAnalog() const { return static_cast<int>(m_BezAnalog.size()); }
    int AnzDigital() const { return static_cast<int>(m_BezDigital.size()); }
};

// One entry per device, in the device order of every time point built on it.
using TLoggedDevInfoBlock = std::vector<TLoggedDevInfo>;

#include "lgrsearch.h"

#include "commsettings.h"
#include "comport.h"
#include "logger.h"
#include "serialport.h"

#include <algorithm>
#include <set>

std::vector<int> ListSerialPortCandidates()
{
    // Only ports that name a device: opening hundreds of names that do not exist
    // would be wasted work.
    std::set<int> ports;
    for (const auto& entry : GetCommSettings().m_ComPortMap)
        if (entry.first >= 1 && entry.first <= CLoggerSearch::MaxPorts && !entry.second.empty())
            ports.insert(entry.first - 1);
    const int byId = static_cast<int>(ListSerialDevices().size());
    for (int n = 1; n <= std::min(byId, CLoggerSearch::MaxPorts); ++n)
        ports.insert(n - 1);
    return std::vector<int>(ports.begin(), ports.end());
}

std::vector<int> CLoggerSearch::PresentPorts(const std::vector<int>& candidates)
{
    std::vector<int> present;
    for (int port : candidates) {
        CSerialPort serial;
        if (serial.Open(CComPort::GetComDevName(port), CComPort::Baud, "8N1") == 0) {
            serial.Close();
            present.push_back(port);
        }
    }
    return present;
}

std::vector<CLoggerSearch::TFound> CLoggerSearch::Probe(const std::vector<int>& ports, const TProgress& progress)
{
    std::vector<TFound> found;
    const int anz = static_cast<int>(ports.size());
    for (int i = 0; i < anz; ++i) {
        if (progress)
            progress(i, anz, ports[i]);
        CComPort ch(ports[i]);
        if (!ch.Open())
            continue;
        int typ = -1;
        if (CLogger::DetectType(ch, typ) && typ != -1)
            found.push_back({ports[i], typ});
        ch.Close();
    }
    return found;
}

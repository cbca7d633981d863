/*
 * Finds loggers on the serial ports in three stages that a caller runs in turn: the candidate port
 * indices from the port table, those that actually open, and those where a logger answers the type
 * query. PresentPorts only opens and closes each port with the logger's device name, baud rate and
 * 8N1. Probe opens a CComPort per port, asks CLogger::DetectType and closes it again before moving
 * on. It reports progress before each port and each find as soon as it is made.
 */
#include "lgrsearch.h"

#include "comport.h"
#include "logger.h"
#include "serialport.h"

std::vector<int> ListSerialPortCandidates()
{
    std::vector<int> ports;
    for (int number : TSerialPortTable().Numbers(CLoggerSearch::MaxPorts))
        ports.push_back(number - 1);
    return ports;
}

std::vector<int> CLoggerSearch::PresentPorts(const std::vector<int>& candidates)
{
    std::vector<int> present;
    for (int port : candidates) {
        CSerialPort serial;
        // Open reports success as 0; any other result leaves the port out.
        if (serial.Open(CComPort::GetComDevName(port), CComPort::Baud, "8N1") == 0) {
            serial.Close();
            present.push_back(port);
        }
    }
    return present;
}

std::vector<CLoggerSearch::TFound> CLoggerSearch::Probe(const std::vector<int>& ports, const TProgress& progress,
                                                         const TOnFound& onFound)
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
        // DetectType also returns true for an answer of a kind the program does not know, with
        // type -1, so both tests are needed to keep only known kinds.
        const bool answered = CLogger::DetectType(ch, typ) && typ != -1;
        // Closed before onFound runs, so the callback never sees this port held open.
        ch.Close();
        if (answered) {
            found.push_back({ports[i], typ});
            if (onFound)
                onFound(found.back());
        }
    }
    return found;
}

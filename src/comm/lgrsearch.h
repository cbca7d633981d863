// The search for Grebe and Stork loggers on the serial ports of this machine.
#pragma once

#include <functional>
#include <vector>

// Port indices (0 is COM1) that the search may probe: every port number that names a
// device (see TSerialPortTable, which numbers the devices new to the settings), each
// device once; ascending, below MaxPorts. Nothing is opened.
std::vector<int> ListSerialPortCandidates();

class CLoggerSearch {
public:
    static constexpr int MaxPorts = 256;

    struct TFound {
        int m_Port;   // port index
        int m_Typ;    // logger type code
    };
    // Before port number i (0-based) of anz is probed.
    using TProgress = std::function<void(int i, int anz, int port)>;
    // A logger has answered, before the next port is probed.
    using TOnFound = std::function<void(const TFound& found)>;

    // The candidates that open as serial ports (each closed again at once). The opens
    // do not block; an absent device and one without a serial line behind it (a ttyS
    // without a UART) do not open.
    static std::vector<int> PresentPorts(const std::vector<int>& candidates);
    // Probes each port as the serial channel opens it and asks which logger answers,
    // each within the exchange's time-outs; the ports where a known kind answered, in
    // the order given, each also told to onFound as soon as it answered.
    static std::vector<TFound> Probe(const std::vector<int>& ports, const TProgress& progress,
                                     const TOnFound& onFound = nullptr);
};

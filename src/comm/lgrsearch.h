// The search for Grebe and Stork loggers on the serial ports of this machine.
#pragma once

#include <functional>
#include <vector>

// Port indices (0 is COM1) that the search may probe: those the settings map to a
// device, then those of the stable names under /dev/serial/by-id; ascending, below
// MaxPorts. Nothing is opened.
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

    // The candidates that open (each closed again at once).
    static std::vector<int> PresentPorts(const std::vector<int>& candidates);
    // Probes each port as the serial channel opens it and asks which logger answers;
    // the ports where a known kind answered, in the order given.
    static std::vector<TFound> Probe(const std::vector<int>& ports, const TProgress& progress);
};

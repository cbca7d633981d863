// The logger simulator (tools/loggersim) as a test peer: it runs a scenario and is
// reached as the serial port COM1 (its pseudo-terminal) and, for a Stork, over TCP.
#pragma once

#include "commsettings.h"
#include "interface.h"
#include "messwerte.h"
#include "peerprocess.h"
#include "setupdata.h"
#include "testfiles.h"

#include <memory>
#include <string>
#include <vector>

class CDevList;

class TLoggerSim {
public:
    static constexpr int ComIndex = 0;

    // scenario: the lines of the scenario file.
    explicit TLoggerSim(const std::string& scenario);
    ~TLoggerSim();

    bool IsReady() const { return !m_Pty.empty(); }
    int Port() const { return m_Port; }
    // A closed channel to the simulator: the serial port or a TCP connection.
    std::unique_ptr<CInterface> Channel(bool tcp) const;
    // The requests and events so far ("pty AA", "tcp1 open", ...), once there are at
    // least minLines of them or a second has passed.
    std::vector<std::string> Log(std::size_t minLines = 0) const;
    // The logged requests whose bytes begin with prefix (e.g. "AC"), without their tag.
    std::vector<std::string> Requests(const std::string& prefix) const;
    // A setup of logger kind typ that reaches the simulator over its serial port or TCP.
    TSetupData Setup(int typ, bool tcp) const;

private:
    TTempDir m_Dir;
    std::unique_ptr<TPeerProcess> m_pProcess;
    std::string m_Pty;
    int m_Port = 0;
    std::unique_ptr<TCommSettingsScope> m_pScope;
};

// A simulator and an open channel to it.
struct TSimLink {
    explicit TSimLink(const std::string& scenario, bool tcp = false);
    TLoggerSim sim;
    std::unique_ptr<CInterface> ch;
};

// Scenario lines that give device n (1-based) a Finch's values: FinchValues(i) in record i.
std::string FinchRules(int n = 1);
TMesswerte FinchValues(int i);
// "unit:value ... | 0 1 ..." for comparisons that show what differs.
std::string ValuesText(const TMesswerte& m);

// The devices of a setup with these type codes.
std::unique_ptr<CDevList> DevicesOf(const std::vector<int>& types);

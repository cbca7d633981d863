/*
 * Runs the logger simulator program as a child process, for tests that talk to it over a serial
 * pseudo-terminal or TCP. The constructor writes the scenario, starts the program and reads its
 * pty path and port from the ready line. It then maps the serial index to that pty in scoped comm
 * settings. The simulator appends each request to requests.log, which Log and Requests read back.
 * The free helpers build the Finch scenario lines, the matching expected values, device lists and
 * readable value dumps.
 */
#include "loggersim.h"

#include "comport.h"
#include "lgrgrebe.h"
#include "devlist.h"
#include "setupdata.h"
#include "tcpport.h"

#include <gtest/gtest.h>
#include <wx/utils.h>

#include <sstream>

TLoggerSim::TLoggerSim(const std::string& scenario)
{
    const wxString file = m_Dir.File("scenario.txt");
    WriteBytes(file, std::vector<uint8_t>(scenario.begin(), scenario.end()));
    // The program gets two paths: the scenario to run and the log it should append requests to.
    m_pProcess = TPeerProcess::Program(DABREL_LOGGERSIM, {file.utf8_string(), m_Dir.File("requests.log").utf8_string()});
    std::istringstream ready(m_pProcess->WaitReady());
    // The ready line is expected as "pty port"; if it is missing, m_Pty stays empty and IsReady
    // reports false.
    ready >> m_Pty >> m_Port;
    EXPECT_FALSE(m_Pty.empty()) << "the logger simulator did not start";
    TCommSettings settings = GetCommSettings();
    // The map's key is one above the index that Channel passes to CComPort.
    settings.m_ComPortMap[ComIndex + 1] = wxString::FromUTF8(m_Pty);
    settings.m_SerialDevRoot.clear();  // no port but the mapped ones
    // The scope holds the changed settings for the life of this object.
    m_pScope = std::make_unique<TCommSettingsScope>(settings);
}

TLoggerSim::~TLoggerSim() = default;

std::unique_ptr<CInterface> TLoggerSim::Channel(bool tcp) const
{
    if (tcp)
        return std::make_unique<CTcpPort>("127.0.0.1", m_Port);
    return std::make_unique<CComPort>(ComIndex);
}

std::vector<std::string> TLoggerSim::Log(std::size_t minLines) const
{
    std::vector<std::string> lines;
    // The simulator may still be writing the line of a request that needs no reply.
    for (int wait = 0; wait <= 100; ++wait) {
        const std::vector<uint8_t> bytes = ReadBytes(m_Dir.File("requests.log"));
        std::istringstream in(std::string(bytes.begin(), bytes.end()));
        lines.clear();
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        if (lines.size() >= minLines)
            break;
        wxMilliSleep(10);
    }
    return lines;
}

std::vector<std::string> TLoggerSim::Requests(const std::string& prefix) const
{
    std::vector<std::string> found;
    for (const std::string& line : Log()) {
        // Drops the tag before the first space. A line without a space gives npos + 1 = 0, so it
        // is kept whole.
        const std::string bytes = line.substr(line.find(' ') + 1);
        // rfind from position 0 is a prefix test.
        if (bytes.rfind(prefix, 0) == 0)
            found.push_back(bytes);
    }
    return found;
}

TSetupData TLoggerSim::Setup(int typ, bool tcp) const
{
    TSetupData setup;
    setup.SetLogger(typ);
    if (tcp) {
        setup.SetInterface(TSetupData::ifEthernet);
        setup.SetIP("127.0.0.1");
        setup.SetPort(m_Port);
    } else {
        setup.SetInterface(TSetupData::ifSeriell);
        setup.SetUsbCom(ComIndex);
    }
    return setup;
}

bool TLoggerSim::IsMemoryEmpty() const
{
    std::unique_ptr<CInterface> ch = Channel(false);
    EXPECT_TRUE(ch->Open());
    CLogger::TLoggingInfo info;
    int counter = 0, start = 0, end = 0, wait = 0;
    // EXPECT rather than ASSERT, so a failed read still returns a result; the memory counts as
    // empty only when both start and end addresses are LgrAddrNone.
    EXPECT_TRUE(CLgrBaseGrebeStork::ReadHeader(*ch, info, counter, start, end, wait));
    return start == LgrAddrNone && end == LgrAddrNone;
}

// sim is declared before ch, so the simulator is running and mapped before Channel is called.
TSimLink::TSimLink(const std::string& scenario, bool tcp) : sim(scenario), ch(sim.Channel(tcp))
{
    EXPECT_TRUE(ch->Open());
}

std::string FinchRules(int n)
{
    const std::string dev = "dev" + std::to_string(n);
    // The rules match FinchValues: in record 101 the first value is 200 + 101 % 100 = 201 and the
    // digital value is on (odd index).
    return dev + ".ana = 9:200+1%100 9:-50 9:3000\n" + dev + ".dig = t\n";
}

TMesswerte FinchValues(int i)
{
    TMesswerte m(3, 1);
    m.m_Analog[0] = TMesswAnalog(TEinheit(9), 200 + i % 100);
    m.m_Analog[1] = TMesswAnalog(TEinheit(9), -50);
    m.m_Analog[2] = TMesswAnalog(TEinheit(9), 3000);
    m.m_Digital[0] = TMesswDigital(1, i % 2 == 1);
    return m;
}

std::unique_ptr<CDevList> DevicesOf(const std::vector<int>& types)
{
    TSetupData setup;
    setup.SetAnzDev(static_cast<int>(types.size()));
    for (std::size_t i = 0; i < types.size(); ++i)
        setup.SetDevID(static_cast<int>(i), types[i]);
    return std::make_unique<CDevList>(setup);
}

std::string ValuesText(const TMesswerte& m)
{
    std::string text;
    for (const TMesswAnalog& a : m.m_Analog)
        text += std::to_string(a.m_Einheit.GetCode()) + ":" + std::to_string(a.m_Wert) + " ";
    text += "|";
    for (const TMesswDigital& d : m.m_Digital)
        text += d.m_Wert ? " 1" : " 0";
    return text;
}

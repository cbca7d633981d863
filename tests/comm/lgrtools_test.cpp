// The logic behind the logger dialogs and commands, against the logger simulator, the
// Raven simulator and byte peers: information, search, the Stork's settings, the
// web-interface address and clearing.
#include "commsettings.h"
#include "commtest.h"
#include "lgrcommands.h"
#include "lgrinfo.h"
#include "lgrsearch.h"
#include "lgrstorkcfg.h"
#include "loggersim.h"
#include "ravensim.h"
#include "scriptedinteraction.h"
#include "setupdata.h"
#include "testfiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>
#include <wx/filename.h>

namespace {

// Fixture for the tests below. m_Ui records every message and busy indicator the code under test
// raises. m_Scope is built from m_Ui and is declared after it, so C++ builds it after m_Ui and
// destroys it before m_Ui.
class LgrTools : public ::testing::Test {
protected:
    CScriptedInteraction m_Ui;
    // Only m_Ui is reassigned in the loops below, never this scope, so the scope keeps pointing at
    // the same object for the whole test.
    TInteractionScope m_Scope{m_Ui};
};

} // namespace

// Three loggers are read with no dialogs or busy indicator attached. Each must report its type
// number, model name and both version strings.
TEST_F(LgrTools, InfoOfStorkGrebeAndRaven)
{
    {
        TLoggerSim sim("logger = stork\nfirmware = 215\nbootsector = 103\n");
        TLoggerInfo info;
        ASSERT_TRUE(ReadLoggerInfo(sim.Setup(TSetupData::lgrStork, true), info, nullptr, nullptr));
        EXPECT_EQ(info.m_Typ, 163);
        EXPECT_EQ(info.m_Name, "Stork");
        EXPECT_EQ(info.m_Firmware, "2.15");
        EXPECT_EQ(info.m_Bootsektor, "1.03");
        // The setup's kind does not matter for the information: a Grebe setup on a Stork.
        ASSERT_TRUE(ReadLoggerInfo(sim.Setup(TSetupData::lgrGrebe, false), info, nullptr, nullptr));
        EXPECT_EQ(info.m_Typ, 163);
    }
    {
        TLoggerSim sim("logger = grebe\nfirmware = 23\nbootsector = 18\n");
        TLoggerInfo info;
        ASSERT_TRUE(ReadLoggerInfo(sim.Setup(TSetupData::lgrGrebe, false), info, nullptr, nullptr));
        EXPECT_EQ(info.m_Typ, 168);
        EXPECT_EQ(info.m_Name, "Grebe");
        EXPECT_EQ(info.m_Firmware, "2.3");
        EXPECT_EQ(info.m_Bootsektor, "1.2");
    }
    {
        // The Raven's firmware and version2 strings arrive as text and must come out unchanged as
        // m_Firmware and m_Bootsektor.
        const TRavenScenario scenario(R"({"firmware": "2.10", "version2": "1.03", "devices": []})");
        TRavenDevice device(scenario);
        TLoggerInfo info;
        ASSERT_TRUE(ReadLoggerInfo(device.Setup(), info, nullptr, nullptr));
        EXPECT_EQ(info.m_Typ, 164);
        EXPECT_EQ(info.m_Name, "Raven");
        EXPECT_EQ(info.m_Firmware, "2.10");
        EXPECT_EQ(info.m_Bootsektor, "1.03");
    }
    // Successful reads show no message, and every busy indicator they opened has been closed
    // again.
    EXPECT_TRUE(m_Ui.Shown().empty());
    EXPECT_EQ(m_Ui.BusyDepth(), 0);
}

// Each way a read can fail must show exactly one message, with its own number, and must leave
// m_Typ at -1.
TEST_F(LgrTools, InfoFailuresEachGiveOneMessage)
{
    struct TCase {
        const char* scenario;   // nullptr: a port that answers nothing; "": no port at all
        int message;
    } cases[] = {
        {"", 53},
        {nullptr, 54},
        {"logger = stork\ntypebyte = A4\ntcp = 0\n", 55},
        {"logger = stork\nfault = X29 drop all\ntcp = 0\n", 56},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.message);
        // Both holders live inside the loop body, so each case's simulator or peer is destroyed
        // before the next case builds its own.
        std::unique_ptr<TLoggerSim> sim;
        std::unique_ptr<TPtyPeer> silent;
        TSetupData setup;
        setup.SetInterface(TSetupData::ifSeriell);
        // The simulator and peer appear under this index, so a setup pointing here talks to
        // whichever one the case created.
        setup.SetUsbCom(TLoggerSim::ComIndex);
        // A null scenario gives a peer with no scripted replies. A non-empty one gives a
        // simulator. An empty one moves the setup to index 200, where the case table says there is
        // no port.
        if (!c.scenario)
            silent = std::make_unique<TPtyPeer>(std::vector<std::string>{});
        else if (*c.scenario)
            sim = std::make_unique<TLoggerSim>(c.scenario);
        else
            setup.SetUsbCom(200);
        // Resetting m_Ui here means ShownNumbers holds only this case's message.
        m_Ui = CScriptedInteraction();
        TLoggerInfo info;
        EXPECT_FALSE(ReadLoggerInfo(setup, info, nullptr, nullptr));
        EXPECT_EQ(m_Ui.ShownNumbers(), std::vector<int>{c.message});
        EXPECT_EQ(info.m_Typ, -1);
        EXPECT_EQ(m_Ui.BusyDepth(), 0);
    }
}

TEST_F(LgrTools, SearchFindsTheSimulatorAmongThePorts)
{
    // Each TLoggerSim or TPtyPeer puts its own device at key 1 of the port map. The path is
    // therefore copied right after each one is built, before the next overwrites it.
    TLoggerSim stork("logger = stork\ntcp = 0\n");
    const wxString storkDevice = GetCommSettings().m_ComPortMap.at(1);
    TPtyPeer silent({});
    const wxString silentDevice = GetCommSettings().m_ComPortMap.at(1);
    TCommSettings settings = GetCommSettings();
    // The map is rebuilt by hand. Search indices are one below the keys: indices 2, 4 and 8 stand
    // for keys 3, 5 and 9.
    settings.m_ComPortMap.clear();
    settings.m_ComPortMap[3] = silentDevice;
    settings.m_ComPortMap[5] = storkDevice;
    settings.m_ComPortMap[9] = "/dev/dabrel-no-such-port";
    TCommSettingsScope scope(settings);

    const std::vector<int> candidates = ListSerialPortCandidates();
    for (int port : {2, 4, 8})
        EXPECT_NE(std::find(candidates.begin(), candidates.end(), port), candidates.end()) << port;
    EXPECT_TRUE(std::is_sorted(candidates.begin(), candidates.end()));

    // Index 8 is dropped because the device behind key 9 does not exist. The silent peer stays,
    // since presence does not need an answer.
    const std::vector<int> present = CLoggerSearch::PresentPorts({2, 4, 8});
    EXPECT_EQ(present, (std::vector<int>{2, 4}));
    std::vector<int> progress;
    // The callback gets a zero-based ordinal, the number of ports and the port. Encoding
    // i*100+port gives 0*100+2 = 2 and then 1*100+4 = 104.
    const auto found = CLoggerSearch::Probe(present, [&](int i, int anz, int port) {
        EXPECT_EQ(anz, 2);
        progress.push_back(i * 100 + port);
    });
    EXPECT_EQ(progress, (std::vector<int>{2, 104}));
    // Only the Stork answers, so one result is found, at index 4 with type 163. The silent peer
    // adds nothing.
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].m_Port, 4);
    EXPECT_EQ(found[0].m_Typ, 163);
}

// The search over a folder standing in for /dev: the by-id name and the device name of
// one logger are one port; 31 ttyS* that are no serial ports, a FIFO and a ttyS
// without a UART cost nothing; the loggers behind a USB adapter and a cdc-acm device,
// whose drivers answer TIOCGSERIAL with port type 0, are found; each logger is told as
// soon as it answered, before the next port is probed.
TEST_F(LgrTools, SearchProbesTheSerialDevicesOfTheDeviceFolderOnce)
{
    TLoggerSim stork("logger = stork\ntcp = 0\n");
    const wxString storkPty = GetCommSettings().m_ComPortMap.at(1);
    TLoggerSim grebe("logger = grebe\n");
    const wxString grebePty = GetCommSettings().m_ComPortMap.at(1);
    TPtyPeer silent({});
    TPtyPeer noUart({});
    // The fake sysfs tree names each pty as a tty with a subsystem and driver. The extra 0 on
    // ttyS32 marks the ttyS that has no UART.
    TFakeSysfs sys;
    sys.AddTty("ttyUSB0", "usb-serial", "ftdi_sio");
    sys.AddDeviceNumber(storkPty, "ttyUSB0");
    sys.AddTty("ttyACM1", "usb", "cdc_acm");
    sys.AddDeviceNumber(grebePty, "ttyACM1");
    sys.AddTty("ttyS32", "serial-base", "port", 0);
    sys.AddDeviceNumber(noUart.Device(), "ttyS32");
    // All three ptys answer TIOCGSERIAL with port type 0. Only ttyS32 is dropped for it; the two
    // adapters are kept because of their sysfs entries.
    TUartTypeAnswers answers({{storkPty, 0}, {grebePty, 0}, {noUart.Device(), 0}});
    TTempDir dev;
    ASSERT_TRUE(wxFileName::Mkdir(dev.File("serial/by-id"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    ASSERT_EQ(::symlink(storkPty.fn_str(), dev.File("ttyUSB0").fn_str()), 0);
    // The by-id link resolves to ttyUSB0, so it and the device name must count as one candidate.
    ASSERT_EQ(::symlink("../../ttyUSB0", dev.File("serial/by-id/usb-Maker_Logger-if00").fn_str()), 0);
    ASSERT_EQ(::symlink(silent.Device().fn_str(), dev.File("ttyACM0").fn_str()), 0);
    ASSERT_EQ(::symlink(grebePty.fn_str(), dev.File("ttyACM1").fn_str()), 0);
    // ttyS0 to ttyS30 are empty regular files, not devices.
    for (int i = 0; i < 31; ++i)
        WriteBytes(dev.File(wxString::Format("ttyS%d", i)), {});
    ASSERT_EQ(::mkfifo(dev.File("ttyS31").fn_str(), 0600), 0);
    ASSERT_EQ(::symlink(noUart.Device().fn_str(), dev.File("ttyS32").fn_str()), 0);
    TCommSettings settings = GetCommSettings();
    settings.m_ComPortMap.clear();
    settings.m_SerialDevRoot = dev.Path();
    settings.m_SysRoot = sys.Root();
    TCommSettingsScope scope(settings);

    // COM1 the stable name, COM2 and COM3 the adapters, COM4.. COM36 the ttyS*.
    const std::vector<int> candidates = ListSerialPortCandidates();
    ASSERT_EQ(candidates.size(), 36u);
    EXPECT_EQ(candidates.front(), 0);
    EXPECT_EQ(candidates.back(), 35);
    // Of the 36 candidates, only the stable name and the two adapters are present. All 33 ttyS
    // entries drop out: the regular files, the FIFO and ttyS32.
    const std::vector<int> present = CLoggerSearch::PresentPorts(candidates);
    EXPECT_EQ(present, (std::vector<int>{0, 1, 2}));

    std::vector<std::string> events;
    const auto found = CLoggerSearch::Probe(
        present, [&](int, int, int port) { events.push_back("probe " + std::to_string(port)); },
        [&](const CLoggerSearch::TFound& f) {
            events.push_back("found " + std::to_string(f.m_Port) + " " + std::to_string(f.m_Typ));
        });
    // The interleaving proves that the found callback fires before the next port is probed. Index
    // 1, the silent ttyACM0, is probed but reports nothing.
    EXPECT_EQ(events, (std::vector<std::string>{"probe 0", "found 0 163", "probe 1", "probe 2", "found 2 168"}));
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[1].m_Port, 2);
}

// CheckInput returns an empty string for good input and stores the parsed values into the object.
// It returns a German message naming the first bad field otherwise.
TEST_F(LgrTools, StorkSettingsInputChecks)
{
    CStorkCfg cfg;
    CStorkCfg::TInput good;
    good.m_Knoten = "12";
    good.m_IP = "10.0.0.7";
    good.m_StorkNr = "255";
    good.m_HttpPort = "0";
    // These are boundary values that are accepted. The cases below show their neighbours refused:
    // 256, 65536 and -1. For the node number, both 0 and 63 are refused.
    good.m_QvPort = "65535";
    EXPECT_EQ(cfg.CheckInput(good), "");
    EXPECT_EQ(cfg.m_Knoten, 12);
    EXPECT_EQ(cfg.m_CfgEthernet.m_IP[0], 10);
    EXPECT_EQ(cfg.m_CfgEthernet.m_IP[3], 7);
    EXPECT_EQ(cfg.m_CfgEthernet.m_QvPort, 65535);

    struct TCase {
        // A pointer to a member lets each case replace exactly one field of the otherwise good
        // input.
        wxString CStorkCfg::TInput::*field;
        const char* text;
        const char* problem;
    } cases[] = {
        {&CStorkCfg::TInput::m_Knoten, "63", "Ungültige CAN-Knotennummer."},
        {&CStorkCfg::TInput::m_Knoten, "0", "Ungültige CAN-Knotennummer."},
        {&CStorkCfg::TInput::m_Knoten, "abc", "Ungültige CAN-Knotennummer."},
        {&CStorkCfg::TInput::m_Knoten, "", "Ungültige CAN-Knotennummer."},
        {&CStorkCfg::TInput::m_IP, "192.168.0.300", "Ungültige IP-Adresse."},
        {&CStorkCfg::TInput::m_IP, "192.168.0", "Ungültige IP-Adresse."},
        {&CStorkCfg::TInput::m_StorkNr, "256", "Ungültige Stork-Nummer."},
        {&CStorkCfg::TInput::m_HttpPort, "-1", "Ungültiger HTTP-Port."},
        {&CStorkCfg::TInput::m_QvPort, "65536", "Ungültiger QV-Port."},
    };
    for (const TCase& c : cases) {
        CStorkCfg::TInput in = good;
        in.*c.field = c.text;
        // The expected texts contain umlauts as UTF-8 bytes, so they are converted with FromUTF8
        // before comparing.
        EXPECT_EQ(cfg.CheckInput(in), wxString::FromUTF8(c.problem)) << c.text;
    }
}

TEST_F(LgrTools, StorkSettingsReadAndWrite)
{
    TLoggerSim sim("logger = stork\nnode = 7\nip = 192.168.1.20\nmask = 255.255.0.0\ngateway = 192.168.1.254\n"
                   "storknr = 3\nhttpport = 8080\nqvport = 4001\n");
    const TSetupData setup = sim.Setup(TSetupData::lgrStork, true);
    CStorkCfg cfg;
    ASSERT_TRUE(cfg.Read(setup, nullptr, nullptr));
    // GetInput turns the values Read stored back into the dialog's text fields.
    CStorkCfg::TInput in = cfg.GetInput();
    EXPECT_EQ(in.m_Knoten, "7");
    EXPECT_EQ(in.m_IP, "192.168.1.20");
    EXPECT_EQ(in.m_StorkNr, "3");
    EXPECT_EQ(in.m_HttpPort, "8080");
    EXPECT_EQ(in.m_QvPort, "4001");

    // A bad field sends nothing.
    in.m_QvPort = "65536";
    // A refused field stops Write with message 63 before anything is sent. Neither request kind
    // the simulator is asked about was received.
    EXPECT_FALSE(cfg.Write(setup, in, nullptr, nullptr));
    EXPECT_EQ(m_Ui.ShownNumbers(), std::vector<int>{63});
    EXPECT_TRUE(sim.Requests("20 10 32").empty());
    EXPECT_TRUE(sim.Requests("20 10 34").empty());

    in.m_Knoten = "9";
    in.m_IP = "10.1.2.3";
    in.m_QvPort = "4002";
    ASSERT_TRUE(cfg.Write(setup, in, nullptr, nullptr));
    // Read back: mask and gateway went back as they came.
    CStorkCfg again;
    ASSERT_TRUE(again.Read(setup, nullptr, nullptr));
    EXPECT_EQ(again.m_Knoten, 9);
    EXPECT_EQ(again.GetInput().m_IP, "10.1.2.3");
    EXPECT_EQ(again.m_CfgEthernet.m_QvPort, 4002);
    EXPECT_EQ(again.m_CfgEthernet.m_Mask[1], 255);
    EXPECT_EQ(again.m_CfgEthernet.m_Mask[2], 0);
    EXPECT_EQ(again.m_CfgEthernet.m_Gateway[3], 254);
    // The successful write and read-back added no message beyond the earlier 63.
    EXPECT_EQ(m_Ui.ShownNumbers(), std::vector<int>{63});
}

// Reading Stork settings from a Grebe fails with message 60. m_Knoten keeps 62 because nothing was
// taken over.
TEST_F(LgrTools, StorkSettingsOfAGrebeAreRefused)
{
    TLoggerSim sim("logger = grebe\n");
    CStorkCfg cfg;
    EXPECT_FALSE(cfg.Read(sim.Setup(TSetupData::lgrStork, false), nullptr, nullptr));
    EXPECT_EQ(m_Ui.ShownNumbers(), std::vector<int>{60});
    EXPECT_EQ(cfg.m_Knoten, 62);
}

// In these cases, settings are editable only for a Stork, on either interface. The web interface
// opens only for a Raven over Ethernet or the web portal, never over SD card, and never for the
// SD-only Raven.
TEST(LoggerMenu, EnableRules)
{
    struct TCase {
        int logger, iface;
        bool settings, webUi;
    } cases[] = {
        {TSetupData::lgrStork, TSetupData::ifSeriell, true, false},
        {TSetupData::lgrStork, TSetupData::ifEthernet, true, false},
        {TSetupData::lgrGrebe, TSetupData::ifSeriell, false, false},
        {TSetupData::lgrRaven, TSetupData::ifEthernet, false, true},
        {TSetupData::lgrRaven, TSetupData::ifWebportal, false, true},
        {TSetupData::lgrRaven, TSetupData::ifSdCard, false, false},
        {TSetupData::lgrRavenSd, TSetupData::ifSdCard, false, false},
        {TSetupData::lgrRavenSd, TSetupData::ifEthernet, false, false},
    };
    for (const TCase& c : cases) {
        TSetupData setup;
        setup.SetLogger(c.logger);
        setup.SetInterface(c.iface);
        EXPECT_EQ(CanEditLoggerSettings(setup), c.settings) << c.logger << "/" << c.iface;
        EXPECT_EQ(CanOpenLoggerWebUI(setup), c.webUi) << c.logger << "/" << c.iface;
    }
}

// Every case passes the same string as both serial number and IP, so one table serves both
// interfaces.
TEST(LoggerMenu, WebInterfaceAddress)
{
    TCommSettings settings;
    settings.m_PortalHost = "portal.test";
    TCommSettingsScope scope(settings);
    struct TCase {
        int iface;
        const char* ipOrSerNo;
        int port;
        const char* url;   // "" for an address refused
    } cases[] = {
        {TSetupData::ifWebportal, "AbC-123", 0, "https://abc-123.portal.test/webi/index.cgi"},
        {TSetupData::ifWebportal, "evil.example/#", 0, ""},
        {TSetupData::ifWebportal, "a@b", 0, ""},
        {TSetupData::ifWebportal, "", 0, ""},
        {TSetupData::ifEthernet, "192.168.0.5", 80, "http://192.168.0.5:80"},
        {TSetupData::ifEthernet, "raven-1.local", 8080, "http://raven-1.local:8080"},
        {TSetupData::ifEthernet, "https://192.168.0.5", 443, "https://192.168.0.5:443"},
        {TSetupData::ifEthernet, "192.168.0.300", 80, ""},
        {TSetupData::ifEthernet, "evil.example/x", 80, ""},
        {TSetupData::ifEthernet, "user@evil.example", 80, ""},
        {TSetupData::ifEthernet, "host#frag", 80, ""},
        {TSetupData::ifEthernet, "https://", 443, ""},
        {TSetupData::ifEthernet, "192.168.0.5", 0, ""},
    };
    for (const TCase& c : cases) {
        TSetupData setup;
        setup.SetLogger(TSetupData::lgrRaven);
        setup.SetInterface(c.iface);
        setup.SetLgrSerNo(c.ipOrSerNo);
        setup.SetIP(c.ipOrSerNo);
        setup.SetHttpPort(c.port);
        wxString url;
        // The result is true exactly when a URL is expected. On refusal the URL is left empty.
        EXPECT_EQ(GetLoggerWebUrl(setup, url), *c.url != 0) << c.ipOrSerNo;
        EXPECT_EQ(url, c.url) << c.ipOrSerNo;
    }
}

// The confirmation is message 17 with No as the default button. Its result follows the queued
// answer.
TEST_F(LgrTools, ClearingAsksThenClearsWhicheverLoggerAnswers)
{
    m_Ui.QueueAnswer(wxNO);
    EXPECT_FALSE(ConfirmDeleteLoggerData(nullptr));
    ASSERT_EQ(m_Ui.Shown().size(), 1u);
    EXPECT_EQ(m_Ui.Shown()[0].number, 17);
    EXPECT_TRUE(m_Ui.Shown()[0].style & wxNO_DEFAULT);
    m_Ui.QueueAnswer(wxYES);
    EXPECT_TRUE(ConfirmDeleteLoggerData(nullptr));

    // A Grebe answers on the port of a Stork setup: it is cleared.
    TLoggerSim sim("logger = grebe\ndevices = 144\nrecords = 20\n");
    // The Grebe is cleared with one AF request. Shown stays at the two confirmations, so a
    // successful clear shows nothing.
    ASSERT_TRUE(DeleteLoggerData(sim.Setup(TSetupData::lgrStork, false), nullptr));
    EXPECT_EQ(sim.Requests("AF").size(), 1u);
    EXPECT_EQ(m_Ui.Shown().size(), 2u);
    EXPECT_TRUE(sim.IsMemoryEmpty());
}

// Each failure shows its own single message and closes every busy indicator. Only in case 23,
// where the AF request itself goes unanswered, was clearing ever sent.
TEST_F(LgrTools, ClearingFailures)
{
    struct TCase {
        const char* scenario;
        int message;
    } cases[] = {
        {"logger = stork\nmode = dl\ndevices = 144\nfault = 81 drop all\n", 21},
        {"logger = stork\ndevices = 144\nmodebyte = A2\n", 22},
        {"logger = stork\ndevices = 144\nfault = AF drop all\n", 23},
        {"logger = stork\ntypebyte = 55\n", 20},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.message);
        TLoggerSim sim(c.scenario);
        m_Ui = CScriptedInteraction();
        EXPECT_FALSE(DeleteLoggerData(sim.Setup(TSetupData::lgrStork, true), nullptr));
        EXPECT_EQ(m_Ui.ShownNumbers(), std::vector<int>{c.message});
        EXPECT_EQ(m_Ui.BusyDepth(), 0);
        if (c.message != 23) {
            EXPECT_TRUE(sim.Requests("AF").empty());
        }
    }
}

/*
 * Exercises the serial-port layer in three parts. The first maps a zero-based COM index to its
 * display and device names and resolves those names to device paths through the port map of the
 * comm settings. The second lists device entries in a folder. The third runs CComPort against a
 * scripted pseudo-terminal peer: exchanging bytes, read time-outs, reads ending early on hang-up,
 * stale input discarded before a write, open errors and a port held by another opener. It also
 * checks DTR/RTS at open and close through TLineLogPort, and the final CSerialPort test checks
 * rejected line settings and I/O on a closed port.
 */
#include "comport.h"

#include "commtest.h"
#include "testfiles.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <unistd.h>
#include <wx/filename.h>

namespace {

// Records the modem-line changes; pseudo-terminals have no lines to look at.
class TLineLogPort : public CSerialPort {
public:
    // The log is held by reference, so the vector must outlive the port; each change is logged
    // before the base call, so it is recorded even when the base answers LineNotSupported on a
    // pseudo-terminal.
    explicit TLineLogPort(std::vector<std::string>& log) : m_Log(log) {}
    TLineResult SetDtr(bool on) override
    {
        m_Log.push_back(on ? "DTR on" : "DTR off");
        return CSerialPort::SetDtr(on);
    }
    TLineResult SetRts(bool on) override
    {
        m_Log.push_back(on ? "RTS on" : "RTS off");
        return CSerialPort::SetRts(on);
    }
private:
    std::vector<std::string>& m_Log;
};

} // namespace

TEST(ComPortNames, DisplayAndDeviceNames)
{
    // The index is zero-based, so 0 shows as COM1; indexes 0 and 8 use the plain device name,
    // while 9 and 255 take the prefixed form.
    const struct {
        int index;
        const char* bez;
        const char* dev;
    } cases[] = {
        {0, "COM1", "com1"},
        {8, "COM9", "com9"},
        {9, "COM10", "\\\\.\\com10"},
        {255, "COM256", "\\\\.\\com256"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CComPort::GetComBez(c.index), c.bez);
        EXPECT_EQ(CComPort::GetComDevName(c.index), c.dev);
    }
}

TEST(ComPortNames, PortNumbersMapToDevices)
{
    TCommSettings settings;
    // Keys are the COM number in the name, not the index: "com3" looks up key 3, and
    // GetComDevName(11) yields the name of COM12, which looks up key 12.
    settings.m_ComPortMap[3] = "/dev/ttyUSB7";
    settings.m_ComPortMap[12] = "/dev/ttyS1";
    TCommSettingsScope scope(settings);
    EXPECT_EQ(ResolveSerialDevice("com3"), "/dev/ttyUSB7");
    EXPECT_EQ(ResolveSerialDevice("COM3"), "/dev/ttyUSB7");
    EXPECT_EQ(ResolveSerialDevice(CComPort::GetComDevName(11)), "/dev/ttyS1");
    // A path that is not a COM name passes through unchanged, while a zero number, a missing
    // number, trailing characters, another prefix or an empty string give an empty result.
    EXPECT_EQ(ResolveSerialDevice("/dev/pts/4"), "/dev/pts/4");
    for (const char* none : {"com0", "com", "comx", "com3x", "lpt1", "\\\\.\\com", ""})
        EXPECT_TRUE(ResolveSerialDevice(none).empty()) << none;
}

TEST(ComPortNames, StableNamesAreSortedByName)
{
    TTempDir dir;
    for (const char* name : {"usb-Maker_B-if00", "usb-Maker_A-if00", "pci-C"})
        WriteBytes(dir.File(name), {});
    // Full paths come back sorted by name, so "pci-C" comes before both "usb-" entries, and a
    // folder that does not exist gives an empty list rather than an error.
    const wxArrayString devices = ListSerialDevices(dir.Path());
    ASSERT_EQ(devices.size(), 3u);
    EXPECT_EQ(devices[0], dir.File("pci-C"));
    EXPECT_EQ(devices[1], dir.File("usb-Maker_A-if00"));
    EXPECT_EQ(devices[2], dir.File("usb-Maker_B-if00"));
    EXPECT_TRUE(ListSerialDevices(dir.File("missing")).empty());
}

TEST(ComPort, ExchangesBinaryBytesWithThePeer)
{
    // The peer waits for 8 bytes and then answers with 8; ExpectExchange writes the first hex
    // string, including control bytes and 0xff, and expects the second back unchanged.
    TPtyPeer peer({"expect:8", "send:201018000000004a"});
    CComPort port(TPtyPeer::Index);
    ASSERT_TRUE(port.Open()) << port.GetErrTxt();
    ExpectExchange(port, peer.Process(), "000d0a11137f80ff", "201018000000004a");
    EXPECT_EQ(port.GetAnzTries(), 3);
}

TEST(ComPort, ReadWaitsByLengthAndReturnsWhatCame)
{
    // A silent peer: the whole time-out runs (0.1 ms a byte plus 500 ms).
    TPtyPeer silent({});
    CComPort port(TPtyPeer::Index);
    ASSERT_TRUE(port.Open());
    // With the stated formula, 18 bytes gives about 502 ms and 5000 bytes gives 1000 ms; 5 ms
    // below and 700 ms above the expected time allow for timer and scheduler slack.
    for (int n : {18, 5000}) {
        unsigned char buffer[5000];
        TStopwatch watch;
        EXPECT_EQ(port.Read(buffer, n), 0);
        EXPECT_GE(watch.Ms(), CComPort::ReadTimeoutMs(n) - 5) << n;
        EXPECT_LT(watch.Ms(), CComPort::ReadTimeoutMs(n) + 700) << n;
    }
}

TEST(ComPort, PeerHangingUpMidReplyEndsTheReadEarly)
{
    // The peer reads one byte, sends three, waits 100 ms and hangs up, so Read must return the 3
    // bytes well under the 100-byte time-out of 510 ms, that is before 310 ms.
    TPtyPeer peer({"expect:1", "send:414243", "sleep:100", "close"});
    CComPort port(TPtyPeer::Index);
    ASSERT_TRUE(port.Open());
    const unsigned char request = 0x18;
    ASSERT_EQ(port.Write(&request, 1), 1);
    unsigned char reply[100];
    TStopwatch watch;
    EXPECT_EQ(port.Read(reply, 100), 3);
    EXPECT_EQ(Hex(reply, 3), "414243");
    EXPECT_LT(watch.Ms(), CComPort::ReadTimeoutMs(100) - 200);
}

TEST(ComPort, WriteThrowsAwayALateReplyFirst)
{
    TPtyPeer peer(LateReplyScript());
    CComPort port(TPtyPeer::Index);
    ASSERT_TRUE(port.Open());
    ExpectLateReplyDropped(port);
}

TEST(ComPort, WriteIsNotHeldByADeviceThatKeepsSending)
{
    // The 100 ms sleep lets the peer's stream pile up before the write, so the write must bound
    // its discarding of the input that keeps arriving.
    TPtyPeer peer({"stream:55aa55aa:8000"});
    CComPort port(TPtyPeer::Index);
    ASSERT_TRUE(port.Open());
    wxMilliSleep(100);
    // Only the first three bytes are given, and aggregate initialisation zeroes the other five.
    const unsigned char request[8] = {0x20, 0x10, 0x18};
    TStopwatch watch;
    EXPECT_EQ(port.Write(request, 8), 8);
    EXPECT_LT(watch.Ms(), CComPort::DiscardMaxMs + CComPort::WriteTimeoutMs + 500);
}

TEST(ComPort, OpenFailuresGiveTheirTexts)
{
    TTempDir dir;
    // A regular file opens at the file level but fails as a terminal, which gives the ENOTTY line
    // of the error text.
    WriteBytes(dir.File("not-a-tty"), {1, 2, 3});
    const wxString head = "Fehler beim Öffnen der Schnittstelle.\n";
    const struct {
        wxString device; // empty: no device for the port
        wxString line;
    } cases[] = {
        {"", "Schnittstelle nicht vorhanden."},
        {dir.File("missing"), "Schnittstelle nicht vorhanden."},
        {dir.File("not-a-tty"), wxString::Format("Allgemeine Fehlernummer: %d", ENOTTY)},
    };
    for (const auto& c : cases) {
        TCommSettings settings;
        if (!c.device.empty())
            settings.m_ComPortMap[5] = c.device;
        TCommSettingsScope scope(settings);
        // Index 4 is COM5, so it resolves through map key 5; with no entry, the port is reported
        // missing just as for a path that does not exist.
        CComPort port(4);
        EXPECT_FALSE(port.Open()) << c.device;
        EXPECT_EQ(port.GetErrTxt(), head + c.line) << c.device;
    }
}

TEST(ComPort, PortHeldByAnotherOpenerIsRefused)
{
    TPtyPeer peer({});
    CSerialPort other;
    // CSerialPort::Open returns 0 on success.
    ASSERT_EQ(other.Open(peer.Device(), 115200), 0);
    CComPort port(TPtyPeer::Index);
    EXPECT_FALSE(port.Open());
    EXPECT_EQ(port.GetErrTxt(),
              "Fehler beim Öffnen der Schnittstelle.\nZugriff verweigert. Möglicherweise wird "
              "die Schnittstelle derzeit von einer anderen Anwendung verwendet.");
    // Once the other opener closes, the same CComPort object opens, so the refusal lasted only
    // while the device was held.
    other.Close();
    EXPECT_TRUE(port.Open()) << port.GetErrTxt();
}

TEST(ComPort, ModemLinesAtOpenAndClose)
{
    TPtyPeer peer({});
    std::vector<std::string> log;
    {
        // The port owns the logging serial port, and the log is declared outside the block so it
        // can be read after the port is destroyed.
        CComPort port(TPtyPeer::Index, std::make_unique<TLineLogPort>(log));
        port.Close(); // never opened: nothing happens
        EXPECT_TRUE(log.empty());
        TStopwatch watch;
        ASSERT_TRUE(port.Open());
        // Open waits at least OpenSettleMs after setting the lines.
        EXPECT_GE(watch.Ms(), CComPort::OpenSettleMs - 5);
        EXPECT_EQ(log, (std::vector<std::string>{"DTR on", "RTS off"}));
        log.clear();
        port.Close();
        EXPECT_EQ(log, (std::vector<std::string>{"DTR off", "RTS on"}));
        // A second Close on an already closed port does not touch the lines, which leaves the log
        // at two entries.
        port.Close();
        EXPECT_EQ(log.size(), 2u);
        ASSERT_TRUE(port.Open()); // again on the same object
        log.clear();
    }
    // Deleting the open channel closed it: the lines were set and the port is free.
    EXPECT_EQ(log, (std::vector<std::string>{"DTR off", "RTS on"}));
    CSerialPort next;
    // A fresh opener succeeds only if destroying the open CComPort released the device.
    EXPECT_EQ(next.Open(peer.Device(), 115200), 0);
}

TEST(SerialPort, RejectsUnknownLineSettings)
{
    TPtyPeer peer({});
    CSerialPort port;
    // 12345 is not a supported baud rate, so Open returns a negative value and GetLastError gives
    // EINVAL; the framing "8X1" is refused too, while "7E2" is accepted.
    EXPECT_LT(port.Open(peer.Device(), 12345), 0);
    EXPECT_EQ(port.GetLastError(), EINVAL);
    EXPECT_LT(port.Open(peer.Device(), 9600, "8X1"), 0);
    EXPECT_EQ(port.Open(peer.Device(), 9600, "7E2"), 0);
    EXPECT_EQ(port.SetDtr(true), CSerialPort::LineNotSupported); // a pseudo-terminal
    port.Close();
    unsigned char b;
    // After Close, both Read and Write return -1.
    EXPECT_EQ(port.Read(&b, 1, 10), -1);
    EXPECT_EQ(port.Write(&b, 1, 10), -1);
}

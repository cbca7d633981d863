// The serial-port layer: a POSIX terminal device opened raw and exclusively, with
// time-outs in milliseconds.
//
// Port names: the program names its ports "com<n>" (also "\\.\com<n>"), n from 1.
// Port n is the device that the settings map to n (TCommSettings::m_ComPortMap). A
// serial device the map does not reach yet gets the lowest number the map leaves free
// and keeps it there: in the settings in use and in the settings file they were loaded
// from. So the numbers of the devices present never move when an adapter comes or
// goes, and the number of an absent device names no other one. Adapters are kept by
// their names in /dev/serial/by-id, which stay the same for an adapter whatever order
// the system found the devices in (TSerialPortTable). A name beginning with '/' is
// taken as the device path itself.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

#include <functional>
#include <map>
#include <sys/types.h>
#include <vector>

// The folder of the stable serial device names.
extern const char* const SerialByIdDir;
// Paths of the entries of dir, sorted by name (empty when dir does not exist).
wxArrayString ListSerialDevices(const wxString& dir = SerialByIdDir);

// A terminal device as the kernel shows it in sysfs: its name ("ttyUSB0"), the driver
// and the bus of the device behind it (empty when not shown), and the port type of a
// serial-core port (its "type" entry; -1 when there is none).
struct TTtyKind {
    wxString m_Name;
    wxString m_Driver;
    wxString m_Bus;
    int m_UartType = -1;
};

// The kind of the terminal device name, from <sysRoot>/class/tty/<name>.
TTtyKind ReadTtyKind(const wxString& sysRoot, const wxString& name);
// The kind of the device with the number rdev, from <sysRoot>/dev/char/<major>:<minor>;
// named fallbackName when the kernel shows no such device (pseudo-terminals).
TTtyKind ReadTtyKindOf(const wxString& sysRoot, dev_t rdev, const wxString& fallbackName);

// Whether a TIOCGSERIAL port type PORT_UNKNOWN says that no chip stands behind the
// device. It does for the serial core's UART ports (the 8250 family's ttyS*, which the
// system lists whether or not a UART answers there); the usb-serial and cdc-acm
// drivers leave the type 0 on adapters that work.
bool UnknownUartTypeMeansNoPort(const TTtyKind& kind);
// A port that the system lists without a chip behind it: it cannot carry a byte.
bool IsPortWithoutUart(const TTtyKind& kind);

// The kernel's TIOCGSERIAL answer for an open device: true and the port type, false
// when the device has none (pseudo-terminals). Tests let a pseudo-terminal answer as a
// driver does, for as long as the scope lives.
using TUartTypeQuery = std::function<bool(int fd, int& type)>;
class TUartTypeQueryScope {
public:
    explicit TUartTypeQueryScope(TUartTypeQuery query);
    ~TUartTypeQueryScope();
    TUartTypeQueryScope(const TUartTypeQueryScope&) = delete;
    TUartTypeQueryScope& operator=(const TUartTypeQueryScope&) = delete;
private:
    TUartTypeQuery m_Prev;
};

// The port numbers of the serial devices: those the map holds, each with its device
// whether present or not; then every serial device of <devRoot> that no entry reaches
// (compared by the paths they resolve to) on the lowest free number: the names of
// <devRoot>/serial/by-id (sorted), then <devRoot>/ttyUSB*, ttyACM* and ttyS* (in this
// order, by their number). A ttyS* that the kernel shows without a UART (under
// sysRoot) gets no number. Nothing is opened.
class TSerialPortTable {
public:
    // The table of the settings in use. The numbers it gives to new devices are added
    // to those settings and to the settings file they came from (m_PortNumbersFile).
    TSerialPortTable();
    // An empty devRoot gives the map only.
    TSerialPortTable(const wxString& devRoot, const std::map<int, wxString>& map,
                     const wxString& sysRoot = wxString());

    // Device path of port number n; empty when there is none.
    wxString Device(int number) const;
    // The numbers 1 to maxNumber that name a device, ascending, each device once (a
    // device reached by two names keeps its lowest number).
    std::vector<int> Numbers(int maxNumber) const;
    // The numbers given here to devices that the map did not reach.
    const std::map<int, wxString>& Added() const { return m_Added; }

private:
    std::map<int, wxString> m_Ports;
    std::map<int, wxString> m_Added;
};

// The path a device name resolves to (links followed); the name itself when it
// cannot be resolved.
wxString ResolvedDevicePath(const wxString& path);

// Device path of port number n (1 for COM1); empty when there is none.
wxString GetComPortDevice(int number);
// Device path for a port name as above; empty when it names no device.
wxString ResolveSerialDevice(const wxString& name);

class CSerialPort {
public:
    enum TFlowControl { NoFlowControl };
    // Result of a modem-line change.
    enum TLineResult { LineOk = 0, LineNotSupported = 1, LineError = -1 };

    CSerialPort() = default;
    virtual ~CSerialPort();
    CSerialPort(const CSerialPort&) = delete;
    CSerialPort& operator=(const CSerialPort&) = delete;

    // Opens name (see above) with the baud rate and a protocol text such as "8N1"
    // (data bits 5-8, parity N/E/O, stop bits 1 or 2). Nobody else can open the port
    // while it is open here. 0 on success; -1 on failure, GetLastError then gives the
    // system's error code. An open port is closed first.
    int Open(const wxString& name, int baud, const char* protocol = "8N1",
             TFlowControl flow = NoFlowControl);
    bool IsOpen() const { return m_Fd >= 0; }
    // errno of the last failed Open (ENOENT when the name names no device or an absent
    // one, ENODEV for a port without a chip, EBUSY when another program holds the port).
    int GetLastError() const { return m_LastError; }

    // DTR and RTS lines. Devices without modem lines (pseudo-terminals) give
    // LineNotSupported, which callers may ignore.
    virtual TLineResult SetDtr(bool on);
    virtual TLineResult SetRts(bool on);

    // Reads up to n bytes, waiting at most timeoutMs; the bytes that came in time, or
    // -1 when the port is not open. A hang-up ends the wait early.
    int Read(void* buffer, int n, int timeoutMs);
    // Writes n bytes, waiting at most timeoutMs for the line to take them; the bytes
    // written, or -1 when the port is not open.
    int Write(const void* data, int n, int timeoutMs);
    // Throws away input already received and whatever keeps coming until the line is
    // quiet for a millisecond, but for at most maxMs, so a device that never stops
    // sending cannot hold the caller. The number of bytes read and thrown away.
    int DiscardInput(int maxMs);

    void Close();

private:
    TLineResult SetModemLine(int line, bool on);

    int m_Fd = -1;
    int m_LastError = 0;
};

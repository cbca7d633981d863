// The serial-port layer: a POSIX terminal device opened raw and exclusively, with
// time-outs in milliseconds.
//
// Port names: the program names its ports "com<n>" (also "\\.\com<n>"), n from 1.
// Port n is the device that the settings map to n (TCommSettings::m_ComPortMap);
// without such an entry it is the n-th of the sorted names in /dev/serial/by-id, which
// stay the same for an adapter whatever order the system found the devices in; the
// other serial devices of /dev (ttyUSB*, ttyACM*, ttyS*) follow on the numbers left
// (TSerialPortTable). A name beginning with '/' is taken as the device path itself.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

#include <map>
#include <vector>

// The folder of the stable serial device names.
extern const char* const SerialByIdDir;
// Paths of the entries of dir, sorted by name (empty when dir does not exist).
wxArrayString ListSerialDevices(const wxString& dir = SerialByIdDir);
// The port numbers of the serial devices: those the map names; then the n-th name of
// <devRoot>/serial/by-id for each number n the map leaves free; then the terminal
// devices <devRoot>/ttyUSB*, ttyACM* and ttyS* (in this order, by their number) that
// none of these reaches, compared by the paths they resolve to, on the free numbers
// after the last by-id name. Nothing is opened.
class TSerialPortTable {
public:
    // The table of the settings in use.
    TSerialPortTable();
    // An empty devRoot gives the map only.
    TSerialPortTable(const wxString& devRoot, const std::map<int, wxString>& map);

    // Device path of port number n; empty when there is none.
    wxString Device(int number) const;
    // The numbers 1 to maxNumber that name a device, ascending, each device once (a
    // device reached by two names keeps its lowest number).
    std::vector<int> Numbers(int maxNumber) const;

private:
    std::map<int, wxString> m_Ports;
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
    // errno of the last failed Open (ENOENT when the name names no device,
    // EBUSY when another program holds the port).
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

// The serial-port channel: 115200 baud, 8N1, no flow control.
#pragma once

#include "interface.h"
#include "serialport.h"

#include <memory>

class CComPort : public CInterface {
public:
    static constexpr int Baud = 115200;
    // Waits of the channel, in milliseconds.
    static constexpr int OpenSettleMs = 300;
    static constexpr int WriteTimeoutMs = 100;
    // Bound of the input drain before a write: a device that keeps sending must not
    // hold the program.
    static constexpr int DiscardMaxMs = 100;

    // index: 0-based port index (0 is COM1).
    explicit CComPort(int index);
    // With a port object of the caller's (tests watch the modem lines through it).
    CComPort(int index, std::unique_ptr<CSerialPort> port);
    ~CComPort() override;

    // "COM<index + 1>".
    static wxString GetComBez(int index);
    // The name handed to the serial-port layer: "com<n>", from COM10 on "\\.\com<n>".
    static wxString GetComDevName(int index);

    bool Open() override;
    wxString GetErrTxt() override;
    void Close() override;
    int Write(const void* data, int n) override;
    int Read(void* buffer, int n) override;
    int GetAnzTries() override { return 3; }

    int GetIndex() const { return m_Index; }
    // Read time-out for n bytes: 0.1 ms a byte plus 500 ms.
    static int ReadTimeoutMs(int n) { return n / 10 + 500; }

private:
    int m_Index;
    int m_BaudRate = Baud;
    std::unique_ptr<CSerialPort> m_pPort;
};

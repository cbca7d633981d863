// A TCP client connection with time-outs, on POSIX sockets. Waits never run the
// event loop: the caller decides when the program may yield.
#pragma once

#include <wx/string.h>

class CTcpSocket {
public:
    CTcpSocket() = default;
    ~CTcpSocket() { Close(); }
    CTcpSocket(const CTcpSocket&) = delete;
    CTcpSocket& operator=(const CTcpSocket&) = delete;

    // Starts connecting to host (name or dotted IPv4 address) and port, closing an
    // earlier connection first. False when the host is unknown or the attempt failed
    // at once (refused); otherwise WaitOnConnect follows the attempt.
    bool Connect(const wxString& host, int port);
    // Waits up to ms for a started attempt; true when it has ended, connected or not.
    bool WaitOnConnect(int ms);
    bool IsConnected() const { return m_Fd >= 0 && m_bConnected; }

    // Exactly n bytes within timeoutMs: n, or -1 when they did not all come (time-out,
    // the peer closed, a failed connection).
    int Read(void* buffer, int n, int timeoutMs);
    // All n bytes within timeoutMs: n, or -1.
    int Write(const void* data, int n, int timeoutMs);
    // Throws away the input that has arrived, without waiting.
    void Discard();

    void Close();

private:
    int m_Fd = -1;
    bool m_bConnected = false;
};

// The TCP channel to a logger on the network.
#pragma once

#include "interface.h"
#include "tcpsocket.h"

class CTcpPort : public CInterface {
public:
    // Open waits this many seconds, one at a time, for the connection.
    static constexpr int ConnectWaits = 11;

    CTcpPort(const wxString& host, int port);
    ~CTcpPort() override;

    bool Open() override;
    wxString GetErrTxt() override;
    void Close() override;
    int Write(const void* data, int n) override;
    int Read(void* buffer, int n) override;
    int GetAnzTries() override { return 1; }

    const wxString& GetHost() const { return m_Host; }
    int GetPort() const { return m_Port; }
    // Time-out of a transfer of n bytes: 3 s plus 1 s per 10000 bytes.
    static int TimeoutSeconds(int n) { return n / 10000 + 3; }

private:
    wxString m_Host;
    int m_Port;
    CTcpSocket m_Socket;
};

/*
 * Connects a socket to a host and port, waiting up to ConnectWaits one-second turns, and reads and
 * writes with timeouts from TimeoutSeconds of the byte count.
 */
#include "tcpport.h"

#include "yield.h"

#include <wx/intl.h>

CTcpPort::CTcpPort(const wxString& host, int port) : m_Host(host), m_Port(port)
{
}

CTcpPort::~CTcpPort()
{
    Close();
}

bool CTcpPort::Open()
{
    if (!m_Socket.Connect(m_Host, m_Port))
        return false;
    // Between turns the application is yielded to, but not after the last one, so Open returns
    // right after the final wait.
    for (int wait = 1; wait <= ConnectWaits; ++wait) {
        if (m_Socket.WaitOnConnect(1000))
            break;
        // The windows stay disabled: the user cannot start anything else meanwhile.
        if (wait < ConnectWaits)
            YieldApp();
    }
    return m_Socket.IsConnected();
}

wxString CTcpPort::GetErrTxt()
{
    return _("Verbindung konnte nicht hergestellt werden.");
}

void CTcpPort::Close()
{
    m_Socket.Close();
}

int CTcpPort::Write(const void* data, int n)
{
    m_Socket.Discard();
    return m_Socket.Write(data, n, TimeoutSeconds(n) * 1000);
}

int CTcpPort::Read(void* buffer, int n)
{
    return m_Socket.Read(buffer, n, TimeoutSeconds(n) * 1000);
}

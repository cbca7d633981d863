#include "comport.h"

#include <wx/intl.h>
#include <wx/utils.h>

#include <cerrno>

CComPort::CComPort(int index) : CComPort(index, std::make_unique<CSerialPort>())
{
}

CComPort::CComPort(int index, std::unique_ptr<CSerialPort> port)
    : m_Index(index), m_pPort(std::move(port))
{
}

CComPort::~CComPort()
{
    Close();
}

wxString CComPort::GetComBez(int index)
{
    return wxString::Format("COM%d", index + 1);
}

wxString CComPort::GetComDevName(int index)
{
    if (index < 9)
        return wxString::Format("com%d", index + 1);
    return wxString::Format("\\\\.\\com%d", index + 1);
}

bool CComPort::Open()
{
    if (m_pPort->Open(GetComDevName(m_Index), m_BaudRate, "8N1", CSerialPort::NoFlowControl) < 0)
        return false;
    // Lines a device cannot set (a pseudo-terminal) are no reason to fail.
    m_pPort->SetDtr(true);
    m_pPort->SetRts(false);
    wxMilliSleep(OpenSettleMs);
    return true;
}

wxString CComPort::GetErrTxt()
{
    wxString text = _("Fehler beim Öffnen der Schnittstelle.");
    text += "\n";
    // The code was kept when the open failed: the system's last error has moved on since.
    const int err = m_pPort->GetLastError();
    switch (err) {
    case ENOENT:
    case ENODEV:
    case ENXIO:
        text += _("Schnittstelle nicht vorhanden.");
        break;
    case EACCES:
    case EPERM:
    case EBUSY:
        text += _("Zugriff verweigert. Möglicherweise wird die Schnittstelle derzeit von einer anderen Anwendung verwendet.");
        break;
    default:
        text += wxString::Format(_("Allgemeine Fehlernummer: %d"), err);
        break;
    }
    return text;
}

void CComPort::Close()
{
    if (!m_pPort->IsOpen())
        return;
    m_pPort->SetDtr(false);
    m_pPort->SetRts(true);
    m_pPort->Close();
}

int CComPort::Write(const void* data, int n)
{
    // Bytes of an earlier, late reply would be taken for the answer to this request.
    m_pPort->DiscardInput(DiscardMaxMs);
    return m_pPort->Write(data, n, WriteTimeoutMs);
}

int CComPort::Read(void* buffer, int n)
{
    return m_pPort->Read(buffer, n, ReadTimeoutMs(n));
}

/*
 * Implements the HTTP-style channels, which fetch whole files by device path instead of moving
 * bytes through Read and Write. Open clears m_ErrTxt, empties m_Buffer and fetches InfoFile into
 * it, so GetBuffer holds the info text after a successful Open. Later files come through GetFile
 * into buffers the caller supplies. CHttpPortLocal runs one libcurl GET per request through
 * CCurlEasy. CHttpPortSdCard reads the same paths from a folder on disk. SetTransferLimits and
 * GetTransferErrTxt are static and public, so any curl transfer can apply the same limits and size
 * message.
 */
#include "interfacehttp.h"

#include "commsettings.h"
#include "curleasy.h"
#include "safeopen.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/ffile.h>
#include <wx/file.h>

#include <vector>

// The leading slash matters: both GetBaseUrl(...) + path and GetFullPath join the device path to
// their base without adding a separator.
const char* const CHttpPortBase::InfoFile = "/LOG/infoh.log";

namespace {

// Used only as the assertion text of Read and Write below.
const char* const NotSupported =
    "Diese Funktion wird von der Schnittstelle nicht unterstützt! Für die "
    "Datenübertragung sind HTTP spezifische Funktionen zu verwenden.";

wxString FileNotLoadedTxt(const wxString& path)
{
    return wxString::Format(_("Die Datei \"%s\" konnte nicht geladen werden."), path);
}

} // namespace

int CHttpPortBase::Write(const void*, int)
{
    // Asserts in debug builds. In every build the caller just gets -1, as from a failed byte
    // channel.
    wxFAIL_COND_MSG("CHttpPortBase::Write", NotSupported);
    return -1;
}

int CHttpPortBase::Read(void*, int)
{
    wxFAIL_COND_MSG("CHttpPortBase::Read", NotSupported);
    return -1;
}

void CHttpPortBase::SetTransferLimits(CCurlEasy& curl)
{
    // The low-speed time is read from the communication settings on each call, so a changed
    // setting applies to the next transfer.
    curl.SetLong(CURLOPT_LOW_SPEED_TIME, GetCommSettings().m_LowSpeedTime);
    curl.SetLong(CURLOPT_LOW_SPEED_LIMIT, LowSpeedLimit);
    curl.SetLong(CURLOPT_CONNECTTIMEOUT, ConnectTimeout);
    // A reply that announces more is refused at once; one that does not say is cut
    // off by the buffer (CurlWriteCallback).
    curl.SetLong(CURLOPT_MAXFILESIZE, static_cast<long>(THttpBuffer::MaxSize));
}

wxString CHttpPortBase::GetTransferErrTxt(const CCurlEasy& curl, const wxString& head, CURLcode code,
                                          const THttpBuffer& buffer)
{
    // When the size is not announced, the write callback refuses bytes past MaxSize and curl
    // reports a write error. IsTooLarge tells that case apart from other write errors. The MiB
    // figure is MaxSize shifted right by 20 and truncated, so 8388608 bytes prints as 8.
    if (code == CURLE_FILESIZE_EXCEEDED || (code == CURLE_WRITE_ERROR && buffer.IsTooLarge()))
        return head + "\n" +
               wxString::Format(_("Die Antwort ist größer als %d MiB."), int(THttpBuffer::MaxSize >> 20));
    // Every other failure gets CCurlEasy's general text under the same head.
    return curl.GetTransferErrTxt(head, code);
}

CHttpPortLocal::CHttpPortLocal(const wxString& host, int port) : m_Host(host), m_Port(port)
{
}

wxString CHttpPortLocal::GetBaseUrl(const wxString& host, int port)
{
    if (host.StartsWith("https://"))
        return wxString::Format("%s:%d", host, port);
    return wxString::Format("http://%s:%d", host, port);
}

bool CHttpPortLocal::Open()
{
    m_ErrTxt.clear();
    m_Buffer.SetSize(0);
    // Only status 200 counts as opened. Any other status leaves the file name and the status
    // number in m_ErrTxt.
    return HttpGet(InfoFile, m_Buffer, &m_ErrTxt) == 200;
}

bool CHttpPortLocal::GetFile(const wxString& path, THttpBuffer& buffer)
{
    // No error text is kept for later files, and the bytes are appended to whatever buffer already
    // holds.
    return HttpGet(path, buffer, nullptr) == 200;
}

int CHttpPortLocal::HttpGet(const wxString& path, THttpBuffer& buffer, wxString* pErrTxt)
{
    // A fresh handle for every request means no connection outlives the call, which is why Close
    // has nothing to do.
    CCurlEasy curl;
    if (!curl.IsOk()) {
        if (pErrTxt)
            *pErrTxt = _("Initialisierungsfehler beim Verbindungsaufbau.");
        return -1;
    }
    const TCommSettings& settings = GetCommSettings();
    curl.SetText(CURLOPT_URL, GetBaseUrl(m_Host, m_Port) + path);
    // Peer verification is on, so an HTTPS device with a certificate that libcurl cannot verify
    // fails the transfer.
    curl.SetLong(CURLOPT_SSL_VERIFYPEER, 1);
    curl.SetText(CURLOPT_USERAGENT, "Dabrel/1.0");
    // The device account from the communication settings is sent as "user:password".
    curl.SetSecret(CURLOPT_USERPWD, settings.m_DeviceUser + ":" + settings.m_DevicePassword);
    curl.SetErrorBuffer();
    curl.SetWriteTo(&buffer);
    SetTransferLimits(curl);
    curl.SetXferInfo(&buffer);
    // libcurl calls the transfer-info callback set just above only when NOPROGRESS is 0.
    curl.SetLong(CURLOPT_NOPROGRESS, 0);

    const CURLcode code = curl.Perform();
    if (code != CURLE_OK) {
        if (pErrTxt)
            *pErrTxt = GetTransferErrTxt(curl, _("Fehler bei Kommunikation mit Datenlogger."), code, buffer);
        return -1;
    }
    const long status = curl.GetResponseCode();
    // A status other than 200 is still returned as it is. The text is built only when the caller
    // asked for one.
    if (status != 200 && pErrTxt) {
        *pErrTxt = FileNotLoadedTxt(path) + "\n" +
                   wxString::Format(_("Allgemeine Fehlernummer: %d"), static_cast<int>(status));
    }
    return static_cast<int>(status);
}

CHttpPortSdCard::CHttpPortSdCard(const wxString& folder) : m_Folder(folder)
{
}

wxString CHttpPortSdCard::GetFullPath(const wxString& path) const
{
    // One trailing separator is dropped because device paths begin with "/". "/media/copy/" plus
    // "/LOG/infoh.log" gives "/media/copy/LOG/infoh.log". A folder ending in two separators still
    // keeps one.
    wxString folder = m_Folder;
    if (folder.EndsWith("\\") || folder.EndsWith("/"))
        folder.RemoveLast();
    return wxFileName(folder + path).GetFullPath();
}

bool CHttpPortSdCard::Open()
{
    m_ErrTxt.clear();
    // The folder is checked first, so the message names the folder rather than a file in it.
    if (!wxDirExists(m_Folder)) {
        m_ErrTxt = wxString::Format(_("Der gewählte Datenpfad \"%s\" existiert nicht!"), m_Folder);
        return false;
    }
    m_Buffer.SetSize(0);
    if (!GetFile(InfoFile, m_Buffer)) {
        m_ErrTxt = FileNotLoadedTxt(GetFullPath(InfoFile));
        return false;
    }
    return true;
}

bool CHttpPortSdCard::GetFile(const wxString& path, THttpBuffer& buffer)
{
    wxLogNull quiet; // a missing file is reported by the result, not by a log window
    // Not blocking and regular files only: a FIFO in the copy must not hang the read-out.
    FILE* fp = OpenRegularFileForReading(GetFullPath(path));
    if (!fp)
        return false;
    // The wxFFile takes over fp and closes it when the function returns, on every return path.
    wxFFile file(fp);
    const wxFileOffset length = file.Length();
    // The length is only a reservation hint. A length of 0 or a failed length query (negative)
    // skips it, and the loop still reads whatever is there.
    if (length > 0)
        buffer.Reserve(buffer.GetSize() + static_cast<unsigned int>(length));
    std::vector<char> chunk(64 * 1024);
    for (;;) {
        const size_t n = file.Read(chunk.data(), chunk.size());
        // The error is checked before the end, so a read that fails part-way returns false even
        // though earlier chunks are already in buffer.
        if (file.Error())
            return false;
        // End of file. An empty file succeeds without appending anything.
        if (n == 0)
            return true;
        buffer.Append(chunk.data(), static_cast<unsigned int>(n));
    }
}

// The HTTP-style channels, which deliver the files of a network logger by their
// device path ("/LOG/infoh.log"): from the device on the local network, from a copy
// of its SD card in a folder, or through the web portal (webportal.h).
#pragma once

#include "httpbuffer.h"
#include "interface.h"

#include <curl/curl.h>

class CCurlEasy;

class CHttpPortBase : public CInterface {
public:
    // The device path of the info text that Open fetches.
    static const char* const InfoFile;
    // Transfers slower than this many bytes a second for TCommSettings::m_LowSpeedTime
    // seconds end.
    static constexpr long LowSpeedLimit = 30;
    // A connection not made within this many seconds is given up, as on TCP loggers.
    static constexpr long ConnectTimeout = 11;
    // Sets the limits above and THttpBuffer::MaxSize on a transfer.
    static void SetTransferLimits(CCurlEasy& curl);
    // The text of a failed transfer, with a word of its own for a reply above
    // THttpBuffer::MaxSize.
    static wxString GetTransferErrTxt(const CCurlEasy& curl, const wxString& head, CURLcode code,
                                      const THttpBuffer& buffer);

    // Nothing to close: every transfer has its own connection.
    void Close() override {}
    // Bytes cannot be moved on these channels: assertion and -1.
    int Write(const void* data, int n) override;
    int Read(void* buffer, int n) override;
    int GetAnzTries() override { return 1; }
    wxString GetErrTxt() override { return m_ErrTxt; }

    // The channel's own buffer: the info text after Open.
    virtual THttpBuffer& GetBuffer() { return m_Buffer; }
    // Appends the file's bytes to buffer; true on success.
    virtual bool GetFile(const wxString& path, THttpBuffer& buffer) = 0;

protected:
    THttpBuffer m_Buffer;
    wxString m_ErrTxt;
};

// The device on the local network, over HTTP with the device account
// (TCommSettings), or HTTPS when the host text begins with "https://".
class CHttpPortLocal : public CHttpPortBase {
public:
    CHttpPortLocal(const wxString& host, int port);

    // "http://host:port", or "host:port" when host begins with "https://".
    static wxString GetBaseUrl(const wxString& host, int port);

    bool Open() override;
    bool GetFile(const wxString& path, THttpBuffer& buffer) override;
    // One GET of base URL + path into buffer: the HTTP status, or -1 when the transfer
    // failed. pErrTxt (may be null) receives the text of a failure.
    int HttpGet(const wxString& path, THttpBuffer& buffer, wxString* pErrTxt);

    const wxString& GetHost() const { return m_Host; }
    int GetPort() const { return m_Port; }

private:
    wxString m_Host;
    int m_Port;
};

// A folder that holds a copy of the device's SD card.
class CHttpPortSdCard : public CHttpPortBase {
public:
    explicit CHttpPortSdCard(const wxString& folder);

    // The folder (one trailing separator removed) followed by the device path.
    wxString GetFullPath(const wxString& path) const;

    bool Open() override;
    bool GetFile(const wxString& path, THttpBuffer& buffer) override;

    const wxString& GetFolder() const { return m_Folder; }

private:
    wxString m_Folder;
};

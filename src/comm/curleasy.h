// One libcurl transfer handle (easy interface) with the buffers and lists it needs
// kept alive for as long as the handle: texts go to libcurl as UTF-8.
#pragma once

#include <curl/curl.h>
#include <wx/arrstr.h>
#include <wx/string.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class THttpBuffer;

// Transfer callbacks. Write: appends to the THttpBuffer given as data (none: the
// bytes are thrown away). Transfer info: reports the buffer's progress and, once the
// transfer has run YieldAfterSeconds, lets the event loop run (throttled).
size_t CurlWriteCallback(char* bytes, size_t size, size_t count, void* buffer);
int CurlXferInfoCallback(void* info, curl_off_t, curl_off_t, curl_off_t, curl_off_t);

// A libcurl share handle that holds cookies: the transfers given it share one cookie
// store in memory for as long as it lives. Used from one thread at a time.
class CCurlCookieShare {
public:
    CCurlCookieShare();
    ~CCurlCookieShare();
    CCurlCookieShare(const CCurlCookieShare&) = delete;
    CCurlCookieShare& operator=(const CCurlCookieShare&) = delete;
    CURLSH* Handle() const { return m_pShare; }

private:
    CURLSH* m_pShare;
};

class CCurlEasy {
public:
    static constexpr double YieldAfterSeconds = 3.0;

    CCurlEasy();
    ~CCurlEasy();
    CCurlEasy(const CCurlEasy&) = delete;
    CCurlEasy& operator=(const CCurlEasy&) = delete;

    // False when libcurl could not create the handle; nothing else may be called then.
    bool IsOk() const { return m_pHandle != nullptr; }

    void SetLong(CURLoption option, long value);
    void SetText(CURLoption option, const wxString& value);
    // As SetText, for passwords and forms that carry one: never recorded.
    void SetSecret(CURLoption option, const wxString& value);
    // CURLOPT_POSTFIELDS: libcurl does not copy them, the handle keeps them.
    void SetPostFields(const wxString& fields);
    // A list option (CURLOPT_RESOLVE); the handle keeps the list.
    void SetList(CURLoption option, const wxArrayString& entries);
    // CURLOPT_SHARE: the cookies of share serve this transfer and get what it receives.
    void SetShare(const CCurlCookieShare& share);
    // CURLOPT_ERRORBUFFER: the handle's own zeroed CURL_ERROR_SIZE bytes.
    void SetErrorBuffer();
    // CURLOPT_WRITEFUNCTION / CURLOPT_WRITEDATA: into buffer, or thrown away (null).
    void SetWriteTo(THttpBuffer* buffer);
    // CURLOPT_XFERINFOFUNCTION / CURLOPT_XFERINFODATA for buffer's progress.
    void SetXferInfo(THttpBuffer* buffer);

    CURLcode Perform();
    // CURLINFO_RESPONSE_CODE; -1 when there is none.
    long GetResponseCode();
    // CURLINFO_COOKIELIST: the cookies the handle holds, one line each as a cookie
    // file has them; none without the cookie engine.
    std::vector<std::string> GetCookieList();
    // The text of a failed transfer: head, then "Fehlercode %d" with libcurl's text
    // for the code, then what libcurl wrote into the error buffer.
    wxString GetTransferErrTxt(const wxString& head, CURLcode code) const;

private:
    friend int CurlXferInfoCallback(void*, curl_off_t, curl_off_t, curl_off_t, curl_off_t);
    struct TXferInfo {
        CURL* handle;
        THttpBuffer* buffer;
    };
    struct TSlistFree {
        void operator()(curl_slist* list) const { curl_slist_free_all(list); }
    };

    CURL* m_pHandle;
    TXferInfo m_XferInfo{};
    char m_ErrBuf[CURL_ERROR_SIZE] = {};
    std::string m_PostFields;
    std::unique_ptr<curl_slist, TSlistFree> m_pList;
};

// Test hook: while set, every option a transfer sets is also handed to the observer
// as "NAME=value" (NAME as libcurl names the option, without CURLOPT_); secrets give
// "NAME=***", pointers and functions "NAME" alone.
using TCurlOptionObserver = std::function<void(const wxString&)>;
void SetCurlOptionObserver(TCurlOptionObserver observer);

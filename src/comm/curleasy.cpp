/*
 * Wraps a libcurl easy handle, and a share handle for cookies, behind typed setters that also pass
 * each option to an optional test observer. Post fields and lists stay in the object because
 * libcurl keeps pointers to them. The write callback fills a THttpBuffer up to its largest size,
 * growing it by doubling. The transfer-info callback reports progress and lets the event loop run
 * once a transfer has gone on for a while. After Perform, the response code, the cookies and the
 * error text are read from the same handle.
 */
#include "curleasy.h"

#include "httpbuffer.h"
#include "yield.h"

#include <wx/intl.h>

#include <algorithm>
#include <new>

namespace {

TCurlOptionObserver& Observer()
{
    // A function-local static, so the observer exists at first use whatever the order of static
    // initialisation.
    static TCurlOptionObserver observer;
    return observer;
}

void Record(CURLoption option, const wxString& value, bool hasValue = true)
{
    // Without an observer nothing is formatted.
    if (!Observer())
        return;
    const curl_easyoption* info = curl_easy_option_by_id(option);
    // libcurl's name for the option, or its number when libcurl has no entry for it.
    wxString name = info ? wxString(info->name) : wxString::Format("%d", static_cast<int>(option));
    Observer()(hasValue ? name + "=" + value : name);
}

} // namespace

void SetCurlOptionObserver(TCurlOptionObserver observer)
{
    Observer() = std::move(observer);
}

size_t CurlWriteCallback(char* bytes, size_t size, size_t count, void* buffer)
{
    // Returning anything other than n makes libcurl end the transfer.
    const size_t n = size * count;
    auto* target = static_cast<THttpBuffer*>(buffer);
    if (!target)
        return n;
    // The min keeps the subtraction from wrapping when the size already exceeds MaxSize. A piece
    // larger than the room left marks the buffer too large and stops the transfer.
    if (n > THttpBuffer::MaxSize - std::min(target->GetSize(), THttpBuffer::MaxSize)) {
        target->SetTooLarge();
        return 0; // libcurl ends the transfer with a write error
    }
    try {
        // A reply of unknown size would otherwise be copied once per piece that
        // libcurl delivers: grow by doubling up to the largest reply.
        const unsigned int needed = target->GetSize() + static_cast<unsigned int>(n);
        if (needed > target->GetCapacity())
            target->Reserve(std::max(needed, std::min(2 * target->GetCapacity(), THttpBuffer::MaxSize)));
        target->Append(bytes, static_cast<unsigned int>(n));
    } catch (const std::bad_alloc&) {
        return 0; // libcurl ends the transfer with a write error
    }
    // Counted only after the append succeeded.
    target->AddReceived(static_cast<unsigned int>(n));
    if (n > 0)
        target->NotifyProgress();
    return n;
}

int CurlXferInfoCallback(void* info, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    // info is the handle's own m_XferInfo, set by SetXferInfo.
    const auto* pair = static_cast<const CCurlEasy::TXferInfo*>(info);
    double seconds = 0;
    curl_easy_getinfo(pair->handle, CURLINFO_TOTAL_TIME, &seconds);
    if (pair->buffer)
        pair->buffer->NotifyProgress();
    // The event loop runs only once libcurl's total time reaches YieldAfterSeconds; returning 0
    // lets the transfer go on.
    if (seconds >= CCurlEasy::YieldAfterSeconds)
        YieldThrottled();
    return 0;
}

// Only cookies are shared. When init fails, Handle gives null.
CCurlCookieShare::CCurlCookieShare() : m_pShare(curl_share_init())
{
    if (m_pShare)
        curl_share_setopt(m_pShare, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
}

CCurlCookieShare::~CCurlCookieShare()
{
    if (m_pShare)
        curl_share_cleanup(m_pShare);
}

CCurlEasy::CCurlEasy() : m_pHandle(curl_easy_init())
{
}

CCurlEasy::~CCurlEasy()
{
    if (m_pHandle)
        curl_easy_cleanup(m_pHandle);
}

void CCurlEasy::SetLong(CURLoption option, long value)
{
    curl_easy_setopt(m_pHandle, option, value);
    Record(option, wxString::Format("%ld", value));
}

void CCurlEasy::SetText(CURLoption option, const wxString& value)
{
    curl_easy_setopt(m_pHandle, option, value.utf8_str().data());
    Record(option, value);
}

void CCurlEasy::SetSecret(CURLoption option, const wxString& value)
{
    curl_easy_setopt(m_pHandle, option, value.utf8_str().data());
    Record(option, "***");
}

void CCurlEasy::SetPostFields(const wxString& fields)
{
    m_PostFields = fields.utf8_string();
    curl_easy_setopt(m_pHandle, CURLOPT_POSTFIELDS, m_PostFields.c_str());
    Record(CURLOPT_POSTFIELDS, "***");
}

void CCurlEasy::SetList(CURLoption option, const wxArrayString& entries)
{
    curl_slist* list = nullptr;
    for (const wxString& entry : entries) {
        // When an append fails, the entries added so far are kept and set.
        curl_slist* longer = curl_slist_append(list, entry.utf8_str().data());
        if (!longer)
            break;
        list = longer;
    }
    // The object owns the list, and the previous one is freed here.
    m_pList.reset(list);
    curl_easy_setopt(m_pHandle, option, list);
    Record(option, wxJoin(entries, ','));
}

void CCurlEasy::SetShare(const CCurlCookieShare& share)
{
    curl_easy_setopt(m_pHandle, CURLOPT_SHARE, share.Handle());
    Record(CURLOPT_SHARE, wxString(), false);
}

void CCurlEasy::SetErrorBuffer()
{
    // Emptied, so GetTransferErrTxt adds details only when libcurl wrote some.
    m_ErrBuf[0] = '\0';
    curl_easy_setopt(m_pHandle, CURLOPT_ERRORBUFFER, m_ErrBuf);
    Record(CURLOPT_ERRORBUFFER, wxString(), false);
}

void CCurlEasy::SetWriteTo(THttpBuffer* buffer)
{
    curl_easy_setopt(m_pHandle, CURLOPT_WRITEFUNCTION, CurlWriteCallback);
    Record(CURLOPT_WRITEFUNCTION, wxString(), false);
    curl_easy_setopt(m_pHandle, CURLOPT_WRITEDATA, static_cast<void*>(buffer));
    Record(CURLOPT_WRITEDATA, buffer ? "buffer" : "none");
}

void CCurlEasy::SetXferInfo(THttpBuffer* buffer)
{
    // Kept in the object, which cannot be copied, so the address handed to libcurl stays valid for
    // the handle's life.
    m_XferInfo = {m_pHandle, buffer};
    curl_easy_setopt(m_pHandle, CURLOPT_XFERINFOFUNCTION, CurlXferInfoCallback);
    Record(CURLOPT_XFERINFOFUNCTION, wxString(), false);
    curl_easy_setopt(m_pHandle, CURLOPT_XFERINFODATA, static_cast<void*>(&m_XferInfo));
    Record(CURLOPT_XFERINFODATA, wxString(), false);
}

CURLcode CCurlEasy::Perform()
{
    return curl_easy_perform(m_pHandle);
}

long CCurlEasy::GetResponseCode()
{
    long status = 0;
    // A status of 0 means no response came, and is reported as -1 like a failed query.
    if (curl_easy_getinfo(m_pHandle, CURLINFO_RESPONSE_CODE, &status) != CURLE_OK || status == 0)
        return -1;
    return status;
}

std::vector<std::string> CCurlEasy::GetCookieList()
{
    std::vector<std::string> lines;
    curl_slist* list = nullptr;
    if (curl_easy_getinfo(m_pHandle, CURLINFO_COOKIELIST, &list) != CURLE_OK)
        return lines;
    for (const curl_slist* item = list; item; item = item->next)
        lines.emplace_back(item->data);
    // The lines are copied before the list libcurl returned is freed.
    curl_slist_free_all(list);
    return lines;
}

wxString CCurlEasy::GetTransferErrTxt(const wxString& head, CURLcode code) const
{
    wxString text = head + "\n" + wxString::Format(_("Fehlercode %d"), static_cast<int>(code));
    const wxString codeText = curl_easy_strerror(code);
    if (!codeText.empty())
        text += ": " + codeText;
    // The error buffer is read in the C library's encoding.
    const wxString details(m_ErrBuf, wxConvLibc);
    if (!details.empty())
        text += "\n" + details;
    return text;
}

// The web-portal channel: the files of a network logger registered with the maker's
// portal, fetched over HTTPS from the logger's sub-domain of the portal host
// (TCommSettings), with the portal login kept in a cookie file.
#pragma once

#include "interfacehttp.h"

#include <atomic>
#include <functional>

class CConfigPortal;
class wxPlatformInfo;

// The portal account that the channel logs in with when the portal asks for it.
// Without a user name there is none: the channel sends nothing and says why, from the
// login file's path and load result (a TLoadResult; LoadOk or LoadMissing: none was
// ever stored).
struct TPortalLogin {
    wxString m_User;
    wxString m_Password;
    wxString m_Path{};
    int m_LoadResult{};
    wxString m_UnreadWhy{}; // after LoadNoAccess
};
using TPortalLoginProvider = std::function<TPortalLogin()>;
// Without a provider the login is empty. Returns the previous provider.
TPortalLoginProvider SetPortalLoginProvider(TPortalLoginProvider provider);
TPortalLogin GetPortalLogin();

// Lends the channel the stored login held in cfg ("DabrelWpA.cfg" as loaded) while it
// lives: every read-out gets its login this way (the window, the automatic read-out
// with and without a display, dabrel_readout). cfg is read whenever the portal asks,
// so a login entered meanwhile is the one used; cfg must outlive this.
class CStoredPortalLoginUse {
public:
    explicit CStoredPortalLoginUse(const CConfigPortal& cfg);
    ~CStoredPortalLoginUse();
    CStoredPortalLoginUse(const CStoredPortalLoginUse&) = delete;
    CStoredPortalLoginUse& operator=(const CStoredPortalLoginUse&) = delete;

    // The portal asked for the login while none was held: its read-outs failed.
    bool WasAskedWithoutLogin() const { return m_bAskedWithout; }

private:
    TPortalLoginProvider m_Prev;
    std::atomic<bool> m_bAskedWithout{false};
};

// Percent-encodes the 21 characters " !\"#$%&'()*+,/:;=?@[]" for a form value; every
// other character, letters beyond ASCII included, stays as it is.
wxString UrlEncodeFormValue(const wxString& text);

class CHttpPortWebPortal : public CHttpPortBase {
public:
    // serNo: the logger's serial number, its portal sub-domain.
    explicit CHttpPortWebPortal(const wxString& serNo);

    // Fetches the info text; when the portal answers 401, logs in with the stored
    // account (remembered in the cookie file) and tries once more.
    bool Open() override;
    bool GetFile(const wxString& path, THttpBuffer& buffer) override;

    // One GET of the device path through the portal: the HTTP status, or -1 when the
    // transfer failed or the serial number cannot name a portal host.
    int PortalGet(const wxString& path, THttpBuffer& buffer, wxString* pErrTxt);
    // "https://<serial number in lower case>.<portal host>/webi<path>".
    wxString GetDeviceUrl(const wxString& path) const;

    // Logs in; with remember the portal's cookies are kept in the cookie file.
    // True only on status 200.
    static bool PortalLogin(const wxString& user, const wxString& password, bool remember,
                            wxString* pErrTxt);
    // Logs out (the answer is not looked at) and deletes the cookie file.
    static void PortalLogout();
    // "Dabrel/<version> (<system family>; <bits>; <system description>)".
    static wxString BuildUserAgent();
    static wxString BuildUserAgent(const wxPlatformInfo& platform);
    // The translated user text of a portal status.
    static wxString GetHttpStatusTxt(int status);
    // "cookie.txt" in the configuration folder.
    static wxString GetCookieFile();
    // Letters, digits and '-' only, and not empty: nothing that could change which
    // host a portal address names.
    static bool IsValidSerNo(const wxString& serNo);

    const wxString& GetSerNo() const { return m_SerNo; }

private:
    wxString m_SerNo;
};

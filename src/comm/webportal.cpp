#include "webportal.h"

#include "cfgdir.h"
#include "commsettings.h"
#include "configportal.h"
#include "curleasy.h"
#include "errnotext.h"
#include "safeopen.h"
#include "tempfilewriter.h"
#include "version.h"
#include "xmlsettings.h"

#include <wx/filefn.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/platinfo.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include <sys/utsname.h>
#include <unistd.h>

namespace {

TPortalLoginProvider& LoginProvider()
{
    static TPortalLoginProvider provider;
    return provider;
}

// Options of every portal request: address, peer check, agent, error buffer.
void SetCommonOptions(CCurlEasy& curl, const wxString& url)
{
    curl.SetText(CURLOPT_URL, url);
    curl.SetLong(CURLOPT_SSL_VERIFYPEER, 1);
    curl.SetText(CURLOPT_USERAGENT, CHttpPortWebPortal::BuildUserAgent());
    curl.SetErrorBuffer();
}

// The site settings, only when they are set: a further CA and fixed addresses.
void SetSiteOptions(CCurlEasy& curl)
{
    const TCommSettings& settings = GetCommSettings();
    if (!settings.m_PortalCaFile.empty())
        curl.SetText(CURLOPT_CAINFO, settings.m_PortalCaFile);
    if (!settings.m_PortalResolve.empty())
        curl.SetList(CURLOPT_RESOLVE, settings.m_PortalResolve);
}

wxString PortalUrl(const wxString& page)
{
    return "https://" + GetCommSettings().m_PortalHost + page;
}

wxString InitErrTxt()
{
    return _("Initialisierungsfehler beim Verbindungsaufbau zum Webportal.");
}

wxString TransferErrTxt(const CCurlEasy& curl, CURLcode code, const THttpBuffer& buffer = THttpBuffer())
{
    return CHttpPortBase::GetTransferErrTxt(curl, _("Fehler beim Verbindungsaufbau zum Webportal."), code, buffer);
}

// Keeps the cookies of a "remember me" login: written by the program's own writer
// (libcurl would open the file blocking, so that a FIFO there hung the login),
// owner-only since they open the user's portal account. False with errno set.
bool WriteCookieFile(const wxString& path, const std::vector<std::string>& cookies)
{
    std::string text = "# Netscape HTTP Cookie File\n";
    for (const std::string& line : cookies)
        text += line + "\n";
    CTempFileWriter out(path, 0600);
    return out.Write(text.data(), text.size()) && out.Commit();
}

// The cookie file for libcurl to read, which opens it blocking: anything but a
// regular file (a FIFO would hang the transfer) is left unread.
wxString CookieFileToRead(const wxString& path)
{
    return IsRegularFile(path) ? path : wxString();
}

// The portal's cookies of this run, in memory: every portal request shares them, so
// that a session lives on whatever happens to the cookie file. The file (the login
// remembered by an earlier run) is read into them once; it is written after each
// "remember me" login for the next run.
class CPortalCookies {
public:
    static CPortalCookies& Get()
    {
        static CPortalCookies cookies;
        return cookies;
    }
    // A request with the run's cookies; the first one (for this cookie file) reads the
    // file as well. A file read again later would bring back a session the portal ended.
    void Attach(CCurlEasy& curl)
    {
        const wxString path = CHttpPortWebPortal::GetCookieFile();
        curl.SetShare(m_Share);
        if (path == m_LoadedFrom) {
            curl.SetText(CURLOPT_COOKIEFILE, wxString());
            return;
        }
        // Another configuration folder: the cookies of the one before are not its own.
        curl.SetText(CURLOPT_COOKIELIST, "ALL");
        curl.SetText(CURLOPT_COOKIEFILE, CookieFileToRead(path));
        m_LoadedFrom = path;
    }
    // A login: a new session, nothing of the old one is sent.
    void AttachEmpty(CCurlEasy& curl)
    {
        curl.SetShare(m_Share);
        curl.SetText(CURLOPT_COOKIELIST, "ALL");
        curl.SetText(CURLOPT_COOKIEFILE, wxString());
        m_LoadedFrom = CHttpPortWebPortal::GetCookieFile();
    }
    // After the logout: the next request starts from the file (gone by then).
    void Forget() { m_LoadedFrom.clear(); }

private:
    CCurlCookieShare m_Share;
    wxString m_LoadedFrom;
};

// Remembers a login for the next run; when the file cannot take it, this run goes on
// with the session in memory and says so on its error output (the automatic read-out's
// mail, the journal of a window start).
void RememberLogin(CCurlEasy& curl)
{
    const wxString path = CHttpPortWebPortal::GetCookieFile();
    if (WriteCookieFile(path, curl.GetCookieList()))
        return;
    const wxString why = ErrnoText(errno);
    std::fprintf(stderr, "Dabrel: the portal login cannot be remembered in \"%s\" (%s); this run keeps it in memory.\n",
                 static_cast<const char*>(path.utf8_str()), static_cast<const char*>(why.utf8_str()));
}

const char* HttpStatusLine(int status)
{
    switch (status) {
    case 403: return wxTRANSLATE("Keine Berechtigung für Zugriff auf den Datenlogger.");
    case 404: return wxTRANSLATE("Die angeforderte Datei ist am Datenlogger nicht verfügbar.");
    case 433: return wxTRANSLATE("Das Benutzerkonto wurde noch nicht aktiviert.");
    case 434: return wxTRANSLATE("Das Benutzerkonto ist gesperrt.");
    case 530: return wxTRANSLATE("Der Datenlogger ist nicht mit dem Webportal verbunden.");
    case 531:
        return wxTRANSLATE("Die Schnittstelle zum Datenlogger wird momentan von einer anderen "
                           "Anwendung verwendet.");
    case 538: return wxTRANSLATE("Interner Fehler am Webportal-Server.");
    default: return nullptr;
    }
}

// Why no login can be sent, with the login file and how to enter the login again.
wxString NoLoginText(const TPortalLogin& login)
{
    const wxString path = login.m_Path.empty() ? GetPortalLoginFile() : login.m_Path;
    wxString why;
    switch (login.m_LoadResult) {
    case LoadNoAccess:
        why = wxString::Format(_("Die Webportal-Zugangsdaten \"%s\" können nicht gelesen werden (%s)."), path,
                               login.m_UnreadWhy);
        break;
    case LoadDamaged:
        why = wxString::Format(_("Die Webportal-Zugangsdaten \"%s\" sind fehlerhaft."), path);
        break;
    case LoadTooNew:
        why = wxString::Format(_("Die Webportal-Zugangsdaten \"%s\" stammen von einer neueren Version von Dabrel."),
                               path);
        break;
    default:
        why = wxString::Format(_("Es sind keine Webportal-Zugangsdaten gespeichert (\"%s\")."), path);
        break;
    }
    return why + "\n" + _("Geben Sie bitte die Zugangsdaten in den Grundeinstellungen neu ein.");
}

} // namespace

TPortalLoginProvider SetPortalLoginProvider(TPortalLoginProvider provider)
{
    TPortalLoginProvider prev = std::move(LoginProvider());
    LoginProvider() = std::move(provider);
    return prev;
}

TPortalLogin GetPortalLogin()
{
    return LoginProvider() ? LoginProvider()() : TPortalLogin();
}

CStoredPortalLoginUse::CStoredPortalLoginUse(const CConfigPortal& cfg)
{
    m_Prev = SetPortalLoginProvider([this, &cfg] {
        if (cfg.GetUser().empty())
            m_bAskedWithout = true;
        return TPortalLogin{cfg.GetUser(), cfg.GetPassword(), cfg.GetPath(), cfg.GetLoadResult(),
                            cfg.GetUnreadWhy()};
    });
}

CStoredPortalLoginUse::~CStoredPortalLoginUse()
{
    SetPortalLoginProvider(std::move(m_Prev));
}

wxString UrlEncodeFormValue(const wxString& text)
{
    static const wxString special = " !\"#$%&'()*+,/:;=?@[]";
    wxString result;
    for (wxUniChar c : text) {
        if (special.Find(c) != wxNOT_FOUND)
            result += wxString::Format("%%%02X", static_cast<unsigned>(c.GetValue()));
        else
            result += c;
    }
    return result;
}

CHttpPortWebPortal::CHttpPortWebPortal(const wxString& serNo) : m_SerNo(serNo)
{
}

bool CHttpPortWebPortal::Open()
{
    m_ErrTxt.clear();
    m_Buffer.SetSize(0);
    for (bool loggedIn = false;; loggedIn = true) {
        const int status = PortalGet(InfoFile, m_Buffer, &m_ErrTxt);
        if (status == 200)
            return true;
        if (status != 401 || loggedIn)
            return false;
        // The portal's session has ended: log in again with the stored account.
        const TPortalLogin login = GetPortalLogin();
        // An empty login would be refused as a wrong password (and count towards
        // the portal's lock of the account): say why there is none instead.
        if (login.m_User.empty()) {
            m_ErrTxt = NoLoginText(login);
            return false;
        }
        if (!PortalLogin(login.m_User, login.m_Password, true, &m_ErrTxt))
            return false;
        m_Buffer.SetSize(0);
    }
}

bool CHttpPortWebPortal::GetFile(const wxString& path, THttpBuffer& buffer)
{
    return PortalGet(path, buffer, nullptr) == 200;
}

wxString CHttpPortWebPortal::GetDeviceUrl(const wxString& path) const
{
    return wxString::Format("https://%s.%s/webi%s", m_SerNo.Lower(),
                            GetCommSettings().m_PortalHost, path);
}

int CHttpPortWebPortal::PortalGet(const wxString& path, THttpBuffer& buffer, wxString* pErrTxt)
{
    if (!IsValidSerNo(m_SerNo)) {
        if (pErrTxt) {
            *pErrTxt = wxString::Format(_("Die Seriennummer \"%s\" des Datenloggers ist ungültig."),
                                        m_SerNo) +
                       "\n" + _("Sie darf nur Buchstaben, Ziffern und '-' enthalten.");
        }
        return -1;
    }
    CCurlEasy curl;
    if (!curl.IsOk()) {
        if (pErrTxt)
            *pErrTxt = InitErrTxt();
        return -1;
    }
    SetCommonOptions(curl, GetDeviceUrl(path));
    curl.SetWriteTo(&buffer);
    CPortalCookies::Get().Attach(curl);
    curl.SetLong(CURLOPT_TCP_KEEPALIVE, 1);
    curl.SetLong(CURLOPT_TCP_KEEPIDLE, 60);
    curl.SetLong(CURLOPT_TCP_KEEPINTVL, 10);
    curl.SetXferInfo(&buffer);
    curl.SetLong(CURLOPT_NOPROGRESS, 0);
    // A portal that accepts and then stays silent would otherwise hold the read-out for good.
    CHttpPortBase::SetTransferLimits(curl);
    SetSiteOptions(curl);

    const CURLcode code = curl.Perform();
    if (code != CURLE_OK) {
        if (pErrTxt)
            *pErrTxt = TransferErrTxt(curl, code, buffer);
        return -1;
    }
    const int status = static_cast<int>(curl.GetResponseCode());
    if (status != 200 && pErrTxt)
        *pErrTxt = GetHttpStatusTxt(status);
    return status;
}

bool CHttpPortWebPortal::PortalLogin(const wxString& user, const wxString& password,
                                     bool remember, wxString* pErrTxt)
{
    CURLcode code;
    int status;
    {
        CCurlEasy curl;
        if (!curl.IsOk()) {
            if (pErrTxt)
                *pErrTxt = InitErrTxt();
            return false;
        }
        wxString form = wxString::Format("username=%s&passwort=%s", UrlEncodeFormValue(user),
                                         UrlEncodeFormValue(password));
        if (remember)
            form += "&remember=on";

        SetCommonOptions(curl, PortalUrl("/portal/dbrl.php?mode=qv"));
        curl.SetWriteTo(nullptr);
        // The session goes to the run's cookies in memory; without remember it is not kept.
        if (remember)
            CPortalCookies::Get().AttachEmpty(curl);
        curl.SetPostFields(form);
        CHttpPortBase::SetTransferLimits(curl);
        SetSiteOptions(curl);
        code = curl.Perform();
        status = code == CURLE_OK ? static_cast<int>(curl.GetResponseCode()) : -1;
        if (code != CURLE_OK && pErrTxt)
            *pErrTxt = TransferErrTxt(curl, code);
        if (remember && status == 200)
            RememberLogin(curl);
    }

    if (code != CURLE_OK)
        return false;
    if (status != 200) {
        if (pErrTxt)
            *pErrTxt = GetHttpStatusTxt(status);
        return false;
    }
    return true;
}

void CHttpPortWebPortal::PortalLogout()
{
    const wxString cookieFile = GetCookieFile();
    {
        CCurlEasy curl;
        if (curl.IsOk()) {
            SetCommonOptions(curl, PortalUrl("/portal/process.php"));
            curl.SetWriteTo(nullptr);
            CPortalCookies::Get().Attach(curl);
            CHttpPortBase::SetTransferLimits(curl);
            SetSiteOptions(curl);
            curl.Perform();
        }
    }
    // The next request starts from the file, which goes now: without the session.
    CPortalCookies::Get().Forget();
    wxLogNull quiet; // no cookie file is no failure
    wxRemoveFile(cookieFile);
}

wxString CHttpPortWebPortal::BuildUserAgent()
{
    // The toolkit's platform detection starts dozens of processes (lsb_release, uname,
    // ...); the kernel's own answer gives the same text at once.
    static const wxString agent = [] {
        wxPlatformInfo info(wxPORT_BASE, -1, -1, wxOS_UNKNOWN, -1, -1,
                            sizeof(void*) == 8 ? wxBITNESS_64 : wxBITNESS_32);
        utsname names{};
        if (uname(&names) == 0) {
            const wxString sysname = wxString::FromUTF8(names.sysname);
            if (sysname == "Linux")
                info.SetOperatingSystemId(wxOS_UNIX_LINUX);
            else if (sysname == "Darwin")
                info.SetOperatingSystemId(wxOS_MAC_OSX_DARWIN);
            info.SetOperatingSystemDescription(wxString::Format(
                "%s %s %s", sysname, wxString::FromUTF8(names.release),
                wxString::FromUTF8(names.machine)));
        }
        return BuildUserAgent(info);
    }();
    return agent;
}

wxString CHttpPortWebPortal::BuildUserAgent(const wxPlatformInfo& platform)
{
    wxString suffix = wxString::FromUTF8(DabrelBuildSuffix);
    suffix.Trim(false);
    if (!suffix.empty()) {
        suffix.Replace(" ", "-");
        suffix = "_" + suffix;
    }
    wxString agent =
        wxString::Format("%s/%d.%02d%s", "Dabrel", DabrelVersionMajor, DabrelVersionMinor, suffix);

    wxString system;
    switch (platform.GetOperatingSystemId()) {
    case wxOS_WINDOWS_NT: system = "Windows"; break;
    case wxOS_MAC_OSX_DARWIN: system = "macOS"; break;
    case wxOS_UNIX_LINUX: system = "Linux"; break;
    default: break;
    }
    if (platform.GetBitness() == wxBITNESS_32)
        system += "; 32-bit";
    else if (platform.GetBitness() == wxBITNESS_64)
        system += "; 64-bit";
    wxString description = platform.GetOperatingSystemDescription().BeforeFirst('(');
    description.Trim(true);
    if (!description.empty())
        system += "; " + description;
    if (!system.empty())
        agent += wxString::Format(" (%s)", system);
    return agent;
}

wxString CHttpPortWebPortal::GetHttpStatusTxt(int status)
{
    if (const char* line = HttpStatusLine(status))
        return wxGetTranslation(line);
    const wxString number = wxString::Format(_("Allgemeine Fehlernummer: %d"), status);
    switch (status) {
    case 401:
        return _("Anmeldung beim Webportal fehlgeschlagen, da Benutzername oder Passwort falsch.") +
               "\n" + _("Geben Sie bitte die Zugangsdaten in den Grundeinstellungen neu ein.");
    case 432:
        return _("Mehrere gescheiterte Anmeldeversuche mit ungültigem Passwort.") + "\n" +
               _("Das Benutzerkonto wird für einige Minuten gesperrt.");
    case 504:
    case 532:
    case 533:
    case 534:
    case 535:
    case 536:
    case 537:
        return _("Fehler bei Kommunikation mit Datenlogger.") + "\n" + number;
    default:
        return _("Fehler bei Kommunikation mit dem Webportal.") + "\n" + number;
    }
}

wxString CHttpPortWebPortal::GetCookieFile()
{
    return GetCfgDir() + wxFILE_SEP_PATH + "cookie.txt";
}

bool CHttpPortWebPortal::IsValidSerNo(const wxString& serNo)
{
    if (serNo.empty())
        return false;
    for (wxUniChar c : serNo) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '-';
        if (!ok)
            return false;
    }
    return true;
}

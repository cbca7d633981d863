/*
 * Tests the web portal channel CHttpPortWebPortal against a local TPortalPeer. The first tests
 * cover the pure text helpers: form encoding, status texts, the user agent, the device URL and the
 * serial check. The rest cover opening, login, logout, the cookie file, certificate checks and
 * failed transfers. Each test builds a TPortal, which writes an info file and a 200 KB patterned
 * file under the peer's "root" folder, then drives a channel. It checks the peer's request log,
 * the curl options that TCurlOptionLog records, the cookie file's mode and the error text. Session
 * cookies are cut out of the request lines to show which session served each fetch, and settings
 * scopes change the host, CA file or timeouts for one test only.
 */
#include "webportal.h"

#include "commtest.h"
#include "configportal.h"
#include "fifowatchdog.h"
#include "testfiles.h"
#include "xmlsettings.h"

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/platinfo.h>

#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

const char* const Domain = TPortalPeer::Domain;
// The body of /LOG/infoh.log; tests compare the channel's buffer after Open with it byte for byte.
const std::string Info = "Raven\r\n210 103 200\r\nstorekrit: 60\r\n";
const wxString User = TPortalPeer::User;
const wxString Password = TPortalPeer::Password();

// The portal with an info text and a file of 200 KB.
class TPortal : public TPortalPeer {
public:
    // Extra switches in more go to the peer, such as "--status", "--close" or "--stall" followed
    // by a "path=value" argument that names the file they affect.
    explicit TPortal(std::vector<std::string> more = {}) : TPortalPeer(more)
    {
        // The LOG/2024 folder and all its parents must exist before big.log can be written into
        // it.
        wxFileName::Mkdir(File("root/LOG/2024"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        WriteBytes(File("root/LOG/infoh.log"), std::vector<uint8_t>(Info.begin(), Info.end()));
        // The big file is kept so that a transfer can be compared byte for byte with what was
        // written; at 200 KB it is far larger than the 16-byte buffer one test starts with.
        m_Big = PatternBytes(200 * 1024, 7);
        WriteBytes(File("root/LOG/2024/big.log"), m_Big);
    }
    const std::vector<uint8_t>& Big() const { return m_Big; }

private:
    std::vector<uint8_t> m_Big;
};

// Permission bits masked with 0777, so 0600 means an owner-only file; -1 when stat fails, for
// example when nothing is at the path.
int FileMode(const wxString& path)
{
    struct stat st {};
    return ::stat(path.fn_str(), &st) == 0 ? static_cast<int>(st.st_mode & 0777) : -1;
}

// The request lines of the peer without the user agent, once there are atLeast.
std::vector<std::string> Requests(TPortal& portal, size_t atLeast)
{
    std::vector<std::string> result;
    for (const std::string& line : portal.Peer().Requests(atLeast))
        result.push_back(line.substr(0, line.find(" ua=")));
    return result;
}

// Precondition: the line contains "cookie=". The 7 is the length of "cookie=", so "GET h /p auth=-
// cookie=dbrlsid=abc" gives "dbrlsid=abc"; with no space after it, find returns npos and substr
// takes the rest of the line.
std::string SessionCookie(const std::string& request)
{
    const size_t at = request.find("cookie=");
    return request.substr(at + 7, request.find(' ', at) - at - 7);
}

} // namespace

// Only reserved ASCII characters become %XX with uppercase hex, and a space becomes %20, not '+'.
// Non-ASCII such as "ä" and punctuation like < > { } | ~ pass through unchanged.
TEST(WebPortalTexts, FormValuesEncodeExactlyTheReservedCharacters)
{
    const struct {
        const char* text;
        const char* encoded;
    } cases[] = {
        {"a&b c", "a%26b%20c"},
        {"ä", "ä"},
        {" !\"#$%&'()*+,/:;=?@[]",
         "%20%21%22%23%24%25%26%27%28%29%2A%2B%2C%2F%3A%3B%3D%3F%40%5B%5D"},
        {"<>{}|\\^~-_.`Az09", "<>{}|\\^~-_.`Az09"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UrlEncodeFormValue(wxString::FromUTF8(c.text)), wxString::FromUTF8(c.encoded))
            << c.text;
}

// Known codes map to fixed texts. For 504, 532, 535 and 537 the text is the logger-communication
// prefix followed by the number. Any other code, even -1, gets the portal-communication prefix
// followed by the number.
TEST(WebPortalTexts, StatusTexts)
{
    const wxString komm = "Fehler bei Kommunikation mit Datenlogger.\nAllgemeine Fehlernummer: ";
    const wxString portal = "Fehler bei Kommunikation mit dem Webportal.\nAllgemeine Fehlernummer: ";
    const struct {
        int status;
        wxString text;
    } cases[] = {
        {401, "Anmeldung beim Webportal fehlgeschlagen, da Benutzername oder Passwort falsch.\n"
              "Geben Sie bitte die Zugangsdaten in den Grundeinstellungen neu ein."},
        {403, "Keine Berechtigung für Zugriff auf den Datenlogger."},
        {404, "Die angeforderte Datei ist am Datenlogger nicht verfügbar."},
        {432, "Mehrere gescheiterte Anmeldeversuche mit ungültigem Passwort.\n"
              "Das Benutzerkonto wird für einige Minuten gesperrt."},
        {433, "Das Benutzerkonto wurde noch nicht aktiviert."},
        {434, "Das Benutzerkonto ist gesperrt."},
        {504, komm + "504"},
        {530, "Der Datenlogger ist nicht mit dem Webportal verbunden."},
        {531, "Die Schnittstelle zum Datenlogger wird momentan von einer anderen Anwendung verwendet."},
        {532, komm + "532"},
        {535, komm + "535"},
        {537, komm + "537"},
        {538, "Interner Fehler am Webportal-Server."},
        {500, portal + "500"},
        {539, portal + "539"},
        {-1, portal + "-1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CHttpPortWebPortal::GetHttpStatusTxt(c.status), c.text) << c.status;
}

// The agent is "Dabrel/2.15" followed by a parenthesis holding the OS family, the bitness when
// known and the description when given. When none of these applies, as for FreeBSD with "  (x)",
// only the product token is left.
TEST(WebPortalTexts, UserAgentNamesProgramAndSystem)
{
    const struct {
        wxOperatingSystemId os;
        wxBitness bits;
        const char* description;
        const char* agent;
    } cases[] = {
        {wxOS_WINDOWS_NT, wxBITNESS_64, "Windows 10 (build 19045)", "Dabrel/2.15 (Windows; 64-bit; Windows 10)"},
        {wxOS_UNIX_LINUX, wxBITNESS_32, "Linux 6.1.0-18-amd64 x86_64", "Dabrel/2.15 (Linux; 32-bit; Linux 6.1.0-18-amd64 x86_64)"},
        {wxOS_MAC_OSX_DARWIN, wxBITNESS_INVALID, "", "Dabrel/2.15 (macOS)"},
        {wxOS_UNIX_FREEBSD, wxBITNESS_INVALID, "  (x)", "Dabrel/2.15"},
    };
    for (const auto& c : cases) {
        wxPlatformInfo info;
        info.SetOperatingSystemId(c.os);
        info.SetBitness(c.bits);
        info.SetOperatingSystemDescription(c.description);
        EXPECT_EQ(CHttpPortWebPortal::BuildUserAgent(info), c.agent) << c.description;
    }
    // The build host is expected to be a 64-bit Linux system.
    EXPECT_TRUE(CHttpPortWebPortal::BuildUserAgent().StartsWith("Dabrel/2.15 (Linux; 64-bit; "));
    // The quick form (no helper processes) says what the toolkit's detection says.
    EXPECT_EQ(CHttpPortWebPortal::BuildUserAgent(),
              CHttpPortWebPortal::BuildUserAgent(wxPlatformInfo::Get()));
}

// The serial is lowercased and put in front of the portal host as a subdomain, and the path goes
// under /webi. Only letters, digits and '-' pass, so a serial can never add dots, slashes, ports,
// userinfo or fragments to the host.
TEST(WebPortalTexts, DeviceAddressAndSerialNumbers)
{
    TCommSettings settings;
    settings.m_PortalHost = "portal.example";
    TCommSettingsScope scope(settings);
    EXPECT_EQ(CHttpPortWebPortal("ABC123").GetDeviceUrl("/LOG/infoh.log"),
              "https://abc123.portal.example/webi/LOG/infoh.log");
    for (const char* good : {"ABC123", "rvn-0042", "x"})
        EXPECT_TRUE(CHttpPortWebPortal::IsValidSerNo(good)) << good;
    for (const char* bad : {"", "abc.evil.example/x", "a b", "ab@c", "ab:1", "abc#", "ä1", "a/b"})
        EXPECT_FALSE(CHttpPortWebPortal::IsValidSerNo(wxString::FromUTF8(bad))) << bad;
}

// The serial is checked before anything goes on the wire: Open and GetFile both fail and the peer
// logs no request.
TEST(WebPortal, BadSerialNumberFailsOpenWithoutARequest)
{
    TPortal portal;
    CHttpPortWebPortal channel("evil.example/x");
    EXPECT_FALSE(channel.Open());
    EXPECT_EQ(channel.GetErrTxt(), "Die Seriennummer \"evil.example/x\" des Datenloggers ist ungültig.\n"
                                   "Sie darf nur Buchstaben, Ziffern und '-' enthalten.");
    THttpBuffer buffer;
    EXPECT_FALSE(channel.GetFile("/LOG/infoh.log", buffer));
    EXPECT_TRUE(portal.Peer().Requests().empty());
}

// The sequence traced: a GET sends the stale cookie and is refused, a POST to dbrl.php logs in
// without a cookie, and a GET with the new session then gets the file. The cookie file started at
// 0644 and ends at 0600 holding the new session.
TEST(WebPortal, ExpiredLoginIsRenewedOnceAndKeptOwnerOnly)
{
    TPortal portal;
    // A cookie of a session the portal has forgotten, as a file libcurl made with the
    // default mode would be.
    const std::string stale = "# Netscape HTTP Cookie File\n.portal.test\tTRUE\t/\tTRUE\t0\tdbrlsid\tstale\n";
    WriteBytes(portal.CookieFile(), std::vector<uint8_t>(stale.begin(), stale.end()));
    ::chmod(portal.CookieFile().fn_str(), 0644);

    TCurlOptionLog options;
    CHttpPortWebPortal channel("ABC123");
    ASSERT_TRUE(channel.Open()) << channel.GetErrTxt();
    // The first reply was the refusal, so only the body of the retried fetch may be in the buffer.
    EXPECT_EQ(Text(channel.GetBuffer()), Info); // only the second reply

    const auto requests = Requests(portal, 3);
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0], "GET " + portal.Host("abc123") +
                               " /webi/LOG/infoh.log auth=- cookie=dbrlsid=stale");
    EXPECT_EQ(requests[1], "POST " + portal.Host() + " /portal/dbrl.php?mode=qv auth=- cookie=-");
    EXPECT_EQ(requests[2].substr(0, requests[2].find("cookie=")),
              "GET " + portal.Host("abc123") + " /webi/LOG/infoh.log auth=- ");
    const std::string session = SessionCookie(requests[2]);
    EXPECT_NE(session, "dbrlsid=stale");
    // The form percent-encodes '@', space, '&' and '=', sends "ä" as raw UTF-8, and adds
    // remember=on because the login is remembered.
    EXPECT_EQ(portal.Peer().Process().LinesWith("FORM", 1),
              (std::vector<std::string>{"username=kunde%40example.com&passwort=P\xC3\xA4sswort%201%262%3D3&remember=on"}));
    // The part after '=' is the bare session value (for "dbrlsid=xyz" it is "xyz"), which is how
    // the Netscape cookie file stores it in its own column.
    EXPECT_NE(ReadText(portal.CookieFile()).find(session.substr(session.find('=') + 1)), std::string::npos);
    EXPECT_EQ(FileMode(portal.CookieFile()), 0600);

    const std::string agent = "USERAGENT=" + CHttpPortWebPortal::BuildUserAgent().utf8_string();
    const std::string cookieFile = portal.CookieFile().utf8_string();
    const std::string ca = "CAINFO=" + portal.File("ca.pem").utf8_string();
    const std::string port = std::to_string(portal.Peer().Port());
    const std::string resolve = "RESOLVE=portal.test:" + port + ":127.0.0.1,abc123.portal.test:" +
                                port + ":127.0.0.1,other-1.portal.test:" + port + ":127.0.0.1";
    // The run's cookies in memory: the file is read by the first request only; the
    // login starts them anew, the request after it uses them as they are.
    const auto get = [&](std::vector<std::string> cookies) {
        std::vector<std::string> options{"URL=https://abc123." + portal.Host() + "/webi/LOG/infoh.log",
                                         "SSL_VERIFYPEER=1", agent, "ERRORBUFFER", "WRITEFUNCTION",
                                         "WRITEDATA=buffer"};
        options.insert(options.end(), cookies.begin(), cookies.end());
        for (const char* o : {"TCP_KEEPALIVE=1", "TCP_KEEPIDLE=60", "TCP_KEEPINTVL=10", "XFERINFOFUNCTION",
                              "XFERINFODATA", "NOPROGRESS=0", "LOW_SPEED_TIME=60", "LOW_SPEED_LIMIT=30",
                              "CONNECTTIMEOUT=11", "MAXFILESIZE=67108864"})
            options.push_back(o);
        options.push_back(ca);
        options.push_back(resolve);
        return options;
    };
    // The login clears the shared cookies with COOKIELIST=ALL and turns on the cookie engine with
    // an empty COOKIEFILE, which reads no file. Its form is logged masked as "***", and it has no
    // keepalive or progress options.
    const std::vector<std::string> login{
        "URL=https://" + portal.Host() + "/portal/dbrl.php?mode=qv", "SSL_VERIFYPEER=1", agent,
        "ERRORBUFFER", "WRITEFUNCTION", "WRITEDATA=none", "SHARE", "COOKIELIST=ALL", "COOKIEFILE=",
        "POSTFIELDS=***", "LOW_SPEED_TIME=60", "LOW_SPEED_LIMIT=30", "CONNECTTIMEOUT=11", "MAXFILESIZE=67108864", ca, resolve};
    // The first fetch also clears the shared cookies, then loads the cookie file; that file is
    // where the stale session came from.
    std::vector<std::string> expected = get({"SHARE", "COOKIELIST=ALL", "COOKIEFILE=" + cookieFile});
    expected.insert(expected.end(), login.begin(), login.end());
    // The retry reads no file and uses the session the login left in the shared cookies.
    const std::vector<std::string> again = get({"SHARE", "COOKIEFILE="});
    expected.insert(expected.end(), again.begin(), again.end());
    EXPECT_EQ(options.Take(), expected);

    // The renewed session serves further files, larger than the buffer's first size.
    THttpBuffer buffer(16);
    ASSERT_TRUE(channel.GetFile("/LOG/2024/big.log", buffer));
    EXPECT_EQ(std::vector<uint8_t>(buffer.GetData(), buffer.GetData() + buffer.GetSize()),
              portal.Big());
}

TEST(WebPortal, FailedLoginAndSecond401EndOpen)
{
    TPortal portal({"--status", "/LOG/2024/gone.log=401"});
    const wxString text401 = CHttpPortWebPortal::GetHttpStatusTxt(401);
    {
        // With a wrong password, the refused fetch and the refused login are the only two
        // requests; Open ends with the 401 text instead of fetching again.
        portal.SetStoredLogin(User, "falsch");
        CHttpPortWebPortal channel("ABC123");
        EXPECT_FALSE(channel.Open());
        EXPECT_EQ(channel.GetErrTxt(), text401);
        EXPECT_EQ(portal.Peer().Requests(2).size(), 2u); // no second fetch
    }
    portal.SetStoredLogin(User, Password);
    {
        // Still 401 after a good login: one retry only.
        TPortal renamed({"--status", "/LOG/infoh.log=401"});
        // A lowercase serial is accepted as well.
        CHttpPortWebPortal channel("abc123");
        EXPECT_FALSE(channel.Open());
        EXPECT_EQ(channel.GetErrTxt(), text401);
        // A fetch, a good login and a second fetch that is also refused make three requests; there
        // is no further login attempt.
        EXPECT_EQ(renamed.Peer().Requests(3).size(), 3u);
    }
}

TEST(WebPortal, PortalStatusesGiveTheirTexts)
{
    TPortal portal({"--status", "/LOG/infoh.log=535"});
    // Logging in first means the first fetch of Open already carries a session, so the peer's 535
    // reaches the channel unchanged.
    ASSERT_TRUE(CHttpPortWebPortal::PortalLogin(User, Password, true, nullptr));
    CHttpPortWebPortal channel("other-1");
    EXPECT_FALSE(channel.Open());
    EXPECT_EQ(channel.GetErrTxt(), "Fehler bei Kommunikation mit Datenlogger.\nAllgemeine Fehlernummer: 535");
    wxString text;
    THttpBuffer buffer;
    // PortalGet returns the HTTP status itself and fills text with the message for that status.
    EXPECT_EQ(channel.PortalGet("/LOG/2024/none.log", buffer, &text), 404);
    EXPECT_EQ(text, "Die angeforderte Datei ist am Datenlogger nicht verfügbar.");
}

// The stored login as every read-out takes it: the file's account; a file that exists
// but cannot be read (here a link to itself) sends no login at all and says why; a
// login entered since is the one used.
TEST(WebPortal, LogsInWithTheStoredLoginOrSaysWhyItCannotBeRead)
{
    TTempDir dir;
    const wxString path = dir.File("DabrelWpA.cfg");
    CConfigPortal stored;
    stored.SetUser(User);
    stored.SetPassword(Password);
    ASSERT_TRUE(stored.Store(path));
    const std::string form = "username=kunde%40example.com&passwort=P\xC3\xA4sswort%201%262%3D3&remember=on";
    // readable is the stored file; unreadable replaces the file with a link to itself, so Load
    // fails with LoadNoAccess; enteredSince has the same broken file but sets the login in memory
    // afterwards.
    enum { readable, unreadable, enteredSince };
    for (int state : {readable, unreadable, enteredSince}) {
        SCOPED_TRACE(state);
        TPortal portal;
        CConfigPortal cfg;
        if (state != readable) {
            ASSERT_TRUE(wxRemoveFile(path) || !wxFileExists(path));
            ASSERT_EQ(::symlink(path.fn_str(), path.fn_str()), 0);
        }
        EXPECT_EQ(cfg.Load(path), state == readable ? LoadOk : LoadNoAccess);
        if (state == enteredSince) {
            cfg.SetUser(User);
            cfg.SetPassword(Password);
        }
        // The channel takes its login from cfg while use exists; WasAskedWithoutLogin reports that
        // a login was needed but none was there to send.
        const CStoredPortalLoginUse use(cfg);
        CHttpPortWebPortal channel("ABC123");
        EXPECT_EQ(channel.Open(), state != unreadable) << channel.GetErrTxt();
        EXPECT_EQ(use.WasAskedWithoutLogin(), state == unreadable);
        portal.Peer().Process().Stop();
        if (state == unreadable) {
            EXPECT_EQ(channel.GetErrTxt(),
                      "Die Webportal-Zugangsdaten \"" + path + "\" können nicht gelesen werden (Too many levels of "
                      "symbolic links).\nGeben Sie bitte die Zugangsdaten in den Grundeinstellungen neu ein.");
            // Only the first fetch reached the peer, and it drew a request for a login; no login
            // followed it.
            EXPECT_EQ(portal.Peer().Requests().size(), 1u); // the fetch that asked for a login
            EXPECT_TRUE(portal.Peer().Process().LinesWith("FORM").empty());
        } else {
            EXPECT_EQ(portal.Peer().Process().LinesWith("FORM"), std::vector<std::string>{form});
        }
    }
}

// Wherever no login the user gave is stored, the portal gets none: an empty one would
// be refused as a wrong password and count towards the portal's lock of the account.
TEST(WebPortal, NoLoginIsSentThatTheUserNeverGave)
{
    // Each case writes a file that holds no login the user gave. Open must fail with the case's
    // own text, and the peer must get the first fetch only, never a login form.
    for (const TNoLoginFile& file : NoLoginFiles()) {
        SCOPED_TRACE(file.name);
        TTempDir dir;
        const wxString path = dir.File("DabrelWpA.cfg");
        ASSERT_TRUE(file.make(path));
        TPortal portal;
        CConfigPortal cfg;
        EXPECT_EQ(cfg.Load(path), file.load);
        const CStoredPortalLoginUse use(cfg);
        CHttpPortWebPortal channel("ABC123");
        EXPECT_FALSE(channel.Open());
        EXPECT_EQ(channel.GetErrTxt(),
                  NoLoginText(file, path) + "\nGeben Sie bitte die Zugangsdaten in den Grundeinstellungen neu ein.");
        EXPECT_TRUE(use.WasAskedWithoutLogin());
        portal.Peer().Process().Stop();
        EXPECT_EQ(portal.Peer().Requests().size(), 1u); // the fetch that asked for a login
        EXPECT_TRUE(portal.Peer().Process().LinesWith("FORM").empty());
    }
}

TEST(WebPortal, LoginWithoutRememberStoresNothing)
{
    TPortal portal;
    wxString text;
    TCurlOptionLog options;
    // Without remember, no cookie file is written and no option starting with "COOKIE" is set;
    // rfind with position 0 tests for that prefix.
    EXPECT_TRUE(CHttpPortWebPortal::PortalLogin(User, Password, false, &text)) << text;
    EXPECT_FALSE(wxFileExists(portal.CookieFile()));
    for (const std::string& option : options.Take())
        EXPECT_EQ(option.rfind("COOKIE", 0), std::string::npos) << option;
    // The form is the same as in the remembered login except that "&remember=on" is missing.
    EXPECT_EQ(portal.Peer().Process().LinesWith("FORM", 1),
              (std::vector<std::string>{"username=kunde%40example.com&passwort=P\xC3\xA4sswort%201%262%3D3"}));
    // A refused login returns false, and its text is the one for status 401.
    EXPECT_FALSE(CHttpPortWebPortal::PortalLogin(User, "falsch", false, &text));
    EXPECT_EQ(text, CHttpPortWebPortal::GetHttpStatusTxt(401));
}

// A FIFO where the cookie file belongs: the "remember me" login neither hangs nor
// fails; the cookies take the FIFO's place as an owner-only file and serve the next request.
TEST(WebPortal, RememberedLoginReplacesAFifoAtTheCookieFile)
{
    TPortal portal;
    ASSERT_EQ(::mkfifo(portal.CookieFile().fn_str(), 0644), 0);
    wxString text;
    bool loggedIn, hung;
    {
        // The watchdog is scoped so it ends before the checks; after it ends, Fired tells whether
        // the login was still blocked on the FIFO when the 10 seconds ran out.
        TFifoWatchdog reader(portal.CookieFile(), std::chrono::seconds(10), TFifoWatchdog::DrainAsReader);
        loggedIn = CHttpPortWebPortal::PortalLogin(User, Password, true, &text);
        hung = reader.Fired();
    }
    EXPECT_FALSE(hung) << "the login blocked on the FIFO";
    EXPECT_TRUE(loggedIn) << text;
    struct stat st {};
    // lstat does not follow links, so this shows that a regular file now stands where the FIFO
    // was.
    ASSERT_EQ(::lstat(portal.CookieFile().fn_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(FileMode(portal.CookieFile()), 0600);

    CHttpPortWebPortal channel("ABC123");
    ASSERT_TRUE(channel.Open()) << channel.GetErrTxt();
    const auto requests = Requests(portal, 2);
    ASSERT_EQ(requests.size(), 2u);  // the login and one fetch with its session
    const std::string session = SessionCookie(requests[1]);
    EXPECT_NE(session, "-");
    EXPECT_NE(ReadText(portal.CookieFile()).find(session.substr(session.find('=') + 1)), std::string::npos);
}

// Logout sends a GET to process.php with the current session, then deletes the cookie file. After
// that the old session is refused with 401.
TEST(WebPortal, LogoutEndsTheSessionAndDeletesTheCookieFile)
{
    TPortal portal;
    CHttpPortWebPortal channel("ABC123");
    ASSERT_TRUE(channel.Open());
    ASSERT_TRUE(wxFileExists(portal.CookieFile()));
    TCurlOptionLog options;
    CHttpPortWebPortal::PortalLogout();
    EXPECT_FALSE(wxFileExists(portal.CookieFile()));
    const std::vector<std::string> logout = options.Take();
    ASSERT_EQ(logout.size(), 14u);
    EXPECT_EQ(logout[0], "URL=https://" + portal.Host() + "/portal/process.php");
    EXPECT_EQ(logout[1], "SSL_VERIFYPEER=1");
    // Elements 3 to 11 are compared; element 2 is the user agent, which depends on the system.
    // Logout sends no form and sets no progress or keepalive options.
    EXPECT_EQ(std::vector<std::string>(logout.begin() + 3, logout.begin() + 12),
              (std::vector<std::string>{"ERRORBUFFER", "WRITEFUNCTION", "WRITEDATA=none", "SHARE", "COOKIEFILE=",
                                        "LOW_SPEED_TIME=60", "LOW_SPEED_LIMIT=30", "CONNECTTIMEOUT=11", "MAXFILESIZE=67108864"}));
    const auto requests = Requests(portal, 4); // fetch, login, fetch, logout
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests.back().substr(0, requests.back().find(" cookie=")),
              "GET " + portal.Host() + " /portal/process.php auth=-");
    EXPECT_NE(SessionCookie(requests.back()), "-");
    THttpBuffer buffer;
    EXPECT_EQ(channel.PortalGet("/LOG/infoh.log", buffer, nullptr), 401);

    // Without a reachable portal the file goes all the same.
    WriteBytes(portal.CookieFile(), {'x'});
    TCommSettings unreachable = GetCommSettings();
    unreachable.m_PortalHost = "portal.test:1";
    TCommSettingsScope scope(unreachable);
    CHttpPortWebPortal::PortalLogout();
    EXPECT_FALSE(wxFileExists(portal.CookieFile()));
}

// Without a CA file the peer's certificate fails verification (curl code 60) before any HTTP
// request is made, so the peer logs none.
TEST(WebPortal, PeerIsVerified)
{
    TPortal portal;
    TCommSettings noCa = GetCommSettings();
    noCa.m_PortalCaFile.clear();
    TCommSettingsScope scope(noCa);
    CHttpPortWebPortal channel("ABC123");
    EXPECT_FALSE(channel.Open());
    EXPECT_TRUE(channel.GetErrTxt().StartsWith(
        "Fehler beim Verbindungsaufbau zum Webportal.\nFehlercode 60: "))
        << channel.GetErrTxt();
    EXPECT_TRUE(portal.Peer().Requests().empty());
}

// The peer drops the connection after 5000 bytes. PortalGet then returns -1 with curl code 18, and
// the buffer keeps the 5000 bytes that did arrive.
TEST(WebPortal, PeerClosingMidTransferFailsTheFile)
{
    TPortal portal({"--close", "/LOG/2024/big.log=5000"});
    CHttpPortWebPortal channel("ABC123");
    ASSERT_TRUE(channel.Open());
    THttpBuffer buffer;
    wxString text;
    EXPECT_EQ(channel.PortalGet("/LOG/2024/big.log", buffer, &text), -1);
    EXPECT_TRUE(text.StartsWith("Fehler beim Verbindungsaufbau zum Webportal.\nFehlercode 18: "))
        << text;
    EXPECT_EQ(buffer.GetSize(), 5000u);
}

// The peer stalls for 10 s, but the low speed time is cut to 2 s, so Open gives up with curl code
// 28. The elapsed time must be at least 1000 ms and under 17000 ms.
TEST(WebPortal, SilentPortalIsGivenUpAfterTheLowSpeedTime)
{
    TPortal portal({"--stall", "/LOG/infoh.log=10"});
    ASSERT_TRUE(CHttpPortWebPortal::PortalLogin(User, Password, true, nullptr));
    CHttpPortWebPortal channel("ABC123");
    const long seconds = 2;
    const TLowSpeedTimeScope quick(seconds);
    TStopwatch watch;
    EXPECT_FALSE(channel.Open());
    EXPECT_GE(watch.Ms(), seconds * 1000 - 1000);
    EXPECT_LT(watch.Ms(), seconds * 1000 + 15000);
    EXPECT_TRUE(channel.GetErrTxt().StartsWith(
        "Fehler beim Verbindungsaufbau zum Webportal.\nFehlercode 28: "))
        << channel.GetErrTxt();
}

namespace {

// Open through a portal whose session ended: the login cannot be kept in the cookie
// file, yet this run's session serves the fetch after the login and every further
// one; the error output names the file once.
void ExpectSessionKeptInMemory(TPortal& portal, const std::string& why)
{
    // Standard error is captured around Open and the file fetch, so the warning must appear
    // exactly once across both calls.
    testing::internal::CaptureStderr();
    CHttpPortWebPortal channel("ABC123");
    const bool opened = channel.Open();
    THttpBuffer buffer;
    // GetFile runs only after a successful Open; the assertions come after stderr is released, so
    // a failed assertion cannot leave it captured.
    const bool fetched = opened && channel.GetFile("/LOG/2024/big.log", buffer);
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(opened) << channel.GetErrTxt();
    EXPECT_TRUE(fetched);
    EXPECT_EQ(err, "Dabrel: the portal login cannot be remembered in \"" + portal.CookieFile().utf8_string() +
                       "\" (" + why + "); this run keeps it in memory.\n");
    const auto requests = Requests(portal, 4); // fetch (401), login, fetch, file
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[1].substr(0, 4), "POST");
    const std::string session = SessionCookie(requests[2]);
    EXPECT_NE(session, "-");
    EXPECT_NE(session, "dbrlsid=stale");
    // The file fetch reuses the session of the fetch after the login, which shows the session is
    // held in memory although the file was never written.
    EXPECT_EQ(SessionCookie(requests[3]), session);
}

} // namespace

TEST(WebPortal, ALoginThatCannotBeRememberedServesThisRun)
{
    TPortal portal;
    // A directory at the cookie path cannot be replaced by a file, and it must survive the run
    // untouched.
    ASSERT_TRUE(wxMkdir(portal.CookieFile()));
    ExpectSessionKeptInMemory(portal, "Is a directory");
    EXPECT_TRUE(wxDirExists(portal.CookieFile()));
}

// The settings folder may not be written: the remembered session of an earlier run,
// which the portal has ended, is read once and does not come back after the new login.
TEST(WebPortal, AStaleCookieFileThatCannotBeReplacedIsReadOnce)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not restrict root";
    TPortal portal;
    const std::string stale = "# Netscape HTTP Cookie File\n.portal.test\tTRUE\t/\tTRUE\t0\tdbrlsid\tstale\n";
    WriteBytes(portal.CookieFile(), std::vector<uint8_t>(stale.begin(), stale.end()));
    const wxString folder = wxFileName(portal.CookieFile()).GetPath();
    // A read-only folder lets the stale file be read but not replaced. The mode is set back to
    // 0700 afterwards so the temporary folder can be removed, and the stale content must be
    // unchanged.
    ASSERT_EQ(::chmod(folder.fn_str(), 0500), 0);
    ExpectSessionKeptInMemory(portal, "Permission denied");
    ::chmod(folder.fn_str(), 0700);
    EXPECT_EQ(ReadText(portal.CookieFile()), stale);
}

// Shared pieces of the channel tests: peers and time measurement.
#pragma once

#include "commsettings.h"
#include "httpbuffer.h"
#include "interface.h"
#include "peerprocess.h"
#include "serialport.h"
#include "testfiles.h"
#include "webportal.h"
#include "yield.h"

#include <wx/utils.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// Milliseconds since construction.
class TStopwatch {
public:
    TStopwatch() : m_Start(MonotonicMs()) {}
    std::int64_t Ms() const { return MonotonicMs() - m_Start; }
private:
    std::int64_t m_Start;
};

// While it lives, a transfer that stalls ends after the given seconds, not the
// program's minute: a test of a silent peer waits that long.
class TLowSpeedTimeScope {
public:
    explicit TLowSpeedTimeScope(long seconds) : m_Scope(With(seconds)) {}
private:
    static TCommSettings With(long seconds)
    {
        TCommSettings settings = GetCommSettings();
        settings.m_LowSpeedTime = seconds;
        return settings;
    }
    TCommSettingsScope m_Scope;
};

// A byte peer (tools/peers/bytepeer.py) on a pseudo-terminal, reachable as the
// serial port with index 0 (COM1) while it lives.
class TPtyPeer {
public:
    static constexpr int Index = 0;
    explicit TPtyPeer(const std::vector<std::string>& steps);
    TPeerProcess& Process() { return *m_pPeer; }
    const wxString& Device() const { return m_Device; }
private:
    std::unique_ptr<TPeerProcess> m_pPeer;
    wxString m_Device;
    std::unique_ptr<TCommSettingsScope> m_pScope;
};

// A folder standing in for /sys, laid out as the kernel shows terminal devices.
class TFakeSysfs {
public:
    const wxString& Root() const { return m_Dir.Path(); }
    // class/tty/<name>: the device behind it with the links to its driver and bus (none
    // when bus is empty) and the serial core's "type" entry (none when type < 0).
    void AddTty(const wxString& name, const wxString& bus, const wxString& driver, int type = -1);
    // dev/char/<major>:<minor> of the device file leads to class/tty/<name>.
    void AddDeviceNumber(const wxString& deviceFile, const wxString& name);
private:
    TTempDir m_Dir;
};

// The device files given answer TIOCGSERIAL with their port type, as a driver does;
// every other device as the kernel answers.
class TUartTypeAnswers {
public:
    explicit TUartTypeAnswers(const std::map<wxString, int>& types);
private:
    std::unique_ptr<TUartTypeQueryScope> m_pScope;
};

// A byte peer on a TCP port of 127.0.0.1.
class TTcpPeer {
public:
    explicit TTcpPeer(const std::vector<std::string>& args);
    TPeerProcess& Process() { return *m_pPeer; }
    int Port() const { return m_Port; }
private:
    std::unique_ptr<TPeerProcess> m_pPeer;
    int m_Port = 0;
};

// The HTTP peer (tools/peers/httppeer.py, or a peer built on it) on a port of 127.0.0.1.
class THttpPeer {
public:
    explicit THttpPeer(const std::vector<std::string>& args, const std::string& script = "httppeer.py");
    TPeerProcess& Process() { return *m_pPeer; }
    int Port() const { return m_Port; }
    // The requests as the peer reported them ("GET host path auth=... ..."), once there
    // are at least atLeast of them (or a few seconds have passed).
    std::vector<std::string> Requests(size_t atLeast = 0) { return m_pPeer->LinesWith("REQ", atLeast); }
private:
    std::unique_ptr<TPeerProcess> m_pPeer;
    int m_Port = 0;
};

class TCfgBasesScope;

// The web portal on 127.0.0.1 over HTTPS with a certificate of a CA made for the
// test, reached under its own name through the resolve and CA settings. The
// configuration folder (and so the cookie file) is a temporary folder, the portal
// serves the folder File("root"), and the stored login is the account below.
class TPortalPeer {
public:
    static constexpr const char* Domain = "portal.test";
    // The portal account, with characters that the form encoding must carry.
    static constexpr const char* User = "kunde@example.com";
    static wxString Password();

    explicit TPortalPeer(const std::vector<std::string>& more = {}, const std::string& script = "httppeer.py");
    ~TPortalPeer();
    TPortalPeer(const TPortalPeer&) = delete;
    TPortalPeer& operator=(const TPortalPeer&) = delete;

    THttpPeer& Peer() { return *m_pPeer; }
    // "<sub>.portal.test:<port>", or the portal's own host without sub.
    std::string Host(const std::string& sub = "") const;
    void SetStoredLogin(const wxString& user, const wxString& password) { m_Login = {user, password}; }
    wxString CookieFile() const { return m_Dir.File("prog/cookie.txt"); }
    wxString File(const wxString& name) const { return m_Dir.File(name); }

private:
    TTempDir m_Dir;
    std::unique_ptr<THttpPeer> m_pPeer;
    std::unique_ptr<TCfgBasesScope> m_pCfgScope;
    std::unique_ptr<TCommSettingsScope> m_pSettingsScope;
    TPortalLogin m_Login;
    TPortalLoginProvider m_PrevLogin;
};

// "DabrelWpA.cfg" in a state that holds no login the user gave: absent, a dangling
// link, empty, random bytes, cut short, a folder, a FIFO, of a newer version, or a
// sound file with an empty login. load: what CConfigPortal::Load says of it.
struct TNoLoginFile {
    const char* name;
    int load;
    // Made at path, in a folder that exists; false when that failed.
    std::function<bool(const wxString& path)> make;
};
std::vector<TNoLoginFile> NoLoginFiles();
// The first line of the channel's text for it, naming path.
wxString NoLoginText(const TNoLoginFile& file, const wxString& path);

// Records the libcurl options that transfers set while it lives.
class TCurlOptionLog {
public:
    TCurlOptionLog();
    ~TCurlOptionLog();
    TCurlOptionLog(const TCurlOptionLog&) = delete;
    TCurlOptionLog& operator=(const TCurlOptionLog&) = delete;
    std::vector<std::string> Take();
private:
    std::vector<std::string> m_Options;
};

// n bytes of a pattern that shows where a piece went.
std::vector<uint8_t> PatternBytes(size_t n, unsigned seed = 1);
std::string Text(const THttpBuffer& buffer);
// The bytes of a file as a string.
std::string ReadText(const wxString& path);

// Writes the request, reads a reply of the expected length, and checks the reply and
// what the peer got (bytes as hex text).
void ExpectExchange(CInterface& channel, TPeerProcess& peer, const std::string& request,
                    const std::string& reply);
// A byte peer's script that answers a first request and then sends bytes too late;
// ExpectLateReplyDropped checks that the next Write throws them away first.
std::vector<std::string> LateReplyScript();
void ExpectLateReplyDropped(CInterface& channel);

// Bytes as the peers report them ("0a1b").
std::string Hex(const void* data, int n);

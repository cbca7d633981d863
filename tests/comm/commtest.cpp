/*
 * Helpers for the channel tests that start peer scripts as child processes, wait for each one to
 * report its device or port through WaitReady, and only then install settings scopes that point
 * the program at that peer. Every scope and hook is owned by the helper object, so the program's
 * settings, login provider and curl observer stay redirected only while that object lives. Around
 * the peers sit a fake sysfs tree, port-type answers keyed by device number, and checks that
 * compare bytes as hex text.
 */
#include "commtest.h"

#include "cfgdir.h"
#include "configportal.h"
#include "portalcrypto.h"
#include "xmlsettings.h"
#include "curleasy.h"
#include "testfiles.h"

#include <wx/filename.h>

#include <linux/serial.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <gtest/gtest.h>

TPtyPeer::TPtyPeer(const std::vector<std::string>& steps)
{
    std::vector<std::string> args{"--pty", "--limit", "60"};
    args.insert(args.end(), steps.begin(), steps.end());
    m_pPeer = std::make_unique<TPeerProcess>("bytepeer.py", args);
    // WaitReady gives the pseudo-terminal's path, or an empty string when the peer did not start;
    // EXPECT rather than ASSERT lets construction go on with the empty device.
    m_Device = wxString::FromUTF8(m_pPeer->WaitReady());
    EXPECT_FALSE(m_Device.empty()) << "pty peer did not start";
    TCommSettings settings = GetCommSettings();
    // The map key is Index + 1, so index 0 lands at key 1.
    settings.m_ComPortMap[Index + 1] = m_Device;
    settings.m_SerialDevRoot.clear();  // no port but the mapped ones
    // The scope is built only once the device is known, and it lives exactly as long as this
    // object.
    m_pScope = std::make_unique<TCommSettingsScope>(settings);
}

void TFakeSysfs::AddTty(const wxString& name, const wxString& bus, const wxString& driver, int type)
{
    const wxString dir = m_Dir.File("class/tty/" + name);
    ASSERT_TRUE(wxFileName::Mkdir(dir + "/device", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    if (!bus.empty()) {
        // Relative to the link's folder <root>/class/tty/<name>/device, four ".." steps climb back
        // to <root>, so this resolves to <root>/bus/<bus>; the target need not exist.
        const wxString busDir = "../../../../bus/" + bus;
        ASSERT_EQ(::symlink((busDir + "/drivers/" + driver).fn_str(), (dir + "/device/driver").fn_str()), 0);
        ASSERT_EQ(::symlink(busDir.fn_str(), (dir + "/device/subsystem").fn_str()), 0);
    }
    if (type >= 0) {
        // The type is written as decimal text with a newline, e.g. 4 becomes "4\n".
        const std::string text = std::to_string(type) + "\n";
        WriteBytes(dir + "/type", std::vector<uint8_t>(text.begin(), text.end()));
    }
}

void TFakeSysfs::AddDeviceNumber(const wxString& deviceFile, const wxString& name)
{
    struct stat st {};
    ASSERT_EQ(::stat(deviceFile.fn_str(), &st), 0);
    ASSERT_TRUE(wxFileName::Mkdir(m_Dir.File("dev/char"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    // A device numbered 136:3 gives dev/char/136:3, whose target ../../class/tty/<name> climbs
    // from dev/char back to the root.
    const wxString link = m_Dir.File(wxString::Format("dev/char/%u:%u", major(st.st_rdev), minor(st.st_rdev)));
    ASSERT_EQ(::symlink(("../../class/tty/" + name).fn_str(), link.fn_str()), 0);
}

TUartTypeAnswers::TUartTypeAnswers(const std::map<wxString, int>& types)
{
    // Keyed by device number rather than path, so any descriptor opened on the same device
    // matches, whatever name it was opened under.
    std::map<dev_t, int> byNumber;
    for (const auto& [file, type] : types) {
        struct stat st {};
        EXPECT_EQ(::stat(file.fn_str(), &st), 0) << file;
        byNumber[st.st_rdev] = type;
    }
    // The lambda captures byNumber by copy, so the table outlives this constructor.
    m_pScope = std::make_unique<TUartTypeQueryScope>([byNumber](int fd, int& type) {
        struct stat st {};
        if (::fstat(fd, &st) == 0) {
            const auto it = byNumber.find(st.st_rdev);
            if (it != byNumber.end()) {
                type = it->second;
                return true;
            }
        }
        // A device that is not in the table gets the real ioctl, and a failing ioctl answers
        // false.
        serial_struct info{};
        if (::ioctl(fd, TIOCGSERIAL, &info) != 0)
            return false;
        type = info.type;
        return true;
    });
}

TTcpPeer::TTcpPeer(const std::vector<std::string>& args)
{
    std::vector<std::string> all{"--tcp", "--limit", "60"};
    all.insert(all.end(), args.begin(), args.end());
    m_pPeer = std::make_unique<TPeerProcess>("bytepeer.py", all);
    const std::string port = m_pPeer->WaitReady();
    EXPECT_FALSE(port.empty()) << "tcp peer did not start";
    // A peer that did not start leaves the port at 0 instead of parsing an empty string.
    m_Port = port.empty() ? 0 : std::stoi(port);
}

std::string Hex(const void* data, int n)
{
    // Each byte becomes two lowercase digits, high nibble first: 0x1b gives "1b".
    static const char digits[] = "0123456789abcdef";
    std::string text;
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (int i = 0; i < n; ++i) {
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 15];
    }
    return text;
}

THttpPeer::THttpPeer(const std::vector<std::string>& args, const std::string& script)
{
    std::vector<std::string> all{"--limit", "90"};
    all.insert(all.end(), args.begin(), args.end());
    m_pPeer = std::make_unique<TPeerProcess>(script, all);
    const std::string port = m_pPeer->WaitReady();
    EXPECT_FALSE(port.empty()) << "http peer did not start";
    m_Port = port.empty() ? 0 : std::stoi(port);
}

wxString TPortalPeer::Password()
{
    // The ä, & and = must survive form encoding unchanged.
    return wxString::FromUTF8("Pässwort 1&2=3");
}

TPortalPeer::TPortalPeer(const std::vector<std::string>& more, const std::string& script)
    : m_Login{User, Password()}
{
    // An empty UseLocalCfg.ini goes into prog, the folder set as the program directory below.
    wxFileName::Mkdir(m_Dir.File("prog"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    WriteBytes(m_Dir.File("prog/UseLocalCfg.ini"), {});
    wxFileName::Mkdir(m_Dir.File("root"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    const std::string dir = m_Dir.Path().utf8_string();
    // The paths are single-quoted so the shell keeps them whole; the files it makes (server.pem,
    // server.key, ca.pem) are used below.
    EXPECT_EQ(std::system(("'" + PeerPath("make-test-ca.sh").utf8_string() + "' '" + dir + "' " + Domain).c_str()),
              0);

    std::vector<std::string> args{"--portal", Domain, "--root", dir + "/root", "--login",
                                  (wxString(User) + ":" + Password()).utf8_string(), "--tls",
                                  dir + "/server.pem", dir + "/server.key"};
    args.insert(args.end(), more.begin(), more.end());
    m_pPeer = std::make_unique<THttpPeer>(args, script);

    TCfgBases bases;
    bases.m_ProgramDir = m_Dir.File("prog");
    m_pCfgScope = std::make_unique<TCfgBasesScope>(bases);
    // The port is only known after the peer has started, so the settings are built here and not
    // earlier.
    const wxString port = wxString::Format("%d", m_pPeer->Port());
    TCommSettings settings;
    settings.m_PortalHost = wxString(Domain) + ":" + port;
    settings.m_PortalCaFile = m_Dir.File("ca.pem");
    for (const char* host : {"portal.test", "abc123.portal.test", "other-1.portal.test"})
        settings.m_PortalResolve.Add(wxString(host) + ":" + port + ":127.0.0.1");
    m_pSettingsScope = std::make_unique<TCommSettingsScope>(settings);
    // The provider reads m_Login through this on every call, so SetStoredLogin changes later
    // answers; the previous provider is kept for the destructor.
    m_PrevLogin = SetPortalLoginProvider([this] { return m_Login; });
}

TPortalPeer::~TPortalPeer()
{
    SetPortalLoginProvider(m_PrevLogin);
}

std::string TPortalPeer::Host(const std::string& sub) const
{
    // Host("abc123") on port 8443 gives "abc123.portal.test:8443"; an empty sub gives
    // "portal.test:8443".
    return (sub.empty() ? "" : sub + ".") + Domain + ":" + std::to_string(m_pPeer->Port());
}

std::vector<TNoLoginFile> NoLoginFiles()
{
    // A sound file of the given login, its version field replaced.
    const auto stored = [](const wxString& path, const wxString& user, uint16_t version) {
        // The size is rounded up to a multiple of 16: the 17-character user gives (26+34+15)/16*16
        // = 64 bytes, and an empty user gives 32.
        std::vector<uint8_t> plain((26 + 2 * user.length() + 15) / 16 * 16, 0);
        plain[20] = uint8_t(version);
        size_t cursor = 22;
        CConfigPortal::WriteString(user, plain, cursor);
        // The CRC covers offset 20 to the end and is stored little-endian at offsets 16 to 19, so
        // the version byte written at 20 is covered by it.
        const uint32_t crc = CalcCrc32(plain.data() + 20, plain.size() - 20);
        for (int i = 0; i < 4; ++i)
            plain[16 + i] = uint8_t(crc >> (8 * i));
        // Encrypts the buffer in place; a failure makes the maker report false.
        if (!CConfigPortal().Encrypt(plain))
            return false;
        WriteBytes(path, plain);
        return true;
    };
    return {
        {"absent", LoadMissing, [](const wxString&) { return true; }},
        {"dangling link", LoadMissing,
         [](const wxString& path) { return ::symlink((path + ".gone").fn_str(), path.fn_str()) == 0; }},
        {"empty", LoadDamaged, [](const wxString& path) { return WriteBytes(path, {}), true; }},
        {"random bytes", LoadDamaged, [](const wxString& path) { return WriteBytes(path, PatternBytes(64)), true; }},
        {"cut short", LoadDamaged,
         [](const wxString& path) {
             CConfigPortal cfg;
             cfg.SetUser(TPortalPeer::User);
             cfg.SetPassword(TPortalPeer::Password());
             if (!cfg.Store(path))
                 return false;
             std::vector<uint8_t> bytes = ReadBytes(path);
             // Only the first 40 bytes of a genuine stored file are kept.
             bytes.resize(40);
             WriteBytes(path, bytes);
             return true;
         }},
        {"folder", LoadDamaged, [](const wxString& path) { return ::mkdir(path.fn_str(), 0700) == 0; }},
        {"FIFO", LoadDamaged, [](const wxString& path) { return ::mkfifo(path.fn_str(), 0600) == 0; }},
        {"newer version", LoadTooNew,
         [stored](const wxString& path) { return stored(path, TPortalPeer::User, 2); }},
        {"empty login", LoadOk, [stored](const wxString& path) { return stored(path, "", 1); }},
    };
}

wxString NoLoginText(const TNoLoginFile& file, const wxString& path)
{
    switch (file.load) {
    case LoadDamaged: return "Die Webportal-Zugangsdaten \"" + path + "\" sind fehlerhaft.";
    case LoadTooNew:
        return "Die Webportal-Zugangsdaten \"" + path + "\" stammen von einer neueren Version von Dabrel.";
    // The default covers LoadMissing and LoadOk alike.
    default: return "Es sind keine Webportal-Zugangsdaten gespeichert (\"" + path + "\").";
    }
}

TCurlOptionLog::TCurlOptionLog()
{
    // Each option is appended as UTF-8; the destructor removes the observer so the lambda holding
    // this never outlives the log.
    SetCurlOptionObserver([this](const wxString& option) { m_Options.push_back(option.utf8_string()); });
}

TCurlOptionLog::~TCurlOptionLog()
{
    SetCurlOptionObserver(nullptr);
}

std::vector<std::string> TCurlOptionLog::Take()
{
    // Moving out empties m_Options, so the next Take returns only options recorded after this one.
    return std::move(m_Options);
}

std::vector<uint8_t> PatternBytes(size_t n, unsigned seed)
{
    std::vector<uint8_t> bytes(n);
    // The seed is scrambled first so nearby seeds start far apart; each byte is then bits 16 to 23
    // of a linear congruential step.
    unsigned x = seed * 2654435761u + 1;
    for (auto& b : bytes) {
        x = x * 1103515245u + 12345u;
        b = static_cast<uint8_t>(x >> 16);
    }
    return bytes;
}

std::string Text(const THttpBuffer& buffer)
{
    // The bytes are copied as they are, zero bytes included.
    return std::string(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetSize());
}

std::string ReadText(const wxString& path)
{
    const auto bytes = ReadBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

void ExpectExchange(CInterface& channel, TPeerProcess& peer, const std::string& request,
                    const std::string& reply)
{
    const std::vector<uint8_t> bytes = HexBytes(request);
    const int n = static_cast<int>(bytes.size());
    EXPECT_EQ(channel.Write(bytes.data(), n), n);
    // The reply is hex text, so its byte count is half its length: "a1b2" expects 2 bytes.
    std::vector<uint8_t> got(reply.size() / 2);
    const int m = static_cast<int>(got.size());
    EXPECT_EQ(channel.Read(got.data(), m), m);
    EXPECT_EQ(Hex(got.data(), m), reply);
    std::string seen;
    // The peer reports what it received as a GOT line in hex; ASSERT stops the check when no such
    // line comes.
    ASSERT_TRUE(peer.WaitLine("GOT", &seen));
    EXPECT_EQ(seen, request);
}

std::vector<std::string> LateReplyScript()
{
    // The peer expects one byte, answers a1, pauses, sends four more bytes, then expects the next
    // byte and answers a2.
    return {"expect:1", "send:a1", "sleep:100", "send:4c415445", "expect:1", "send:a2"};
}

void ExpectLateReplyDropped(CInterface& channel)
{
    unsigned char b = 1;
    ASSERT_EQ(channel.Write(&b, 1), 1);
    ASSERT_EQ(channel.Read(&b, 1), 1);
    EXPECT_EQ(b, 0xa1);
    wxMilliSleep(300); // the late bytes are in by now
    b = 2;
    // If this Write did not discard the late bytes first, the Read below would get the first late
    // byte instead of a2.
    ASSERT_EQ(channel.Write(&b, 1), 1);
    ASSERT_EQ(channel.Read(&b, 1), 1);
    EXPECT_EQ(b, 0xa2);
}

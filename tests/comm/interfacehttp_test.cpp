/*
 * Tests the HTTP channel to a device, and its SD-card counterpart, against local peers. THttpPeer
 * serves a TDeviceFiles folder over HTTP, with options to fail, close early, dribble or stay
 * silent. TFullListener and TEndlessReply are raw sockets for a connect that never finishes and a
 * reply that never stops. The tests check the curl options Open sets, the error texts for status,
 * connect, timeout and size failures, that GetFile appends to the buffer, how often progress and
 * YieldApp come, and how the SD-card port maps paths to files.
 */
#include "interfacehttp.h"

#include "asserts.h"
#include "commtest.h"
#include "interaction.h"
#include "scriptedinteraction.h"
#include "testfiles.h"

#include <gtest/gtest.h>
#include <wx/filename.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// The info text stored at LOG/infoh.log; a successful Open leaves exactly this in the port's
// buffer.
const std::string Info = "Raven\r\n210 103 200\r\nstorekrit: 60\r\n";

// A device's files: the info text, a data file of 300 kB and a small one.
class TDeviceFiles {
public:
    TDeviceFiles()
    {
        wxFileName::Mkdir(m_Dir.File("LOG/2024"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        WriteBytes(m_Dir.File("LOG/infoh.log"), std::vector<uint8_t>(Info.begin(), Info.end()));
        // 300 kB is far larger than the 16-byte and 4-byte starting capacities used below, so
        // reading this file forces the buffer to grow.
        m_Big = PatternBytes(300 * 1024);
        WriteBytes(m_Dir.File("LOG/2024/big.log"), m_Big);
        WriteBytes(m_Dir.File("LOG/2024/small.log"), {'s', 'm', 'a', 'l', 'l'});
    }
    std::string Root() const { return m_Dir.Path().utf8_string(); }
    const wxString& Path() const { return m_Dir.Path(); }
    const std::vector<uint8_t>& Big() const { return m_Big; }
private:
    TTempDir m_Dir;
    std::vector<uint8_t> m_Big;
};

// Copies the bytes the buffer holds, up to GetSize and not up to its capacity.
std::vector<uint8_t> Bytes(const THttpBuffer& buffer)
{
    return std::vector<uint8_t>(buffer.GetData(), buffer.GetData() + buffer.GetSize());
}

// The device peer with the default account.
std::vector<std::string> DeviceArgs(const TDeviceFiles& files, std::vector<std::string> more = {})
{
    // --auth sets the account the peer accepts; the request log below shows that dabrel:dbrl is
    // also what the port sends by default.
    std::vector<std::string> args{"--root", files.Root(), "--auth", "dabrel:dbrl"};
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

} // namespace

TEST(HttpPortLocal, BaseUrl)
{
    // The scheme is http unless the host already carries one, and the port is appended even when
    // it is 80 or 443.
    EXPECT_EQ(CHttpPortLocal::GetBaseUrl("192.168.0.5", 80), "http://192.168.0.5:80");
    EXPECT_EQ(CHttpPortLocal::GetBaseUrl("https://192.168.0.5", 443), "https://192.168.0.5:443");
    EXPECT_EQ(CHttpPortLocal::GetBaseUrl("raven-lan", 8080), "http://raven-lan:8080");
}

TEST(HttpPortLocal, OpenFetchesTheInfoTextWithTheDeviceAccount)
{
    TDeviceFiles files;
    THttpPeer peer(DeviceArgs(files));
    TCurlOptionLog options;
    CHttpPortLocal port("127.0.0.1", peer.Port());
    ASSERT_TRUE(port.Open()) << port.GetErrTxt();
    EXPECT_EQ(Text(port.GetBuffer()), Info);
    EXPECT_TRUE(port.GetErrTxt().empty());
    EXPECT_EQ(port.GetAnzTries(), 1);

    const std::string url = "http://127.0.0.1:" + std::to_string(peer.Port()) + "/LOG/infoh.log";
    // TCurlOptionLog records each option set on the handle, in order; the password shows as ***,
    // and MAXFILESIZE is 64 MiB (64 * 1024 * 1024 = 67108864), the limit the last test checks.
    EXPECT_EQ(options.Take(),
              (std::vector<std::string>{"URL=" + url, "SSL_VERIFYPEER=1", "USERAGENT=Dabrel/1.0",
                                        "USERPWD=***", "ERRORBUFFER", "WRITEFUNCTION",
                                        "WRITEDATA=buffer", "LOW_SPEED_TIME=60",
                                        "LOW_SPEED_LIMIT=30", "CONNECTTIMEOUT=11", "MAXFILESIZE=67108864", "XFERINFOFUNCTION",
                                        "XFERINFODATA", "NOPROGRESS=0"}));
    // The peer logs each request with host, path, credentials, cookie and user agent; here that is
    // one plain GET with no cookie.
    const auto requests = peer.Requests(1);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0], "GET 127.0.0.1:" + std::to_string(peer.Port()) +
                               " /LOG/infoh.log auth=dabrel:dbrl cookie=- ua=Dabrel/1.0");

    // A second Open replaces the info text.
    ASSERT_TRUE(port.Open());
    EXPECT_EQ(Text(port.GetBuffer()), Info);
}

TEST(HttpPortLocal, OpenFailuresGiveTheirTexts)
{
    TDeviceFiles files;
    THttpPeer peer(DeviceArgs(files, {"--status", "/LOG/2024/small.log=404"}));
    const wxString notLoaded = "Die Datei \"/LOG/infoh.log\" konnte nicht geladen werden.\n";

    // With a wrong device password the peer answers 401, and Open puts that status after the
    // not-loaded line.
    TCommSettings wrong;
    wrong.m_DevicePassword = "abcd";
    {
        TCommSettingsScope scope(wrong);
        CHttpPortLocal port("127.0.0.1", peer.Port());
        EXPECT_FALSE(port.Open());
        EXPECT_EQ(port.GetErrTxt(), notLoaded + "Allgemeine Fehlernummer: 401");
    }
    {
        // Without the info file the peer answers 404 for it.
        TDeviceFiles empty;
        wxRemoveFile(empty.Path() + "/LOG/infoh.log");
        THttpPeer bare(DeviceArgs(empty));
        CHttpPortLocal port("127.0.0.1", bare.Port());
        EXPECT_FALSE(port.Open());
        EXPECT_EQ(port.GetErrTxt(), notLoaded + "Allgemeine Fehlernummer: 404");
    }
    {
        // The peer is destroyed before Open, so nothing listens on its port and curl fails with
        // code 7.
        int closedPort;
        {
            THttpPeer gone(DeviceArgs(files));
            closedPort = gone.Port();
        }
        CHttpPortLocal port("127.0.0.1", closedPort);
        EXPECT_FALSE(port.Open());
        EXPECT_TRUE(port.GetErrTxt().StartsWith(
            "Fehler bei Kommunikation mit Datenlogger.\nFehlercode 7: Couldn't connect to server"))
            << port.GetErrTxt();
    }
    CHttpPortLocal port("127.0.0.1", peer.Port());
    THttpBuffer buffer;
    wxString text;
    // HttpGet returns the HTTP status and fills text, while GetFile gives only false for the same
    // 404.
    EXPECT_EQ(port.HttpGet("/LOG/2024/small.log", buffer, &text), 404);
    EXPECT_EQ(text, "Die Datei \"/LOG/2024/small.log\" konnte nicht geladen werden.\n"
                    "Allgemeine Fehlernummer: 404");
    EXPECT_FALSE(port.GetFile("/LOG/2024/small.log", buffer));
}

TEST(HttpPortLocal, FilesAppendAndGrowPastTheFirstSize)
{
    TDeviceFiles files;
    THttpPeer peer(DeviceArgs(files));
    CHttpPortLocal port("127.0.0.1", peer.Port());
    // GetFile appends: small.log's 5 bytes come first, then big.log's 300 kB, well past the
    // starting capacity of 16.
    THttpBuffer buffer(16);
    ASSERT_TRUE(port.GetFile("/LOG/2024/small.log", buffer));
    ASSERT_TRUE(port.GetFile("/LOG/2024/big.log", buffer));
    std::vector<uint8_t> expected{'s', 'm', 'a', 'l', 'l'};
    expected.insert(expected.end(), files.Big().begin(), files.Big().end());
    EXPECT_EQ(Bytes(buffer), expected);
    // GetReceived counts every byte appended, here 5 + 307200.
    EXPECT_EQ(buffer.GetReceived(), static_cast<int>(expected.size()));
}

TEST(HttpPortLocal, PeerClosingMidTransferFailsAndKeepsWhatCame)
{
    TDeviceFiles files;
    THttpPeer peer(DeviceArgs(files, {"--close", "/LOG/2024/big.log=1000"}));
    CHttpPortLocal port("127.0.0.1", peer.Port());
    THttpBuffer buffer;
    wxString text;
    // When curl itself fails, HttpGet returns -1 instead of a status; code 18 is curl's partial
    // transfer, and the buffer keeps the 1000 bytes that came before the peer closed.
    EXPECT_EQ(port.HttpGet("/LOG/2024/big.log", buffer, &text), -1);
    EXPECT_TRUE(text.StartsWith("Fehler bei Kommunikation mit Datenlogger.\nFehlercode 18: "))
        << text;
    EXPECT_EQ(buffer.GetSize(), 1000u);
    EXPECT_EQ(Bytes(buffer), std::vector<uint8_t>(files.Big().begin(), files.Big().begin() + 1000));
}

TEST(HttpPortLocal, PeerThatNeverAnswersIsGivenUpAfterTheLowSpeedTime)
{
    TDeviceFiles files;
    THttpPeer peer(DeviceArgs(files, {"--silent"}));
    CHttpPortLocal port("127.0.0.1", peer.Port());
    const long seconds = 2;
    // Shortens the low-speed time from 60 to 2 s, so the silent peer ends in curl's timeout, code
    // 28, quickly; the bounds allow 1 s early and 15 s late.
    const TLowSpeedTimeScope quick(seconds);
    TStopwatch watch;
    EXPECT_FALSE(port.Open());
    EXPECT_GE(watch.Ms(), seconds * 1000 - 1000);
    EXPECT_LT(watch.Ms(), seconds * 1000 + 15000);
    EXPECT_TRUE(port.GetErrTxt().StartsWith(
        "Fehler bei Kommunikation mit Datenlogger.\nFehlercode 28: "))
        << port.GetErrTxt();
}

TEST(HttpPortLocal, ProgressComesOnNewBytesAtMostEvery500ms)
{
    struct TReport {
        std::int64_t ms;
        int done, total;
    };
    struct TLog {
        TStopwatch watch;
        std::vector<TReport> reports;
        static int Record(void* obj, int done, int total, int)
        {
            auto* log = static_cast<TLog*>(obj);
            log->reports.push_back({log->watch.Ms(), done, total});
            return 0;
        }
    };
    TDeviceFiles files;
    // 2 s of bytes in small steps, then the rest after a quiet second and a half.
    THttpPeer peer(DeviceArgs(files, {"--dribble", "/LOG/2024/small.log=1:400",
                                      "--pause", "/LOG/infoh.log=4:1500"}));
    CHttpPortLocal port("127.0.0.1", peer.Port());
    for (const char* path : {"/LOG/2024/small.log", "/LOG/infoh.log"}) {
        TLog log;
        THttpBuffer buffer;
        buffer.SetProgress(&log, TLog::Record, 1234);
        ASSERT_TRUE(port.GetFile(path, buffer)) << path;
        ASSERT_FALSE(log.reports.empty()) << path;
        // Successive reports lie at least NotifyPeriodMs apart (with 10 ms slack) and each has
        // more bytes than the one before, so a quiet pause adds no report.
        for (size_t i = 1; i < log.reports.size(); ++i) {
            EXPECT_GE(log.reports[i].ms - log.reports[i - 1].ms, THttpBuffer::NotifyPeriodMs - 10)
                << path << " report " << i;
            EXPECT_GT(log.reports[i].done, log.reports[i - 1].done) << path << " report " << i;
        }
        // The total given to SetProgress, 1234, is handed on unchanged rather than taken from the
        // reply.
        EXPECT_EQ(log.reports.front().total, 1234);
    }
}

TEST(HttpPortLocal, LongTransferYieldsAfterThreeSecondsAtMostEveryThree)
{
    class TYieldLog : public CScriptedInteraction {
    public:
        // Records when the port yields to the application, in ms since this log was made.
        bool YieldApp() override
        {
            times.push_back(watch.Ms());
            return true;
        }
        TStopwatch watch;
        std::vector<std::int64_t> times;
    };
    TDeviceFiles files;
    THttpPeer peer(DeviceArgs(files, {"--dribble", "/LOG/infoh.log=4:400"}));
    TYieldLog yields;
    TInteractionScope scope(yields);
    CHttpPortLocal port("127.0.0.1", peer.Port());
    ASSERT_TRUE(port.Open()); // 11 chunks, 400 ms apart
    ASSERT_FALSE(yields.times.empty());
    // The first yield comes only after 3 s of transfer, and each later one at least about 3 s
    // after the one before (10 ms slack).
    EXPECT_GE(yields.times.front(), 3000);
    for (size_t i = 1; i < yields.times.size(); ++i)
        EXPECT_GE(yields.times[i] - yields.times[i - 1], 2990);
}

TEST(HttpPortLocal, ByteTransferIsNotSupported)
{
    // The HTTP port moves whole files, not bytes: Write and Read each assert and return -1, so two
    // asserts are counted.
    CHttpPortLocal port("127.0.0.1", 1);
    char bytes[4] = {};
    TExpectAsserts expect;
    EXPECT_EQ(port.Write(bytes, 4), -1);
    EXPECT_EQ(port.Read(bytes, 4), -1);
    EXPECT_EQ(expect.Count(), 2);
}

TEST(HttpPortSdCard, FullPathDropsOneTrailingSeparator)
{
    const struct {
        const char* folder;
        const char* full;
    } cases[] = {
        {"/media/card/", "/media/card/LOG/infoh.log"},
        {"/media/card", "/media/card/LOG/infoh.log"},
        {"/media/card\\", "/media/card/LOG/infoh.log"},
    };
    // A single trailing '/' or '\' on the folder is dropped before the path is appended, so all
    // three cases name the same file.
    for (const auto& c : cases)
        EXPECT_EQ(CHttpPortSdCard(c.folder).GetFullPath("/LOG/infoh.log"), c.full) << c.folder;
}

TEST(HttpPortSdCard, OpenReadsTheInfoTextFromTheFolder)
{
    TDeviceFiles files;
    // The card port reads files straight from the folder, with no peer involved, and still counts
    // one try.
    CHttpPortSdCard card(files.Path() + "/");
    ASSERT_TRUE(card.Open()) << card.GetErrTxt();
    EXPECT_EQ(Text(card.GetBuffer()), Info);
    EXPECT_EQ(card.GetAnzTries(), 1);

    THttpBuffer buffer(4);
    ASSERT_TRUE(card.GetFile("/LOG/2024/small.log", buffer));
    ASSERT_TRUE(card.GetFile("/LOG/2024/big.log", buffer));
    EXPECT_EQ(buffer.GetSize(), 5u + files.Big().size());
    EXPECT_EQ(buffer[5], files.Big()[0]);
    EXPECT_FALSE(card.GetFile("/LOG/2024/missing.log", buffer));
    // A missing file and a folder both fail.
    EXPECT_FALSE(card.GetFile("/LOG/2024", buffer)); // a folder
    // A FIFO is refused at once instead of waiting for a writer.
    ASSERT_EQ(::mkfifo((files.Path() + "/LOG/2024/fifo.log").fn_str(), 0600), 0);
    // Opening a named pipe for reading blocks until a writer appears, so the port has to turn it
    // down; the buffer keeps the bytes it held before.
    EXPECT_FALSE(card.GetFile("/LOG/2024/fifo.log", buffer));
    EXPECT_EQ(buffer.GetSize(), 5u + files.Big().size());
}

TEST(HttpPortSdCard, OpenFailuresGiveTheirTexts)
{
    TTempDir dir;
    // A folder that does not exist fails with its own text; an existing but empty one fails on the
    // info file's full path.
    CHttpPortSdCard missing(dir.File("nothing"));
    EXPECT_FALSE(missing.Open());
    EXPECT_EQ(missing.GetErrTxt(),
              "Der gewählte Datenpfad \"" + dir.File("nothing") + "\" existiert nicht!");

    CHttpPortSdCard empty(dir.Path());
    EXPECT_FALSE(empty.Open());
    EXPECT_EQ(empty.GetErrTxt(),
              "Die Datei \"" + dir.Path() + "/LOG/infoh.log\" konnte nicht geladen werden.");
}

namespace {

// A listener on 127.0.0.1 whose accept queue is full: a further connection attempt is
// never completed (its SYN is dropped).
class TFullListener {
public:
    // Binds to a free port on loopback with a backlog of 0, then opens non-blocking clients until
    // one does not complete within 300 ms.
    TFullListener()
    {
        m_Fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof(addr);
        if (m_Fd < 0 || bind(m_Fd, reinterpret_cast<sockaddr*>(&addr), len) != 0 || listen(m_Fd, 0) != 0 ||
            getsockname(m_Fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
            return;
        m_Port = ntohs(addr.sin_port);
        // Tries at most 16 clients, because how many the queue accepts depends on the kernel;
        // IsFull tells whether a stuck connect was reached.
        for (int i = 0; i < 16; ++i) {
            const int c = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            m_Clients.push_back(c);
            connect(c, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
            pollfd p{c, POLLOUT, 0};
            // poll returning 0 means this connect did not finish in time; the open clients keep
            // the queue full until the destructor closes them.
            if (poll(&p, 1, 300) == 0) {
                m_Full = true;
                break;
            }
        }
    }
    ~TFullListener()
    {
        for (int c : m_Clients)
            close(c);
        if (m_Fd >= 0)
            close(m_Fd);
    }
    bool IsFull() const { return m_Full; }
    int Port() const { return m_Port; }

private:
    int m_Fd = -1;
    int m_Port = 0;
    bool m_Full = false;
    std::vector<int> m_Clients;
};

// One HTTP reply on 127.0.0.1 that sends bytes as fast as they are taken, announcing
// length (or nothing when 0) in its head.
class TEndlessReply {
public:
    // length is only announced: the thread sends up to 200 MiB of 'x' whatever it says, and 0
    // leaves Content-Length out, so the reply ends only when the connection closes.
    explicit TEndlessReply(long long length)
    {
        m_Fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof(addr);
        if (m_Fd < 0 || bind(m_Fd, reinterpret_cast<sockaddr*>(&addr), len) != 0 || listen(m_Fd, 1) != 0 ||
            getsockname(m_Fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
            return;
        m_Port = ntohs(addr.sin_port);
        m_Thread = std::thread([this, length] {
            const int c = accept(m_Fd, nullptr, nullptr);
            if (c < 0)
                return;
            std::string request;
            char buf[4096];
            // Reads until the blank line that ends the request head; the request itself is not
            // looked at.
            while (request.find("\r\n\r\n") == std::string::npos) {
                const ssize_t n = recv(c, buf, sizeof(buf), 0);
                if (n <= 0)
                    break;
                request.append(buf, size_t(n));
            }
            std::string head = "HTTP/1.1 200 OK\r\nConnection: close\r\n";
            if (length > 0)
                head += "Content-Length: " + std::to_string(length) + "\r\n";
            head += "\r\n";
            // MSG_NOSIGNAL keeps a client that has closed from raising SIGPIPE; send then fails,
            // and the loop ends.
            send(c, head.data(), head.size(), MSG_NOSIGNAL);
            const std::vector<char> chunk(64 * 1024, 'x');
            long long sent = 0;
            // 200 MiB is far above the 64 MiB limit, so the client stops first.
            while (sent < 200LL * 1024 * 1024) {
                const ssize_t n = send(c, chunk.data(), chunk.size(), MSG_NOSIGNAL);
                if (n <= 0)
                    break;
                sent += n;
            }
            close(c);
        });
    }
    ~TEndlessReply()
    {
        // Shutting down the listening socket makes an accept that is still waiting return, so join
        // cannot hang when no client came.
        if (m_Fd >= 0)
            shutdown(m_Fd, SHUT_RDWR);
        if (m_Thread.joinable())
            m_Thread.join();
        if (m_Fd >= 0)
            close(m_Fd);
    }
    int Port() const { return m_Port; }

private:
    int m_Fd = -1;
    int m_Port = 0;
    std::thread m_Thread;
};

} // namespace

TEST(HttpPortLocal, ConnectionNeverCompletedIsGivenUpAfterTheConnectTimeout)
{
    TFullListener listener;
    ASSERT_TRUE(listener.IsFull());
    CHttpPortLocal port("127.0.0.1", listener.Port());
    TStopwatch watch;
    EXPECT_FALSE(port.Open());
    // A connect that never completes ends after ConnectTimeout seconds, with 1 s early or 5 s late
    // allowed, and fails with curl's timeout, code 28.
    EXPECT_GE(watch.Ms(), CHttpPortBase::ConnectTimeout * 1000 - 1000);
    EXPECT_LT(watch.Ms(), CHttpPortBase::ConnectTimeout * 1000 + 5000);
    EXPECT_TRUE(port.GetErrTxt().StartsWith("Fehler bei Kommunikation mit Datenlogger.\nFehlercode 28: "))
        << port.GetErrTxt();
}

TEST(HttpPortLocal, ReplyAbove64MiBIsRefused)
{
    // 1000000000 announces a length over the limit, so it can be refused from the head alone; 0
    // announces none, so the limit must stop the transfer while bytes come. Both cases give the
    // same text, and the buffer never holds more than MaxSize.
    for (long long announced : {1000000000LL, 0LL}) {
        SCOPED_TRACE(announced);
        TEndlessReply peer(announced);
        CHttpPortLocal port("127.0.0.1", peer.Port());
        EXPECT_FALSE(port.Open());
        EXPECT_EQ(port.GetErrTxt(), "Fehler bei Kommunikation mit Datenlogger.\nDie Antwort ist größer als 64 MiB.");
        EXPECT_LE(port.GetBuffer().GetSize(), THttpBuffer::MaxSize);
    }
}

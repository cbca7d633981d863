// The logger simulator: plays a Grebe or Stork logger on a pseudo-terminal and, for
// the Stork, on a TCP port of 127.0.0.1, as its scenario file describes.
//
//   dabrel_loggersim <scenario> [<request log>]
//
// Once it serves it prints "READY <pty path> <tcp port>" (port 0 without TCP). It
// writes every request into the log, one line each, and ends after the scenario's
// idle time without a request, or on SIGTERM.
#include "filedesc.h"
#include "processinit.h"
#include "scenario.h"
#include "simlogger.h"

#include <wx/debug.h>
#include <wx/init.h>

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <netinet/in.h>
#include <poll.h>
#include <pty.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Set only by OnSignal. Run checks it at the top of each pass, and a signal during poll makes poll
// fail with EINTR, so the loop stops without waiting out the timeout.
volatile std::sig_atomic_t g_Stop = 0;
// Set by OnAssert. main refuses to serve if a wx assertion fired while the scenario loaded or the
// logger initialised, even when both returned success.
bool g_Asserted = false;

void OnSignal(int)
{
    g_Stop = 1;
}

void OnAssert(const wxString& file, int line, const wxString& func, const wxString& cond, const wxString& msg)
{
    std::fprintf(stderr, "assertion %s (%s) in %s at %s:%d\n", static_cast<const char*>(cond.utf8_str()),
                 static_cast<const char*>(msg.utf8_str()), static_cast<const char*>(func.utf8_str()),
                 static_cast<const char*>(file.utf8_str()), line);
    g_Asserted = true;
}

// A steady clock, so changes of the wall clock do not move the pacing, partial-request and idle
// deadlines.
std::int64_t NowUs()
{
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

// One side the logger is reached from: the pseudo-terminal or one TCP connection.
struct TConn {
    std::unique_ptr<TFd> m_Fd;
    TSimSession m_Session;
    // Replies not yet written. Send clears it once the last byte is out, so it holds only the
    // current burst.
    TLgrBytes m_Out;
    std::size_t m_OutPos = 0;
    // Time of the last bytes read; a request still incomplete PartialTimeoutUs later is dropped by
    // Run.
    std::int64_t m_LastInUs = 0;
    std::int64_t m_PaceStartUs = 0;   // when the pending output began
    bool m_Closed = false;
};

// Output is paced like a serial line: 10 bits a byte.
class TPacer {
public:
    // Integer division: 115200 baud gives 11520 bytes a second, and any baud below 10, including
    // 0, gives 0, which turns pacing off.
    explicit TPacer(int baud) : m_BytesPerSec(baud / 10) {}
    bool Paced() const { return m_BytesPerSec > 0; }
    // Bytes of c's pending output that the line would have sent by now.
    std::size_t Allowed(const TConn& c, std::int64_t now) const
    {
        if (!Paced())
            return c.m_Out.size() - c.m_OutPos;
        // The bytes the line would have sent since m_PaceStartUs, e.g. 5760 after 500000 us at
        // 11520 bytes/s. The count is capped at the buffer size and reduced by what is already
        // written, so it is 0 when the writes are ahead.
        const auto sent = static_cast<std::size_t>((now - c.m_PaceStartUs) * m_BytesPerSec / 1000000);
        return sent > c.m_OutPos ? std::min(sent, c.m_Out.size()) - c.m_OutPos : 0;
    }
    // Microseconds until the next byte may go.
    std::int64_t WaitUs(const TConn& c, std::int64_t now) const
    {
        if (!Paced())
            return 0;
        // Time at which byte m_OutPos+1 is complete: with m_OutPos 0 at 11520 bytes/s, 86 us after
        // the start.
        const std::int64_t due = c.m_PaceStartUs + static_cast<std::int64_t>(c.m_OutPos + 1) * 1000000 / m_BytesPerSec;
        return std::max<std::int64_t>(0, due - now);
    }

private:
    std::int64_t m_BytesPerSec;
};

// A request still incomplete this long after its last bytes is logged and discarded, so a
// truncated request cannot swallow the start of the next one.
constexpr std::int64_t PartialTimeoutUs = 1000000;

class CServer {
public:
    CServer(CSimLogger& logger, const TSimScenario& sc, FILE* log) : m_Logger(logger), m_Sc(sc), m_Log(log), m_Pacer(sc.baud) {}

    bool Start(std::string& ptyName, int& port);
    void Run();

private:
    void Receive(TConn& c, std::int64_t now);
    void Send(TConn& c, std::int64_t now);
    void Accept(std::int64_t now);
    void LogLine(const std::string& line);

    CSimLogger& m_Logger;
    const TSimScenario& m_Sc;
    FILE* m_Log;
    TPacer m_Pacer;
    std::unique_ptr<TFd> m_PtySlave;
    std::unique_ptr<TFd> m_Listen;
    std::vector<std::unique_ptr<TConn>> m_Conns;
    int m_TcpCount = 0;
    // Time of the last received bytes or accepted connection; Run ends once the idle time has
    // passed since then.
    std::int64_t m_LastRequestUs = 0;
};

void CServer::LogLine(const std::string& line)
{
    if (m_Log) {
        std::fprintf(m_Log, "%s\n", line.c_str());
        std::fflush(m_Log);
    }
}

bool CServer::Start(std::string& ptyName, int& port)
{
    m_Logger.m_Log = [this](const std::string& line) { LogLine(line); };
    int master = -1, slave = -1;
    char name[256] = {};
    if (openpty(&master, &slave, name, nullptr, nullptr) != 0)
        return false;
    // Our own slave descriptor stays open, so the master never sees a hang-up while
    // the program under test has the port closed.
    m_PtySlave = std::make_unique<TFd>(slave);
    // Raw mode on the slave means no echo, line editing or character translation, so binary
    // requests and replies pass unchanged.
    termios t{};
    tcgetattr(slave, &t);
    cfmakeraw(&t);
    tcsetattr(slave, TCSANOW, &t);
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    auto pty = std::make_unique<TConn>();
    pty->m_Fd = std::make_unique<TFd>(master);
    pty->m_Session.m_Tag = "pty";
    m_Conns.push_back(std::move(pty));
    ptyName = name;

    port = 0;
    if (m_Sc.stork && m_Sc.tcp) {
        m_Listen = std::make_unique<TFd>(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
        const int one = 1;
        setsockopt(m_Listen->Get(), SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = htons(static_cast<uint16_t>(m_Sc.port));
        socklen_t len = sizeof addr;
        // On failure main prints errno as the failing call left it. For port 0, getsockname reads
        // back the port the kernel picked.
        if (bind(m_Listen->Get(), reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            listen(m_Listen->Get(), 4) != 0 || getsockname(m_Listen->Get(), reinterpret_cast<sockaddr*>(&addr), &len) != 0)
            return false;
        port = ntohs(addr.sin_port);
    }
    return true;
}

void CServer::Accept(std::int64_t now)
{
    const int fd = accept4(m_Listen->Get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0)
        return;
    auto c = std::make_unique<TConn>();
    c->m_Fd = std::make_unique<TFd>(fd);
    c->m_Session.m_Tag = "tcp" + std::to_string(++m_TcpCount);
    LogLine(c->m_Session.m_Tag + " open");
    m_Conns.push_back(std::move(c));
    m_LastRequestUs = now;
}

void CServer::Receive(TConn& c, std::int64_t now)
{
    std::uint8_t buf[4096];
    const ssize_t n = ::read(c.m_Fd->Get(), buf, sizeof buf);
    if (n < 0 && (errno == EAGAIN || errno == EINTR))
        return;
    // End of input or a read error closes a TCP connection; the pseudo-terminal entry stays.
    if (n <= 0) {
        if (c.m_Session.m_Tag != "pty") {
            LogLine(c.m_Session.m_Tag + " close");
            c.m_Closed = true;
        }
        return;
    }
    c.m_LastInUs = m_LastRequestUs = now;
    const bool wasIdle = c.m_OutPos >= c.m_Out.size();
    bool close = false;
    m_Logger.Receive(c.m_Session, buf, static_cast<int>(n), c.m_Out, close);
    // Pacing restarts only when output starts from empty, so a reply appended behind pending bytes
    // keeps the running schedule.
    if (wasIdle && c.m_Out.size() > c.m_OutPos)
        c.m_PaceStartUs = now;
    if (close) {
        LogLine(c.m_Session.m_Tag + " closed by the logger");
        c.m_Closed = true;
    }
}

void CServer::Send(TConn& c, std::int64_t now)
{
    const std::size_t allowed = m_Pacer.Allowed(c, now);
    if (allowed == 0)
        return;
    // A partial write only advances m_OutPos; after a failed write, the rest goes on a later
    // POLLOUT.
    const ssize_t n = ::write(c.m_Fd->Get(), c.m_Out.data() + c.m_OutPos, allowed);
    if (n > 0)
        c.m_OutPos += static_cast<std::size_t>(n);
    if (c.m_OutPos >= c.m_Out.size()) {
        c.m_Out.clear();
        c.m_OutPos = 0;
    }
}

void CServer::Run()
{
    m_LastRequestUs = NowUs();
    const std::int64_t idleUs = static_cast<std::int64_t>(m_Sc.idleSeconds) * 1000000;
    while (!g_Stop) {
        std::int64_t now = NowUs();
        if (now - m_LastRequestUs > idleUs)
            break;
        // The poll timeout becomes the shortest of the time left to the idle limit, the next paced
        // byte and each partial-request deadline.
        std::int64_t waitUs = idleUs - (now - m_LastRequestUs);
        std::vector<pollfd> fds;
        for (const auto& c : m_Conns) {
            short events = POLLIN;
            // POLLOUT is asked for only when the next byte may go now. Otherwise the wait is cut
            // to that byte's due time, so a writable descriptor cannot make the loop spin.
            if (c->m_OutPos < c->m_Out.size()) {
                const std::int64_t w = m_Pacer.WaitUs(*c, now);
                if (w == 0)
                    events |= POLLOUT;
                else
                    waitUs = std::min(waitUs, w);
            }
            if (!c->m_Session.m_In.empty())
                waitUs = std::min(waitUs, std::max<std::int64_t>(0, c->m_LastInUs + PartialTimeoutUs - now));
            fds.push_back({c->m_Fd->Get(), events, 0});
        }
        if (m_Listen)
            fds.push_back({m_Listen->Get(), POLLIN, 0});
        // Rounded up to whole milliseconds, so 86 us waits 1 ms and poll does not return just
        // before the due time.
        const int r = poll(fds.data(), fds.size(), static_cast<int>((waitUs + 999) / 1000));
        if (r < 0 && errno != EINTR)
            break;
        now = NowUs();
        for (std::size_t i = 0; i < m_Conns.size(); ++i) {
            TConn& c = *m_Conns[i];
            // POLLHUP and POLLERR also go to Receive, whose read then reports the end or the
            // error.
            if (fds[i].revents & (POLLIN | POLLHUP | POLLERR))
                Receive(c, now);
            if (!c.m_Closed && (fds[i].revents & POLLOUT))
                Send(c, now);
            if (!c.m_Session.m_In.empty() && now - c.m_LastInUs >= PartialTimeoutUs)
                m_Logger.DropPartial(c.m_Session);
        }
        // Accept runs after the per-connection loop, so a new entry is polled from the next pass
        // and fds stays aligned with m_Conns.
        if (m_Listen && (fds.back().revents & POLLIN))
            Accept(now);
        m_Conns.erase(std::remove_if(m_Conns.begin(), m_Conns.end(), [](const auto& c) { return c->m_Closed; }),
                      m_Conns.end());
    }
}

} // namespace

int main(int argc, char** argv)
{
    InitProcessLocale();
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <scenario> [<request log>]\n", argv[0]);
        return 2;
    }
    wxInitializer init;
    if (!init.IsOk())
        return 2;
    wxSetAssertHandler(OnAssert);
    std::signal(SIGTERM, OnSignal);
    std::signal(SIGINT, OnSignal);
    // A write to a TCP peer that has gone then fails with EPIPE instead of ending the process.
    std::signal(SIGPIPE, SIG_IGN);

    TSimScenario sc;
    wxString error;
    CSimLogger logger;
    if (!sc.Load(wxString::FromUTF8(argv[1]), error) || !logger.Init(sc, error) || g_Asserted) {
        std::fprintf(stderr, "%s\n", static_cast<const char*>(error.utf8_str()));
        return 2;
    }
    FILE* log = argc > 2 ? std::fopen(argv[2], "w") : nullptr;
    CServer server(logger, sc, log);
    std::string pty;
    int port = 0;
    if (!server.Start(pty, port)) {
        std::fprintf(stderr, "cannot serve: %s\n", std::strerror(errno));
        return 2;
    }
    // Flushed at once, because stdout into a pipe is fully buffered and a reader waits for this
    // line to learn the terminal and the port.
    std::printf("READY %s %d\n", pty.c_str(), port);
    std::fflush(stdout);
    server.Run();
    if (log)
        std::fclose(log);
    return 0;
}

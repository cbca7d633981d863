/*
 * Connects to a logger over TCP without blocking, then moves bytes with time-outs. Connect starts
 * a non-blocking IPv4 attempt, and WaitOnConnect is called until it returns true, after which
 * IsConnected tells the outcome. Read and Write loop over recv and send until all n bytes are
 * through. Whenever the socket has no room or no data, they wait in WaitFor against one deadline
 * per call. Close resets the descriptor and the flag, and Connect calls it first.
 */
#include "tcpsocket.h"

#include "deadline.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Waits for events on fd until the deadline; false on time-out or failure.
bool WaitFor(int fd, short events, std::int64_t deadline)
{
    // After EINTR, poll is restarted with the time still left before the deadline.
    for (;;) {
        pollfd p{fd, events, 0};
        const int ready = ::poll(&p, 1, RemainingMs(deadline));
        if (ready > 0)
            return (p.revents & events) != 0 || (p.revents & (POLLHUP | POLLERR)) != 0;
        if (ready == 0 || errno != EINTR)
            return false;
    }
}

} // namespace

bool CTcpSocket::Connect(const wxString& host, int port)
{
    Close();
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    // The port is cut to 16 bits, so 65537 becomes "1".
    const wxString service = wxString::Format("%u", static_cast<unsigned>(port) & 0xffffu);
    if (::getaddrinfo(host.utf8_str(), service.utf8_str(), &hints, &found) != 0 || !found)
        return false;
    m_Fd = ::socket(found->ai_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    int rc = m_Fd < 0 ? -1 : ::connect(m_Fd, found->ai_addr, found->ai_addrlen);
    // errno is kept before freeaddrinfo can change it.
    const int err = errno;
    ::freeaddrinfo(found);
    if (rc == 0) {
        m_bConnected = true;
        return true;
    }
    if (m_Fd < 0 || err != EINPROGRESS) {
        Close();
        return false;
    }
    // The attempt is still in progress, so m_bConnected stays false until WaitOnConnect sees it
    // end.
    return true;
}

bool CTcpSocket::WaitOnConnect(int ms)
{
    if (m_Fd < 0 || m_bConnected)
        return true;
    pollfd p{m_Fd, POLLOUT, 0};
    const int ready = ::poll(&p, 1, std::max(ms, 0));
    if (ready == 0 || (ready < 0 && errno == EINTR))
        return false;
    int error = 0;
    socklen_t len = sizeof error;
    // A failed attempt closes the socket, but the attempt has still ended, so this returns true.
    if (ready < 0 || ::getsockopt(m_Fd, SOL_SOCKET, SO_ERROR, &error, &len) != 0 || error != 0)
        Close();
    else
        m_bConnected = true;
    return true;
}

int CTcpSocket::Read(void* buffer, int n, int timeoutMs)
{
    if (!IsConnected())
        return -1;
    auto* bytes = static_cast<char*>(buffer);
    const std::int64_t deadline = MonotonicMs() + std::max(timeoutMs, 0);
    int got = 0;
    while (got < n) {
        const ssize_t r = ::recv(m_Fd, bytes + got, n - got, 0);
        if (r > 0) {
            got += static_cast<int>(r);
            continue;
        }
        if (r == 0)
            return -1; // the peer closed before everything came
        if (errno == EINTR)
            continue;
        // The deadline is shared by every wait in one call: with 3000 ms, all the waits together
        // take at most 3 s.
        if (errno != EAGAIN || !WaitFor(m_Fd, POLLIN, deadline))
            return -1;
    }
    return got;
}

int CTcpSocket::Write(const void* data, int n, int timeoutMs)
{
    if (!IsConnected())
        return -1;
    const auto* bytes = static_cast<const char*>(data);
    const std::int64_t deadline = MonotonicMs() + std::max(timeoutMs, 0);
    int done = 0;
    while (done < n) {
        // With MSG_NOSIGNAL, a closed peer gives an error instead of a SIGPIPE.
        const ssize_t w = ::send(m_Fd, bytes + done, n - done, MSG_NOSIGNAL);
        if (w > 0) {
            done += static_cast<int>(w);
            continue;
        }
        if (w < 0 && errno == EINTR)
            continue;
        if (w == 0 || errno != EAGAIN || !WaitFor(m_Fd, POLLOUT, deadline))
            return -1;
    }
    return done;
}

void CTcpSocket::Discard()
{
    if (!IsConnected())
        return;
    char scratch[4096];
    while (::recv(m_Fd, scratch, sizeof scratch, MSG_DONTWAIT) > 0) {
    }
}

void CTcpSocket::Close()
{
    if (m_Fd >= 0)
        ::close(m_Fd);
    m_Fd = -1;
    m_bConnected = false;
}

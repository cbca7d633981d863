#include "serialport.h"

#include "commsettings.h"
#include "deadline.h"

#include <wx/dir.h>
#include <wx/regex.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace {

bool BaudToSpeed(int baud, speed_t& speed)
{
    static const struct {
        int baud;
        speed_t speed;
    } table[] = {
        {1200, B1200},     {2400, B2400},     {4800, B4800},     {9600, B9600},
        {19200, B19200},   {38400, B38400},   {57600, B57600},   {115200, B115200},
        {230400, B230400}, {460800, B460800}, {921600, B921600},
    };
    for (const auto& entry : table) {
        if (entry.baud == baud) {
            speed = entry.speed;
            return true;
        }
    }
    return false;
}

// "8N1" and the like into the control flags of the line.
bool ApplyProtocol(const char* protocol, termios& t)
{
    if (!protocol || std::char_traits<char>::length(protocol) != 3)
        return false;
    t.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB);
    switch (protocol[0]) {
    case '5': t.c_cflag |= CS5; break;
    case '6': t.c_cflag |= CS6; break;
    case '7': t.c_cflag |= CS7; break;
    case '8': t.c_cflag |= CS8; break;
    default: return false;
    }
    switch (protocol[1]) {
    case 'N': case 'n': break;
    case 'E': case 'e': t.c_cflag |= PARENB; break;
    case 'O': case 'o': t.c_cflag |= PARENB | PARODD; break;
    default: return false;
    }
    switch (protocol[2]) {
    case '1': break;
    case '2': t.c_cflag |= CSTOPB; break;
    default: return false;
    }
    return true;
}

} // namespace

const char* const SerialByIdDir = "/dev/serial/by-id";

wxArrayString ListSerialDevices(const wxString& dir)
{
    wxArrayString names;
    wxDir folder;
    if (!wxDir::Exists(dir) || !folder.Open(dir))
        return names;
    wxString name;
    for (bool more = folder.GetFirst(&name, wxString(), wxDIR_FILES | wxDIR_HIDDEN); more;
         more = folder.GetNext(&name))
        names.Add(name);
    names.Sort();
    for (wxString& entry : names)
        entry = dir + "/" + entry;
    return names;
}

wxString GetComPortDevice(int number)
{
    if (number < 1)
        return wxString();
    const auto& map = GetCommSettings().m_ComPortMap;
    auto it = map.find(number);
    if (it != map.end())
        return it->second;
    const wxArrayString devices = ListSerialDevices();
    if (static_cast<size_t>(number) > devices.size())
        return wxString();
    return devices[number - 1];
}

wxString ResolveSerialDevice(const wxString& name)
{
    if (name.StartsWith("/"))
        return name;
    static const wxRegEx comName("^(\\\\\\\\\\.\\\\)?com([0-9]{1,4})$", wxRE_ICASE);
    if (!comName.Matches(name))
        return wxString();
    unsigned long number = 0;
    comName.GetMatch(name, 2).ToULong(&number);
    return GetComPortDevice(static_cast<int>(number));
}

CSerialPort::~CSerialPort()
{
    Close();
}

int CSerialPort::Open(const wxString& name, int baud, const char* protocol, TFlowControl)
{
    Close();
    m_LastError = 0;
    const wxString path = ResolveSerialDevice(name);
    if (path.empty()) {
        m_LastError = ENOENT;
        return -1;
    }
    int fd = ::open(path.fn_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        m_LastError = errno;
        return -1;
    }
    auto fail = [&](int err) {
        ::close(fd);
        m_LastError = err;
        return -1;
    };
    // TIOCEXCL keeps other programs out but not root; the lock keeps out every
    // opener that uses this layer, root included.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        return fail(errno == EWOULDBLOCK ? EBUSY : errno);
    termios t{};
    if (::tcgetattr(fd, &t) != 0)
        return fail(errno);
    ::ioctl(fd, TIOCEXCL);

    speed_t speed;
    if (!BaudToSpeed(baud, speed))
        return fail(EINVAL);
    ::cfmakeraw(&t);
    if (!ApplyProtocol(protocol, t))
        return fail(EINVAL);
    t.c_cflag &= ~CRTSCTS;
    t.c_cflag |= CLOCAL | CREAD;
    t.c_iflag &= ~(IXON | IXOFF | IXANY);
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    ::cfsetispeed(&t, speed);
    ::cfsetospeed(&t, speed);
    if (::tcsetattr(fd, TCSANOW, &t) != 0)
        return fail(errno);
    ::tcflush(fd, TCIOFLUSH);
    m_Fd = fd;
    return 0;
}

CSerialPort::TLineResult CSerialPort::SetDtr(bool on)
{
    return SetModemLine(TIOCM_DTR, on);
}

CSerialPort::TLineResult CSerialPort::SetRts(bool on)
{
    return SetModemLine(TIOCM_RTS, on);
}

CSerialPort::TLineResult CSerialPort::SetModemLine(int line, bool on)
{
    if (m_Fd < 0)
        return LineError;
    if (::ioctl(m_Fd, on ? TIOCMBIS : TIOCMBIC, &line) == 0)
        return LineOk;
    return (errno == ENOTTY || errno == EINVAL) ? LineNotSupported : LineError;
}

int CSerialPort::Read(void* buffer, int n, int timeoutMs)
{
    if (m_Fd < 0)
        return -1;
    auto* bytes = static_cast<unsigned char*>(buffer);
    const std::int64_t deadline = MonotonicMs() + std::max(timeoutMs, 0);
    int got = 0;
    while (got < n) {
        // A raw terminal reads 0 bytes when nothing is there, so wait first: a read of
        // nothing after the line reported input means the other end hung up.
        pollfd p{m_Fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, RemainingMs(deadline));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0 || !(p.revents & POLLIN))
            break; // time-out, or POLLHUP / POLLERR without data
        const ssize_t r = ::read(m_Fd, bytes + got, n - got);
        if (r > 0)
            got += static_cast<int>(r);
        else if (r == 0 || (errno != EAGAIN && errno != EINTR))
            break;
    }
    return got;
}

int CSerialPort::Write(const void* data, int n, int timeoutMs)
{
    if (m_Fd < 0)
        return -1;
    const auto* bytes = static_cast<const unsigned char*>(data);
    const std::int64_t deadline = MonotonicMs() + std::max(timeoutMs, 0);
    int done = 0;
    while (done < n) {
        const ssize_t w = ::write(m_Fd, bytes + done, n - done);
        if (w > 0) {
            done += static_cast<int>(w);
            continue;
        }
        if (w < 0 && errno != EAGAIN && errno != EINTR)
            break;
        pollfd p{m_Fd, POLLOUT, 0};
        const int ready = ::poll(&p, 1, RemainingMs(deadline));
        if (ready == 0 || (ready < 0 && errno != EINTR))
            break;
        if (ready > 0 && !(p.revents & POLLOUT))
            break;
    }
    return done;
}

int CSerialPort::DiscardInput(int maxMs)
{
    if (m_Fd < 0)
        return 0;
    ::tcflush(m_Fd, TCIFLUSH);
    const std::int64_t deadline = MonotonicMs() + std::max(maxMs, 0);
    unsigned char scratch[256];
    int dropped = 0;
    while (RemainingMs(deadline) > 0) {
        const int r = Read(scratch, sizeof scratch, std::min(1, RemainingMs(deadline)));
        if (r <= 0)
            break;
        dropped += r;
    }
    return dropped;
}

void CSerialPort::Close()
{
    if (m_Fd < 0)
        return;
    ::close(m_Fd); // also releases the lock
    m_Fd = -1;
}

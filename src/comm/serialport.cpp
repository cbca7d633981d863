/*
 * Maps the program's port numbers ("com<n>") to terminal devices and opens them raw.
 * TSerialPortTable starts from the settings' map, then scans devRoot for stable by-id names and
 * ttyUSB/ttyACM/ttyS devices, skips any whose resolved path is already reached or whose sysfs
 * entry shows a port without a UART, and gives each remaining device the lowest free number. Its
 * default constructor writes those new numbers back to the settings and the numbers file.
 * GetComPortDevice and ResolveSerialDevice turn a name into a path for CSerialPort::Open, which
 * locks the device, rejects a chipless port through the replaceable UartTypeQuery, and sets raw
 * termios. Read and Write then wait with poll against a monotonic deadline.
 */
#include "serialport.h"

#include "commsettings.h"
#include "configdabrel.h"
#include "deadline.h"

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/regex.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <linux/serial.h>
#include <memory>
#include <set>
#include <tuple>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace {

// Looks the rate up in a fixed table of termios speed constants. A rate not listed, such as 14400,
// gives false, and Open turns that into EINVAL.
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
    // Exactly three characters: "8N1" passes, while null, "8N" or "8N1 " fail before any flag is
    // touched.
    if (!protocol || std::char_traits<char>::length(protocol) != 3)
        return false;
    // Clears the size, parity and stop-bit flags first, so the chosen ones replace the old ones
    // instead of adding to them. A later false leaves t half-changed, but Open then closes the
    // descriptor without applying t.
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
    // Sorting the bare names and then prefixing the same dir gives the same order as sorting the
    // full paths.
    names.Sort();
    for (wxString& entry : names)
        entry = dir + "/" + entry;
    return names;
}

wxString ResolvedDevicePath(const wxString& path)
{
    // realpath with a null buffer allocates the result, and the unique_ptr frees it with free. On
    // failure the name is returned unchanged.
    std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.fn_str(), nullptr), &std::free);
    return real ? wxString(real.get(), wxConvFile) : path;
}

namespace {

// The last part of a link's target: sysfs names drivers, buses and devices so.
wxString LinkTargetName(const wxString& link)
{
    // readlink writes no terminator, so one byte is kept free for it. n <= 0 covers a path that is
    // no link or does not exist; both give an empty name.
    char target[4096];
    const ssize_t n = ::readlink(link.fn_str(), target, sizeof target - 1);
    if (n <= 0)
        return wxString();
    target[n] = '\0';
    return wxFileName(wxString(target, wxConvFile)).GetFullName();
}

int ReadUartType(const wxString& file)
{
    // The "e" in the mode sets close-on-exec. -1 results when the file is missing or does not
    // begin with an integer.
    std::unique_ptr<FILE, decltype(&std::fclose)> fp(std::fopen(file.fn_str(), "re"), &std::fclose);
    int type = -1;
    if (!fp || std::fscanf(fp.get(), "%d", &type) != 1)
        return -1;
    return type;
}

TTtyKind ReadTtyKindAt(const wxString& ttyDir, const wxString& name)
{
    TTtyKind kind;
    kind.m_Name = name;
    kind.m_Driver = LinkTargetName(ttyDir + "/device/driver");
    kind.m_Bus = LinkTargetName(ttyDir + "/device/subsystem");
    kind.m_UartType = ReadUartType(ttyDir + "/type");
    return kind;
}

// The names the 8250 family gives its ports.
bool IsTtySName(const wxString& name)
{
    // Compiled once. Only "ttyS" followed by digits matches: "ttyS0" does, "ttyS" and "ttySAC0" do
    // not.
    static const wxRegEx ttyS("^ttyS[0-9]+$");
    return ttyS.Matches(name);
}

TUartTypeQuery& UartTypeQuery()
{
    // The default query asks the kernel with TIOCGSERIAL and gives false when the ioctl fails. It
    // is a static object so that TUartTypeQueryScope can swap it for the process.
    static TUartTypeQuery query = [](int fd, int& type) {
        serial_struct info{};
        if (::ioctl(fd, TIOCGSERIAL, &info) != 0)
            return false;
        type = info.type;
        return true;
    };
    return query;
}

} // namespace

TTtyKind ReadTtyKind(const wxString& sysRoot, const wxString& name)
{
    return ReadTtyKindAt(sysRoot + "/class/tty/" + name, name);
}

TTtyKind ReadTtyKindOf(const wxString& sysRoot, dev_t rdev, const wxString& fallbackName)
{
    // For major 4 and minor 64 the path is "<sysRoot>/dev/char/4:64". The last part of that link's
    // target is used as the tty's name.
    const wxString dir = wxString::Format("%s/dev/char/%u:%u", sysRoot, major(rdev), minor(rdev));
    const wxString name = LinkTargetName(dir);
    return ReadTtyKindAt(dir, name.empty() ? fallbackName : name);
}

bool UnknownUartTypeMeansNoPort(const TTtyKind& kind)
{
    // Adapters: a usb-serial port, or the USB interface of a cdc-acm device.
    if (kind.m_Bus == "usb-serial" || kind.m_Bus == "usb")
        return false;
    // The serial core's ports: the driver "port" of its own bus since Linux 6.5, the
    // 8250 drivers before.
    if (kind.m_Bus == "serial-base" || kind.m_Driver == "port" || kind.m_Driver == "serial8250" ||
        kind.m_Driver == "serial")
        return true;
    // Where the kernel shows no more (no sysfs, another 8250 driver), the name tells.
    return IsTtySName(kind.m_Name);
}

bool IsPortWithoutUart(const TTtyKind& kind)
{
    // Both tests are needed: PORT_UNKNOWN alone would also reject usb-serial and cdc-acm adapters
    // that work.
    return kind.m_UartType == PORT_UNKNOWN && UnknownUartTypeMeansNoPort(kind);
}

// Saves the current query before installing the new one. The destructor puts it back, so nested
// scopes unwind in reverse order.
TUartTypeQueryScope::TUartTypeQueryScope(TUartTypeQuery query) : m_Prev(UartTypeQuery())
{
    UartTypeQuery() = std::move(query);
}

TUartTypeQueryScope::~TUartTypeQueryScope()
{
    UartTypeQuery() = std::move(m_Prev);
}

TSerialPortTable::TSerialPortTable()
    : TSerialPortTable(GetCommSettings().m_SerialDevRoot, GetCommSettings().m_ComPortMap,
                       GetCommSettings().m_SysRoot)
{
    // With no new devices there is nothing to store.
    if (m_Added.empty())
        return;
    // A number once given stays with its device, in this run and in the next ones.
    TCommSettings settings = GetCommSettings();
    // insert never overwrites a key, and every number in m_Added was free in the map, so existing
    // entries stay as they were.
    settings.m_ComPortMap.insert(m_Added.begin(), m_Added.end());
    SetCommSettings(settings);
    wxString why;
    // Returns silently when there is no numbers file, when the numbers were stored, or when
    // storing failed without a reason. Only a failure that gives a reason is reported.
    if (settings.m_PortNumbersFile.empty() || AddComPortNumbers(settings.m_PortNumbersFile, m_Added, &why) ||
        why.empty())
        return;
    // The read-out goes on with them; the next run may give them other numbers.
    wxString ports;
    for (const auto& [number, device] : m_Added)
        ports += wxString::Format("%sCOM%d %s", ports.empty() ? "" : ", ", number, device);
    std::fprintf(stderr, "Dabrel: the numbers of new serial ports (%s) cannot be stored in \"%s\": %s; they hold for "
                         "this run only.\n",
                 static_cast<const char*>(ports.utf8_str()),
                 static_cast<const char*>(settings.m_PortNumbersFile.utf8_str()),
                 static_cast<const char*>(why.utf8_str()));
}

TSerialPortTable::TSerialPortTable(const wxString& devRoot, const std::map<int, wxString>& map,
                                   const wxString& sysRoot)
{
    // Entries numbered below 1 or with an empty device are dropped.
    for (const auto& [number, device] : map)
        if (number >= 1 && !device.empty())
            m_Ports[number] = device;
    if (devRoot.empty())
        return;

    // The serial devices present: the stable names first, so that an adapter is kept by
    // its stable name; then the other terminal devices, adapters before onboard ports.
    struct TTty {
        // 0 for ttyUSB, 1 for ttyACM and 2 for ttyS, so the sort puts adapters before onboard
        // ports.
        int kind;
        unsigned long number;
        wxString path;
    };
    std::vector<TTty> ttys;
    static const wxRegEx ttyName("^tty(USB|ACM|S)([0-9]{1,4})$");
    wxDir folder;
    wxString name;
    if (wxDir::Exists(devRoot) && folder.Open(devRoot)) {
        for (bool more = folder.GetFirst(&name, "tty*", wxDIR_FILES); more; more = folder.GetNext(&name)) {
            if (!ttyName.Matches(name))
                continue;
            const wxString kind = ttyName.GetMatch(name, 1);
            unsigned long number = 0;
            ttyName.GetMatch(name, 2).ToULong(&number);
            ttys.push_back({kind == "USB" ? 0 : kind == "ACM" ? 1 : 2, number, devRoot + "/" + name});
        }
    }
    // Sorting by the parsed number puts ttyUSB2 before ttyUSB10, which name order would not.
    std::sort(ttys.begin(), ttys.end(),
              [](const TTty& a, const TTty& b) { return std::tie(a.kind, a.number) < std::tie(b.kind, b.number); });
    std::vector<wxString> present;
    // By-id names come first, so an adapter's later ttyUSB path resolves to a path already in
    // reached and is skipped. The adapter then keeps its stable name.
    for (const wxString& byId : ListSerialDevices(devRoot + "/serial/by-id"))
        present.push_back(byId);
    for (const TTty& tty : ttys)
        present.push_back(tty.path);

    // Map entries reach their devices even when those devices are absent, so no present device can
    // take their place.
    std::set<wxString> reached;
    for (const auto& port : m_Ports)
        reached.insert(ResolvedDevicePath(port.second));
    // next only grows, because each number taken is also put into m_Ports. For example, with 1 and
    // 3 in the map, new devices get 2 and then 4.
    int next = 1;
    for (const wxString& device : present) {
        const wxString resolved = ResolvedDevicePath(device);
        // A stable name left behind by a device that is gone is no device.
        if (!wxFileName::Exists(resolved, wxFILE_EXISTS_ANY) || reached.count(resolved))
            continue;
        // The sysfs check uses the resolved name, so a by-id link to /dev/ttyUSB0 is looked up as
        // "ttyUSB0".
        if (!sysRoot.empty() && IsPortWithoutUart(ReadTtyKind(sysRoot, wxFileName(resolved).GetFullName())))
            continue;
        while (m_Ports.count(next))
            ++next;
        // Once the free numbers pass MaxComPortNumber, the remaining devices get none.
        if (next > MaxComPortNumber)
            break;
        reached.insert(resolved);
        m_Ports[next] = device;
        m_Added[next] = device;
    }
}

wxString TSerialPortTable::Device(int number) const
{
    const auto it = m_Ports.find(number);
    return it == m_Ports.end() ? wxString() : it->second;
}

std::vector<int> TSerialPortTable::Numbers(int maxNumber) const
{
    std::vector<int> numbers;
    // m_Ports iterates in ascending order, so a device reached by two names is listed under its
    // lower number, compared by resolved path.
    std::set<wxString> seen;
    for (const auto& [number, device] : m_Ports)
        if (number <= maxNumber && seen.insert(ResolvedDevicePath(device)).second)
            numbers.push_back(number);
    return numbers;
}

wxString GetComPortDevice(int number)
{
    if (number < 1)
        return wxString();
    // A number the settings hold needs no look at the devices.
    const auto& map = GetCommSettings().m_ComPortMap;
    const auto it = map.find(number);
    if (it != map.end() && !it->second.empty())
        return it->second;
    return TSerialPortTable().Device(number);
}

wxString ResolveSerialDevice(const wxString& name)
{
    if (name.StartsWith("/"))
        return name;
    // Case-insensitive; the optional prefix is "\\.\". Group 2 holds the digits.
    static const wxRegEx comName("^(\\\\\\\\\\.\\\\)?com([0-9]{1,4})$", wxRE_ICASE);
    if (!comName.Matches(name))
        return wxString();
    unsigned long number = 0;
    comName.GetMatch(name, 2).ToULong(&number);
    // "com0" passes the pattern but yields 0, for which GetComPortDevice returns empty, so Open
    // fails with ENOENT.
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
    // O_NONBLOCK keeps the open and later reads and writes from blocking, since waiting is done
    // with poll. O_NOCTTY stops the port from becoming the controlling terminal.
    int fd = ::open(path.fn_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        m_LastError = errno;
        return -1;
    }
    // Closing the descriptor also drops the flock, so every failure path releases the port.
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
    // A serial port the system lists without a chip behind it cannot carry a byte; an
    // adapter's driver leaves the same type on a port that works.
    int type = -1;
    struct stat st {};
    // The port is refused only when the query succeeds, the type is PORT_UNKNOWN, fstat works and
    // the sysfs kind confirms it. A device whose query fails, such as a pseudo-terminal, is
    // accepted.
    if (UartTypeQuery()(fd, type) && type == PORT_UNKNOWN && ::fstat(fd, &st) == 0 &&
        UnknownUartTypeMeansNoPort(ReadTtyKindOf(GetCommSettings().m_SysRoot, st.st_rdev,
                                                 wxFileName(ResolvedDevicePath(path)).GetFullName())))
        return fail(ENODEV);
    ::ioctl(fd, TIOCEXCL);

    speed_t speed;
    if (!BaudToSpeed(baud, speed))
        return fail(EINVAL);
    ::cfmakeraw(&t);
    if (!ApplyProtocol(protocol, t))
        return fail(EINVAL);
    // No hardware flow control. CLOCAL ignores the modem status lines, and CREAD turns the
    // receiver on.
    t.c_cflag &= ~CRTSCTS;
    t.c_cflag |= CLOCAL | CREAD;
    // With software flow control off, XON and XOFF bytes pass through as data.
    t.c_iflag &= ~(IXON | IXOFF | IXANY);
    // With VMIN and VTIME both 0, a read returns at once with whatever is buffered; Read does its
    // waiting with poll.
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    ::cfsetispeed(&t, speed);
    ::cfsetospeed(&t, speed);
    if (::tcsetattr(fd, TCSANOW, &t) != 0)
        return fail(errno);
    ::tcflush(fd, TCIOFLUSH);
    // m_Fd is set only here, so IsOpen stays false after any failure.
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
    // ENOTTY or EINVAL mean the device has no such line; any other errno is an error.
    return (errno == ENOTTY || errno == EINVAL) ? LineNotSupported : LineError;
}

int CSerialPort::Read(void* buffer, int n, int timeoutMs)
{
    if (m_Fd < 0)
        return -1;
    auto* bytes = static_cast<unsigned char*>(buffer);
    // A negative timeout counts as 0, so the loop polls once without waiting.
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
        // Reads only what is still missing. EAGAIN and EINTR retry through poll; a read of 0 or
        // any other error ends the loop with the bytes so far.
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
        // Writes first and polls only when the line takes nothing. A time-out returns the partial
        // count.
        const ssize_t w = ::write(m_Fd, bytes + done, n - done);
        if (w > 0) {
            done += static_cast<int>(w);
            continue;
        }
        if (w < 0 && errno != EAGAIN && errno != EINTR)
            break;
        pollfd p{m_Fd, POLLOUT, 0};
        const int ready = ::poll(&p, 1, RemainingMs(deadline));
        // An interrupted poll retries the write. A poll that returns without POLLOUT, such as a
        // hang-up, ends the loop.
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
    // Marks the port closed, so a second Close, including the destructor's, does nothing.
    m_Fd = -1;
}

// The serial layer on the devices of real computers: what the kernel shows of onboard
// ports and adapters, the check for ports without a chip, and port numbers that stay
// with their devices while adapters come and go.
#include "serialport.h"

#include "commsettings.h"
#include "commtest.h"
#include "comport.h"
#include "configdabrel.h"
#include "testfiles.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/regex.h>

#include <functional>

namespace {

// What the kernel shows of terminal devices, as sysfs lays them out.
struct TKernelDevice {
    const char* what;
    const char* name;
    const char* bus;     // of the device behind the tty; "" none
    const char* driver;
    int type;            // the serial core's "type" entry; -1 none
    bool uartPort;       // port type 0 means "no chip"
};

const TKernelDevice KernelDevices[] = {
    {"ttyS with a UART, Linux 6.5 on", "ttyS0", "serial-base", "port", 4, true},
    {"ttyS without a UART, Linux 6.5 on", "ttyS1", "serial-base", "port", 0, true},
    {"ttyS with a UART, before 6.5", "ttyS2", "platform", "serial8250", 4, true},
    {"ttyS without a UART, before 6.5", "ttyS3", "platform", "serial8250", 0, true},
    {"ttyS of a PCI card, before 6.5", "ttyS4", "pci", "serial", 4, true},
    {"ttyS of another 8250 driver", "ttyS5", "platform", "dw-apb-uart", 0, true},
    {"ttyS where sysfs shows no device", "ttyS6", "", "", -1, true},
    {"UART of another name, 6.5 on", "ttyAMA0", "serial-base", "port", 0, true},
    {"FTDI adapter", "ttyUSB0", "usb-serial", "ftdi_sio", -1, false},
    {"CP210x adapter", "ttyUSB1", "usb-serial", "cp210x", -1, false},
    {"PL2303 adapter", "ttyUSB2", "usb-serial", "pl2303", -1, false},
    {"CH341 adapter", "ttyUSB3", "usb-serial", "ch341-uart", -1, false},
    {"cdc-acm device", "ttyACM0", "usb", "cdc_acm", -1, false},
};

} // namespace

TEST(SerialDeviceKinds, PortTypeUnknownMeansNoChipOnlyOnUartPorts)
{
    for (const TKernelDevice& d : KernelDevices) {
        const TTtyKind kind{d.name, d.driver, d.bus, d.type};
        EXPECT_EQ(UnknownUartTypeMeansNoPort(kind), d.uartPort) << d.what;
        EXPECT_EQ(IsPortWithoutUart(kind), d.uartPort && d.type == 0) << d.what;
    }
    // A pseudo-terminal: not in sysfs, named by its number.
    EXPECT_FALSE(UnknownUartTypeMeansNoPort(TTtyKind{"3", "", "", -1}));
    // Names that only begin like the 8250 family's.
    for (const char* name : {"ttySAC0", "ttySC1", "ttyS", "xttyS0"})
        EXPECT_FALSE(UnknownUartTypeMeansNoPort(TTtyKind{name, "", "", -1})) << name;
}

TEST(SerialDeviceKinds, SysfsIsReadAsTheKernelLaysItOut)
{
    TFakeSysfs sys;
    for (const TKernelDevice& d : KernelDevices)
        sys.AddTty(d.name, d.bus, d.driver, d.type);
    for (const TKernelDevice& d : KernelDevices) {
        const TTtyKind kind = ReadTtyKind(sys.Root(), d.name);
        EXPECT_EQ(kind.m_Name, d.name) << d.what;
        EXPECT_EQ(kind.m_Bus, d.bus) << d.what;
        EXPECT_EQ(kind.m_Driver, d.driver) << d.what;
        EXPECT_EQ(kind.m_UartType, d.type) << d.what;
    }
    // By device number: a pseudo-terminal the kernel does not show keeps the name given.
    TPtyPeer pty({});
    struct stat st {};
    ASSERT_EQ(::stat(pty.Device().fn_str(), &st), 0);
    EXPECT_EQ(ReadTtyKindOf(sys.Root(), st.st_rdev, "7").m_Name, "7");
    sys.AddDeviceNumber(pty.Device(), "ttyUSB0");
    const TTtyKind usb = ReadTtyKindOf(sys.Root(), st.st_rdev, "7");
    EXPECT_EQ(usb.m_Name, "ttyUSB0");
    EXPECT_EQ(usb.m_Driver, "ftdi_sio");

    // The terminal devices of this computer's own kernel, as far as it has any.
    int seen = 0;
    wxDir dev("/dev");
    wxString name;
    for (bool more = dev.IsOpened() && dev.GetFirst(&name, "tty*"); more; more = dev.GetNext(&name)) {
        const bool ttyS = wxRegEx("^ttyS[0-9]+$").Matches(name);
        const bool adapter = wxRegEx("^tty(USB|ACM)[0-9]+$").Matches(name);
        if ((!ttyS && !adapter) || !wxDirExists("/sys/class/tty/" + name))
            continue;
        ++seen;
        const TTtyKind kind = ReadTtyKind("/sys", name);
        EXPECT_EQ(UnknownUartTypeMeansNoPort(kind), ttyS) << name << " " << kind.m_Bus << " " << kind.m_Driver;
        if (ttyS) {
            EXPECT_GE(kind.m_UartType, 0) << name;
        }
        ASSERT_EQ(::stat(("/dev/" + name).fn_str(), &st), 0);
        EXPECT_EQ(ReadTtyKindOf("/sys", st.st_rdev, "?").m_Name, name);
    }
    if (seen == 0)
        GTEST_SKIP() << "no ttyS, ttyUSB or ttyACM device in this system's sysfs";
}

// A pseudo-terminal stands in for each kind of device: its TIOCGSERIAL answers as the
// kind's driver does, and the kernel's view of it is the kind's.
TEST(SerialPort, OpenRefusesOnlyAUartPortWithoutAChip)
{
    for (const TKernelDevice& d : KernelDevices) {
        TPtyPeer pty({});
        TFakeSysfs sys;
        sys.AddTty(d.name, d.bus, d.driver, d.type);
        sys.AddDeviceNumber(pty.Device(), d.name);
        // The usb-serial and cdc-acm drivers answer with type 0, as a UART port without a chip does.
        TUartTypeAnswers answers({{pty.Device(), d.type < 0 ? 0 : d.type}});
        TCommSettings settings = GetCommSettings();
        settings.m_SysRoot = sys.Root();
        TCommSettingsScope scope(settings);
        const bool noChip = d.uartPort && d.type <= 0;
        CComPort port(TPtyPeer::Index);
        EXPECT_EQ(port.Open(), !noChip) << d.what;
        if (noChip) {
            EXPECT_EQ(port.GetErrTxt(), "Fehler beim Öffnen der Schnittstelle.\nSchnittstelle nicht vorhanden.")
                << d.what;
        }
    }
    // A pseudo-terminal as it is: no TIOCGSERIAL answer, and none in sysfs.
    TPtyPeer pty({});
    for (int type : {-1, 0}) {
        std::unique_ptr<TUartTypeAnswers> answers;
        if (type == 0)
            answers = std::make_unique<TUartTypeAnswers>(std::map<wxString, int>{{pty.Device(), 0}});
        CSerialPort port;
        EXPECT_EQ(port.Open("com1", CComPort::Baud), 0) << type;
    }
}

namespace {

// A folder standing in for /dev, with adapters that come and go under their stable
// names, and the kernel's view of its ttyS ports.
class TDevFolder {
public:
    TDevFolder()
    {
        for (int i = 0; i < 4; ++i) {
            WriteBytes(m_Dev.File(wxString::Format("ttyS%d", i)), {});
            m_Sys.AddTty(wxString::Format("ttyS%d", i), "serial-base", "port", i == 0 ? 4 : 0);
        }
        wxFileName::Mkdir(m_Dev.File("serial/by-id"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    }
    wxString Root() const { return m_Dev.Path(); }
    wxString Sys() const { return m_Sys.Root(); }
    wxString File(const wxString& name) const { return m_Dev.File(name); }
    // An adapter on the device tty, with a stable name unless byId is empty.
    void Plug(const wxString& tty, const wxString& byId)
    {
        WriteBytes(File(tty), {});
        if (!byId.empty()) {
            ASSERT_EQ(::symlink(("../../" + tty).fn_str(), File("serial/by-id/" + byId).fn_str()), 0);
        }
    }
    void Unplug(const wxString& tty, const wxString& byId)
    {
        wxRemoveFile(File(tty));
        if (!byId.empty())
            wxRemoveFile(File("serial/by-id/" + byId));
    }
    void GiveUart(const wxString& tty) { WriteBytes(m_Sys.Root() + "/class/tty/" + tty + "/type", {'4', '\n'}); }

private:
    TTempDir m_Dev;
    TFakeSysfs m_Sys;
};

const char* const A = "usb-Maker_A_1234-if00-port0";
const char* const B = "usb-Maker_B_5678-if00-port0";
const char* const C = "usb-Aaa_Cable_99-if00-port0";  // sorts before the others

} // namespace

// Each step plugs or unplugs something, then the port numbers are looked at: every
// device present keeps its number; a new one gets the lowest free number, never the
// number of an absent one; ttyS* without a UART get none.
TEST(SerialPortNumbers, PluggingAdaptersInAndOutMovesNoNumber)
{
    TDevFolder dev;
    std::map<int, wxString> map;  // the settings, as the numbers are kept there
    struct TStep {
        const char* what;
        std::function<void()> change;
        std::map<int, wxString> ports;  // in the device folder
        std::vector<int> present;       // whose device is there
    } steps[] = {
        {"first look: adapter A and the onboard port", [&] { dev.Plug("ttyUSB0", A); },
         {{1, wxString("serial/by-id/") + A}, {2, "ttyS0"}}, {1, 2}},
        {"adapter B and a device without a stable name come",
         [&] {
             dev.Plug("ttyUSB1", B);
             dev.Plug("ttyACM0", "");
         },
         {{1, wxString("serial/by-id/") + A}, {2, "ttyS0"}, {3, wxString("serial/by-id/") + B}, {4, "ttyACM0"}},
         {1, 2, 3, 4}},
        {"adapter A goes", [&] { dev.Unplug("ttyUSB0", A); },
         {{1, wxString("serial/by-id/") + A}, {2, "ttyS0"}, {3, wxString("serial/by-id/") + B}, {4, "ttyACM0"}},
         {2, 3, 4}},
        {"adapter C comes where A was", [&] { dev.Plug("ttyUSB0", C); },
         {{1, wxString("serial/by-id/") + A},
          {2, "ttyS0"},
          {3, wxString("serial/by-id/") + B},
          {4, "ttyACM0"},
          {5, wxString("serial/by-id/") + C}},
         {2, 3, 4, 5}},
        {"adapter A comes back on another device", [&] { dev.Plug("ttyUSB2", A); },
         {{1, wxString("serial/by-id/") + A},
          {2, "ttyS0"},
          {3, wxString("serial/by-id/") + B},
          {4, "ttyACM0"},
          {5, wxString("serial/by-id/") + C}},
         {1, 2, 3, 4, 5}},
        {"adapter B goes, ttyS2 gets a UART",
         [&] {
             dev.Unplug("ttyUSB1", B);
             dev.GiveUart("ttyS2");
         },
         {{1, wxString("serial/by-id/") + A},
          {2, "ttyS0"},
          {3, wxString("serial/by-id/") + B},
          {4, "ttyACM0"},
          {5, wxString("serial/by-id/") + C},
          {6, "ttyS2"}},
         {1, 2, 4, 5, 6}},
    };
    for (const TStep& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        const TSerialPortTable table(dev.Root(), map, dev.Sys());
        map.insert(table.Added().begin(), table.Added().end());
        for (int n = 1; n <= 8; ++n) {
            const auto it = step.ports.find(n);
            EXPECT_EQ(table.Device(n), it == step.ports.end() ? wxString() : dev.File(it->second)) << n;
        }
        std::vector<int> present;
        for (int n : table.Numbers(256))
            if (wxFileName::Exists(table.Device(n), wxFILE_EXISTS_ANY))
                present.push_back(n);
        EXPECT_EQ(present, step.present);
        // A second look gives no number anew.
        EXPECT_TRUE(TSerialPortTable(dev.Root(), map, dev.Sys()).Added().empty());
    }

    // The number of an absent device is "not present", as the channel says it.
    TCommSettings settings;
    settings.m_ComPortMap = map;
    settings.m_SerialDevRoot = dev.Root();
    settings.m_SysRoot = dev.Sys();
    TCommSettingsScope scope(settings);
    CComPort absent(2);  // COM3: adapter B
    EXPECT_FALSE(absent.Open());
    EXPECT_EQ(absent.GetErrTxt(), "Fehler beim Öffnen der Schnittstelle.\nSchnittstelle nicht vorhanden.");
    for (int number : {3, 9})
        EXPECT_EQ(GetComPortDevice(number), number == 3 ? dev.File(wxString("serial/by-id/") + B) : wxString());
}

// Entries written into the settings by hand keep their numbers and their devices; the
// devices they reach get no second number.
TEST(SerialPortNumbers, TheExplicitMapKeepsItsNumbers)
{
    TDevFolder dev;
    dev.Plug("ttyUSB0", A);
    dev.Plug("ttyUSB1", B);
    const std::map<int, wxString> map{{1, "/dev/dabrel-elsewhere"},
                                      {2, dev.File("ttyS0")},
                                      {7, dev.File("ttyUSB1")},
                                      {9, dev.File(wxString("serial/by-id/") + A)}};
    const TSerialPortTable table(dev.Root(), map, dev.Sys());
    for (const auto& [number, device] : map)
        EXPECT_EQ(table.Device(number), device) << number;
    EXPECT_TRUE(table.Added().empty());
    EXPECT_EQ(table.Numbers(256), (std::vector<int>{1, 2, 7, 9}));
    EXPECT_EQ(table.Numbers(7), (std::vector<int>{1, 2, 7}));
    // Without a device folder, or with one that is missing: the map alone.
    EXPECT_EQ(TSerialPortTable(wxString(), map).Numbers(256), (std::vector<int>{1, 2, 7, 9}));
    EXPECT_EQ(TSerialPortTable(dev.File("missing"), map).Numbers(256), (std::vector<int>{1, 2, 7, 9}));
    // A device reached by two names of the map is one port, under its lower number.
    const TSerialPortTable twice(dev.Root(), {{4, dev.File("ttyUSB0")}, {3, dev.File(wxString("serial/by-id/") + A)}},
                                 dev.Sys());
    EXPECT_EQ(twice.Device(1), dev.File(wxString("serial/by-id/") + B));
    EXPECT_EQ(twice.Device(2), dev.File("ttyS0"));
    EXPECT_EQ(twice.Numbers(256), (std::vector<int>{1, 2, 3}));
}

// The numbers given to new devices go into the settings in use and into the settings
// file they were loaded from, which keeps everything else; a file that did not load as
// it is stays untouched.
TEST(SerialPortNumbers, NewNumbersAreKeptInTheSettingsFile)
{
    TDevFolder dev;
    dev.Plug("ttyUSB0", A);
    TTempDir cfgDir;
    const wxString file = cfgDir.File("Dabrel.xml");
    CConfigMain cfg;
    cfg.SetDataDir("/daten");
    TAutostartCfgData autostart;
    autostart.m_bLoggerAuslesen = true;
    autostart.m_Kunden.Add("Müller");
    cfg.SetAutostartCfg(autostart);
    TCommSettings stored;
    stored.m_PortalHost = "portal.test";
    stored.m_ComPortMap[9] = "/dev/ttyUSB9";
    cfg.SetCommSettings(stored);
    ASSERT_TRUE(cfg.Store(file));

    CConfigMain loaded;
    ASSERT_EQ(loaded.Load(file), LoadOk);
    TCommSettings settings = loaded.GetCommSettings();
    EXPECT_EQ(settings.m_PortNumbersFile, file);
    settings.m_SerialDevRoot = dev.Root();
    settings.m_SysRoot = dev.Sys();
    TCommSettingsScope scope(settings);
    EXPECT_EQ(ResolveSerialDevice("com2"), dev.File("ttyS0"));
    const std::map<int, wxString> expected{{1, dev.File(wxString("serial/by-id/") + A)}, {2, dev.File("ttyS0")},
                                           {9, "/dev/ttyUSB9"}};
    EXPECT_EQ(GetCommSettings().m_ComPortMap, expected);
    CConfigMain after;
    ASSERT_EQ(after.Load(file), LoadOk);
    EXPECT_EQ(after.GetCommSettings().m_ComPortMap, expected);
    EXPECT_EQ(after.GetDataDir(), "/daten");
    EXPECT_TRUE(after.GetAutostartCfg().m_bLoggerAuslesen);
    EXPECT_EQ(after.GetAutostartCfg().m_Kunden, autostart.m_Kunden);
    EXPECT_EQ(after.GetCommSettings().m_PortalHost, "portal.test");
    // Nothing new: the file is not written again.
    const std::vector<uint8_t> bytes = ReadBytes(file);
    ASSERT_TRUE(wxRemoveFile(file));
    TSerialPortTable again;
    EXPECT_FALSE(wxFileExists(file));
    WriteBytes(file, bytes);

    // A damaged file, or a folder in its place: numbers for this run only.
    dev.Plug("ttyUSB1", B);
    const std::vector<uint8_t> damaged{'<', 'D', 'a', 'b', 'r', 'e', 'l', '_'};
    WriteBytes(file, damaged);
    testing::internal::CaptureStderr();
    EXPECT_EQ(TSerialPortTable().Device(3), dev.File(wxString("serial/by-id/") + B));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Dabrel: the numbers of new serial ports (COM3 " + dev.File(wxString("serial/by-id/") + B).utf8_string() +
                  ") cannot be stored in \"" + file.utf8_string() +
                  "\": it cannot be read as it is; they hold for this run only.\n");
    EXPECT_EQ(GetCommSettings().m_ComPortMap.at(3), dev.File(wxString("serial/by-id/") + B));
    EXPECT_EQ(ReadBytes(file), damaged);

    // A missing file is made.
    ASSERT_TRUE(wxRemoveFile(file));
    dev.Plug("ttyACM0", "");
    EXPECT_EQ(ResolveSerialDevice("com4"), dev.File("ttyACM0"));
    ASSERT_EQ(after.Load(file), LoadOk);
    EXPECT_EQ(after.GetCommSettings().m_ComPortMap, (std::map<int, wxString>{{4, dev.File("ttyACM0")}}));

    // Its lock cannot be used: the same, and the line names the lock.
    const std::vector<uint8_t> made = ReadBytes(file);
    const wxString lock = cfgDir.File(".Dabrel.xml.lock");
    ASSERT_TRUE(wxMkdir(lock));
    dev.Plug("ttyUSB2", "");
    testing::internal::CaptureStderr();
    const TSerialPortTable blocked;
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(") cannot be stored in \"" + file.utf8_string() + "\": its lock \"" + lock.utf8_string() +
                       "\" cannot be used: it is a folder; they hold for this run only.\n"),
              std::string::npos)
        << err;
    EXPECT_EQ(ReadBytes(file), made);
}

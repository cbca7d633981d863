// Program settings of the channels that the user's setup does not hold: the account of
// the device on the network, the web portal's host and its test hooks, and which serial
// device stands behind each port number. "Dabrel.xml" keeps them (CConfigMain); the
// device password is not stored there: it comes from the environment
// (DABREL_DEVICE_PASSWORD) when set, otherwise it is the default below.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

#include <map>

// Port numbers run from 1 to this (port indices 0 to 255).
constexpr int MaxComPortNumber = 256;

// The device password used when none is configured: DABREL_DEVICE_PASSWORD, else the default.
wxString DefaultDevicePassword();

struct TCommSettings {
    // HTTP basic account of the device on the local network. The password is never
    // shown or logged.
    wxString m_DeviceUser = "dabrel";
    wxString m_DevicePassword = DefaultDevicePassword();

    // Host of the web portal, optionally with ":port"; the devices are its sub-domains.
    wxString m_PortalHost = "portal.dabrel.example";
    // Used only when set: a further CA file for the portal's certificate, and entries
    // "host:port:address" that fix where a portal host name resolves to.
    wxString m_PortalCaFile;
    wxArrayString m_PortalResolve;
    // Not stored: a transfer slower than CHttpPortBase::LowSpeedLimit bytes a second
    // for this many seconds ends (shorter where a silent peer is waited for on purpose).
    long m_LowSpeedTime = 60;

    // Serial device behind port number n ("com<n>", COM<n>): written by the user, or
    // given to a device when it was first seen (see TSerialPortTable).
    std::map<int, wxString> m_ComPortMap;
    // Not stored: the folder of the device files whose serial devices get numbers
    // (empty: only the map above); the kernel's view of the devices (sysfs); the
    // settings file that keeps the numbers given to new devices (set when the settings
    // were loaded from it; empty: they hold for this run only).
    wxString m_SerialDevRoot = "/dev";
    wxString m_SysRoot = "/sys";
    wxString m_PortNumbersFile;
};

// The settings in use (the defaults until SetCommSettings is called).
const TCommSettings& GetCommSettings();
void SetCommSettings(const TCommSettings& settings);

// Puts settings in place for as long as it lives (tests, the settings test of a dialog).
class TCommSettingsScope {
public:
    explicit TCommSettingsScope(const TCommSettings& settings) : m_Prev(GetCommSettings())
    {
        SetCommSettings(settings);
    }
    ~TCommSettingsScope() { SetCommSettings(m_Prev); }
    TCommSettingsScope(const TCommSettingsScope&) = delete;
    TCommSettingsScope& operator=(const TCommSettingsScope&) = delete;
private:
    TCommSettings m_Prev;
};

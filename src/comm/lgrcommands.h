// The logic of the logger menu's commands: when they are enabled, the address of a
// network logger's web interface, and clearing the logger's memory.
#pragma once

#include <wx/string.h>

class TSetupData;
class wxWindow;

// "Einstellungen...": only a Stork has settings of its own.
bool CanEditLoggerSettings(const TSetupData& setup);
// "Web-Oberfläche...": a Raven on the local network or behind the web portal.
bool CanOpenLoggerWebUI(const TSetupData& setup);

// A host name or a dotted IPv4 address, and nothing else (no scheme, path, user or
// port), so that an address built from it names that host.
bool IsValidHostName(const wxString& host);

// The address of the logger's web interface: on the portal the device's own name
// under the portal host, else the device's base address on the local network. False
// (url empty) when the serial number or host of the setup would not make an address
// that names the device.
bool GetLoggerWebUrl(const TSetupData& setup, wxString& url);

// Question 1.017 before clearing; true when the user answered Yes.
bool ConfirmDeleteLoggerData(wxWindow* parent);
// Clears the memory of whichever logger answers on the setup's channel (its kind is
// not compared with the setup's). False after one of the messages 1.018 to 1.023; a
// successful clear shows nothing.
bool DeleteLoggerData(const TSetupData& setup, wxWindow* parent);

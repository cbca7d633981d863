// "Manual": the program's manual in the language set, opened with the desktop's
// application for PDF files.
#pragma once

#include "launcher.h"

#include <wx/string.h>

#include <functional>

class wxWindow;

// Opens a document with the desktop's default application; false when none could
// be started, failedLater when the opener ended without opening it. Tests put their
// own in place (null restores the default).
using TDocumentLauncher = std::function<bool(const wxString& path, const TLaunchFailed& failedLater)>;
TDocumentLauncher SetDocumentLauncher(TDocumentLauncher launcher);

// The environment variable that names where the manuals are served (the browser view
// serves "<langCode>/Dabrel.pdf" under it): the program's screen is then one that no
// viewer on this computer reaches.
constexpr const char* ManualAddressVariable = "DABREL_MANUAL_URL";
// The address of the manual in langCode under base (ManualAddressVariable); empty
// without one.
wxString ManualAddress(const wxString& base, const wxString& langCode);

// Opens "<langCode>/Dabrel.pdf" of the catalog folders (GetManualPath): message 1.027 when it is
// missing, 1.028 when no application opened it (at once or when the opener ended), naming
// the manual's address where it is served (ManualAddressVariable).
void OpenManual(wxWindow* parent, const wxString& langCode);

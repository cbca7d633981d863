// "Manual": the program's manual in the language set, opened with the desktop's
// application for PDF files.
#pragma once

#include <wx/string.h>

#include <functional>

class wxWindow;

// Opens a document with the desktop's default application; false when none could
// be started. Tests put their own in place (null restores the default).
using TDocumentLauncher = std::function<bool(const wxString& path)>;
TDocumentLauncher SetDocumentLauncher(TDocumentLauncher launcher);

// Opens "<langCode>/Dabrel.pdf" of the catalog folders (GetManualPath): message 1.027 when it is
// missing, 1.028 when no application opened it.
void OpenManual(wxWindow* parent, const wxString& langCode);

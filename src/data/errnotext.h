// The system's text for an error number in English, as the program's lines on the
// error output have it whatever the user's locale.
#pragma once

#include <wx/string.h>

// "Permission denied" for EACCES; "Unknown error <n>" for a number the system does not know.
wxString ErrnoText(int err);

// Labels before the from- and to-dates of the time-range dialogs (read-out and
// CSV export).
#pragma once

#include <wx/string.h>

// Translation of "von:".
wxString GetVonTxt();
// Translation of "bis:".
wxString GetBisTxt();

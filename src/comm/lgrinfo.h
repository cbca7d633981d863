// The facts the logger information shows: which logger answers on the customer's
// channel, its firmware and its boot-sector version.
#pragma once

#include <wx/string.h>

class TSetupData;
class wxWindow;

struct TLoggerInfo {
    int m_Typ = -1;             // -1 until a read succeeded
    wxString m_Name;
    wxString m_Firmware;
    wxString m_Bootsektor;
};

// Reads the logger that the setup describes, with the busy cursor on busyWindow. On
// failure one of the messages 1.053 to 1.056 is shown (parent: msgParent) and info
// keeps type -1.
bool ReadLoggerInfo(const TSetupData& setup, TLoggerInfo& info, wxWindow* busyWindow, wxWindow* msgParent);

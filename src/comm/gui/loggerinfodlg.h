// Shows which logger answers on a customer's channel, with its firmware and boot
// sector; in apply mode the setup wizard takes the detected kind over.
#pragma once

#include "lgrinfo.h"

#include <wx/dialog.h>

class TSetupData;
class wxStaticText;

class CLoggerInfoDlg : public wxDialog {
public:
    // apply: buttons "&Übernehmen" and "&Abbrechen" instead of "&OK". Nothing is read yet.
    CLoggerInfoDlg(wxWindow* parent, TSetupData* setup, bool apply);

    // Reads the logger first; when that fails (reported) wxID_CANCEL without showing.
    int ShowModal() override;
    // The detected logger type code; -1 unless a read succeeded.
    int GetLoggerTyp() const { return m_Info.m_Typ; }

private:
    TSetupData* m_pSetup;
    TLoggerInfo m_Info;
    wxStaticText* m_pName;
    wxStaticText* m_pFirmware;
    wxStaticText* m_pBootsektor;
};

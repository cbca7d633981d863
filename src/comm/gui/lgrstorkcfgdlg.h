// "Logger-Einstellungen": the CAN node and network settings kept in a Stork logger.
#pragma once

#include "lgrstorkcfg.h"

#include <wx/dialog.h>

class TSetupData;
class wxTextCtrl;

class CLgrStorkCfgDlg : public wxDialog {
public:
    CLgrStorkCfgDlg(wxWindow* parent, TSetupData* setup);

    // Reads the settings from the logger into the fields; false after a reported
    // failure.
    bool ReadLgrCfg();
    // Reads the logger unless ReadLgrCfg already did (the logger is read once); after
    // a failed read wxID_CANCEL without showing the dialog.
    int ShowModal() override;
    // Empty when every field is valid, else the text of the first problem.
    wxString CheckInput();
    // Checks and writes the fields to the logger; false after a reported failure.
    bool WriteLgrCfg();

    const CStorkCfg& GetCfg() const { return m_Cfg; }

private:
    CStorkCfg::TInput GetInput() const;
    void OnOk(wxCommandEvent& event);

    TSetupData* m_pSetup;
    CStorkCfg m_Cfg;
    bool m_bRead = false;
    wxTextCtrl* m_pKnoten;
    wxTextCtrl* m_pIP;
    wxTextCtrl* m_pStorkNr;
    wxTextCtrl* m_pHttpPort;
    wxTextCtrl* m_pQvPort;
};

// "Grundeinstellungen": the program's data folder and the web-portal login. A new data
// folder is taken into use while the dialog is open, when OK is pressed; the login is
// only handed back for the caller to store.
#pragma once

#include "optionen.h"

#include <wx/dialog.h>

class CConfigPortal;
class wxStaticBitmap;
class wxTextCtrl;

// The 20 x 20 green check mark of a successful test login.
wxBitmap MakeLoginOkBitmap();

class CGrundeinstellungenDlg : public wxDialog {
public:
    enum { IdChangeDataDir = 6150, IdTestLogin = 6151, IdUser = 6152, IdPassword = 6153 };

    // check: the old-data check of a new folder; change: the move to it. Both run at
    // OK, while the dialog is still open; either one false keeps it open.
    CGrundeinstellungenDlg(wxWindow* parent, const wxString& dataDir, const CConfigPortal& portal,
                           TDataDirStep check, TDataDirStep change);
    ~CGrundeinstellungenDlg() override;

    // Read by the caller after wxID_OK.
    wxString m_DataDir;
    bool m_bDataDirChanged = false;
    wxString m_User;
    wxString m_Password;

    wxTextCtrl* m_pDataDir = nullptr;
    wxTextCtrl* m_pUser = nullptr;
    wxTextCtrl* m_pPassword = nullptr;
    wxStaticBitmap* m_pLoginOk = nullptr;

private:
    void CreateControls();
    void ShowLoginOk(bool show);
    // Shows the data folder, the field wide enough for it.
    void ShowDataDir(const wxString& dir);
    void OnChangeDataDir(wxCommandEvent& event);
    void OnTestLogin(wxCommandEvent& event);
    void OnZugangChanged(wxCommandEvent& event);
    void OnOK(wxCommandEvent& event);

    TDataDirStep m_Check;
    TDataDirStep m_Change;

    wxDECLARE_EVENT_TABLE();
};

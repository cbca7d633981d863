// "Autostart konfigurieren": edits a copy of the automatic read-out's settings; the
// caller takes the copy back after OK.
#pragma once

#include "autostartcfg.h"
#include "configdabrel.h"

#include <wx/dialog.h>

class wxButton;
class wxCheckBox;
class wxCheckListBox;
class wxChoice;
class wxCommandEvent;
class wxRadioButton;
class wxStaticBox;
class wxStaticText;

class CAutostartCfgDlg : public wxDialog {
public:
    // Ids that the constructor binds handlers to. IdCsvType, IdPcShutdown, IdIgnoreStd and
    // IdBgProcess have no binding and only name their controls.
    enum {
        IdLoggerAuslesen = 6154,
        IdKunden = 6155,
        IdAuswahlAufheben = 6156,
        IdAlleAuswaehlen = 6157,
        IdExportCsv = 6158,
        IdCsvType = 6159,
        IdPcShutdown = 6160,
        IdIgnoreStd = 6161,
        IdBgProcess = 6162,
    };

    CAutostartCfgDlg(wxWindow* parent, const wxString& dataDir, const TAutostartCfgData& cfg);

    wxString m_DataDir;
    // The edited copy. OnOK writes it, and the caller reads it back after OK.
    TAutostartCfgData m_CfgData;

    // Child windows owned by the dialog's window tree, null until CreateControls runs.
    wxCheckBox* m_pLoggerAuslesen = nullptr;
    wxRadioButton* m_pNurAusgewaehlte = nullptr;
    wxRadioButton* m_pAlleAnderen = nullptr;
    wxCheckListBox* m_pKunden = nullptr;
    wxButton* m_pAuswahlAufheben = nullptr;
    wxButton* m_pAlleAuswaehlen = nullptr;
    wxCheckBox* m_pExportCsv = nullptr;
    wxStaticText* m_pCsvTypeLabel = nullptr;
    wxChoice* m_pCsvType = nullptr;
    wxCheckBox* m_pPcShutdown = nullptr;
    wxStaticBox* m_pOptionen = nullptr;
    wxCheckBox* m_pIgnoreStd = nullptr;
    wxCheckBox* m_pBgProcess = nullptr;

private:
    // Maps list rows to customer names. It starts empty and Fill replaces it.
    TAutostartKundenChoice m_KundenChoice{wxArrayString(), wxArrayString()};

    void CreateControls();
    void Fill();
    void UpdateEnabling();
    void OnEnabling(wxCommandEvent& event);
    void OnKundeDClick(wxCommandEvent& event);
    void OnCheckAll(wxCommandEvent& event);
    void OnOK(wxCommandEvent& event);
};

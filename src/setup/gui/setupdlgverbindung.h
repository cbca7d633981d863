// Page 1 of the setup wizard: the logger kind, how it is reached and what a
// read-out does with its memory.
#pragma once

#include "setupdlg.h"

#include <wx/clntdata.h>

class wxChoice;
class wxChoicebook;
class wxPanel;
class wxTextCtrl;

class CSetupPage_LoggerVerbindung : public CSetupWizardPage {
public:
    enum {
        ID_LOGGER = 6164, ID_BOOK = 6165, ID_COMPORT = 6166, ID_TESTEN_SER = 6167, ID_SUCHEN = 6168,
        ID_IP = 6169, ID_PORT = 6170, ID_TESTEN_ETH = 6171, ID_SERNO = 6172, ID_TESTEN_WEB = 6173,
        ID_DURCHSUCHEN = 6174, ID_RESETMODE = 6175
    };

    class TLoggerClientData : public wxClientData {
    public:
        explicit TLoggerClientData(int type) : m_Type(type) {}
        int m_Type;
    };

    CSetupPage_LoggerVerbindung(wxWizard* parent, TSetupData& setup);

    void UpdatePage() override;
    void StorePageData() override { UpdatePageData(false); }
    // quick leaves out the check of the logging configuration.
    void UpdatePageData(bool quick);

    wxChoice* GetLoggerChoice() const { return m_pLogger; }
    wxChoicebook* GetBook() const { return m_pBook; }
    wxChoice* GetComPortChoice() const { return m_pComPort; }
    wxTextCtrl* GetIPField() const { return m_pIP; }
    wxTextCtrl* GetPortField() const { return m_pPort; }
    wxTextCtrl* GetSerNoField() const { return m_pSerNo; }
    wxTextCtrl* GetPathField() const { return m_pPath; }
    wxChoice* GetResetModeChoice() const { return m_pResetMode; }
    // The panel of a connection kind (TSetupData::if*).
    wxPanel* GetPanel(int iface) const { return m_pPanels[iface]; }
    // Selects the entry of a logger type and handles it as the user's choice.
    void ChooseLogger(int type);

private:
    void CreateControls();
    void InitLoggerChoice();
    void InitResetModeChoice(bool all);
    void UpdateConnectionBook();
    void AfterLoggerFound();
    int SelectedLogger() const;
    // TSetupData::if* of the book's selected page, -1 for none.
    int ShownInterface() const;

    void OnLoggerChoice(wxCommandEvent& event);
    void OnTesten(wxCommandEvent& event);
    void OnLoggerSuchen(wxCommandEvent& event);
    void OnDurchsuchen(wxCommandEvent& event);

    TSetupData& m_Setup;
    int m_PortValue;
    wxChoice* m_pLogger = nullptr;
    wxChoicebook* m_pBook = nullptr;
    wxPanel* m_pPanels[4] = {};
    wxChoice* m_pComPort = nullptr;
    wxTextCtrl* m_pIP = nullptr;
    wxTextCtrl* m_pPort = nullptr;
    wxTextCtrl* m_pSerNo = nullptr;
    wxTextCtrl* m_pPath = nullptr;
    wxChoice* m_pResetMode = nullptr;

    wxDECLARE_EVENT_TABLE();
};

// Page 2 of the setup wizard: where the data come from, which devices are logged
// and when the logger stores a record; reads and writes the logger's configuration.
#pragma once

#include "setupdlg.h"

#include <wx/arrstr.h>
#include <wx/clntdata.h>

#include <utility>
#include <vector>

class wxButton;
class wxChoice;
class wxGrid;
class wxGridEvent;
class wxRadioButton;
class wxSizer;
class wxStaticBoxSizer;
class wxStaticText;

class CSetupPage_Datenlogging : public CSetupWizardPage {
public:
    // ID_ZEIT and ID_TEMP are not in the event table; those choices are read only through
    // UpdatePageData.
    enum {
        ID_FETCH = 6176, ID_QUELLE = 6177, ID_ANZAHL = 6178, ID_GRID_DL = 6179, ID_GRID_CAN = 6180,
        ID_GRID_RAVEN = 6181, ID_RADIO_ZEIT = 6182, ID_ZEIT = 6183, ID_RADIO_TEMP = 6184, ID_TEMP = 6185,
        ID_WRITE = 6186
    };
    // Columns of the Raven grid. colGeraet is also the device column of the DL and CAN grids.
    enum { colGeraet = 0, colQuelle = 1, colDatensatz = 2, colAnzAna = 3, colAnzDig = 4 };
    // Columns of the CAN grid; column 0 is colGeraet there too.
    enum { colCanKnoten = 1, colCanDatensatz = 2 };

    // Entry data of the source choice. The choice is sorted, so the log mode travels with the
    // entry and not with its index.
    class TLogModeClientData : public wxClientData {
    public:
        explicit TLogModeClientData(int mode) : m_Mode(mode) {}
        int m_Mode;
    };

    // Keeps references to the setup and the device list, so both must outlive the page.
    CSetupPage_Datenlogging(wxWizard* parent, TSetupData& setup, CDevList& devs);
    ~CSetupPage_Datenlogging() override;

    void UpdatePage() override;
    void StorePageData() override;
    // Controls to setup, ending with Verify. Unlike StorePageData, it does not rebuild the device
    // list.
    void UpdatePageData();
    void InitControls();
    // Setup to controls. It expects InitControls to have filled the choices.
    void UpdateControls();

    static wxString GetGeraetTxt();
    static wxString GetDatensatzTxt();

    wxChoice* GetQuelleChoice() const { return m_pQuelle; }
    wxChoice* GetAnzahlChoice() const { return m_pAnzahl; }
    wxGrid* GetShownGrid() const { return m_pShownGrid; }
    wxRadioButton* GetRadioZeit() const { return m_pRadioZeit; }
    wxRadioButton* GetRadioTemp() const { return m_pRadioTemp; }
    wxChoice* GetZeitChoice() const { return m_pZeit; }
    wxChoice* GetTempChoice() const { return m_pTemp; }
    wxButton* GetFetchButton() const { return m_pFetch; }
    wxButton* GetWriteButton() const { return m_pWrite; }

private:
    void CreateControls();
    void ReCreateDevGrids();
    wxGrid* GridToShow() const;
    void ShowGrid(wxGrid* grid);
    wxGrid* CreateGrid(int id, const std::vector<std::pair<wxString, int>>& cols,
                       const std::vector<wxArrayString>& lists, int rows);
    void InitAnzDevBox();
    void UpdateDevGridDL(bool read);
    void UpdateDevGridCAN(bool read);
    void UpdateDevGridRaven(bool read);
    void ShowRows(wxGrid* grid);

    void OnCtrlChanged(wxCommandEvent& event);
    void OnGridChanged(wxGridEvent& event);
    void OnFetchLoggerCfg(wxCommandEvent& event);
    void OnWriteLoggerCfg(wxCommandEvent& event);

    TSetupData& m_Setup;
    CDevList& m_DevList;
    // The logger type the current grids were built for. UpdatePage rebuilds only when the setup's
    // logger differs from it.
    int m_GridLogger;
    wxGrid* m_pGridDL = nullptr;
    wxGrid* m_pGridCAN = nullptr;
    wxGrid* m_pGridRaven = nullptr;
    // Between ReCreateDevGrids and the end of UpdatePage, this can point to the old grid, which is
    // no longer any of the three above.
    wxGrid* m_pShownGrid = nullptr;

    wxSizer* m_pTop = nullptr;
    wxSizer* m_pGridSizer = nullptr;
    wxButton* m_pFetch = nullptr;
    wxStaticText* m_pQuelleLabel = nullptr;
    wxChoice* m_pQuelle = nullptr;
    wxChoice* m_pAnzahl = nullptr;
    wxStaticBoxSizer* m_pAbspBox = nullptr;
    wxRadioButton* m_pRadioZeit = nullptr;
    wxRadioButton* m_pRadioTemp = nullptr;
    wxChoice* m_pZeit = nullptr;
    wxChoice* m_pTemp = nullptr;
    wxButton* m_pWrite = nullptr;

    wxDECLARE_EVENT_TABLE();
};

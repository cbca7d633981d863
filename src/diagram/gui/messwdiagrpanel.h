// The diagram page of the main window: a toolbar of diagram commands over the diagram
// and the notes of the days it shows.
#pragma once

#include "diagrdata.h"
#include "diagrview.h"
#include "mainpage.h"

#include <wx/panel.h>

#include <memory>

class CConfigMain;
class CConfigWindow;
class CDevList;
class CMesswDiagrCanvas;
class CNotizen;
class CNotizenDsplPanel;
class TSetupFile;
class wxChoice;
class wxListEvent;
class wxSplitterWindow;
class wxToolBar;

// A page of the main window that can print, and a host of diagram sources. The public members
// after the command ids hold its child windows and the splitter's sash position.
class CMesswDiagrPanel : public wxPanel, public CMainPage, public CDiagrSourceHost {
public:
    // Ids of the toolbar commands and choices, 6103 to 6117. They stay clear of the note dialog
    // ids 6101 and 6207 to 6209 used by the other windows.
    enum {
        ID_PROFIL_CHOICE = 6103,
        ID_PROFILE_VERWALTEN = 6104,
        ID_CURSOR = 6105,
        ID_GRID = 6106,
        ID_NOTIZEN = 6107,
        ID_STDXRANGE = 6108,
        ID_TAG_WAEHLEN = 6109,
        ID_WOCHE_ZURUECK = 6110,
        ID_TAG_ZURUECK = 6111,
        ID_TAG_VOR = 6112,
        ID_WOCHE_VOR = 6113,
        ID_ZOOM_IN = 6114,
        ID_ZOOM_OUT = 6115,
        ID_AUTOSCALE_Y = 6116,
        ID_STDSCALE_Y = 6117,
    };

    CMesswDiagrPanel(wxWindow* parent, TSetupFile* setupFile, CNotizen* notizen, CConfigMain* cfgMain,
                     CConfigWindow* cfgWindow);
    // Declared here and defined out of line, because destroying m_DevList needs CDevList complete,
    // and this header only declares it.
    ~CMesswDiagrPanel() override;

    // CMainPage
    void DoRefresh() override;
    // Unconditionally true, so the main window may always offer printing for this page.
    bool CanPrint() const override { return true; }
    void Print(wxPrintDialogData* data) override;

    // CDiagrHost (the day files come from CDiagrSourceHost)
    void LoadMesswTage(TGraphsData& g, const TDatum& first, int n, int minIntervalMs, bool dropAll) override;
    void OnDsplDaysChanged(const TDatum& first, const TDatum& last) override;
    void UpdateToolCursor() override;
    void UpdateToolGrid() override;
    void AddNotiz(const TDatumUhrzeit& zeitp) override;

    void CreateGraphsData();
    void CopyNotizenToDiagr();
    void ShowNotizen(bool show);
    void RefreshProfilChoice();
    // The profile dialog; its profiles and colours are taken over on OK.
    void OnProfileVerwalten();
    void ApplyProfil();
    void SelectProfil(bool changed);
    void UpdateLogFileList();

    CMesswDiagrCanvas* m_pCanvas = nullptr;
    CNotizenDsplPanel* m_pNotizenPanel = nullptr;
    wxToolBar* m_pToolBar = nullptr;
    wxChoice* m_pProfilChoice = nullptr;
    wxChoice* m_pStdXRangeChoice = nullptr;
    wxSplitterWindow* m_pSplitter = nullptr;
    // The splitter's remembered sash position, 0 until it is set.
    int m_SashPos = 0;

private:
    void CreateToolBar();
    void SetTool(int id, bool on);
    void OnTool(wxCommandEvent& event);
    void OnProfilChoice();
    void OnStdXRangeChoice();
    void OnTagWaehlen();
    void OnNotizSelected(wxListEvent& event);

    TSetupFile* m_pSetupFile;
    CNotizen* m_pNotizen;
    CConfigMain* m_pCfgMain;
    CConfigWindow* m_pCfgWindow;
    // The only member the panel owns. The other pointers are handed to the constructor.
    std::unique_ptr<CDevList> m_DevList;
};

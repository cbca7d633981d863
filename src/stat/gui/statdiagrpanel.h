// The statistics page of the main window: a toolbar over the bar chart of the
// current statistics profile and the notes of the days it shows.
#pragma once

#include "logfilename.h"
#include "mainpage.h"
#include "statdiagrcanvas.h"

#include <wx/panel.h>

#include <memory>

class CConfigMain;
class CConfigWindow;
class CDevList;
class CNotizen;
class CNotizenDsplPanel;
class TSetupFile;
class wxChoice;
class wxSplitterWindow;
class wxToolBar;

// Serves as a CMainPage, for the main window's refresh and printing, and as the canvas's
// CStatPageHost.
class CStatDiagrPanel : public wxPanel, public CMainPage, public CStatPageHost {
public:
    // Window ids of the toolbar's tools and choices, on which OnTool and the bindings dispatch.
    enum {
        ID_PROFIL_CHOICE = 6124,
        ID_PROFILE_VERWALTEN = 6125,
        ID_GRID = 6126,
        ID_NOTIZEN = 6127,
        ID_XRANGE = 6128,
        ID_TAG_WAEHLEN = 6129,
        ID_PREV_ZEITRAUM = 6130,
        ID_NEXT_ZEITRAUM = 6131,
        ID_AUTOSCALE_Y = 6132,
    };

    CStatDiagrPanel(wxWindow* parent, TSetupFile* setupFile, CNotizen* notizen, CConfigMain* cfgMain,
                    CConfigWindow* cfgWindow);
    ~CStatDiagrPanel() override;

    // CMainPage
    void DoRefresh() override;
    bool CanPrint() const override { return true; }
    void Print(wxPrintDialogData* data) override;

    // CStatPageHost
    void NextZeitraum() override;
    void PrevZeitraum() override;
    void UpdateToolGrid() override;
    void GotoNewest() override;
    void GotoOldest() override;
    void SetNotizenZeitraum(const TDatum& first, const TDatum& last) override;

    // Shows the period around the date with the y axis kept.
    void GotoDatum(const TDatum& datum);
    void LoadStatData();
    void RefreshProfilChoice();
    void ApplyProfil();
    void SelectProfil(bool switched);
    void CreateGraphsAttribute();
    void UpdateLogFileList();
    void InitDatum();
    void ShowNotizen(bool show);
    void SetXRange(int xRange);
    void OnProfileVerwalten();

    int GetXRange() const { return m_XRange; }
    const TDatum& GetDatum() const { return m_Datum; }
    const CLogFileList& GetLogFileList() const { return m_LogFiles; }

    // The controls are created in CreateControls, where the window hierarchy takes them. They stay
    // null until then.
    CStatDiagrCanvas* m_pCanvas = nullptr;
    CNotizenDsplPanel* m_pNotizenPanel = nullptr;
    wxToolBar* m_pToolBar = nullptr;
    wxChoice* m_pProfilChoice = nullptr;
    wxChoice* m_pXRangeChoice = nullptr;
    wxSplitterWindow* m_pSplitter = nullptr;

private:
    void CreateControls();
    void SetTool(int id, bool on);
    void OnTool(wxCommandEvent& event);
    void OnProfilChoice();
    void OnXRangeChoice();
    void OnDatumWaehlen();
    // After the current date changed: the new period, y axis kept.
    void ShowDatum(const TDatum& datum);

    // These are passed in and never deleted here. The setup file is used without a null check,
    // while both configurations may be null.
    TSetupFile* m_pSetupFile;
    CNotizen* m_pNotizen;
    CConfigMain* m_pCfgMain;
    CConfigWindow* m_pCfgWindow;
    std::unique_ptr<CDevList> m_DevList;
    // The index in the range choice.
    int m_XRange = 0;
    // The day the shown period is built around.
    TDatum m_Datum;
    CLogFileList m_LogFiles;
    // The splitter helpers keep the sash position here while the notes pane is hidden.
    int m_SashPos = 0;
};

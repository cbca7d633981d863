// The statistics-profile dialog "Profile verwalten" and the dialog that names a new
// statistics profile. It edits copies of the customer's statistics profiles and user
// colours; the caller takes them back after wxID_OK.
#pragma once

#include "customcolors.h"
#include "graphsdnd.h"
#include "messwtreepane.h"
#include "profilchoiceflows.h"
#include "profildlg.h"
#include "statprofile.h"

#include <wx/dialog.h>

class CDevList;
class CStatProfilGraphsCtrl;
class TBezeichnungen;
class TSetupData;
class wxChoice;
class wxSplitterWindow;
class wxTextCtrl;
class wxToolBar;
class wxTreeEvent;
struct TWindowGeometry;

enum {
    ID_STATPROFIL_CHOICE = 6133,
    ID_STATPROFIL_DELETE = 6134,
    ID_STATPROFIL_DELETE_ALL = 6135,
    ID_STATPROFIL_ADD = 6136,
    ID_STATPROFIL_MESSW_ADD = 6137,
    ID_STATPROFIL_TREE = 6138
};

class CStatProfilDlg : public wxDialog {
public:
    // geometry: the stored size and place of the dialog, updated when it closes; may be null.
    CStatProfilDlg(wxWindow* parent, const TSetupData* setupData, const CDevList* devList,
                   const TBezeichnungen* bezeichnungen, const TStatProfile& profile, const TCustomColors& colors,
                   TWindowGeometry* geometry);

    // true: the controls into the current profile; false: the current profile into the controls.
    void TransferProfil(bool save);
    // The selected counter values of the tree in tree order; false when none.
    bool GetSelectedMessw(TMesswPairs& pairs) const;

    wxChoice* GetProfilChoice() const { return m_pProfilChoice; }
    wxTextCtrl* GetTitelField() const { return m_pTxtTitel; }
    wxChoice* GetTypeChoice() const { return m_pDiagrType; }
    CMesswTreeCtrl* GetTree() const { return m_pTree; }
    wxToolBar* GetToolBar() const { return m_pToolBar; }
    CStatProfilGraphsCtrl* GetGraphsCtrl() const { return m_pGraphs; }
    wxSplitterWindow* GetSplitter() const { return m_pSplitter; }

    TStatProfile m_EditProfile;
    TCustomColors m_CustomColors;

private:
    void CreateControls();
    void FillMesswTree();
    void OnTreeBeginDrag(wxTreeEvent& event);
    void OnAdd();
    void OnProfilAdd();

    const TSetupData* m_pSetupData;
    const CDevList* m_pDevList;
    const TBezeichnungen* m_pBezeichnungen;
    TWindowGeometry* m_pGeometry;
    wxToolBar* m_pToolBar = nullptr;
    wxChoice* m_pProfilChoice = nullptr;
    wxTextCtrl* m_pTxtTitel = nullptr;
    wxChoice* m_pDiagrType = nullptr;
    CStatProfilGraphsCtrl* m_pGraphs = nullptr;
    CMesswTreeCtrl* m_pTree = nullptr;
    wxSplitterWindow* m_pSplitter = nullptr;
    int m_TreeWidth = 0; // what the value pane needs for its label, button and names
    TProfilChoiceFlows<TStatProfile> m_Flows;
};

// Asks for the name of a statistics profile: naming the present settings, or a new
// profile (with the choice to copy the selected one).
class CStatProfilAddDlg : public CProfilAddDlg {
public:
    CStatProfilAddDlg(wxWindow* parent, const TStatProfile* profile, bool naming);
};

// The display-profile dialog "Profile verwalten" and the dialog that names a new
// profile. The dialog edits copies of the customer's profiles and user colours; the
// caller takes them back after wxID_OK.
#pragma once

#include "customcolors.h"
#include "graphsdnd.h"
#include "messwtreepane.h"
#include "profilchoiceflows.h"
#include "profile.h"
#include "profilrules.h"

#include <wx/dialog.h>

#include <functional>

class CDevList;
class CProfilGraphsCtrlAna;
class CProfilGraphsCtrlDig;
class TBezeichnungen;
class TSetupData;
class wxCheckBox;
class wxButton;
class wxChoice;
class wxSplitterWindow;
class wxTextCtrl;
class wxToolBar;
class wxTreeEvent;
struct TWindowGeometry;

enum {
    ID_PROFIL_CHOICE = 6118,
    ID_PROFIL_DELETE = 6119,
    ID_PROFIL_DELETE_ALL = 6120,
    ID_PROFIL_ADD = 6121,
    ID_PROFIL_MESSW_ADD = 6122,
    ID_PROFIL_TREE = 6123
};

// Sizes a profile dialog from its stored geometry (or defaultSize at the top left of
// the parent's display), centres it on its parent, maximises it when stored so, and
// stores the geometry again when OK (after onOk), Cancel or the close box ends it.
void InitProfilDlgGeometry(wxDialog* dlg, wxWindow* parent, TWindowGeometry* geometry, const wxSize& defaultSize,
                           std::function<void()> onOk);

class CProfilDlg : public wxDialog {
public:
    CProfilDlg(wxWindow* parent, const TSetupData& setupData, const CDevList& devList,
               const TBezeichnungen& bezeichnungen, const TProfile& profile, const TCustomColors& colors,
               TWindowGeometry* geometry);

    // true: the controls into the current profile; false: the current profile into the controls.
    void TransferProfil(bool toProfile);
    // The selected value items of the tree, analog and digital; false when none.
    bool GetSelectedMessw(TMesswPairs& ana, TMesswPairs& dig) const;

    wxChoice* GetProfilChoice() const { return m_pProfilChoice; }
    wxTextCtrl* GetTitelField() const { return m_pTxtTitel; }
    wxTextCtrl* GetYMinField() const { return m_pTxtYStdMin; }
    wxTextCtrl* GetYMaxField() const { return m_pTxtYStdMax; }
    CMesswTreeCtrl* GetTree() const { return m_pTree; }
    wxToolBar* GetToolBar() const { return m_pToolBar; }
    CProfilGraphsCtrlAna* GetGraphsAna() const { return m_pGraphsAna; }
    CProfilGraphsCtrlDig* GetGraphsDig() const { return m_pGraphsDig; }
    wxSplitterWindow* GetSplitter() const { return m_pSplitter; }

    TProfile m_EditProfile;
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
    int m_YStdMin = 0;
    int m_YStdMax = 0;
    wxToolBar* m_pToolBar = nullptr;
    wxChoice* m_pProfilChoice = nullptr;
    wxTextCtrl* m_pTxtTitel = nullptr;
    wxTextCtrl* m_pTxtYStdMin = nullptr;
    wxTextCtrl* m_pTxtYStdMax = nullptr;
    CMesswTreeCtrl* m_pTree = nullptr;
    CProfilGraphsCtrlAna* m_pGraphsAna = nullptr;
    CProfilGraphsCtrlDig* m_pGraphsDig = nullptr;
    wxSplitterWindow* m_pSplitter = nullptr;
    int m_TreeWidth = 0; // what the value pane needs for its label and button
    TProfilChoiceFlows<TProfile> m_Flows;
};

// Asks for the name of a profile: mode 1 names the present settings, mode 0 a new
// profile (with the choice to copy the selected one).
class CProfilAddDlg : public wxDialog {
public:
    CProfilAddDlg(wxWindow* parent, const TProfile* profile, int mode);

    // Runs an add dialog: true with the name (and the copy choice) on OK.
    template <class TDlg, class TList>
    static bool AskName(wxWindow* parent, const TList* profile, bool naming, wxString& name, bool& copy)
    {
        TDlg dlg(parent, profile, naming);
        if (dlg.ShowModal() != wxID_OK)
            return false;
        name = dlg.m_Name;
        copy = dlg.IsCopy();
        return true;
    }

    bool IsCopy() const;
    wxTextCtrl* GetNameField() const { return m_pTxtName; }
    wxCheckBox* GetCopyCheck() const { return m_pChkCopy; }

    wxString m_Name; // the accepted name

protected:
    using TNameCheck = std::function<TProfilNameCheck(const wxString&)>;
    // existsMsg: the message number for a name that is taken.
    CProfilAddDlg(wxWindow* parent, TNameCheck check, bool naming, int existsMsg);

private:
    void OnOK(wxCommandEvent& event);

    TNameCheck m_Check;
    int m_ExistsMsg;
    wxTextCtrl* m_pTxtName = nullptr;
    wxCheckBox* m_pChkCopy = nullptr;
    wxButton* m_pBtnOK = nullptr;
};

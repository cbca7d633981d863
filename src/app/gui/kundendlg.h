// The customer dialogs: choose a customer to open, add one, rename one, and manage
// the named customers (rename, convert, delete). Their rules live in kundenverw.h.
#pragma once

#include "configdabrel.h"
#include "kunden.h"

#include <wx/dialog.h>

class wxButton;
class wxCheckBox;
class wxChoice;
class wxListBox;
class wxStaticText;
class wxTextCtrl;

enum {
    ID_KUNDEN_CHOICE = 6142, ID_KUNDE_NAME = 6143, ID_KUNDE_COPY = 6144, ID_KUNDE_OLDNAME = 6145,
    ID_KUNDE_NEWNAME = 6146, ID_KUNDE_RENAME = 6147, ID_KUNDE_CONVERT = 6148, ID_KUNDE_DELETE = 6149
};

// Fills an unsorted choice with the own customer and the data folder's customers in
// the entries' order and selects preset (as TKundenEntries::Find finds it; the own
// customer when there is none). The entries name the choice's items by place.
TKundenEntries InitKundenChoice(wxChoice* choice, const wxString& dataDir, const wxString& preset);
// The customer name of a choice's selection (empty for the own customer).
wxString GetKundenChoiceName(const wxChoice* choice, const TKundenEntries& entries);

// "Kunde wählen".
class CKundenOpenDlg : public wxDialog {
public:
    CKundenOpenDlg(wxWindow* parent, const wxString& dataDir, const wxString& kunde);
    const wxString& GetKunde() const { return m_Kunde; }
    wxChoice* GetChoice() const { return m_pChoice; }

private:
    void CreateControls();
    void OnChoiceKunde(wxCommandEvent& event);

    wxString m_DataDir;
    wxString m_Kunde;
    TKundenEntries m_Kunden{wxArrayString(), true};
    wxChoice* m_pChoice = nullptr;
};

// "Kunde hinzufügen": creates the new customer's folder on OK.
class CKundenAddDlg : public wxDialog {
public:
    CKundenAddDlg(wxWindow* parent, const wxString& dataDir, const TKundenCfgData& preset);
    // Aktuell: the new customer (its folder exists), and the copy choices.
    const TKundenCfgData& GetKundenCfg() const { return m_KundenCfg; }
    wxTextCtrl* GetNameCtrl() const { return m_pName; }
    wxCheckBox* GetCopyCtrl() const { return m_pCopy; }
    wxChoice* GetChoice() const { return m_pChoice; }

private:
    void CreateControls();
    void OnTextKunde(wxCommandEvent& event);
    void OnCheckCopy(wxCommandEvent& event);
    void OnChoiceKunde(wxCommandEvent& event);
    void OnOK(wxCommandEvent& event);
    // After a refusal: the name field again, its text selected.
    void FocusName();

    wxString m_DataDir;
    TKundenCfgData m_KundenCfg;
    TKundenEntries m_Kunden{wxArrayString(), true};
    wxTextCtrl* m_pName = nullptr;
    wxCheckBox* m_pCopy = nullptr;
    wxChoice* m_pChoice = nullptr;
    wxButton* m_pOk = nullptr;
};

// "Kunde umbenennen": asks for the new name; renames nothing itself.
class CKundenRenameDlg : public wxDialog {
public:
    CKundenRenameDlg(wxWindow* parent, const wxString& dataDir, const wxString& oldName);
    const wxString& GetNewName() const { return m_NewName; }
    wxTextCtrl* GetNameCtrl() const { return m_pNewName; }

private:
    void CreateControls();
    void OnTextKunde(wxCommandEvent& event);
    void OnOK(wxCommandEvent& event);

    wxString m_DataDir;
    wxString m_OldName;
    wxString m_NewName;
    wxTextCtrl* m_pNewName = nullptr;
    wxButton* m_pOk = nullptr;
};

// "Kunden verwalten": every rename and delete is done on disk and in the two records
// at once; the open customer (kunden.m_Aktuell) is refused.
class CKundenAdminDlg : public wxDialog {
public:
    CKundenAdminDlg(wxWindow* parent, const wxString& dataDir, TKundenCfgData& kunden,
                    TAutostartCfgData& autostart);
    wxListBox* GetList() const { return m_pList; }

private:
    void CreateControls();
    // The list from the data folder, in the entries' order.
    void FillList();
    void UpdateKundenCount();
    void UpdateButtons();
    void OnListKunde(wxCommandEvent& event);
    // The selected customer; the open one is refused with the given message.
    bool GetSelectedKunde(int& sel, wxString& name, int refusal, const wxString& refusalText);
    void OnRename(wxCommandEvent& event);
    void OnConvert(wxCommandEvent& event);
    void OnDelete(wxCommandEvent& event);

    wxString m_DataDir;
    TKundenCfgData& m_KundenCfg;
    TAutostartCfgData& m_AutostartCfg;
    TKundenEntries m_Kunden{wxArrayString(), false};
    wxStaticText* m_pCount = nullptr;
    wxListBox* m_pList = nullptr;
};

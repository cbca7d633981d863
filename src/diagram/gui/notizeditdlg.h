// The dialog that adds or edits one note. The main window shows it modeless to add
// a note, the notes manager window-modal to add or edit; both take the note from it
// in their handler of its closed event.
#pragma once

#include "notizdlgbase.h"
#include "notizen.h"

class wxChoice;
class wxDatePickerCtrl;
class wxTextCtrl;
class wxTimePickerCtrl;

// Window ids of the note dialogs.
enum {
    ID_NOTIZ_ADD_DLG = 6101,       // add dialog of the main window
    ID_NOTIZENVERW_ADD_DLG = 6207, // add dialog of the notes manager
    ID_NOTIZENVERW_EDIT_DLG = 6208 // edit dialog of the notes manager
};

class CNotizEditDlg : public CDialogWithModelessEventsToParent {
public:
    CNotizEditDlg(wxWindow* parent, wxWindowID id, const TNotiz& notiz, bool add);

    // The note as edited; valid once the dialog ended with wxID_OK.
    const TNotiz& GetNotiz() const { return m_Notiz; }

    wxDatePickerCtrl* GetDatePicker() const { return m_pDatum; }
    wxTimePickerCtrl* GetTimePicker() const { return m_pUhrzeit; }
    wxChoice* GetKategorieChoice() const { return m_pKategorie; }
    wxTextCtrl* GetCanKnotenField() const { return m_pCanKnoten; }
    wxTextCtrl* GetAutorField() const { return m_pAutor; }
    wxTextCtrl* GetTextField() const { return m_pText; }

private:
    void CreateControls();
    void OnOK(wxCommandEvent& event);

    TNotiz m_Notiz;
    int m_CanKnoten = 0;
    wxDatePickerCtrl* m_pDatum = nullptr;
    wxTimePickerCtrl* m_pUhrzeit = nullptr;
    wxChoice* m_pKategorie = nullptr;
    wxTextCtrl* m_pCanKnoten = nullptr;
    wxTextCtrl* m_pAutor = nullptr;
    wxTextCtrl* m_pText = nullptr;
};

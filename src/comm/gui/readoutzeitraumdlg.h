// Lets the user read only the data files of a range of days when a file-based
// logger lists more than a week of them. OK with the range choice shortens the
// caller's lists in place.
#pragma once

#include "readoutzeitraum.h"

#include <wx/dialog.h>

class wxCommandEvent;
class wxDateEvent;
class wxDatePickerCtrl;
class wxRadioButton;
class wxStaticText;

class CReadOutZeitraumDlg : public wxDialog, public CReadOutZeitraum {
public:
    enum { ID_ALLE = 6198, ID_ZEITRAUM = 6199, ID_VON = 6200, ID_BIS = 6201 };

    // names: data-file names sorted ascending, at least one (the dialog is shown only
    // for a long range); sizes parallel to them. Both stay owned by the caller.
    CReadOutZeitraumDlg(wxWindow* parent, wxArrayString* names, std::vector<int64_t>* sizes);

    wxArrayString* m_FileNameList;
    std::vector<int64_t>* m_FileSizeList;
    int m_FirstIdx = -1; // chosen range of files, -1 when none
    int m_LastIdx = -1;

    // Finds the files of the days in the pickers and shows their size.
    void UpdateZeitraum();
    // The size of the chosen range as shown.
    wxString GetShownSize() const;

private:
    void OnRadio(wxCommandEvent& event);
    void OnDateChanged(wxDateEvent& event);
    void OnOk(wxCommandEvent& event);
    void EnablePickers();

    wxRadioButton* m_pAlle = nullptr;
    wxRadioButton* m_pZeitraum = nullptr;
    wxDatePickerCtrl* m_pVon = nullptr;
    wxDatePickerCtrl* m_pBis = nullptr;
    wxStaticText* m_pSize = nullptr;
};

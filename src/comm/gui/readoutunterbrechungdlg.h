// Asks what to do at an interruption of the logger's time counter: drop the time
// points before it, or give its length in minutes.
#pragma once

#include "datumuhrzeit.h"

#include <wx/dialog.h>

class wxCommandEvent;
class wxRadioButton;
class wxTextCtrl;

class CReadOutUnterbrechungDlg : public wxDialog {
public:
    enum { ID_VERWERFEN = 6195, ID_DAUER = 6196, ID_MINUTEN = 6197 };

    // zeitp: the first time point after the interruption; anzZeitp: the time points before it.
    CReadOutUnterbrechungDlg(wxWindow* parent, const TDatumUhrzeit& zeitp, int anzZeitp);

    TDatumUhrzeit m_Zeitp;
    int m_AnzZeitp;
    // The answer; set before ShowModal to preset it.
    bool m_bVerwerfen = true;
    int m_Minuten = 10; // 1..99999, through the validator of the text control

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

private:
    void ShowRecord();
    void OnRadio(wxCommandEvent& event);

    wxRadioButton* m_pVerwerfen = nullptr;
    wxRadioButton* m_pDauer = nullptr;
    wxTextCtrl* m_pMinuten = nullptr;
};

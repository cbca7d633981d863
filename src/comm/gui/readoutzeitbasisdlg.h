// Asks whether the logger is still connected to the device, or when it was
// disconnected: the moment from which the time points of a logger without clock
// are counted back.
#pragma once

#include "datumuhrzeit.h"

#include <wx/dialog.h>

class wxCommandEvent;
class wxDatePickerCtrl;
class wxRadioButton;
class wxTimePickerCtrl;

class CReadOutZeitbasisDlg : public wxDialog {
public:
    enum { ID_VERBUNDEN = 6191, ID_GETRENNT = 6192, ID_DATUM = 6193, ID_UHRZEIT = 6194 };

    explicit CReadOutZeitbasisDlg(wxWindow* parent);

    // The answer; set before ShowModal to preset it (the dialog shows the record
    // again when it opens).
    bool m_bVerbunden = true;
    TDatumUhrzeit m_Zeitp; // moment of disconnection; now (whole seconds) at first

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

private:
    void ShowRecord();
    void ReadControls();
    void OnRadio(wxCommandEvent& event);

    wxRadioButton* m_pVerbunden = nullptr;
    wxRadioButton* m_pGetrennt = nullptr;
    wxDatePickerCtrl* m_pDatum = nullptr;
    wxTimePickerCtrl* m_pUhrzeit = nullptr;
};

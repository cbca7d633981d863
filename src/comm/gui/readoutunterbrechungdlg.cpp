/*
 * Asks how to handle an interruption. Two radio buttons choose between discarding the data and
 * giving a length in minutes. The minutes text control is bound to m_Minuten by an integer
 * validator. ShowRecord puts m_bVerwerfen into the radios and enables the minutes field only for
 * the length choice. TransferDataFromWindow reads the radio back and lets the validator read the
 * number.
 */
#include "readoutunterbrechungdlg.h"

#include "okcancelsizer.h"

#include "readout.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valnum.h>

CReadOutUnterbrechungDlg::CReadOutUnterbrechungDlg(wxWindow* parent, const TDatumUhrzeit& zeitp, int anzZeitp)
    : wxDialog(parent, wxID_ANY, _("Unterbrechung der Datenaufzeichnung"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE, "dialog"),
      m_Zeitp(zeitp), m_AnzZeitp(anzZeitp)
{
    const int border = FromDIP(5);
    // The text comes from a CUnterbrechungQuestion built from the same values, so the dialog shows
    // the question's own wording.
    auto* text = new wxStaticText(this, wxID_ANY, CUnterbrechungQuestion(m_Zeitp, m_AnzZeitp).GetText());
    text->Wrap(FromDIP(500));
    m_pVerwerfen = new wxRadioButton(this, ID_VERWERFEN, _("Daten verwerfen (empfohlen)"), wxDefaultPosition,
                                     wxDefaultSize, wxRB_GROUP);
    m_pDauer = new wxRadioButton(this, ID_DAUER, _("Dauer der Unterbrechung:"));
    wxIntegerValidator<int> minuten(&m_Minuten);
    minuten.SetRange(1, 99999);
    m_pMinuten = new wxTextCtrl(this, ID_MINUTEN, wxString(), wxDefaultPosition,
                                wxSize(ConvertDialogToPixels(wxSize(30, 0)).x, -1), 0, minuten, "text");

    const int item = wxALL | wxALIGN_CENTER_VERTICAL;
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(m_pDauer, 0, item, border);
    row->Add(m_pMinuten, 0, item, border);
    row->Add(new wxStaticText(this, wxID_ANY, _("Minuten")), 0, item, border);

    auto* buttons = CreateOkCancelSizer(this);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(text, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, border);
    sizer->Add(m_pVerwerfen, 0, wxALL, border);
    sizer->Add(row, 0, wxEXPAND);
    sizer->Add(buttons, 0, wxALL | wxEXPAND, border);
    SetSizer(sizer);

    // This fills the controls before the size is computed. ShowModal transfers again when it
    // opens, which picks up presets the caller set after construction.
    TransferDataToWindow();
    sizer->SetSizeHints(this);
    Centre(wxBOTH);

    Bind(wxEVT_RADIOBUTTON, &CReadOutUnterbrechungDlg::OnRadio, this, ID_VERWERFEN);
    Bind(wxEVT_RADIOBUTTON, &CReadOutUnterbrechungDlg::OnRadio, this, ID_DAUER);
}

bool CReadOutUnterbrechungDlg::TransferDataToWindow()
{
    ShowRecord();
    return wxDialog::TransferDataToWindow();
}

// The default OK handling comes through here: a number outside 1..99999 fails the
// validator and keeps the dialog open.
bool CReadOutUnterbrechungDlg::TransferDataFromWindow()
{
    m_bVerwerfen = m_pVerwerfen->GetValue();
    return wxDialog::TransferDataFromWindow();
}

void CReadOutUnterbrechungDlg::ShowRecord()
{
    m_pVerwerfen->SetValue(m_bVerwerfen);
    m_pDauer->SetValue(!m_bVerwerfen);
    m_pMinuten->Enable(!m_bVerwerfen);
}

void CReadOutUnterbrechungDlg::OnRadio(wxCommandEvent&)
{
    // The radio and the typed minutes are both saved first, because TransferDataToWindow rewrites
    // every control from the members.
    m_bVerwerfen = m_pVerwerfen->GetValue();
    // A number that does not pass is replaced by the last one that did.
    m_pMinuten->GetValidator()->TransferFromWindow();
    TransferDataToWindow();
}

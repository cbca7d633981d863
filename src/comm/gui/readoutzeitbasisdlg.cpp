/*
 * Asks either that the logger is connected, or for the date and time it was disconnected, using a
 * date picker and a time picker. The answer lives in m_bVerbunden and m_Zeitp. ShowRecord writes
 * them to the controls and enables the pickers only for the disconnected choice, and ReadControls
 * reads them back. A radio change reads and then shows again, so picked values survive the switch.
 */
#include "readoutzeitbasisdlg.h"

#include "okcancelsizer.h"

#include <wx/button.h>
#include <wx/datectrl.h>
#include <wx/dateevt.h>
#include <wx/intl.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/timectrl.h>

CReadOutZeitbasisDlg::CReadOutZeitbasisDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, _("Zeitbasis festlegen"), wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE,
               "dialog")
{
    wxDateTime now = wxDateTime::Now();
    now.SetMillisecond(0);
    m_Zeitp.Set(now);

    const int border = FromDIP(5);
    auto* text = new wxStaticText(
        this, wxID_ANY,
        _("Um den aufgezeichneten Daten einen konkreten Zeitpunkt zuordnen zu können, sind Informationen darüber "
          "erforderlich, ob der Logger mit dem Steuergerät verbunden ist bzw. wann dieser vom Gerät getrennt wurde."));
    text->Wrap(FromDIP(500));
    m_pVerbunden = new wxRadioButton(this, ID_VERBUNDEN, _("Der Logger ist mit dem Gerät verbunden."),
                                     wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    m_pGetrennt = new wxRadioButton(this, ID_GETRENNT, _("Der Logger wurde vom Gerät getrennt:"));
    m_pDatum = new wxDatePickerCtrl(this, ID_DATUM, wxDefaultDateTime, wxDefaultPosition, wxDefaultSize,
                                    wxDP_DROPDOWN, wxDefaultValidator, "datectrl");
    m_pUhrzeit = new wxTimePickerCtrl(this, ID_UHRZEIT, wxDefaultDateTime, wxDefaultPosition, wxDefaultSize,
                                      wxTP_DEFAULT, wxDefaultValidator, "timectrl");

    const int item = wxALL | wxALIGN_CENTER_VERTICAL;
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->AddSpacer(3 * border);
    row->Add(new wxStaticText(this, wxID_ANY, _("Datum:")), 0, item, border);
    row->Add(m_pDatum, 0, item, border);
    row->AddSpacer(border);
    row->Add(new wxStaticText(this, wxID_ANY, _("Uhrzeit:")), 0, item, border);
    row->Add(m_pUhrzeit, 0, item, border);

    auto* buttons = CreateOkCancelSizer(this);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(text, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, border);
    sizer->Add(m_pVerbunden, 0, wxALL, border);
    sizer->Add(m_pGetrennt, 0, wxALL, border);
    sizer->Add(row, 0, wxLEFT | wxRIGHT | wxBOTTOM, border);
    sizer->Add(buttons, 0, wxALL | wxEXPAND, border);
    SetSizer(sizer);

    // This fills the pickers with the current moment. ShowModal calls TransferDataToWindow again,
    // which shows any preset the caller set after construction.
    ShowRecord();
    sizer->SetSizeHints(this);
    CentreOnScreen();

    Bind(wxEVT_RADIOBUTTON, &CReadOutZeitbasisDlg::OnRadio, this, ID_VERBUNDEN);
    Bind(wxEVT_RADIOBUTTON, &CReadOutZeitbasisDlg::OnRadio, this, ID_GETRENNT);
}

bool CReadOutZeitbasisDlg::TransferDataToWindow()
{
    ShowRecord();
    return wxDialog::TransferDataToWindow();
}

// The default OK handling reads the controls through here before it ends the dialog.
bool CReadOutZeitbasisDlg::TransferDataFromWindow()
{
    ReadControls();
    return wxDialog::TransferDataFromWindow();
}

void CReadOutZeitbasisDlg::ShowRecord()
{
    m_pVerbunden->SetValue(m_bVerbunden);
    m_pGetrennt->SetValue(!m_bVerbunden);
    // An invalid date leaves the date picker as it was, while the time picker is always set.
    if (m_Zeitp.Datum().IsValid())
        m_pDatum->SetValue(m_Zeitp.Datum().GetDateTime());
    // The time picker keeps a whole moment; only its time of day counts.
    wxDateTime time = wxDateTime::Today();
    // For a record at 14:05:30 the time picker gets today at 14:05:30; the date part it carries
    // has no meaning here.
    time.SetHour(m_Zeitp.m_Std).SetMinute(m_Zeitp.m_Min).SetSecond(m_Zeitp.m_Sek);
    m_pUhrzeit->SetValue(time);
    m_pDatum->Enable(!m_bVerbunden);
    m_pUhrzeit->Enable(!m_bVerbunden);
}

void CReadOutZeitbasisDlg::ReadControls()
{
    m_bVerbunden = m_pVerbunden->GetValue();
    // The pickers are read even while disabled, so the stored moment is whatever they last held.
    m_Zeitp.Datum().Set(m_pDatum->GetValue());
    m_Zeitp.Uhrzeit().Set(m_pUhrzeit->GetValue());
}

void CReadOutZeitbasisDlg::OnRadio(wxCommandEvent&)
{
    // Reading first keeps the picked date and time across a radio switch, since ShowRecord
    // rewrites the pickers from m_Zeitp.
    ReadControls();
    ShowRecord();
}

/*
 * Shows the name, firmware and boot sector of the logger on the customer's channel, reading them
 * with ReadLoggerInfo each time the dialog is shown. The labels start empty and are filled only
 * after a successful read; the dialog is then fitted to them and centred again.
 */
#include "loggerinfodlg.h"

#include "setupdata.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

CLoggerInfoDlg::CLoggerInfoDlg(wxWindow* parent, TSetupData* setup, bool apply)
    : wxDialog(parent, wxID_ANY, _("Info - Logger"), wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE,
               "dialog"),
      m_pSetup(setup)
{
    const int border = FromDIP(5);
    // Two columns, with border between rows and twice that between label and value.
    auto* grid = new wxFlexGridSizer(2, border, 2 * border);
    auto addRow = [&](const wxString& label) {
        grid->Add(new wxStaticText(this, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
        auto* value = new wxStaticText(this, wxID_ANY, wxString());
        grid->Add(value, 0, wxALIGN_CENTER_VERTICAL | wxEXPAND);
        return value;
    };
    m_pName = addRow(_("Logger:"));
    m_pFirmware = addRow(_("Firmware:"));
    m_pBootsektor = addRow(_("Bootsektor:"));
    // A minimum width in pixels, so the empty value column does not shrink the dialog to nothing
    // before the read.
    m_pName->SetMinSize(wxSize(80, -1));

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(grid, 0, wxALL | wxEXPAND, 2 * border);
    if (apply) {
        auto* buttons = new wxStdDialogButtonSizer;
        auto* ok = new wxButton(this, wxID_OK, _("&Übernehmen"));
        ok->SetDefault();
        buttons->AddButton(ok);
        buttons->AddButton(new wxButton(this, wxID_CANCEL, _("&Abbrechen")));
        buttons->Realize();
        sizer->Add(buttons, 0, wxALL | wxEXPAND, border);
    } else {
        auto* ok = new wxButton(this, wxID_OK, _("&OK"));
        ok->SetDefault();
        sizer->Add(ok, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, border);
    }
    SetSizerAndFit(sizer);
    Centre();
}

int CLoggerInfoDlg::ShowModal()
{
    // Each call reads the logger again.
    if (!ReadLoggerInfo(*m_pSetup, m_Info, GetParent(), this))
        return wxID_CANCEL;
    m_pName->SetLabel(m_Info.m_Name);
    m_pFirmware->SetLabel(m_Info.m_Firmware);
    m_pBootsektor->SetLabel(m_Info.m_Bootsektor);
    // Recomputes the size for the new label widths before showing.
    GetSizer()->SetSizeHints(this);
    Centre();
    return wxDialog::ShowModal();
}

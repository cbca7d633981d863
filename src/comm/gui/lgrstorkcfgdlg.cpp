/*
 * A dialog that edits a Stork logger's CAN node number and its Ethernet settings. ShowModal reads
 * them from the logger through CStorkCfg once, before the first showing, and fills the fields. OK
 * writes the fields back, and the dialog ends only when that write succeeded, so a failed write
 * leaves it open for corrections. The field texts go unchanged into a CStorkCfg::TInput; checking
 * and writing are left to CStorkCfg.
 */
#include "lgrstorkcfgdlg.h"

#include "setupdata.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>
#include <wx/valnum.h>

CLgrStorkCfgDlg::CLgrStorkCfgDlg(wxWindow* parent, TSetupData* setup)
    : wxDialog(parent, wxID_ANY, _("Logger-Einstellungen"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE, "dialog"),
      m_pSetup(setup)
{
    const int border = FromDIP(5);
    // The width is given in dialog units and converted to pixels, so it follows the font. The
    // validator's range is, for example, 1 to 62 for the node and 0 to 65535 for the ports.
    auto field = [this](wxWindow* parent, int widthDu, int min, int max) {
        auto* text = new wxTextCtrl(parent, wxID_ANY, wxString(), wxDefaultPosition,
                                    wxSize(ConvertDialogToPixels(wxSize(widthDu, 0)).x, -1));
        // Typing is limited to digits; the range is checked when OK is pressed.
        wxIntegerValidator<int> validator;
        validator.SetRange(min, max);
        text->SetValidator(validator);
        return text;
    };

    auto* can = new wxStaticBoxSizer(wxHORIZONTAL, this, _("CAN-Bus"));
    wxWindow* canBox = can->GetStaticBox();
    m_pKnoten = field(canBox, 20, 1, 62);
    can->Add(new wxStaticText(canBox, wxID_ANY, _("Knoten-Nr.:")), 0, wxALL | wxALIGN_CENTER_VERTICAL, border);
    can->Add(m_pKnoten, 0, wxALL | wxALIGN_CENTER_VERTICAL, border);

    auto* eth = new wxStaticBoxSizer(wxVERTICAL, this, _("Ethernet"));
    wxWindow* ethBox = eth->GetStaticBox();
    // No validator on the address; 15 characters fit the longest dotted address, 255.255.255.255.
    m_pIP = new wxTextCtrl(ethBox, wxID_ANY, wxString(), wxDefaultPosition,
                           wxSize(ConvertDialogToPixels(wxSize(73, 0)).x, -1));
    m_pIP->SetMaxLength(15);
    m_pStorkNr = field(ethBox, 27, 0, 255);
    m_pHttpPort = field(ethBox, 33, 0, 65535);
    m_pQvPort = field(ethBox, 33, 0, 65535);
    // Two columns, label and field, with the field column growing.
    auto* grid = new wxFlexGridSizer(2, 0, 0);
    grid->AddGrowableCol(1);
    const std::pair<wxString, wxTextCtrl*> rows[] = {
        {_("IP-Adresse:"), m_pIP}, {_("Stork-Nr.:"), m_pStorkNr}, {_("HTTP-Port:"), m_pHttpPort},
        {_("QV-Port:"), m_pQvPort}};
    for (const auto& row : rows) {
        grid->Add(new wxStaticText(ethBox, wxID_ANY, row.first), 0, wxALL | wxALIGN_CENTER_VERTICAL, border);
        grid->Add(row.second, 0, wxALL | wxALIGN_CENTER_VERTICAL, border);
    }
    eth->Add(grid, 0, wxALL | wxEXPAND, border);

    auto* buttons = new wxStdDialogButtonSizer;
    auto* ok = new wxButton(this, wxID_OK, _("&OK"));
    ok->SetDefault();
    buttons->AddButton(ok);
    buttons->AddButton(new wxButton(this, wxID_CANCEL, _("&Abbrechen")));
    buttons->Realize();

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(can, 0, wxALL | wxEXPAND, border);
    sizer->Add(eth, 0, wxALL | wxEXPAND, border);
    sizer->Add(buttons, 0, wxALL | wxEXPAND, border);
    SetSizerAndFit(sizer);
    CentreOnParent(wxBOTH);
    // Focus on OK, so Enter confirms at once.
    ok->SetFocus();

    // OK goes to OnOk, which does not skip the event, so the dialog ends only through OnOk's
    // EndModal.
    Bind(wxEVT_BUTTON, &CLgrStorkCfgDlg::OnOk, this, wxID_OK);
}

bool CLgrStorkCfgDlg::ReadLgrCfg()
{
    bool ok;
    {
        // Every window is disabled while the logger is read. The block ends the disabler before
        // the fields are filled.
        wxWindowDisabler disabler;
        ok = m_Cfg.Read(*m_pSetup, GetParent(), this);
    }
    if (!ok)
        return false;
    // Set only after a successful read, so a failed read is tried again by the next ShowModal.
    m_bRead = true;
    const CStorkCfg::TInput in = m_Cfg.GetInput();
    // ChangeValue, unlike SetValue, sends no text event.
    m_pKnoten->ChangeValue(in.m_Knoten);
    m_pIP->ChangeValue(in.m_IP);
    m_pStorkNr->ChangeValue(in.m_StorkNr);
    m_pHttpPort->ChangeValue(in.m_HttpPort);
    m_pQvPort->ChangeValue(in.m_QvPort);
    return true;
}

int CLgrStorkCfgDlg::ShowModal()
{
    if (!m_bRead && !ReadLgrCfg())
        return wxID_CANCEL;
    return wxDialog::ShowModal();
}

CStorkCfg::TInput CLgrStorkCfgDlg::GetInput() const
{
    CStorkCfg::TInput in;
    in.m_Knoten = m_pKnoten->GetValue();
    in.m_IP = m_pIP->GetValue();
    in.m_StorkNr = m_pStorkNr->GetValue();
    in.m_HttpPort = m_pHttpPort->GetValue();
    in.m_QvPort = m_pQvPort->GetValue();
    return in;
}

wxString CLgrStorkCfgDlg::CheckInput()
{
    return m_Cfg.CheckInput(GetInput());
}

bool CLgrStorkCfgDlg::WriteLgrCfg()
{
    // Windows are disabled only while the logger is talked to, not for a bad field.
    wxWindowDisabler disabler(CheckInput().empty());
    return m_Cfg.Write(*m_pSetup, GetInput(), this, this);
}

void CLgrStorkCfgDlg::OnOk(wxCommandEvent&)
{
    // A failed write leaves the dialog open with what was entered.
    if (WriteLgrCfg())
        EndModal(wxID_OK);
}

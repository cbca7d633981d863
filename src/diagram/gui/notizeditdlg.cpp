/*
 * Builds the note dialog from a copy of the note, and writes the fields back into that copy when
 * OK is pressed. The copy is written before the event is skipped, which lets the library's
 * validation and the base class's button handling run. The CAN node field is bound by an integer
 * validator to m_CanKnoten, so its value reaches the note only through TransferFromWindow.
 */
#include "notizeditdlg.h"

#include "clientdata.h"
#include "okcancelsizer.h"

#include <wx/choice.h>
#include <wx/datectrl.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timectrl.h>
#include <wx/valnum.h>

namespace {
// Upper bound of the CAN node field: the validator accepts 0 to 62.
constexpr int CanKnotenMax = 62;
}

CNotizEditDlg::CNotizEditDlg(wxWindow* parent, wxWindowID id, const TNotiz& notiz, bool add)
    : CDialogWithModelessEventsToParent(parent, id, add ? _("Notiz hinzufügen") : _("Notiz bearbeiten"),
                                        wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_Notiz(notiz), m_CanKnoten(notiz.m_CanKnoten)
{
    CreateControls();
    // Bound to wxID_OK only. Other buttons reach the base class's handler alone.
    Bind(wxEVT_BUTTON, &CNotizEditDlg::OnOK, this, wxID_OK);
}

void CNotizEditDlg::CreateControls()
{
    const int b = FromDIP(5);
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* grid = new wxFlexGridSizer(2, wxSize(b, b));
    grid->AddGrowableCol(1);
    auto label = [&](const wxString& text) {
        grid->Add(new wxStaticText(this, wxID_ANY, text), 0, wxALIGN_CENTER_VERTICAL);
    };

    // A note without a valid date and time, such as a new one, starts at the current time.
    const wxDateTime zeitp =
        m_Notiz.GetDatumUhrzeit().IsValid() ? m_Notiz.GetDatumUhrzeit().GetDateTime() : wxDateTime::Now();
    label(_("Datum / Uhrzeit:"));
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    m_pDatum = new wxDatePickerCtrl(this, wxID_ANY, zeitp);
    m_pUhrzeit = new wxTimePickerCtrl(this, wxID_ANY, zeitp);
    row->Add(m_pDatum, 0, wxRIGHT, b);
    row->Add(m_pUhrzeit);
    grid->Add(row);

    label(_("Kategorie:"));
    m_pKategorie = new wxChoice(this, wxID_ANY);
    TChoicesWithIndexClientData kategorien(m_pKategorie);
    kategorien.AppendItems(NotizKategorien);
    // A category outside NotizKategorien leaves no entry selected, and OnOK then stores 0.
    if (m_Notiz.m_Kategorie >= 0 && m_Notiz.m_Kategorie < int(NotizKategorien.size()))
        m_pKategorie->SetSelection(kategorien.Position(m_Notiz.m_Kategorie));
    grid->Add(m_pKategorie);

    label(_("CAN-Knoten:"));
    // With this flag a node of 0 shows as an empty field, and an empty field reads back as 0.
    wxIntegerValidator<int> knotenValidator(&m_CanKnoten, wxNUM_VAL_ZERO_AS_BLANK);
    knotenValidator.SetRange(0, CanKnotenMax);
    m_pCanKnoten = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0, knotenValidator);
    grid->Add(m_pCanKnoten);

    label(_("Autor:"));
    m_pAutor = new wxTextCtrl(this, wxID_ANY, m_Notiz.m_Autor);
    grid->Add(m_pAutor, 0, wxEXPAND);

    top->Add(grid, 0, wxEXPAND | wxALL, b);
    m_pText = new wxTextCtrl(this, wxID_ANY, m_Notiz.m_Text, wxDefaultPosition,
                             ConvertDialogToPixels(wxSize(300, 55)), wxTE_MULTILINE);
    top->Add(m_pText, 1, wxEXPAND | wxLEFT | wxRIGHT, b);
    top->Add(CreateOkCancelSizer(this), 0, wxEXPAND | wxALL, b);
    SetSizerAndFit(top);
    // Fills the field from m_CanKnoten now, so it shows the note's node from the start.
    m_pCanKnoten->GetValidator()->TransferToWindow();
    Centre();
}

void CNotizEditDlg::OnOK(wxCommandEvent& event)
{
    TDatumUhrzeit zeitp;
    // The date comes from the date picker and the time of day from the time picker.
    zeitp.TDatum::Set(m_pDatum->GetValue());
    zeitp.TUhrzeit::Set(m_pUhrzeit->GetValue());
    // Milliseconds are dropped, because the pickers show none.
    zeitp.m_MSek = 0;
    m_Notiz.m_Datum = zeitp.Datum();
    m_Notiz.m_Uhrzeit = zeitp.Uhrzeit();

    const int sel = m_pKategorie->GetSelection();
    // No selection counts as category 0.
    const int kategorie = sel == wxNOT_FOUND ? 0 : TChoicesWithIndexClientData(m_pKategorie).GetIndex(sel);
    m_Notiz.m_Kategorie = kategorie >= 0 && kategorie < AnzNotizKategorien ? kategorie : 0;

    const bool knotenOk = m_pCanKnoten->GetValidator()->TransferFromWindow();
    // A node that fails validation is stored as 0.
    m_Notiz.m_CanKnoten = knotenOk ? m_CanKnoten : 0;
    if (!knotenOk) {
        // The library refuses the dialog's data without a word: show where it is.
        m_pCanKnoten->SetFocus();
        m_pCanKnoten->SelectAll();
    }
    m_Notiz.m_Autor = m_pAutor->GetValue();
    m_Notiz.m_Text = m_pText->GetValue();
    // The library validates next; a node out of range keeps the dialog open.
    event.Skip();
}

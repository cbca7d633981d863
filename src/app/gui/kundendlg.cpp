/*
 * Dialogs for the customers stored under a data folder: choosing one to open, adding one, renaming
 * one, and the management dialog. Names come from a TKundenList of the data folder wrapped in
 * TKundenEntries. InitKundenChoice and GetKundenChoiceName map between a choice's selection and a
 * customer name. The add and rename dialogs check the typed name in OnOK; a refused name keeps the
 * dialog open with the field focused. The management dialog renames, converts or deletes the
 * selected customer, refuses the one currently open, and after a folder change re-reads the list
 * and updates the customer and autostart settings it was given.
 */
#include "kundendlg.h"

#include "interaction.h"
#include "kunden.h"
#include "kundenverw.h"
#include "logfileoldconv.h"
#include "logfileoldconvdlg.h"
#include "okcancelsizer.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/intl.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

wxString InvalidNameText()
{
    return _("Die Kundenbezeichnung enthält unzulässige Zeichen.\n\nDie Zeichen / \\ ? * : | \" < > dürfen nicht "
             "verwendet werden.\nEin Leerzeichen oder Punkt am Anfang oder Ende ist ebenfalls nicht zulässig.");
}

// The name rules with their messages (invalid, taken); true when the name may be used.
bool CheckNameWithMessages(wxWindow* parent, const wxString& dataDir, const wxString& name, const wxString& oldName,
                           int msgInvalid, int msgTaken)
{
    // oldName is empty when adding and the current name when renaming.
    switch (CheckKundenName(dataDir, name, oldName)) {
    case KundenNameInvalid:
        GetInteraction().Message(msgInvalid, InvalidNameText(), wxOK | wxICON_WARNING, parent);
        return false;
    case KundenNameTaken:
        GetInteraction().Message(msgTaken, wxString::Format(_("Der Kunde \"%s\" existiert bereits."), name),
                                 wxOK | wxICON_WARNING, parent);
        return false;
    default:
        return true;
    }
}

void SelectAllAndFocus(wxTextCtrl* text)
{
    text->SetFocus();
    text->SelectAll();
}

} // namespace

TKundenEntries InitKundenChoice(wxChoice* choice, const wxString& dataDir, const wxString& preset)
{
    // Selection indexes in the choice are indexes into the returned entries, so callers keep the
    // entries beside the choice.
    TKundenEntries entries(TKundenList(dataDir).GetNames(), true);
    choice->Set(entries.GetEntries());
    const int sel = entries.Find(preset);
    // A preset that is not in the list (Find gives -1) selects the first entry.
    choice->SetSelection(sel == -1 ? 0 : sel);
    return entries;
}

wxString GetKundenChoiceName(const wxChoice* choice, const TKundenEntries& entries)
{
    const int sel = choice->GetSelection();
    // No selection (-1) or an index past the names gives an empty name.
    return sel >= 0 && size_t(sel) < entries.GetCount() ? entries.GetName(sel) : wxString();
}

// "Kunde wählen"

CKundenOpenDlg::CKundenOpenDlg(wxWindow* parent, const wxString& dataDir, const wxString& kunde)
    : wxDialog(parent, wxID_ANY, _("Kunde wählen")), m_DataDir(dataDir), m_Kunde(kunde)
{
    CreateControls();
    // m_Kunde follows the choice only when the user changes it.
    m_pChoice->Bind(wxEVT_CHOICE, &CKundenOpenDlg::OnChoiceKunde, this);
}

void CKundenOpenDlg::CreateControls()
{
    const int b = FromDIP(5);
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(this, wxID_STATIC, _("Kunde:")), 0, wxALIGN_CENTER_VERTICAL | wxALL, b);
    m_pChoice = new wxChoice(this, ID_KUNDEN_CHOICE, wxDefaultPosition, ConvertDialogToPixels(wxSize(110, -1)));
    row->Add(m_pChoice, 0, wxALIGN_CENTER_VERTICAL | wxALL, b);
    top->Add(row, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, b);
    top->Add(CreateOkCancelSizer(this), 0, wxEXPAND | wxALL, b);
    m_Kunden = InitKundenChoice(m_pChoice, m_DataDir, m_Kunde);
    SetSizerAndFit(top);
    Centre();
}

void CKundenOpenDlg::OnChoiceKunde(wxCommandEvent&)
{
    m_Kunde = GetKundenChoiceName(m_pChoice, m_Kunden);
}

// "Kunde hinzufügen"

CKundenAddDlg::CKundenAddDlg(wxWindow* parent, const wxString& dataDir, const TKundenCfgData& preset)
    : wxDialog(parent, wxID_ANY, _("Kunde hinzufügen")), m_DataDir(dataDir), m_KundenCfg(preset)
{
    CreateControls();
    m_pName->Bind(wxEVT_TEXT, &CKundenAddDlg::OnTextKunde, this);
    m_pCopy->Bind(wxEVT_CHECKBOX, &CKundenAddDlg::OnCheckCopy, this);
    m_pChoice->Bind(wxEVT_CHOICE, &CKundenAddDlg::OnChoiceKunde, this);
    // OnOK skips the event only on success, so wxDialog's own OK handling ends the dialog only
    // then.
    Bind(wxEVT_BUTTON, &CKundenAddDlg::OnOK, this, wxID_OK);
}

void CKundenAddDlg::CreateControls()
{
    const int b = FromDIP(5);
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(this, wxID_STATIC, _("Neuer Kunde:")), 0, wxALIGN_CENTER_VERTICAL | wxALL, b);
    m_pName = new wxTextCtrl(this, ID_KUNDE_NAME, wxString(), wxDefaultPosition,
                             ConvertDialogToPixels(wxSize(100, -1)));
    row->Add(m_pName, 1, wxALIGN_CENTER_VERTICAL | wxALL, b);
    top->Add(row, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, b);
    m_pCopy = new wxCheckBox(this, ID_KUNDE_COPY, _("Einstellungen übernehmen von:"));
    top->Add(m_pCopy, 0, wxLEFT | wxRIGHT | wxTOP, b);
    auto* choiceRow = new wxBoxSizer(wxHORIZONTAL);
    choiceRow->AddSpacer(ConvertDialogToPixels(wxSize(10, 0)).x);
    m_pChoice = new wxChoice(this, ID_KUNDEN_CHOICE, wxDefaultPosition, ConvertDialogToPixels(wxSize(110, -1)));
    choiceRow->Add(m_pChoice, 0, wxALL, b);
    top->Add(choiceRow, 0, wxLEFT | wxRIGHT | wxBOTTOM, b);
    top->Add(CreateOkCancelSizer(this), 0, wxEXPAND | wxALL, b);
    m_pOk = wxDynamicCast(FindWindow(wxID_OK), wxButton);
    // OK stays disabled until OnTextKunde sees a non-empty name.
    m_pOk->Disable();

    m_pCopy->SetValue(m_KundenCfg.m_bCopySetup);
    m_Kunden = InitKundenChoice(m_pChoice, m_DataDir, m_KundenCfg.m_CopyKunde);
    // The source choice is usable only while copying is checked; OnCheckCopy keeps the two in
    // step.
    m_pChoice->Enable(m_KundenCfg.m_bCopySetup);
    SetSizerAndFit(top);
    Centre();
    m_pName->SetFocus();
}

void CKundenAddDlg::OnTextKunde(wxCommandEvent&)
{
    m_pOk->Enable(!m_pName->GetValue().empty());
}

void CKundenAddDlg::OnCheckCopy(wxCommandEvent&)
{
    m_KundenCfg.m_bCopySetup = m_pCopy->GetValue();
    m_pChoice->Enable(m_KundenCfg.m_bCopySetup);
}

void CKundenAddDlg::OnChoiceKunde(wxCommandEvent&)
{
    m_KundenCfg.m_CopyKunde = GetKundenChoiceName(m_pChoice, m_Kunden);
}

void CKundenAddDlg::FocusName()
{
    SelectAllAndFocus(m_pName);
}

void CKundenAddDlg::OnOK(wxCommandEvent& event)
{
    const wxString name = m_pName->GetValue();
    // The customer numbers 43 and 44 are the message ids for an invalid and a taken name when
    // adding.
    if (!CheckNameWithMessages(this, m_DataDir, name, wxString(), 43, 44)) {
        FocusName();
        return;
    }
    wxString errText;
    // The folder is created here, while the dialog is open; on failure the dialog stays open with
    // the name selected.
    if (!CreateKundeFolder(m_DataDir, name, errText)) {
        GetInteraction().Message(45, errText, wxOK | wxICON_WARNING, this);
        FocusName();
        return;
    }
    // m_Aktuell is set to the new customer's name for the caller.
    m_KundenCfg.m_Aktuell = name;
    // The choice's own selection, also when it was never changed.
    m_KundenCfg.m_CopyKunde = GetKundenChoiceName(m_pChoice, m_Kunden);
    event.Skip();
}

// "Kunde umbenennen"

CKundenRenameDlg::CKundenRenameDlg(wxWindow* parent, const wxString& dataDir, const wxString& oldName)
    : wxDialog(parent, wxID_ANY, _("Kunde umbenennen")), m_DataDir(dataDir), m_OldName(oldName)
{
    CreateControls();
    m_pNewName->Bind(wxEVT_TEXT, &CKundenRenameDlg::OnTextKunde, this);
    Bind(wxEVT_BUTTON, &CKundenRenameDlg::OnOK, this, wxID_OK);
}

void CKundenRenameDlg::CreateControls()
{
    const int b = FromDIP(5);
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* grid = new wxFlexGridSizer(2, wxSize(b, b));
    grid->AddGrowableCol(1);
    const wxSize fieldSize = ConvertDialogToPixels(wxSize(100, -1));
    grid->Add(new wxStaticText(this, wxID_STATIC, _("Alter Kundenname:")), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(new wxTextCtrl(this, ID_KUNDE_OLDNAME, m_OldName, wxDefaultPosition, fieldSize, wxTE_READONLY), 1,
              wxEXPAND);
    grid->Add(new wxStaticText(this, wxID_STATIC, _("Neuer Kundenname:")), 0, wxALIGN_CENTER_VERTICAL);
    // The new-name field starts with the old name and OK starts disabled; OnTextKunde enables it
    // when CanConfirmRename accepts the typed name.
    m_pNewName = new wxTextCtrl(this, ID_KUNDE_NEWNAME, m_OldName, wxDefaultPosition, fieldSize);
    grid->Add(m_pNewName, 1, wxEXPAND);
    top->Add(grid, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, b);
    top->Add(CreateOkCancelSizer(this), 0, wxEXPAND | wxALL, b);
    m_pOk = wxDynamicCast(FindWindow(wxID_OK), wxButton);
    m_pOk->Disable();
    SetSizerAndFit(top);
    Centre();
    SelectAllAndFocus(m_pNewName);
}

void CKundenRenameDlg::OnTextKunde(wxCommandEvent&)
{
    m_pOk->Enable(CanConfirmRename(m_OldName, m_pNewName->GetValue()));
}

void CKundenRenameDlg::OnOK(wxCommandEvent& event)
{
    const wxString name = m_pNewName->GetValue();
    // Passing m_OldName lets CheckKundenName judge the name as a rename of that customer.
    if (!CheckNameWithMessages(this, m_DataDir, name, m_OldName, 46, 47)) {
        SelectAllAndFocus(m_pNewName);
        return;
    }
    // Read by the caller through GetNewName after wxID_OK.
    m_NewName = name;
    event.Skip();
}

// "Kunden verwalten"

CKundenAdminDlg::CKundenAdminDlg(wxWindow* parent, const wxString& dataDir, TKundenCfgData& kunden,
                                 TAutostartCfgData& autostart)
    : wxDialog(parent, wxID_ANY, _("Kunden verwalten"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_DataDir(dataDir), m_KundenCfg(kunden), m_AutostartCfg(autostart)
{
    CreateControls();
    m_pList->Bind(wxEVT_LISTBOX, &CKundenAdminDlg::OnListKunde, this);
    Bind(wxEVT_BUTTON, &CKundenAdminDlg::OnRename, this, ID_KUNDE_RENAME);
    Bind(wxEVT_BUTTON, &CKundenAdminDlg::OnConvert, this, ID_KUNDE_CONVERT);
    Bind(wxEVT_BUTTON, &CKundenAdminDlg::OnDelete, this, ID_KUNDE_DELETE);
    // The close box emulates this button: ending the dialog here keeps that from
    // coming back as a close request.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { IsModal() ? EndModal(wxID_CLOSE) : (void)Close(); }, wxID_CLOSE);
}

void CKundenAdminDlg::CreateControls()
{
    const int b = FromDIP(5);
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* column = new wxBoxSizer(wxVERTICAL);
    m_pCount = new wxStaticText(this, wxID_ANY, wxString());
    column->Add(m_pCount, 0, wxALL, b);
    // Single selection; the list shows a scroll bar even when short.
    m_pList = new wxListBox(this, ID_KUNDEN_CHOICE, wxDefaultPosition, ConvertDialogToPixels(wxSize(110, 120)), 0,
                            nullptr, wxLB_SINGLE | wxLB_ALWAYS_SB);
    column->Add(m_pList, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, b);
    row->Add(column, 1, wxEXPAND);
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    const int gap = ConvertDialogToPixels(wxSize(0, 5)).y;
    buttons->Add(new wxButton(this, ID_KUNDE_RENAME, _("Umbenennen...")), 0, wxEXPAND | wxALL, b);
    buttons->AddSpacer(gap);
    auto* convert = new wxButton(this, ID_KUNDE_CONVERT, _("Konvertieren..."));
    convert->SetToolTip(_("Nachträglich hinzugefügte Daten im älteren Format in das aktuelle Datenformat konvertieren."));
    buttons->Add(convert, 0, wxEXPAND | wxALL, b);
    buttons->AddSpacer(gap);
    buttons->Add(new wxButton(this, ID_KUNDE_DELETE, _("Löschen")), 0, wxEXPAND | wxALL, b);
    row->Add(buttons, 0, wxALIGN_CENTER_VERTICAL | wxALL, b);
    top->Add(row, 1, wxEXPAND | wxALL, b);
    top->Add(new wxStaticLine(this), 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, b);
    auto* close = new wxButton(this, wxID_CLOSE, _("&Schließen"));
    top->Add(close, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, b);
    // Escape closes as "Schließen" does (the dialog has no cancel button).
    SetEscapeId(wxID_CLOSE);

    FillList();
    // Preselects the open customer when it is among the listed names.
    if (!m_KundenCfg.m_Aktuell.empty()) {
        const int sel = m_Kunden.Find(m_KundenCfg.m_Aktuell);
        if (sel != -1)
            m_pList->SetSelection(sel);
    }
    UpdateKundenCount();
    // With nothing selected, rename, convert and delete all start disabled.
    UpdateButtons();
    SetSizerAndFit(top);
    Centre();
    close->SetFocus();
}

void CKundenAdminDlg::FillList()
{
    m_Kunden = TKundenEntries(TKundenList(m_DataDir).GetNames(), false);
    m_pList->Set(m_Kunden.GetEntries());
}

void CKundenAdminDlg::UpdateKundenCount()
{
    m_pCount->SetLabel(wxString::Format(_("Kunden: (%d)"), int(m_pList->GetCount())));
}

void CKundenAdminDlg::UpdateButtons()
{
    const bool selected = m_pList->GetSelection() != wxNOT_FOUND;
    // The three action buttons share one rule: enabled exactly while a row is selected.
    for (int id : {ID_KUNDE_RENAME, ID_KUNDE_CONVERT, ID_KUNDE_DELETE})
        FindWindow(id)->Enable(selected);
}

void CKundenAdminDlg::OnListKunde(wxCommandEvent&)
{
    UpdateButtons();
}

// False with no message when nothing is selected, and false with the refusal message when the
// selection is the open customer. sel is always set, name whenever a row is selected, and the
// result is true only for another customer.
bool CKundenAdminDlg::GetSelectedKunde(int& sel, wxString& name, int refusal, const wxString& refusalText)
{
    sel = m_pList->GetSelection();
    if (sel == wxNOT_FOUND)
        return false;
    name = m_Kunden.GetName(sel);
    if (name != m_KundenCfg.m_Aktuell)
        return true;
    GetInteraction().Message(refusal, refusalText, wxOK | wxICON_WARNING, this);
    return false;
}

void CKundenAdminDlg::OnRename(wxCommandEvent&)
{
    int sel;
    wxString oldName;
    if (!GetSelectedKunde(sel, oldName, 48, _("Das Umbenennen des geöffneten Kunden ist nicht möglich.")))
        return;
    CInteraction& ui = GetInteraction();
    CKundenRenameDlg dlg(this, m_DataDir, oldName);
    if (dlg.ShowModal() != wxID_OK)
        return;
    const wxString newName = dlg.GetNewName();
    wxString lockErr;
    // Locked: the lock text comes first, then the failure line. Failed: a fixed message. In both
    // cases nothing below runs, so the list and settings are unchanged.
    switch (RenameKundeFolder(m_DataDir, oldName, newName, lockErr)) {
    case KundeFolderLocked:
        ui.Message(165, lockErr + "\n" + _("Der Name des Kunden konnte nicht geändert werden."),
                   wxOK | wxICON_WARNING, this);
        return;
    case KundeFolderFailed:
        ui.Message(49, _("Fehler beim Umbenennen des Kundenordners.\nDer Name des Kunden konnte nicht geändert werden."),
                   wxOK | wxICON_WARNING, this);
        return;
    default:
        break;
    }
    // Read again: the new name takes its place in the order.
    FillList();
    const int newSel = m_Kunden.Find(newName);
    if (newSel != -1)
        m_pList->SetSelection(newSel);
    // The settings are updated only after the folder was renamed; the count stays as it was.
    ApplyKundeRenamed(m_KundenCfg, m_AutostartCfg, oldName, newName);
    UpdateButtons();
}

void CKundenAdminDlg::OnConvert(wxCommandEvent&)
{
    int sel;
    wxString name;
    if (!GetSelectedKunde(sel, name, 92, _("Das Konvertieren ist für den geöffneten Kunden nicht möglich.")))
        return;
    CInteraction& ui = GetInteraction();
    // Asked only when there is something to convert; an unreadable customer is asked
    // too, the conversion names what failed.
    wxArrayString unread;
    // A count of zero stops here with an information message instead of the confirmation.
    if (CLogFileOldConverter(m_DataDir, name, unread).CountFilesToConvert() == 0) {
        ui.Message(172,
                   wxString::Format(_("Für den Kunden \"%s\" gibt es keine Daten im älteren Format: Es ist nichts "
                                      "zu konvertieren."),
                                    name),
                   wxOK | wxICON_INFORMATION, this);
        return;
    }
    const wxString text = wxString::Format(
        _("Daten im älteren Format werden für den Kunden \"%s\" in das aktuelle Datenformat konvertiert."), name);
    // Converting runs only after the user confirms with OK.
    if (ui.Message(93, text, wxOK | wxCANCEL | wxICON_WARNING, this) != wxOK)
        return;
    CLogFileOldConvertDlg dlg(this, m_DataDir, &name);
    // The list is not re-read, since converting does not change the customers' names.
    dlg.ShowModal();
}

void CKundenAdminDlg::OnDelete(wxCommandEvent&)
{
    int sel;
    wxString name;
    if (!GetSelectedKunde(sel, name, 50, _("Das Löschen des geöffneten Kunden ist nicht möglich.")))
        return;
    CInteraction& ui = GetInteraction();
    const wxString question = wxString::Format(_("Kunde \"%s\" und alle zugehörigen Daten wirklich löschen?"), name);
    // wxNO_DEFAULT makes No the default button, so pressing Enter keeps the customer.
    if (ui.Message(51, question, wxYES_NO | wxNO_DEFAULT | wxICON_WARNING, this) != wxYES)
        return;
    wxString lockErr;
    switch (DeleteKundeFolder(m_DataDir, name, lockErr)) {
    case KundeFolderLocked:
        ui.Message(166, lockErr + "\n" + _("Der Kunde wurde nicht gelöscht."), wxOK | wxICON_WARNING, this);
        return;
    case KundeFolderFailed:
        ui.Message(52,
                   _("Fehler beim Löschen des Kunden.\nDer Kundenordner konnte nicht vollständig gelöscht werden."),
                   wxOK | wxICON_WARNING, this);
        return;
    default:
        break;
    }
    FillList();
    // The next selection is worked out from the deleted row's index and the new row count; -1
    // leaves nothing selected, and UpdateButtons then disables the actions.
    const int next = SelectionAfterDelete(sel, int(m_pList->GetCount()));
    if (next != -1)
        m_pList->SetSelection(next);
    // The settings follow the deleted customer only after its folder is gone.
    ApplyKundeDeleted(m_KundenCfg, m_AutostartCfg, name);
    UpdateKundenCount();
    UpdateButtons();
}

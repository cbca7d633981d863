/*
 * Dialog that edits a copy of the automatic read-out settings. The constructor builds the
 * controls, fills them from the copy and binds the handlers. Every control under the read-out
 * checkbox is enabled only while that box is ticked, and the file-type choice only while the CSV
 * export is ticked too. The customer list is a check list built from the names of the data
 * directory's customer list and the saved selection. OK writes every control back into m_CfgData
 * and then lets the dialog's default handling close it.
 */
#include "autostartcfgdlg.h"

#include "autostartcfg.h"
#include "kunden.h"
#include "okcancelsizer.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/choice.h>
#include <wx/intl.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

CAutostartCfgDlg::CAutostartCfgDlg(wxWindow* parent, const wxString& dataDir, const TAutostartCfgData& cfg)
    : wxDialog(parent, wxID_ANY, _("Autostart konfigurieren"), wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER),
      m_DataDir(dataDir), m_CfgData(cfg)
{
    // Fill must follow CreateControls because it writes into the controls. SetSizeHints then fits
    // the dialog to what the filled controls need.
    CreateControls();
    Fill();
    GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);

    // Both checkboxes that other controls depend on share OnEnabling. The two list buttons share
    // OnCheckAll, which tells them apart by id.
    Bind(wxEVT_CHECKBOX, &CAutostartCfgDlg::OnEnabling, this, IdLoggerAuslesen);
    Bind(wxEVT_CHECKBOX, &CAutostartCfgDlg::OnEnabling, this, IdExportCsv);
    Bind(wxEVT_LISTBOX_DCLICK, &CAutostartCfgDlg::OnKundeDClick, this, IdKunden);
    Bind(wxEVT_BUTTON, &CAutostartCfgDlg::OnCheckAll, this, IdAuswahlAufheben);
    Bind(wxEVT_BUTTON, &CAutostartCfgDlg::OnCheckAll, this, IdAlleAuswaehlen);
    // OK is bound so the choices reach m_CfgData before the default OK handling ends the dialog.
    Bind(wxEVT_BUTTON, &CAutostartCfgDlg::OnOK, this, wxID_OK);
}

void CAutostartCfgDlg::CreateControls()
{
    const int b = FromDIP(5);
    auto* top = new wxBoxSizer(wxVERTICAL);
    // The settings controls sit on a panel created with tab traversal. The OK/Cancel row sits
    // under the panel, directly in the dialog.
    auto* panel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    top->Add(panel, 1, wxEXPAND | wxALL, b);
    top->Add(CreateOkCancelSizer(this), 0, wxEXPAND | wxALL, b);

    auto* main = new wxBoxSizer(wxVERTICAL);
    m_pLoggerAuslesen = new wxCheckBox(panel, IdLoggerAuslesen, _("Datenlogger auslesen:"));
    main->Add(m_pLoggerAuslesen, 0, wxLEFT | wxRIGHT | wxTOP, b);

    // A fixed spacer indents everything that depends on the read-out checkbox.
    auto* indent = new wxBoxSizer(wxHORIZONTAL);
    indent->AddSpacer(FromDIP(8));
    auto* column = new wxBoxSizer(wxVERTICAL);
    indent->Add(column, 1, wxEXPAND | wxALL, b);
    main->Add(indent, 1, wxEXPAND);

    // wxRB_GROUP starts a group, so the two radio buttons exclude each other.
    m_pNurAusgewaehlte = new wxRadioButton(panel, wxID_ANY, _("Nur die Ausgewählten"), wxDefaultPosition,
                                           wxDefaultSize, wxRB_GROUP);
    column->Add(m_pNurAusgewaehlte, 0, wxLEFT | wxRIGHT | wxBOTTOM, b);
    m_pAlleAnderen = new wxRadioButton(panel, wxID_ANY, _("Alle, außer den Ausgewählten"));
    column->Add(m_pAlleAnderen, 0, wxLEFT | wxRIGHT | wxBOTTOM, b);

    // Created empty; Fill sets the entries.
    m_pKunden = new wxCheckListBox(panel, IdKunden, wxDefaultPosition, wxDefaultSize, 0, nullptr,
                                   wxLB_SINGLE | wxLB_ALWAYS_SB);
    m_pKunden->SetMinSize(FromDIP(wxSize(110, 75)));
    column->Add(m_pKunden, 1, wxEXPAND | wxLEFT | wxRIGHT, b);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    m_pAuswahlAufheben = new wxButton(panel, IdAuswahlAufheben, _("Auswahl aufheben"));
    buttons->Add(m_pAuswahlAufheben, 1, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT | wxBOTTOM, b);
    m_pAlleAuswaehlen = new wxButton(panel, IdAlleAuswaehlen, _("Alle auswählen"));
    buttons->Add(m_pAlleAuswaehlen, 1, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT | wxBOTTOM, b);
    column->Add(buttons, 0, wxEXPAND | wxTOP, b);

    m_pExportCsv = new wxCheckBox(panel, IdExportCsv, _("Export in csv-Datei"));
    column->Add(m_pExportCsv, 0, wxALL, b);
    auto* typeRow = new wxBoxSizer(wxHORIZONTAL);
    typeRow->AddSpacer(FromDIP(13));
    m_pCsvTypeLabel = new wxStaticText(panel, wxID_STATIC, _("Dateityp:"));
    typeRow->Add(m_pCsvTypeLabel, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, b);
    m_pCsvType = new wxChoice(panel, IdCsvType);
    m_pCsvType->Append(GetExportCsvTypeTxtSemikolon());
    m_pCsvType->Append(GetExportCsvTypeTxtUnicode());
    typeRow->Add(m_pCsvType, 1, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, b);
    column->Add(typeRow, 0, wxEXPAND | wxBOTTOM, b);

    m_pPcShutdown = new wxCheckBox(panel, IdPcShutdown, _("Computer herunterfahren"));
    column->Add(m_pPcShutdown, 0, wxALL, b);

    column->AddSpacer(FromDIP(8));
    auto* optionen = new wxStaticBoxSizer(wxVERTICAL, panel, _("Zusätzliche Optionen"));
    // The static box itself is kept so UpdateEnabling can grey it out together with the two
    // checkboxes placed inside it.
    m_pOptionen = optionen->GetStaticBox();
    m_pIgnoreStd = new wxCheckBox(m_pOptionen, IdIgnoreStd, _("Standard-Autostart ignorieren"));
    optionen->Add(m_pIgnoreStd, 0, wxLEFT | wxRIGHT | wxTOP, b);
    m_pBgProcess = new wxCheckBox(m_pOptionen, IdBgProcess, _("Im Hintergrund ausführen"));
    optionen->Add(m_pBgProcess, 0, wxALL, b);
    column->Add(optionen, 0, wxEXPAND | wxLEFT | wxRIGHT, b);

    panel->SetSizer(main);
    SetSizer(top);
}

void CAutostartCfgDlg::Fill()
{
    // Only one of the two radio buttons is set, chosen by m_bAlleAnderen.
    m_pLoggerAuslesen->SetValue(m_CfgData.m_bLoggerAuslesen);
    (m_CfgData.m_bAlleAnderen ? m_pAlleAnderen : m_pNurAusgewaehlte)->SetValue(true);

    // Unsorted: the toolkit's sorting would ignore the own data's place at the top.
    m_KundenChoice = TAutostartKundenChoice(TKundenList(m_DataDir).GetNames(), m_CfgData.m_Kunden);
    // The list shows m_KundenChoice's entries in its own order. Row i of the list matches index i
    // of the choice, which IsChecked here and NamesOf in OnOK rely on.
    m_pKunden->Set(m_KundenChoice.GetEntries());
    for (unsigned i = 0; i < m_pKunden->GetCount(); ++i)
        m_pKunden->Check(i, m_KundenChoice.IsChecked(i));

    m_pExportCsv->SetValue(m_CfgData.m_bExportCsv);
    // The CSV type's number is used directly as the choice index, so it must match the order of
    // the two Append calls in CreateControls.
    m_pCsvType->SetSelection(m_CfgData.GetExportCsvType());
    m_pPcShutdown->SetValue(m_CfgData.m_bPcShutdown);
    m_pIgnoreStd->SetValue(m_CfgData.m_bIgnoreStd);
    m_pBgProcess->SetValue(m_CfgData.m_bBgProcess);
    // Called last so the enabled state follows the values just loaded.
    UpdateEnabling();
}

void CAutostartCfgDlg::UpdateEnabling()
{
    // For example, read-out ticked with CSV export unticked enables every control in the list but
    // leaves the file-type label and choice grey.
    const bool on = m_pLoggerAuslesen->GetValue();
    for (wxWindow* w : std::initializer_list<wxWindow*>{m_pNurAusgewaehlte, m_pAlleAnderen, m_pKunden,
                                                       m_pAuswahlAufheben, m_pAlleAuswaehlen, m_pExportCsv,
                                                       m_pPcShutdown, m_pOptionen, m_pIgnoreStd, m_pBgProcess})
        w->Enable(on);
    const bool type = on && m_pExportCsv->GetValue();
    m_pCsvTypeLabel->Enable(type);
    m_pCsvType->Enable(type);
}

void CAutostartCfgDlg::OnEnabling(wxCommandEvent&)
{
    UpdateEnabling();
}

void CAutostartCfgDlg::OnKundeDClick(wxCommandEvent& event)
{
    // GetInt() is the double-clicked row; indices outside the list are ignored.
    const int i = event.GetInt();
    if (i >= 0 && unsigned(i) < m_pKunden->GetCount())
        m_pKunden->Check(unsigned(i), !m_pKunden->IsChecked(unsigned(i)));
    // Skip passes the event on after the tick has been toggled.
    event.Skip();
}

void CAutostartCfgDlg::OnCheckAll(wxCommandEvent& event)
{
    // Alle auswählen ticks every entry; any other id, here Auswahl aufheben, clears them all.
    const bool check = event.GetId() == IdAlleAuswaehlen;
    for (unsigned i = 0; i < m_pKunden->GetCount(); ++i)
        m_pKunden->Check(i, check);
}

void CAutostartCfgDlg::OnOK(wxCommandEvent& event)
{
    m_CfgData.m_bLoggerAuslesen = m_pLoggerAuslesen->GetValue();
    m_CfgData.m_bAlleAnderen = m_pAlleAnderen->GetValue();
    // Ticks are collected in list order so NamesOf can map each one back to its name.
    std::vector<bool> checked;
    for (unsigned i = 0; i < m_pKunden->GetCount(); ++i)
        checked.push_back(m_pKunden->IsChecked(i));
    m_CfgData.m_Kunden = m_KundenChoice.NamesOf(checked);
    m_CfgData.m_bExportCsv = m_pExportCsv->GetValue();
    // The selected index goes back as the type, mirroring Fill.
    m_CfgData.SetExportCsvType(m_pCsvType->GetSelection());
    m_CfgData.m_bPcShutdown = m_pPcShutdown->GetValue();
    m_CfgData.m_bIgnoreStd = m_pIgnoreStd->GetValue();
    m_CfgData.m_bBgProcess = m_pBgProcess->GetValue();
    // Skip hands the event on, so the dialog's default OK handling closes it with wxID_OK.
    event.Skip();
}

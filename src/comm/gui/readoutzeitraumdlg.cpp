/*
 * Lets the user read all logged data files or only those of a range of days. The constructor takes
 * the first and last dates from the first and last file names and sums every size. The pickers
 * start at the last seven days. Each date change finds the file index range through FindRange and
 * shows its summed size, while the radios only enable or disable the pickers. OK with the range
 * choice shortens the caller's name and size lists in place to m_FirstIdx..m_LastIdx, then the
 * default handling ends with wxID_OK.
 */
#include "readoutzeitraumdlg.h"

#include "okcancelsizer.h"

#include "rangetexts.h"

#include <wx/button.h>
#include <wx/datectrl.h>
#include <wx/dateevt.h>
#include <wx/intl.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

CReadOutZeitraumDlg::CReadOutZeitraumDlg(wxWindow* parent, wxArrayString* names, std::vector<int64_t>* sizes)
    : wxDialog(parent, wxID_ANY, _("Zeitraum festlegen"), wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE,
               "dialog"),
      m_FileNameList(names), m_FileSizeList(sizes)
{
    // Index 0 and Last are read below, so the lists need at least one entry and must be of equal
    // length.
    wxASSERT_MSG(m_FileNameList->GetCount() == m_FileSizeList->size(),
                 "m_FileNameList.GetCount() == m_FileSizeList.GetCount()");
    const TDatumUhrzeit first = GetLoggedFileZeitp((*m_FileNameList)[0]);
    const TDatumUhrzeit last = GetLoggedFileZeitp(m_FileNameList->Last());
    // Indices 0..size-1 cover the whole list. With three files of 10, 20 and 30 bytes, the sum is
    // 60.
    const int64_t total = SumSizes(*m_FileSizeList, 0, int(m_FileSizeList->size()) - 1);

    const int border = FromDIP(5);
    auto* text = new wxStaticText(
        this, wxID_ANY,
        wxString::Format(
            _("Es sind geloggte Daten aus dem Zeitraum %1$s bis %2$s am Datenlogger verfügbar.\nFalls nicht alle "
              "geloggten Daten benötigt werden, kann das Auslesen der Daten auf einen bestimmten Zeitraum beschränkt "
              "werden, um die Dauer der Übertragung und Verarbeitung der Daten zu verkürzen.\nAchtung: Daten vor dem "
              "ausgewählten Zeitraum sind in Folge nicht mehr zugänglich!"),
            first.Datum().StrLocale(), last.Datum().StrLocale()));
    text->Wrap(FromDIP(550));
    m_pAlle = new wxRadioButton(this, ID_ALLE, _("Alle verfügbaren Daten auslesen.") + " " + GetSizeTxt(total),
                                wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    m_pAlle->SetValue(true);
    m_pZeitraum = new wxRadioButton(this, ID_ZEITRAUM, _("Verfügbare Daten aus folgendem Zeitraum auslesen:"));
    const wxDateTime today = wxDateTime::Today();
    m_pVon = new wxDatePickerCtrl(this, ID_VON, today - wxDateSpan::Days(7), wxDefaultPosition, wxDefaultSize,
                                  wxDP_DROPDOWN, wxDefaultValidator, "datectrl");
    m_pBis = new wxDatePickerCtrl(this, ID_BIS, today, wxDefaultPosition, wxDefaultSize, wxDP_DROPDOWN,
                                  wxDefaultValidator, "datectrl");
    // Made with the widest size there is, so the row never has to grow.
    m_pSize = new wxStaticText(this, wxID_ANY, GetSizeTxt(9999990000000));

    const int item = wxALL | wxALIGN_CENTER_VERTICAL;
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->AddSpacer(3 * border);
    row->Add(new wxStaticText(this, wxID_ANY, GetVonTxt()), 0, item, border);
    row->Add(m_pVon, 0, item, border);
    row->AddSpacer(border);
    row->Add(new wxStaticText(this, wxID_ANY, GetBisTxt()), 0, item, border);
    row->Add(m_pBis, 0, item, border);
    row->Add(m_pSize, 0, item, border);

    auto* buttons = CreateOkCancelSizer(this);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(text, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, border);
    sizer->Add(m_pAlle, 0, wxALL, border);
    sizer->Add(m_pZeitraum, 0, wxALL, border);
    sizer->Add(row, 0, wxLEFT | wxRIGHT | wxBOTTOM, border);
    sizer->Add(buttons, 0, wxALL | wxEXPAND, border);
    SetSizer(sizer);
    sizer->SetSizeHints(this);
    Centre(wxBOTH);

    // This runs at construction, so the indices already match the default week and OK is valid
    // even if no date is ever changed.
    UpdateZeitraum();
    EnablePickers();

    Bind(wxEVT_RADIOBUTTON, &CReadOutZeitraumDlg::OnRadio, this, ID_ALLE);
    Bind(wxEVT_RADIOBUTTON, &CReadOutZeitraumDlg::OnRadio, this, ID_ZEITRAUM);
    Bind(wxEVT_DATE_CHANGED, &CReadOutZeitraumDlg::OnDateChanged, this, ID_VON);
    Bind(wxEVT_DATE_CHANGED, &CReadOutZeitraumDlg::OnDateChanged, this, ID_BIS);
    Bind(wxEVT_BUTTON, &CReadOutZeitraumDlg::OnOk, this, wxID_OK);
}

void CReadOutZeitraumDlg::UpdateZeitraum()
{
    TDatum von, bis;
    von.Set(m_pVon->GetValue());
    bis.Set(m_pBis->GetValue());
    // FindRange writes both indices, and the shown size is the sum over exactly those indices, so
    // what OK cuts is what the label showed.
    FindRange(*m_FileNameList, von, bis, m_FirstIdx, m_LastIdx);
    m_pSize->SetLabel(GetSizeTxt(SumSizes(*m_FileSizeList, m_FirstIdx, m_LastIdx)));
}

wxString CReadOutZeitraumDlg::GetShownSize() const
{
    return m_pSize->GetLabel();
}

void CReadOutZeitraumDlg::EnablePickers()
{
    // In the radio group, "all" not being set means the range choice is set.
    const bool range = !m_pAlle->GetValue();
    m_pVon->Enable(range);
    m_pBis->Enable(range);
}

void CReadOutZeitraumDlg::OnRadio(wxCommandEvent&)
{
    EnablePickers();
}

void CReadOutZeitraumDlg::OnDateChanged(wxDateEvent&)
{
    UpdateZeitraum();
}

void CReadOutZeitraumDlg::OnOk(wxCommandEvent& event)
{
    // The range is applied only here, so cancel or the "all" choice leaves the caller's lists
    // untouched.
    if (!m_pAlle->GetValue())
        CutLists(*m_FileNameList, *m_FileSizeList, m_FirstIdx, m_LastIdx);
    event.Skip(); // the default handling ends the dialog with wxID_OK
}

#include "datumdlg.h"
#include "okcancelsizer.h"

#include <wx/button.h>
#include <wx/calctrl.h>
#include <wx/generic/calctrlg.h>
#include <wx/intl.h>
#include <wx/sizer.h>

CDatumDlg::CDatumDlg(wxWindow* parent, const TDatum& preset)
    // Owned by the main window, not by the page that asks: centred over the page it would
    // stand lower than every other dialog, the page lying below the menu and the tools.
    : wxDialog(parent ? wxGetTopLevelParent(parent) : nullptr, wxID_ANY, _("Tag wählen"), wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE,
               "dialog"),
      m_Datum(preset)
{
    // The generic calendar: GTK's native one ignores Monday-first and the
    // month-selection styles.
    const wxDateTime start = preset.IsValid() ? preset.GetDateTime() : wxDateTime::Today();
    m_pCalendar = new wxGenericCalendarCtrl(this, ID_CALENDAR, start, wxDefaultPosition, wxDefaultSize,
                                            wxCAL_MONDAY_FIRST | wxCAL_SEQUENTIAL_MONTH_SELECTION |
                                                wxCAL_SHOW_SURROUNDING_WEEKS | wxSUNKEN_BORDER,
                                            "CalendarCtrl");

    auto* buttons = CreateOkCancelSizer(this, false);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_pCalendar, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, FromDIP(5));
    sizer->Add(buttons, 0, wxALL | wxEXPAND, FromDIP(5));
    SetSizer(sizer);
    sizer->SetSizeHints(this);
    Centre(wxBOTH);

    Bind(wxEVT_BUTTON, &CDatumDlg::OnOk, this, wxID_OK);
    Bind(wxEVT_CALENDAR_DOUBLECLICKED, &CDatumDlg::OnDoubleClick, this, ID_CALENDAR);
}

void CDatumDlg::TakeDate()
{
    m_Datum.Set(m_pCalendar->GetDate());
    EndModal(wxID_OK);
}

void CDatumDlg::OnOk(wxCommandEvent&)
{
    TakeDate();
}

void CDatumDlg::OnDoubleClick(wxCalendarEvent&)
{
    TakeDate();
}

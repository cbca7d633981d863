// Modal dialog in which the user picks one day from a calendar.
#pragma once

#include "datumuhrzeit.h"

#include <wx/dialog.h>

class wxCalendarCtrlBase;
class wxCalendarEvent;
class wxCommandEvent;

class CDatumDlg : public wxDialog {
public:
    // The calendar starts at preset (today when preset is no valid date).
    CDatumDlg(wxWindow* parent, const TDatum& preset);

    // The preset; after ShowModal() == wxID_OK the chosen day.
    TDatum m_Datum;
    wxCalendarCtrlBase* m_pCalendar = nullptr;

    enum { ID_CALENDAR = 6139 };

private:
    void OnOk(wxCommandEvent& event);
    void OnDoubleClick(wxCalendarEvent& event);
    void TakeDate();
};

// Which time points the customer's day files hold: a record of a file read again
// repeats stored data only when its stamp is stored, anything else with an older stamp
// is a record that cannot be stored.
#pragma once

#include "datumuhrzeit.h"

#include <wx/string.h>

#include <map>
#include <vector>

class TStoredZeitp {
public:
    explicit TStoredZeitp(const wxString& logFolder) : m_Folder(logFolder) {}

    // Whether the day file of t's date holds a time point at t (to the second). A day
    // file that is missing or cannot be read holds nothing.
    bool Holds(const TDatumUhrzeit& t);

private:
    const std::vector<int>& Day(const TDatum& date);

    wxString m_Folder;
    std::map<int, std::vector<int>> m_Days;  // date key -> seconds of the day, ascending
};

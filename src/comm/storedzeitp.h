// Which records the customer's day files hold: a record of a file read again repeats
// stored data only when a time point of its stamp and its values is stored; anything
// else with an older stamp is a record that cannot be stored.
#pragma once

#include "datumuhrzeit.h"
#include "logfilename.h"

#include <wx/string.h>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

class TMesswDevsView;

class TStoredZeitp {
public:
    explicit TStoredZeitp(const wxString& logFolder) : m_Folder(logFolder) {}

    // Whether the day file of t's date holds a time point at t (to the second) with
    // these values (as far as the stored sizes keep them); without values, any time
    // point at t. A day file that is missing or cannot be read holds nothing.
    bool Holds(const TDatumUhrzeit& t, const TMesswDevsView* values = nullptr);
    // Whether a day file of the date exists (not opened), as the folder was when first
    // asked: one listing for all, a card never cleared names a day of years.
    bool HasDay(const TDatum& date);

private:
    struct TFrame {
        int m_Second;
        // Per device: analog count, digital count, then per analog value its stored
        // size and value, then the digital values.
        std::vector<int64_t> m_Values;
        bool operator<(const TFrame& o) const { return m_Second < o.m_Second; }
    };
    const std::vector<TFrame>& Day(const TDatum& date);

    wxString m_Folder;
    std::map<int, std::vector<TFrame>> m_Days;  // date key -> frames, by second
    std::optional<CLogFileList> m_DayFiles;      // read at the first HasDay
};

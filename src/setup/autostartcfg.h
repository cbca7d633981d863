// The customer list of the autostart settings dialog: the own data and the customer
// folders, checked where the settings name them.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

#include <vector>

// The list entry of the own data: a blank and "eigene Daten", so it sorts first.
wxString GetAutostartOwnEntry();

class TAutostartKundenChoice {
public:
    // kunden: the customer folders; configured: the names of the settings. A name is
    // found ignoring letter case ("" is the own data); names without an entry are dropped.
    TAutostartKundenChoice(const wxArrayString& kunden, const wxArrayString& configured);

    // Own entry first, then the customers sorted by character code.
    const wxArrayString& GetEntries() const { return m_Entries; }
    bool IsChecked(const wxString& entry) const;

    // The names to store for the checked entries, in the order given (the list's);
    // the own entry becomes the empty name.
    static wxArrayString NamesOf(const wxArrayString& checkedEntries);

private:
    wxArrayString m_Entries;
    std::vector<bool> m_Checked;
};

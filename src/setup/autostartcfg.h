// The customer list of the autostart settings dialog: the own data and the customer
// folders, checked where the settings name them.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

#include <vector>

// The list entry of the own data ("eigene Daten", translated).
wxString GetAutostartOwnEntry();

// The list in the order it is shown: the own data first, then the customers sorted
// without regard to letter case. The list control keeps this order (it does not sort),
// so entries are told apart by their place, not by their text.
class TAutostartKundenChoice {
public:
    // kunden: the customer folders; configured: the names of the settings. A name is
    // found ignoring letter case ("" is the own data); names without an entry are dropped.
    TAutostartKundenChoice(const wxArrayString& kunden, const wxArrayString& configured);

    const wxArrayString& GetEntries() const { return m_Entries; }
    bool IsChecked(size_t entry) const { return entry < m_Checked.size() && m_Checked[entry]; }

    // The names to store for the entries checked (one flag per entry, in the list's
    // order); the own entry becomes the empty name.
    wxArrayString NamesOf(const std::vector<bool>& checked) const;

private:
    wxArrayString m_Entries;
    wxArrayString m_Names; // "" for the own data
    std::vector<bool> m_Checked;
};

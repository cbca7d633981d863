// The customer list of the autostart settings dialog: the own data and the customer
// folders, checked where the settings name them.
#pragma once

#include "kunden.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <vector>

// The list in the order of TKundenEntries (own data first), entries told apart by place.
class TAutostartKundenChoice {
public:
    // kunden: the customer folders; configured: the names of the settings, found as
    // TKundenEntries::Find finds them; names without an entry are dropped.
    TAutostartKundenChoice(const wxArrayString& kunden, const wxArrayString& configured);

    const wxArrayString& GetEntries() const { return m_List.GetEntries(); }
    bool IsChecked(size_t entry) const { return entry < m_Checked.size() && m_Checked[entry]; }

    // The names to store for the entries checked (one flag per entry, in the list's
    // order); the own entry becomes the empty name.
    wxArrayString NamesOf(const std::vector<bool>& checked) const;

private:
    TKundenEntries m_List;
    std::vector<bool> m_Checked;
};

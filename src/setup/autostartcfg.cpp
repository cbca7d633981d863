#include "autostartcfg.h"

#include <wx/translation.h>

wxString GetAutostartOwnEntry()
{
    return " " + _("eigene Daten");
}

TAutostartKundenChoice::TAutostartKundenChoice(const wxArrayString& kunden, const wxArrayString& configured)
{
    wxArrayString names(kunden);
    names.Sort();
    m_Entries.Add(GetAutostartOwnEntry());
    for (const wxString& name : names)
        m_Entries.Add(name);
    m_Checked.assign(m_Entries.size(), false);
    for (const wxString& name : configured) {
        if (name.empty()) {
            m_Checked[0] = true;
            continue;
        }
        for (size_t i = 1; i < m_Entries.size(); ++i) {
            if (m_Entries[i].IsSameAs(name, false)) {
                m_Checked[i] = true;
                break;
            }
        }
    }
}

bool TAutostartKundenChoice::IsChecked(const wxString& entry) const
{
    const int i = m_Entries.Index(entry, true);
    return i != wxNOT_FOUND && m_Checked[size_t(i)];
}

wxArrayString TAutostartKundenChoice::NamesOf(const wxArrayString& checkedEntries)
{
    wxArrayString names;
    for (const wxString& entry : checkedEntries)
        names.Add(entry == GetAutostartOwnEntry() ? wxString() : entry);
    return names;
}

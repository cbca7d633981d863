/*
 * Marks the configured names among the list's entries, and turns a vector of check flags back into
 * the names to store.
 */
#include "autostartcfg.h"

// m_Checked is sized from m_List, so m_List must stay declared first.
TAutostartKundenChoice::TAutostartKundenChoice(const wxArrayString& kunden, const wxArrayString& configured)
    : m_List(kunden, true), m_Checked(m_List.GetCount(), false)
{
    for (const wxString& name : configured) {
        const int entry = m_List.Find(name);
        if (entry != -1)
            m_Checked[entry] = true;
    }
}

wxArrayString TAutostartKundenChoice::NamesOf(const std::vector<bool>& checked) const
{
    wxArrayString names;
    // Stops at the shorter of list and flags: missing flags count as unchecked, and extra flags
    // are ignored.
    for (size_t i = 0; i < m_List.GetCount() && i < checked.size(); ++i)
        if (checked[i])
            names.Add(m_List.GetName(i));
    return names;
}

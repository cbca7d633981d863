#include "autostartcfg.h"

#include <wx/translation.h>

#include <algorithm>

wxString GetAutostartOwnEntry()
{
    return _("eigene Daten");
}

TAutostartKundenChoice::TAutostartKundenChoice(const wxArrayString& kunden, const wxArrayString& configured)
{
    std::vector<wxString> names(kunden.begin(), kunden.end());
    // As a file manager lists folders; names that differ only in case by character code.
    std::sort(names.begin(), names.end(), [](const wxString& a, const wxString& b) {
        const int c = a.CmpNoCase(b);
        return c != 0 ? c < 0 : a.Cmp(b) < 0;
    });
    m_Entries.Add(GetAutostartOwnEntry());
    m_Names.Add(wxString());
    for (const wxString& name : names) {
        m_Entries.Add(name);
        m_Names.Add(name);
    }
    m_Checked.assign(m_Entries.size(), false);
    for (const wxString& name : configured) {
        if (name.empty()) {
            m_Checked[0] = true;
            continue;
        }
        // The exact spelling first: folders may differ only in letter case.
        size_t found = 0;
        for (size_t i = 1; i < m_Names.size() && !found; ++i)
            if (m_Names[i] == name)
                found = i;
        for (size_t i = 1; i < m_Names.size() && !found; ++i)
            if (m_Names[i].IsSameAs(name, false))
                found = i;
        if (found)
            m_Checked[found] = true;
    }
}

wxArrayString TAutostartKundenChoice::NamesOf(const std::vector<bool>& checked) const
{
    wxArrayString names;
    for (size_t i = 0; i < m_Names.size() && i < checked.size(); ++i)
        if (checked[i])
            names.Add(m_Names[i]);
    return names;
}

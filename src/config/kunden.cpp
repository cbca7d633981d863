/*
 * Builds customer folder paths from a data root, checks customer names, lists the customer folders
 * on disk and orders them for display. Paths go through wxFileName, so separators and volumes
 * follow the platform. TKundenList reads the disk once, in its constructor. TKundenEntries keeps
 * names parallel to the shown entries, so one index means the same customer in both arrays.
 */
#include "kunden.h"

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/translation.h>

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <vector>

namespace {

const char* const KundenFolder = "Merikon";

wxString SubDir(const wxString& dir, const wxString& name)
{
    wxFileName fn = wxFileName::DirName(dir);
    fn.AppendDir(name);
    // wxPATH_GET_VOLUME keeps a drive letter where the platform has one; no trailing separator is
    // added.
    return fn.GetPath(wxPATH_GET_VOLUME);
}

// Whether the name, as one folder level, stays inside its parent.
bool StaysInside(const wxString& name)
{
    // Any separator the platform knows is rejected, so names such as "a/b" or ".." cannot reach
    // past one folder level.
    return name != "." && name != ".." && name.find_first_of(wxFileName::GetPathSeparators()) == wxString::npos;
}

} // namespace

wxString GetKundenRootDir(const wxString& root)
{
    return SubDir(root, KundenFolder);
}

wxString GetKundeDir(const wxString& root, const wxString& kunde)
{
    if (kunde.empty())
        return wxFileName::DirName(root).GetPath(wxPATH_GET_VOLUME);
    wxCHECK_MSG(StaysInside(kunde), GetKundenRootDir(root), "customer name leaves the customers' folder");
    return SubDir(GetKundenRootDir(root), kunde);
}

wxString GetKundeLogDir(const wxString& root, const wxString& kunde, int n)
{
    return SubDir(GetKundeDir(root, kunde), n == 0 ? wxString("Log") : wxString::Format("Log%d", n));
}

wxString GetKundeLogXDir(const wxString& root, const wxString& kunde)
{
    return SubDir(GetKundeDir(root, kunde), "LogX");
}

wxString GetKundeCsvDir(const wxString& root, const wxString& kunde)
{
    return SubDir(GetKundeDir(root, kunde), "csv");
}

bool IsValidKundenName(const wxString& name)
{
    if (name.empty() || name.find_first_of("/\\?*:|\"<>") != wxString::npos)
        return false;
    // A control character (a line break above all) would break the lines of the
    // files that list customers.
    for (wxUniChar c : name)
        if (c < 0x20 || c == 0x7f)
            return false;
    const auto edge = [](wxUniChar c) { return c == ' ' || c == '.'; };
    // The empty test above guarantees that name[0] and Last() exist.
    return !edge(name[0]) && !edge(name.Last());
}

bool IsValidKundeRef(const wxString& name)
{
    return name.empty() || IsValidKundenName(name);
}

TKundenList::TKundenList(const wxString& root)
    : m_Dir(GetKundenRootDir(root))
{
    wxLogNull noLog;
    if (!wxDir::Exists(m_Dir))
        return;
    // opendir is tried first only to learn errno for an unreadable folder: wxDir::Open returns
    // just a bool, and wxLogNull has silenced its message.
    DIR* listed = ::opendir(m_Dir.fn_str());
    if (!listed) {
        m_ListErrno = errno;
        return;
    }
    ::closedir(listed);
    wxDir dir;
    if (!dir.Open(m_Dir))
        return;
    wxString name;
    for (bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_DIRS); more; more = dir.GetNext(&name))
        m_Names.Add(name);
    m_Names.Sort();
}

wxString GetOwnKundeLabel()
{
    return _("eigene Daten");
}

TKundenEntries::TKundenEntries(const wxArrayString& kunden, bool withOwn)
{
    std::vector<wxString> names(kunden.begin(), kunden.end());
    // Compared without case first, then by exact code, so names differing only in case get a fixed
    // order: "ABC" before "abc".
    std::sort(names.begin(), names.end(), [](const wxString& a, const wxString& b) {
        const int c = a.CmpNoCase(b);
        return c != 0 ? c < 0 : a.Cmp(b) < 0;
    });
    if (withOwn) {
        m_Entries.Add(GetOwnKundeLabel());
        m_Names.Add(wxString());
    }
    for (const wxString& name : names) {
        m_Entries.Add(name);
        m_Names.Add(name);
    }
}

int TKundenEntries::Find(const wxString& name) const
{
    // The exact pass runs first because folders such as "Abc" and "abc" may both exist. The empty
    // name matches only the own data's entry exactly and never goes on to the case-blind pass.
    for (size_t i = 0; i < m_Names.size(); ++i)
        if (m_Names[i] == name)
            return int(i);
    if (name.empty())
        return -1;
    for (size_t i = 0; i < m_Names.size(); ++i)
        if (m_Names[i].IsSameAs(name, false))
            return int(i);
    return -1;
}

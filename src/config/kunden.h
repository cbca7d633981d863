// Customers and their folders under a data root. The unnamed customer (the user's
// own data) is the data root itself; each named one is a subfolder of "Merikon".
// The builders only build paths; none of them touches the disk.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

wxString GetKundenRootDir(const wxString& root);
// A name that could leave the customers' folder (a separator, "." or "..") asserts
// and gives the customers' folder itself, which holds no customer's files.
wxString GetKundeDir(const wxString& root, const wxString& kunde);
// "Log" for n == 0, else "Log<n>".
wxString GetKundeLogDir(const wxString& root, const wxString& kunde, int n);
wxString GetKundeLogXDir(const wxString& root, const wxString& kunde);
wxString GetKundeCsvDir(const wxString& root, const wxString& kunde);

// The rule for customer names: not empty, none of / \ ? * : | " < > and no control
// character, and neither beginning nor ending with a blank or a dot.
bool IsValidKundenName(const wxString& name);
// A customer named from outside (command line, settings file): the own data (empty
// name) or a valid name.
bool IsValidKundeRef(const wxString& name);

// The named customers under one data root: the subfolders of "Merikon" (hidden
// ones left out), sorted by character code.
class TKundenList {
public:
    explicit TKundenList(const wxString& root);
    const wxString& GetDir() const { return m_Dir; }
    size_t GetCount() const { return m_Names.size(); }
    const wxString& GetName(size_t i) const { return m_Names[i]; }
    const wxArrayString& GetNames() const { return m_Names; }
    // The system's reason when the folder exists but cannot be listed (no read
    // permission): its customers are unknown, not absent. 0 otherwise.
    int GetListErrno() const { return m_ListErrno; }

private:
    wxString m_Dir;
    wxArrayString m_Names;
    int m_ListErrno = 0;
};

// The own data's label in lists of customers ("eigene Daten", translated, no blank).
wxString GetOwnKundeLabel();

// A list of customers in the order it is shown: the own data first (when listed), then
// the named customers without regard to letter case, as a file manager lists folders
// (names that differ only in case by character code). The list controls keep this
// order: the toolkit's sorting ignores blanks and would put the own data anywhere. So
// entries are told apart by their place, never by their text (a folder may carry the
// own data's label).
class TKundenEntries {
public:
    TKundenEntries(const wxArrayString& kunden, bool withOwn);
    const wxArrayString& GetEntries() const { return m_Entries; }
    size_t GetCount() const { return m_Names.size(); }
    // The customer of an entry; the empty name for the own data.
    const wxString& GetName(size_t entry) const { return m_Names[entry]; }
    // The entry of a customer name: the exact spelling first (folders may differ only
    // in letter case), else without regard to case; "" is the own data. -1 when none.
    int Find(const wxString& name) const;

private:
    wxArrayString m_Entries;
    wxArrayString m_Names;
};

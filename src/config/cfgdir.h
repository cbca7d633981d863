// Where the program keeps its settings and, unless the user chose otherwise, its data.
// Nothing is cached: every call looks at the disk again.
#pragma once

#include <wx/string.h>

// The folders the others are built from. An empty field means the system's own:
// the running program's folder, the user's configuration folder (XDG layout), the
// user's documents folder and the machine-wide configuration folder.
struct TCfgBases {
    wxString m_ProgramDir;
    wxString m_ConfigBase;
    wxString m_DocumentsBase;
    wxString m_MachineConfigBase;
};

// Replaces the bases (tests); returns the previous ones.
TCfgBases SetCfgBases(const TCfgBases& bases);

class TCfgBasesScope {
public:
    explicit TCfgBasesScope(const TCfgBases& bases) : m_Prev(SetCfgBases(bases)) {}
    ~TCfgBasesScope() { SetCfgBases(m_Prev); }
    TCfgBasesScope(const TCfgBasesScope&) = delete;
    TCfgBasesScope& operator=(const TCfgBasesScope&) = delete;
private:
    TCfgBases m_Prev;
};

// The running program's folder (the base's replacement in tests).
wxString GetProgramDir();

// The configuration folder: the program's folder when "UseLocalCfg.ini" lies there,
// else "Quaver Regeltechnik/Dabrel" in the user's configuration folder, created
// owner-only when missing. Absolute, without a trailing separator.
wxString GetCfgDir();

// The default data folder: the program's folder when it holds "Setup.xml",
// "Setup.ini" or a folder "Merikon", else "Quaver Regeltechnik/Dabrel" in the
// user's documents folder, created when missing.
wxString GetDefaultDataDir();

// "Quaver Regeltechnik/Dabrel" in the machine-wide configuration folder, where an
// installation may put a default "Lang.xml". Never created.
wxString GetMachineCfgDir();

// The folder exists and can be listed and entered.
bool IsDirAccessible(const wxString& dir);

// How long a temporary file in the configuration folder must have been left
// unchanged before a start removes it as a leftover: several programs may write the
// folder's files at once, and a writer's lock only holds from just after its file
// was made.
constexpr int CfgTempLeftoverAge = 10 * 60;

// Removes what programs killed while storing left beside the settings files of the
// configuration folder (see RemoveTempFileLeftovers) and beside their lock files (see
// RemoveLeftoversBeside). Returns how many were removed.
int RemoveCfgDirTempLeftovers(const wxString& cfgDir);

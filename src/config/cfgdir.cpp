#include "cfgdir.h"

#include "tempfilewriter.h"
#include "updatelock.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/stdpaths.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* const MakerFolder = "Quaver Regeltechnik";
const char* const ProductFolder = "Dabrel";

TCfgBases g_Bases;

wxString ProgramDir()
{
    if (!g_Bases.m_ProgramDir.empty())
        return g_Bases.m_ProgramDir;
    return wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath(wxPATH_GET_VOLUME);
}

// A user folder as the XDG layout gives it (~/.config rather than the home folder
// itself), without changing the layout for the rest of the program.
template <typename TGet>
wxString XdgUserDir(TGet get)
{
    wxStandardPaths& paths = wxStandardPaths::Get();
    const auto layout = paths.GetFileLayout();
    paths.SetFileLayout(wxStandardPaths::FileLayout_XDG);
    const wxString dir = get(paths);
    paths.SetFileLayout(layout);
    return dir;
}

wxString UserConfigBase()
{
    if (!g_Bases.m_ConfigBase.empty())
        return g_Bases.m_ConfigBase;
    return XdgUserDir([](const wxStandardPaths& p) { return p.GetUserConfigDir(); });
}

wxString DocumentsBase()
{
    if (!g_Bases.m_DocumentsBase.empty())
        return g_Bases.m_DocumentsBase;
    return XdgUserDir([](const wxStandardPaths& p) { return p.GetDocumentsDir(); });
}

wxString MachineConfigBase()
{
    if (!g_Bases.m_MachineConfigBase.empty())
        return g_Bases.m_MachineConfigBase;
    return wxStandardPaths::Get().GetConfigDir();
}

// Appends one folder level, creating it (without parents) when missing; a failure
// shows later, when a file there cannot be opened.
void AppendLevel(wxFileName& dir, const wxString& name, int permissions)
{
    dir.AppendDir(name);
    const wxString path = dir.GetPath(wxPATH_GET_VOLUME);
    if (!wxDirExists(path)) {
        wxLogNull noLog;
        wxFileName::Mkdir(path, permissions, 0);
    }
}

wxString ProductDir(const wxString& base, int permissions)
{
    wxFileName dir = wxFileName::DirName(base);
    dir.MakeAbsolute();
    // Unlike the application-data folder of other systems, ~/.config may not exist
    // yet on a fresh account.
    if (!dir.DirExists()) {
        wxLogNull noLog;
        dir.Mkdir(permissions, wxPATH_MKDIR_FULL);
    }
    AppendLevel(dir, MakerFolder, 0777);
    AppendLevel(dir, ProductFolder, permissions);
    const wxString path = dir.GetPath(wxPATH_GET_VOLUME);
    // An owner-only folder stays so also when it was made (or opened up) otherwise;
    // only rights beyond the wanted ones are taken away.
    struct stat st;
    if ((permissions & 077) == 0 && ::stat(path.fn_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
        (st.st_mode & 077) != 0)
        ::chmod(path.fn_str(), st.st_mode & 0700);
    return path;
}

bool Exists(const wxString& dir, const wxString& name, int flags)
{
    return wxFileName::Exists(wxFileName(dir, name).GetFullPath(), flags);
}

} // namespace

TCfgBases SetCfgBases(const TCfgBases& bases)
{
    TCfgBases prev = g_Bases;
    g_Bases = bases;
    return prev;
}

wxString GetProgramDir()
{
    return ProgramDir();
}

wxString GetCfgDir()
{
    const wxString programDir = ProgramDir();
    if (Exists(programDir, "UseLocalCfg.ini", wxFILE_EXISTS_ANY))
        return programDir;
    // Owner-only: it holds the portal login and the portal's cookies.
    return ProductDir(UserConfigBase(), 0700);
}

wxString GetDefaultDataDir()
{
    const wxString programDir = ProgramDir();
    if (Exists(programDir, "Setup.xml", wxFILE_EXISTS_REGULAR) ||
        Exists(programDir, "Setup.ini", wxFILE_EXISTS_REGULAR) ||
        Exists(programDir, "Merikon", wxFILE_EXISTS_DIR))
        return programDir;
    return ProductDir(DocumentsBase(), 0777);
}

wxString GetMachineCfgDir()
{
    wxFileName dir = wxFileName::DirName(MachineConfigBase());
    dir.MakeAbsolute();
    dir.AppendDir(MakerFolder);
    dir.AppendDir(ProductFolder);
    return dir.GetPath(wxPATH_GET_VOLUME);
}

bool IsDirAccessible(const wxString& dir)
{
    // Listing needs read, opening anything inside needs search permission.
    return wxDirExists(dir) && ::access(dir.fn_str(), R_OK | X_OK) == 0;
}

int RemoveCfgDirTempLeftovers(const wxString& cfgDir)
{
    int removed = 0;
    for (const char* name : {"Dabrel.xml", "Window.xml", "Lang.xml", "DabrelWpA.cfg"}) {
        const wxString path = wxFileName(cfgDir, name).GetFullPath();
        removed += RemoveTempFileLeftovers(path, CfgTempLeftoverAge);
        // A program killed while it made a lock file leaves it unnamed, beside the
        // lock's name: a link there leads to nothing of ours.
        removed += RemoveLeftoversBeside(CUpdateLock::LockPathOf(path), CfgTempLeftoverAge);
    }
    return removed;
}

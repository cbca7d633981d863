/*
 * Windowless helpers behind the customer dialogs: name checks against the data folder, list index
 * helpers, updates of the copy-source and autostart records after a rename or delete, the folder
 * operations and the setup take-over. RenameKundeFolder and DeleteKundeFolder first take the
 * customer's lock through LockForOperation. When that fails they return KundeFolderLocked with the
 * lock's text. The lock is released when the local CKundeLock goes out of scope.
 */
#include "kundenverw.h"

#include "filelock.h"
#include "kundelock.h"
#include "kunden.h"
#include "setupfile.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>

#include <filesystem>
#include <system_error>

namespace {

// Removes only the first exact, case-sensitive match; the return value tells callers whether the
// name was there.
bool RemoveFirst(wxArrayString& list, const wxString& name)
{
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i] == name) {
            list.RemoveAt(i);
            return true;
        }
    }
    return false;
}

std::filesystem::path FsPath(const wxString& path)
{
    return std::filesystem::path(path.utf8_string());
}

// The customer's lock for one folder operation; false with the lock's text when
// another program (or user) has the customer open.
bool LockForOperation(CKundeLock& lock, const wxString& dataDir, const wxString& name, wxString& lockErr)
{
    if (lock.Lock(dataDir, name, false))
        return true;
    lockErr = lock.GetLockErrTxt();
    return false;
}

} // namespace

int CheckKundenName(const wxString& dataDir, const wxString& name, const wxString& oldName)
{
    if (!IsValidKundenName(name))
        return KundenNameInvalid;
    const TKundenList list(dataDir);
    // The old name blocks every case variant of itself: renaming "Meier" to "MEIER" gives
    // KundenNameTaken, as does any name that an existing customer has in other letter case.
    if ((!oldName.empty() && name.CmpNoCase(oldName) == 0) || FindKundeNoCase(list.GetNames(), name) != -1)
        return KundenNameTaken;
    return KundenNameOk;
}

bool CanConfirmRename(const wxString& oldName, const wxString& newName)
{
    return !newName.empty() && newName.CmpNoCase(oldName) != 0;
}

wxString KundeDisplayName(const wxString& name)
{
    return name.empty() ? " " + _("eigene Daten") : name;
}

int FindKundeNoCase(const wxArrayString& names, const wxString& name)
{
    return names.Index(name, false);
}

int SelectionAfterDelete(int index, int count)
{
    // Example: deleting the last of four entries leaves count 3 with index 3, which gives 2;
    // deleting index 1 keeps 1; an empty list gives -1.
    if (count <= 0)
        return -1;
    return index < count ? index : count - 1;
}

void ApplyKundeRenamed(TKundenCfgData& kunden, TAutostartCfgData& autostart, const wxString& oldName,
                       const wxString& newName)
{
    if (kunden.m_CopyKunde == oldName)
        kunden.m_CopyKunde = newName;
    // The entry is removed and then appended, so the renamed customer moves to the end of the
    // autostart list.
    if (RemoveFirst(autostart.m_Kunden, oldName))
        autostart.m_Kunden.Add(newName);
}

void ApplyKundeDeleted(TKundenCfgData& kunden, TAutostartCfgData& autostart, const wxString& name)
{
    if (kunden.m_CopyKunde == name) {
        // Copying setup from a customer that no longer exists is switched off, and its name is
        // cleared with it.
        kunden.m_bCopySetup = false;
        kunden.m_CopyKunde.clear();
    }
    RemoveFirst(autostart.m_Kunden, name);
}

bool CreateKundeFolder(const wxString& dataDir, const wxString& name, wxString& errText)
{
    // Silences wx error logging, so failures are reported only through errText.
    wxLogNull noLog;
    const wxString rootDir = GetKundenRootDir(dataDir);
    // A failure here is not checked; it surfaces when the customer folder's Mkdir below fails.
    if (!wxDirExists(rootDir))
        wxFileName::Mkdir(rootDir, wxS_DIR_DEFAULT);
    // Without wxPATH_MKDIR_FULL, only the last level is created, so this step needs the root to
    // exist.
    if (wxFileName::Mkdir(GetKundeDir(dataDir, name), 0777))
        return true;
    errText = _("Fehler beim Erzeugen des Kundenordners.");
    // The hint about write rights is added only when the root is missing or not writable; every
    // other failure gets the first sentence alone.
    if (!wxDirExists(rootDir) || !wxIsWritable(rootDir))
        errText += "\n" + _("Fehlende Schreibrechte auf den Datenordner von Dabrel bzw. dessen Unterordner.");
    return false;
}

int RenameKundeFolder(const wxString& dataDir, const wxString& oldName, const wxString& newName,
                      wxString& lockErr)
{
    CKundeLock lock;
    if (!LockForOperation(lock, dataDir, oldName, lockErr))
        return KundeFolderLocked;
    const wxString newDir = GetKundeDir(dataDir, newName);
    std::error_code error;
    // rename() would replace an empty folder of that name.
    if (std::filesystem::exists(FsPath(newDir), error) || error)
        return KundeFolderFailed;
    // Runs only after the existence check; any error code from the rename ends with
    // KundeFolderFailed.
    std::filesystem::rename(FsPath(GetKundeDir(dataDir, oldName)), FsPath(newDir), error);
    if (error)
        return KundeFolderFailed;
    // Our lock file moved along; it goes while still ours.
    std::filesystem::remove(FsPath(CFileLock::GetLockPath(wxFileName(newDir, "Setup.xml").GetFullPath())), error);
    // The result of removing the lock file does not change the outcome, because the rename itself
    // already succeeded.
    return KundeFolderOk;
}

int DeleteKundeFolder(const wxString& dataDir, const wxString& name, wxString& lockErr)
{
    CKundeLock lock;
    if (!LockForOperation(lock, dataDir, name, lockErr))
        return KundeFolderLocked;
    std::error_code error;
    std::filesystem::remove_all(FsPath(GetKundeDir(dataDir, name)), error);
    // remove_all reports through error instead of throwing, and a folder that was only partly
    // removed also gives KundeFolderFailed.
    return error ? KundeFolderFailed : KundeFolderOk;
}

void TakeOverSetup(TSetupFile& file, const TSetupData& setup, const TBezeichnungen& bez)
{
    file.m_SetupData = setup;
    // Example: a file holding entries for 2 devices with a setup of 4 devices is raised to 4; a
    // file holding 5 with a setup of 3 stays at 5.
    if (file.m_AnzFileDev < setup.GetAnzDev())
        file.m_AnzFileDev = setup.GetAnzDev();
    // When the device counts differ, the names are re-created at the wizard's sizes, so CopyFrom
    // gets matching dimensions.
    if (file.m_Bezeichnungen.AnzDev() != bez.AnzDev())
        file.m_Bezeichnungen.Create(bez.AnzAna(), bez.AnzDig(), bez.AnzDev());
    file.m_Bezeichnungen.CopyFrom(bez);
}

/*
 * Opens and stores the main window's customer. OpenKunde locks the customer and loads "Setup.xml"
 * and then "Notes.log" through LoadKundeFile, which turns each load result into go on, abort or
 * choose another, showing a message for each problem. Only when both files go on does Adopt
 * replace the session's setup, notes and lock and make the name cfg's current customer. Adopt also
 * keeps a snapshot of the setup and flags for files that were unreadable or corrected;
 * StoreKundeFiles reads these to decide whether a file is skipped, backed up first or simply
 * written. StoreCfgKunde checks the lock before storing, and StoreCfgDabrel writes the program
 * settings under a lock-wait notice.
 */
#include "kundesession.h"

#include "busycursor.h"
#include "configdabrel.h"
#include "interaction.h"
#include "kunden.h"
#include "lockwaitnotice.h"
#include "startup.h"
#include "updatelock.h"
#include "xmlsettings.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>

#include <functional>

namespace {

wxString KundeFile(const wxString& dir, const char* name)
{
    return wxFileName(dir, name).GetFullPath();
}

wxString TooNewChooseText(const wxString& first)
{
    return first + "\n" +
           _("Das Programm kann mit dem aktuell gewählten Kunden nicht weiter ausgeführt "
             "werden.\nMöchten Sie einen anderen Kunden auswählen?");
}

// What tells one customer file's load results apart from the other's.
struct TKundeFileMessages {
    // The numbers and texts handed to ui.Message for each load result of one file.
    int m_NoAccess;
    wxString m_NoAccessText;
    int m_Damaged;
    std::function<wxString()> m_DamagedText; // after the load: it may count what was read
    int m_TooNewAsk, m_TooNewAbort, m_Unknown;
    wxString m_TooNewText;
};

int LoadKundeFile(const std::function<int()>& load, const wxString& path, bool allowOther,
                  wxWindow* parent, bool* unreadable, const TKundeFileMessages& m)
{
    int result;
    {
        // The busy cursor lasts only for the load, so the messages below appear with the normal
        // cursor.
        TBusyCursor busy;
        result = load();
    }
    // Only a file that exists but cannot be opened counts as unreadable; a damaged or missing file
    // does not.
    if (unreadable)
        *unreadable = result == LoadNoAccess;
    CInteraction& ui = GetInteraction();
    switch (result) {
    case LoadOk:
    // A missing file goes on without any message.
    case LoadMissing:
        return KundeFileGoOn;
    case LoadNoAccess:
        ui.Message(m.m_NoAccess, m.m_NoAccessText, wxOK | wxICON_WARNING, parent);
        return KundeFileGoOn;
    case LoadDamaged:
        // BackupFile is called with the damaged file's path before the message, and so before
        // anything could store over the file.
        BackupFile(path);
        ui.Message(m.m_Damaged, m.m_DamagedText(), wxOK | wxICON_WARNING, parent);
        return KundeFileGoOn;
    case LoadTooNew:
        // Example: with allowOther, Yes gives KundeFileChooseOther and No gives KundeFileAbort;
        // without allowOther, the user is only told that loading stops.
        if (allowOther)
            return ui.Message(m.m_TooNewAsk, TooNewChooseText(m.m_TooNewText), wxYES_NO | wxICON_WARNING,
                              parent) == wxYES
                       ? KundeFileChooseOther
                       : KundeFileAbort;
        ui.Message(m.m_TooNewAbort, m.m_TooNewText + "\n" + _("Der Ladevorgang wird abgebrochen."),
                   wxOK | wxICON_WARNING, parent);
        return KundeFileAbort;
    // Any other load result aborts.
    default:
        ui.Message(m.m_Unknown, _("Unbekannter Fehler."), wxOK | wxICON_WARNING, parent);
        return KundeFileAbort;
    }
}

} // namespace

int LoadKundeFileSetup(TSetupFile& setup, const wxString& path, bool allowOther,
                       wxWindow* parent, bool* unreadable)
{
    const TKundeFileMessages m{
        8, _("Fehler beim Öffnen der Setupdatei.\nDie Einstellungen konnten nicht geladen werden."),
        9, [] { return _("Fehlerhafte Setupdatei.\nDie Einstellungen konnten nicht geladen werden."); },
        10, 11, 12,
        _("Das Format der Setupdatei wird nicht unterstützt.\nEine neuere Version von Dabrel ist dafür "
          "erforderlich!")};
    return LoadKundeFile([&] { return setup.Load(path); }, path, allowOther, parent, unreadable, m);
}

int LoadKundeFileNotes(CNotizen& notizen, const wxString& path, bool allowOther,
                       wxWindow* parent, bool* unreadable)
{
    const TKundeFileMessages m{
        152, _("Fehler beim Öffnen der Notizendatei.") + "\n" + _("Die Notizen konnten nicht geladen werden."),
        153,
        [&] {
            return _("Fehlerhafte Notizendatei.") + "\n" +
                   (notizen.GetAnzNotizen() > 0 ? _("Die Notizen konnten nicht vollständig geladen werden.")
                                                : _("Die Notizen konnten nicht geladen werden."));
        },
        154, 155, 156,
        _("Das Format der Notizendatei wird nicht unterstützt.\nEine neuere Version von Dabrel ist dafür "
          "erforderlich!")};
    return LoadKundeFile([&] { return notizen.Load(path); }, path, allowOther, parent, unreadable, m);
}

std::unique_ptr<CKundeLock> CKundeSession::CreateKundeLock(const wxString& root,
                                                           const wxString& name, wxWindow* parent)
{
    auto lock = std::make_unique<CKundeLock>();
    // When locking fails and ShowMessageLockErr answers true, the unlocked object is kept, and
    // IsKundeWriteable then reports the customer as not writeable.
    if (lock->Lock(root, name, false))
        return lock;
    if (lock->ShowMessageLockErr(parent))
        return lock; // open read-only
    return nullptr;
}

bool CKundeSession::OpenKunde(CConfigMain& cfg, wxString name, bool allowOther,
                              const TChooseKunde& choose, wxWindow* parent)
{
    const wxString root = cfg.GetDataDir();
    // Each pass starts with fresh setup and notes objects, so a failed attempt leaves nothing
    // behind in the session.
    for (;;) {
        // Checked on every pass, because choose may have put a new name in.
        if (!IsValidKundeRef(name))
            return false;
        std::unique_ptr<CKundeLock> lock = CreateKundeLock(root, name, parent);
        if (!lock)
            return false;
        const wxString dir = GetKundeDir(root, name);
        TSetupFile setup;
        CNotizen notizen;
        bool setupUnread = false, notesUnread = false;
        int result = LoadKundeFileSetup(setup, KundeFile(dir, "Setup.xml"), allowOther, parent,
                                        &setupUnread);
        // A setup load that aborts or asks for another customer skips the notes.
        if (result == KundeFileGoOn)
            result = LoadKundeFileNotes(notizen, KundeFile(dir, "Notes.log"), allowOther, parent,
                                        &notesUnread);
        if (result == KundeFileGoOn) {
            Adopt(cfg, name, setup, notizen, std::move(lock), setupUnread, notesUnread);
            return true;
        }
        // This also drops the lock when the open is aborted, before returning.
        lock.reset(); // release before the user chooses
        // Without a choose callback, or when the user cancels it, the open stops; a true answer
        // loops with the chosen name.
        if (result != KundeFileChooseOther || !choose || !choose(name))
            return false;
    }
}

void CKundeSession::Adopt(CConfigMain& cfg, const wxString& name, TSetupFile& setup, CNotizen& notizen,
                          std::unique_ptr<CKundeLock> lock, bool setupUnread, bool notesUnread)
{
    TKundenCfgData kundenCfg = cfg.GetKundenCfg();
    kundenCfg.m_Aktuell = name;
    cfg.SetKundenCfg(kundenCfg);
    // Assignment and Swap keep the addresses of m_SetupFile and m_Notizen, which the pages hold.
    m_SetupFile = setup;
    m_Notizen.Swap(notizen);
    m_pLckKunde = std::move(lock);
    m_bSetupUnread = setupUnread;
    m_bSetupCorrected = setup.WasCorrected();
    m_bNotesUnread = notesUnread;
    // The setup as loaded; StoreKundeFiles compares against it to see whether an unreadable setup
    // was changed.
    m_SetupAsLoaded = setup;
}

bool CKundeSession::CreateKunde(CConfigMain& cfg, const wxString& name, wxWindow* parent)
{
    if (!IsValidKundeRef(name))
        return false;
    const wxString root = cfg.GetDataDir();
    // Written from a session of its own: the open customer's notes must never reach
    // the new folder.
    CKundeSession fresh;
    // The new customer's files are written before it is locked, and a failed store leaves the open
    // customer untouched.
    if (!fresh.StoreKundeFiles(GetKundeDir(root, name), parent))
        return false;
    // If locking fails after the store, the written files stay in the folder while the open
    // customer remains open.
    std::unique_ptr<CKundeLock> lock = CreateKundeLock(root, name, parent);
    if (!lock)
        return false;
    // Adopt swaps the fresh notes into m_Notizen; the session's old notes go to fresh and vanish
    // with it.
    Adopt(cfg, name, fresh.m_SetupFile, fresh.m_Notizen, std::move(lock), false, false);
    return true;
}

bool CKundeSession::PrepareOverwrite(const wxString& path, bool& unread) const
{
    // Nothing to protect: the file was read normally, or it does not exist.
    if (!unread || !wxFileExists(path))
        return true;
    if (!BackupFile(path))
        return false;
    // A backup exists now, so later stores in this session write without making another one.
    unread = false;
    return true;
}

bool CKundeSession::StoreKundeFiles(const wxString& kundeDir, wxWindow* parent)
{
    CInteraction& ui = GetInteraction();
    TBusyCursor busy;
    const wxString setupPath = KundeFile(kundeDir, "Setup.xml");
    // An unreadable file that the user did not change stays as it is.
    const bool skipSetup = m_bSetupUnread && m_SetupFile == m_SetupAsLoaded;
    // Nor are values the checks corrected lost without a copy of the file as it was.
    bool keepOld = m_bSetupUnread || m_bSetupCorrected;
    // The && order makes the backup a condition of the store: when the backup fails, nothing is
    // written.
    const bool stored = skipSetup || (PrepareOverwrite(setupPath, keepOld) && m_SetupFile.Store(setupPath));
    // The flags are cleared after a write, or after a backup was made even if the write then
    // failed (keepOld turned false); when the backup itself failed, they stay set so the next
    // store tries again.
    if (!skipSetup && (stored || !keepOld))
        m_bSetupUnread = m_bSetupCorrected = false;
    if (!stored) {
        // The busy cursor is paused for the question and resumed to write the notes.
        busy.End();
        const wxString text = wxString::Format(
            _("Fehler beim Speichern der Einstellungen.\nDie Setupdatei \"%s\" konnte nicht "
              "geschrieben werden."),
            setupPath);
        // Cancel is the default; only OK goes on to the notes.
        if (ui.Message(13, text, wxOK | wxCANCEL | wxCANCEL_DEFAULT | wxICON_WARNING, parent) != wxOK)
            return false;
        busy.Begin();
    }
    // Notes are written only when modified, so an unreadable notes file is otherwise never
    // touched.
    if (m_Notizen.IsModified()) {
        const wxString notesPath = KundeFile(kundeDir, "Notes.log");
        if (!(PrepareOverwrite(notesPath, m_bNotesUnread) && m_Notizen.Save(notesPath))) {
            busy.End();
            const wxString text = _("Fehler beim Speichern der Notizen.") + "\n" +
                                  wxString::Format(_("Die Datei \"%s\" konnte nicht geschrieben werden."),
                                                   notesPath);
            // A notes error ends the store either way; the user's answer decides the result.
            return ui.Message(157, text, wxOK | wxCANCEL | wxCANCEL_DEFAULT | wxICON_WARNING,
                              parent) == wxOK;
        }
    }
    return true;
}

bool CKundeSession::StoreCfgKunde(const CConfigMain& cfg, wxWindow* parent)
{
    // A customer open read-only, or no customer at all, stores nothing and lets the caller go on.
    if (!IsKundeWriteable())
        return true;
    bool valid;
    {
        TBusyCursor busy;
        // The lock's check runs under a busy cursor; a failure leads to a question to the user.
        valid = m_pLckKunde->Validate();
    }
    if (!valid) {
        const int answer = m_pLckKunde->ShowMessageValidErr(parent);
        // wxNO skips the store but lets the caller go on, wxYES stores anyway, and any other
        // answer stops the caller.
        if (answer == wxNO)
            return true;
        if (answer != wxYES)
            return false;
    }
    const bool stored =
        StoreKundeFiles(GetKundeDir(cfg.GetDataDir(), cfg.GetKundenCfg().m_Aktuell), parent);
    // Our own write is no foreign change.
    m_pLckKunde->UpdateModificationTime();
    return stored;
}

bool StoreCfgDabrel(TDabrelAppData& data, const wxString& path, wxWindow* parent)
{
    // Settings that could not be read at start are the user's, whatever their rights are
    // now: this run only had the defaults to write over them (1.001 said so).
    if (data.m_bCfgMainUnread)
        return true;
    TUpdateLockFailure lockFailure;
    bool stored;
    {
        // Closing the program waits here while another program holds the settings' lock.
        CLockWaitNotice notice(path, parent);
        // notice.Poll() is handed to Store, and the notice lives exactly as long as the store.
        stored = data.m_CfgMain.Store(path, &lockFailure, notice.Poll());
    }
    if (stored)
        return true;
    // The user gave the wait up and knows why nothing was stored.
    if (lockFailure.m_Kind == TUpdateLockFailure::GivenUp)
        return false;
    wxString text = wxString::Format(_("Fehler beim Speichern der Programmeinstellungen.\nDie Datei \"%s\" "
                                       "konnte nicht geschrieben werden."),
                                     path);
    // The file may well be writable: then only its lock file is in the way.
    const wxString lockText = LockFailureText(lockFailure);
    if (!lockText.empty())
        text << "\n" << lockText;
    // The message only informs the user; the false result tells the caller that nothing was
    // stored.
    GetInteraction().Message(14, text, wxOK | wxICON_WARNING, parent);
    return false;
}

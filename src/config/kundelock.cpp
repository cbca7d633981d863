/*
 * Manages the edit lock on one customer's folder. Lock takes a file lock on its Setup.xml under
 * the user's name and records what explains a failure: a read-only chance, a missing folder or an
 * access error. On success it also clears temporary files left by interrupted writes. The message
 * methods turn that recorded state, and the file lock's lock or validation state, into numbered
 * dialogs. Every method that needs the file lock asserts when Lock was never called.
 */
#include "kundelock.h"

#include "interaction.h"
#include "kunden.h"
#include "logfile.h"
#include "messagequestion.h"
#include "tempfilewriter.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>

#include <cerrno>
#include <sys/stat.h>

bool CKundeLock::Lock(const wxString& root, const wxString& kunde, bool bAutostart)
{
    // Any earlier file lock object is dropped first, so one CKundeLock can be locked again for
    // another customer.
    m_pFileLock.reset();
    m_Root = root;
    m_Kunde = kunde;
    const wxString dir = GetKundeDir(root, kunde);
    wxString owner = GetLockUserName();
    if (bAutostart)
        owner += wxString::Format(" (%s)", _("Autostart"));
    m_pFileLock = std::make_unique<CFileLock>();
    m_bLocked = m_pFileLock->Lock(wxFileName(dir, "Setup.xml").GetFullPath(), owner);
    // Read-only is offered when locking succeeded or the folder can at least be read. A failed
    // lock on a readable folder thus leads to the read-only question rather than the access error.
    m_bReadOnlyPossible = m_bLocked || wxIsReadable(dir);
    // Not a folder that cannot be reached: that is an access error.
    struct stat st;
    // errno is read right after stat failed, and only ENOENT counts as missing. A permission error
    // on a named customer, or any failure for the own data (empty name), falls through to the
    // other messages.
    m_bMissing = !m_bLocked && !kunde.empty() && ::stat(dir.fn_str(), &st) != 0 && errno == ENOENT;
    if (m_bLocked) {
        // Only the lock's holder writes the customer's settings, notes, kept records,
        // day files and statistics caches: a temporary file of theirs still there was
        // left by a program killed while storing (".Raven-Dateien": a read-out's fetched
        // files, named only for a moment; ".Zeitbasis": the stamps a logger without a
        // clock was given).
        for (const char* name :
             {"Setup.xml", "Notes.log", "Ungespeichert.csv", ".Ungespeichert.csv.idx", ".Raven-Dateien",
              ".Zeitbasis"})
            RemoveTempFileLeftovers(wxFileName(dir, name).GetFullPath());
        RemoveDayFileTempLeftovers(GetKundeLogXDir(root, kunde));
        // The predicate passes only temporary files whose target name begins with "stat" and ends
        // with ".lgs", so other files in the stat folder stay.
        RemoveLeftoversNamed(wxFileName(dir, "stat").GetFullPath(), [](const wxString& file) {
            wxString target;
            return IsTempFileName(file, &target) && target.StartsWith("stat") && target.EndsWith(".lgs");
        });
    }
    return m_bLocked;
}

wxString CKundeLock::GetDisplayName() const
{
    return m_Kunde.empty() ? _("eigene Daten") : m_Kunde;
}

wxString CKundeLock::GetLockErrTxt() const
{
    wxCHECK_MSG(m_pFileLock, wxString(), "m_pFileLock");
    // Checked first: a missing customer also fails the lock, and this message names the real
    // cause.
    if (m_bMissing)
        return wxString::Format(_("Der Kunde \"%s\" existiert nicht."), m_Kunde);
    if (m_pFileLock->GetLockState() == CFileLock::LockOther) {
        const wxString other = m_pFileLock->GetLockOwner();
        if (!other.empty())
            return wxString::Format(_("Kunde '%1$s' ist zum Bearbeiten durch '%2$s' gesperrt."), GetDisplayName(), other);
        return wxString::Format(_("Kunde '%1$s' ist zum Bearbeiten durch einen anderen Benutzer gesperrt."),
                                GetDisplayName());
    }
    // Reached when no other user holds the lock but the folder is readable: the lock failed for
    // lack of write permission.
    if (m_bReadOnlyPossible)
        return wxString::Format(_("Fehlende Berechtigung zum Bearbeiten des Kunden '%1$s'."), GetDisplayName());
    return wxString::Format(_("Fehler beim Zugriff auf das Verzeichnis '%s'."), GetKundeDir(m_Root, m_Kunde)) + "\n" +
           _("Lese- und Schreibzugriff erforderlich.");
}

bool CKundeLock::ShowMessageLockErr(wxWindow* parent)
{
    wxCHECK_MSG(m_pFileLock, false, "m_pFileLock");
    const wxString text = GetLockErrTxt();
    // Without read access there is nothing to offer, so the user gets a plain warning and false,
    // and the customer is not opened.
    if (!m_bReadOnlyPossible) {
        GetInteraction().Message(139, text, wxOK | wxICON_WARNING, parent);
        return false;
    }
    TMessageQuestion question;
    question.m_Number = 138;
    question.m_Text = text + "\n\n" + _("Der Kunde kann schreibgeschützt geöffnet werden.") + "\n" +
                      _("Änderungen werden nicht gespeichert.");
    question.m_Style = wxOK | wxCANCEL;
    question.m_OkLabel = _("Schreibgeschützt");
    question.m_CancelLabel = _("Abbrechen");
    // True only when the user picks the read-only button (OK).
    return GetInteraction().Ask(question, parent);
}

bool CKundeLock::Validate()
{
    wxCHECK_MSG(m_pFileLock, false, "m_pFileLock");
    return m_pFileLock->Validate();
}

int CKundeLock::ShowMessageValidErr(wxWindow* parent)
{
    wxCHECK_MSG(m_pFileLock, wxCANCEL, "m_pFileLock");
    const long style = wxYES_NO | wxCANCEL | wxCANCEL_DEFAULT | wxICON_WARNING;
    switch (m_pFileLock->GetValidState()) {
    case CFileLock::ValidOther: {
        const wxString text =
            wxString::Format(_("Kunde '%1$s' ist zum Bearbeiten durch '%2$s' gesperrt."), GetDisplayName(),
                             m_pFileLock->GetLockOwner()) +
            "\n\n" + _("Möchten Sie Ihre Änderungen verwerfen um fortzufahren?");
        // Yes (discard the changes) is returned as wxNO, meaning go on without storing; any other
        // answer stops.
        return GetInteraction().Message(140, text, style, parent) == wxYES ? wxNO : wxCANCEL;
    }
    case CFileLock::ValidChanged: {
        const wxString text =
            wxString::Format(_("Kunde '%1$s' wurde seit dem Öffnen von einem anderen Benutzer bearbeitet."),
                             GetDisplayName()) +
            "\n\n" + _("Möchten Sie die Änderungen überschreiben?");
        const int answer = GetInteraction().Message(141, text, style, parent);
        // Yes overwrites the other user's changes, No goes on without storing, and any other
        // answer becomes wxCANCEL.
        return answer == wxYES ? wxYES : answer == wxNO ? wxNO : wxCANCEL;
    }
    // Any other validation state is treated as an access problem: storing cannot work, so Yes
    // again maps to going on without storing.
    default: {
        const wxString text =
            wxString::Format(_("Fehler beim Zugriff auf das Verzeichnis '%s'."), GetKundeDir(m_Root, m_Kunde)) +
            "\n\n" + _("Änderungen können nicht gespeichert werden.") + "\n" + _("Möchten Sie dennoch fortfahren?");
        return GetInteraction().Message(142, text, style, parent) == wxYES ? wxNO : wxCANCEL;
    }
    }
}

void CKundeLock::UpdateModificationTime()
{
    wxCHECK_RET(m_pFileLock, "m_pFileLock");
    m_pFileLock->UpdateModificationTime();
}

// The lock on one customer: whoever opens a customer for editing holds the lock on
// its "Setup.xml"; others are told who holds it and may open it read-only.
#pragma once

#include "filelock.h"

#include <wx/string.h>

#include <memory>

class wxWindow;

class CKundeLock {
public:
    CKundeLock() = default;
    CKundeLock(const CKundeLock&) = delete;
    CKundeLock& operator=(const CKundeLock&) = delete;

    // Locks the customer's "Setup.xml" for the user (marked as the automatic read-out
    // when bAutostart). True when the customer may be edited.
    bool Lock(const wxString& root, const wxString& kunde, bool bAutostart);
    bool IsLocked() const { return m_bLocked; }
    bool IsReadOnlyPossible() const { return m_bReadOnlyPossible; }
    // After a failed Lock: a named customer whose folder does not exist.
    bool IsMissing() const { return m_bMissing; }

    // Why the customer cannot be edited.
    wxString GetLockErrTxt() const;
    // After a failed Lock: message 1.138 (read-only possible; true when the user
    // chose to open it read-only) or 1.139.
    bool ShowMessageLockErr(wxWindow* parent);

    // Before storing the customer's files: still locked and "Setup.xml" unchanged.
    bool Validate();
    // After a failed Validate, messages 1.140 to 1.142: wxYES store anyway, wxNO go on
    // without storing, wxCANCEL stop.
    int ShowMessageValidErr(wxWindow* parent);
    // After this program stored the customer's files.
    void UpdateModificationTime();

    const CFileLock* GetFileLock() const { return m_pFileLock.get(); }

private:
    wxString GetDisplayName() const;

    wxString m_Root;
    wxString m_Kunde;
    std::unique_ptr<CFileLock> m_pFileLock;
    bool m_bLocked = false;
    bool m_bReadOnlyPossible = false;
    bool m_bMissing = false;
};

// The lock of a file that programs change by reading it, changing it and replacing it
// (the protocol of the automatic read-out, the settings that keep what other runs
// added): each holds it from its read to its rename, so that no run writes over what
// another added meanwhile.
//
// The lock is a flock on a hidden file beside the file (".<name>.lock", beside the
// target of a link), not on the file itself: that is replaced by every writer, so a
// lock on it would end with each rename. The lock file is readable by all, and a read
// descriptor suffices for the lock, so users sharing a folder wait for each other too.
// Its holder removes it before it lets go; a waiter that then gets the removed file
// opens the next. Anything else at the lock file's name (a folder, a link, a file that
// cannot be opened) is never followed, opened through or removed: the lock cannot be
// had, and the caller says so.
#pragma once

#include <wx/string.h>

#include <cstdint>
#include <functional>

// Why a file's lock could not be had, kept for a message to the user.
struct TUpdateLockFailure {
    enum TKind { None, HeldByOther, Unusable, GivenUp };
    TKind m_Kind = None;
    wxString m_LockPath;
};

// Asked between the tries while another program holds the lock, with the time waited
// so far and the whole wait: false gives the wait up. The place to show that the
// program waits and to let the user end the wait.
using TLockWaitPoll = std::function<bool(std::int64_t waitedMs, int waitMs)>;

class CUpdateLock {
public:
    static constexpr int DefaultWaitMs = 30000;

    // Waits at most waitMs for the lock of file, asking poll (when given) between tries.
    explicit CUpdateLock(const wxString& file, int waitMs = DefaultWaitMs, const TLockWaitPoll& poll = {});
    ~CUpdateLock();
    CUpdateLock(const CUpdateLock&) = delete;
    CUpdateLock& operator=(const CUpdateLock&) = delete;

    // False when another program held the lock for the whole wait (or until the poll
    // gave the wait up), or when something
    // else lies at the lock file's name. Where no lock file can be made (a folder that
    // takes no new file, a file system without links) the change goes on unlocked: its
    // write then fails or succeeds on its own.
    bool IsOk() const { return m_Failure.empty(); }
    bool IsLocked() const { return m_Fd >= 0; }
    const wxString& GetLockPath() const { return m_LockPath; }
    // Why it is not ok, naming the lock file (English, for the error output): "another
    // program held its lock "…" for 30 seconds", "its lock "…" cannot be used: it is
    // a folder".
    const wxString& GetFailure() const { return m_Failure; }
    // The same for a message in the user's language.
    TUpdateLockFailure GetFailureForUser() const { return {m_FailureKind, m_LockPath}; }

    // ".<name>.lock" beside file, or beside the file its link leads to.
    static wxString LockPathOf(const wxString& file);

private:
    wxString m_LockPath;
    int m_Fd = -1;
    wxString m_Failure;
    TUpdateLockFailure::TKind m_FailureKind = TUpdateLockFailure::None;
};

// The sentence that names the lock file in the way, in the user's language; empty when
// the lock was had.
wxString LockFailureText(const TUpdateLockFailure& failure);

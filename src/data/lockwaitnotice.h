// While the program waits for a lock that another program holds, the user sees that it
// waits and may give the wait up: a progress report with "Abbrechen" over the window,
// which keeps repainting meanwhile.
#pragma once

#include "updatelock.h"

#include <memory>

class CProgressReport;
class wxWindow;

class CLockWaitNotice {
public:
    // A lock let go within this shows nothing.
    static constexpr int ShowAfterMs = 300;

    // file: the file whose lock is waited for; parent (may be null) the window the
    // report stands over.
    CLockWaitNotice(const wxString& file, wxWindow* parent);
    ~CLockWaitNotice();
    CLockWaitNotice(const CLockWaitNotice&) = delete;
    CLockWaitNotice& operator=(const CLockWaitNotice&) = delete;

    // The poll for CUpdateLock; the notice must outlive the lock's wait.
    TLockWaitPoll Poll();

private:
    bool OnPoll(std::int64_t waitedMs, int waitMs);

    wxString m_LockPath;
    wxWindow* m_pParent;
    std::unique_ptr<CProgressReport> m_pReport;
};

// A lock on one file, held through a hidden lock file beside it (".~$<name>.lck")
// that holds the holder's name in UTF-16LE. The lock itself is an open-file-
// description lock on that file: it holds between processes and between two opens
// in one process, survives the holder reading its own lock file, and ends when the
// holder's process ends, so a crashed holder leaves a lock the next one takes.
#pragma once

#include <wx/filename.h>
#include <wx/string.h>

#include <memory>
#include <sys/types.h>
#include <ctime>

// The lock file itself.
class LockFileImpl {
public:
    enum { Created = 0, HeldByOther = 1, Failed = 2 };

    LockFileImpl() = default;
    ~LockFileImpl() { Close(); }
    LockFileImpl(const LockFileImpl&) = delete;
    LockFileImpl& operator=(const LockFileImpl&) = delete;

    // Takes the lock and writes owner into the file: Created; someone else holds it
    // (their text, when readable, in GetOtherOwner): HeldByOther; else Failed.
    int CreateLockFile(const wxString& lockPath, const wxString& owner);
    // The text in a lock file (at most its first 256 bytes); false when it cannot be read.
    static bool ReadLockOwner(const wxString& lockPath, wxString& owner);
    // The lock file still has a name and the lock path still names it.
    bool IsStillValid() const;
    bool IsOpen() const { return m_hFile >= 0; }
    // Releases the lock; the lock file goes with it.
    void Close();

    const wxString& GetPath() const { return m_Path; }
    const wxString& GetOwner() const { return m_Owner; }
    const wxString& GetOtherOwner() const { return m_OtherOwner; }

private:
    int m_hFile = -1;
    wxString m_Path;
    wxString m_Owner;
    wxString m_OtherOwner;
};

class CFileLock {
public:
    enum { LockHeld = 0, LockOther = 1, LockNone = 2 };
    enum { ValidOk = 0, ValidOther = 1, ValidChanged = 2, ValidError = 3 };

    CFileLock() = default;
    ~CFileLock() { Unlock(); }
    CFileLock(const CFileLock&) = delete;
    CFileLock& operator=(const CFileLock&) = delete;

    // ".~$" + the file's full name + ".lck", in the file's folder.
    static wxString GetLockPath(const wxString& file);

    // Locks the file for owner (the user's name when empty), releasing an earlier lock.
    bool Lock(const wxString& file, const wxString& owner);
    void Unlock();
    // The holder's text when another one holds the lock (this program's own when it does).
    wxString GetLockOwner() const;
    // Still held (taken again when it was lost and nobody took it meanwhile) and the
    // file unchanged since it was locked or last updated.
    bool Validate();
    // Remembers the file's state after this program has written it.
    void UpdateModificationTime();

    int GetLockState() const { return m_LockState; }
    int GetValidState() const { return m_ValidState; }
    const wxFileName& GetFile() const { return m_File; }

private:
    // What tells a change of the locked file: its modification time (to the
    // nanosecond where the file system keeps it), its inode and its size.
    struct TFileStamp {
        timespec m_Time{};
        ino_t m_Inode = 0;
        off_t m_Size = 0;
        bool operator==(const TFileStamp& o) const;
    };
    bool ReadStamp(TFileStamp& stamp) const;

    int m_LockState = LockNone;
    int m_ValidState = ValidError;
    std::unique_ptr<LockFileImpl> m_pImpl;
    wxFileName m_File;
    bool m_bTimeKnown = false;
    TFileStamp m_Stamp;
};

// The user's name as lock owner (the login name when the full name is not set).
wxString GetLockUserName();

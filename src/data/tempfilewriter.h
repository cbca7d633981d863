// Writes a file through a temporary file in the same folder. Commit replaces the
// target by renaming over it, so a reader sees either the old or the whole new file
// and a failure at any point leaves the old file as it was.
//
// A target that is a symbolic link stays one: the file it leads to is replaced, and
// the temporary file lies beside that file.
//
// The temporary file is named "<target's name>.XXXXXX.tmp" (six random letters or
// digits) and stays locked (flock) from its creation until it has its final name, so
// that the leftover of a killed program can be told from a file another program is
// still writing.
#pragma once

#include <wx/file.h>
#include <wx/string.h>
#include <wx/stream.h>

#include <cstddef>
#include <cstdio>
#include <functional>
#include <memory>

class CTempFileWriter {
public:
    // permissions: mode of the new file (e.g. 0600); -1 keeps the mode of an existing
    // target, or gives a new one 0666 less the umask.
    explicit CTempFileWriter(const wxString& path, int permissions = -1);
    ~CTempFileWriter();
    CTempFileWriter(const CTempFileWriter&) = delete;
    CTempFileWriter& operator=(const CTempFileWriter&) = delete;

    // The temporary file is open and nothing written so far failed.
    bool IsOk() const;
    // False when this write (errno then says why) or an earlier step failed.
    bool Write(const void* data, size_t size);
    // Appends the rest of fp; false (and the writer failed) on a read or write error.
    bool CopyFrom(FILE* fp);
    // For writers that take a stream (wxXmlDocument::Save); its errors count at Commit.
    wxOutputStream& GetStream();

    // Flushes the data to the disk and renames the temporary file over the target,
    // still locked. False (target untouched, temporary file removed, errno set) when
    // anything failed. Data written to the temporary file through another descriptor
    // must have been flushed by its writer before.
    bool Commit();
    // Removes the temporary file; also done by the destructor unless committed.
    void Discard();

    // The file replaced: the target, or where its link leads.
    const wxString& GetPath() const { return m_Path; }
    // The temporary file; empty once committed or discarded.
    const wxString& GetTempPath() const { return m_TempPath; }

private:
    wxString m_Path;
    wxString m_TempPath;
    wxFile m_File;
    std::unique_ptr<wxOutputStream> m_Stream;
    bool m_Failed = false;
};

// Whether fileName (a name without folder) is that of a temporary file of a writer
// whose target is named targetName.
bool IsTempFileNameOf(const wxString& fileName, const wxString& targetName);

// Whether fileName is that of a writer's temporary file; targetName (if given) gets
// the name of its target.
bool IsTempFileName(const wxString& fileName, wxString* targetName = nullptr);

// Removes the temporary files that writers of target left behind when they were
// killed: those beside it named as IsTempFileNameOf says, regular, not locked by a
// writer and last changed at least minAgeSeconds ago. Returns how many were removed.
int RemoveTempFileLeftovers(const wxString& target, int minAgeSeconds = 0);
// The same for a file made under a name of its own and then linked to path (a lock
// file): the leftovers beside path itself. Whatever lies at path is never followed.
int RemoveLeftoversBeside(const wxString& path, int minAgeSeconds = 0);
// The same for the files in folder whose names isLeftover accepts (IsTempFileName
// with a test of the target's name, or an earlier naming of temporary files).
int RemoveLeftoversNamed(const wxString& folder, const std::function<bool(const wxString&)>& isLeftover,
                         int minAgeSeconds = 0);

// Copies a regular file (opened without blocking, so that a FIFO or a folder is
// refused) through a temporary file; the copy takes the source's permissions.
// False, and nothing at to, when anything failed.
bool CopyRegularFile(const wxString& from, const wxString& to);

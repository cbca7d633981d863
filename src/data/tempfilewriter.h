// Writes a file through a temporary file in the same folder. Commit replaces the
// target by renaming over it, so a reader sees either the old or the whole new file
// and a failure at any point leaves the old file as it was.
//
// The temporary file is named "<target's name>.XXXXXX.tmp" (six random letters or
// digits) and stays locked (flock) while it is written, so that the leftover of a
// killed program can be told from a file another program is still writing.
#pragma once

#include <wx/file.h>
#include <wx/string.h>
#include <wx/wfstream.h>

#include <cstddef>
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
    // For writers that take a stream (wxXmlDocument::Save); its errors count at Commit.
    wxOutputStream& GetStream();

    // Flushes the data to the disk and renames the temporary file over the target.
    // False (target untouched, temporary file removed) when anything failed.
    bool Commit();
    // Removes the temporary file; also done by the destructor unless committed.
    void Discard();

    const wxString& GetPath() const { return m_Path; }

private:
    wxString m_Path;
    wxString m_TempPath;
    wxFile m_File;
    std::unique_ptr<wxFileOutputStream> m_Stream;
    bool m_Failed = false;
};

// Whether fileName (a name without folder) is that of a temporary file of a writer
// whose target is named targetName.
bool IsTempFileNameOf(const wxString& fileName, const wxString& targetName);

// Removes the temporary files that writers of target left behind when they were
// killed: those beside it named as IsTempFileNameOf says, regular, not locked by a
// writer and last changed at least minAgeSeconds ago. Returns how many were removed.
int RemoveTempFileLeftovers(const wxString& target, int minAgeSeconds = 0);

// Copies a regular file (opened without blocking, so that a FIFO or a folder is
// refused) through a temporary file; the copy takes the source's permissions.
// False, and nothing at to, when anything failed.
bool CopyRegularFile(const wxString& from, const wxString& to);

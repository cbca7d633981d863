// Writes a file through a temporary file in the same folder. Commit replaces the
// target by renaming over it, so a reader sees either the old or the whole new file
// and a failure at any point leaves the old file as it was.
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

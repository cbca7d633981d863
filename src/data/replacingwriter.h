// Writes a file under a temporary name beside it and renames it over the name: for our
// own small files (an index, the counter's time base), where a link at the name is
// never the user's way to put the file elsewhere. Day files and settings go through
// CTempFileWriter, which follows such a link.
#pragma once

#include <wx/string.h>

#include <string>

// A file written under a temporary name beside path and renamed over it: whatever lies
// at path (a link too) is replaced, never followed. Writes are buffered; the temporary
// file is locked while it is written, so that only a killed writer's is a leftover.
class TReplacingWriter {
public:
    // mode: of the new file; -1: 0666 less the umask.
    explicit TReplacingWriter(const wxString& path, int mode = -1);
    ~TReplacingWriter();
    TReplacingWriter(const TReplacingWriter&) = delete;
    TReplacingWriter& operator=(const TReplacingWriter&) = delete;
    bool IsOk() const { return m_Fd >= 0 && !m_Failed; }
    bool Write(const void* data, size_t size);
    // Syncs the data, renames it over path and syncs the folder; false (errno set, the
    // temporary file gone) when any step failed.
    bool Commit();

private:
    bool WriteOut(const char* data, size_t size);
    bool Flush();
    wxString m_Path, m_TempPath;
    int m_Fd = -1;
    bool m_Failed = false;
    std::string m_Buf;
};

// The protocol of the automatic read-out: "Autostarts.txt" in the data folder, one
// entry per run, the newest at the top, old entries cut at an entry boundary.
#pragma once

#include "datumuhrzeit.h"
#include "safetextfile.h"
#include "updatelock.h"

#include <wx/arrstr.h>
#include <wx/fontenc.h>
#include <wx/string.h>

#include <memory>
#include <vector>

class wxMBConv;

// Every entry begins with a line of this prefix; the cut looks for nothing else, so
// it finds entries written in any language.
extern const char* const AsProtocolHeaderPrefix;

// A customer whose read-out or export failed, with its messages in order.
struct TAsFailedKunde {
    wxString m_Name;      // display name (" " + "eigene Daten" for the own data)
    wxArrayString m_Msgs; // each possibly of several lines
};

// One run of the automatic read-out.
class TAsProtocolEntry {
public:
    // marker: "[-c]" when the customers came from the command line, else empty.
    TAsProtocolEntry(const TDatumUhrzeit& start, const wxString& marker) : m_Start(start), m_Marker(marker) {}

    void AddFailed(const wxString& name, const wxArrayString& msgs) { m_Failed.push_back({name, msgs}); }
    // A message about the whole run (one that stopped before any customer), written
    // under the header before the customers; the run then failed.
    void AddRunMsg(const wxString& msg) { m_RunMsgs.Add(msg); }
    size_t GetAnzFailed() const { return m_Failed.size(); }
    // A bad index asserts and gives an empty record.
    const TAsFailedKunde& GetFailed(size_t index) const;

    // The entry's lines, without line ends.
    wxArrayString GetLines() const;

    TDatumUhrzeit m_Start;
    wxString m_Marker;

private:
    wxArrayString m_RunMsgs;
    std::vector<TAsFailedKunde> m_Failed;
};

// The file as a buffer of lines, read and written in the system's encoding.
class CAsProtocolFile : public CSafeTextFile {
public:
    static constexpr size_t MaxLines = 1000;

    explicit CAsProtocolFile(const wxString& path, wxFontEncoding encoding = wxFONTENCODING_SYSTEM);
    ~CAsProtocolFile() override;

    // Reads the file when it exists; content the encoding cannot decode is read as
    // Latin-1, so no entry is lost. False when an existing file cannot be read.
    bool Read();
    // Keeps at most MaxLines lines, cutting before an entry header.
    void LimitLineCount();
    // Inserts the entry's lines at the top.
    void AddEntry(const TAsProtocolEntry& entry);
    // Every line with CR LF, through a temporary file that replaces the old one only
    // when complete.
    bool WriteFile();

    const wxString& GetPath() const { return m_Path; }
    // The system's error number of the last Read or WriteFile that failed, 0 when unknown.
    int GetErrno() const { return m_Errno; }

private:
    wxString m_Path;
    int m_Errno = 0;
    wxFontEncoding m_Encoding;
    std::unique_ptr<wxMBConv> m_Conv;
};

// Why "Autostarts.txt" could not be written.
struct TAsProtocolError {
    bool m_bRead = false; // an existing file could not be read (it is left alone)
    int m_Errno = 0;      // the system's reason, 0 when unknown
    wxString m_LockPath;    // set when its lock could not be had (CUpdateLock)
    wxString m_LockFailure; // why, naming the lock file (CUpdateLock::GetFailure)
    // "cannot be read: Permission denied", "cannot be written: File too large",
    // "cannot be written: its lock "…" cannot be used: it is a folder" (English, for
    // the error output).
    wxString Text() const;
};

// Adds the entry to "Autostarts.txt" of the data folder: read, cut, add, write, all
// under the file's lock (CUpdateLock, waiting at most lockWaitMs), so that runs at
// the same time keep every entry. An existing file that cannot be read is left alone
// (false). error (may be null) says why it failed.
bool WriteAsProtocolEntry(const wxString& dataDir, const TAsProtocolEntry& entry,
                          wxFontEncoding encoding = wxFONTENCODING_SYSTEM, TAsProtocolError* error = nullptr,
                          int lockWaitMs = CUpdateLock::DefaultWaitMs);

// Removes what programs killed while writing "Autostarts.txt" left beside it in the
// data folder: the automatic read-outs and the window write it, so the rules of the
// configuration folder hold (see RemoveCfgDirTempLeftovers). Returns how many were removed.
int RemoveAsProtocolTempLeftovers(const wxString& dataDir);

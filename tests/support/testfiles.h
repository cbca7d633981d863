// Temporary folders and small file helpers for tests.
#pragma once

#include <wx/string.h>
#include <string>
#include <vector>
#include <cstdint>
#include <initializer_list>
#include <sys/resource.h>

// A fresh folder under the system temp folder, removed with everything in it.
class TTempDir {
public:
    TTempDir();
    ~TTempDir();
    TTempDir(const TTempDir&) = delete;
    TTempDir& operator=(const TTempDir&) = delete;
    const wxString& Path() const { return m_Path; }
    // Path of a file or folder inside (name may contain '/').
    wxString File(const wxString& name) const;
private:
    wxString m_Path;
};

std::vector<uint8_t> ReadBytes(const wxString& path);
void WriteBytes(const wxString& path, const std::vector<uint8_t>& bytes);
// A file's bytes as a string (empty when it cannot be read, without a logged error),
// and a string written as a file's bytes.
std::string FileText(const wxString& path);
void WriteFileText(const wxString& path, const std::string& text);
// "0A 1b ff" -> bytes (blanks and newlines ignored).
std::vector<uint8_t> HexBytes(const std::string& hex);
// The bytes of several such texts in a row (a byte may not be split between two).
std::vector<uint8_t> HexBytes(std::initializer_list<const char*> parts);
// Path of a file under tests/ in the source tree (or the copy DABREL_TEST_DATA_DIR names).
wxString TestDataPath(const wxString& relative);

// Sets TZ (and tzset) for as long as it lives.
class TTimeZoneScope {
public:
    explicit TTimeZoneScope(const char* tz);
    ~TTimeZoneScope();
private:
    std::string m_Old;
    bool m_Had;
};

// Lowers the largest file this process may write for as long as it lives: a full
// disk that stops root too (writes past it fail with EFBIG).
class TFileSizeLimit {
public:
    explicit TFileSizeLimit(rlim_t bytes);
    ~TFileSizeLimit();
    TFileSizeLimit(const TFileSizeLimit&) = delete;
    TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;
private:
    rlimit m_Old;
    void (*m_OldHandler)(int);
};

/*
 * Provides test helpers: a uniquely named temporary folder removed recursively on destruction,
 * whole-file byte and text reading and writing, hex text to bytes, and test data paths. It also
 * has scopes that set TZ or the file size limit and restore the previous setting in their
 * destructors. UseMemoryTempDir points TMPDIR at /dev/shm when TMPDIR is unset or empty.
 */
#include "testfiles.h"
#include "memorytempdir.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/file.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <stdexcept>
#include <unistd.h>

#ifndef DABREL_SOURCE_DIR
#define DABREL_SOURCE_DIR "."
#endif

void UseMemoryTempDir()
{
    const char* set = std::getenv("TMPDIR");
    if ((!set || !*set) && ::access("/dev/shm", W_OK | X_OK) == 0 && wxDirExists("/dev/shm"))
        ::setenv("TMPDIR", "/dev/shm", 1);
}

TTempDir::TTempDir()
{
    wxString tmpl = wxFileName::GetTempDir() + "/dabrel-test-XXXXXX";
    std::string buf = tmpl.utf8_string();
    // mkdtemp replaces the six X's in place, hence the writable copy in buf.
    if (!mkdtemp(buf.data()))
        throw std::runtime_error("mkdtemp failed");
    m_Path = wxString::FromUTF8(buf);
}

TTempDir::~TTempDir()
{
    wxFileName::Rmdir(m_Path, wxPATH_RMDIR_RECURSIVE);
}

wxString TTempDir::File(const wxString& name) const
{
    return m_Path + "/" + name;
}

std::vector<uint8_t> ReadBytes(const wxString& path)
{
    wxFile f;
    std::vector<uint8_t> out;
    if (!f.Open(path))
        return out;
    out.resize(static_cast<size_t>(f.Length()));
    // A short read, like an unopenable file, yields an empty vector, indistinguishable from an
    // empty file.
    if (!out.empty() && f.Read(out.data(), out.size()) != static_cast<ssize_t>(out.size()))
        out.clear();
    return out;
}

void WriteBytes(const wxString& path, const std::vector<uint8_t>& bytes)
{
    wxFileName::Mkdir(wxFileName(path).GetPath(), 0777, wxPATH_MKDIR_FULL);
    wxFile f(path, wxFile::write);
    // ASSERT_* failures just return from this void function; the calling test keeps running unless
    // it checks for fatal failure.
    ASSERT_TRUE(f.IsOpened()) << path.utf8_string();
    if (!bytes.empty()) {
        ASSERT_EQ(f.Write(bytes.data(), bytes.size()), bytes.size());
    }
}

std::string FileText(const wxString& path)
{
    wxLogNull quiet;
    const std::vector<uint8_t> bytes = ReadBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

void WriteFileText(const wxString& path, const std::string& text)
{
    WriteBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

std::vector<uint8_t> HexBytes(const std::string& hex)
{
    std::vector<uint8_t> out;
    int hi = -1;
    for (char c : hex) {
        int v;
        if (c >= '0' && c <= '9') v = c - '0';
        else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
        else continue;
        // Non-hex characters are skipped and digits pair across them, so "0A 1b" and "0 A1 b" both
        // give 0x0A 0x1B; an odd final digit is dropped.
        if (hi < 0) hi = v;
        else { out.push_back(static_cast<uint8_t>(hi * 16 + v)); hi = -1; }
    }
    return out;
}

std::vector<uint8_t> HexBytes(std::initializer_list<const char*> parts)
{
    std::string hex;
    for (const char* p : parts)
        hex += std::string(p) + " ";
    return HexBytes(hex);
}

wxString TestDataPath(const wxString& relative)
{
    // A run as another user reads a copy it can enter (scripts/run-unprivileged.sh).
    const char* dir = std::getenv("DABREL_TEST_DATA_DIR");
    return (dir && *dir ? wxString::FromUTF8(dir) : wxString(DABREL_SOURCE_DIR) + "/tests") + "/" + relative;
}

TTimeZoneScope::TTimeZoneScope(const char* tz)
{
    const char* old = std::getenv("TZ");
    m_Had = old != nullptr;
    if (old) m_Old = old;
    setenv("TZ", tz, 1);
    // tzset makes the C library reread TZ at once, so local time conversions use the new zone.
    tzset();
}

TTimeZoneScope::~TTimeZoneScope()
{
    if (m_Had) setenv("TZ", m_Old.c_str(), 1);
    else unsetenv("TZ");
    tzset();
}

TFileSizeLimit::TFileSizeLimit(rlim_t bytes)
{
    getrlimit(RLIMIT_FSIZE, &m_Old);
    // SIGXFSZ is ignored so a write past the limit fails with EFBIG instead of killing the
    // process; only the soft limit is lowered.
    m_OldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = m_Old;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
}

TFileSizeLimit::~TFileSizeLimit()
{
    setrlimit(RLIMIT_FSIZE, &m_Old);
    std::signal(SIGXFSZ, m_OldHandler);
}

/*
 * Sets up the process once for fuzz inputs (wxWidgets started, asserts and logging silenced, a
 * UTF-8 character locale) and makes a private scratch folder that is removed at exit. The helpers
 * move each input's bytes through that folder: FuzzFreshDir clears a sub-folder for one input,
 * FuzzWriteFile and FuzzReadFile write and read its files, and FuzzSplit cuts one input into
 * parts. LLVMFuzzerInitialize must run before any of them, because g_Dir stays empty until then.
 */
#include "fuzzsupport.h"

#include <wx/debug.h>
#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/init.h>
#include <wx/log.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <unistd.h>

namespace {

// Empty until LLVMFuzzerInitialize has made the folder; RemoveDir checks this, so an exit before
// set-up removes nothing.
wxString g_Dir;

// Bad header units and sizes assert by design; an input must not stop on them.
void QuietAssertHandler(const wxString&, int, const wxString&, const wxString&, const wxString&) {}

void RemoveDir()
{
    if (!g_Dir.empty())
        wxFileName::Rmdir(g_Dir, wxPATH_RMDIR_RECURSIVE);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Static, so a repeated call returns at once and keeps the first folder instead of making
    // another.
    static std::unique_ptr<wxInitializer> init;
    if (init)
        return 0;
    init = std::make_unique<wxInitializer>();
    if (!init->IsOk()) {
        std::fprintf(stderr, "wxWidgets could not be initialised\n");
        std::exit(2);
    }
    wxSetAssertHandler(QuietAssertHandler);
    wxLog::EnableLogging(false);
    setlocale(LC_CTYPE, "C.UTF-8");

    // RAM-backed when there is one: every input is written as a file.
    const char* base = std::getenv("TMPDIR");
    wxString root = base && *base ? wxString(base) : wxString("/tmp");
    // /dev/shm is taken only when TMPDIR is unset or empty and that folder is writable; a set
    // TMPDIR always wins.
    if (!(base && *base) && wxDirExists("/dev/shm") && access("/dev/shm", W_OK) == 0)
        root = "/dev/shm";
    std::string pattern = (root + "/dabrel-fuzz-XXXXXX").utf8_string();
    // mkdtemp overwrites the six X in place, which is why the pattern is a mutable std::string; a
    // failure ends the process with code 2, as a failed wxWidgets start does.
    if (!mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        std::exit(2);
    }
    g_Dir = wxString::FromUTF8(pattern);
    std::atexit(RemoveDir);
    return 0;
}

const wxString& FuzzDir()
{
    return g_Dir;
}

wxString FuzzFreshDir(const wxString& name)
{
    const wxString dir = g_Dir + "/" + name;
    // Removing it first keeps files left by an earlier input under the same name out of this one.
    if (wxDirExists(dir))
        wxFileName::Rmdir(dir, wxPATH_RMDIR_RECURSIVE);
    wxFileName::Mkdir(dir, 0700, wxPATH_MKDIR_FULL);
    return dir;
}

wxString FuzzWriteFile(const wxString& path, const uint8_t* data, size_t size)
{
    wxFileName::Mkdir(wxFileName(path).GetPath(), 0700, wxPATH_MKDIR_FULL);
    wxFFile file(path, "wb");
    // An empty write is skipped since there is nothing to check; a failed open, short write or
    // failed close aborts, so no input runs on a partly written file.
    if (!file.IsOpened() || (size && file.Write(data, size) != size) || !file.Close()) {
        std::fprintf(stderr, "cannot write %s\n", static_cast<const char*>(path.utf8_str()));
        std::abort();
    }
    return path;
}

TFuzzBytes FuzzReadFile(const wxString& path)
{
    TFuzzBytes bytes;
    wxFFile file(path, "rb");
    // Returns empty both when the file cannot be opened and when the read falls short, so a caller
    // cannot tell these from an empty file.
    if (!file.IsOpened())
        return bytes;
    const wxFileOffset length = file.Length();
    bytes.resize(length > 0 ? size_t(length) : 0);
    if (!bytes.empty() && file.Read(bytes.data(), bytes.size()) != bytes.size())
        bytes.clear();
    return bytes;
}

std::vector<TFuzzBytes> FuzzSplit(const uint8_t* data, size_t size)
{
    static const char Sep[] = "#--\n";
    const size_t sepLen = sizeof(Sep) - 1;
    std::vector<TFuzzBytes> parts(1);
    size_t i = 0;
    while (i < size) {
        const bool lineStart = i == 0 || data[i - 1] == '\n';
        // Example: "a\n#--\nb" gives "a" and "b": the LF after "a" is dropped with the separator,
        // which is skipped, and "b" fills a new part. An input that starts with the separator
        // gives an empty first part; an empty input gives one empty part.
        if (lineStart && size - i >= sepLen && std::memcmp(data + i, Sep, sepLen) == 0) {
            // The LF before the separator belongs to it.
            if (!parts.back().empty() && parts.back().back() == '\n')
                parts.back().pop_back();
            parts.emplace_back();
            i += sepLen;
            continue;
        }
        parts.back().push_back(data[i++]);
    }
    return parts;
}

int FuzzPickDevType(uint8_t b)
{
    static const int Types[] = {16, 32, 48, 64, 80, 96, 112, 128, 132, 133, 135,
                                136, 137, 139, 140, 141, 142, 143, 144, 145, 146};
    // There are 21 codes, picked by remainder: b = 0 and b = 21 both give 16, and b = 20 gives
    // 146.
    return Types[b % (sizeof(Types) / sizeof(Types[0]))];
}

void FuzzFail(const char* what, const char* file, int line)
{
    std::fprintf(stderr, "fuzz check failed at %s:%d: %s\n", file, line, what);
    std::abort();
}

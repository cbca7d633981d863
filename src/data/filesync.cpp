#include "filesync.h"

#include <wx/filename.h>

#ifdef __WINDOWS__
#include <windows.h>
#include <io.h>
#else
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#endif

bool SyncAndCloseFile(wxFFile& file)
{
    if (!file.IsOpened())
        return false;
    bool ok = file.Flush();
#ifdef __WINDOWS__
    ok = ok && _commit(_fileno(file.fp())) == 0;
#else
    ok = ok && fsync(fileno(file.fp())) == 0;
#endif
    // Close reports what a flush could not (a full disk on network folders).
    return file.Close() && ok;
}

bool ReplaceFileDurably(const wxString& from, const wxString& to)
{
#ifdef __WINDOWS__
    return MoveFileExW(from.wc_str(), to.wc_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
#else
    if (std::rename(from.fn_str(), to.fn_str()) != 0)
        return false;
    const wxString folder = wxFileName(to).GetPath();
    // The rename has happened: a folder that cannot be opened or synced only makes the
    // new name less sure to survive a crash.
    const int fd = open(folder.empty() ? "." : static_cast<const char*>(folder.fn_str()), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
    return true;
#endif
}

bool ResolveLinkTarget(const wxString& path, wxString& target)
{
#ifdef __WINDOWS__
    target = path;
    return true;
#else
    // As the system counts (MAXSYMLINKS).
    constexpr int MaxHops = 40;
    std::string current(path.fn_str());
    for (int hop = 0; hop <= MaxHops; ++hop) {
        struct stat st;
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            target = wxString(current.c_str(), wxConvFile);
            return true;
        }
        if (hop == MaxHops)
            break;
        std::vector<char> buf(size_t(st.st_size > 0 ? st.st_size : 255) + 1);
        ssize_t n;
        // A link changed since the lstat may have grown.
        while ((n = ::readlink(current.c_str(), buf.data(), buf.size())) >= 0 && size_t(n) == buf.size())
            buf.resize(buf.size() * 2);
        if (n < 0)
            return false;
        const std::string next(buf.data(), size_t(n));
        if (next.empty() || next[0] != '/') {
            const size_t slash = current.rfind('/');
            current = (slash == std::string::npos ? std::string() : current.substr(0, slash + 1)) + next;
        } else {
            current = next;
        }
    }
    errno = ELOOP;
    return false;
#endif
}

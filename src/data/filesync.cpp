#include "filesync.h"

#include <wx/filename.h>

#ifdef __WINDOWS__
#include <windows.h>
#include <io.h>
#else
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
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
    const int fd = open(folder.empty() ? "." : static_cast<const char*>(folder.fn_str()), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return false;
    // Some file systems cannot sync folders; the rename itself has happened.
    const bool ok = fsync(fd) == 0 || errno == EINVAL;
    close(fd);
    return ok;
#endif
}

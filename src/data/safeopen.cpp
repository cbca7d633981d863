#include "safeopen.h"

#include <wx/filename.h>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

FILE* OpenRegularFileForReading(const wxString& path)
{
    const int fd = ::open(path.fn_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return nullptr;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        return nullptr;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    FILE* fp = ::fdopen(fd, "rb");
    if (!fp)
        ::close(fd);
    return fp;
}

bool ReadRegularFile(const wxString& path, std::string& bytes, size_t maxSize)
{
    bytes.clear();
    FILE* fp = OpenRegularFileForReading(path);
    if (!fp)
        return false;
    char chunk[64 * 1024];
    bool ok = true;
    for (;;) {
        const size_t n = std::fread(chunk, 1, sizeof chunk, fp);
        if (bytes.size() + n > maxSize) {
            ok = false;
            errno = EFBIG;
            break;
        }
        bytes.append(chunk, n);
        if (n < sizeof chunk) {
            if (std::ferror(fp)) {
                ok = false;
                errno = EIO;
            }
            break;
        }
    }
    std::fclose(fp);
    if (!ok)
        bytes.clear();
    return ok;
}

bool IsRegularFile(const wxString& path)
{
    struct stat st;
    return ::stat(path.fn_str(), &st) == 0 && S_ISREG(st.st_mode);
}

int CreateUniqueFile(const wxString& stem, const wxString& suffix, wxString& tmpPath)
{
    const std::string suffixBytes(suffix.fn_str());
    std::string pattern = std::string(stem.fn_str()) + ".XXXXXX" + suffixBytes;
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    const int fd = ::mkostemps(buf.data(), static_cast<int>(suffixBytes.size()), O_CLOEXEC);
    if (fd >= 0)
        tmpPath = wxString(buf.data(), wxConvFile);
    return fd;
}

int CreateTempFileBeside(const wxString& path, const wxString& suffix, wxString& tmpPath)
{
    wxFileName name(path);
    name.ClearExt();
    const int fd = CreateUniqueFile(name.GetFullPath(), suffix, tmpPath);
    if (fd < 0)
        return -1;
    mode_t mode;
    struct stat st;
    if (::stat(path.fn_str(), &st) == 0) {
        mode = st.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ::fchmod(fd, mode);
    return fd;
}

/*
 * Opens and reads files only when they are regular files, and creates uniquely named files.
 * ReadRegularFile opens through OpenRegularFileForReading and reads through ReadChunks.
 * CreateUniqueFile makes a new file from a stem, unique characters and a suffix.
 */
#include "safeopen.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

FILE* OpenRegularFileForReading(const wxString& path)
{
    // O_NONBLOCK keeps the open of a FIFO from hanging. It is cleared again once the file is known
    // to be regular, so reads wait as usual.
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

bool ReadChunks(FILE* fp, const std::function<bool(const char* data, size_t size)>& take)
{
    char chunk[64 * 1024];
    for (;;) {
        const size_t n = std::fread(chunk, 1, sizeof chunk, fp);
        if (n > 0 && !take(chunk, n))
            return false;
        // A short read means the end of the file or an error; ferror below tells them apart.
        if (n < sizeof chunk)
            break;
    }
    if (std::ferror(fp)) {
        errno = EIO;
        return false;
    }
    return true;
}

bool ReadRegularFile(const wxString& path, std::string& bytes, size_t maxSize)
{
    bytes.clear();
    FILE* fp = OpenRegularFileForReading(path);
    if (!fp)
        return false;
    const bool ok = ReadChunks(fp, [&](const char* data, size_t size) {
        // Reaching the limit stops the read, and the whole result is discarded.
        if (bytes.size() + size > maxSize) {
            errno = EFBIG;
            return false;
        }
        bytes.append(data, size);
        return true;
    });
    // errno is kept across fclose, so the caller sees EFBIG or the read error.
    const int err = errno;
    std::fclose(fp);
    errno = err;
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
    // The stem "idx" and the suffix ".tmp" give "idx.XXXXXX.tmp". mkostemps replaces the six X and
    // is told the suffix length, 4.
    std::string pattern = std::string(stem.fn_str()) + ".XXXXXX" + suffixBytes;
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    const int fd = ::mkostemps(buf.data(), static_cast<int>(suffixBytes.size()), O_CLOEXEC);
    if (fd >= 0)
        tmpPath = wxString(buf.data(), wxConvFile);
    return fd;
}

#include "unsavedindex.h"

#include "tempfilewriter.h"

#include <wx/filefn.h>
#include <wx/log.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char Magic[8] = {'D', 'U', 'N', 'I', 'D', 'X', '1', '\n'};
// Later hashes beyond this many are sorted in: what is held in memory stays small.
constexpr uint64_t MaxLater = 65536;

// Hashes per bucket of the sorted ones, about: a look-up reads one bucket.
constexpr uint64_t BucketSize = 32;
constexpr uint32_t MaxDirBits = 24;

struct TDiskHead {
    char m_Magic[8];
    TUnsavedIndexHead m_Head;
    uint64_t m_AnzSorted;
    uint64_t m_AnzLater;
    uint64_t m_DirBits;   // the directory has 2^bits + 1 entries, the filter 2^bits blocks
    uint64_t m_DirCheck;  // of the directory's and the filter's bytes
    uint64_t m_LaterSum;  // of the later hashes
    uint64_t m_Check;     // of the bytes above
};

// A filter block of 256 bits a bucket: a hash not in it is not in the file.
constexpr size_t FilterWords = 4;

uint64_t DirBytes(uint64_t bits)
{
    return ((uint64_t(1) << bits) + 1) * sizeof(uint32_t);
}

uint64_t FilterBytes(uint64_t bits)
{
    return (uint64_t(1) << bits) * FilterWords * sizeof(uint64_t);
}

// The directory and the filter, in front of the sorted hashes.
uint64_t MetaBytes(uint64_t bits)
{
    return DirBytes(bits) + FilterBytes(bits);
}

// Four bits of a block from the hash's lower half (the bucket is chosen by its upper).
template <typename TFn>
void ForFilterBits(uint64_t hash, TFn fn)
{
    for (int i = 0; i < 4; ++i) {
        const unsigned bit = unsigned(hash >> (8 * i)) & 255u;
        fn(bit >> 6, uint64_t(1) << (bit & 63));
    }
}

uint64_t BucketOf(uint64_t hash, uint64_t bits)
{
    return bits == 0 ? 0 : hash >> (64 - bits);
}

uint64_t CheckOf(const TDiskHead& d)
{
    return TUnsavedIndex::Hash(reinterpret_cast<const char*>(&d), offsetof(TDiskHead, m_Check));
}

// pread or pwrite until size bytes are through; false at an error or the file's end.
template <class TChar, class TIo>
bool Transfer(TIo io, int fd, TChar* p, size_t size, uint64_t at)
{
    while (size > 0) {
        const ssize_t n = io(fd, p, size, off_t(at));
        if (n <= 0)
            return false;
        p += n;
        size -= size_t(n);
        at += uint64_t(n);
    }
    return true;
}

bool ReadAll(int fd, void* data, size_t size, uint64_t at)
{
    return Transfer(::pread, fd, static_cast<char*>(data), size, at);
}

bool WriteAll(int fd, const void* data, size_t size, uint64_t at)
{
    return Transfer(::pwrite, fd, static_cast<const char*>(data), size, at);
}

uint64_t MetaCheck(const std::vector<uint32_t>& dir, const std::vector<uint64_t>& filter)
{
    return TUnsavedIndex::Hash(reinterpret_cast<const char*>(dir.data()), dir.size() * sizeof(uint32_t)) ^
           (TUnsavedIndex::Hash(reinterpret_cast<const char*>(filter.data()), filter.size() * sizeof(uint64_t)) * 3);
}

uint64_t SumOf(const std::vector<uint64_t>& hashes)
{
    uint64_t sum = 0;
    for (const uint64_t h : hashes)
        sum += h;
    return sum;
}

} // namespace

TUnsavedIndex::TUnsavedIndex(const wxString& path) : m_Path(path) {}

uint64_t TUnsavedIndex::SortedAt() const
{
    return sizeof(TDiskHead) + MetaBytes(m_DirBits);
}

TUnsavedIndex::~TUnsavedIndex()
{
    if (m_Fd >= 0)
        ::close(m_Fd);
}

uint64_t TUnsavedIndex::Hash(const char* data, size_t size)
{
    // FNV-1a, its bits then spread (the upper half alone tells hashes apart).
    uint64_t h = 0xcbf29ce484222325ull;
    for (size_t i = 0; i < size; ++i)
        h = (h ^ uint8_t(data[i])) * 0x100000001b3ull;
    h ^= h >> 30;
    h *= 0xbf58476d1ce4e5b9ull;
    h ^= h >> 27;
    h *= 0x94d049bb133111ebull;
    return h ^ (h >> 31);
}

bool TUnsavedIndex::Load()
{
    if (m_Fd >= 0)
        ::close(m_Fd);
    m_Fd = -1;
    m_Dir.clear();
    m_Filter.clear();
    m_Later.clear();
    m_AnzSorted = 0;
    m_DirBits = 0;
    m_Head = TUnsavedIndexHead();
    const int fd = ::open(m_Path.fn_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    TDiskHead d;
    struct stat st;
    const auto fail = [&] {
        ::close(fd);
        m_Dir.clear();
        m_Filter.clear();
        m_Later.clear();
        return false;
    };
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || !ReadAll(fd, &d, sizeof d, 0) ||
        std::memcmp(d.m_Magic, Magic, sizeof Magic) != 0 || d.m_Check != CheckOf(d) || d.m_DirBits > MaxDirBits ||
        d.m_AnzSorted > (uint64_t(1) << 40) || d.m_AnzLater > MaxLater ||
        uint64_t(st.st_size) < sizeof d + MetaBytes(d.m_DirBits) + (d.m_AnzSorted + d.m_AnzLater) * 8)
        return fail();
    // The directory of the sorted hashes' buckets and the later hashes: the sorted ones
    // stay in the file.
    m_Dir.resize(size_t((uint64_t(1) << d.m_DirBits) + 1));
    m_Filter.resize(size_t(FilterBytes(d.m_DirBits) / sizeof(uint64_t)));
    if (!ReadAll(fd, m_Dir.data(), DirBytes(d.m_DirBits), sizeof d) ||
        !ReadAll(fd, m_Filter.data(), FilterBytes(d.m_DirBits), sizeof d + DirBytes(d.m_DirBits)) ||
        MetaCheck(m_Dir, m_Filter) != d.m_DirCheck || m_Dir.back() != d.m_AnzSorted ||
        !std::is_sorted(m_Dir.begin(), m_Dir.end()))
        return fail();
    m_Later.resize(size_t(d.m_AnzLater));
    if (!m_Later.empty() &&
        !ReadAll(fd, m_Later.data(), m_Later.size() * 8, sizeof d + MetaBytes(d.m_DirBits) + d.m_AnzSorted * 8))
        return fail();
    if (SumOf(m_Later) != d.m_LaterSum)
        return fail();
    std::sort(m_Later.begin(), m_Later.end());
    m_Fd = fd;
    m_Head = d.m_Head;
    m_AnzSorted = d.m_AnzSorted;
    m_DirBits = d.m_DirBits;
    return true;
}

bool TUnsavedIndex::Holds(uint64_t hash) const
{
    if (std::binary_search(m_Later.begin(), m_Later.end(), hash))
        return true;
    if (m_Fd < 0 || m_Dir.empty())
        return false;
    const uint64_t bucket = BucketOf(hash, m_DirBits);
    const uint32_t from = m_Dir[size_t(bucket)], to = m_Dir[size_t(bucket) + 1];
    if (from >= to)
        return false;
    bool maybe = true;
    ForFilterBits(hash, [&](size_t word, uint64_t mask) {
        maybe = maybe && (m_Filter[size_t(bucket) * FilterWords + word] & mask) != 0;
    });
    if (!maybe)
        return false;
    m_Bucket.resize(to - from);
    return ReadAll(m_Fd, m_Bucket.data(), m_Bucket.size() * 8, SortedAt() + uint64_t(from) * 8) &&
           std::binary_search(m_Bucket.begin(), m_Bucket.end(), hash);
}

std::vector<uint64_t> TUnsavedIndex::AllHashes() const
{
    std::vector<uint64_t> all(static_cast<size_t>(m_AnzSorted));
    if (!all.empty() && (m_Fd < 0 || !ReadAll(m_Fd, all.data(), all.size() * 8, SortedAt())))
        all.clear();
    all.insert(all.end(), m_Later.begin(), m_Later.end());
    return all;
}

bool TUnsavedIndex::Store(std::vector<uint64_t> hashes, const TUnsavedIndexHead& head)
{
    std::sort(hashes.begin(), hashes.end());
    hashes.erase(std::unique(hashes.begin(), hashes.end()), hashes.end());
    uint64_t bits = 0;
    while (bits < MaxDirBits && (hashes.size() >> bits) > BucketSize)
        ++bits;
    std::vector<uint32_t> dir(size_t((uint64_t(1) << bits) + 1));
    for (size_t b = 0, i = 0; b < dir.size(); ++b) {
        while (i < hashes.size() && BucketOf(hashes[i], bits) < b)
            ++i;
        dir[b] = uint32_t(i);
    }
    dir.back() = uint32_t(hashes.size());
    std::vector<uint64_t> filter(size_t(FilterBytes(bits) / sizeof(uint64_t)));
    for (const uint64_t h : hashes)
        ForFilterBits(h, [&](size_t word, uint64_t mask) {
            filter[size_t(BucketOf(h, bits)) * FilterWords + word] |= mask;
        });
    TDiskHead d{};
    std::memcpy(d.m_Magic, Magic, sizeof Magic);
    d.m_Head = head;
    d.m_AnzSorted = hashes.size();
    d.m_DirBits = bits;
    d.m_DirCheck = MetaCheck(dir, filter);
    d.m_Check = CheckOf(d);
    bool ok;
    {
        wxLogNull quiet;
        CTempFileWriter writer(m_Path);
        ok = writer.Write(&d, sizeof d) && writer.Write(dir.data(), dir.size() * sizeof(uint32_t)) &&
             writer.Write(filter.data(), filter.size() * sizeof(uint64_t)) &&
             writer.Write(hashes.data(), hashes.size() * 8) && writer.Commit();
    }
    // Held as written, whether or not the file took it: this read-out goes on with it.
    if (m_Fd >= 0)
        ::close(m_Fd);
    m_Fd = ok ? ::open(m_Path.fn_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY) : -1;
    m_Head = head;
    m_Later.clear();
    if (m_Fd >= 0) {
        m_AnzSorted = hashes.size();
        m_DirBits = bits;
        m_Dir = std::move(dir);
        m_Filter = std::move(filter);
    } else {
        m_AnzSorted = 0;
        m_DirBits = 0;
        m_Dir.clear();
        m_Filter.clear();
        m_Later = std::move(hashes);
    }
    return ok;
}

bool TUnsavedIndex::WriteHead(int fd)
{
    TDiskHead d{};
    if (!ReadAll(fd, &d, sizeof d, 0))
        return false;
    d.m_Head = m_Head;
    d.m_Check = CheckOf(d);
    return WriteAll(fd, &d, sizeof d, 0);
}

bool TUnsavedIndex::StoreHead()
{
    const int fd = ::open(m_Path.fn_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    const bool ok = WriteHead(fd);
    ::close(fd);
    return ok;
}

bool TUnsavedIndex::Add(const std::vector<uint64_t>& hashes, const TUnsavedIndexHead& head)
{
    if (m_Fd < 0 || m_Later.size() + hashes.size() > MaxLater) {
        std::vector<uint64_t> all = AllHashes();
        all.insert(all.end(), hashes.begin(), hashes.end());
        return Store(std::move(all), head);
    }
    const int fd = ::open(m_Path.fn_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    TDiskHead d{};
    // The hashes first, behind those counted; the head that counts them last.
    bool ok = fd >= 0 && ReadAll(fd, &d, sizeof d, 0) && d.m_DirBits <= MaxDirBits &&
              WriteAll(fd, hashes.data(), hashes.size() * 8,
                       sizeof d + MetaBytes(d.m_DirBits) + (d.m_AnzSorted + d.m_AnzLater) * 8);
    if (ok) {
        d.m_Head = head;
        d.m_AnzLater += hashes.size();
        d.m_LaterSum += SumOf(hashes);
        d.m_Check = CheckOf(d);
        ok = WriteAll(fd, &d, sizeof d, 0);
    }
    if (fd >= 0)
        ::close(fd);
    m_Head = head;
    m_Later.insert(m_Later.end(), hashes.begin(), hashes.end());
    std::sort(m_Later.begin(), m_Later.end());
    return ok;
}

void TUnsavedIndex::Remove()
{
    wxLogNull quiet;
    if (wxFileExists(m_Path))
        wxRemoveFile(m_Path);
}

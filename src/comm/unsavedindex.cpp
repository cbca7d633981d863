#include "unsavedindex.h"

#include "replacingwriter.h"
#include "safeopen.h"

#include <wx/filename.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <memory>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The form of the file; an index of another form is built again from the kept file.
// Form 1 hashed the keys' texts and held its directory whole.
constexpr char Magic[8] = {'D', 'U', 'N', 'I', 'D', 'X', '2', '\n'};
// Later hashes beyond this many are sorted in: what is held in memory stays small.
constexpr uint64_t MaxLater = 65536;

// The look-ups' pages of the index file, and how much of it they hold at most.
constexpr uint64_t PageSize = 4096;
constexpr uint64_t MaxPageBytes = uint64_t(16) << 20;

// Hashes per bucket of the sorted ones, about: a look-up reads one bucket.
constexpr uint64_t BucketSize = 32;
constexpr uint32_t MaxDirBits = 24;
// A filter block of 256 bits a bucket: a hash not in it is not in the file.
constexpr size_t FilterWords = 4;

struct TDiskHead {
    char m_Magic[8];
    TUnsavedIndexHead m_Head;
    uint64_t m_AnzSorted;
    uint64_t m_AnzLater;
    uint64_t m_DirBits;   // 2^bits entries
    uint64_t m_LaterSum;  // of the later hashes
    uint64_t m_Check;     // of the bytes above
};

// A bucket's entry: its hashes [m_From, m_To) of the sorted ones.
struct TEntry {
    uint32_t m_From = 0, m_To = 0;
    uint64_t m_Filter[FilterWords] = {};
    uint64_t m_Sum = 0;    // the hash of the bucket's bytes
    uint64_t m_Check = 0;  // of the bucket's number and the bytes above
};

uint64_t EntriesBytes(uint64_t bits)
{
    return (uint64_t(1) << bits) * sizeof(TEntry);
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

uint64_t CheckOf(const TEntry& e, uint64_t bucket)
{
    return TUnsavedIndex::Hash(reinterpret_cast<const char*>(&e), offsetof(TEntry, m_Check)) ^ (bucket * 0x9e3779b97f4a7c15ull);
}

uint64_t HashOfHashes(const uint64_t* hashes, size_t n)
{
    return TUnsavedIndex::Hash(reinterpret_cast<const char*>(hashes), n * 8);
}

// pread or pwrite until size bytes are through; false at an error or the file's end.
template <class TChar, class TIo>
bool Transfer(TIo io, int fd, TChar* p, size_t size, uint64_t at)
{
    while (size > 0) {
        const ssize_t n = io(fd, p, size, off_t(at));
        if (n < 0 && errno == EINTR)
            continue;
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
    return sizeof(TDiskHead) + EntriesBytes(m_DirBits);
}

TUnsavedIndex::~TUnsavedIndex()
{
    if (m_Fd >= 0)
        ::close(m_Fd);
}

uint64_t TUnsavedIndex::Mix(uint64_t h)
{
    h ^= h >> 30;
    h *= 0xbf58476d1ce4e5b9ull;
    h ^= h >> 27;
    h *= 0x94d049bb133111ebull;
    return h ^ (h >> 31);
}

uint64_t TUnsavedIndex::Hash(const char* data, size_t size)
{
    // FNV-1a, its bits then spread (the upper half alone tells hashes apart).
    uint64_t h = FnvStart;
    for (size_t i = 0; i < size; ++i)
        h = (h ^ uint8_t(data[i])) * FnvPrime;
    return Mix(h);
}

bool TUnsavedIndex::Load()
{
    if (m_Fd >= 0)
        ::close(m_Fd);
    m_Fd = -1;
    DropPages();
    m_Later.clear();
    m_AnzSorted = 0;
    m_DirBits = 0;
    m_Damaged = false;
    m_Head = TUnsavedIndexHead();
    const int fd = ::open(m_Path.fn_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    TDiskHead d;
    struct stat st;
    const auto fail = [&] {
        ::close(fd);
        m_Later.clear();
        return false;
    };
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || !ReadAll(fd, &d, sizeof d, 0) ||
        std::memcmp(d.m_Magic, Magic, sizeof Magic) != 0 || d.m_Check != CheckOf(d) || d.m_DirBits > MaxDirBits ||
        d.m_AnzSorted >= (uint64_t(1) << 32) || d.m_AnzLater > MaxLater ||
        uint64_t(st.st_size) < sizeof d + EntriesBytes(d.m_DirBits) + (d.m_AnzSorted + d.m_AnzLater) * 8)
        return fail();
    // The later hashes are held; the sorted ones and their entries stay in the file.
    m_Later.resize(size_t(d.m_AnzLater));
    if (!m_Later.empty() &&
        !ReadAll(fd, m_Later.data(), m_Later.size() * 8, sizeof d + EntriesBytes(d.m_DirBits) + d.m_AnzSorted * 8))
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

void TUnsavedIndex::DropPages() const
{
    m_Pages.clear();
    m_PageBytes = 0;
    m_PagedSize = 0;
    m_EntryChecked.clear();
    m_BucketChecked.clear();
}

bool TUnsavedIndex::ReadCached(void* data, size_t size, uint64_t at) const
{
    if (size == 0)
        return true;
    if (m_Pages.empty()) {
        struct stat st;
        if (::fstat(m_Fd, &st) != 0)
            return false;
        m_PagedSize = uint64_t(st.st_size);
        m_Pages.resize(size_t((m_PagedSize + PageSize - 1) / PageSize));
    }
    if (at > m_PagedSize || size > m_PagedSize - at)
        return false;
    const uint64_t first = at / PageSize, last = (at + size - 1) / PageSize;
    if (first == last && m_Pages[first]) {
        std::memcpy(data, m_Pages[first].get() + (at - first * PageSize), size);
        return true;
    }
    bool held = true;
    for (uint64_t p = first; p <= last; ++p)
        held = held && m_Pages[p];
    if (!held) {
        // Entries and buckets are never written in place: their checks stay taken.
        if (m_PageBytes > MaxPageBytes) {
            for (auto& page : m_Pages)
                page.reset();
            m_PageBytes = 0;
        }
        // The pages in one read, the last one as far as the file goes.
        const uint64_t from = first * PageSize, to = std::min((last + 1) * PageSize, m_PagedSize);
        std::unique_ptr<char[]> bytes(new char[size_t(to - from)]);
        if (!ReadAll(m_Fd, bytes.get(), size_t(to - from), from))
            return false;
        for (uint64_t p = first; p <= last; ++p) {
            if (m_Pages[p])
                continue;
            m_Pages[p].reset(new char[PageSize]);
            const uint64_t pageAt = p * PageSize;
            std::memcpy(m_Pages[p].get(), bytes.get() + (pageAt - from), size_t(std::min(PageSize, to - pageAt)));
            m_PageBytes += PageSize;
        }
    }
    char* out = static_cast<char*>(data);
    for (uint64_t p = first; p <= last; ++p) {
        const uint64_t pageAt = p * PageSize;
        const uint64_t a = std::max(at, pageAt), b = std::min(at + size, pageAt + PageSize);
        std::memcpy(out + (a - at), m_Pages[p].get() + (a - pageAt), size_t(b - a));
    }
    return true;
}

bool TUnsavedIndex::Holds(uint64_t hash) const
{
    if (std::binary_search(m_Later.begin(), m_Later.end(), hash))
        return true;
    if (m_Fd < 0 || m_AnzSorted == 0 || m_Damaged)
        return false;
    const uint64_t bucket = BucketOf(hash, m_DirBits);
    TEntry e;
    // An entry's and a bucket's checks are taken once: their pages stay as read.
    if (m_EntryChecked.empty()) {
        m_EntryChecked.assign(size_t(1) << m_DirBits, false);
        m_BucketChecked.assign(size_t(1) << m_DirBits, false);
    }
    if (!ReadCached(&e, sizeof e, sizeof(TDiskHead) + bucket * sizeof e) ||
        (!m_EntryChecked[bucket] && e.m_Check != CheckOf(e, bucket)) || e.m_From > e.m_To || e.m_To > m_AnzSorted) {
        m_Damaged = true;
        return false;
    }
    m_EntryChecked[bucket] = true;
    bool maybe = e.m_From < e.m_To;
    ForFilterBits(hash, [&](size_t word, uint64_t mask) { maybe = maybe && (e.m_Filter[word] & mask) != 0; });
    if (!maybe)
        return false;
    m_Bucket.resize(e.m_To - e.m_From);
    if (!ReadCached(m_Bucket.data(), m_Bucket.size() * 8, SortedAt() + uint64_t(e.m_From) * 8) ||
        (!m_BucketChecked[bucket] && HashOfHashes(m_Bucket.data(), m_Bucket.size()) != e.m_Sum)) {
        m_Damaged = true;
        return false;
    }
    m_BucketChecked[bucket] = true;
    return std::binary_search(m_Bucket.begin(), m_Bucket.end(), hash);
}

bool TUnsavedIndex::AllHashes(std::vector<uint64_t>& all) const
{
    all.assign(size_t(m_AnzSorted), 0);
    if (!all.empty() && (m_Fd < 0 || !ReadAll(m_Fd, all.data(), all.size() * 8, SortedAt())))
        return false;
    // Every bucket as its entry says.
    std::vector<TEntry> entries(size_t(uint64_t(1) << m_DirBits));
    if (!all.empty() && !ReadAll(m_Fd, entries.data(), entries.size() * sizeof(TEntry), sizeof(TDiskHead)))
        return false;
    uint32_t at = 0;
    for (size_t b = 0; b < entries.size() && !all.empty(); ++b) {
        const TEntry& e = entries[b];
        if (e.m_Check != CheckOf(e, b) || e.m_From != at || e.m_To < e.m_From || e.m_To > all.size() ||
            HashOfHashes(all.data() + e.m_From, e.m_To - e.m_From) != e.m_Sum)
            return false;
        at = e.m_To;
    }
    if (at != all.size())
        return false;
    all.insert(all.end(), m_Later.begin(), m_Later.end());
    return true;
}

bool TUnsavedIndex::Store(std::vector<uint64_t> hashes, const TUnsavedIndexHead& head)
{
    std::sort(hashes.begin(), hashes.end());
    hashes.erase(std::unique(hashes.begin(), hashes.end()), hashes.end());
    uint64_t bits = 0;
    while (bits < MaxDirBits && (hashes.size() >> bits) > BucketSize)
        ++bits;
    TDiskHead d{};
    std::memcpy(d.m_Magic, Magic, sizeof Magic);
    d.m_Head = head;
    d.m_AnzSorted = hashes.size();
    d.m_DirBits = bits;
    d.m_Check = CheckOf(d);
    bool ok;
    int storeErr;
    {
        TReplacingWriter writer(m_Path);
        ok = writer.Write(&d, sizeof d);
        for (uint64_t b = 0, i = 0; ok && b < (uint64_t(1) << bits); ++b) {
            TEntry e;
            e.m_From = uint32_t(i);
            while (i < hashes.size() && BucketOf(hashes[i], bits) == b) {
                ForFilterBits(hashes[i], [&](size_t word, uint64_t mask) { e.m_Filter[word] |= mask; });
                ++i;
            }
            e.m_To = uint32_t(i);
            e.m_Sum = HashOfHashes(hashes.data() + e.m_From, e.m_To - e.m_From);
            e.m_Check = CheckOf(e, b);
            ok = writer.Write(&e, sizeof e);
        }
        ok = ok && writer.Write(hashes.data(), hashes.size() * 8) && writer.Commit();
        storeErr = ok ? 0 : errno ? errno : EIO;
    }
    // Held as written, whether or not the file took it: this read-out goes on with it.
    if (m_Fd >= 0)
        ::close(m_Fd);
    DropPages();
    m_Fd = ok ? ::open(m_Path.fn_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY) : -1;
    m_Head = head;
    m_Later.clear();
    m_Damaged = false;
    if (m_Fd >= 0) {
        m_AnzSorted = hashes.size();
        m_DirBits = bits;
    } else {
        m_AnzSorted = 0;
        m_DirBits = 0;
        m_Later = std::move(hashes);
    }
    errno = storeErr;
    return ok;
}

bool TUnsavedIndex::WriteHead(int fd)
{
    TDiskHead d{};
    if (!ReadAll(fd, &d, sizeof d, 0) || std::memcmp(d.m_Magic, Magic, sizeof Magic) != 0 || d.m_Check != CheckOf(d))
        return false;
    d.m_Head = m_Head;
    d.m_Check = CheckOf(d);
    return WriteAll(fd, &d, sizeof d, 0);
}

bool TUnsavedIndex::StoreHead()
{
    DropPages();
    if (m_Fd < 0)
        return Store(m_Later, m_Head);
    const int fd = ::open(m_Path.fn_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    const bool ok = WriteHead(fd);
    const int headErr = ok ? 0 : errno ? errno : EIO;
    ::close(fd);
    errno = headErr;
    return ok;
}

bool TUnsavedIndex::Add(const std::vector<uint64_t>& hashes, const TUnsavedIndexHead& head)
{
    if (m_Fd < 0 || m_Later.size() + hashes.size() > MaxLater) {
        std::vector<uint64_t> all;
        if (m_Fd >= 0 && !AllHashes(all)) {
            // Damaged: the caller builds it again from the file.
            m_Damaged = true;
            return false;
        }
        if (m_Fd < 0)
            all = m_Later;
        all.insert(all.end(), hashes.begin(), hashes.end());
        return Store(std::move(all), head);
    }
    DropPages();
    const int fd = ::open(m_Path.fn_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    TDiskHead d{};
    // The hashes first, behind those counted; the head that counts them last.
    bool ok = fd >= 0 && ReadAll(fd, &d, sizeof d, 0) && std::memcmp(d.m_Magic, Magic, sizeof Magic) == 0 &&
              d.m_Check == CheckOf(d) && d.m_DirBits <= MaxDirBits &&
              WriteAll(fd, hashes.data(), hashes.size() * 8,
                       sizeof d + EntriesBytes(d.m_DirBits) + (d.m_AnzSorted + d.m_AnzLater) * 8);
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
    ::unlink(m_Path.fn_str());
    if (m_Fd >= 0)
        ::close(m_Fd);
    m_Fd = -1;
    DropPages();
}

// What a read-out needs to know of "Ungespeichert.csv" without reading it: the hashes of
// its records' keys, its last header line, the form of its numbers and the length and
// time of its last commit. Kept beside it in ".Ungespeichert.csv.idx"; a cache only:
// where it does not match the file (lost, damaged, the file edited) it is built again
// from the file.
//
// The index file: a head (with its own check), an entry per bucket of the sorted hashes
// (about 32 a bucket, chosen by their first bits: where the bucket lies, a filter of
// what it cannot hold, the sum of its hashes, the entry's own check), the hashes sorted,
// then the hashes of later commits in their order. Opening reads the head and the later
// hashes; a look-up reads its bucket's entry and, when the filter lets it pass, the
// bucket. Whatever part is found damaged says so (Damaged): the caller builds it again.
#pragma once

#include <wx/string.h>

#include <cstdint>
#include <string>
#include <memory>
#include <vector>

struct TUnsavedIndexHead {
    uint64_t m_Dev = 0, m_Ino = 0;    // the file indexed
    uint64_t m_Length = 0;            // committed, at the last commit's end
    int64_t m_MtimeSec = 0, m_MtimeNsec = 0;
    uint64_t m_Pending = 0;           // an append begun, up to this length; m_Length when none
    uint64_t m_BeginCheck = 0;        // hash of the file's first bytes, up to 4096
    uint64_t m_EndCheck = 0;          // hash of the committed part's last bytes, up to 4096
    uint64_t m_HeaderHash = 0;        // of the last header line; 0 when none
    char m_Form[8] = {};              // the decimal separator of the file's numbers; empty: none seen
};

class TUnsavedIndex {
public:
    explicit TUnsavedIndex(const wxString& path);
    ~TUnsavedIndex();
    TUnsavedIndex(const TUnsavedIndex&) = delete;
    TUnsavedIndex& operator=(const TUnsavedIndex&) = delete;

    // Reads the index file's head and later hashes; false (and nothing held) when it is
    // missing, not a regular file, of an older form or damaged.
    bool Load();
    // False also when the part of the index read for it is damaged: Damaged says so.
    bool Holds(uint64_t hash) const;
    bool Damaged() const { return m_Damaged; }
    TUnsavedIndexHead& Head() { return m_Head; }
    const TUnsavedIndexHead& Head() const { return m_Head; }

    // Writes a new index file of these hashes (any order, repeats allowed) and head;
    // false with errno set when the file did not take it.
    bool Store(std::vector<uint64_t> hashes, const TUnsavedIndexHead& head);
    // Writes the head only (an append begins or was undone); false with errno set.
    bool StoreHead();
    const wxString& GetPath() const { return m_Path; }
    // Adds hashes of a commit with its head; a large tail of them is sorted in.
    bool Add(const std::vector<uint64_t>& hashes, const TUnsavedIndexHead& head);
    // Removes the index file.
    void Remove();

    // The hash of any text; Mix spreads the bits of a running FNV-1a state.
    static uint64_t Hash(const char* data, size_t size);
    static uint64_t Hash(const std::string& text) { return Hash(text.data(), text.size()); }
    static constexpr uint64_t FnvStart = 0xcbf29ce484222325ull;
    static constexpr uint64_t FnvPrime = 0x100000001b3ull;
    static uint64_t Mix(uint64_t h);

private:
    // Reads from the pages of the file kept for look-ups, reading those not yet held
    // in one go: a read-out of years looks up millions of records, a page of entries
    // and hashes serves many of them.
    bool ReadCached(void* data, size_t size, uint64_t at) const;
    void DropPages() const;
    bool WriteHead(int fd);
    bool AllHashes(std::vector<uint64_t>& all) const;
    uint64_t SortedAt() const;  // where the sorted hashes begin in the file

    wxString m_Path;
    int m_Fd = -1;                     // open for the look-ups
    TUnsavedIndexHead m_Head;
    uint64_t m_AnzSorted = 0;
    uint64_t m_DirBits = 0;
    std::vector<uint64_t> m_Later;      // sorted in memory
    mutable bool m_Damaged = false;
    mutable std::vector<uint64_t> m_Bucket;  // the bucket last read
    mutable std::vector<std::unique_ptr<char[]>> m_Pages;  // by number, once the file's size is known
    mutable uint64_t m_PagedSize = 0;
    mutable uint64_t m_PageBytes = 0;
    mutable std::vector<bool> m_EntryChecked, m_BucketChecked;  // by bucket, while its pages are held
};

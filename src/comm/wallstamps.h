// Stamps as wall-clock milliseconds: the date and time as the logger's clock wrote
// them, without a time zone, in 8 bytes rather than 28. The read-out of a card of
// years holds millions of stamps at once.
#pragma once

#include "datumuhrzeit.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Milliseconds since 1.3.0 of the proleptic Gregorian calendar; any year. Ordered as
// the stamps are; one-to-one for valid stamps.
int64_t WallMs(const TDatumUhrzeit& t);
// The valid stamp of ms (the inverse of WallMs).
TDatumUhrzeit FromWallMs(int64_t ms);

// The stamps of the valid records of a read-out's data files, one file after the other.
class TFileStamps {
public:
    TFileStamps() = default;
    TFileStamps(const TFileStamps&) = delete;
    TFileStamps& operator=(const TFileStamps&) = delete;
    TFileStamps(TFileStamps&&) = default;
    TFileStamps& operator=(TFileStamps&&) = default;

    // The next file's stamps; the invalid ones are left out.
    void AddFile(const std::vector<TDatumUhrzeit>& stamps);
    size_t AnzFiles() const { return m_Begin.size() - 1; }
    // The stamps of file f: [Begin(f), End(f)).
    const int64_t* Begin(size_t f) const { return m_Wall.data() + m_Begin[f]; }
    const int64_t* End(size_t f) const { return m_Wall.data() + m_Begin[f + 1]; }
    size_t AnzStamps(size_t f) const { return m_Begin[f + 1] - m_Begin[f]; }
    // The stamps of every file, one after the other.
    const std::vector<int64_t>& All() const { return m_Wall; }
    // The files in the order given (indices into these); frees these.
    TFileStamps Reordered(const std::vector<size_t>& order) &&;

private:
    std::vector<int64_t> m_Wall;
    std::vector<size_t> m_Begin{0};
};

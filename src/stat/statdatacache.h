// The statistics cache of one customer and one year: the file "stat<year>.lgs" in the
// customer's folder "stat" with one entry for the year, one per month and one per day.
//
// File (little-endian, no gaps): "QV_DABREL_LGS_FILE", u16 version 1, "Y>>>", year
// entries, '<', "M>>>", month entries, '<', "D>>>", day entries, '<'.
//   year entry:  'Y' header(14) graphs
//   month entry: 'M' u8 month header(14) graphs
//   day entry:   'D' u8 month u8 day header(12) graphs
//   header: u16 u8 u8 newest file date (y, m, d), u16 u8 u8 date of its modification
//           time, i32 milliseconds of that day, u16 file span (year and month only)
//   graphs: u8 devices, per device u8 records, per record u8 value index, u8 unit
//           code, i32 start, i32 end
#pragma once

#include "statcachezeitp.h"

#include <wx/filename.h>
#include <wx/string.h>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// Sequential little-endian reads from a byte buffer; a read past its end fails and
// leaves the value 0.
class TStatCacheReader {
public:
    TStatCacheReader(const uint8_t* data, size_t size) : m_pData(data), m_Size(data ? size : 0) {}
    bool U8(int& value);
    bool U16(int& value);
    bool I32(int32_t& value);
    // The next bytes equal text (without its terminator).
    bool Expect(const char* text, size_t len);
    size_t GetPos() const { return m_Pos; }

private:
    const uint8_t* m_pData;
    size_t m_Size;
    size_t m_Pos = 0;
};

// Entry header; the span only with withSpan (year and month entries), else 0.
bool ReadStatCacheHeader(TStatCacheReader& in, TStatCacheZeitp& entry, bool withSpan);
void WriteStatCacheHeader(std::vector<uint8_t>& out, const TStatCacheZeitp& entry, bool withSpan);
// The records. Unit codes of 67 and above (display forms) read as 0. False when the
// data end early or a device's value indexes do not ascend.
bool ReadStatCacheGraphs(TStatCacheReader& in, TStatCacheZeitp& entry);
void WriteStatCacheGraphs(std::vector<uint8_t>& out, const TStatCacheZeitp& entry);

class CStatCacheData {
public:
    static const char Magic[18];
    static constexpr int Version = 1;

    // The cache files lie in folder (<customer folder>/"stat"); no year loaded.
    explicit CStatCacheData(const wxString& folder);
    CStatCacheData(const CStatCacheData&) = delete;
    CStatCacheData& operator=(const CStatCacheData&) = delete;

    // Makes this the cache of the year, read from its file when that is usable. A
    // missing, foreign or newer file leaves it empty with the changed mark as it was;
    // a damaged one leaves it empty and unchanged.
    void Load(int year);
    // Writes every entry to the year's file through a temporary file; true on success.
    // A failure leaves the old file and the changed mark.
    bool Save();
    // Deletes the entries; year, file name and changed mark stay.
    void Clear();

    int GetYear() const { return m_Year; }
    const wxFileName& GetFilename() const { return m_Filename; }
    bool IsChanged() const { return m_bChanged; }
    void SetChanged() { m_bChanged = true; }

    // The slot of a time point's entry: kinds 0 and 1 the day, 2 the month, 3 the
    // year of the date. Another kind or a date outside the table asserts and gives null.
    std::unique_ptr<TStatCacheZeitp>* GetSlot(int kind, const TDatum& datum);

    // The file's bytes for the entries held.
    std::vector<uint8_t> Encode() const;
    enum { DecodeOk, DecodeForeign, DecodeDamaged };
    // Replaces the entries by those of the file's bytes (for the loaded year). Foreign
    // (magic, version) and damaged bytes leave no entry.
    int Decode(const uint8_t* data, size_t size);

private:
    void SaveTage(std::vector<uint8_t>& out) const;
    bool DecodeSections(TStatCacheReader& in);

    std::unique_ptr<TStatCacheZeitp> m_Jahr;
    std::array<std::unique_ptr<TStatCacheZeitp>, 12> m_Monat;
    std::array<std::array<std::unique_ptr<TStatCacheZeitp>, 31>, 12> m_Tag;
    wxFileName m_Filename;
    int m_Year = -1;
    bool m_bChanged = false;
};

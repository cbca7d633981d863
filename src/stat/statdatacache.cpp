/*
 * Holds the statistics cache of one year in memory and converts it to and from the byte layout set
 * out in the header. Load picks the year's file name, reads the file and hands its bytes to
 * Decode. Decode checks magic and version, then DecodeSections fills the year slot, the 12 month
 * slots and the 12×31 day slots. Encode and SaveTage write the same sections in the same order,
 * and Save puts the result on disk through a temporary file. TStatCacheReader carries the read
 * position through the Read helpers, so their calls must follow the layout byte by byte. Callers
 * set m_bChanged through SetChanged; Load and Save clear it.
 */
#include "statdatacache.h"

#include "safeopen.h"
#include "tempfilewriter.h"
#include "statzeitp.h"

#include <wx/debug.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/log.h>
#include <cstring>
#include <string>

namespace {

// Unit codes a log file can hold; the display forms above them are not kept.
constexpr int AnzCacheEinheiten = 67;

const char SectionJahr[] = "Y>>>";
const char SectionMonat[] = "M>>>";
const char SectionTag[] = "D>>>";
// Each section marker is four bytes; SectionEnd is the single byte that closes a section and stops
// each loop in DecodeSections.
constexpr size_t SectionLen = 4;
constexpr int SectionEnd = '<';

void Put8(std::vector<uint8_t>& out, int v)
{
    out.push_back(static_cast<uint8_t>(v));
}

void Put16(std::vector<uint8_t>& out, int v)
{
    // Low byte first: 0x1234 gives 0x34, then 0x12. Only the low 16 bits of v are kept.
    Put8(out, v & 0xFF);
    Put8(out, v >> 8 & 0xFF);
}

void Put32(std::vector<uint8_t>& out, int32_t v)
{
    // Going through uint32_t keeps the shifts defined for negative values: -1 gives four 0xFF
    // bytes, which I32 reads back as -1.
    const auto u = static_cast<uint32_t>(v);
    Put16(out, static_cast<int>(u & 0xFFFF));
    Put16(out, static_cast<int>(u >> 16));
}

void PutText(std::vector<uint8_t>& out, const char* text, size_t len)
{
    out.insert(out.end(), text, text + len);
}

// A count or index that the format keeps in one byte.
void PutByte(std::vector<uint8_t>& out, size_t v)
{
    wxASSERT_MSG(v <= 0xFF, "value does not fit into its byte");
    Put8(out, static_cast<int>(v));
}

} // namespace

bool TStatCacheReader::U8(int& value)
{
    value = 0;
    // m_Pos never passes m_Size, so the subtraction cannot wrap; on a short buffer the value stays
    // 0 and the position does not move.
    if (m_Size - m_Pos < 1)
        return false;
    value = m_pData[m_Pos++];
    return true;
}

bool TStatCacheReader::U16(int& value)
{
    value = 0;
    if (m_Size - m_Pos < 2)
        return false;
    // Little-endian: bytes 0x34 0x12 give 0x1234.
    value = m_pData[m_Pos] | m_pData[m_Pos + 1] << 8;
    m_Pos += 2;
    return true;
}

bool TStatCacheReader::I32(int32_t& value)
{
    value = 0;
    if (m_Size - m_Pos < 4)
        return false;
    uint32_t u = 0;
    // Starts at the highest byte so each shift moves the earlier ones up: bytes 04 03 02 01 give
    // 0x01020304.
    for (int i = 3; i >= 0; --i)
        u = u << 8 | m_pData[m_Pos + i];
    value = static_cast<int32_t>(u);
    m_Pos += 4;
    return true;
}

bool TStatCacheReader::Expect(const char* text, size_t len)
{
    // Compares raw bytes, so text needs no terminator; on a mismatch the position stays where it
    // was.
    if (m_Size - m_Pos < len || std::memcmp(m_pData + m_Pos, text, len) != 0)
        return false;
    m_Pos += len;
    return true;
}

bool ReadStatCacheHeader(TStatCacheReader& in, TStatCacheZeitp& entry, bool withSpan)
{
    int jahr, monat, tag, zJahr, zMonat, zTag;
    int32_t ms;
    if (!in.U16(jahr) || !in.U8(monat) || !in.U8(tag) || !in.U16(zJahr) || !in.U8(zMonat) || !in.U8(zTag)
        || !in.I32(ms))
        return false;
    int span = 0;
    // Day entries have no span field and keep span 0.
    if (withSpan && !in.U16(span))
        return false;
    entry.m_NewestDatum = TDatum(tag, monat, jahr);
    // ms counts milliseconds since midnight: 3723004 splits into 1 h, 2 min, 3 s and 4 ms.
    entry.m_NewestZeit = TDatumUhrzeit(TDatum(zTag, zMonat, zJahr),
                                       TUhrzeit(ms / 3600000, ms / 60000 % 60, ms / 1000 % 60, ms % 1000));
    entry.m_FileSpan = span;
    return true;
}

void WriteStatCacheHeader(std::vector<uint8_t>& out, const TStatCacheZeitp& entry, bool withSpan)
{
    Put16(out, entry.m_NewestDatum.m_Jahr);
    Put8(out, entry.m_NewestDatum.m_Monat);
    Put8(out, entry.m_NewestDatum.m_Tag);
    Put16(out, entry.m_NewestZeit.m_Jahr);
    Put8(out, entry.m_NewestZeit.m_Monat);
    Put8(out, entry.m_NewestZeit.m_Tag);
    // The time of day goes as one 32-bit millisecond count, the value ReadStatCacheHeader splits
    // again.
    Put32(out, entry.m_NewestZeit.GetMsOfDay());
    if (withSpan)
        Put16(out, entry.m_FileSpan);
}

bool ReadStatCacheGraphs(TStatCacheReader& in, TStatCacheZeitp& entry)
{
    int anzDev;
    if (!in.U8(anzDev))
        return false;
    // One empty record list per device; any lists from a previous read are dropped.
    entry.m_Messw.assign(anzDev, {});
    for (std::vector<TStatCacheMessw>& records : entry.m_Messw) {
        int anz;
        if (!in.U8(anz))
            return false;
        records.resize(anz);
        for (int r = 0; r < anz; ++r) {
            TStatCacheMessw& messw = records[r];
            int code;
            if (!in.U8(messw.m_Index) || !in.U8(code) || !in.I32(messw.m_Start) || !in.I32(messw.m_Ende))
                return false;
            // The readers find records by a binary search.
            if (r > 0 && messw.m_Index <= records[r - 1].m_Index)
                return false;
            // Codes from 67 up become TEinheit::keine instead of failing the read.
            messw.m_Einheit = TEinheit(code < AnzCacheEinheiten ? code : TEinheit::keine, nullptr);
        }
    }
    return true;
}

void WriteStatCacheGraphs(std::vector<uint8_t>& out, const TStatCacheZeitp& entry)
{
    // PutByte asserts that the device count, record count, index and unit code each fit the single
    // byte ReadStatCacheGraphs reads back.
    PutByte(out, entry.m_Messw.size());
    for (const std::vector<TStatCacheMessw>& records : entry.m_Messw) {
        PutByte(out, records.size());
        for (const TStatCacheMessw& messw : records) {
            PutByte(out, static_cast<size_t>(messw.m_Index));
            PutByte(out, static_cast<size_t>(messw.m_Einheit.GetCode()));
            Put32(out, messw.m_Start);
            Put32(out, messw.m_Ende);
        }
    }
}

// 18 characters without a terminator, so sizeof(Magic) is the exact byte count written and
// expected.
const char CStatCacheData::Magic[18] = {'Q', 'V', '_', 'D', 'A', 'B', 'R', 'E', 'L',
                                        '_', 'L', 'G', 'S', '_', 'F', 'I', 'L', 'E'};

CStatCacheData::CStatCacheData(const wxString& folder)
{
    // Only the folder is set here; Load adds the year's file name.
    m_Filename.AssignDir(folder);
}

void CStatCacheData::Clear()
{
    m_Jahr.reset();
    for (auto& monat : m_Monat)
        monat.reset();
    for (auto& monat : m_Tag) {
        for (auto& tag : monat)
            tag.reset();
    }
}

std::unique_ptr<TStatCacheZeitp>* CStatCacheData::GetSlot(int kind, const TDatum& datum)
{
    // Woche and Monat kinds use the day slot, so 15 March goes to m_Tag[2][14]; Jahr uses the
    // month slot and Jahre the single year slot.
    switch (kind) {
    case TStatZeitpArr::Woche:
    case TStatZeitpArr::Monat:
        // The check keeps the indexes inside the 12×31 table; it does not test whether the day
        // exists in that month.
        wxCHECK_MSG(datum.m_Monat >= 1 && datum.m_Monat <= 12 && datum.m_Tag >= 1 && datum.m_Tag <= 31, nullptr,
                    "day outside the cache");
        return &m_Tag[datum.m_Monat - 1][datum.m_Tag - 1];
    case TStatZeitpArr::Jahr:
        wxCHECK_MSG(datum.m_Monat >= 1 && datum.m_Monat <= 12, nullptr, "month outside the cache");
        return &m_Monat[datum.m_Monat - 1];
    case TStatZeitpArr::Jahre:
        return &m_Jahr;
    default:
        wxFAIL_MSG("Assert failure");
        return nullptr;
    }
}

void CStatCacheData::Load(int year)
{
    // The previous year's entries go first, so a missing or unreadable file leaves the cache
    // empty.
    Clear();
    m_Year = year;
    m_Filename.SetFullName(wxString::Format("stat%d.lgs", year));

    // Not blocking and regular files only: a FIFO in the cache's place must not
    // freeze the page; whatever cannot be read counts as no cache of this year yet.
    std::string bytes;
    if (!ReadRegularFile(m_Filename.GetFullPath(), bytes))
        return;
    // A damaged file also clears the mark: the empty cache counts as saved until an entry is set.
    if (Decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()) != DecodeForeign)
        m_bChanged = false;
}

int CStatCacheData::Decode(const uint8_t* data, size_t size)
{
    Clear();
    TStatCacheReader in(data, size);
    int version;
    // Older versions are accepted; only wrong magic or a newer version counts as foreign.
    if (!in.Expect(Magic, sizeof(Magic)) || !in.U16(version) || version > Version)
        return DecodeForeign;
    if (!DecodeSections(in)) {
        // DecodeSections may have filled some slots before it failed; clearing them makes a
        // damaged file yield no entry at all.
        Clear();
        return DecodeDamaged;
    }
    return DecodeOk;
}

bool CStatCacheData::DecodeSections(TStatCacheReader& in)
{
    int tag;
    if (!in.Expect(SectionJahr, SectionLen))
        return false;
    // U8 gives tag 0 when the data end, which is not SectionEnd, so a truncated file fails at the
    // check after the loop. Each further 'Y' entry replaces the one before it.
    while (in.U8(tag) && tag != SectionEnd) {
        auto entry = std::make_unique<TStatCacheZeitp>();
        if (tag != 'Y' || !ReadStatCacheHeader(in, *entry, true) || !ReadStatCacheGraphs(in, *entry))
            return false;
        m_Jahr = std::move(entry);
    }
    if (tag != SectionEnd || !in.Expect(SectionMonat, SectionLen))
        return false;
    while (in.U8(tag) && tag != SectionEnd) {
        auto entry = std::make_unique<TStatCacheZeitp>();
        int monat;
        // A month outside the table makes the file damaged, like any other bad byte.
        if (tag != 'M' || !in.U8(monat) || monat < 1 || monat > 12 || !ReadStatCacheHeader(in, *entry, true)
            || !ReadStatCacheGraphs(in, *entry))
            return false;
        // A repeated month replaces the earlier entry.
        m_Monat[monat - 1] = std::move(entry);
    }
    if (tag != SectionEnd || !in.Expect(SectionTag, SectionLen))
        return false;
    while (in.U8(tag) && tag != SectionEnd) {
        auto entry = std::make_unique<TStatCacheZeitp>();
        int monat, tagImMonat;
        // The day slot is indexed only after the date passes IsValid for m_Year, so Decode needs
        // the year set first, as Load does.
        if (tag != 'D' || !in.U8(monat) || !in.U8(tagImMonat) || !TDatum(tagImMonat, monat, m_Year).IsValid()
            || !ReadStatCacheHeader(in, *entry, false) || !ReadStatCacheGraphs(in, *entry))
            return false;
        m_Tag[monat - 1][tagImMonat - 1] = std::move(entry);
    }
    // Bytes after the last '<' are not read.
    return tag == SectionEnd;
}

std::vector<uint8_t> CStatCacheData::Encode() const
{
    std::vector<uint8_t> out;
    PutText(out, Magic, sizeof(Magic));
    Put16(out, Version);
    PutText(out, SectionJahr, SectionLen);
    // The year section holds at most one entry; an empty slot writes just the marker and '<'.
    if (m_Jahr) {
        Put8(out, 'Y');
        WriteStatCacheHeader(out, *m_Jahr, true);
        WriteStatCacheGraphs(out, *m_Jahr);
    }
    Put8(out, SectionEnd);
    PutText(out, SectionMonat, SectionLen);
    for (int m = 0; m < 12; ++m) {
        if (!m_Monat[m])
            continue;
        Put8(out, 'M');
        // The month is written as 1 to 12, the range DecodeSections accepts.
        Put8(out, m + 1);
        WriteStatCacheHeader(out, *m_Monat[m], true);
        WriteStatCacheGraphs(out, *m_Monat[m]);
    }
    Put8(out, SectionEnd);
    PutText(out, SectionTag, SectionLen);
    // SaveTage writes the day entries and the closing '<' itself.
    SaveTage(out);
    return out;
}

void CStatCacheData::SaveTage(std::vector<uint8_t>& out) const
{
    for (int m = 0; m < 12; ++m) {
        for (int t = 0; t < 31; ++t) {
            // Days go month by month in calendar order; empty slots write nothing.
            const TStatCacheZeitp* entry = m_Tag[m][t].get();
            if (!entry)
                continue;
            Put8(out, 'D');
            Put8(out, m + 1);
            Put8(out, t + 1);
            // Day headers leave out the span, so they are 12 bytes instead of 14.
            WriteStatCacheHeader(out, *entry, false);
            WriteStatCacheGraphs(out, *entry);
        }
    }
    Put8(out, SectionEnd);
}

bool CStatCacheData::Save()
{
    wxCHECK_MSG(m_Year != -1, false, "m_Year != -1");
    wxCHECK_MSG(m_Filename.IsOk(), false, "m_Filename.IsOk()");
    // Suppresses log messages from the folder and file calls while it lives; failure shows only in
    // the return value.
    wxLogNull noLog;
    const wxString folder = m_Filename.GetPath();
    if (!wxDirExists(folder))
        wxMkdir(folder);  // only the last level: the customer's folder must exist
    const std::vector<uint8_t> bytes = Encode();
    CTempFileWriter writer(m_Filename.GetFullPath());
    // The temporary file replaces the real one only at Commit; a failed write or commit returns
    // false and leaves m_bChanged set.
    if (!writer.Write(bytes.data(), bytes.size()) || !writer.Commit())
        return false;
    m_bChanged = false;
    return true;
}

/*
 * Parses the Raven's binary log format: text info lines, a header of value descriptors, then
 * fixed-size records that each end in a CRC-32. TRavenInfo::Read checks the kind line, three
 * version numbers and the storekrit line. TRavenLogHeader::Read then turns each descriptor into a
 * value slot, grouped into at most 8 TDev entries keyed by m_Source, m_Knoten and m_Datensatz, and
 * maps each device's channels to analog, digital or two-part slots through per-model tables.
 * TRavenDataFile::Parse locates the records after that header, DecodeValues writes one record's
 * values into a TMesswSlice, and TRavenRecordPlaces names a record's place for messages.
 */
#include "ravenformat.h"

#include "byteorder.h"
#include "device.h"
#include "einheit.h"
#include "messwerte.h"
#include "utf16.h"

#include <wx/debug.h>

#include <zlib.h>

#include <algorithm>
#include <climits>

namespace {

// A version token: its first '.' removed, then a decimal number.
bool ReadVersionToken(wxString token, bool trimSuffix, int& value)
{
    // Only the first '.' is removed, so "1.05" becomes "105" and reads as 105.
    const int dot = token.Find('.');
    if (dot != wxNOT_FOUND)
        token.erase(dot, 1);
    if (RavenReadDecInt(token, value))
        return true;
    // Only the firmware token gets a second try with trailing non-digits stripped.
    if (!trimSuffix)
        return false;
    // Firmware texts may carry a letter behind the number ("1.05b").
    while (token.length() > 3 && !(token.Last() >= '0' && token.Last() <= '9'))
        token.RemoveLast();
    // The loop never shortens below three characters: "1.05b" becomes "105b", then "105", but
    // "1.5b" stays "15b" and fails.
    return RavenReadDecInt(token, value);
}

// Pairs of (Raven unit code, unit code of the older models, of the newer generation).
struct TUnitRow {
    int raven, older, newer;
};
// FindUnit searches this table linearly, and a code missing from it becomes TEinheit::dimlos in
// both RavenGetEinheit and RavenGetEinheitOld.
constexpr TUnitRow UnitTab[] = {
    {1, 9, 9},    {2, 12, 12},  {3, 27, 27},  {4, 43, 43},  {5, 44, 44},  {7, 8, 8},
    {8, 14, 14},  {10, 32, 32}, {11, 35, 35}, {12, 36, 36}, {13, 22, 22}, {14, 24, 24},
    {15, 45, 45}, {16, 46, 46}, {17, 47, 47}, {18, 25, 25}, {19, 48, 48}, {20, 37, 37},
    {21, 4, 54},  {22, 26, 26}, {23, 17, 17}, {24, 4, 6},   {26, 4, 58},  {27, 4, 56},
    {28, 4, 49},  {35, 4, 28},  {36, 4, 38},  {37, 4, 29},  {38, 4, 30},  {39, 4, 31},
    {40, 4, 39},  {41, 4, 40},  {42, 4, 41},  {43, 1, 1},   {44, 1, 2},   {45, 4, 11},
    {46, 10, 10}, {48, 4, 52},  {49, 4, 53},  {50, 4, 50},  {51, 4, 51},  {52, 4, 16},
    {53, 4, 7},   {54, 4, 20},  {57, 4, 42},  {58, 4, 5},   {59, 4, 13},  {63, 4, 23},
    {65, 4, 18},  {66, 4, 19},  {67, 4, 15},  {69, 4, 55},  {70, 4, 61},  {71, 4, 60},
    {72, 4, 59},  {73, 4, 57},  {74, 4, 62},  {75, 4, 63},  {76, 4, 64},  {77, 4, 65},
    {78, 4, 66},  {254, 0, 0},  {255, 1, 4},
};

// Returns the first row whose Raven code matches, nullptr when none does.
const TUnitRow* FindUnit(int ravenUnit)
{
    for (const TUnitRow& row : UnitTab)
        if (row.raven == ravenUnit)
            return &row;
    return nullptr;
}

constexpr int RavenUnitNone = 254;

// A unit fixed by the channel; the Raven's "no unit" overrides it.
int FixedUnit(int unit, int ravenUnit)
{
    return ravenUnit == RavenUnitNone ? TEinheit::keine : unit;
}

bool IsOlderType(int devId)
{
    switch (devId) {
    case 16: case 32: case 48: case 64: case 80: case 96:
    case 112: case 128: case 132: case 133: case 144:
        return true;
    default:
        return false;
    }
}

// Reads UTF-16LE units up to the first zero unit or NameUnits units, so p must hold NameUnits
// 16-bit units.
wxString ReadName(const uint8_t* p)
{
    size_t units = 0;
    while (units < TRavenLogHeader::NameUnits && GetLE16(p + 2 * units) != 0)
        ++units;
    wxString name;
    if (!FromUtf16Le(p, 2 * units, name))
        name.clear(); // a name that is no text is left out, the value is still read
    return name;
}

} // namespace

// Accepts only a decimal number within int range; value is left unchanged on failure.
bool RavenReadDecInt(const wxString& text, int& value)
{
    long v = 0;
    if (text.empty() || !text.ToLong(&v, 10) || v < INT_MIN || v > INT_MAX)
        return false;
    value = static_cast<int>(v);
    return true;
}

// Collects bytes 0x20..0x7F and stops at the first other byte, consuming CR, CRLF or LF but no
// other control byte. Example: "Raven\r\n1" gives "Raven" with pos on '1'. A stray control byte
// gives an empty line at the same pos on the next call, which ends RavenReadListText's list.
wxString RavenReadTxtLine(const TRavenBytes& buf, size_t& pos)
{
    std::string line;
    while (pos < buf.m_Size) {
        const uint8_t b = buf.m_pData[pos];
        if (b >= 0x20 && b <= 0x7F) {
            line += static_cast<char>(b);
            ++pos;
        } else {
            if (b == '\r') {
                ++pos;
                if (pos < buf.m_Size && buf.m_pData[pos] == '\n')
                    ++pos;
            } else if (b == '\n') {
                ++pos;
            }
            break;
        }
    }
    return wxString::FromAscii(line.c_str());
}

int RavenGetEinheitOld(int ravenUnit)
{
    const TUnitRow* row = FindUnit(ravenUnit);
    return row ? row->older : TEinheit::dimlos;
}

int RavenGetEinheit(int ravenUnit)
{
    const TUnitRow* row = FindUnit(ravenUnit);
    return row ? row->newer : TEinheit::dimlos;
}

// Reads through a copy of pos and stores it back only after the storekrit line, so a failed read
// leaves pos unchanged. With versionsOnly, pos is not advanced either.
bool TRavenInfo::Read(const TRavenBytes& buf, size_t& pos, bool versionsOnly)
{
    size_t at = pos;
    const wxString kind = RavenReadTxtLine(buf, at);
    if (kind != "Raven" && kind != "SDNova")
        return false;

    const wxString versions = RavenReadTxtLine(buf, at);
    // Three numbers separated by single blanks; each token ends at its first blank.
    wxString tokens[3];
    wxString rest = versions;
    // Each token is the text before the next blank. With fewer than three blank-separated parts
    // the missing tokens are empty and fail the number read. Text behind the third token is
    // ignored.
    for (wxString& token : tokens) {
        wxString behind;
        token = rest.BeforeFirst(' ', &behind);
        rest = behind;
    }
    if (!ReadVersionToken(tokens[0], true, m_Firmware) || !ReadVersionToken(tokens[1], false, m_Version2) ||
        !ReadVersionToken(tokens[2], false, m_FormatMark))
        return false;
    if (versionsOnly)
        return true;
    // Without versionsOnly, only the format mark this code knows is accepted.
    if (m_FormatMark != FormatMark)
        return false;

    // The third line must start with exactly "storekrit: " followed by a decimal int.
    const wxString storage = RavenReadTxtLine(buf, at);
    wxString value;
    if (!storage.StartsWith("storekrit: ", &value) || !RavenReadDecInt(value, m_StoreKrit))
        return false;
    pos = at;
    return true;
}

// Out-of-range or negative positions and sizes other than 1, 2 and 4 give 0. Example: bytes FE FF
// of size 2 read as -2 when signed and 65534 when unsigned. Size 4 is always read signed.
int32_t TRavenLogHeader::TMwInfo::ReadMwValue(const uint8_t* values, size_t n, int pos, int size, bool bUnsigned)
{
    if (pos < 0 || !TRavenBytes(values, n).Holds(static_cast<size_t>(pos), size > 0 ? size : 0))
        return 0;
    const uint8_t* p = values + pos;
    switch (size) {
    case 1:
        return bUnsigned ? p[0] : static_cast<int8_t>(p[0]);
    case 2:
        return bUnsigned ? GetLE16(p) : static_cast<int16_t>(GetLE16(p));
    case 4:
        return static_cast<int32_t>(GetLE32(p));
    default:
        return 0;
    }
}

// The value is low + high * 10000, e.g. low 1234 and high 5 give 51234. The sum is computed in 64
// bits so it cannot overflow, then clamped to int32.
int32_t TRavenLogHeader::TMwPair::Read(const uint8_t* values, size_t n) const
{
    const int64_t low = TMwInfo::ReadMwValue(values, n, m_PosLow, m_SizeLow, false);
    const int64_t high = TMwInfo::ReadMwValue(values, n, m_PosHigh, m_SizeHigh, false);
    const int64_t sum = low + high * 10000;
    return static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

void TRavenLogHeader::TDev::AddAna(int index, int einheit, int size, int pos, const wxString& name, bool bUnsigned)
{
    m_Analog.push_back({index, einheit, size, pos, bUnsigned, name});
}

void TRavenLogHeader::TDev::AddDig(int index, int einheit, int size, int pos, const wxString& name)
{
    m_Digital.push_back({index, einheit, size, pos, false, name});
}

// A pair is found by its index. Its first part creates it with unit Energie01kWh (or keine when
// the Raven unit is none) and its name. Each part then sets only its own position and size.
void TRavenLogHeader::TDev::AddPairPart(int index, bool bHigh, int ravenUnit, int size, int pos,
                                        const wxString& name)
{
    auto it = std::find_if(m_Pairs.begin(), m_Pairs.end(), [index](const TMwPair& p) { return p.m_Index == index; });
    if (it == m_Pairs.end()) {
        TMwPair pair;
        pair.m_Index = index;
        pair.m_Einheit = FixedUnit(TEinheit::Energie01kWh, ravenUnit);
        pair.m_Name = name;
        m_Pairs.push_back(pair);
        it = m_Pairs.end() - 1;
    }
    (bHigh ? it->m_PosHigh : it->m_PosLow) = pos;
    (bHigh ? it->m_SizeHigh : it->m_SizeLow) = size;
}

// Channels 0..63 become analog slots with the newer unit table, and 256..319 digital slots (260
// gives digital 4). Any other channel is dropped.
void TRavenLogHeader::TDev::AddMw(int channel, int ravenUnit, int size, int pos, const wxString& name)
{
    if (IsOlderType(m_DevID)) {
        AddOlder(channel, ravenUnit, size, pos, name);
        return;
    }
    // The newer generation: 64 analog and 64 digital channels.
    if (channel >= 0 && channel <= 63) {
        AddAna(channel, RavenGetEinheit(ravenUnit), size, pos, name);
    } else if (channel >= 256 && channel <= 319) {
        int unit = TEinheit::AusEin;
        if (ravenUnit == 44)
            unit = TEinheit::NeinJa;
        else if (ravenUnit == 78)
            unit = TEinheit::GeschlossenOffen;
        else if (ravenUnit == RavenUnitNone)
            unit = TEinheit::keine;
        AddDig(channel - 256, unit, size, pos, name);
    }
}

void TRavenLogHeader::TDev::AddOlder(int ch, int ravenUnit, int size, int pos, const wxString& name)
{
    const int dig = FixedUnit(TEinheit::AusEin, ravenUnit);
    auto fixed = [&](int index, int unit) { AddAna(index, FixedUnit(unit, ravenUnit), size, pos, name); };
    auto table = [&](int index) { AddAna(index, RavenGetEinheitOld(ravenUnit), size, pos, name); };
    auto digital = [&](int index) { AddDig(index, dig, size, pos, name); };
    auto part = [&](int index, bool bHigh) { AddPairPart(index, bHigh, ravenUnit, size, pos, name); };
    auto in = [ch](int from, int to) { return ch >= from && ch <= to; };

    // The small models: temperatures on channels 0..lastTemp, outputs from channel 7 on.
    struct TSmall {
        int devId, lastTemp, lastOutput;
    };
    // Example: devId 48 maps channels 0..2 to temperatures and channel 7 to digital 0, and drops
    // channels 3..6. A matching model returns before the switch below.
    static constexpr TSmall Small[] = {{48, 2, 7}, {16, 3, 8}, {32, 5, 10}, {64, 5, 10}, {96, 5, 11}};
    for (const TSmall& m : Small) {
        if (m.devId != m_DevID)
            continue;
        if (in(0, m.lastTemp))
            fixed(ch, TEinheit::Temperatur);
        else if (in(7, m.lastOutput))
            digital(ch - 7);
        return;
    }

    switch (m_DevID) {
    case 80: // Avocet
        if (in(0, 1))
            fixed(ch, TEinheit::Temperatur);
        else if (ch == 2)
            fixed(2, 27);
        else if (ch == 3)
            fixed(3, 32);
        else if (ch == 4)
            fixed(4, 34);
        break;
    // Channels 30..33 land on analog 16..19. Channels 35/36 and 38/39 are the low and high parts
    // of pairs 21 and 23.
    case 128: // Osprey
        if (in(0, 15)) {
            const int unit = RavenGetEinheitOld(ravenUnit);
            AddAna(ch, unit, size, pos, name, unit == 45 || unit == 47);
        } else if (in(16, 28)) {
            digital(ch - 16);
        } else if (in(30, 33)) {
            fixed(ch - 14, 3);
        } else if (ch == 34 || ch == 37) {
            fixed(ch == 34 ? 20 : 22, 32);
        } else if (in(35, 36)) {
            part(21, ch == 36);
        } else if (in(38, 39)) {
            part(23, ch == 39);
        }
        break;
    // Channels 21, 24 and 27 go to fixed slots 18, 20 and 22 first. The rest of 22..29 form pairs:
    // 22/23 give pair 19, 25/26 pair 21 and 28/29 pair 23, where the second channel of each group
    // is the high part.
    case 144: // Plover
        if (in(0, 14))
            table(ch);
        else if (in(15, 17))
            digital(ch - 15);
        else if (ch == 18)
            fixed(15, 3);
        else if (in(19, 20))
            fixed(ch - 3, 21);
        else if (ch == 21 || ch == 24 || ch == 27)
            fixed(18 + (ch - 21) / 3 * 2, 33);
        else if (in(22, 29))
            part(19 + (ch - 22) / 3 * 2, (ch - 22) % 3 == 1);
        break;
    case 112: // Petrel
        if (in(0, 8))
            table(ch);
        else if (ch == 9)
            digital(0);
        else if (ch == 10)
            fixed(9, 3);
        else if (ch == 11)
            fixed(10, 21);
        else if (ch == 12)
            fixed(11, 33);
        else if (in(13, 14))
            part(12, ch == 14);
        break;
    // Example: channel 8 (g 1, r 2) goes to table slot 5, channel 9 to fixed slot 11, and channels
    // 10/11 to the low and high parts of pair 12.
    case 132: // Curlew: three groups of six channels
        if (in(0, 17)) {
            const int g = ch / 6, r = ch % 6;
            if (r <= 2)
                table(3 * g + r);
            else if (r == 3)
                fixed(9 + 2 * g, 32);
            else
                part(10 + 2 * g, r == 5);
        }
        break;
    // Example: channel 37 (g 1, r 0) goes to fixed slot 14, and channels 38/39 to the low and high
    // parts of pair 15.
    case 133: // Egret
        if (in(0, 11)) {
            table(ch);
        } else if (in(16, 31)) {
            digital(ch - 16);
        } else if (in(34, 42)) {
            const int g = (ch - 34) / 3, r = (ch - 34) % 3;
            if (r == 0)
                fixed(12 + 2 * g, 32);
            else
                part(13 + 2 * g, r == 2);
        }
        break;
    default:
        break;
    }
}

// Gives the highest index plus one rather than a count, so slots 0 and 2 give 3.
int TRavenLogHeader::TDev::GetAnzAnalog() const
{
    int n = 0;
    for (const TMwInfo& mw : m_Analog)
        n = std::max(n, mw.m_Index + 1);
    for (const TMwPair& pair : m_Pairs)
        n = std::max(n, pair.m_Index + 1);
    return n;
}

int TRavenLogHeader::TDev::GetAnzDigital() const
{
    int n = 0;
    for (const TMwInfo& mw : m_Digital)
        n = std::max(n, mw.m_Index + 1);
    return n;
}

// Slots beyond messw's counts are skipped with a debug check. Temperatures above or below the
// model's limits become 32767 or -9999. A digital value is on when nonzero.
void TRavenLogHeader::TDev::DecodeValues(const uint8_t* values, size_t n, const CDevice& model,
                                         const TMesswSlice& messw) const
{
    const int nAna = messw.AnzAnalog();
    const int nDig = messw.AnzDigital();
    for (const TMwInfo& mw : m_Analog) {
        wxCHECK2_MSG(mw.m_Index < nAna, continue, "analog index beyond the device model");
        int32_t value = mw.Read(values, n);
        if (mw.m_Einheit == TEinheit::Temperatur) {
            if (value > model.GetTempMax())
                value = 32767;
            else if (value < model.GetTempMin())
                value = -9999;
        }
        messw.m_Analog[mw.m_Index] = TMesswAnalog(TEinheit(mw.m_Einheit), value);
    }
    for (const TMwPair& pair : m_Pairs) {
        wxCHECK2_MSG(pair.m_Index < nAna, continue, "analog index beyond the device model");
        messw.m_Analog[pair.m_Index] = TMesswAnalog(TEinheit(pair.m_Einheit), pair.Read(values, n));
    }
    for (const TMwInfo& mw : m_Digital) {
        wxCHECK2_MSG(mw.m_Index < nDig, continue, "digital index beyond the device model");
        messw.m_Digital[mw.m_Index] = TMesswDigital(mw.m_Einheit, mw.Read(values, n) != 0);
    }
}

// The layout is two LE16 counts whose sum is the descriptor count, count descriptors of DescSize
// bytes each, then 4 further bytes that pos also skips. A key already seen with a different devId
// clears the header and fails.
bool TRavenLogHeader::Read(const TRavenBytes& buf, size_t& pos)
{
    Clear();
    if (!buf.Holds(pos, 4))
        return false;
    const uint8_t* head = buf.m_pData + pos;
    const size_t count = static_cast<size_t>(GetLE16(head)) + GetLE16(head + 2);
    if (!buf.Holds(pos, 4 + count * DescSize + 4))
        return false;

    for (size_t k = 0; k < count; ++k) {
        const uint8_t* d = head + 4 + k * DescSize;
        const int source = d[0], datensatz = d[1], knoten = d[2], devId = d[3];
        const int size = d[10];
        // The position is taken before the device limit's continue, so dropped descriptors still
        // occupy their bytes. Sizes 2, 4 and 1 give positions 0, 2 and 6, with 7 value bytes in
        // total.
        const int valuePos = m_ValueBytes;
        m_ValueBytes += size;

        auto dev = std::find_if(m_Devs.begin(), m_Devs.end(), [&](const TDev& x) {
            return x.m_Source == source && x.m_Knoten == knoten && x.m_Datensatz == datensatz;
        });
        if (dev == m_Devs.end()) {
            if (m_Devs.size() >= 8)
                continue;
            TDev added;
            added.m_DevID = devId;
            added.m_Source = source;
            added.m_Knoten = knoten;
            added.m_Datensatz = datensatz;
            added.m_Extra = d[6];
            m_Devs.push_back(added);
            dev = m_Devs.end() - 1;
        } else if (dev->m_DevID != devId) {
            Clear();
            return false;
        }
        dev->AddMw(GetLE16(d + 4), d[8], size, valuePos, ReadName(d + 18));
    }
    pos += 4 + count * DescSize + 4;
    return true;
}

void TRavenLogHeader::Clear()
{
    m_ValueBytes = 0;
    m_Devs.clear();
}

// Records start right after the header, at m_RecordsAt. A trailing partial record is not counted.
// m_pRecords points into file's bytes, which must stay alive while records are read.
bool TRavenDataFile::Parse(const TRavenBytes& file)
{
    m_RecordsAt = 0;
    m_pRecords = nullptr;
    m_RecordSize = 0;
    m_AnzRecords = 0;
    size_t pos = HeadSize;
    if (!m_Header.Read(file, pos))
        return false;
    m_RecordSize = static_cast<size_t>(m_Header.GetValueBytes()) + RecordFrame;
    m_RecordsAt = pos;
    m_pRecords = file.m_pData + pos;
    m_AnzRecords = (file.m_Size - pos) / m_RecordSize;
    return true;
}

// Runs zlib's CRC-32 over the record's first ValuesAt + value bytes and compares it with the LE32
// stored right behind them.
bool TRavenDataFile::IsRecordOk(size_t i) const
{
    wxCHECK_MSG(i < m_AnzRecords, false, "record index");
    const size_t n = ValuesAt + m_Header.GetValueBytes();
    const uint8_t* rec = Record(i);
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), rec, static_cast<uInt>(n));
    return static_cast<uint32_t>(crc) == GetLE32(rec + n);
}

// The year byte counts from 2000, so 24 becomes 2024. Time bytes 3..5 are passed in reverse order.
TDatumUhrzeit TRavenDataFile::GetRecordZeit(size_t i) const
{
    wxCHECK_MSG(i < m_AnzRecords, TDatumUhrzeit(), "record index");
    const uint8_t* rec = Record(i);
    return TDatumUhrzeit(TDatum(rec[0], rec[1], rec[2] + 2000), TUhrzeit(rec[5], rec[4], rec[3], 0));
}

TRavenRecordPlaces::TRavenRecordPlaces(const TRavenBytes& file, const wxString& name)
    : m_bParsed(m_File.Parse(file)), m_Name(name.utf8_string())
{
}

// Gives just the name when parsing failed or i is out of range, otherwise "name Byte <offset>". A
// record failing its CRC also gets its bytes appended as uppercase hex, e.g. 0x3A becomes "3A".
std::string TRavenRecordPlaces::operator()(size_t i) const
{
    if (!m_bParsed || i >= m_File.GetAnzRecords())
        return m_Name;
    std::string place = m_Name + " Byte " + std::to_string(m_File.GetRecordOffset(i));
    if (m_File.IsRecordOk(i))
        return place;
    static const char Hex[] = "0123456789ABCDEF";
    const TRavenBytes bytes = m_File.GetRecordBytes(i);
    place += ": ";
    for (size_t k = 0; k < bytes.m_Size; ++k) {
        place += Hex[bytes.m_pData[k] >> 4];
        place += Hex[bytes.m_pData[k] & 0x0F];
    }
    return place;
}

// The Raven's file formats as pure functions over byte buffers: its text lines, the
// info text with versions and storage interval, the block of value descriptions that
// says where each device's values lie in a record, the unit tables, and the records
// of a data file with their checksums. Nothing here talks to a channel.
#pragma once

#include "datumuhrzeit.h"
#include "messwslice.h"

#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CDevice;

// Bytes owned elsewhere.
struct TRavenBytes {
    const uint8_t* m_pData = nullptr;
    size_t m_Size = 0;

    TRavenBytes() = default;
    TRavenBytes(const uint8_t* data, size_t size) : m_pData(data), m_Size(size) {}
    // Whether n bytes from pos lie within the bytes (no overflow for any n).
    bool Holds(size_t pos, size_t n) const { return pos <= m_Size && n <= m_Size - pos; }
};

// One text line from pos: printable ASCII (0x20..0x7F) up to CR, CR LF or LF (consumed),
// the end, or any other byte (not consumed, so the next call gives an empty line again).
wxString RavenReadTxtLine(const TRavenBytes& buf, size_t& pos);

// The whole text as a decimal int (an optional sign, then digits).
bool RavenReadDecInt(const wxString& text, int& value);

// Unit codes for Raven unit codes: the older device models and the newer generation.
// Codes not in the tables give 4 (dimensionless).
int RavenGetEinheitOld(int ravenUnit);
int RavenGetEinheit(int ravenUnit);

// The info text: "Raven" or "SDNova", then "firmware second mark", then
// "storekrit: N"; the value descriptions follow it.
struct TRavenInfo {
    static constexpr int FormatMark = 200;

    int m_FormatMark = 0;
    int m_Firmware = 0;
    int m_Version2 = 0;     // shown as the boot-sector version
    int m_StoreKrit = 60;   // storage interval, seconds

    // Parses from pos. versionsOnly stops after the versions and leaves pos; otherwise
    // the format mark must be FormatMark and pos moves behind the storage line.
    bool Read(const TRavenBytes& buf, size_t& pos, bool versionsOnly);
};

// Which devices the value descriptions name and where each of their values lies in
// a record's value bytes.
class TRavenLogHeader {
public:
    static constexpr int DescSize = 80;
    static constexpr int NameUnits = 31;
    static constexpr int SourceCan = 'C';

    // One analog or digital value.
    struct TMwInfo {
        int m_Index = 0;
        int m_Einheit = 0;
        int m_Size = 0;         // bytes: 0, 1, 2 or 4 (other sizes read as 0)
        int m_Pos = 0;          // offset in the value bytes
        bool m_bUnsigned = false;
        wxString m_Name;

        // The value of size bytes at pos (little-endian); 0 for size 0, for any other
        // size than 1, 2 or 4, and for bytes beyond n.
        static int32_t ReadMwValue(const uint8_t* values, size_t n, int pos, int size, bool bUnsigned);
        int32_t Read(const uint8_t* values, size_t n) const
        {
            return ReadMwValue(values, n, m_Pos, m_Size, m_bUnsigned);
        }
    };

    // An analog value recorded as a low and a high part: low + high * 10000.
    struct TMwPair {
        int m_Index = 0;
        int m_Einheit = 0;
        wxString m_Name;
        int m_PosHigh = -1;
        int m_PosLow = -1;
        int m_SizeHigh = 0;
        int m_SizeLow = 0;

        // Computed in 64 bits; a sum beyond the 32-bit range is clamped to it.
        int32_t Read(const uint8_t* values, size_t n) const;
    };

    struct TDev {
        int m_DevID = 0;
        int m_Source = 0;       // SourceCan: logged over the CAN bus, else the data line
        int m_Knoten = 0;
        int m_Datensatz = 0;
        int m_Extra = 0;        // kept, not used
        std::vector<TMwInfo> m_Analog;
        std::vector<TMwInfo> m_Digital;
        std::vector<TMwPair> m_Pairs;

        // Places one described value by its channel and the device type; channels the
        // type does not know are ignored.
        void AddMw(int channel, int ravenUnit, int size, int pos, const wxString& name);
        // Highest analog index (values and pairs) + 1; 0 without any.
        int GetAnzAnalog() const;
        // Highest digital index + 1; 0 without any.
        int GetAnzDigital() const;
        bool IsCan() const { return m_Source == SourceCan; }

        // Fills messw (sized by the device model) from a record's value bytes; later
        // descriptions of the same value win. Temperatures beyond the model's range
        // become its marks.
        void DecodeValues(const uint8_t* values, size_t n, const CDevice& model, const TMesswSlice& messw) const;

    private:
        void AddAna(int index, int einheit, int size, int pos, const wxString& name, bool bUnsigned = false);
        void AddDig(int index, int einheit, int size, int pos, const wxString& name);
        void AddPairPart(int index, bool bHigh, int ravenUnit, int size, int pos, const wxString& name);
        void AddOlder(int channel, int ravenUnit, int size, int pos, const wxString& name);
    };

    // Parses the block at pos: two counts, their descriptions, four further bytes.
    // On success pos is behind those. Fails when the block runs past the bytes or one
    // device (source, node, data set) is described with two types. Descriptions of a
    // ninth device are skipped; their bytes still count.
    bool Read(const TRavenBytes& buf, size_t& pos);
    void Clear();

    int GetValueBytes() const { return m_ValueBytes; }
    const std::vector<TDev>& GetDevs() const { return m_Devs; }

private:
    int m_ValueBytes = 0;
    std::vector<TDev> m_Devs;
};

// A data file: a 10-byte head, the value descriptions, then records of the value bytes
// framed by date and time before and a CRC-32 after them.
class TRavenDataFile {
public:
    static constexpr size_t HeadSize = 10;
    static constexpr size_t RecordFrame = 14;   // bytes of a record besides its values
    static constexpr size_t ValuesAt = 8;

    // Parses the descriptions; false when they are damaged. The records are the whole
    // ones behind them; the bytes must outlive this object.
    bool Parse(const TRavenBytes& file);

    const TRavenLogHeader& GetHeader() const { return m_Header; }
    size_t GetAnzRecords() const { return m_AnzRecords; }
    // The stored checksum matches the record's date, time and values.
    bool IsRecordOk(size_t i) const;
    // Date and time as the record gives them, unchecked.
    TDatumUhrzeit GetRecordZeit(size_t i) const;
    const uint8_t* GetRecordValues(size_t i) const { return Record(i) + ValuesAt; }
    // Where record i begins in the file, and its bytes (frame and values).
    size_t GetRecordOffset(size_t i) const { return m_RecordsAt + i * m_RecordSize; }
    TRavenBytes GetRecordBytes(size_t i) const { return TRavenBytes(Record(i), m_RecordSize); }

private:
    const uint8_t* Record(size_t i) const { return m_pRecords + i * m_RecordSize; }

    TRavenLogHeader m_Header;
    size_t m_RecordsAt = 0;
    const uint8_t* m_pRecords = nullptr;
    size_t m_RecordSize = 0;
    size_t m_AnzRecords = 0;
};

// What tells a record of a data file apart when it cannot be stored: the file's name
// and the byte where the record begins, and for a record whose checksum fails (date,
// time and values unknown) its bytes in hex after a colon. No ';' or ',' in it, the
// same text whenever the file is read again.
class TRavenRecordPlaces {
public:
    // The bytes must outlive this object.
    TRavenRecordPlaces(const TRavenBytes& file, const wxString& name);
    // Of record i, as the decoder counts them; the name alone when the file cannot be
    // parsed or has no such record.
    std::string operator()(size_t i) const;

private:
    TRavenDataFile m_File;
    bool m_bParsed = false;
    std::string m_Name;
};

// The byte formats of the older device models' logger blocks and stored records:
// sensor words, speed-stage and analog-output bytes, meters and device clocks.
// Pure functions on bytes, shared by the decoders and the frame encoder.
#pragma once

#include <cstdint>

// Read access to a buffer; bytes beyond its end read as 0, so a short buffer
// never makes a decoder read outside memory. Multi-byte numbers are little-endian.
class TBytesIn {
public:
    TBytesIn(const std::uint8_t* data, int size) : m_pData(data), m_Size(data ? size : 0) {}
    int Size() const { return m_Size; }
    const std::uint8_t* Data() const { return m_pData; }
    std::uint8_t U8(int i) const { return i >= 0 && i < m_Size ? m_pData[i] : 0; }
    int U16(int i) const { return U8(i) | U8(i + 1) << 8; }
    int S16(int i) const { return static_cast<std::int16_t>(U16(i)); }
    std::int32_t S32(int i) const
    {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(U16(i)) |
                                         static_cast<std::uint32_t>(U16(i + 2)) << 16);
    }
    bool Bit(int i, int bit) const { return (U8(i) >> bit & 1) != 0; }

private:
    const std::uint8_t* m_pData;
    int m_Size;
};

// Write access to a buffer; writes beyond its end are dropped.
class TBytesOut {
public:
    TBytesOut(std::uint8_t* data, int size) : m_pData(data), m_Size(data ? size : 0) {}
    int Size() const { return m_Size; }
    void Set8(int i, int v)
    {
        if (i >= 0 && i < m_Size)
            m_pData[i] = static_cast<std::uint8_t>(v);
    }
    void Set16(int i, int v)
    {
        Set8(i, v & 0xFF);
        Set8(i + 1, v >> 8 & 0xFF);
    }
    void Set32(int i, std::int32_t v)
    {
        const auto u = static_cast<std::uint32_t>(v);
        Set16(i, static_cast<int>(u & 0xFFFF));
        Set16(i + 2, static_cast<int>(u >> 16));
    }
    void SetBit(int i, int bit, bool on)
    {
        if (i >= 0 && i < m_Size)
            m_pData[i] = static_cast<std::uint8_t>(on ? m_pData[i] | 1 << bit : m_pData[i] & ~(1 << bit));
    }
    void Fill(int v);
    // Copies len bytes from src at srcAt to dest position at.
    void Copy(int at, const TBytesIn& src, int srcAt, int len);

private:
    std::uint8_t* m_pData;
    int m_Size;
};

// An analog value as the decoders make it: unit code and raw value.
struct TRawAna {
    int unit;
    int value;
    bool operator==(const TRawAna& o) const { return unit == o.unit && value == o.value; }
};

// Unit codes the older models produce.
namespace DevUnit {
constexpr int None = 0;
constexpr int AusEin = 1;
constexpr int Stufe = 3;
constexpr int Temp = 9;
constexpr int Raum = 10;
constexpr int Strahlung = 12;
constexpr int Spannung = 21;
constexpr int Volumenstrom = 27;
constexpr int Leistung001 = 32;
constexpr int Leistung01 = 33;
constexpr int Energie001 = 34;
constexpr int Energie01 = 35;
} // namespace DevUnit

// Raw temperatures outside the valid range are stored as these.
constexpr int TempTooHigh = 32767;
constexpr int TempTooLow = -9999;

// Sensor word of a large model's record: value in bits 0-11 (minus 4096 when bit 15
// is set), kind in bits 12-14. Kinds 4 and 5 assert and give no value.
TRawAna DecodeSensorWord(int word);
// The word that decodes to v; a temperature out of range is written just beyond
// the limit. Values no word can carry assert and give 0 (no sensor).
int EncodeSensorWord(const TRawAna& v);

// Speed-stage and analog-output bytes: bit 7 set means no value, bits 0-6 the value.
TRawAna DecodeStatusByte(int b, int unit);
int EncodeStatusByte(const TRawAna& v);

// Meter energy: high part (MWh) * 10000 + low part (tenths of a kWh) rem 10000;
// limited to the 32-bit range.
int DecodeEnergie(std::int64_t low, std::int64_t high);
// Splits an energy so that DecodeEnergie gives it back.
void EncodeEnergie(int energie, int& low, int& high);

// Power of format C (fraction byte, then a signed 24-bit integer part, tenths of a
// kW) in hundredths of a kW.
std::int32_t PowerCToA(const TBytesIn& in, int at);
// The format-C bytes of a power; -9..-1 hundredths cannot be written and become
// the nearest value that can (0 or -10).
void PowerAToC(std::int32_t p, TBytesOut& out, int at);

// A device clock of six bytes: second, minute, hour, day, month, year - 2000.
struct TRawClock {
    int day, month, year, hour, minute, second;
};
TRawClock DecodeClock(const TBytesIn& in, int at);
void EncodeClock(const TRawClock& clock, TBytesOut& out, int at);

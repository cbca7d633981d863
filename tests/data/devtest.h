// Helpers of the device-model tests: byte buffers written out by hand, and readable
// failure texts.
#pragma once

#include "bytearray.h"
#include "datumuhrzeit.h"
#include "device.h"
#include "devcodec.h"
#include "messwerte.h"

#include <gtest/gtest.h>
#include <cstdint>
#include <ostream>
#include <vector>

// A little-endian byte buffer, written field by field.
class TBuf {
public:
    explicit TBuf(int size) : m_Bytes(size, 0) {}
    TBuf& U8(int at, int v)
    {
        m_Bytes.at(at) = static_cast<std::uint8_t>(v);
        return *this;
    }
    TBuf& U16(int at, int v) { return U8(at, v & 0xFF).U8(at + 1, v >> 8 & 0xFF); }
    TBuf& U32(int at, std::int64_t v) { return U16(at, static_cast<int>(v & 0xFFFF)).U16(at + 2, static_cast<int>(v >> 16 & 0xFFFF)); }
    const std::vector<std::uint8_t>& Bytes() const { return m_Bytes; }
    void To(TByteArray& a) const
    {
        a.Create(static_cast<int>(m_Bytes.size()));
        std::copy(m_Bytes.begin(), m_Bytes.end(), a.GetData());
    }

private:
    std::vector<std::uint8_t> m_Bytes;
};

inline std::vector<std::uint8_t> BytesOf(const TByteArray& a)
{
    return std::vector<std::uint8_t>(a.GetData(), a.GetData() + a.GetSize());
}

// The values as (unit, value) pairs and digital states, for comparisons.
inline std::vector<TRawAna> AnaOf(const TMesswerte& m)
{
    std::vector<TRawAna> v;
    for (const TMesswAnalog& a : m.m_Analog)
        v.push_back({a.m_Einheit.GetCode(), a.m_Wert});
    return v;
}

inline std::vector<bool> DigOf(const TMesswerte& m)
{
    std::vector<bool> v;
    for (const TMesswDigital& d : m.m_Digital) {
        EXPECT_EQ(d.m_Einheit, 1);
        v.push_back(d.m_Wert);
    }
    return v;
}

inline void PrintTo(const TRawAna& a, std::ostream* os)
{
    *os << "{" << a.unit << ", " << a.value << "}";
}

inline void PrintTo(const TDatumUhrzeit& z, std::ostream* os)
{
    *os << z.m_Tag << "." << z.m_Monat << "." << z.m_Jahr << " " << z.m_Std << ":" << z.m_Min << ":" << z.m_Sek
        << "," << z.m_MSek;
}

// The values a device decodes from a logger block, through its stored record.
inline TMesswerte DecodeBlock(const CDevice& dev, const TByteArray& block, TByteArray* record = nullptr)
{
    TByteArray rec(dev.GetLogMesswSize());
    dev.GetDevMessw(rec, block);
    TMesswerte m(dev.GetAnzAnalog(), dev.GetAnzDigital());
    dev.GetLogMessw(m, rec);
    if (record)
        *record = rec;
    return m;
}

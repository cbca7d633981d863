/*
 * Encodes and decodes the older models' byte fields through TBytesIn and TBytesOut, so offsets
 * outside a buffer read 0 or are dropped. Each encoder mirrors its decoder. A value that cannot be
 * represented is clamped, moved to the nearest writable value, or refused after an assertion.
 */
#include "devcodec.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <wx/debug.h>

void TBytesOut::Fill(int v)
{
    std::fill(m_pData, m_pData + m_Size, static_cast<std::uint8_t>(v));
}

void TBytesOut::Copy(int at, const TBytesIn& src, int srcAt, int len)
{
    // Inside both buffers: one block (every record of a read-out copies its blocks).
    if (len > 0 && at >= 0 && srcAt >= 0 && at <= m_Size - len && srcAt <= src.Size() - len) {
        std::memmove(m_pData + at, src.Data() + srcAt, static_cast<std::size_t>(len));
        return;
    }
    // Any part outside either buffer goes byte by byte, so missing source bytes read as 0 and
    // writes past the end are dropped.
    for (int k = 0; k < len; ++k)
        Set8(at + k, src.U8(srcAt + k));
}

TRawAna DecodeSensorWord(int word)
{
    const bool sign = (word & 0x8000) != 0;
    // Word 0xA0FF has bit 15 set and kind 2: 255 - 4096 = -3841, which is below -900 and decodes
    // as TempTooLow.
    const int v = (word & 0x0FFF) - (sign ? 4096 : 0);
    switch (word >> 12 & 7) {
    case 0:
        return {DevUnit::None, 0};
    case 1: // a digital input read as an analog value
        return {DevUnit::AusEin, sign ? 1 : 0};
    case 2:
        if (v > 4000)
            return {DevUnit::Temp, TempTooHigh};
        if (v < -900)
            return {DevUnit::Temp, TempTooLow};
        return {DevUnit::Temp, v};
    case 3:
        return {DevUnit::Volumenstrom, v * 4};
    case 6:
        return {DevUnit::Strahlung, v};
    case 7: // bits 9 and 10 carry the room sensor's mode
        return {DevUnit::Raum, v};
    default:
        wxFAIL_MSG("CDevice::GetLogSensorMessw");
        return {DevUnit::None, 0};
    }
}

int EncodeSensorWord(const TRawAna& a)
{
    int kind;
    int v = a.value;
    switch (a.unit) {
    case DevUnit::None:
        return 0;
    case DevUnit::AusEin:
        return 0x1000 | (a.value ? 0x8000 : 0);
    case DevUnit::Temp:
        kind = 2;
        // One beyond each limit makes the decoder's > 4000 and < -900 tests yield TempTooHigh or
        // TempTooLow again.
        v = std::clamp(v, -901, 4001);
        break;
    case DevUnit::Volumenstrom:
        wxCHECK_MSG(v % 4 == 0, 0, "volume flow must be a multiple of 4");
        kind = 3;
        v /= 4;
        break;
    case DevUnit::Strahlung:
        kind = 6;
        break;
    case DevUnit::Raum:
        kind = 7;
        break;
    default:
        wxFAIL_MSG("unit not held by a sensor word");
        return 0;
    }
    wxCHECK_MSG(v >= -4096 && v <= 4095, 0, "value not held by a sensor word");
    // Negative values are stored as v + 4096 with bit 15 set, so a temperature of -1 becomes
    // 0xAFFF.
    return kind << 12 | (v < 0 ? 0x8000 | (v + 4096) : v);
}

TRawAna DecodeStatusByte(int b, int unit)
{
    return {b & 0x80 ? DevUnit::None : unit, b & 0x7F};
}

int EncodeStatusByte(const TRawAna& v)
{
    return (v.unit == DevUnit::None ? 0x80 : 0) | (v.value & 0x7F);
}

int DecodeEnergie(std::int64_t low, std::int64_t high)
{
    // Only the low part's remainder counts: low 12345 and high 2 give 20000 + 2345 = 22345.
    const std::int64_t e = high * 10000 + low % 10000;
    return static_cast<int>(std::clamp<std::int64_t>(e, std::numeric_limits<std::int32_t>::min(),
                                                     std::numeric_limits<std::int32_t>::max()));
}

void EncodeEnergie(int energie, int& low, int& high)
{
    // Truncating division gives both parts the sign of a negative energy. For -12345 that is high
    // -1 and low -2345, which decode back to -12345.
    high = energie / 10000;
    low = energie % 10000;
}

std::int32_t PowerCToA(const TBytesIn& in, int at)
{
    const std::int64_t f = in.U8(at);
    const std::int64_t u = in.U8(at + 1) | in.U8(at + 2) << 8 | in.U8(at + 3) << 16;
    const std::int64_t frac = 10 * f / 256;
    // A negative integer part subtracts the fraction: u 0xFFFFFF (-1) with f 128 gives -10 - 5 =
    // -15.
    const std::int64_t p = u <= 0x7FFFFF ? 10 * u + frac : 10 * (u - 0x1000000) - frac;
    return static_cast<std::int32_t>(p);
}

void PowerAToC(std::int32_t p, TBytesOut& out, int at)
{
    // p = 10 * s + r for s >= 0 and p = 10 * s - r for s < 0, r = 10 * f / 256 in 0..9.
    const std::int64_t pp = p;
    std::int64_t s;
    std::int64_t r;
    if (pp >= 0) {
        s = pp / 10;
        r = pp % 10;
    } else if (pp > -10) { // not expressible
        s = pp > -5 ? 0 : -1;
        r = 0;
    } else {
        s = -(-pp / 10);
        // For p = -15: s = -1 and r = 5, and f = 1289 / 10 = 128 decodes back to -15.
        r = 10 * s - pp;
    }
    wxASSERT_MSG(s >= -0x800000 && s <= 0x7FFFFF, "power not held by format C");
    const int f = static_cast<int>((r * 256 + 9) / 10); // smallest f with 10 * f / 256 == r
    const auto u = static_cast<std::uint32_t>(s) & 0xFFFFFF;
    out.Set8(at, f);
    out.Set8(at + 1, static_cast<int>(u & 0xFF));
    out.Set8(at + 2, static_cast<int>(u >> 8 & 0xFF));
    out.Set8(at + 3, static_cast<int>(u >> 16));
}

TRawClock DecodeClock(const TBytesIn& in, int at)
{
    return {in.U8(at + 3), in.U8(at + 4), in.U8(at + 5) + 2000, in.U8(at + 2), in.U8(at + 1), in.U8(at)};
}

void EncodeClock(const TRawClock& c, TBytesOut& out, int at)
{
    out.Set8(at, c.second);
    out.Set8(at + 1, c.minute);
    out.Set8(at + 2, c.hour);
    out.Set8(at + 3, c.day);
    out.Set8(at + 4, c.month);
    out.Set8(at + 5, c.year - 2000);
}

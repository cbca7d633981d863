/*
 * Defines the rows of the eleven older models (counts, record and block sizes, clock, temperature
 * limits, designations and, for the five large models, a byte layout) and converts between a
 * model's logger block, its stored record and decoded values. The small models and the Avocet have
 * conversions written out per kind; the large ones share DecodeLarge and EncodeLarge, driven by
 * their TLargeLayout. Block to record copies the layout's byte moves and converts meter power
 * where the block keeps it in format C; record to block reverses the same moves. Only the Plover
 * has a mark byte, which selects between its two record variants.
 */
#include "devrecords.h"

#include <algorithm>
#include <wx/debug.h>

namespace {

using B = EStdBez;
constexpr EMesswUse Counter = EMesswUse::Counter;

// Designations.
constexpr TStdBezRange BezSensor[] = {StdBezAll(B::Sensor)};
constexpr TStdBezRange BezAusgang[] = {StdBezAll(B::Ausgang)};
constexpr TStdBezRange BezDigital[] = {StdBezAll(B::Digital)};

constexpr TStdBezRange BezAvocet[] = {
    StdBezAt(0, 0, B::Vorlauf, 0),
    StdBezAt(1, 1, B::Ruecklauf, 0),
    StdBezAt(2, 2, B::Volumenstrom, 0),
    StdBezAt(3, 3, B::Leistung, 0),
    StdBezAt(4, 4, B::Energie, 0, Counter),
};

// Osprey: sensors named by the logging source; speed stages of outputs 1, 2, 6 and 7;
// two meters.
constexpr TStdBezRange BezOspreyRest[] = {
    StdBezAt(16, 17, B::DrehzA, -15),
    StdBezAt(18, 19, B::DrehzA, -12),
    StdBezPairs(20, 22, B::LeistungNr, -18),
    StdBezPairs(21, 23, B::EnergieNr, -19, Counter),
};
// Used behind both sensor tables below and alone for any logging source other than 0 and 1.
constexpr TStdBezTable OspreyRest{BezOspreyRest};
constexpr TStdBezRange BezOspreySensorDL[] = {StdBezAt(0, 15, B::Sensor, 1)};
// Source 0 names indices 0..15 sensors 1..16; source 1 names them analog 1..16 with the use flag
// Both.
constexpr TStdBezRange BezOspreySensorCAN[] = {StdBezAt(0, 15, B::Analog, 1, EMesswUse::Both)};

constexpr TStdBezRange BezPlover[] = {
    StdBezAt(0, 5, B::Sensor, 1),
    StdBezAt(6, 14, B::ExtDL, -5),
    StdBezAt(15, 15, B::DrehzA, -14),
    StdBezAt(16, 17, B::AnalogausgangNr, -15),
    StdBezPairs(18, 22, B::LeistungNr, -16),
    StdBezPairs(19, 23, B::EnergieNr, -17, Counter),
};

constexpr TStdBezRange BezPetrel[] = {
    StdBezAt(0, 2, B::Sensor, 1),
    StdBezAt(3, 8, B::ExtDL, -2),
    StdBezAt(9, 9, B::DrehzA, -8),
    StdBezAt(10, 10, B::Analogausgang, 0),
    StdBezAt(11, 11, B::Leistung, 0),
    StdBezAt(12, 12, B::Energie, 0, Counter),
};

constexpr TStdBezRange BezCurlew[] = {
    StdBezAt(0, 8, B::Analog, 1),
    StdBezPairs(9, 13, B::LeistungNr, -7),
    StdBezPairs(10, 14, B::EnergieNr, -8, Counter),
};

constexpr TStdBezRange BezEgret[] = {
    StdBezAt(0, 11, B::Analog, 1),
    StdBezPairs(12, 16, B::LeistungNr, -10),
    StdBezPairs(13, 17, B::EnergieNr, -11, Counter),
};

// Record layouts of the large models and the moves from their logger blocks.
//                                dig      sensors  speed      aout       meters
constexpr TLargeLayout LayoutOsprey = {0, 13, 6, 16, 2, 4, 16, 0, 0, 0, 38, {39, 47, 0}, 2, 20, true,
                                       {{0, 32, 2}, {2, 34, 4}, {6, 0, 32}, {38, 38, 1}}, 4, true, -1};
// Plover: digital bits in byte 0, a speed byte at 1, output bytes 2 and 3, fifteen sensor words at
// 4..33, meter flags at 34 and three 6-byte format-B meters from 35 to 52; the moves take block
// bytes 30..33, 0..29 and 34..52 to record bytes 0..3, 4..33 and 34..52, and byte 54 is the mark.
constexpr TLargeLayout LayoutPlover = {0, 3, 4, 15, 1, 1, 15, 2, 2, 16, 34, {35, 41, 47}, 3, 18, false,
                                       {{0, 30, 4}, {4, 0, 30}, {34, 34, 19}}, 3, false, 54};
constexpr TLargeLayout LayoutPetrel = {0, 1, 4, 9, 1, 1, 9, 2, 1, 10, 34, {35, 0, 0}, 1, 11, false,
                                       {{0, 18, 3}, {4, 0, 18}, {34, 21, 7}}, 3, false, -1};
// Curlew and Egret share the moves; their three 8-byte format-A meters (31..54) are not moved but
// rebuilt from the block by the format-C conversion.
constexpr TLargeLayout LayoutCurlew = {0, 0, 2, 9, 0, 0, 0, 0, 0, 0, 30, {31, 39, 47}, 3, 9, true,
                                       {{0, 24, 2}, {2, 0, 24}, {26, 26, 5}}, 3, true, -1};
constexpr TLargeLayout LayoutEgret = {0, 16, 2, 12, 0, 0, 0, 0, 0, 0, 30, {31, 39, 47}, 3, 12, true,
                                      {{0, 24, 2}, {2, 0, 24}, {26, 26, 5}}, 3, true, -1};

constexpr TStdBezTable NoBez{};

// Lookup is by code, so row order is free but each code must appear once. The field after tmax is
// bezByLogMode: only the Osprey sets it and fills three designation sets, the others fill set 0
// only.
constexpr TOldModel OldModels[] = {
    // code ana dig  Ds     LgrBez old rec cur frame  clock  tmin  tmax
    {48, 3, 1, false, false, 0, 14, 7, 7, false, -500, 3000, false,
     {BezSensor}, {BezAusgang}, EOldKind::Small, 5, nullptr},
    {16, 4, 2, false, false, 0, 14, 9, 9, false, -500, 3000, false,
     {BezSensor}, {BezAusgang}, EOldKind::Small, 5, nullptr},
    {32, 6, 4, false, false, 0, 14, 13, 13, false, -500, 3000, false,
     {BezSensor}, {BezAusgang}, EOldKind::Small, 4, nullptr},
    {96, 6, 5, false, false, 0, 14, 13, 13, false, -500, 3000, false,
     {BezSensor}, {BezAusgang}, EOldKind::Small, 3, nullptr},
    {80, 5, 0, false, false, 0, 14, 13, 13, false, -500, 2500, false,
     {BezAvocet}, {NoBez}, EOldKind::Avocet, 0, nullptr},
    {64, 6, 4, false, false, 0, 14, 13, 13, false, -500, 3000, false,
     {BezSensor}, {BezAusgang}, EOldKind::Small, 4, nullptr},
    {128, 24, 13, true, true, 1, 55, 55, 61, true, -900, 4000, true,
     {{BezOspreySensorDL, &OspreyRest}, {BezOspreySensorCAN, &OspreyRest}, OspreyRest},
     {BezAusgang, BezDigital, NoBez},
     EOldKind::Large, 0, &LayoutOsprey},
    {144, 24, 3, false, false, 1, 55, 53, 59, true, -900, 4000, false,
     {BezPlover}, {BezAusgang}, EOldKind::Large, 0, &LayoutPlover},
    {112, 13, 1, false, false, 1, 55, 28, 28, false, -900, 4000, false,
     {BezPetrel}, {BezAusgang}, EOldKind::Large, 0, &LayoutPetrel},
    {132, 15, 0, true, false, 1, 55, 55, 61, true, -900, 4000, false,
     {BezCurlew}, {NoBez}, EOldKind::Large, 0, &LayoutCurlew},
    {133, 18, 16, true, false, 1, 55, 55, 61, true, -900, 4000, false,
     {BezEgret}, {BezDigital}, EOldKind::Large, 0, &LayoutEgret},
};

// Small models and the Avocet keep temperatures as s16; out of range they are stored
// just beyond the limits (block tenths for the small models, hundredths for the Avocet).
constexpr int SmallBlockMax = 3000, SmallBlockMin = -500;
// Small model trace: a block value of 3200 tenths exceeds 3000, is stored as 3100 and written as
// 31000 hundredths, which decodes to 3100, above tempMax, and so as TempTooHigh.
constexpr int SmallStoredHigh = 3100, SmallStoredLow = -600;
constexpr int AvocetBlockMax = 25000, AvocetBlockMin = -5000;
// Avocet blocks are already hundredths: 26000 is stored as 31000 unscaled and decodes to 3100,
// above tempMax 2500.
constexpr int AvocetStoredHigh = 31000, AvocetStoredLow = -6000;

int LimitStored(int t, int max, int min, int high, int low)
{
    return t > max ? high : t < min ? low : t;
}

// Stored hundredths of a degree -> a temperature value in tenths.
TRawAna DecodeTemp100(int t100, int tempMin, int tempMax)
{
    // Integer division truncates toward zero before the range check: 30009 gives 3000, which is
    // not too high, and -255 gives -25.
    const int t = t100 / 10;
    return {DevUnit::Temp, t > tempMax ? TempTooHigh : t < tempMin ? TempTooLow : t};
}

// The inverse: a temperature value in tenths -> stored hundredths that decode to it.
int EncodeTemp100(const TRawAna& v, int tempMin, int tempMax)
{
    // Out-of-range values go 100 tenths beyond the limit so that decoding reports them out of
    // range again: tempMax 3000 gives 31000, tempMin -500 gives -6000.
    if (v.value > tempMax)
        return (tempMax + 100) * 10;
    if (v.value < tempMin)
        return (tempMin - 100) * 10;
    return v.value * 10;
}

void DecodeDigital(const TBytesIn& rec, int at, int anz, TRawMessw& out)
{
    for (int k = 0; k < anz; ++k)
        out.dig[k] = rec.Bit(at + k / 8, k % 8);
}

void EncodeDigital(const TRawMessw& in, int at, int anz, TBytesOut& rec)
{
    for (int k = 0; k < anz; ++k)
        rec.SetBit(at + k / 8, k % 8, in.dig[k]);
}

// The older Plover record (byte 54 = 0): six sensors and one meter.
void DecodePloverOld(const TBytesIn& rec, TRawMessw& out)
{
    // Relies on out being sized by OldRecordToValues, since it writes up to ana[19]; entries it
    // skips, such as ana[17] and the sensors from 6 on, stay none.
    DecodeDigital(rec, 0, 3, out);
    out.ana[15] = DecodeStatusByte(rec.U8(1), DevUnit::Stufe);
    out.ana[16] = DecodeStatusByte(rec.U8(2), DevUnit::Spannung);
    for (int k = 0; k < 6; ++k)
        out.ana[k] = DecodeSensorWord(rec.U16(3 + 2 * k));
    // One flag covers both meter values: an inactive meter is still read but gets unit None.
    const bool active = rec.Bit(19, 0);
    out.ana[18] = {active ? DevUnit::Leistung01 : DevUnit::None, rec.S16(22)};
    out.ana[19] = {active ? DevUnit::Energie01 : DevUnit::None, DecodeEnergie(rec.S16(24), rec.S32(26))};
}

void DecodeLarge(const TLargeLayout& l, const TBytesIn& rec, TRawMessw& out)
{
    // Meter m's power goes to analog meterAna + 2m and its energy to the next index: the Plover's
    // second meter fills 20 and 21 from bytes 41 to 46.
    DecodeDigital(rec, l.digAt, l.anzDig, out);
    for (int k = 0; k < l.anzSensor; ++k)
        out.ana[k] = DecodeSensorWord(rec.U16(l.sensorAt + 2 * k));
    for (int k = 0; k < l.anzSpeed; ++k)
        out.ana[l.speedAna + k] = DecodeStatusByte(rec.U8(l.speedAt + k), DevUnit::Stufe);
    for (int k = 0; k < l.anzAout; ++k)
        out.ana[l.aoutAna + k] = DecodeStatusByte(rec.U8(l.aoutAt + k), DevUnit::Spannung);
    for (int m = 0; m < l.anzMeter; ++m) {
        const int at = l.meterAt[m];
        const bool active = rec.Bit(l.meterFlagsAt, m);
        TRawAna& power = out.ana[l.meterAna + 2 * m];
        TRawAna& energy = out.ana[l.meterAna + 2 * m + 1];
        // Format A spends 8 bytes per meter with a 32-bit power, format B 6 bytes with a 16-bit
        // power; both follow it with two 16-bit energy parts.
        if (l.meterFormatA) {
            power = {active ? DevUnit::Leistung001 : DevUnit::None, rec.S32(at)};
            energy = {active ? DevUnit::Energie01 : DevUnit::None, DecodeEnergie(rec.S16(at + 4), rec.S16(at + 6))};
        } else {
            power = {active ? DevUnit::Leistung01 : DevUnit::None, rec.S16(at)};
            energy = {active ? DevUnit::Energie01 : DevUnit::None, DecodeEnergie(rec.S16(at + 2), rec.S16(at + 4))};
        }
    }
}

void EncodeLarge(const TLargeLayout& l, const TRawMessw& in, TBytesOut& rec)
{
    EncodeDigital(in, l.digAt, l.anzDig, rec);
    for (int k = 0; k < l.anzSensor; ++k)
        rec.Set16(l.sensorAt + 2 * k, EncodeSensorWord(in.ana[k]));
    for (int k = 0; k < l.anzSpeed; ++k)
        rec.Set8(l.speedAt + k, EncodeStatusByte(in.ana[l.speedAna + k]));
    for (int k = 0; k < l.anzAout; ++k)
        rec.Set8(l.aoutAt + k, EncodeStatusByte(in.ana[l.aoutAna + k]));
    for (int m = 0; m < l.anzMeter; ++m) {
        const int at = l.meterAt[m];
        const TRawAna& power = in.ana[l.meterAna + 2 * m];
        int low, high;
        // The high part goes into 16 bits here; for a Plover value whose high part is wider,
        // NeedsOlderPloverRecord selects the older record.
        EncodeEnergie(in.ana[l.meterAna + 2 * m + 1].value, low, high);
        rec.SetBit(l.meterFlagsAt, m, power.unit != DevUnit::None);
        if (l.meterFormatA) {
            rec.Set32(at, power.value);
            rec.Set16(at + 4, low);
            rec.Set16(at + 6, high);
        } else {
            rec.Set16(at, power.value);
            rec.Set16(at + 2, low);
            rec.Set16(at + 4, high);
        }
    }
    // Marks the record as the current variant so OldRecordToValues decodes it with this layout.
    if (l.markAt >= 0)
        rec.Set8(l.markAt, 1);
}

} // namespace

const TOldModel* FindOldModel(int code)
{
    auto it = std::find_if(std::begin(OldModels), std::end(OldModels),
                           [code](const TOldModel& m) { return m.code == code; });
    return it == std::end(OldModels) ? nullptr : &*it;
}

void OldBlockToRecord(const TOldModel& m, const TBytesIn& block, TBytesOut& rec)
{
    // Zeroing first leaves every byte that no branch writes, such as record byte 1 of the small
    // models, at 0.
    rec.Fill(0);
    switch (m.kind) {
    case EOldKind::Small:
        // >> binds tighter than &: the last block byte is shifted by outShift and masked to anzDig
        // bits, so code 32 (shift 4, four outputs) takes bits 4..7.
        rec.Set8(0, block.U8(m.loggerSize - 1) >> m.outShift & ((1 << m.anzDig) - 1));
        for (int k = 0; k < m.anzAna; ++k) {
            const int t = LimitStored(block.S16(2 * k), SmallBlockMax, SmallBlockMin, SmallStoredHigh,
                                      SmallStoredLow);
            rec.Set16(2 + 2 * k, t * 10);
        }
        break;
    case EOldKind::Avocet:
        for (int k = 0; k < 2; ++k)
            rec.Set16(2 + 2 * k, LimitStored(block.S16(2 * k), AvocetBlockMax, AvocetBlockMin,
                                             AvocetStoredHigh, AvocetStoredLow));
        rec.Copy(6, block, 4, 8);
        break;
    case EOldKind::Large: {
        const TLargeLayout& l = *m.large;
        for (int k = 0; k < l.anzMoves; ++k)
            rec.Copy(l.moves[k].recAt, block, l.moves[k].blockAt, l.moves[k].len);
        // Format-C power becomes a 32-bit format-A value at the same offset, followed by the four
        // energy bytes; the moves leave these meter bytes out.
        if (l.meterFromC) {
            for (int k = 0; k < l.anzMeter; ++k) {
                const int at = l.meterAt[k];
                rec.Set32(at, PowerCToA(block, at));
                rec.Copy(at + 4, block, at + 4, 4);
            }
        }
        if (l.markAt >= 0)
            rec.Set8(l.markAt, 1);
        break;
    }
    }
}

void OldRecordToValues(const TOldModel& m, const TBytesIn& rec, TRawMessw& out)
{
    // assign keeps the vectors' storage and resets every entry to none or false, so values a
    // branch does not decode stay none.
    out.ana.assign(m.anzAna, TRawAna{DevUnit::None, 0});
    out.dig.assign(m.anzDig, false);
    switch (m.kind) {
    case EOldKind::Small:
        DecodeDigital(rec, 0, m.anzDig, out);
        for (int k = 0; k < m.anzAna; ++k)
            out.ana[k] = DecodeTemp100(rec.S16(2 + 2 * k), m.tempMin, m.tempMax);
        break;
    case EOldKind::Avocet:
        out.ana[0] = DecodeTemp100(rec.S16(2), m.tempMin, m.tempMax);
        out.ana[1] = DecodeTemp100(rec.S16(4), m.tempMin, m.tempMax);
        out.ana[2] = {DevUnit::Volumenstrom, rec.U16(6)};
        out.ana[3] = {DevUnit::Leistung001, rec.S16(8)};
        out.ana[4] = {DevUnit::Energie001, rec.S32(10)};
        break;
    case EOldKind::Large:
        // Only the Plover has a mark byte, at 54; a record with 0 there is its older variant, and
        // OldBlockToRecord always writes 1.
        if (m.large->markAt >= 0 && rec.U8(m.large->markAt) == 0)
            DecodePloverOld(rec, out);
        else
            DecodeLarge(*m.large, rec, out);
        break;
    }
}

void OldValuesToOlderPloverRecord(const TRawMessw& in, TBytesOut& rec)
{
    rec.Fill(0);
    EncodeDigital(in, 0, 3, rec);
    rec.Set8(1, EncodeStatusByte(in.ana[15]));
    rec.Set8(2, EncodeStatusByte(in.ana[16]));
    for (int k = 0; k < 6; ++k)
        rec.Set16(3 + 2 * k, EncodeSensorWord(in.ana[k]));
    rec.SetBit(19, 0, in.ana[18].unit != DevUnit::None);
    int low, high;
    EncodeEnergie(in.ana[19].value, low, high);
    rec.Set16(22, in.ana[18].value);
    rec.Set16(24, low);
    rec.Set32(26, high);
}

bool NeedsOlderPloverRecord(const TOldModel& m, const TRawMessw& in)
{
    // Only a large model with a mark byte, the Plover, whose values match its 24 analog count
    // qualifies; the size check also keeps the reads of ana[18] and ana[19] in range.
    if (m.kind != EOldKind::Large || m.large->markAt < 0 || static_cast<int>(in.ana.size()) != m.anzAna)
        return false;
    // Only the older record carries an energy high part beyond 16 bits ...
    int low, high;
    EncodeEnergie(in.ana[19].value, low, high);
    // A high part that fits 16 bits is held by the current record.
    if (high >= -32768 && high <= 32767)
        return false;
    // ... and it holds six sensors, one speed stage, one output and one meter.
    const TRawAna none{DevUnit::None, 0};
    // Every analog other than sensors 0..5, speed stage 15, output 16 and meter values 18 and 19
    // must compare equal to none.
    for (int k = 6; k < m.anzAna; ++k)
        if (k != 15 && k != 16 && k != 18 && k != 19 && !(in.ana[k] == none))
            return false;
    // The older record has one active flag for both meter values, so their units must be both None
    // or both set.
    return (in.ana[18].unit == DevUnit::None) == (in.ana[19].unit == DevUnit::None);
}

void OldValuesToRecord(const TOldModel& m, const TRawMessw& in, TBytesOut& rec)
{
    rec.Fill(0);
    // On a count mismatch the check returns, leaving the record all zero from the Fill above.
    wxCHECK_RET(static_cast<int>(in.ana.size()) == m.anzAna && static_cast<int>(in.dig.size()) == m.anzDig,
                "values do not fit the device model");
    switch (m.kind) {
    case EOldKind::Small:
        EncodeDigital(in, 0, m.anzDig, rec);
        for (int k = 0; k < m.anzAna; ++k)
            rec.Set16(2 + 2 * k, EncodeTemp100(in.ana[k], m.tempMin, m.tempMax));
        break;
    case EOldKind::Avocet:
        rec.Set16(2, EncodeTemp100(in.ana[0], m.tempMin, m.tempMax));
        rec.Set16(4, EncodeTemp100(in.ana[1], m.tempMin, m.tempMax));
        rec.Set16(6, in.ana[2].value);
        rec.Set16(8, in.ana[3].value);
        rec.Set32(10, in.ana[4].value);
        break;
    case EOldKind::Large:
        EncodeLarge(*m.large, in, rec);
        break;
    }
}

void OldRecordToBlock(const TOldModel& m, const TBytesIn& rec, TBytesOut& block)
{
    block.Fill(0);
    switch (m.kind) {
    case EOldKind::Small:
        block.Set8(m.loggerSize - 1, rec.U8(0) << m.outShift);
        for (int k = 0; k < m.anzAna; ++k)
            block.Set16(2 * k, rec.S16(2 + 2 * k) / 10);
        break;
    case EOldKind::Avocet:
        // The two temperatures go back as stored, without undoing the limiting.
        block.Copy(0, rec, 2, 4);
        block.Copy(4, rec, 6, 8);
        break;
    case EOldKind::Large: {
        const TLargeLayout& l = *m.large;
        for (int k = 0; k < l.anzMoves; ++k)
            block.Copy(l.moves[k].blockAt, rec, l.moves[k].recAt, l.moves[k].len);
        if (l.meterFromC) {
            for (int k = 0; k < l.anzMeter; ++k) {
                const int at = l.meterAt[k];
                // PowerAToC writes the 32-bit power back in the block's format C at the meter's
                // offset.
                PowerAToC(rec.S32(at), block, at);
                block.Copy(at + 4, rec, at + 4, 4);
            }
        }
        break;
    }
    }
}

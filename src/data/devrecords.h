// The older device models as data: their constants, designations and the byte
// layouts of their logger blocks and stored records, with the conversions
// block -> record -> values and back. Pure functions on bytes.
#pragma once

#include "devbez.h"
#include "devcodec.h"

#include <vector>

// The values of one device as the decoders make them.
struct TRawMessw {
    std::vector<TRawAna> ana;
    std::vector<bool> dig;
};

enum class EOldKind { Small, Avocet, Large };

struct TByteMove {
    int recAt;
    int blockAt;
    int len;
};

// A large model's stored record and how its logger block maps onto it.
struct TLargeLayout {
    int digAt, anzDig;                 // digital value k: bit k % 8 of byte digAt + k / 8
    int sensorAt, anzSensor;           // sensor words -> analog 0..
    int speedAt, anzSpeed, speedAna;   // speed-stage bytes
    int aoutAt, anzAout, aoutAna;      // analog-output bytes
    int meterFlagsAt;                  // bit m: meter m is active
    int meterAt[3], anzMeter, meterAna;
    bool meterFormatA;                 // else format B
    TByteMove moves[4];                // block -> record, the rest of the record is 0
    int anzMoves;
    bool meterFromC;                   // the block holds the meters in format C
    int markAt;                        // record byte set to 1 (current record variant), or -1
};

struct TOldModel {
    int code;
    int anzAna, anzDig;
    bool datensatz, loggerBez;
    int oldType, logSize, loggerSize, frameSize;
    bool rtc;
    int tempMin, tempMax;
    // Designations; the Osprey's depend on the logging source (0, 1, any other).
    bool bezByLogMode;
    TStdBezTable ana[3], dig[3];
    EOldKind kind;
    int outShift;                      // small models: output 1 in this bit of the last block byte
    const TLargeLayout* large;

    const TStdBezTable& Ana(int logMode) const { return ana[BezIndex(logMode)]; }
    const TStdBezTable& Dig(int logMode) const { return dig[BezIndex(logMode)]; }
    int ClockAt() const { return frameSize - 6; }

private:
    int BezIndex(int logMode) const { return !bezByLogMode ? 0 : logMode == 0 || logMode == 1 ? logMode : 2; }
};

// The row of an older model; null for any other code.
const TOldModel* FindOldModel(int code);

// Logger block -> stored record (every record byte is written).
void OldBlockToRecord(const TOldModel& m, const TBytesIn& block, TBytesOut& record);
// Stored record -> values, sized to the model's counts; out's storage is reused.
void OldRecordToValues(const TOldModel& m, const TBytesIn& record, TRawMessw& out);
// The inverse steps: values -> stored record -> logger block (values only, no clock).
void OldValuesToRecord(const TOldModel& m, const TRawMessw& values, TBytesOut& record);
// Plover values that only its older stored record holds (an energy high part beyond 16
// bits, nothing that record lacks), and that record (byte 54 = 0).
bool NeedsOlderPloverRecord(const TOldModel& m, const TRawMessw& values);
void OldValuesToOlderPloverRecord(const TRawMessw& values, TBytesOut& record);
void OldRecordToBlock(const TOldModel& m, const TBytesIn& record, TBytesOut& block);

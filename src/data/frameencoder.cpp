/*
 * Encodes a device's values into the byte forms of its model: a log record, a logger block, or a
 * full frame followed by the clock. Each public function first looks the model up through
 * ModelFor, and fails when there is no model or when the value counts differ from it. A block is
 * always built by first making a record and then converting that record.
 */
#include "frameencoder.h"

#include "bytearray.h"
#include "devadapt.h"
#include "device.h"
#include "messwerte.h"

#include <wx/debug.h>

namespace {

// The model's row, or null (after an assertion) when the values cannot be encoded.
const TOldModel* ModelFor(const CDevice& dev, const TMesswerte& values)
{
    const TOldModel* m = FindOldModel(dev.GetDevID());
    wxCHECK_MSG(m, nullptr, "no logger frames for this device model");
    // The values must have exactly the model's numbers of analog and digital values; otherwise
    // there is an assertion and the encoding fails.
    wxCHECK_MSG(values.AnzAnalog() == m->anzAna && values.AnzDigital() == m->anzDig, nullptr,
                "the values do not have the device's numbers");
    return m;
}

void MakeRecord(const TOldModel& m, const TMesswerte& values, TByteArray& record)
{
    record.Create(m.logSize);
    TBytesOut out = BytesOut(record);
    OldValuesToRecord(m, TakeMessw(values), out);
}

// The block of size bytes (the values, room for the clock behind them).
void MakeBlock(const TOldModel& m, const TMesswerte& values, int size, TByteArray& block)
{
    TByteArray record;
    MakeRecord(m, values, record);
    block.Create(size);
    TBytesOut out = BytesOut(block);
    OldRecordToBlock(m, BytesIn(record), out);
}

} // namespace

bool EncodeLoggerFrame(const CDevice& dev, const TMesswerte& values, const TDatumUhrzeit& clock,
                       TByteArray& frame)
{
    const TOldModel* m = ModelFor(dev, values);
    if (!m)
        return false;
    // The frame is built like a block of frameSize bytes. The clock is written at ClockAt only for
    // models that have an rtc.
    MakeBlock(*m, values, m->frameSize, frame);
    if (m->rtc) {
        TBytesOut out = BytesOut(frame);
        EncodeClock(ToRawClock(clock), out, m->ClockAt());
    }
    return true;
}

bool EncodeLoggerMessw(const CDevice& dev, const TMesswerte& values, TByteArray& block)
{
    const TOldModel* m = ModelFor(dev, values);
    if (m)
        MakeBlock(*m, values, m->loggerSize, block);
    return m != nullptr;
}

bool EncodeLogMessw(const CDevice& dev, const TMesswerte& values, TByteArray& record)
{
    const TOldModel* m = ModelFor(dev, values);
    if (!m)
        return false;
    const TRawMessw raw = TakeMessw(values);
    // NeedsOlderPloverRecord decides between the two record forms; both take logSize bytes.
    if (!NeedsOlderPloverRecord(*m, raw)) {
        MakeRecord(*m, values, record);
        return true;
    }
    record.Create(m->logSize);
    TBytesOut out = BytesOut(record);
    OldValuesToOlderPloverRecord(raw, out);
    return true;
}

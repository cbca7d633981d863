#include "frameencoder.h"

#include "bytearray.h"
#include "devadapt.h"
#include "device.h"
#include "messwerte.h"

#include <wx/debug.h>

namespace {

// The model's row and the record of the values; null when they cannot be encoded.
const TOldModel* MakeRecord(const CDevice& dev, const TMesswerte& values, TByteArray& record)
{
    const TOldModel* m = FindOldModel(dev.GetDevID());
    wxCHECK_MSG(m, nullptr, "no logger frames for this device model");
    wxCHECK_MSG(values.AnzAnalog() == m->anzAna && values.AnzDigital() == m->anzDig, nullptr,
                "the values do not have the device's numbers");
    record.Create(m->logSize);
    TBytesOut out = BytesOut(record);
    OldValuesToRecord(*m, TakeMessw(values), out);
    return m;
}

const TOldModel* MakeBlock(const CDevice& dev, const TMesswerte& values, int size, TByteArray& block)
{
    TByteArray record;
    const TOldModel* m = MakeRecord(dev, values, record);
    if (!m)
        return nullptr;
    block.Create(size == 0 ? m->loggerSize : size);
    TBytesOut out = BytesOut(block);
    OldRecordToBlock(*m, BytesIn(record), out);
    return m;
}

} // namespace

bool EncodeLoggerFrame(const CDevice& dev, const TMesswerte& values, const TDatumUhrzeit& clock,
                       TByteArray& frame)
{
    const TOldModel* m = FindOldModel(dev.GetDevID());
    wxCHECK_MSG(m, false, "no logger frames for this device model");
    if (!MakeBlock(dev, values, m->frameSize, frame))
        return false;
    if (m->rtc) {
        TBytesOut out = BytesOut(frame);
        EncodeClock(ToRawClock(clock), out, m->ClockAt());
    }
    return true;
}

bool EncodeLoggerMessw(const CDevice& dev, const TMesswerte& values, TByteArray& block)
{
    return MakeBlock(dev, values, 0, block) != nullptr;
}

bool EncodeLogMessw(const CDevice& dev, const TMesswerte& values, TByteArray& record)
{
    return MakeRecord(dev, values, record) != nullptr;
}

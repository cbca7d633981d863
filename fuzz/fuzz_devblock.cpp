// The device models' decoders: the first byte picks the model (and, for models without
// fixed numbers, the next two the value counts); the rest is a run of logger frames,
// each decoded to a stored record and to values. Records encode back to the same values.
#include "fuzzsupport.h"

#include "bytearray.h"
#include "datumuhrzeit.h"
#include "device.h"
#include "frameencoder.h"
#include "messwerte.h"

#include <memory>

namespace {

bool SameValues(const TMesswerte& a, const TMesswerte& b)
{
    if (a.AnzAnalog() != b.AnzAnalog() || a.AnzDigital() != b.AnzDigital())
        return false;
    for (int i = 0; i < a.AnzAnalog(); ++i)
        if (a.m_Analog[i].m_Einheit.GetCode() != b.m_Analog[i].m_Einheit.GetCode() ||
            a.m_Analog[i].m_Wert != b.m_Analog[i].m_Wert)
            return false;
    for (int i = 0; i < a.AnzDigital(); ++i)
        if (a.m_Digital[i].m_Einheit != b.m_Digital[i].m_Einheit || a.m_Digital[i].m_Wert != b.m_Digital[i].m_Wert)
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    const int type = FuzzPickDevType(data[0]);
    std::unique_ptr<CDevice> dev(CDevice::Create(type));
    if (!dev->HasAnzMesswFix()) {
        dev->SetAnzAnalog(data[1] % 65);
        dev->SetAnzDigital(data[2] % 65);
    }
    data += 3;
    size -= 3;

    const int frameSize = dev->GetLoggerFrameSize();
    const int logSize = dev->GetLogMesswSize();
    if (frameSize <= 0 || logSize <= 0)
        return 0;
    for (size_t at = 0; at + frameSize <= size; at += frameSize) {
        TByteArray frame(frameSize);
        frame.Assign(data + at, frameSize);
        TByteArray record(logSize);
        dev->GetDevMessw(record, frame);
        TMesswerte values(dev->GetAnzAnalog(), dev->GetAnzDigital());
        dev->GetLogMessw(values, record);
        if (dev->HasDevRTC())
            dev->GetDevRtcZeit(frame);

        TByteArray again;
        if (EncodeLogMessw(*dev, values, again)) {
            TMesswerte back(dev->GetAnzAnalog(), dev->GetAnzDigital());
            dev->GetLogMessw(back, again);
            FUZZ_CHECK(SameValues(values, back));
        }
    }
    // The same bytes read as stored records (old monthly files, day-file conversion).
    for (size_t at = 0; at + logSize <= size; at += logSize) {
        TByteArray record(logSize);
        record.Assign(data + at, logSize);
        TMesswerte values(dev->GetAnzAnalog(), dev->GetAnzDigital());
        dev->GetLogMessw(values, record);
        TByteArray again;
        if (EncodeLogMessw(*dev, values, again)) {
            TMesswerte back(dev->GetAnzAnalog(), dev->GetAnzDigital());
            dev->GetLogMessw(back, again);
            FUZZ_CHECK(SameValues(values, back));
        }
    }
    return 0;
}

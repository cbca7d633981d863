// The replies of the Grebe and Stork loggers. The first byte picks what is asked: the
// logging header and the whole memory (decoded by the devices the header names), the
// settings, or the current values of the models the next two bytes pick. The rest of
// the input is what the logger answers, in order.
#include "fuzzsupport.h"

#include "fuzzchannels.h"
#include "devlist.h"
#include "device.h"
#include "lgrgrebe.h"
#include "loggeddata.h"
#include "setupdata.h"

#include <memory>

namespace {

std::unique_ptr<CDevice> PickDevice(uint8_t b)
{
    return std::unique_ptr<CDevice>(CDevice::Create(FuzzPickDevType(b)));
}

void ReadMemory(TFuzzBytePort& port)
{
    CLogger::TLoggingInfo info;
    if (!CLgrBaseGrebeStork::GetLoggingInfo(port, info))
        return;
    TSetupData setup;
    setup.SetAnzDev(info.AnzDev());
    for (int j = 0; j < info.AnzDev(); ++j) {
        if (!CDevice::IsDevType(info.m_Devs[j].DevID))
            return;
        setup.SetDevID(j, info.m_Devs[j].DevID);
    }
    CDevList devs(setup);
    TLoggedData logged;
    logged.Init();
    int counter = 0;
    CLgrBaseGrebeStork::ReadoutLoggedData(port, logged, counter, devs, nullptr, nullptr);
}

void ReadSettings(TFuzzBytePort& port)
{
    int mode = 0, kind = 0, value = 0, node = 0;
    CLgrBaseGrebeStork::GetMode(port, mode);
    CLgrBaseGrebeStork::GetAbspKrit(port, kind, value);
    CLogger::TCfgCanLog cfg;
    CLgrBaseGrebeStork::GetCfgCanLog(port, cfg);
    CLgrStork::GetCanKnoten(port, node);
    CLgrStork::TCfgEthernet eth;
    CLgrStork::GetCfgEthernet(port, eth);
}

void ReadCurrentValues(TFuzzBytePort& port, uint8_t first, uint8_t second)
{
    const std::unique_ptr<CDevice> dev1 = PickDevice(first), dev2 = PickDevice(second);
    TByteArray values1(dev1->GetLoggerMesswSize()), values2(dev2->GetLoggerMesswSize());
    int wait = 0;
    CLgrBaseGrebeStork::ReadAktMessw1Dev(port, values1, *dev1, wait);
    CLgrBaseGrebeStork::ReadAktMessw2Dev(port, values1, *dev1, values2, *dev2, wait);
    CLgrBaseGrebeStork::ReadAktMesswCanDev(port, 1, values2, *dev2, wait);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    TFuzzBytePort port(data + 3, size - 3);
    try {
        switch (data[0] % 3) {
        case 0:
            ReadMemory(port);
            break;
        case 1:
            ReadSettings(port);
            break;
        default:
            ReadCurrentValues(port, data[1], data[2]);
            break;
        }
    } catch (const TFuzzBytePort::TBusy&) {
    }
    return 0;
}

// The Raven's info text with its value descriptions, as the read-out asks for the
// versions, the storage interval and the logged devices.
#include "fuzzsupport.h"

#include "fuzzchannels.h"
#include "loggerraven.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TFuzzHttpPort port(data, size);
    CLgrRaven raven;
    int firmware = 0, boot = 0, kind = 0, value = 0;
    if (raven.ReadVersion(port, firmware, boot)) {
        raven.GetFirmwareTxt(firmware);
        raven.GetBootsektorTxt(boot);
    }
    raven.GetAbspKrit(port, kind, value);
    CLogger::TLoggingInfo info;
    raven.GetLoggingInfo(port, info);
    return 0;
}

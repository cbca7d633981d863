// A Raven data file as the read-out fetches and decodes it into time points.
#include "fuzzsupport.h"

#include "fuzzchannels.h"
#include "loggeddata.h"
#include "loggerraven.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TFuzzHttpPort port(nullptr, 0, {TFuzzBytes(data, data + size)});
    CLgrRaven raven;
    TLoggedData logged;
    logged.Init();
    int listed = static_cast<int>(size);
    raven.ReadoutLoggedFile(port, logged, "/LOG/2024/data_2024_06_15_00_00_00.log", &listed, 0, listed, nullptr,
                            nullptr);
    return 0;
}

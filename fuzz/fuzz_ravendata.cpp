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
    int64_t listed = static_cast<int64_t>(size);
    raven.ReadoutLoggedFile(port, logged, "/LOG/2024/data_2024_06_15_00_00_00.log", &listed, 0, static_cast<int>(size),
                            nullptr, nullptr);
    return 0;
}

// The Raven's lists: the year list behind the info text (first part of the input) and
// the file list of each year fetched (the further parts, cut at "#--" lines).
#include "fuzzsupport.h"

#include "fuzzchannels.h"
#include "ravenfiles.h"

#include "datumuhrzeit.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<TFuzzBytes> parts = FuzzSplit(data, size);
    const TFuzzBytes info = parts.front();
    parts.erase(parts.begin());
    for (const TDatum& from : {TDatum(), TDatum(15, 6, 2024)}) {
        TFuzzHttpPort port(info.data(), info.size(), parts);
        wxArrayString names;
        std::vector<int64_t> sizes;
        if (!RavenListDeviceFiles(port, from, names, sizes))
            continue;
        FUZZ_CHECK(names.size() == sizes.size());
        for (size_t i = 0; i < names.size(); ++i) {
            FUZZ_CHECK(RavenIsDataFilePath(names[i]));
            FUZZ_CHECK(sizes[i] >= 0);
        }
    }
    return 0;
}

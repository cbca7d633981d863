// The statistics cache of a year: decoded, and what was decoded encodes and decodes
// to the same bytes.
#include "fuzzsupport.h"

#include "statdatacache.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CStatCacheData cache(FuzzDir() + "/stat");
    cache.Load(2024);
    if (cache.Decode(data, size) != CStatCacheData::DecodeOk)
        return 0;
    const std::vector<uint8_t> bytes = cache.Encode();
    CStatCacheData back(FuzzDir() + "/stat");
    back.Load(2024);
    FUZZ_CHECK(back.Decode(bytes.data(), bytes.size()) == CStatCacheData::DecodeOk);
    FUZZ_CHECK(back.Encode() == bytes);
    return 0;
}

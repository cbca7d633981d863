// The older program's setup: "Setup.ini", "Names.ini" and "Names_2.ini" (the input's
// parts, cut at "#--" lines), imported, then stored as "Setup.xml" and loaded again to
// the same settings.
#include "fuzzsupport.h"

#include "setupfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<TFuzzBytes> parts = FuzzSplit(data, size);
    const wxString dir = FuzzFreshDir("setupini");
    static const char* const Names[] = {"Setup.ini", "Names.ini", "Names_2.ini"};
    for (size_t i = 0; i < parts.size() && i < 3; ++i)
        FuzzWriteFile(dir + "/" + Names[i], parts[i]);
    TSetupFile setup;
    if (!setup.ImportSetupIni(dir))
        return 0;
    const wxString path = dir + "/Setup.xml";
    FUZZ_CHECK(setup.Store(path));
    TSetupFile back;
    FUZZ_CHECK(back.Load(path) == LoadOk);
    FUZZ_CHECK(back == setup);
    return 0;
}

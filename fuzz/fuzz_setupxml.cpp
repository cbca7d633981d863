// A customer's "Setup.xml": loaded, stored and loaded again to the same settings.
#include "fuzzsupport.h"

#include "setupfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const wxString dir = FuzzFreshDir("setupxml");
    const wxString path = FuzzWriteFile(dir + "/Setup.xml", data, size);
    TSetupFile setup;
    if (setup.Load(path) != LoadOk)
        return 0;
    const wxString again = dir + "/Again.xml";
    FUZZ_CHECK(setup.Store(again));
    TSetupFile back;
    FUZZ_CHECK(back.Load(again) == LoadOk);
    FUZZ_CHECK(back == setup);
    FUZZ_CHECK(back.m_AnzFileDev == setup.m_AnzFileDev);
    return 0;
}

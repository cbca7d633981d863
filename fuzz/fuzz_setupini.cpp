// The older program's setup: "Setup.ini", "Names.ini" and "Names_2.ini" (the input's
// parts, cut at "#--" lines), imported, then stored as "Setup.xml" and loaded again to
// the same settings.
#include "fuzzsupport.h"

#include "setupfile.h"

namespace {

// Everything but the texts.
bool SameNumbers(const TSetupData& a, const TSetupData& b)
{
    if (a.GetInterface() != b.GetInterface() || a.GetUsbCom() != b.GetUsbCom() || a.GetPort() != b.GetPort() ||
        a.GetHttpPort() != b.GetHttpPort() || a.GetLoggerResetMode() != b.GetLoggerResetMode() ||
        a.GetLogger() != b.GetLogger() || a.GetLogMode() != b.GetLogMode() || a.GetAnzDev() != b.GetAnzDev() ||
        a.GetAbspKrit() != b.GetAbspKrit() || a.GetAbspWert() != b.GetAbspWert())
        return false;
    for (int i = 0; i < TAnzDevMax; ++i)
        if (a.GetDevID(i) != b.GetDevID(i) || a.GetLogQuelle(i) != b.GetLogQuelle(i) ||
            a.GetKnoten(i) != b.GetKnoten(i) || a.GetDatensatz(i) != b.GetDatensatz(i) ||
            a.GetAnzMwAna(i) != b.GetAnzMwAna(i) || a.GetAnzMwDig(i) != b.GetAnzMwDig(i))
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<TFuzzBytes> parts = FuzzSplit(data, size);
    const TFuzzFolder folder("setupini");
    const wxString& dir = folder.Path();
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
    FUZZ_CHECK(back.m_AnzFileDev == setup.m_AnzFileDev && SameNumbers(back.m_SetupData, setup.m_SetupData));
    FUZZ_CHECK(back.m_Profile == setup.m_Profile && back.m_StatProfile == setup.m_StatProfile);
    FUZZ_CHECK(back.m_ExportCsv == setup.m_ExportCsv);
    // Control characters of damaged old files have no XML form: the writer puts U+FFFD
    // in their place, so the texts hold from the first store on.
    FUZZ_CHECK(back.Store(path));
    TSetupFile again;
    FUZZ_CHECK(again.Load(path) == LoadOk && again == back);
    return 0;
}

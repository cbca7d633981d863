#include "asserts.h"
#include "guitest.h"
#include "processinit.h"
#include "memorytempdir.h"
#include "realcatalog.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/image.h>

#include <cstdlib>
#include <memory>

namespace {
class TTestApp : public wxApp {
public:
    bool OnInit() override
    {
        wxInitAllImageHandlers();
        return true;
    }
};
} // namespace

wxIMPLEMENT_APP_NO_MAIN(TTestApp);

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    UseMemoryTempDir();
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    wxApp::SetInstance(new TTestApp);
    if (!wxEntryStart(argc, argv))
        return 2;
    InstallTestAssertHandler();
    // After wx (and GTK) initialisation, which sets the locale from the environment.
    InitProcessLocale();
    wxTheApp->CallOnInit();
    // DABREL_TEST_LANG=fr: the windows in that language, to look at their screenshots
    // (tests that compare German texts fail then).
    std::unique_ptr<TRealCatalog> catalog;
    if (const char* lang = std::getenv("DABREL_TEST_LANG"); lang && *lang)
        catalog = std::make_unique<TRealCatalog>(lang);
    // Last, so that it runs first at a test's end: before the result is printed.
    ::testing::UnitTest::GetInstance()->listeners().Append(new TWindowsLeftCheck);
    int rc = RUN_ALL_TESTS();
    catalog.reset();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return rc;
}

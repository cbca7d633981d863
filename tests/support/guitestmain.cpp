#include "asserts.h"
#include "processinit.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/image.h>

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
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    wxApp::SetInstance(new TTestApp);
    if (!wxEntryStart(argc, argv))
        return 2;
    InstallTestAssertHandler();
    // After wx (and GTK) initialisation, which sets the locale from the environment.
    InitProcessLocale();
    wxTheApp->CallOnInit();
    int rc = RUN_ALL_TESTS();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return rc;
}

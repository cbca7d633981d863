#include "asserts.h"

#include <gtest/gtest.h>
#include <clocale>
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
    // Narrow literals (German texts) are UTF-8; wxString decodes them with the C
    // library's character set, which is plain ASCII until a locale is set.
    setlocale(LC_CTYPE, "C.UTF-8");
    wxTheApp->CallOnInit();
    int rc = RUN_ALL_TESTS();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return rc;
}

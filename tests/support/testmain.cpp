#include "asserts.h"

#include <gtest/gtest.h>
#include <clocale>
#include <wx/init.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    wxInitializer init(argc, argv);
    if (!init.IsOk())
        return 2;
    InstallTestAssertHandler();
    // Narrow literals (German texts) are UTF-8; wxString decodes them with the C
    // library's character set, which is plain ASCII until a locale is set.
    setlocale(LC_CTYPE, "C.UTF-8");
    return RUN_ALL_TESTS();
}

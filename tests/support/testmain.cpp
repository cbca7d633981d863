#include "asserts.h"
#include "processinit.h"
#include "memorytempdir.h"

#include <gtest/gtest.h>
#include <wx/init.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    UseMemoryTempDir();
    wxInitializer init(argc, argv);
    if (!init.IsOk())
        return 2;
    InstallTestAssertHandler();
    // After wx (and GTK) initialisation, which sets the locale from the environment.
    InitProcessLocale();
    return RUN_ALL_TESTS();
}

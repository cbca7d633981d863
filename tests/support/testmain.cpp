#include "asserts.h"

#include <gtest/gtest.h>
#include <wx/init.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    wxInitializer init(argc, argv);
    if (!init.IsOk())
        return 2;
    InstallTestAssertHandler();
    return RUN_ALL_TESTS();
}

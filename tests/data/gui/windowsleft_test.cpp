// What a window test leaves is gone before the next test begins: its windows, their
// pending paints and idle work.
#include "guitest.h"

#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/toplevel.h>

// These two run in one process in this order, as a whole run has them: the first
// ends with its window asked to go but still there, its deletion waiting for idle
// time...
TEST(WindowsLeftCheck, ATestEndsWithItsWindowOnlyAskedToGo)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "asked to go");
    frame->Show();
    frame->Destroy();
    EXPECT_FALSE(wxTopLevelWindows.empty());
}

// ...and the next begins without it.
TEST(WindowsLeftCheck, TheNextBeginsWithoutIt)
{
    EXPECT_TRUE(wxTopLevelWindows.empty());
    EXPECT_TRUE(wxPendingDelete.empty());
}

TEST(WindowsLeftCheck, WindowsLeftOpenFailTheTestAndAreClosed)
{
    ::testing::TestPartResultArray failures;
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        (new wxFrame(nullptr, wxID_ANY, "left open"))->Show();
        (new wxFrame(nullptr, wxID_ANY, "asked to go"))->Destroy();
        TWindowsLeftCheck().OnTestEnd(*::testing::UnitTest::GetInstance()->current_test_info());
    }
    ASSERT_EQ(failures.size(), 1);
    EXPECT_THAT(failures.GetTestPartResult(0).message(),
                ::testing::EndsWith("the test left windows open: \"left open\""));
    EXPECT_TRUE(wxTopLevelWindows.empty());
}

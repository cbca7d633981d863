#include "mainpage.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A page that records what each refresh applied.
class TRecordingPage : public CMainPage {
public:
    void DoRefresh() override
    {
        ++m_Calls;
        if (!m_RefreshFlags)
            return;
        m_Applied.push_back(m_RefreshFlags);
        m_RefreshFlags = 0;
    }
    int m_Calls = 0;
    std::vector<int> m_Applied;
};

} // namespace

TEST(MainPage, BaseBehaviour)
{
    TRecordingPage page;
    const CMainPage& base = page;
    EXPECT_FALSE(base.CanPrint());
    // The base neither refreshes nor drops pending reasons when asked to switch its
    // automatic refresh or to print.
    page.m_RefreshFlags = REFRESH_NOTIZEN;
    page.EnableAutoRefresh(false);
    page.EnableAutoRefresh(true);
    page.Print(nullptr);
    EXPECT_EQ(page.m_RefreshFlags, REFRESH_NOTIZEN);
    EXPECT_EQ(page.m_Calls, 0);
    page.m_RefreshFlags = 0;

    // Shown without pending reasons: nothing is applied.
    page.Activate(true);
    EXPECT_EQ(page.m_Calls, 1);
    EXPECT_TRUE(page.m_Applied.empty());
    // Left: never a refresh, whatever is pending.
    page.m_RefreshFlags |= REFRESH_SETUP;
    page.m_RefreshFlags |= REFRESH_READOUT;
    page.Activate(false);
    EXPECT_EQ(page.m_Calls, 1);
    // Shown again: everything collected meanwhile at once.
    page.Activate(true);
    EXPECT_EQ(page.m_Applied, std::vector<int>{REFRESH_SETUP | REFRESH_READOUT});
    EXPECT_EQ(page.m_RefreshFlags, 0);
}

TEST(MainPage, ServicesRegistration)
{
    struct TFake : CMainWindowServices {
        void ShowNotizAddDlg(const TDatumUhrzeit&) override {}
        void ShowNotizenVerwDlg(int) override {}
        void RefreshControls(int flags) override { m_Flags |= flags; }
        int m_Flags = 0;
    } fake;
    CMainWindowServices* prev = SetMainWindowServices(&fake);
    EXPECT_EQ(GetMainWindowServices(), &fake);
    GetMainWindowServices()->RefreshControls(REFRESH_NOTIZEN);
    EXPECT_EQ(fake.m_Flags, REFRESH_NOTIZEN);
    EXPECT_EQ(SetMainWindowServices(prev), &fake);
    EXPECT_EQ(GetMainWindowServices(), prev);
}

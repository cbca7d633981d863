#include "dabrel.h"

#include <gtest/gtest.h>

namespace {

// Makes a CDabrelApp the application object for as long as it lives, then gives
// the test program its own back.
class TDabrelAppScope {
public:
    TDabrelAppScope() : m_Prev(wxAppConsole::GetInstance()), m_pApp(new CDabrelApp)
    {
        wxAppConsole::SetInstance(m_pApp.get());
    }
    ~TDabrelAppScope()
    {
        m_pApp.reset();
        wxAppConsole::SetInstance(m_Prev);
    }
    CDabrelApp& App() { return *m_pApp; }
private:
    wxAppConsole* m_Prev;
    std::unique_ptr<CDabrelApp> m_pApp;
};

} // namespace

TEST(DabrelApp, LendsItsPortalLoginToTheChannels)
{
    EXPECT_EQ(GetDabrelApp(), nullptr);
    {
        TDabrelAppScope scope;
        EXPECT_EQ(GetDabrelApp(), &scope.App());
        EXPECT_EQ(scope.App().m_pMainFrame, nullptr);
        EXPECT_TRUE(GetPortalLogin().m_User.empty());
        // The basic settings replace the login; the channel sees the new one.
        scope.App().m_CfgPortal.SetUser("kunde");
        scope.App().m_CfgPortal.SetPassword("geheim");
        const TPortalLogin login = GetPortalLogin();
        EXPECT_EQ(login.m_User, "kunde");
        EXPECT_EQ(login.m_Password, "geheim");
    }
    EXPECT_TRUE(GetPortalLogin().m_User.empty());
    EXPECT_EQ(GetDabrelApp(), nullptr);
}

TEST(DabrelApp, AnswersTheCoreWithItsDialogs)
{
    CInteraction* before = &GetInteraction();
    {
        TDabrelAppScope scope;
        EXPECT_EQ(&GetInteraction(), &scope.App().m_Interaction);
    }
    EXPECT_EQ(&GetInteraction(), before);
}

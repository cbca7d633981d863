/*
 * Tests the interactions that need no user: the silent one, which answers each message with its
 * default button; the scope, which installs a scripted interaction and restores the silent
 * default; and the numbered message titles.
 */
#include "interaction.h"
#include "scriptedinteraction.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/evtloop.h>

TEST(Interaction, SilentAnswersDefaultButtons)
{
    CSilentInteraction s;
    EXPECT_EQ(s.Message(1, "x", wxOK), wxOK);
    EXPECT_EQ(s.Message(1, "x", wxYES_NO), wxYES);
    // wxNO_DEFAULT makes No the answer, and wxCANCEL_DEFAULT picks Cancel.
    EXPECT_EQ(s.Message(1, "x", wxYES_NO | wxNO_DEFAULT), wxNO);
    EXPECT_EQ(s.Message(1, "x", wxYES_NO | wxCANCEL | wxCANCEL_DEFAULT), wxCANCEL);
    EXPECT_TRUE(s.IsSilent());
}

TEST(Interaction, ScopeInstallsAndRestores)
{
    CScriptedInteraction scripted;
    {
        TInteractionScope scope(scripted);
        scripted.QueueAnswer(wxNO);
        EXPECT_EQ(GetInteraction().Message(42, "Frage?", wxYES_NO), wxNO);
    }
    EXPECT_TRUE(GetInteraction().IsSilent());
    ASSERT_EQ(scripted.Shown().size(), 1u);
    EXPECT_EQ(scripted.Shown()[0].number, 42);
    EXPECT_EQ(MessageTitle(42), "Dabrel - Message: 1.042");
}

TEST(Interaction, SilentYieldWithoutLoopOnlyRunsQueuedCalls)
{
    wxAppConsole* app = wxAppConsole::GetInstance();
    ASSERT_NE(app, nullptr);
    ASSERT_EQ(wxEventLoopBase::GetActive(), nullptr);
    bool ran = false;
    app->CallAfter([&ran] { ran = true; });
    CSilentInteraction silent;
    // Without an active event loop YieldApp returns false, yet it still runs the calls queued by
    // CallAfter.
    EXPECT_FALSE(silent.YieldApp());
    EXPECT_TRUE(ran);
}

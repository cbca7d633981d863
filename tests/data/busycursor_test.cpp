/*
 * Tests TBusyCursor against a CScriptedInteraction that TInteractionScope makes current, which
 * counts begins and tracks the current busy depth. The tests show that End works only once, that
 * Begin does not nest while the cursor is active, and that the destructor ends the cursor on both
 * normal and exception exits. They also show that End goes to the interaction that began the
 * cursor even when another one is current.
 */
#include "busycursor.h"

#include "interaction.h"
#include "scriptedinteraction.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// The cursor lives only inside this function, so the throwing path shows the destructor ending it
// during stack unwinding.
void Work(bool fail)
{
    TBusyCursor busy;
    if (fail)
        throw std::runtime_error("read error");
}

} // namespace

TEST(BusyCursor, EndThenDestructorEndsOnce)
{
    CScriptedInteraction scripted;
    TInteractionScope scope(scripted);
    {
        TBusyCursor busy;
        EXPECT_TRUE(busy.IsActive());
        EXPECT_EQ(scripted.BusyDepth(), 1);
        busy.End();
        EXPECT_FALSE(busy.IsActive());
        EXPECT_EQ(scripted.BusyDepth(), 0);
        // A second End, and later the destructor, leave the depth at 0 and end nothing again.
        busy.End();
        EXPECT_EQ(scripted.BusyDepth(), 0);
    }
    EXPECT_EQ(scripted.BusyDepth(), 0);
    EXPECT_EQ(scripted.BusyBegins(), 1);
}

TEST(BusyCursor, BeginDoesNotNestAndRestartsAfterEnd)
{
    CScriptedInteraction scripted;
    TInteractionScope scope(scripted);
    {
        TBusyCursor busy;
        // Begin on an active cursor neither raises the depth nor counts another begin.
        busy.Begin();
        EXPECT_EQ(scripted.BusyDepth(), 1);
        EXPECT_EQ(scripted.BusyBegins(), 1);
        busy.End(); // as before a message box
        busy.Begin();
        EXPECT_EQ(scripted.BusyDepth(), 1);
        EXPECT_EQ(scripted.BusyBegins(), 2);
    }
    EXPECT_EQ(scripted.BusyDepth(), 0);
}

TEST(BusyCursor, EveryWayOutEndsIt)
{
    CScriptedInteraction scripted;
    TInteractionScope scope(scripted);
    Work(false);
    EXPECT_EQ(scripted.BusyDepth(), 0);
    EXPECT_THROW(Work(true), std::runtime_error);
    EXPECT_EQ(scripted.BusyDepth(), 0);
    // Two begins, one per call, each ended on its way out.
    EXPECT_EQ(scripted.BusyBegins(), 2);
}

TEST(BusyCursor, EndsWithTheInteractionThatBeganIt)
{
    CScriptedInteraction first;
    CScriptedInteraction second;
    TInteractionScope scope(first);
    TBusyCursor busy;
    {
        TInteractionScope other(second);
        // The interaction that began the cursor, not the one current now, gets the end: first
        // drops to 0 and second is never touched.
        busy.End();
    }
    EXPECT_EQ(first.BusyDepth(), 0);
    EXPECT_EQ(second.BusyDepth(), 0);
    EXPECT_EQ(second.BusyBegins(), 0);
}

/*
 * Tests TBezeichnungen, a set of TBezDev slots that each hold a name m_Bez plus indexed analog and
 * digital names. The tests check that a new set starts with empty slots of the given counts, that
 * CopyFrom rebuilds slots with the source's counts, and what happens when the two sets have
 * different slot counts. They also check that bad slot or name indices raise an assert, read back
 * as empty and leave the real slots untouched. Expected assert counts are checked through
 * TExpectAsserts.
 */
#include "asserts.h"
#include "bezeichnungen.h"

#include <gtest/gtest.h>

namespace {

// Reads only through GetBezAnalog/GetBezDigital up to AnzAna/AnzDig, so a slot with zero counts is
// empty as long as m_Bez is.
bool AllEmpty(const TBezDev& dev)
{
    if (!dev.m_Bez.empty())
        return false;
    for (int i = 0; i < dev.AnzAna(); ++i)
        if (!dev.GetBezAnalog(i).empty())
            return false;
    for (int i = 0; i < dev.AnzDig(); ++i)
        if (!dev.GetBezDigital(i).empty())
            return false;
    return true;
}

} // namespace

TEST(Bezeichnungen, NewSetIsEmpty)
{
    const TBezeichnungen bez(64, 64, TAnzDevMax);
    // TAnzDevMax gives eight slots here, each created with the 64 analog and 64 digital counts
    // from the constructor.
    ASSERT_EQ(bez.AnzDev(), 8);
    for (int i = 0; i < bez.AnzDev(); ++i) {
        EXPECT_EQ(bez.Dev(i).AnzAna(), 64);
        EXPECT_EQ(bez.Dev(i).AnzDig(), 64);
        EXPECT_TRUE(AllEmpty(bez.Dev(i)));
    }
    // A zero or negative slot count gives an empty set rather than failing.
    EXPECT_EQ(TBezeichnungen(64, 64, 0).AnzDev(), 0);
    EXPECT_EQ(TBezeichnungen(64, 64, -2).AnzDev(), 0);
}

TEST(Bezeichnungen, CopyFromRecreatesSlotsWithOtherCounts)
{
    TBezeichnungen src(64, 64, 8);
    src.Dev(0).m_Bez = "Kessel";
    src.Dev(0).SetBezAnalog(63, "Vorlauf");
    src.Dev(3).Free();
    // Slot 3 is rebuilt with 3 analog and 2 digital names, so the copy must carry each slot's
    // counts and not just its names.
    src.Dev(3).Create(3, 2);
    src.Dev(3).m_Bez = "Solar";
    src.Dev(3).SetBezAnalog(2, "Kollektor");
    src.Dev(3).SetBezDigital(1, "Pumpe");

    TBezeichnungen dst(64, 64, 8);
    // A name that only dst has; slot 5 must be all empty after CopyFrom, so the copy replaces
    // names rather than merging them.
    dst.Dev(5).SetBezDigital(0, "alt");
    dst.CopyFrom(src);

    ASSERT_EQ(dst.AnzDev(), 8);
    EXPECT_EQ(dst.Dev(0).m_Bez, "Kessel");
    EXPECT_EQ(dst.Dev(0).GetBezAnalog(63), "Vorlauf");
    EXPECT_EQ(dst.Dev(3).AnzAna(), 3);
    EXPECT_EQ(dst.Dev(3).AnzDig(), 2);
    EXPECT_EQ(dst.Dev(3).m_Bez, "Solar");
    EXPECT_EQ(dst.Dev(3).GetBezAnalog(2), "Kollektor");
    EXPECT_EQ(dst.Dev(3).GetBezDigital(1), "Pumpe");
    EXPECT_EQ(dst.Dev(4).AnzAna(), 64);
    EXPECT_TRUE(AllEmpty(dst.Dev(5)));
}

TEST(Bezeichnungen, CopyFromAnotherSlotCountKeepsOwnSlots)
{
    TBezeichnungen src(4, 4, 2);
    src.Dev(1).m_Bez = "zwei";
    TBezeichnungen dst(4, 4, 8);
    dst.Dev(7).m_Bez = "acht";
    {
        TExpectAsserts expect;
        // Slot counts 2 and 8 differ: one assert, the two common slots are copied, and slot 7 and
        // the count of 8 stay as they were.
        dst.CopyFrom(src);
        EXPECT_EQ(expect.Count(), 1);
    }
    EXPECT_EQ(dst.AnzDev(), 8);
    EXPECT_EQ(dst.Dev(1).m_Bez, "zwei");
    EXPECT_EQ(dst.Dev(7).m_Bez, "acht");

    TBezeichnungen small(4, 4, 1);
    TExpectAsserts expect;
    // Copying eight slots into one also keeps the target's own count.
    small.CopyFrom(dst);
    EXPECT_EQ(small.AnzDev(), 1);
}

TEST(Bezeichnungen, ClearBezOfSlotWithoutNames)
{
    TBezDev dev;
    // A negative digital count ends up as zero, and ClearBez must still clear m_Bez when there are
    // no indexed names.
    dev.Create(0, -1);
    dev.m_Bez = "x";
    dev.ClearBez();
    EXPECT_EQ(dev.m_Bez, "");
    EXPECT_EQ(dev.AnzAna(), 0);
    EXPECT_EQ(dev.AnzDig(), 0);
}

TEST(Bezeichnungen, BadIndicesAreHarmless)
{
    TBezeichnungen bez(2, 2, 2);
    bez.Dev(1).SetBezAnalog(1, "b");
    TExpectAsserts expect;

    bez.Dev(2).m_Bez = "weg";
    bez.Dev(-1).Create(5, 5);
    EXPECT_EQ(bez.Dev(2).m_Bez, "");
    EXPECT_EQ(bez.Dev(2).AnzAna(), 0);
    const TBezeichnungen& cbez = bez;
    EXPECT_EQ(cbez.Dev(99).GetBezAnalog(0), "");

    TBezDev& dev = bez.Dev(1);
    dev.SetBezAnalog(2, "c");
    dev.SetBezDigital(-1, "d");
    EXPECT_EQ(dev.GetBezAnalog(2), "");
    EXPECT_EQ(dev.GetBezDigital(2), "");
    EXPECT_EQ(dev.GetBezAnalog(1), "b");
    EXPECT_EQ(expect.Count(), 10);
}

TEST(Bezeichnungen, CopyBezWithOtherCountsCopiesTheCommonNames)
{
    TBezDev src;
    src.Create(3, 1);
    src.SetBezAnalog(0, "a0");
    src.SetBezAnalog(2, "a2");
    src.SetBezDigital(0, "d0");
    TBezDev dst;
    dst.Create(2, 2);
    TExpectAsserts expect;
    // Source 3/1 against target 2/2: one assert for the different counts, then only the common
    // indices are copied, so "a2" is dropped and digital 1 stays empty.
    dst.CopyBez(src);
    EXPECT_EQ(expect.Count(), 1);
    EXPECT_EQ(dst.GetBezAnalog(0), "a0");
    EXPECT_EQ(dst.GetBezDigital(0), "d0");
    EXPECT_EQ(dst.GetBezDigital(1), "");
}

/*
 * Tests how CDevList builds one CDevice per device of a TSetupData, in setup order, and how Create
 * replaces them, stops at TAnzDevMax and answers an index outside the list.
 */
#include "asserts.h"
#include "devlist.h"
#include "setupdata.h"

#include <gtest/gtest.h>

namespace {

TSetupData RavenSetup(std::initializer_list<int> ids)
{
    // A setup with one device per id, in the order given, and default counts.
    TSetupData s;
    s.SetAnzDev(static_cast<int>(ids.size()));
    int i = 0;
    for (int id : ids)
        s.SetDevID(i++, id);
    return s;
}

} // namespace

TEST(DevList, BuildsTheDevicesInSetupOrderWithTheSetupsCounts)
{
    TSetupData s = RavenSetup({128, 142});
    for (int i : {0, 1}) {
        s.SetAnzMwAna(i, 20);
        s.SetAnzMwDig(i, 5);
    }
    CDevList list(s);
    ASSERT_EQ(list.GetAnzDev(), 2);
    EXPECT_EQ(list[0].GetDevID(), 128);
    EXPECT_EQ(list[0].GetAnzAnalog(), 24); // fixed counts win over the setup's
    EXPECT_EQ(list[0].GetAnzDigital(), 13);
    EXPECT_EQ(list.Dev(1).GetDevID(), 142);
    EXPECT_EQ(list.Dev(1).GetAnzAnalog(), 20);
    EXPECT_EQ(list.Dev(1).GetAnzDigital(), 5);
}

TEST(DevList, CreateReplacesTheDevices)
{
    CDevList list(RavenSetup({16, 32, 48}));
    ASSERT_EQ(list.GetAnzDev(), 3);
    EXPECT_TRUE(list.Create(RavenSetup({144})));
    ASSERT_EQ(list.GetAnzDev(), 1);
    EXPECT_EQ(list[0].GetDevID(), 144);

    TSetupData none;
    // A device count of zero or below gives an empty list, and Create still succeeds.
    none.SetAnzDev(0);
    EXPECT_TRUE(list.Create(none));
    EXPECT_EQ(list.GetAnzDev(), 0);
    none.SetAnzDev(-3);
    EXPECT_TRUE(list.Create(none));
    EXPECT_EQ(list.GetAnzDev(), 0);
}

TEST(DevList, UncheckedDeviceCountStopsAtTheSetupsEntries)
{
    TSetupData s = RavenSetup({});
    s.SetAnzDev(TAnzDevMax + 3); // not through the checks
    CDevList list;
    TExpectAsserts expect;
    // Create raises assertions and reports failure, yet keeps the TAnzDevMax devices the setup has
    // entries for.
    EXPECT_FALSE(list.Create(s));
    EXPECT_EQ(list.GetAnzDev(), TAnzDevMax);
    EXPECT_GT(expect.Count(), 0);
}

TEST(DevList, IndexOutsideTheListGivesADeviceWithoutValues)
{
    CDevList list(RavenSetup({128}));
    TExpectAsserts expect;
    for (int i : {1, -1}) {
        // Each index outside the list gives a device with no channels and raises one assertion,
        // two in all.
        CDevice& d = list[i];
        EXPECT_EQ(d.GetAnzAnalog(), 0);
        EXPECT_EQ(d.GetAnzDigital(), 0);
    }
    EXPECT_EQ(expect.Count(), 2);
}

// The order of a Raven's files, told by their stamps.
#include "ravenorder.h"

#include "testfiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TDatumUhrzeit At(int hour, int minute)
{
    return TDatumUhrzeit(TDatum(1, 5, 2024), TUhrzeit(hour, minute, 0));
}

TDatumUhrzeit Lost(int hour, int minute)
{
    return TDatumUhrzeit(TDatum(1, 1, 2000), TUhrzeit(hour, minute, 0));
}

struct TOrderCase {
    const char* what;
    std::vector<std::vector<TDatumUhrzeit>> files;   // in the order of their names
    std::vector<size_t> made;                        // the order they were made
};

TEST(RavenOrder, FilesArePlacedWhereTheyBegan)
{
    TTimeZoneScope tz("Europe/Berlin");
    const TOrderCase cases[] = {
        {"by their first stamps", {{At(8, 0), At(8, 10)}, {At(9, 0), At(9, 10)}}, {0, 1}},
        // Set right within the file after three records 2 hours ahead: it began three
        // intervals before its first right record, before the other file's records.
        {"a file set right within it began before its right records",
         {{At(10, 10), At(10, 20)}, {At(12, 0), At(12, 10), At(12, 20), At(10, 30), At(10, 40)}},
         {1, 0}},
        {"a glitch in the first record does not move the file",
         {{At(8, 0), At(8, 10)}, {At(9, 0), At(9, 10)}, {TDatumUhrzeit(TDatum(1, 1, 2099), TUhrzeit()), At(7, 10)}},
         {2, 0, 1}},
        // A clock that lost its time counts from 2000: after everything else, unless it
        // was set within the file, which then began where its right records tell.
        {"a file of a clock that lost its time comes last", {{Lost(0, 0), Lost(0, 10)}, {At(8, 0), At(8, 10)}}, {1, 0}},
        {"a file set from 2000 within it began before its right records",
         {{Lost(0, 0), Lost(0, 10), Lost(0, 20), At(9, 30), At(9, 40)}, {At(8, 50), At(9, 0)}},
         {1, 0}},
    };
    for (const TOrderCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(RavenFileOrder(c.files, At(13, 0)), c.made);
    }
}

} // namespace

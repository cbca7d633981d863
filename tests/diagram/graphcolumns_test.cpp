#include "graphcolumns.h"

#include <gtest/gtest.h>

TEST(GraphColumns, TheNameGivesWaySoThatColourAndScalingStayInView)
{
    const struct {
        int inside, wanted, least;
        std::vector<int> others;
        int name;
    } cases[] = {
        {600, 290, 80, {92, 120}, 290},  // room for all: as wanted
        {400, 290, 80, {92, 120}, 188},  // narrower: the name gives way, the others end at the edge
        {212, 290, 80, {92, 120}, 80},   // no room for the name: at least its least, the list scrolls
        {300, 290, 80, {92}, 208},       // the digital list: colour only
        {0, 290, 80, {92, 120}, 290},    // not laid out yet
        {150, 60, 80, {92}, 60},         // a least above the wanted width does not widen it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.inside);
        EXPECT_EQ(NameColumnWidth(c.inside, c.wanted, c.least, c.others), c.name);
    }
}

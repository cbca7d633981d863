#include "fitlayout.h"

#include <gtest/gtest.h>

TEST(FitLayout, RowPaneTakesItsLabelAndButton)
{
    struct {
        int least, label, gap, button, width;
    } const cases[] = {
        {190, 120, 5, 34, 190}, // a short label: the least width
        {190, 151, 5, 34, 190}, // exactly the least width
        {190, 152, 5, 34, 191}, // one pixel more than that
        {190, 212, 5, 34, 251}, // a long translation: label, gap and button whole
        {190, 0, 5, 34, 190},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RowPaneWidth(c.least, c.label, c.gap, c.button), c.width) << c.label;
}

TEST(FitLayout, GroupsStackWhenTheyDoNotFitSideBySide)
{
    struct {
        int available, first, gap, second;
        TGroupsLayout layout;
    } const cases[] = {
        {1200, 500, 20, 500, TGroupsLayout::SideBySide},
        {1020, 500, 20, 500, TGroupsLayout::SideBySide}, // exactly
        {1019, 500, 20, 500, TGroupsLayout::Stacked},
        {770, 500, 20, 500, TGroupsLayout::Stacked}, // the default window
        {770, 300, 20, 400, TGroupsLayout::SideBySide},
        {0, 500, 20, 500, TGroupsLayout::Stacked}, // not laid out yet
    };
    for (const auto& c : cases)
        EXPECT_EQ(GroupsLayout(c.available, c.first, c.gap, c.second), c.layout) << c.available;
}

TEST(FitLayout, ValueColumnsTakeTheirTextsAndCutLongOwnNamesShort)
{
    struct {
        int stdText, ownText, valueText;
        int stdBez, ownBez, value;
    } const cases[] = {
        {60, 70, 55, 76, 86, 71},   // each its text and the padding
        {60, 0, 55, 76, 40, 71},    // no own names: the least width
        {60, 124, 55, 76, 140, 71}, // exactly the most
        {60, 400, 55, 76, 140, 71}, // a long own name: cut short, the value whole
        {60, 70, 300, 76, 86, 316}, // a large meter reading: whole
    };
    for (const auto& c : cases) {
        const TValueColumns cols = ValueColumns(c.stdText, c.ownText, c.valueText, 16, 40, 140);
        EXPECT_EQ(cols.stdBez, c.stdBez) << c.ownText;
        EXPECT_EQ(cols.ownBez, c.ownBez) << c.ownText;
        EXPECT_EQ(cols.value, c.value) << c.ownText;
    }
}

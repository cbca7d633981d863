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

TEST(FitLayout, ValueListsGoOnInMoreColumnsWhereThePageIsTooLowForTheirRows)
{
    // Rows of 23 pixels; a list adds 4 x 4 around its lines (and 16 for a scroll bar), a
    // group 30 x 30; own designations are cut to 40 at the least.
    const TValueListsFrame frame{23, 4, 4, 16, 20, 30, 30, 20, 5, 40};
    using L = TGroupsLayout;
    // A device's 24 inputs (lines of 200, 586 pixels high in one column) and 13
    // outputs (lines of 150).
    const TValueListShape ana{24, 150, 50}, dig{13, 110, 40};
    struct {
        int width, height;
        TValueListShape ana, dig;
        TValueListsLayout layout;
    } const cases[] = {
        {1200, 700, ana, dig, {L::SideBySide, 1, 1, 0, false}},
        {770, 586, ana, dig, {L::SideBySide, 1, 1, 0, false}}, // exactly high enough
        {770, 585, ana, dig, {L::SideBySide, 2, 1, 0, false}}, // one pixel less: 12 rows a column
        {658, 430, ana, dig, {L::SideBySide, 2, 1, 0, false}}, // exactly wide enough
        {657, 430, ana, dig, {L::SideBySide, 2, 1, 49, false}}, // the own names cut as little as needed
        {638, 430, ana, dig, {L::SideBySide, 2, 1, 40, false}}, // down to the least
        {637, 430, ana, dig, {L::SideBySide, 1, 1, 0, true}},   // not even so: one column each, scrolled
        {1100, 300, ana, dig, {L::SideBySide, 3, 2, 0, false}}, // low: 8 and 7 rows a column
        {770, 200, ana, dig, {L::SideBySide, 1, 1, 0, true}},   // 4 columns would be 854 wide
        {300, 1300, ana, dig, {L::Stacked, 1, 1, 0, false}},    // narrow and tall
        {300, 1000, ana, dig, {L::Stacked, 1, 1, 0, true}},     // narrow: scrolled below each other
        {400, 900, {24, 50, 50}, {13, 250, 50}, {L::Stacked, 2, 1, 0, false}}, // stacked, the inputs in two columns
        {770, 430, {4, 150, 50}, {30, 110, 40}, {L::SideBySide, 1, 2, 0, false}}, // the longer list is the one split
        {770, 430, {0, 150, 50}, dig, {L::SideBySide, 1, 1, 0, false}},           // a device without inputs
        {0, 0, ana, dig, {L::Stacked, 1, 1, 0, true}},                            // not laid out yet
    };
    for (const auto& c : cases) {
        const TValueListsLayout layout = ValueListsLayout(c.width, c.height, c.ana, c.dig, frame);
        EXPECT_EQ(layout.groups, c.layout.groups) << c.width << "x" << c.height;
        EXPECT_EQ(layout.columnsAna, c.layout.columnsAna) << c.width << "x" << c.height;
        EXPECT_EQ(layout.columnsDig, c.layout.columnsDig) << c.width << "x" << c.height;
        EXPECT_EQ(layout.ownMost, c.layout.ownMost) << c.width << "x" << c.height;
        EXPECT_EQ(layout.scroll, c.layout.scroll) << c.width << "x" << c.height;
    }
    const std::pair<int, int> split[] = {{24, 2}, {13, 2}, {24, 1}, {25, 2}, {1, 4}, {0, 3}};
    const int rows[] = {12, 7, 24, 13, 1, 0};
    for (size_t i = 0; i < std::size(split); ++i)
        EXPECT_EQ(RowsPerColumn(split[i].first, split[i].second), rows[i]) << split[i].first;
}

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

TEST(FitLayout, TheDividerLeavesEachPaneItsLeast)
{
    struct {
        const char* what;
        int inside, wantedLeft, wantedRight, leastLeft, leastRight;
        int position;
    } const cases[] = {
        {"both fit: the left as it wants", 700, 200, 300, 240, 280, 240},
        {"both fit, the left above its least", 700, 300, 300, 240, 280, 300},
        {"too wide together: shares in proportion", 700, 600, 800, 240, 280, 300},
        {"the left's share below its least", 700, 100, 1000, 240, 280, 240},
        {"the right's share below its least", 700, 1500, 100, 240, 280, 420},
        {"a long-named tree and a short list", 700, 1400, 300, 240, 280, 420},
        {"dragged far right", 700, 690, 0, 240, 280, 420},
        {"dragged far left", 700, 10, 0, 240, 280, 240},
        {"dragged within", 700, 330, 0, 240, 280, 330},
        {"just both leasts", 400, 300, 300, 240, 160, 240},
        {"too narrow for both leasts: shared as they are", 300, 300, 300, 240, 160, 180},
        {"nothing laid out yet", 0, 300, 300, 240, 280, 0},
        {"no leasts", 500, 600, 0, 0, 0, 500},
    };
    for (const auto& c : cases) {
        const int position = DividerPosition(c.inside, c.wantedLeft, c.wantedRight, c.leastLeft, c.leastRight);
        EXPECT_EQ(position, c.position) << c.what;
        if (c.leastLeft + c.leastRight <= c.inside) {
            EXPECT_GE(position, c.leastLeft) << c.what;
            EXPECT_GE(c.inside - position, c.leastRight) << c.what;
        }
    }
}

TEST(FitLayout, TwoPanesWholeAndEachAThird)
{
    struct {
        int frame, left, right;
        int width;
    } const cases[] = {
        {30, 300, 300, 630},  // alike: side by side
        {30, 200, 500, 796},  // the narrow one a third: the wide one needs 1.5 times
        {30, 500, 200, 796},
        {0, 0, 0, 1},
    };
    for (const auto& c : cases) {
        const int width = TwoPaneWidth(c.frame, c.left, c.right);
        EXPECT_EQ(width, c.width) << c.left << " " << c.right;
        // Each pane its need and a third, as the divider then places them.
        const int third = (width + 2) / 3;
        const int inside = width - c.frame;
        const int left = DividerPosition(inside, c.left, c.right, third, third);
        EXPECT_GE(left, c.left);
        EXPECT_GE(inside - left, c.right);
    }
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

namespace {

// Rows of 23 pixels, texts padded by 10; a list adds 4 x 4 around its lines (and 16 for
// a scroll bar), a group 30 x 30; designations are cut to 40 at the least.
const TValueListsFrame Frame{23, 10, 4, 4, 16, 20, 30, 30, 20, 5, 40, 40};

// A list of rows values, each with designations of these widths.
TValueListShape Uniform(int rows, int stdBez, int ownBez, int value)
{
    return {std::vector<TValueRow>(size_t(rows), TValueRow{stdBez, ownBez}), value};
}

} // namespace

TEST(FitLayout, ValueColumnsTakeTheirTextsAndCutAsTheLayoutSays)
{
    // Six values: the first three without own names, then a long one.
    const TValueListShape list{{{60, 0}, {80, 0}, {60, 0}, {60, 70}, {90, 300}, {60, 0}}, 55};
    using L = TGroupsLayout;
    struct {
        int columns, column, stdMost, ownMost;
        TValueColumns cols;
    } const cases[] = {
        {1, 0, 0, 0, {100, 310, 65}},   // each its widest text and the padding
        {2, 0, 0, 0, {90, 0, 65}},      // no own name in the first column: no room for one
        {2, 1, 0, 0, {100, 310, 65}},   // the second column as wide as its own texts
        {3, 1, 0, 0, {70, 80, 65}},     // values 2 and 3
        {1, 0, 75, 0, {75, 310, 65}},   // the default names cut
        {1, 0, 120, 0, {100, 310, 65}}, // a cut wider than the texts cuts nothing
        {1, 0, 40, 140, {40, 140, 65}}, // both cut
        {1, 0, 40, 20, {40, 40, 65}},   // never below the least
        {4, 3, 0, 0, {0, 0, 65}},       // a column without values
    };
    for (const auto& c : cases) {
        const TValueListsLayout layout{L::SideBySide, c.columns, 1, c.stdMost, c.ownMost, false};
        const TValueColumns cols = ValueColumns(list, c.columns, c.column, layout, Frame);
        EXPECT_EQ(cols.stdBez, c.cols.stdBez) << c.columns << " " << c.column << " " << c.stdMost;
        EXPECT_EQ(cols.ownBez, c.cols.ownBez) << c.columns << " " << c.column << " " << c.stdMost;
        EXPECT_EQ(cols.value, c.cols.value) << c.columns << " " << c.column << " " << c.stdMost;
    }
    // Each column's values as wide as the widest its rows have shown, not less than the
    // list's least.
    const TValueListShape shown{{{60, 0, 30}, {60, 0, 45}, {60, 70, 90}, {60, 0, 20}}, 0};
    const TValueListsLayout two{L::SideBySide, 2, 1, 0, 0, false};
    EXPECT_EQ(ValueColumns(shown, 2, 0, two, Frame).value, 55);
    EXPECT_EQ(ValueColumns(shown, 2, 1, two, Frame).value, 100);
    EXPECT_EQ(ValueColumns(TValueListShape{shown.rows, 50}, 2, 0, two, Frame).value, 60);
}

TEST(FitLayout, ValueListsGoOnInMoreColumnsWhereThePageIsTooLowForTheirRows)
{
    using L = TGroupsLayout;
    // A device's 24 inputs (lines of 100 + 50 + 50 with their padding, 586 pixels high
    // in one column) and 13 outputs (lines of 70 + 40 + 40).
    const TValueListShape ana = Uniform(24, 90, 40, 40), dig = Uniform(13, 60, 30, 30);
    // The inputs' own names only in their second half: the first column needs no room
    // for them.
    TValueListShape late = Uniform(24, 90, 0, 40);
    for (int i = 12; i < 24; ++i)
        late.rows[size_t(i)].ownBez = 140;
    // Short values in the first half, long ones (meters) in the second: the first
    // column's narrow values leave the names their room.
    TValueListShape meters = Uniform(24, 90, 40, 0);
    for (int i = 0; i < 24; ++i)
        meters.rows[size_t(i)].value = i < 12 ? 30 : 80;
    struct {
        int width, height;
        TValueListShape ana, dig;
        TValueListsLayout layout;
    } const cases[] = {
        {1200, 700, ana, dig, {L::SideBySide, 1, 1, 0, 0, false}},
        {770, 586, ana, dig, {L::SideBySide, 1, 1, 0, 0, false}}, // exactly high enough
        {770, 585, ana, dig, {L::SideBySide, 2, 1, 0, 0, false}}, // one pixel less: 12 rows a column
        {658, 430, ana, dig, {L::SideBySide, 2, 1, 0, 0, false}}, // exactly wide enough
        // Too narrow: the default names give way, as little as needed, the own ones whole.
        {657, 430, ana, dig, {L::SideBySide, 2, 1, 99, 0, false}},
        {511, 430, ana, dig, {L::SideBySide, 2, 1, 41, 0, false}},
        {508, 430, ana, dig, {L::SideBySide, 2, 1, 40, 0, false}}, // the default names at their least
        {507, 430, ana, dig, {L::SideBySide, 2, 1, 40, 49, false}}, // only now the own names, as little as needed
        {488, 430, ana, dig, {L::SideBySide, 2, 1, 40, 40, false}}, // down to the least
        {487, 430, ana, dig, {L::SideBySide, 1, 1, 0, 0, true}},   // not even so: one column each, scrolled
        {770, 430, late, dig, {L::SideBySide, 2, 1, 0, 0, false}}, // 150 + 300 wide, not 2 x 300: whole
        {688, 430, meters, dig, {L::SideBySide, 2, 1, 0, 0, false}},
        {688, 430, Uniform(24, 90, 40, 80), dig, {L::SideBySide, 2, 1, 75, 0, false}}, // every value long
        {1100, 300, ana, dig, {L::SideBySide, 3, 2, 0, 0, false}}, // low: 8 and 7 rows a column
        {770, 200, ana, dig, {L::SideBySide, 1, 1, 0, 0, true}},   // 4 + 2 columns cut would be 928 wide
        {300, 1300, ana, dig, {L::Stacked, 1, 1, 0, 0, false}},    // narrow and tall
        {300, 1000, ana, dig, {L::Stacked, 1, 1, 0, 0, true}},     // narrow: scrolled below each other
        {400, 900, Uniform(24, 20, 40, 20), Uniform(13, 200, 40, 30), {L::Stacked, 2, 1, 0, 0, false}}, // stacked, the inputs in two columns
        {770, 430, Uniform(4, 90, 40, 40), Uniform(30, 60, 30, 30), {L::SideBySide, 1, 2, 0, 0, false}}, // the longer list is the one split
        {770, 430, Uniform(0, 90, 40, 40), dig, {L::SideBySide, 1, 1, 0, 0, false}},                     // a device without inputs
        {0, 0, ana, dig, {L::Stacked, 1, 1, 0, 0, true}}, // not laid out yet
    };
    for (const auto& c : cases) {
        const TValueListsLayout layout = ValueListsLayout(c.width, c.height, c.ana, c.dig, Frame);
        EXPECT_EQ(layout.groups, c.layout.groups) << c.width << "x" << c.height;
        EXPECT_EQ(layout.columnsAna, c.layout.columnsAna) << c.width << "x" << c.height;
        EXPECT_EQ(layout.columnsDig, c.layout.columnsDig) << c.width << "x" << c.height;
        EXPECT_EQ(layout.stdMost, c.layout.stdMost) << c.width << "x" << c.height;
        EXPECT_EQ(layout.ownMost, c.layout.ownMost) << c.width << "x" << c.height;
        EXPECT_EQ(layout.scroll, c.layout.scroll) << c.width << "x" << c.height;
    }
    const std::pair<int, int> split[] = {{24, 2}, {13, 2}, {24, 1}, {25, 2}, {1, 4}, {0, 3}};
    const int rows[] = {12, 7, 24, 13, 1, 0};
    for (size_t i = 0; i < std::size(split); ++i)
        EXPECT_EQ(RowsPerColumn(split[i].first, split[i].second), rows[i]) << split[i].first;
}

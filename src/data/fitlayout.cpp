/*
 * Computes pixel widths and arrangements from sizes the windows have measured. ValueListsLayout
 * drives the main path: FirstFit tries column counts and group arrangements in order, Fits checks
 * each against the page through GroupSize, and GroupSize sums the ValueColumns of each column.
 * When nothing fits whole, the search is repeated with the default designations cut to stdLeast,
 * and then with the own ones cut to ownLeast too. WidenCut then searches for the widest cut that
 * still fits. The last resort is one column per list, with scrolling.
 */
#include "fitlayout.h"

#include <algorithm>
#include <cstdint>

int RowPaneWidth(int least, int labelWidth, int gap, int buttonWidth)
{
    // Example: least 200, a label of 120, a gap of 8 and a button of 90 give 218.
    return std::max(least, labelWidth + gap + buttonWidth);
}

int DividerPosition(int inside, int wantedLeft, int wantedRight, int leastLeft, int leastRight)
{
    // Negative sizes count as 0, so the proportions below never divide by a negative sum.
    inside = std::max(inside, 0);
    leastLeft = std::max(leastLeft, 0);
    leastRight = std::max(leastRight, 0);
    if (leastLeft + leastRight > inside)
        return leastLeft + leastRight > 0 ? int(int64_t(inside) * leastLeft / (leastLeft + leastRight)) : 0;
    wantedLeft = std::max(wantedLeft, 0);
    wantedRight = std::max(wantedRight, 0);
    int left = wantedLeft;
    // While dragging, wantedRight is 0, so the dragged position is only clamped. Example: inside
    // 300 and wanted 200 and 200 give 150 before clamping.
    if (wantedRight > 0 && wantedLeft + wantedRight > inside)
        left = int(int64_t(inside) * wantedLeft / (wantedLeft + wantedRight));
    // The early return above ensures leastLeft <= inside - leastRight, which std::clamp requires.
    return std::clamp(left, leastLeft, inside - leastRight);
}

int TwoPaneWidth(int frame, int left, int right)
{
    // A pane of a third of the width w leaves the other w - w / 3 - frame, so the wider
    // need takes w >= 3 / 2 (need + frame).
    const int wider = std::max(left, right);
    // Example: frame 10, left 100, right 200 give (3 * 210 + 1) / 2 + 1 = 316, which is more than
    // 10 + 300 = 310.
    return std::max(frame + left + right, (3 * (wider + frame) + 1) / 2 + 1);
}

TGroupsLayout GroupsLayout(int available, int firstWidth, int gap, int secondWidth)
{
    return firstWidth + gap + secondWidth <= available ? TGroupsLayout::SideBySide : TGroupsLayout::Stacked;
}

int RowsPerColumn(int rows, int columns)
{
    columns = std::max(columns, 1);
    // Ceiling division: 7 rows in 3 columns give 3. Fewer than 1 column counts as 1, and negative
    // rows count as 0.
    return (std::max(rows, 0) + columns - 1) / columns;
}

namespace {

// A designation of width text in a cell cut to most (0: whole), not below least.
int Cell(int text, int padding, int most, int least)
{
    // A missing designation takes no cell at all, not even the padding.
    if (text <= 0)
        return 0;
    // A most of 0 leaves the cell uncut, and least wins over a smaller most. Example: text 120,
    // padding 8, most 60, least 40 give 60.
    return most > 0 ? std::min(text + padding, std::max(most, least)) : text + padding;
}

} // namespace

TValueColumns ValueColumns(const TValueListShape& list, int columns, int column, const TValueListsLayout& layout,
                           const TValueListsFrame& frame)
{
    const int anz = static_cast<int>(list.rows.size());
    const int perColumn = RowsPerColumn(anz, columns);
    int stdText = 0, ownText = 0, value = list.value;
    // The slice of rows in this column. The last columns can be short or empty: 5 rows in 4
    // columns give 2 per column, so column 3 starts at row 6, finds nothing and keeps only
    // list.value plus the padding.
    for (int i = column * perColumn; i < std::min(anz, (column + 1) * perColumn); ++i) {
        stdText = std::max(stdText, list.rows[i].stdBez);
        ownText = std::max(ownText, list.rows[i].ownBez);
        value = std::max(value, list.rows[i].value);
    }
    return {Cell(stdText, frame.padding, layout.stdMost, frame.stdLeast),
            Cell(ownText, frame.padding, layout.ownMost, frame.ownLeast), value + frame.padding};
}

namespace {

// A group's size with its list in columns columns, cut as layout says.
struct TGroupSize {
    int width, height;
};

TGroupSize GroupSize(const TValueListShape& list, int columns, const TValueListsLayout& layout, bool scroll,
                     const TValueListsFrame& f)
{
    // Gaps are counted only between columns, so n columns have n - 1 gaps.
    int lines = (columns - 1) * f.columnGap;
    for (int column = 0; column < columns; ++column)
        lines += ValueColumns(list, columns, column, layout, f).Sum();
    return {lines + f.listWidth + (scroll ? f.scrollBar : 0) + f.groupWidth,
            RowsPerColumn(static_cast<int>(list.rows.size()), columns) * f.rowHeight + f.listHeight + f.groupHeight};
}

bool Fits(int width, int height, const TValueListsLayout& l, const TValueListShape& ana, const TValueListShape& dig,
          const TValueListsFrame& f)
{
    const TGroupSize a = GroupSize(ana, l.columnsAna, l, false, f);
    const TGroupSize d = GroupSize(dig, l.columnsDig, l, false, f);
    if (l.groups == TGroupsLayout::SideBySide)
        return a.width + f.gapSideBySide + d.width <= width && std::max(a.height, d.height) <= height;
    // Stacked groups split what remains of the height after the gap into two equal shares.
    const int share = (height - f.gapStacked) / 2;
    return std::max(a.width, d.width) <= width && std::max(a.height, d.height) <= share;
}

// The first arrangement in the order of ValueListsLayout that fits with the
// designations cut to stdMost and ownMost; columnsAna 0 when none does.
TValueListsLayout FirstFit(int width, int height, const TValueListShape& ana, const TValueListShape& dig, int stdMost,
                           int ownMost, const TValueListsFrame& frame)
{
    // More columns than this make lines too short to read as a list.
    constexpr int MaxColumns = 4;
    // Going by total columns, the first fit found has the fewest columns. Side by side is tried
    // before stacked, and within each the most analog columns come first, none of them above 4.
    for (int total = 2; total <= 2 * MaxColumns; ++total)
        for (TGroupsLayout groups : {TGroupsLayout::SideBySide, TGroupsLayout::Stacked})
            for (int columnsAna = std::min(total - 1, MaxColumns); columnsAna >= 1 && total - columnsAna <= MaxColumns;
                 --columnsAna) {
                const TValueListsLayout layout{groups, columnsAna, total - columnsAna, stdMost, ownMost, false};
                if (Fits(width, height, layout, ana, dig, frame))
                    return layout;
            }
    // columnsAna 0 signals that nothing fits.
    return {TGroupsLayout::SideBySide, 0, 0, 0, 0, false};
}

int Widest(const TValueListShape& a, const TValueListShape& b, int TValueRow::*bez)
{
    int widest = 0;
    // Takes the widest across both lists, because one cut applies to both of them.
    for (const TValueListShape* list : {&a, &b})
        for (const TValueRow& row : list->rows)
            widest = std::max(widest, row.*bez);
    return widest;
}

// Widens the cut most of a layout that fits as far as it still fits.
void WidenCut(int width, int height, TValueListsLayout& layout, int& most, int widest, const TValueListShape& ana,
              const TValueListShape& dig, const TValueListsFrame& frame)
{
    // The bounds stay true throughout: fits always fits, and fails starts at the uncut width,
    // which the earlier search found too wide. most refers into layout, so each Fits call sees the
    // trial value.
    int fits = most, fails = widest + frame.padding;
    while (fails - fits > 1) {
        most = (fits + fails) / 2;
        (Fits(width, height, layout, ana, dig, frame) ? fits : fails) = most;
    }
    // Leaves the widest cut that is known to fit.
    most = fits;
}

} // namespace

TValueListsLayout ValueListsLayout(int width, int height, const TValueListShape& ana, const TValueListShape& dig,
                                   const TValueListsFrame& frame)
{
    // First try: every designation whole.
    const TValueListsLayout whole = FirstFit(width, height, ana, dig, 0, 0, frame);
    if (whole.columnsAna > 0)
        return whole;
    // The default designations give way first: the user knows the values by the own.
    TValueListsLayout cut = FirstFit(width, height, ana, dig, frame.stdLeast, 0, frame);
    if (cut.columnsAna > 0) {
        WidenCut(width, height, cut, cut.stdMost, Widest(ana, dig, &TValueRow::stdBez), ana, dig, frame);
        return cut;
    }
    // The own designations are cut only once the defaults are already at stdLeast.
    cut = FirstFit(width, height, ana, dig, frame.stdLeast, frame.ownLeast, frame);
    if (cut.columnsAna > 0) {
        WidenCut(width, height, cut, cut.ownMost, Widest(ana, dig, &TValueRow::ownBez), ana, dig, frame);
        return cut;
    }
    // Nothing fits even when cut: one column per list, with the scroll bar counted in the width.
    const TValueListsLayout one{TGroupsLayout::SideBySide, 1, 1, 0, 0, true};
    const int oneAna = GroupSize(ana, 1, one, true, frame).width, oneDig = GroupSize(dig, 1, one, true, frame).width;
    // The groups stand side by side only when both single-column widths and the gap fit.
    return {GroupsLayout(width, oneAna, frame.gapSideBySide, oneDig), 1, 1, 0, 0, true};
}

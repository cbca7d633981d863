#include "fitlayout.h"

#include <algorithm>

int RowPaneWidth(int least, int labelWidth, int gap, int buttonWidth)
{
    return std::max(least, labelWidth + gap + buttonWidth);
}

TGroupsLayout GroupsLayout(int available, int firstWidth, int gap, int secondWidth)
{
    return firstWidth + gap + secondWidth <= available ? TGroupsLayout::SideBySide : TGroupsLayout::Stacked;
}

TValueColumns ValueColumns(int stdText, int ownText, int valueText, int padding, int ownLeast, int ownMost)
{
    return {stdText + padding, std::clamp(ownText + padding, ownLeast, std::max(ownLeast, ownMost)),
            valueText + padding};
}

int RowsPerColumn(int rows, int columns)
{
    columns = std::max(columns, 1);
    return (std::max(rows, 0) + columns - 1) / columns;
}

namespace {

// A group's size with its list in columns columns, its own designations at most ownMost
// wide (0: whole).
struct TGroupSize {
    int width, height;
};

TGroupSize GroupSize(TValueListShape list, int columns, int ownMost, bool scroll, const TValueListsFrame& f)
{
    const int own = ownMost > 0 ? std::min(list.own, std::max(ownMost, f.ownLeast)) : list.own;
    return {columns * (list.fixed + own) + (columns - 1) * f.columnGap + f.listWidth + (scroll ? f.scrollBar : 0) +
                f.groupWidth,
            RowsPerColumn(list.rows, columns) * f.rowHeight + f.listHeight + f.groupHeight};
}

bool Fits(int width, int height, const TValueListsLayout& l, TValueListShape ana, TValueListShape dig,
          const TValueListsFrame& f)
{
    const TGroupSize a = GroupSize(ana, l.columnsAna, l.ownMost, false, f);
    const TGroupSize d = GroupSize(dig, l.columnsDig, l.ownMost, false, f);
    if (l.groups == TGroupsLayout::SideBySide)
        return a.width + f.gapSideBySide + d.width <= width && std::max(a.height, d.height) <= height;
    const int share = (height - f.gapStacked) / 2;
    return std::max(a.width, d.width) <= width && std::max(a.height, d.height) <= share;
}

// The first arrangement in the order of ValueListsLayout that fits with the own
// designations at most ownMost wide; columnsAna 0 when none does.
TValueListsLayout FirstFit(int width, int height, TValueListShape ana, TValueListShape dig, int ownMost,
                           const TValueListsFrame& frame)
{
    // More columns than this make lines too short to read as a list.
    constexpr int MaxColumns = 4;
    for (int total = 2; total <= 2 * MaxColumns; ++total)
        for (TGroupsLayout groups : {TGroupsLayout::SideBySide, TGroupsLayout::Stacked})
            for (int columnsAna = std::min(total - 1, MaxColumns); columnsAna >= 1 && total - columnsAna <= MaxColumns;
                 --columnsAna) {
                const TValueListsLayout layout{groups, columnsAna, total - columnsAna, ownMost, false};
                if (Fits(width, height, layout, ana, dig, frame))
                    return layout;
            }
    return {TGroupsLayout::SideBySide, 0, 0, 0, false};
}

} // namespace

TValueListsLayout ValueListsLayout(int width, int height, TValueListShape ana, TValueListShape dig,
                                   const TValueListsFrame& frame)
{
    const TValueListsLayout whole = FirstFit(width, height, ana, dig, 0, frame);
    if (whole.columnsAna > 0)
        return whole;
    TValueListsLayout cut = FirstFit(width, height, ana, dig, frame.ownLeast, frame);
    if (cut.columnsAna > 0) {
        // As wide as the same arrangement allows.
        int fits = frame.ownLeast, fails = std::max(ana.own, dig.own);
        while (fails - fits > 1) {
            cut.ownMost = (fits + fails) / 2;
            (Fits(width, height, cut, ana, dig, frame) ? fits : fails) = cut.ownMost;
        }
        cut.ownMost = fits;
        return cut;
    }
    const int oneAna = GroupSize(ana, 1, 0, true, frame).width, oneDig = GroupSize(dig, 1, 0, true, frame).width;
    return {GroupsLayout(width, oneAna, frame.gapSideBySide, oneDig), 1, 1, 0, true};
}

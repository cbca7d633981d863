// Layout rules that keep controls whole in every language and at the main window's
// default size; the windows measure, these decide.
#pragma once

#include <vector>

// The width of a pane whose top row holds a label and a button: at least least, and
// what the label, the gap after it and the button take.
int RowPaneWidth(int least, int labelWidth, int gap, int buttonWidth);

// Where the divider between two panes stands (the left pane's width) when the panes
// share inside pixels: the left as wide as it wants where both fit whole; else each
// gets its share of inside in proportion to what it wants. Either way neither gets
// less than its least; where inside holds not even both leasts, they share it in
// proportion to those. Dragging keeps the leasts too (wanted: where it is dragged to,
// wantedRight 0).
int DividerPosition(int inside, int wantedLeft, int wantedRight, int leastLeft, int leastRight);

// The width of a window that shows two panes side by side whole, each at least a
// third of the window's width (DividerPosition's leasts): frame is what the window
// takes beside the panes (borders, divider), left and right what the panes need.
int TwoPaneWidth(int frame, int left, int right);

// How two groups stand in a page: side by side when both and the gap between them fit
// into the available width, else one above the other (each of them the page's width).
enum class TGroupsLayout { SideBySide, Stacked };
TGroupsLayout GroupsLayout(int available, int firstWidth, int gap, int secondWidth);

// The widths of one current value's texts in a list's font: the model's default
// designation, the user's own (0: none), and the widest value it has shown.
struct TValueRow {
    int stdBez, ownBez;
    int value = 0;
};

// A list of current values: the widths of its rows' texts, and the least width of
// its value columns.
struct TValueListShape {
    std::vector<TValueRow> rows;
    int value;
};

// What the current-values page puts around the texts of its two lists.
struct TValueListsFrame {
    int rowHeight;
    // Added to a text's width for its cell.
    int padding;
    // A list's frame around its lines (borders), and the vertical scroll bar of one
    // that scrolls.
    int listWidth, listHeight, scrollBar;
    // Between the columns of a list that goes on beside itself.
    int columnGap;
    // A group's box and margins around its list.
    int groupWidth, groupHeight;
    // Between the groups: side by side, and one above the other.
    int gapSideBySide, gapStacked;
    // The narrowest the default and the own designations are cut to.
    int stdLeast, ownLeast;
};

// How the page shows its lists: the groups side by side or stacked (then sharing the
// height), each list in so many columns next to each other, its rows running down the
// first column and on in the next; stdMost, ownMost > 0: the default, the own
// designations cut to that width so that the columns fit. scroll: not every row fits
// into the page even so; the lists then keep one column each as the groups' rule for
// the width gives them, and scroll.
struct TValueListsLayout {
    TGroupsLayout groups;
    int columnsAna, columnsDig;
    int stdMost, ownMost;
    bool scroll;
    bool operator==(const TValueListsLayout& o) const
    {
        return groups == o.groups && columnsAna == o.columnsAna && columnsDig == o.columnsDig &&
               stdMost == o.stdMost && ownMost == o.ownMost && scroll == o.scroll;
    }
    bool operator!=(const TValueListsLayout& o) const { return !(*this == o); }
};

// The layout that shows every row within width x height: every designation whole where
// that is possible, with the fewest columns (side by side before stacked when they need
// as many); else the default designations give way, as little as the fewest columns
// allow, and only when they are at their narrowest the own ones too.
TValueListsLayout ValueListsLayout(int width, int height, const TValueListShape& ana, const TValueListShape& dig,
                                   const TValueListsFrame& frame);
// The rows of each column of a list of rows rows in columns columns.
int RowsPerColumn(int rows, int columns);

// The cells of column column of a list in columns columns (its rows running down the
// first column and on in the next): each as wide as its widest text and the padding,
// the designations no wider than the layout cuts them to; a column with no own
// designation has no room for one, its values only the room of their own.
struct TValueColumns {
    int stdBez, ownBez, value;
    int Sum() const { return stdBez + ownBez + value; }
};
TValueColumns ValueColumns(const TValueListShape& list, int columns, int column, const TValueListsLayout& layout,
                           const TValueListsFrame& frame);

// Layout rules that keep controls whole in every language and at the main window's
// default size; the windows measure, these decide.
#pragma once

// The width of a pane whose top row holds a label and a button: at least least, and
// what the label, the gap after it and the button take.
int RowPaneWidth(int least, int labelWidth, int gap, int buttonWidth);

// How two groups stand in a page: side by side when both and the gap between them fit
// into the available width, else one above the other (each of them the page's width).
enum class TGroupsLayout { SideBySide, Stacked };
TGroupsLayout GroupsLayout(int available, int firstWidth, int gap, int secondWidth);

// The columns of a list of current values: the default designation, the user's own
// and the value, each as wide as its widest text and the padding. The own names take
// at least ownLeast and at most ownMost: a long one is cut short (the list ends it
// with an ellipsis) rather than push the values out of the window.
struct TValueColumns {
    int stdBez, ownBez, value;
    int Sum() const { return stdBez + ownBez + value; }
};
TValueColumns ValueColumns(int stdText, int ownText, int valueText, int padding, int ownLeast, int ownMost);

// A list of current values: so many rows, each line as wide as the default designation
// and the value take (fixed) and the user's own designation (own, which can be cut
// short down to the frame's ownLeast).
struct TValueListShape {
    int rows, fixed, own;
};

// What the current-values page puts around the lines of its two lists.
struct TValueListsFrame {
    int rowHeight;
    // A list's frame around its lines (borders), and the vertical scroll bar of one
    // that scrolls.
    int listWidth, listHeight, scrollBar;
    // Between the columns of a list that goes on beside itself.
    int columnGap;
    // A group's box and margins around its list.
    int groupWidth, groupHeight;
    // Between the groups: side by side, and one above the other.
    int gapSideBySide, gapStacked;
    // The narrowest the own designations are cut to.
    int ownLeast;
};

// How the page shows its lists: the groups side by side or stacked (then sharing the
// height), each list in so many columns next to each other, its rows running down the
// first column and on in the next; ownMost > 0: the own designations cut to that width
// so that the columns fit. scroll: not every row fits into the page even so; the lists
// then keep one column each as the groups' rule for the width gives them, and scroll.
struct TValueListsLayout {
    TGroupsLayout groups;
    int columnsAna, columnsDig;
    int ownMost;
    bool scroll;
    bool operator==(const TValueListsLayout& o) const
    {
        return groups == o.groups && columnsAna == o.columnsAna && columnsDig == o.columnsDig &&
               ownMost == o.ownMost && scroll == o.scroll;
    }
    bool operator!=(const TValueListsLayout& o) const { return !(*this == o); }
};

// The layout that shows every row within width x height: the own designations whole
// where that is possible, with the fewest columns (side by side before stacked when
// they need as many), else cut as little as the fewest columns allow.
TValueListsLayout ValueListsLayout(int width, int height, TValueListShape ana, TValueListShape dig,
                                   const TValueListsFrame& frame);
// The rows of each column of a list of rows rows in columns columns.
int RowsPerColumn(int rows, int columns);

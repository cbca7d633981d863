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

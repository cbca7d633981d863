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

// The left pane of the profile dialogs: "Verfügbare Messwerte:" with the add button
// above the value tree. The display-profile and the statistics-profile dialog share it.
#pragma once

#include <functional>

class wxPanel;
class wxSplitterWindow;
class wxTreeCtrl;
class wxWindow;

// tree receives the value tree (multiple selection, hidden root, named "treeCtrl").
wxPanel* CreateMesswTreePane(wxWindow* parent, int addId, int treeId, int border, wxTreeCtrl*& tree);
// The width that shows the pane's label and add button whole in the language in use,
// and the tree's expanded entries (a filled tree), at least least.
int MesswTreePaneWidth(wxPanel* pane, int least);

// The divider between the value pane (splitter's left) and the dialog's lists (its
// right): each side's list keeps at least a third of dialog's width, when the dialog
// opens (the left as wide as wantedLeft where the right's wantedRight fits beside it,
// else each its share), while it is resized and while the divider is dragged.
// besideRight gives what the right pane has beside its lists (their buttons).
void KeepPanesUsable(wxSplitterWindow* splitter, wxWindow* dialog, std::function<int()> besideRight,
                     int wantedLeft, int wantedRight);

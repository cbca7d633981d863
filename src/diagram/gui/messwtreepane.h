// The left pane of the profile dialogs: "Verfügbare Messwerte:" with the add button
// above the value tree. The display-profile and the statistics-profile dialog share it.
#pragma once

class wxPanel;
class wxTreeCtrl;
class wxWindow;

// tree receives the value tree (multiple selection, hidden root, named "treeCtrl").
wxPanel* CreateMesswTreePane(wxWindow* parent, int addId, int treeId, int border, wxTreeCtrl*& tree);
// The width that shows the pane's label and add button whole in the language in use,
// and the tree's expanded entries (a filled tree), at least least.
int MesswTreePaneWidth(wxPanel* pane, int least);

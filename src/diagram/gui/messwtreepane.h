// The left pane of the profile dialogs: "Verfügbare Messwerte:" with the add button
// above the value tree. The display-profile and the statistics-profile dialog share it.
#pragma once

#include <wx/treectrl.h>

#include <functional>
#include <utility>
#include <vector>

class wxPanel;
class wxSplitterWindow;
class wxWindow;

// A value tree whose names, too long for the room the tree gives them, are cut as the
// lists cut theirs (ShortenNames): with an ellipsis, their numbers whole or not at all.
class CMesswTreeCtrl : public wxTreeCtrl {
public:
    CMesswTreeCtrl(wxWindow* parent, wxWindowID id);

    // Appends an item named name, shown cut where it does not fit.
    wxTreeItemId AppendName(const wxTreeItemId& parent, const wxString& name, wxTreeItemData* data = nullptr);
    // The whole name of an item appended so (else its text).
    wxString GetName(const wxTreeItemId& item) const;
    // Cuts the names of the items in view to the tree's width.
    void FitNames();

private:
    std::vector<std::pair<wxTreeItemId, wxString>> m_Names;
};

// tree receives the value tree (multiple selection, hidden root, named "treeCtrl").
wxPanel* CreateMesswTreePane(wxWindow* parent, int addId, int treeId, int border, CMesswTreeCtrl*& tree);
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

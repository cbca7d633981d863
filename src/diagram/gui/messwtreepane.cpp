/*
 * Builds the left pane of the profile dialogs and keeps its widths usable. CMesswTreeCtrl records
 * each full name it appends and, after each resize or expansion, rewrites the visible items' texts
 * through ShortenNames to fit their rows. MesswTreePaneWidth measures the pane's children to find
 * the width that shows them whole. KeepPanesUsable sets the splitter's divider on opening and then
 * corrects every drag and resize through UsableDivider.
 */
#include "messwtreepane.h"

#include "fitlayout.h"
#include "shortnames.h"

#include <wx/artprov.h>
#include <wx/bmpbuttn.h>
#include <wx/intl.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/settings.h>
#include <wx/splitter.h>
#include <wx/treectrl.h>

#include <algorithm>
#include <functional>

namespace {

// Between the label and the add button, however narrow the pane.
int LabelGap(const wxWindow* pane)
{
    // Scales with the screen's DPI: 5 pixels at 96 DPI, 10 at 192.
    return pane->FromDIP(5);
}

// The width that shows the expanded entries of tree whole, with room for its vertical
// scroll bar.
int TreeEntriesWidth(wxTreeCtrl* tree)
{
    // Lays the entries out, as the list does before it paints.
    tree->InvalidateBestSize();
    // The result is unused. The call is made only so that the item rectangles below are current.
    tree->GetBestSize();
    int right = 0;
    std::function<void(const wxTreeItemId&)> walk = [&](const wxTreeItemId& parent) {
        wxTreeItemIdValue cookie;
        for (wxTreeItemId item = tree->GetFirstChild(parent, cookie); item.IsOk();
             item = tree->GetNextChild(parent, cookie)) {
            wxRect rect;
            if (tree->GetBoundingRect(item, rect, true))
                right = std::max(right, rect.GetRight() + 1);
            // Collapsed items' children are not in view, so they do not count.
            if (tree->IsExpanded(item))
                walk(item);
        }
    };
    if (tree->GetRootItem().IsOk())
        walk(tree->GetRootItem());
    // An empty tree, or one whose rectangles all failed, asks for no width.
    if (right == 0)
        return 0;
    // Example: a right edge of 200, a 4 pixel margin, a 1 pixel border on each side and a 17 pixel
    // scroll bar give 223.
    return right + tree->FromDIP(4) + 2 * tree->GetWindowBorderSize().x +
           wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, tree);
}

// Where the divider may stand in splitter of width width: at wanted (the left's width)
// if the lists on both sides keep a third of dialog's width.
int UsableDivider(const wxSplitterWindow* splitter, const wxWindow* dialog, int besideRight, int width, int wantedLeft,
                  int wantedRight)
{
    // Rounds up: a dialog 900 wide gives 300, and one 901 wide gives 301.
    const int third = (dialog->GetSize().x + 2) / 3;
    const int border = splitter->GetBorderSize();
    // Only the space between the borders, minus the sash, is shared between the two panes.
    const int inside = width - 2 * border - splitter->GetSashSize();
    // The right side's minimum also includes what stands beside its lists. The border is taken off
    // the wanted left width first and added back afterwards.
    return border + DividerPosition(inside, wantedLeft - border, wantedRight, third, third + besideRight);
}

} // namespace

CMesswTreeCtrl::CMesswTreeCtrl(wxWindow* parent, wxWindowID id)
    : wxTreeCtrl(parent, id, wxDefaultPosition, wxDefaultSize,
                 wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_MULTIPLE | wxTR_HIDE_ROOT, wxDefaultValidator,
                 "treeCtrl")
{
    // After the toolkit has laid the items out anew.
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        // Skip lets the tree's own handling run. CallAfter defers the refit until the toolkit has
        // laid the items out at the new size.
        event.Skip();
        CallAfter([this] { FitNames(); });
    });
    Bind(wxEVT_TREE_ITEM_EXPANDED, [this](wxTreeEvent& event) {
        event.Skip();
        CallAfter([this] { FitNames(); });
    });
}

// The item starts with its full name. The next FitNames call shortens it if needed.
wxTreeItemId CMesswTreeCtrl::AppendName(const wxTreeItemId& parent, const wxString& name, wxTreeItemData* data)
{
    const wxTreeItemId item = AppendItem(parent, name, -1, -1, data);
    m_Names.emplace_back(item, name);
    return item;
}

wxString CMesswTreeCtrl::GetName(const wxTreeItemId& item) const
{
    // A linear search over every name appended so far.
    for (const auto& [id, name] : m_Names)
        if (id == item)
            return name;
    // Items not added through AppendName have no recorded name, so their shown text is returned.
    return GetItemText(item);
}

void CMesswTreeCtrl::FitNames()
{
    // Lays the entries out, as the tree does before it paints.
    InvalidateBestSize();
    GetBestSize();
    // Each text may end 4 DIP short of the client area's right edge.
    const int right = GetClientSize().x - FromDIP(4);
    // An item is in view only if every ancestor below the hidden root is expanded.
    const auto shown = [this](const wxTreeItemId& item) {
        for (wxTreeItemId parent = GetItemParent(item); parent.IsOk() && parent != GetRootItem();
             parent = GetItemParent(parent))
            if (!IsExpanded(parent))
                return false;
        return true;
    };
    std::vector<TNameCell> cells;
    std::vector<wxTreeItemId> items;
    for (const auto& [item, name] : m_Names) {
        wxRect rect;
        if (!shown(item) || !GetBoundingRect(item, rect, true))
            continue;
        // The room for a name runs from its text's left edge to the common right limit.
        cells.push_back({name, right - rect.x});
        items.push_back(item);
    }
    const std::vector<wxString> texts =
        ShortenNames(cells, [this](const wxString& text) { return GetTextExtent(text).x; });
    bool changed = false;
    // Only texts that differ are set, which avoids needless redraws.
    for (size_t i = 0; i < items.size(); ++i)
        if (GetItemText(items[i]) != texts[i]) {
            SetItemText(items[i], texts[i]);
            changed = true;
        }
    // The whole inside: a longer text shown before may reach beyond its line's new end.
    if (changed)
        Refresh();
}

wxPanel* CreateMesswTreePane(wxWindow* parent, int addId, int treeId, int border, CMesswTreeCtrl*& tree)
{
    auto* pane = new wxPanel(parent);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(pane, wxID_ANY, _("Verfügbare Messwerte:")), 0, wxALIGN_CENTER_VERTICAL);
    row->AddSpacer(LabelGap(pane));
    // The stretch spacer pushes the add button to the right end of the row, whatever the label's
    // length.
    row->AddStretchSpacer();
    auto* add = new wxBitmapButton(pane, addId, wxArtProvider::GetBitmapBundle(wxART_GO_FORWARD, wxART_BUTTON));
    add->SetToolTip(_("Hinzufügen"));
    row->Add(add);
    // The border parameter is the gap between the row and the tree.
    sizer->Add(row, 0, wxEXPAND | wxBOTTOM, border);
    tree = new CMesswTreeCtrl(pane, treeId);
    // Proportion 1: the tree takes all of the pane's height below the row.
    sizer->Add(tree, 1, wxEXPAND);
    pane->SetSizer(sizer);
    return pane;
}

int MesswTreePaneWidth(wxPanel* pane, int least)
{
    int label = 0, button = 0, tree = 0;
    for (wxWindow* child : pane->GetChildren()) {
        // Children are recognised by their type. With several of one type, the last one counts.
        if (dynamic_cast<wxStaticText*>(child))
            label = child->GetBestSize().x;
        else if (dynamic_cast<wxBitmapButton*>(child))
            button = child->GetBestSize().x;
        else if (auto* treeCtrl = dynamic_cast<wxTreeCtrl*>(child))
            tree = TreeEntriesWidth(treeCtrl);
    }
    // The tree's entries may need more than the row, so the larger width wins.
    return std::max(RowPaneWidth(least, label, LabelGap(pane), button), tree);
}

void KeepPanesUsable(wxSplitterWindow* splitter, wxWindow* dialog, std::function<int()> besideRight,
                     int wantedLeft, int wantedRight)
{
    const auto width = [splitter] { return splitter->GetClientSize().x; };
    // On opening, the wanted right width includes what stands beside the right lists.
    splitter->SetSashPosition(
        UsableDivider(splitter, dialog, besideRight(), width(), wantedLeft, wantedRight + besideRight()));
    // While the divider is dragged, the dragged position is the wanted left width, and no right
    // width is asked for beyond the minimums.
    splitter->Bind(wxEVT_SPLITTER_SASH_POS_CHANGING, [=](wxSplitterEvent& event) {
        // besideRight is called again each time, so the current widths of the buttons count.
        event.SetSashPosition(UsableDivider(splitter, dialog, besideRight(), width(), event.GetSashPosition(), 0));
    });
    splitter->Bind(wxEVT_SPLITTER_SASH_POS_RESIZE, [=](wxSplitterEvent& event) {
        // The event's new size is used, because the client size may not have changed yet while the
        // event is handled.
        event.SetSashPosition(
            UsableDivider(splitter, dialog, besideRight(), event.GetNewSize(), event.GetSashPosition(), 0));
    });
}

// What the name column of a graph list shows on the screen.
#pragma once

#include "dvnamerenderer.h"
#include "guitest.h"
#include "messwtreepane.h"
#include "shortnames.h"

#include <gtest/gtest.h>
#include <wx/dataview.h>

#include <wx/process.h>
#include <wx/splitter.h>
#include <wx/utils.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

// Checks each row's name cell of list on the screen: no text reaches the cell's right
// edge (a name too long is cut with an ellipsis, not clipped), a name with room shows
// whole, and a name wider than its cell shows the ellipsis. The number of rows cut
// that way.
inline int CheckNameCells(wxDataViewListCtrl* list)
{
    wxDataViewColumn* column = list->GetColumn(0);
    auto* renderer = dynamic_cast<CDvNameRenderer*>(column->GetRenderer());
    EXPECT_TRUE(renderer) << "the name column cuts no names";
    if (!renderer)
        return 0;
    EXPECT_TRUE(WaitPainted(list));
    const wxImage screen = GrabScreen().ConvertToImage();
    const int edge = list->FromDIP(3);
    int cut = 0;
    for (int row = 0; row < list->GetItemCount(); ++row) {
        const wxString name = list->GetTextValue(row, 0);
        const wxRect cell = list->GetItemRect(list->RowToItem(row), column);
        const wxPoint at = list->GetMainWindow()->ClientToScreen(cell.GetPosition());
        // Ink: far from the row's own background beside the text's start.
        const auto isInk = [&](int x, int y) {
            const int bx = at.x + 1;
            const int d = std::abs(screen.GetRed(x, y) - screen.GetRed(bx, y)) +
                          std::abs(screen.GetGreen(x, y) - screen.GetGreen(bx, y)) +
                          std::abs(screen.GetBlue(x, y) - screen.GetBlue(bx, y));
            return d > 150;
        };
        int edgeInk = 0, inkRight = at.x;
        for (int y = at.y + 1; y < at.y + cell.height - 1; ++y) {
            for (int x = at.x + 1; x < at.x + cell.width; ++x) {
                if (isInk(x, y)) {
                    inkRight = std::max(inkRight, x);
                    edgeInk += x >= at.x + cell.width - edge;
                }
            }
        }
        EXPECT_EQ(edgeInk, 0) << name.utf8_string() << " runs into its cell's edge";
        const int width = list->GetTextExtent(name).x;
        // A name with room for it shows whole: its ink as wide as the text.
        if (width + list->FromDIP(4) <= cell.width) {
            EXPECT_GE(inkRight - at.x, width - list->FromDIP(3)) << name.utf8_string() << " is cut with room for it";
        }
        if (width > cell.width) {
            renderer->SetValue(name);
            EXPECT_TRUE(renderer->Shown(cell.width).Contains(NameEllipsis())) << name.utf8_string();
            ++cut;
        }
    }
    return cut;
}

// Checks the value tree on the screen: no item's text runs past the tree's inside, a
// name cut shows the ellipsis, and no ink reaches the tree's right edge at the rows of
// the items. The number of items shown cut.
// pixels false: the texts only (where the screen may not show the latest layout yet).
inline int CheckTreeNames(CMesswTreeCtrl* tree, bool pixels = true)
{
    if (pixels)
        EXPECT_TRUE(WaitPainted(tree));
    const wxImage screen = pixels ? GrabScreen().ConvertToImage() : wxImage();
    const int inside = tree->GetClientSize().x;
    int cut = 0;
    std::function<void(const wxTreeItemId&)> walk = [&](const wxTreeItemId& parent) {
        wxTreeItemIdValue cookie;
        for (wxTreeItemId item = tree->GetFirstChild(parent, cookie); item.IsOk();
             item = tree->GetNextChild(parent, cookie)) {
            wxRect rect;
            if (tree->IsVisible(item) && tree->GetBoundingRect(item, rect, true)) {
                const wxString name = tree->GetName(item), text = tree->GetItemText(item);
                EXPECT_LE(rect.x + tree->GetTextExtent(text).x, inside) << text.utf8_string() << " runs out of the tree";
                if (text != name) {
                    EXPECT_TRUE(text.Contains(NameEllipsis())) << text.utf8_string();
                    ++cut;
                }
                // Ink: far darker than the tree's background in the last columns.
                const wxPoint at = tree->ClientToScreen(wxPoint(inside - 3, rect.y));
                for (int y = at.y + 1; pixels && y < at.y + rect.height - 1; ++y)
                    for (int x = at.x; x < at.x + 3; ++x)
                        EXPECT_GT(screen.GetRed(x, y) + screen.GetGreen(x, y) + screen.GetBlue(x, y), 450)
                            << text.utf8_string() << " reaches the tree's edge at " << x << "," << y;
            }
            if (tree->IsExpanded(item))
                walk(item);
        }
    };
    walk(tree->GetRootItem());
    return cut;
}

// The texts of the name cells of list as the columns' widths give them: a name wider
// than its cell shows the ellipsis and fits. The number of rows cut.
inline int CheckNameTexts(wxDataViewListCtrl* list)
{
    auto* renderer = dynamic_cast<CDvNameRenderer*>(list->GetColumn(0)->GetRenderer());
    if (!renderer)
        return 0;
    const int width = list->GetColumn(0)->GetWidth();
    int cut = 0;
    for (int row = 0; row < list->GetItemCount(); ++row) {
        const wxString name = list->GetTextValue(row, 0);
        renderer->SetValue(name);
        const wxString shown = renderer->Shown(width);
        EXPECT_LE(list->GetTextExtent(shown).x, width) << shown.utf8_string();
        if (shown != name) {
            EXPECT_TRUE(shown.Contains(NameEllipsis())) << shown.utf8_string();
            ++cut;
        }
    }
    return cut;
}

// Each window of lists at least a third of dialog's width.
inline void ExpectAThirdEach(wxWindow* dialog, const std::vector<wxWindow*>& lists)
{
    const int width = dialog->GetSize().x;
    for (wxWindow* list : lists)
        EXPECT_GE(3 * list->GetSize().x, width) << list->GetName() << " " << list->GetSize().x << " of " << width;
}

// Drags the divider of splitter with the mouse (xdotool, from outside: the toolkit
// tracks the drag itself) by dx pixels.
inline void DragDivider(wxSplitterWindow* splitter, int dx)
{
    const wxPoint from = splitter->ClientToScreen(
        wxPoint(splitter->GetSashPosition() + splitter->GetSashSize() / 2, splitter->GetClientSize().y / 2));
    // On the screen: xdotool takes a negative number for an option.
    dx = std::clamp(from.x + dx, 0, wxGetDisplaySize().x - 1) - from.x;
    const wxPoint to = from + wxPoint(dx, 0);
    wxString cmd = wxString::Format("xdotool mousemove %d %d sleep 0.2 mousedown 1 sleep 0.2", from.x, from.y);
    for (int step = 1; step <= 10; ++step)
        cmd << wxString::Format(" mousemove %d %d sleep 0.05", from.x + dx * step / 10, to.y);
    cmd << " sleep 0.2 mouseup 1";
    bool ended = false;
    auto* process = new wxProcess();
    process->Bind(wxEVT_END_PROCESS, [&ended](wxProcessEvent&) { ended = true; });
    ASSERT_NE(wxExecute(cmd, wxEXEC_ASYNC, process), 0) << cmd;
    EXPECT_TRUE(WaitFor([&] { return ended; }, 20000));
    RunEvents(400);
}

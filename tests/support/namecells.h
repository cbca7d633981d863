// What the name column of a graph list shows on the screen.
#pragma once

#include "dvnamerenderer.h"
#include "guitest.h"
#include "shortnames.h"

#include <gtest/gtest.h>
#include <wx/dataview.h>

#include <algorithm>
#include <cstdlib>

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

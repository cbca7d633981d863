/*
 * Tests the arithmetic of printing a window. Place scales the window to the page inside the
 * margins and centres it. PaperOffset finds where a printing surface's transform put the DC's
 * origin relative to the paper's corner. FontFactor picks how much to shrink fonts so that printed
 * texts are no wider than on the screen.
 */
#include "printpage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

TEST(PrintPage, TheWindowFillsThePageBetweenTheMarginsInOneDirectionCentredInTheOther)
{
    struct {
        const char* name;
        int w, h, pageW, pageH, margin;
        double scale;
        int x, y;
    } cases[] = {
        {"wide window, landscape A4 at 300 dpi: the width decides", 1096, 624, 3508, 2480, 118, (3508 - 236) / 1096.0,
         118, 118 + 191},  // (2244 - 624 * 2.985) / 2 = 190.6 above and below
        {"tall window: the height decides", 400, 800, 2000, 1000, 100, 800 / 800.0, 100 + 700, 100},
        {"as wide as high on a square page: no room left", 500, 500, 1200, 1200, 100, 2.0, 100, 100},
        {"without margin as large as the page", 800, 400, 1600, 1600, 0, 2.0, 0, 400},
        {"window never laid out", 0, 400, 1600, 1600, 10, 0, 0, 0},
        {"margins larger than the page", 800, 400, 100, 100, 60, 0, 0, 0},
    };
    for (const auto& c : cases) {
        // Place uses the smaller of the two scales, each being the page minus twice the margin
        // over the window. For 400x800 on 2000x1000 with margin 100, the width allows 4.5 and the
        // height 1.0, so the height decides. The 400-unit-wide image then sits in 1800, with 700
        // on each side inside the margins. A window of size 0 or a page smaller than its margins
        // gives scale 0.
        const TPrintPlacement p = TPrintPage::Place(c.w, c.h, c.pageW, c.pageH, c.margin);
        EXPECT_DOUBLE_EQ(p.scale, c.scale) << c.name;
        // Positions mean nothing at scale 0, so they are checked only when there is something to
        // print.
        if (p.scale > 0) {
            EXPECT_EQ(p.x, c.x) << c.name;
            EXPECT_EQ(p.y, c.y) << c.name;
            // At least the margin on every side, the same left and right, top and bottom.
            const double right = c.pageW - (p.x + c.w * p.scale), bottom = c.pageH - (p.y + c.h * p.scale);
            EXPECT_GE(p.x, c.margin) << c.name;
            EXPECT_GE(p.y, c.margin) << c.name;
            EXPECT_GE(right, c.margin - 1e-6) << c.name;
            EXPECT_GE(bottom, c.margin - 1e-6) << c.name;
            // Rounding the position to whole units may leave up to one unit more space on one
            // side.
            EXPECT_NEAR(right, p.x, 1.0) << c.name;
            EXPECT_NEAR(bottom, p.y, 1.0) << c.name;
        }
    }
    // The margin is proportional to the resolution: 100 at 254 dpi, and 300 * 100 / 254 = 118.1
    // gives 118.
    EXPECT_EQ(TPrintPage::Margin(254), 100);
    EXPECT_EQ(TPrintPage::Margin(300), 118);
    EXPECT_EQ(TPrintPage::Margin(0), 0);
}

TEST(PrintPage, ThePaperOffsetUndoesWhereThePrintSystemPutTheOrigin)
{
    // A4 landscape at 300 dpi on a surface in points: 72/300 points a unit.
    const double pt = 72.0 / 300;
    struct {
        const char* name;
        TPaperTransform t;
        double x, y;  // the DC's origin from the paper's corner, in the DC's units
    } cases[] = {
        {"origin on the paper's corner", {pt, 0, 0, pt, 0, 0}, 0, 0},
        {"origin moved 22.32 pt right (the printable area, seen)", {pt, 0, 0, pt, 22.32, 0}, 93, 0},
        {"origin moved right and down", {pt, 0, 0, pt, 18, 36}, 75, 150},
        {"turned a quarter for a portrait surface: x goes up the paper", {0, -pt, pt, 0, 0, 3508 * pt}, 0, 0},
        {"turned and moved 10 pt right on the paper", {0, -pt, pt, 0, 10, 3508 * pt}, 0, 10 / pt},
        {"no scale at all: nothing to undo", {0, 0, 0, 0, 5, 5}, 0, 0},
    };
    for (const auto& c : cases) {
        // The offset is in the DC's units: an origin 22.32 points to the right, at 72/300 points a
        // unit, is 22.32 / 0.24 = 93 units.
        const auto [x, y] = TPrintPage::PaperOffset(c.t, 3508, 2480);
        EXPECT_NEAR(x, c.x, 1e-6) << c.name;
        EXPECT_NEAR(y, c.y, 1e-6) << c.name;
        // Moved back by the offset, the page's nearest corner lies on the paper's.
        if (c.t.xx * c.t.yy - c.t.xy * c.t.yx != 0) {
            double minX = 1e9, minY = 1e9;
            // Mapped through the transform after the shift, the four page corners must have their
            // smallest paper x and y both at 0, whatever the rotation.
            for (const auto& [px, py] : {std::pair{0, 0}, {3508, 0}, {0, 2480}, {3508, 2480}}) {
                minX = std::min(minX, c.t.xx * (px - x) + c.t.xy * (py - y) + c.t.x0);
                minY = std::min(minY, c.t.yx * (px - x) + c.t.yy * (py - y) + c.t.y0);
            }
            EXPECT_NEAR(minX, 0, 1e-6) << c.name;
            EXPECT_NEAR(minY, 0, 1e-6) << c.name;
        }
    }
}

TEST(PrintPage, FontsShrinkUntilNoTextIsWiderThanOnTheScreen)
{
    struct {
        const char* name;
        std::vector<std::pair<int, int>> widths;
        double factor;
    } cases[] = {
        {"print as wide as the screen", {{80, 80}, {40, 40}}, 1.0},
        {"print a third wider (the fault seen): shrunk to the screen's width", {{60, 80}, {30, 40}}, 0.75},
        {"the widest excess decides", {{100, 110}, {50, 100}, {80, 80}}, 0.5},
        {"print narrower: the size stays", {{100, 90}}, 1.0},
        {"widths of 0 say nothing", {{0, 50}, {50, 0}, {90, 100}}, 0.9},
        {"no texts", {}, 1.0},
    };
    // Each pair holds a text's width on screen, then in print. The factor is the smallest ratio,
    // capped at 1 and skipping pairs with a 0: 60 / 80 = 0.75, and with only 90 / 100 left to
    // count, 0.9.
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(TPrintPage::FontFactor(c.widths), c.factor) << c.name;
}

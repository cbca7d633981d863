#include "printpage.h"

#include <gtest/gtest.h>

TEST(PrintPage, TheWindowFillsThePageBetweenTheMarginsInOneDirection)
{
    struct {
        const char* name;
        int w, h, pageW, pageH, margin;
        double scale;
        int x, y;
    } cases[] = {
        {"wide window, landscape A4 at 300 dpi: the width decides", 1096, 624, 3508, 2480, 118, (3508 - 236) / 1096.0,
         118, 118},
        {"tall window: the height decides", 400, 800, 2000, 1000, 100, 800 / 800.0, 100, 100},
        {"without margin as large as the page", 800, 400, 1600, 1600, 0, 2.0, 0, 0},
        {"window never laid out", 0, 400, 1600, 1600, 10, 0, 0, 0},
        {"margins larger than the page", 800, 400, 100, 100, 60, 0, 0, 0},
    };
    for (const auto& c : cases) {
        const TPrintPlacement p = TPrintPage::Place(c.w, c.h, c.pageW, c.pageH, c.margin);
        EXPECT_DOUBLE_EQ(p.scale, c.scale) << c.name;
        if (p.scale > 0) {
            EXPECT_EQ(p.x, c.x) << c.name;
            EXPECT_EQ(p.y, c.y) << c.name;
            // Inside the page on every side.
            EXPECT_LE(p.x + c.w * p.scale, c.pageW - c.margin + 1e-6) << c.name;
            EXPECT_LE(p.y + c.h * p.scale, c.pageH - c.margin + 1e-6) << c.name;
        }
    }
    EXPECT_EQ(TPrintPage::Margin(254), 100);
    EXPECT_EQ(TPrintPage::Margin(300), 118);
    EXPECT_EQ(TPrintPage::Margin(0), 0);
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
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(TPrintPage::FontFactor(c.widths), c.factor) << c.name;
}

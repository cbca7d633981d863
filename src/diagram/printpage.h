// A window's picture on a printed page: the whole of it inside the page's margins at
// the window's proportions, its texts no wider than on the screen.
#pragma once

#include <utility>
#include <vector>

// A transformation from a DC's units to the paper's (as a print system's drawing
// context has it): x' = xx*x + xy*y + x0, y' = yx*x + yy*y + y0.
struct TPaperTransform {
    double xx = 1, yx = 0, xy = 0, yy = 1, x0 = 0, y0 = 0;
};

// The user scale and the device origin of the picture on the page.
struct TPrintPlacement {
    double scale = 0;  // 0: nothing to print (no window size or no page)
    int x = 0, y = 0;
};

class TPrintPage {
public:
    // The margin kept free on every side, in tenths of a millimetre: more than a
    // printer's unprintable edge, which some print systems count from the paper's edge
    // and others from the printable area.
    static constexpr int MarginTenthMm = 100;

    // The margin in device units at the page's resolution (dots per inch).
    static int Margin(int ppi);
    // The window (w x h pixels) on a page (device units) within margin: scaled to fill
    // the space between the margins in one direction, centred in the other.
    static TPrintPlacement Place(int windowW, int windowH, int pageW, int pageH, int margin);
    // How far the DC's origin lies from the paper's top left corner, in the DC's units,
    // for a page of pageW x pageH units that toPaper puts on the paper: the print system
    // may have moved the origin to its printable area, while the margins count from the
    // paper's edge. {0, 0} when the transformation cannot be undone.
    static std::pair<double, double> PaperOffset(const TPaperTransform& toPaper, int pageW, int pageH);
    // The factor for the font sizes in print: each pair is one text's width on the
    // screen and in print at the screen's font size (in the window's pixels). No text
    // gets wider than on the screen, where the layout gives it room; pairs with a
    // width of 0 say nothing. Never above 1.
    static double FontFactor(const std::vector<std::pair<int, int>>& screenAndPrintWidths);
};

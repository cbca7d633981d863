#include "printpage.h"

#include <algorithm>

int TPrintPage::Margin(int ppi)
{
    return ppi > 0 ? ppi * MarginTenthMm / 254 : 0;
}

TPrintPlacement TPrintPage::Place(int windowW, int windowH, int pageW, int pageH, int margin)
{
    TPrintPlacement p;
    const int w = pageW - 2 * margin, h = pageH - 2 * margin;
    if (windowW <= 0 || windowH <= 0 || w <= 0 || h <= 0)
        return p;
    p.scale = std::min(double(w) / windowW, double(h) / windowH);
    p.x = margin;
    p.y = margin;
    return p;
}

double TPrintPage::FontFactor(const std::vector<std::pair<int, int>>& screenAndPrintWidths)
{
    double f = 1;
    for (const auto& [screen, print] : screenAndPrintWidths)
        if (screen > 0 && print > 0)
            f = std::min(f, double(screen) / print);
    return f;
}

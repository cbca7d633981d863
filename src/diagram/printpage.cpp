/*
 * Places a window's picture on a printed page. The margin follows from the resolution, and the
 * scale and origin fit the picture between the margins. The DC's origin is located against the
 * paper's corner, and a font factor keeps printed texts within their screen widths.
 */
#include "printpage.h"

#include <algorithm>
#include <cmath>

int TPrintPage::Margin(int ppi)
{
    // At 600 ppi: 600 * 100 / 254 = 236 device units.
    return ppi > 0 ? ppi * MarginTenthMm / 254 : 0;
}

TPrintPlacement TPrintPage::Place(int windowW, int windowH, int pageW, int pageH, int margin)
{
    TPrintPlacement p;
    const int w = pageW - 2 * margin, h = pageH - 2 * margin;
    if (windowW <= 0 || windowH <= 0 || w <= 0 || h <= 0)
        return p;
    p.scale = std::min(double(w) / windowW, double(h) / windowH);
    p.x = margin + int(std::lround((w - windowW * p.scale) / 2));
    p.y = margin + int(std::lround((h - windowH * p.scale) / 2));
    return p;
}

std::pair<double, double> TPrintPage::PaperOffset(const TPaperTransform& t, int pageW, int pageH)
{
    const double det = t.xx * t.yy - t.xy * t.yx;
    if (det == 0)
        return {0, 0};
    // The page's corner nearest the paper's top left (any orientation) belongs there.
    const double sx = t.x0 + std::min(0.0, t.xx * pageW) + std::min(0.0, t.xy * pageH);
    const double sy = t.y0 + std::min(0.0, t.yx * pageW) + std::min(0.0, t.yy * pageH);
    // Applies the inverse of the 2x2 matrix to find the DC point that lands on the paper point
    // (sx, sy).
    return {(t.yy * sx - t.xy * sy) / det, (t.xx * sy - t.yx * sx) / det};
}

double TPrintPage::FontFactor(const std::vector<std::pair<int, int>>& screenAndPrintWidths)
{
    double f = 1;
    for (const auto& [screen, print] : screenAndPrintWidths)
        if (screen > 0 && print > 0)
            f = std::min(f, double(screen) / print);
    return f;
}

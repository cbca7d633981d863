#include "messwdiagrcanvas.h"

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>

#include <set>
#include <utility>

namespace {

// Every pixel of the axis-parallel segments of a polyline, shifted by (dx, dy).
void AddPixels(const std::vector<TPoint>& p, int dx, int dy, std::set<std::pair<int, int>>& pixels)
{
    for (size_t i = 0; i + 1 < p.size(); ++i) {
        const TPoint a = p[i], b = p[i + 1];
        for (int x = std::min(a.x, b.x); x <= std::max(a.x, b.x); ++x)
            for (int y = std::min(a.y, b.y); y <= std::max(a.y, b.y); ++y)
                pixels.insert({x + dx, y + dy});
    }
}

} // namespace

// A curve of many pieces is drawn whole: no segment lost where pieces meet and
// nothing filled between segments close together, also for thick pens.
TEST(DiagrCanvas, LongPolylineDrawsExactlyItsSegments)
{
    // A square wave with teeth three columns wide: far more points than one piece holds.
    std::vector<TPoint> wave;
    for (int x = 4; x + 3 < 1196; x += 6) {
        wave.push_back({x, 10});
        wave.push_back({x, 40});
        wave.push_back({x + 3, 40});
        wave.push_back({x + 3, 10});
    }
    ASSERT_GT(SplitPolyline(wave.size(), CDcDiagrPainter::PiecePoints).size(), 3u);
    for (const int width : {1, 3}) {
        wxBitmap bmp(1200, 50, 24);
        {
            wxMemoryDC dc(bmp);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            if (wxGraphicsContext* gc = dc.GetGraphicsContext())
                gc->SetAntialiasMode(wxANTIALIAS_NONE);
            wxPen pen(*wxBLACK, width);
            pen.SetCap(wxCAP_ROUND);
            dc.SetPen(pen);
            CDcDiagrPainter(dc).Lines(wave);
        }
        std::set<std::pair<int, int>> expected;
        for (int i = 0; i < width; ++i) {
            const int s = width / 2 - i;
            AddPixels(wave, 0, s, expected);
            AddPixels(wave, s, 0, expected);
        }
        const wxImage img = bmp.ConvertToImage();
        int wrong = 0;
        for (int y = 0; y < img.GetHeight(); ++y)
            for (int x = 0; x < img.GetWidth(); ++x) {
                const bool drawn = img.GetRed(x, y) < 128;
                if (drawn != (expected.count({x, y}) > 0) && ++wrong <= 5)
                    ADD_FAILURE() << "width " << width << ": pixel " << x << "," << y
                                  << (drawn ? " drawn" : " missing");
            }
        EXPECT_EQ(wrong, 0) << "width " << width;
    }
}

/*
 * Draws the statistics legend and the information box into bitmaps and checks them by pixel
 * colour. The legend test lays out three named, coloured graphs with a measured font, draws them
 * onto a white memory bitmap, then compares each item's mark and label rectangles against the
 * image. The info box test builds a stacked box with a sum and reads its own layout to find where
 * rows, values and the sum line should be. Both rely on Near and CountNear, which compare pixels
 * within a colour tolerance and stay inside the image.
 */
#include "statgraphsattr.h"
#include "statlegend.h"
#include "wxrgb.h"

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/font.h>
#include <wx/image.h>

namespace {

const wxFont& LegendFont()
{
    // Static, so both tests measure and draw with the same font object and get the same layout.
    static const wxFont font(9, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL);
    return font;
}

bool Near(const wxImage& img, int x, int y, const wxColour& c, int tol = 40)
{
    // Each channel is checked on its own: with the default tolerance of 40, red 220 matches 190
    // but not 175; a tolerance of 0 demands the exact colour.
    return std::abs(img.GetRed(x, y) - c.Red()) <= tol && std::abs(img.GetGreen(x, y) - c.Green()) <= tol &&
           std::abs(img.GetBlue(x, y) - c.Blue()) <= tol;
}

// Pixels of the rectangle that are close to c.
int CountNear(const wxImage& img, const wxRect& r, const wxColour& c)
{
    int n = 0;
    // The loops stop at the image's edge as well as the rectangle's, so a rectangle reaching past
    // the bitmap is counted only where pixels exist.
    for (int y = r.y; y < r.GetBottom() && y < img.GetHeight(); ++y)
        for (int x = r.x; x < r.GetRight() && x < img.GetWidth(); ++x)
            n += Near(img, x, y, c, 90) ? 1 : 0;
    return n;
}

} // namespace

TEST(StatLegendDraw, MarksInTheirColoursAndBlackLabels)
{
    TStatGraphsAttribute graphs(3);
    const TRgb colours[] = {TRgb(220, 0, 0), TRgb(0, 160, 0), TRgb(0, 0, 220)};
    for (int i = 0; i < 3; ++i) {
        graphs.Graph(i)->m_Name = wxString::Format("1/WMZ%d", i + 1);
        graphs.Graph(i)->m_Colour = colours[i];
    }
    TStatLegend legend;
    legend.m_EntryGap = 20;
    legend.m_RowGap = 4;
    legend.Init(&graphs, true);

    wxBitmap bmp(300, 80, 24);
    wxMemoryDC dc(bmp);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetFont(LegendFont());
    legend.Layout(DcTextMeasure(dc), 200);  // two per row: two rows
    legend.m_X = 10;
    legend.m_Y = 5;
    DrawLegend(dc, legend);
    // Selecting the null bitmap detaches it from the DC, so ConvertToImage reads what was drawn.
    dc.SelectObject(wxNullBitmap);
    const wxImage img = bmp.ConvertToImage();

    ASSERT_EQ(legend.m_EntriesPerRow, 2);
    ASSERT_EQ(legend.m_Rows, 2);
    const auto items = legend.Items();
    ASSERT_EQ(items.size(), 3u);
    for (const auto& item : items) {
        const TStatRect& m = item.m_Mark;
        SCOPED_TRACE(item.m_Entry);
        // m_Entry is the graph index, so it picks the colour that graph was given above.
        EXPECT_TRUE(Near(img, m.x + m.w / 2, m.y + m.h / 2, ToWxColour(colours[item.m_Entry]), 0));
        // Between mark and label stays white; the label is written in black.
        EXPECT_TRUE(Near(img, m.x + m.w + 1, m.y + m.h / 2, *wxWHITE, 0));
        // The label's area is the entry width less the mark and the gap after it.
        const wxRect text(item.m_Text.x, item.m_Text.y, legend.m_EntryWidth - legend.m_MarkWidth - legend.m_MarkGap,
                          legend.m_LineHeight);
        EXPECT_GT(CountNear(img, text, *wxBLACK), 5);
    }
    // Nothing in the empty third place of the second row.
    const int x3 = legend.m_X + legend.m_EntryWidth + legend.m_EntryGap;
    // The third entry sits in the first column of the second row, so the second column there must
    // hold no black.
    EXPECT_EQ(CountNear(img, wxRect(x3, legend.m_Y + legend.m_LineHeight + legend.m_RowGap, legend.m_EntryWidth,
                                    legend.m_LineHeight), *wxBLACK),
              0);
}

TEST(StatInfoBoxDraw, FrameLinesInColourAndSumLine)
{
    TStatGraphsAttribute graphs(2);
    graphs.Graph(0)->m_Name = "1/WMZ1";
    graphs.Graph(0)->m_Colour = TRgb(220, 0, 0);
    graphs.Graph(1)->m_Name = "1/WMZ2";
    graphs.Graph(1)->m_Colour = TRgb(0, 0, 220);
    TStatInfoBox box;
    box.Init(&graphs, true);
    box.m_Title = "Mo 03.03.2025";
    box.m_bSum = true;
    box.m_Lines[0].m_WertText = "1,5 kWh";
    box.m_Lines[1].m_WertText = "12,0 kWh";
    box.m_SumText = "13,5 kWh";

    const wxBitmap bmp = CreateInfoBoxBitmap(box, LegendFont(), 1.0);
    ASSERT_TRUE(bmp.IsOk());
    EXPECT_EQ(bmp.GetWidth(), box.m_Width);
    EXPECT_EQ(bmp.GetHeight(), box.m_Height);
    EXPECT_GT(box.m_LineHeight, 5);
    const wxImage img = bmp.ConvertToImage();

    // Black frame, white inside (the margin holds no text).
    EXPECT_TRUE(Near(img, 0, box.m_Height / 2, *wxBLACK, 0));
    EXPECT_TRUE(Near(img, box.m_Width - 1, box.m_Height / 2, *wxBLACK, 0));
    EXPECT_TRUE(Near(img, box.m_Width / 2, box.m_Height - 1, *wxBLACK, 0));
    // Half the margin lies between the frame line and any content, so it must be white.
    EXPECT_TRUE(Near(img, box.m_Margin / 2, box.m_Height / 2, *wxWHITE, 0));

    // Stacked: the last graph's label on the first line, in its colour.
    const auto layout = box.GetLayout();
    ASSERT_EQ(layout.m_Rows.size(), 2u);
    const wxRect first(layout.m_Rows[0].m_Label.x, layout.m_Rows[0].m_Label.y, box.m_LabelColWidth, box.m_LineHeight);
    const wxRect second(layout.m_Rows[1].m_Label.x, layout.m_Rows[1].m_Label.y, box.m_LabelColWidth, box.m_LineHeight);
    EXPECT_GT(CountNear(img, first, wxColour(0, 0, 220)), 5);
    EXPECT_EQ(CountNear(img, first, wxColour(220, 0, 0)), 0);
    EXPECT_GT(CountNear(img, second, wxColour(220, 0, 0)), 5);

    // Values right-aligned: the value column's right end holds black ink.
    const TStatRect& v = layout.m_Rows[0].m_Value;
    // Only the last 8 pixels of the value column are tested, where right-aligned text ends.
    EXPECT_GT(CountNear(img, wxRect(v.x + v.w - 8, v.y, 8, v.h), *wxBLACK), 3);
    // The sum line across the value column, the sum below it.
    ASSERT_TRUE(layout.m_bSumLine);
    // The midpoint of the sum line is checked with a looser tolerance of 60.
    EXPECT_TRUE(Near(img, (layout.m_SumLineFrom.x + layout.m_SumLineTo.x) / 2, layout.m_SumLineFrom.y, *wxBLACK, 60));
    const TStatRect& s = layout.m_Sum;
    EXPECT_GT(CountNear(img, wxRect(s.x, s.y, s.w, s.h), *wxBLACK), 5);
}

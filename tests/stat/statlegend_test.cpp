#include "statgraphsattr.h"
#include "statlegend.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Every character 5 pixels wide; named texts as wide as the table says.
TTextMeasure FixedMeasure(int charHeight, std::map<wxString, int> widths = {})
{
    TTextMeasure m;
    m.m_CharHeight = charHeight;
    m.m_TextWidth = [widths](const wxString& text) {
        const auto it = widths.find(text);
        return it != widths.end() ? it->second : 5 * static_cast<int>(text.length());
    };
    return m;
}

void SetGraph(TStatGraphsAttribute& graphs, int i, const wxString& name, const wxString& descr, TRgb colour)
{
    TStatGraphAttr* attr = graphs.Graph(i);
    attr->m_Name = name;
    attr->m_Beschreibung = descr;
    attr->m_Colour = colour;
}

} // namespace

TEST(StatLegend, GraphLabelByDescriptionAndMode)
{
    struct {
        const char* name;
        const char* descr;
        bool longNames;
        const char* label;
    } const cases[] = {
        {"1/WMZ1", "", true, "1/WMZ1"},
        {"1/WMZ1", "", false, "1/WMZ1"},
        {"1/WMZ1", "Solar", true, "1/WMZ1 - Solar"},
        {"1/WMZ1", "Solar", false, "Solar"},
    };
    for (const auto& c : cases) {
        TStatGraphAttr attr;
        attr.m_Name = c.name;
        attr.m_Beschreibung = c.descr;
        EXPECT_EQ(GetGraphLabel(attr, c.longNames), c.label) << c.name << "/" << c.descr << "/" << c.longNames;
    }
}

TEST(StatLegend, InitTakesLabelsAndColoursInGraphOrder)
{
    TStatGraphsAttribute graphs(2);
    SetGraph(graphs, 0, "1/WMZ1", "Solar", TRgb(255, 0, 0));
    graphs.Graph(1)->m_Name = "2/WMZ2";  // no colour yet: black

    TStatLegend legend;
    legend.Init(&graphs, false);
    ASSERT_EQ(legend.m_Entries.size(), 2u);
    EXPECT_EQ(legend.m_Entries[0].m_Label, "Solar");
    EXPECT_EQ(legend.m_Entries[0].m_Colour, TRgb(255, 0, 0));
    EXPECT_EQ(legend.m_Entries[1].m_Label, "2/WMZ2");
    EXPECT_EQ(legend.m_Entries[1].m_Colour, TRgb(0, 0, 0));

    legend.Init(nullptr, true);
    EXPECT_TRUE(legend.m_Entries.empty());
}

TEST(StatLegend, LayoutRowsAndSizes)
{
    struct {
        int lineHeight;
        int labelWidth;
        int anzEntries;
        int avail;
        int entryGap;
        int rowGap;
        int markH, markW, markGap, entryWidth, perRow, rows, height;
    } const cases[] = {
        // 15 * 0.66 = 9.9 -> 9; 13; 6; 100 + 6 + 13.
        {15, 100, 5, 500, 30, 10, 9, 13, 6, 119, 3, 2, 40},
        {15, 100, 6, 500, 30, 10, 9, 13, 6, 119, 3, 2, 40},
        {15, 100, 7, 500, 30, 10, 9, 13, 6, 119, 3, 3, 65},
        // Narrower than one entry: still one per row.
        {15, 100, 3, 50, 30, 10, 9, 13, 6, 119, 1, 3, 65},
        // No graphs: one empty row, the entry as wide as mark and gap.
        {15, 100, 0, 500, 30, 10, 9, 13, 6, 19, 10, 1, 15},
        // No font metrics and no gap: no division by zero.
        {0, 0, 2, 500, 0, 0, 0, 0, 0, 0, 1, 2, 0},
        // A plot narrowed to nothing by a tiny window.
        {15, 100, 2, -40, 30, 10, 9, 13, 6, 119, 1, 2, 40},
    };
    for (const auto& c : cases) {
        TStatLegend legend;
        for (int i = 0; i < c.anzEntries; ++i)
            legend.m_Entries.push_back({"g", TRgb()});
        legend.m_EntryGap = c.entryGap;
        legend.m_RowGap = c.rowGap;
        legend.Layout(FixedMeasure(c.lineHeight, {{"g", c.labelWidth}}), c.avail);
        SCOPED_TRACE(testing::Message() << "entries " << c.anzEntries << " avail " << c.avail);
        EXPECT_EQ(legend.m_MarkHeight, c.markH);
        EXPECT_EQ(legend.m_MarkWidth, c.markW);
        EXPECT_EQ(legend.m_MarkGap, c.markGap);
        EXPECT_EQ(legend.m_EntryWidth, c.entryWidth);
        EXPECT_EQ(legend.m_EntriesPerRow, c.perRow);
        EXPECT_EQ(legend.m_Rows, c.rows);
        EXPECT_EQ(legend.m_Height, c.height);
    }
}

TEST(StatLegend, ItemsFillRowsLeftToRight)
{
    TStatLegend legend;
    for (const char* label : {"a", "bb", "ccc", "dddd", "eeeee"})
        legend.m_Entries.push_back({label, TRgb()});
    legend.m_EntryGap = 30;
    legend.m_RowGap = 10;
    legend.Layout(FixedMeasure(15, {{"eeeee", 100}}), 500);
    legend.m_X = 40;
    legend.m_Y = 300;

    const auto items = legend.Items();
    ASSERT_EQ(items.size(), 5u);
    // Row 0: x = 40, 189, 338; row 1 at y 300 + 25.
    const int xs[] = {40, 189, 338, 40, 189};
    const int ys[] = {300, 300, 300, 325, 325};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(items[i].m_Entry, i);
        // The mark is centred on the line: (15 - 9) / 2 = 3 below its top.
        EXPECT_EQ(items[i].m_Mark, (TStatRect{xs[i], ys[i] + 3, 13, 9})) << i;
        EXPECT_EQ(items[i].m_Text, (TStatPoint{xs[i] + 19, ys[i]})) << i;
    }
}

namespace {

// A box of three graphs with value texts and an optional sum, as a bar set fills it.
TStatInfoBox FilledBox(bool sum, const wxString& sumText)
{
    TStatGraphsAttribute graphs(3);
    SetGraph(graphs, 0, "1/WMZ1", "", TRgb(255, 0, 0));
    SetGraph(graphs, 1, "1/WMZ2", "Heizung", TRgb(0, 255, 0));
    SetGraph(graphs, 2, "1/WMZ3", "", TRgb(0, 0, 255));
    TStatInfoBox box;
    box.m_Margin = 6;
    box.m_ColGap = 8;
    box.m_LineGap = 10;
    box.m_SumText = "stale";
    box.Init(&graphs, true);
    box.m_Title = "März 2025";
    box.m_bSum = sum;
    box.m_Lines[0].m_WertText = "1,5 kWh";
    box.m_Lines[1].m_WertText = "12 kWh";
    box.m_Lines[2].m_WertText = "0,3 kWh";
    box.m_SumText = sumText;
    return box;
}

} // namespace

TEST(StatInfoBox, InitMakesOneLinePerGraphAndDropsTheSum)
{
    TStatInfoBox box = FilledBox(false, "");
    ASSERT_EQ(box.AnzItems(), 3);
    EXPECT_EQ(box.m_Lines[0].m_Label, "1/WMZ1:");
    EXPECT_EQ(box.m_Lines[1].m_Label, "1/WMZ2 - Heizung:");
    EXPECT_EQ(box.m_Lines[1].m_Colour, TRgb(0, 255, 0));
    EXPECT_TRUE(box.m_SumText.empty());

    TStatGraphsAttribute graphs(1);
    SetGraph(graphs, 0, "1/WMZ2", "Heizung", TRgb());
    box.m_SumText = "12 kWh";
    box.Init(&graphs, false);
    ASSERT_EQ(box.AnzItems(), 1);
    EXPECT_EQ(box.m_Lines[0].m_Label, "Heizung:");
    EXPECT_TRUE(box.m_Lines[0].m_WertText.empty());
    EXPECT_TRUE(box.m_SumText.empty());
}

TEST(StatInfoBox, SizeWithAndWithoutSum)
{
    // Labels: "1/WMZ1:" 35, "1/WMZ2 - Heizung:" 85, "1/WMZ3:" 35; values 35, 30, 35.
    struct {
        const char* sumText;
        int sumWidth;
        const char* title;
        int width, height, valueCol;
    } const cases[] = {
        // 85 + 8 + 35 + 12; 12 + 3 * 10 + 4 * 12.
        {"", 0, "März 2025", 140, 90, 35},
        // A wider sum widens the value column and adds a line and a gap.
        {"13,8 kWh", 60, "März 2025", 165, 112, 60},
        // A title wider than both columns sets the width.
        {"", 0, "a very long title of the time point", 187, 90, 35},
    };
    for (const auto& c : cases) {
        TStatInfoBox box = FilledBox(c.sumText[0] != 0, c.sumText);
        box.m_Title = c.title;
        const TStatPoint size = box.CalcSize(FixedMeasure(12, {{"13,8 kWh", c.sumWidth}}));
        SCOPED_TRACE(c.title);
        EXPECT_EQ(size, (TStatPoint{c.width, c.height}));
        EXPECT_EQ(box.m_Width, c.width);
        EXPECT_EQ(box.m_Height, c.height);
        EXPECT_EQ(box.m_LineHeight, 12);
        EXPECT_EQ(box.m_LabelColWidth, 85);
        EXPECT_EQ(box.m_ValueColWidth, c.valueCol);
    }
}

TEST(StatInfoBox, LineOrderAndSumLineByKind)
{
    // Grouped: first to last, no sum; stacked: last to first with the sum; 100 %:
    // last to first without one.
    struct {
        const char* kind;
        bool sumFlag;
        const char* sumText;
        std::vector<int> order;
    } const cases[] = {
        {"grouped", false, "", {0, 1, 2}},
        {"stacked", true, "13,8 kWh", {2, 1, 0}},
        {"percent", true, "", {2, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        TStatInfoBox box = FilledBox(c.sumFlag, c.sumText);
        box.CalcSize(FixedMeasure(12));
        const TStatInfoBox::TLayout layout = box.GetLayout();
        EXPECT_EQ(layout.m_Title, (TStatPoint{6, 6}));
        ASSERT_EQ(layout.m_Rows.size(), 3u);
        for (int k = 0; k < 3; ++k) {
            const int y = 6 + (k + 1) * 22;
            EXPECT_EQ(layout.m_Rows[k].m_Line, c.order[k]);
            EXPECT_EQ(layout.m_Rows[k].m_Label, (TStatPoint{6, y}));
            EXPECT_EQ(layout.m_Rows[k].m_Value, (TStatRect{6 + 85 + 8, y, box.m_ValueColWidth, 12}));
        }
        EXPECT_EQ(layout.m_bSumLine, c.sumText[0] != 0);
        if (layout.m_bSumLine) {
            // Last row at 72: the line halfway into the gap below it, the sum a gap lower.
            EXPECT_EQ(layout.m_SumLineFrom, (TStatPoint{99, 72 + 12 + 5}));
            EXPECT_EQ(layout.m_SumLineTo, (TStatPoint{99 + 40, 89}));
            EXPECT_EQ(layout.m_SumPenWidth, 2);
            EXPECT_EQ(layout.m_Sum, (TStatRect{99, 94, 40, 12}));
            // The sum ends a margin above the bottom.
            EXPECT_EQ(layout.m_Sum.y + layout.m_Sum.h + box.m_Margin, box.m_Height);
        }
    }
}

TEST(StatInfoBox, PlacementKeepsTheBoxInsideThePlot)
{
    const TStatRect plot{50, 20, 500, 300};  // x 50..549, y 20..319
    struct {
        const char* what;
        int slotLeft, slotWidth, mouseY, boxW, boxH;
        TStatPoint pos;
    } const cases[] = {
        {"centred above the mouse", 200, 40, 200, 100, 60, {170, 140}},
        {"left of the plot", 50, 20, 200, 100, 60, {50, 140}},
        {"right edge", 520, 30, 200, 100, 60, {449, 140}},
        {"above the plot", 200, 40, 50, 100, 60, {170, 20}},
        {"below the plot", 200, 40, 400, 100, 60, {170, 259}},
        // Wider than the plot: pushed left of its edge by the right-hand rule.
        {"wider than the plot", 500, 40, 200, 600, 60, {-51, 140}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlaceInfoBox(c.slotLeft, c.slotWidth, c.mouseY, c.boxW, c.boxH, plot), c.pos) << c.what;
}

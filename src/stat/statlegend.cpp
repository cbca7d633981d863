/*
 * Computes the contents and geometry of the chart legend and the hover information box without
 * drawing. For each of them, Init fills the entries from the graphs, and Layout or CalcSize
 * measures them with the caller's TTextMeasure. Items or GetLayout then give positions from the
 * stored sizes, so after any change the steps must run again in that order. PlaceInfoBox keeps a
 * measured box within the plot.
 */
#include "statlegend.h"

#include "statgraphsattr.h"

#include <algorithm>

wxString GetGraphLabel(const TStatGraphAttr& attr, bool longNames)
{
    if (attr.m_Beschreibung.empty())
        return attr.m_Name;
    if (longNames)
        return attr.m_Name + " - " + attr.m_Beschreibung;
    return attr.m_Beschreibung;
}

namespace {

TRgb GraphColour(const TStatGraphAttr& attr)
{
    return attr.m_Colour.value_or(TRgb(0, 0, 0));
}

// Visits the graphs of graphs (none for null) in order.
template <class F>
void ForEachGraph(const TStatGraphsAttribute* graphs, F f)
{
    if (!graphs)
        return;
    for (int i = 0; i < graphs->AnzGraphs(); ++i) {
        if (const TStatGraphAttr* attr = graphs->Graph(i))
            f(*attr);
    }
}

int TextWidth(const TTextMeasure& measure, const wxString& text)
{
    // Without a width function every text counts as 0 pixels, so only the marks and gaps set the
    // widths.
    return measure.m_TextWidth ? measure.m_TextWidth(text) : 0;
}

} // namespace

void TStatLegend::Init(const TStatGraphsAttribute* graphs, bool longNames)
{
    m_Entries.clear();
    ForEachGraph(graphs, [&](const TStatGraphAttr& attr) {
        m_Entries.push_back({GetGraphLabel(attr, longNames), GraphColour(attr)});
    });
}

void TStatLegend::Layout(const TTextMeasure& measure, int availWidth)
{
    m_AvailWidth = availWidth;
    m_LineHeight = measure.m_CharHeight;
    // With character height 15 the mark is 9 high (9.9 truncated) and 13 wide, and the gap is 6; a
    // widest label of 80 then gives entries 99 wide.
    m_MarkHeight = static_cast<int>(m_LineHeight * 0.66);
    m_MarkWidth = static_cast<int>(m_MarkHeight * 1.5);
    m_MarkGap = m_MarkWidth / 2;

    int widest = 0;
    for (const auto& entry : m_Entries)
        widest = std::max(widest, TextWidth(measure, entry.m_Label));
    m_EntryWidth = widest + m_MarkGap + m_MarkWidth;

    // A zero or negative step (no font, odd gaps) would divide by zero: one per row.
    const int step = m_EntryWidth + m_EntryGap;
    // With a step of 99 + 10 = 109 and 400 pixels available, 3 entries share a row.
    m_EntriesPerRow = step > 0 ? std::max(1, availWidth / step) : 1;
    const int n = static_cast<int>(m_Entries.size());
    // Seven entries at 3 per row need 3 rows, and the height is 2 × 5 + 3 × 15 = 55; with no
    // entries one row is still kept.
    m_Rows = std::max(1, (n + m_EntriesPerRow - 1) / m_EntriesPerRow);
    m_Height = (m_Rows - 1) * m_RowGap + m_Rows * m_LineHeight;
}

std::vector<TStatLegend::TItem> TStatLegend::Items() const
{
    std::vector<TItem> items;
    const int n = static_cast<int>(m_Entries.size());
    int entry = 0;
    // Both bounds guard against entries added by Init after Layout: only rows × entries-per-row
    // are placed.
    for (int r = 0; entry < n && r < m_Rows; ++r) {
        const int y = m_Y + r * (m_LineHeight + m_RowGap);
        for (int k = 0; k < m_EntriesPerRow && entry < n; ++k, ++entry) {
            const int x = m_X + k * (m_EntryWidth + m_EntryGap);
            TItem item;
            item.m_Entry = entry;
            // The mark is centred on the text line: with line height 15 and mark height 9 it
            // starts 3 below the row's top.
            item.m_Mark = {x, y + (m_LineHeight - m_MarkHeight) / 2, m_MarkWidth, m_MarkHeight};
            item.m_Text = {x + m_MarkWidth + m_MarkGap, y};
            items.push_back(item);
        }
    }
    return items;
}

void TStatInfoBox::Init(const TStatGraphsAttribute* graphs, bool longNames)
{
    m_Lines.clear();
    m_SumText.clear();
    ForEachGraph(graphs, [&](const TStatGraphAttr& attr) {
        m_Lines.push_back({GetGraphLabel(attr, longNames) + ":", GraphColour(attr), wxString()});
    });
}

TStatPoint TStatInfoBox::CalcSize(const TTextMeasure& measure)
{
    m_LineHeight = measure.m_CharHeight;
    int sumExtra = 0;
    int sumWidth = 0;
    if (!m_SumText.empty()) {
        // The sum takes one more line and gap, and its text can widen the value column.
        sumExtra = m_LineHeight + m_LineGap;
        sumWidth = TextWidth(measure, m_SumText);
    }
    m_LabelColWidth = 0;
    m_ValueColWidth = sumWidth;
    for (const auto& line : m_Lines) {
        m_LabelColWidth = std::max(m_LabelColWidth, TextWidth(measure, line.m_Label));
        m_ValueColWidth = std::max(m_ValueColWidth, TextWidth(measure, line.m_WertText));
    }
    const int n = AnzItems();
    m_Width = std::max(TextWidth(measure, m_Title), m_LabelColWidth + m_ColGap + m_ValueColWidth) + 2 * m_Margin;
    // The title line plus n lines, each of these after a gap: n = 3 and line height 15 give 20 +
    // 15 + 60 = 95, or 115 with a sum.
    m_Height = 2 * m_Margin + n * m_LineGap + (n + 1) * m_LineHeight + sumExtra;
    return {m_Width, m_Height};
}

TStatInfoBox::TLayout TStatInfoBox::GetLayout() const
{
    TLayout layout;
    layout.m_Title = {m_Margin, m_Margin};
    const int n = AnzItems();
    const int valueX = m_Margin + m_LabelColWidth + m_ColGap;
    int y = m_Margin;
    for (int k = 0; k < n; ++k) {
        // The first row lies one gap and one line below the title.
        y += m_LineGap + m_LineHeight;
        TRow row;
        // Stacked columns read from their top segment down.
        row.m_Line = m_bSum ? n - 1 - k : k;
        row.m_Label = {m_Margin, y};
        row.m_Value = {valueX, y, m_ValueColWidth, m_LineHeight};
        layout.m_Rows.push_back(row);
    }
    if (!m_SumText.empty()) {
        layout.m_bSumLine = true;
        // The rule sits in the gap between the last row and the sum, across the value column; with
        // the default gap of 5 its pen is 1 wide.
        const int lineY = y + m_LineHeight + m_LineGap / 2;
        layout.m_SumLineFrom = {valueX, lineY};
        layout.m_SumLineTo = {valueX + m_ValueColWidth, lineY};
        layout.m_SumPenWidth = m_LineGap / 5;
        layout.m_Sum = {valueX, y + m_LineHeight + m_LineGap, m_ValueColWidth, m_LineHeight};
    }
    return layout;
}

TStatPoint PlaceInfoBox(int slotLeft, int slotWidth, int mouseY, int boxWidth, int boxHeight, const TStatRect& plot)
{
    TStatPoint pos;
    // E.g. a slot at 100 that is 40 wide and a box 60 wide give 90, centring the box on the slot's
    // middle at 120.
    pos.x = slotLeft + slotWidth / 2 - boxWidth / 2;
    if (pos.x < plot.x)
        pos.x = plot.x;
    else
        pos.x = std::min(pos.x, plot.x + plot.w - boxWidth - 1);
    // The box's bottom edge sits at the mouse; the minus 1 keeps it one pixel inside the plot's
    // right and bottom edges.
    pos.y = mouseY - boxHeight;
    if (pos.y < plot.y)
        pos.y = plot.y;
    else
        pos.y = std::min(pos.y, plot.y + plot.h - boxHeight - 1);
    return pos;
}

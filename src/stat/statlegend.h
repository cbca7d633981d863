// The legend under the statistics chart and the information box of a hovered time
// point: their contents, sizes and the places of everything they draw. The text
// metrics come from the caller (a device context with the font selected, or a
// table in tests); the drawing itself lives with the window code (gui/statlegend.h).
#pragma once

#include "rgb.h"

#include <wx/string.h>

#include <functional>
#include <vector>

struct TStatGraphAttr;
class TStatGraphsAttribute;
class wxDC;

// Metrics of the font the caller selected.
struct TTextMeasure {
    int m_CharHeight = 0;
    std::function<int(const wxString&)> m_TextWidth;  // width of a text in pixels
};

struct TStatRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const TStatRect& o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }
};

struct TStatPoint {
    int x = 0, y = 0;
    bool operator==(const TStatPoint& o) const { return x == o.x && y == o.y; }
};

// The name; with a description the name, " - " and the description (long) or the
// description alone (short).
wxString GetGraphLabel(const TStatGraphAttr& attr, bool longNames);

struct TStatLegendEntry {
    wxString m_Label;
    TRgb m_Colour;
};

class TStatLegend {
public:
    std::vector<TStatLegendEntry> m_Entries;  // one per graph, in graph order
    int m_EntryGap = 10;       // between entries of a row
    int m_RowGap = 5;          // between rows
    int m_LineHeight = 0;      // character height of the legend font
    int m_AvailWidth = 0;      // the plot width
    int m_Height = 0;          // of all rows
    int m_X = 0, m_Y = 0;      // top left corner
    int m_EntryWidth = 0;      // widest label + mark + mark gap
    int m_MarkHeight = 0;
    int m_MarkWidth = 0;
    int m_MarkGap = 0;
    int m_EntriesPerRow = 1;
    int m_Rows = 1;

    // One entry per graph with its label and colour (black while it has none);
    // no graphs object gives no entries.
    void Init(const TStatGraphsAttribute* graphs, bool longNames);
    // Row layout for the available width, with the legend font's metrics.
    void Layout(const TTextMeasure& measure, int availWidth);

    // Where an entry's colour mark and label go.
    struct TItem {
        int m_Entry = 0;
        TStatRect m_Mark;
        TStatPoint m_Text;
    };
    // Every entry that fits the rows, in drawing order.
    std::vector<TItem> Items() const;

    // Marks and labels in black (window code).
    void Draw(wxDC& dc) const;
};

struct TStatInfoBoxLine {
    wxString m_Label;
    TRgb m_Colour;
    wxString m_WertText;  // filled by the bar set
};

class TStatInfoBox {
public:
    int m_Margin = 10;          // inner margin on all sides
    int m_ColGap = 10;          // between label and value column
    int m_LineGap = 5;          // between lines
    int m_LineHeight = 0;       // character height of the box font
    TRgb m_BackColour = TRgb(255, 255, 255);
    TRgb m_FrameColour = TRgb(0, 0, 0);
    int m_Width = 0, m_Height = 0;
    int m_LabelColWidth = 0, m_ValueColWidth = 0;
    wxString m_Title;           // the time point's text
    bool m_bSum = false;        // lines last graph first, a sum may follow
    std::vector<TStatInfoBoxLine> m_Lines;  // one per graph, in graph order
    wxString m_SumText;         // empty: no sum line

    int AnzItems() const { return static_cast<int>(m_Lines.size()); }

    // Empties lines and sum text; one line per graph: label + ":", its colour, no value.
    void Init(const TStatGraphsAttribute* graphs, bool longNames);
    // Width and height with the box font's metrics.
    TStatPoint CalcSize(const TTextMeasure& measure);

    // Where the parts of the box go, for the size CalcSize gave.
    struct TRow {
        int m_Line = 0;          // index into m_Lines
        TStatPoint m_Label;
        TStatRect m_Value;       // right-aligned
    };
    struct TLayout {
        TStatPoint m_Title;
        std::vector<TRow> m_Rows;  // in drawing order
        bool m_bSumLine = false;
        TStatPoint m_SumLineFrom, m_SumLineTo;
        int m_SumPenWidth = 0;
        TStatRect m_Sum;         // right-aligned
    };
    TLayout GetLayout() const;

    // The whole box on a bitmap of its size (window code).
    void Draw(wxDC& dc) const;
};

// Top left corner of a box of boxWidth × boxHeight centred over the slot and standing
// above the mouse: starts at the plot's edge left or top of it, is pushed inside at the
// right and bottom.
TStatPoint PlaceInfoBox(int slotLeft, int slotWidth, int mouseY, int boxWidth, int boxHeight, const TStatRect& plot);

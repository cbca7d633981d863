/*
 * Paints the statistics legend and the information box, whose layouts are computed from a
 * TTextMeasure rather than from a device context. DcTextMeasure adapts a wxDC to that measure. The
 * Draw methods then paint the computed rectangles and text positions. CreateInfoBoxBitmap measures
 * the box on a small probe bitmap first, then draws it on a bitmap of the resulting size.
 */
#include "statlegend.h"

#include "wxrgb.h"

#include <wx/dc.h>
#include <wx/dcmemory.h>
#include <wx/font.h>

#include <algorithm>

TTextMeasure DcTextMeasure(const wxDC& dc)
{
    TTextMeasure measure;
    measure.m_CharHeight = dc.GetCharHeight();
    // The lambda holds the DC by reference, so the measure is usable only while that DC lives.
    measure.m_TextWidth = [&dc](const wxString& text) { return dc.GetTextExtent(text).x; };
    return measure;
}

namespace {

wxRect ToWxRect(const TStatRect& r)
{
    return wxRect(r.x, r.y, r.w, r.h);
}

} // namespace

void TStatLegend::Draw(wxDC& dc) const
{
    if (m_Entries.empty())
        return;
    // The pen and brush are restored after each mark, so the labels and the caller see the DC's
    // earlier settings.
    const wxPen oldPen = dc.GetPen();
    const wxBrush oldBrush = dc.GetBrush();
    for (const TItem& item : Items()) {
        const wxColour colour = ToWxColour(m_Entries[item.m_Entry].m_Colour);
        dc.SetPen(wxPen(colour, 1, wxPENSTYLE_SOLID));
        dc.SetBrush(wxBrush(colour, wxBRUSHSTYLE_SOLID));
        dc.DrawRectangle(ToWxRect(item.m_Mark));
        dc.SetPen(oldPen);
        dc.SetBrush(oldBrush);
        dc.DrawText(m_Entries[item.m_Entry].m_Label, item.m_Text.x, item.m_Text.y);
    }
}

void DrawLegend(wxDC& dc, const TStatLegend& legend)
{
    legend.Draw(dc);
}

void TStatInfoBox::Draw(wxDC& dc) const
{
    // The box is drawn at the origin, as it fills its own bitmap.
    dc.SetPen(wxPen(ToWxColour(m_FrameColour), 1, wxPENSTYLE_SOLID));
    dc.SetBrush(wxBrush(ToWxColour(m_BackColour), wxBRUSHSTYLE_SOLID));
    dc.DrawRectangle(0, 0, m_Width, m_Height);

    const TLayout layout = GetLayout();
    dc.SetTextForeground(*wxBLACK);
    dc.DrawText(m_Title, layout.m_Title.x, layout.m_Title.y);
    // Labels are drawn in their line colours first; the values follow in black, right-aligned in
    // their cells.
    for (const TRow& row : layout.m_Rows) {
        dc.SetTextForeground(ToWxColour(m_Lines[row.m_Line].m_Colour));
        dc.DrawText(m_Lines[row.m_Line].m_Label, row.m_Label.x, row.m_Label.y);
    }
    dc.SetTextForeground(*wxBLACK);
    for (const TRow& row : layout.m_Rows)
        dc.DrawLabel(m_Lines[row.m_Line].m_WertText, ToWxRect(row.m_Value), wxALIGN_RIGHT | wxALIGN_TOP);
    // The sum line's pen width comes from the layout.
    if (layout.m_bSumLine) {
        dc.SetPen(wxPen(*wxBLACK, layout.m_SumPenWidth, wxPENSTYLE_SOLID));
        dc.DrawLine(layout.m_SumLineFrom.x, layout.m_SumLineFrom.y, layout.m_SumLineTo.x, layout.m_SumLineTo.y);
        dc.DrawLabel(m_SumText, ToWxRect(layout.m_Sum), wxALIGN_RIGHT | wxALIGN_TOP);
    }
}

wxBitmap CreateInfoBoxBitmap(TStatInfoBox& box, const wxFont& font, double dpiScale)
{
    {
        // The probe exists only to give a memory DC with the font for measuring; CalcSize sets the
        // box's size.
        wxBitmap probe;
        probe.CreateWithDIPSize(10, 10, dpiScale);
        wxMemoryDC dc(probe);
        dc.SetFont(font);
        box.CalcSize(DcTextMeasure(dc));
    }
    wxBitmap bitmap;
    // Each side is at least 1, so an empty box still gets a bitmap that can be created.
    bitmap.CreateWithDIPSize(std::max(1, box.m_Width), std::max(1, box.m_Height), dpiScale);
    wxMemoryDC dc(bitmap);
    dc.SetFont(font);
    box.Draw(dc);
    // The bitmap is taken out of the DC before it is returned.
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

/*
 * Draws a colour cell as a filled swatch and edits it in the colour dialog when activated.
 * SetValue and GetValue move the colour between the model and m_Colour, and Render paints it.
 * ActivateCell writes the chosen colour back to the model and copies the program's user colours
 * into the dialog's custom slots and back out again.
 */
#include "dvcolorrenderer.h"

#include "customcolors.h"
#include "wxrgb.h"

#include <wx/brush.h>
#include <wx/colordlg.h>
#include <wx/dc.h>
#include <wx/pen.h>

// The loops in ActivateCell use the same i for both colour sets, so their sizes must match.
static_assert(TAnzCustCol == wxColourData::NUM_CUSTOM, "user colours fill the dialog's custom colours");

CDvColorRenderer::CDvColorRenderer(TCustomColors* customColours)
    : wxDataViewCustomRenderer("wxColour", wxDATAVIEW_CELL_ACTIVATABLE, wxALIGN_CENTRE),
      m_pCustomColors(customColours), m_Colour(*wxBLACK)
{
}

bool CDvColorRenderer::SetValue(const wxVariant& value)
{
    wxCHECK_MSG(value.GetType() == "wxColour", false, "value.GetType() == L\"wxColour\"");
    m_Colour << value;
    return true;
}

bool CDvColorRenderer::GetValue(wxVariant& value) const
{
    value << m_Colour;
    return true;
}

wxSize CDvColorRenderer::GetSize() const
{
    const wxDataViewColumn* column = GetOwner();
    wxCHECK_MSG(column && column->GetOwner(), wxSize(0, 10), "renderer without column");
    // The width follows the column so that the swatch fills it; the height is 10 DIPs, scaled to
    // the view's resolution.
    return wxSize(column->GetWidth(), column->GetOwner()->FromDIP(10));
}

bool CDvColorRenderer::Render(wxRect cell, wxDC* dc, int state)
{
    const wxBrush brush(m_Colour, wxBRUSHSTYLE_SOLID);
    // The pen and brush are saved here and restored after drawing, so the list's own drawing finds
    // the DC as it left it.
    const wxBrush oldBrush = dc->GetBrush();
    const wxPen oldPen = dc->GetPen();
    dc->SetBrush(brush);
    dc->SetPen(*wxTRANSPARENT_PEN);
    const wxWindow* view = GetOwner() ? GetOwner()->GetOwner() : nullptr;
    const int inset = view ? view->FromDIP(1) : 1;
    // The one-DIP inset, or one pixel without a view, leaves a gap between neighbouring swatches
    // and the cell border.
    cell.Deflate(inset);
    dc->DrawRectangle(cell);
    if (oldPen.IsOk())
        dc->SetPen(oldPen);
    if (oldBrush.IsOk())
        dc->SetBrush(oldBrush);
    return true;
}

bool CDvColorRenderer::ActivateCell(const wxRect& cell, wxDataViewModel* model, const wxDataViewItem& item,
                                    unsigned int col, const wxMouseEvent* mouseEvent)
{
    wxColourData data;
    data.SetChooseFull(true);
    if (m_pCustomColors) {
        for (int i = 0; i < TAnzCustCol; ++i)
            data.SetCustomColour(i, ToWxColour(m_pCustomColors->Get(i)));
    }
    data.SetColour(m_Colour);

    wxColourDialog dlg(GetOwner() ? GetOwner()->GetOwner() : nullptr, &data);
    dlg.Centre(wxBOTH);
    // Cancelling still returns true: the activation was handled, but nothing changes.
    if (dlg.ShowModal() != wxID_OK)
        return true;

    const wxColourData& result = dlg.GetColourData();
    if (m_pCustomColors) {
        for (int i = 0; i < TAnzCustCol; ++i)
            m_pCustomColors->Set(i, FromWxColour(result.GetCustomColour(i)));
    }
    m_Colour = result.GetColour();
    wxVariant value;
    value << m_Colour;
    // ValueChanged is sent only when the model accepted the value, so the view refreshes only
    // cells that really changed.
    if (model && model->SetValue(value, item, col))
        model->ValueChanged(item, col);
    return true;
}

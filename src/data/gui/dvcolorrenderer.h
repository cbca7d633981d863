// Colour cell of the data-view lists: shows the colour and, when activated, lets
// the user pick another one in the colour dialog with the program's user colours.
#pragma once

#include <wx/colour.h>
#include <wx/dataview.h>

class TCustomColors;

class CDvColorRenderer : public wxDataViewCustomRenderer {
public:
    // customColours (not owned, may be null) are offered in the colour dialog and
    // take back what the user defined there.
    explicit CDvColorRenderer(TCustomColors* customColours);

    bool SetValue(const wxVariant& value) override;
    bool GetValue(wxVariant& value) const override;
    wxSize GetSize() const override;
    bool Render(wxRect cell, wxDC* dc, int state) override;
    bool ActivateCell(const wxRect& cell, wxDataViewModel* model, const wxDataViewItem& item,
                      unsigned int col, const wxMouseEvent* mouseEvent) override;

    const wxColour& GetColour() const { return m_Colour; }

private:
    TCustomColors* m_pCustomColors;
    wxColour m_Colour;
};

// Name cell of the data-view lists: a name too long for its column is cut as the
// current values cut theirs (ShortenNames): with an ellipsis, its number whole or
// not at all. The list keeps the whole name.
#pragma once

#include <wx/dataview.h>

class CDvNameRenderer : public wxDataViewCustomRenderer {
public:
    CDvNameRenderer();

    bool SetValue(const wxVariant& value) override;
    bool GetValue(wxVariant& value) const override;
    wxSize GetSize() const override;
    bool Render(wxRect cell, wxDC* dc, int state) override;

    // What a cell of width pixels shows of the name.
    wxString Shown(int width) const;

private:
    wxString m_Name;
};

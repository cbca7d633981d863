#include "dvnamerenderer.h"

#include "shortnames.h"

CDvNameRenderer::CDvNameRenderer() : wxDataViewCustomRenderer("string", wxDATAVIEW_CELL_INERT, wxALIGN_LEFT) {}

bool CDvNameRenderer::SetValue(const wxVariant& value)
{
    m_Name = value.IsNull() ? wxString() : value.GetString();
    return true;
}

bool CDvNameRenderer::GetValue(wxVariant& value) const
{
    value = m_Name;
    return true;
}

namespace {

// The room the toolkit's text cell keeps on either side of its text.
int Padding(const wxWindow* view)
{
    return 2 * view->FromDIP(2);
}

} // namespace

wxSize CDvNameRenderer::GetSize() const
{
    // The library narrows the cell it renders to this size when that is less than the
    // column's width: with the text's padding, so that a name that fits stays whole.
    const wxDataViewCtrl* view = GetOwner() ? GetOwner()->GetOwner() : nullptr;
    const wxSize text = GetTextExtent(m_Name);
    return view ? wxSize(text.x + Padding(view), text.y) : text;
}

wxString CDvNameRenderer::Shown(int width) const
{
    const wxDataViewCtrl* view = GetOwner() ? GetOwner()->GetOwner() : nullptr;
    if (!view)
        return m_Name;
    const int room = width - Padding(view);
    return ShortenNames({{m_Name, room}}, [view](const wxString& text) { return view->GetTextExtent(text).x; })
        .front();
}

bool CDvNameRenderer::Render(wxRect cell, wxDC* dc, int state)
{
    RenderText(Shown(cell.width), 0, cell, dc, state);
    return true;
}

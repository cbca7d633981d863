/*
 * Provides a graph list on a data view list control, whose rows are reordered by drag, by the
 * panel's buttons or by the Delete key, and which takes dropped measured values. Rows of the same
 * list travel in the rearrange format through the data view's own drag events. Measured value
 * forms come through a separate drop target and reach AddDroppedMessw only after the drop has
 * finished. Row moves and deletions call SwapGraphs and RemoveGraph along with the cell updates.
 * CGraphsPanel frames the list with a label and up, down and delete buttons driven by the list's
 * state.
 */
#include "graphslist.h"

#include "dvnamerenderer.h"
#include "fittext.h"
#include "graphcolumns.h"
#include "wxrgb.h"

#include <wx/artprov.h>
#include <wx/bmpbuttn.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

// Starts with this process's id and nGroups empty groups; the count is kept so that SetData reads
// exactly that many groups.
TMesswDndDataObject::TMesswDndDataObject(const wxString& formatName, size_t nGroups)
    : wxDataObjectSimple(wxDataFormat(formatName)), m_Form(GetDndProcessId(), std::vector<TMesswPairs>(nGroups)),
      m_AnzGroups(nGroups)
{
}

size_t TMesswDndDataObject::GetDataSize() const
{
    return m_Form.GetSize();
}

bool TMesswDndDataObject::GetDataHere(void* buf) const
{
    // The toolkit hands over a buffer of GetDataSize bytes, which Encode fills exactly.
    const std::vector<uint8_t> bytes = m_Form.Encode();
    memcpy(buf, bytes.data(), bytes.size());
    return true;
}

bool TMesswDndDataObject::SetData(size_t len, const void* buf)
{
    // Malformed data asserts and is refused rather than half read.
    const bool ok = m_Form.Decode(buf, len, m_AnzGroups);
    wxASSERT_MSG(ok, "pos == start + len");
    return ok;
}

TGraphsDropTarget::TGraphsDropTarget(CGraphsList* list, TMesswDndDataObject* data)
    : wxDropTarget(data), m_pList(list)
{
}

wxDragResult TGraphsDropTarget::OnData(wxCoord, wxCoord, wxDragResult def)
{
    auto* data = dynamic_cast<TMesswDndDataObject*>(GetDataObject());
    // GetData fills the data object first; a drop the list refuses yields wxDragNone, and an
    // accepted one yields the suggested result.
    if (!GetData() || !data)
        return wxDragError;
    return m_pList->AcceptMesswDrop(data->m_Form) ? def : wxDragNone;
}

bool CGraphsList::AcceptMesswDrop(const TMesswDndForm& form)
{
    if (form.m_ProcessId != GetDndProcessId())
        return false;
    // The form is captured by value and added after the drop handling has returned.
    CallAfter([this, form] { AddDroppedMessw(form); });
    return true;
}

CGraphsList::CGraphsList(wxWindow* parent, wxWindowID id)
    : wxDataViewListCtrl(parent, id, wxDefaultPosition, wxDefaultSize, 0), m_ListId(NewGraphsListId())
{
    Bind(wxEVT_DATAVIEW_ITEM_ACTIVATED, &CGraphsList::OnItemActivated, this);
    Bind(wxEVT_DATAVIEW_ITEM_BEGIN_DRAG, &CGraphsList::OnBeginDrag, this);
    Bind(wxEVT_DATAVIEW_ITEM_DROP_POSSIBLE, &CGraphsList::OnDropPossible, this);
    Bind(wxEVT_DATAVIEW_ITEM_DROP, &CGraphsList::OnDrop, this);
    Bind(wxEVT_CHAR, &CGraphsList::OnChar, this);
}

void CGraphsList::InitDnd()
{
    EnableDragSource(GetRearrangeDataFormat());
    EnableDropTarget(GetRearrangeDataFormat());
    SetDropTarget(new TGraphsDropTarget(this, NewMesswDataObject()));
}

void CGraphsList::EnableRearrangeDrop(bool enable)
{
    // An empty format list switches the rearrange drop off.
    if (enable)
        EnableDropTarget(GetRearrangeDataFormat());
    else
        EnableDropTargets(wxVector<wxDataFormat>());
}

void CGraphsList::AppendNameColumn(const wxString& title, int width)
{
    // The model column is the current column count, so the new column maps to the next model slot.
    AppendColumn(new wxDataViewColumn(title, new CDvNameRenderer, GetColumnCount(), width, wxALIGN_LEFT,
                                      wxDATAVIEW_COL_RESIZABLE),
                 "string");
}

void CGraphsList::KeepColumnsInView(std::function<int()> wanted, std::vector<int> others)
{
    // The floor is the width the column's title needs.
    const int least = WidthForText(this, GetColumn(0)->GetTitle(), 0);
    // wanted is called on each resize, so the name column follows its current wish; others holds
    // the fixed widths copied now.
    Bind(wxEVT_SIZE, [this, wanted, others, least](wxSizeEvent& event) {
        // Lets the default sizing run as well.
        event.Skip();
        const int name = NameColumnWidth(GetClientSize().x, wanted(), least, others);
        if (GetColumn(0)->GetWidth() != name)
            GetColumn(0)->SetWidth(name);
    });
}

void CGraphsList::SwapRows(int a, int b)
{
    const int n = GetItemCount();
    if (a == b || a < 0 || b < 0 || a >= n || b >= n)
        return;
    // SwapGraphs comes first, then each column's cell values are exchanged through two variants.
    SwapGraphs(a, b);
    for (unsigned col = 0; col < GetColumnCount(); ++col) {
        wxVariant va, vb;
        GetValue(va, a, col);
        GetValue(vb, b, col);
        SetValue(vb, a, col);
        SetValue(va, b, col);
    }
}

bool CGraphsList::RemoveSelectedRow()
{
    const int row = GetSelectedRow();
    if (row == wxNOT_FOUND)
        return false;
    DeleteItem(row);
    // The toolkit may move the selection to a neighbour itself.
    if (row < GetItemCount())
        SelectRow(row);
    else
        UnselectAll();
    // RemoveGraph gets the removed index after the view has dropped the row; the selection is then
    // on the following row, or gone if the last row was removed.
    RemoveGraph(row);
    return true;
}

TRgb CGraphsList::GetCellColour(int row, int col)
{
    wxVariant v;
    GetValue(v, row, col);
    wxColour colour;
    // The cell's variant is read as a wxColour and then converted to TRgb.
    colour << v;
    return FromWxColour(colour);
}

bool CGraphsList::CanMoveDown() const
{
    const int row = GetSelectedRow();
    return row != wxNOT_FOUND && row < GetItemCount() - 1;
}

void CGraphsList::MoveSelectedRow(int step)
{
    const int row = GetSelectedRow();
    const int to = row + step;
    // Steps that leave the list are ignored.
    if (row == wxNOT_FOUND || to < 0 || to >= GetItemCount())
        return;
    SwapRows(row, to);
    // The moved row stays selected and is scrolled into view.
    SelectAndShowRow(to);
}

void CGraphsList::SelectAndShowRow(int row)
{
    SelectRow(row);
    EnsureVisible(RowToItem(row));
}

void CGraphsList::OnItemActivated(wxDataViewEvent& event)
{
    if (event.GetItem().IsOk() && event.GetDataViewColumn())
        EditItem(event.GetItem(), event.GetDataViewColumn());
}

void CGraphsList::OnBeginDrag(wxDataViewEvent& event)
{
    if (!event.GetItem().IsOk()) {
        event.Veto();
        return;
    }
    TRearrangeDndForm form;
    form.m_ProcessId = GetDndProcessId();
    form.m_ListId = m_ListId;
    // The row travels as the form's u32 row and is checked against the item count on drop.
    form.m_Row = static_cast<uint32_t>(ItemToRow(event.GetItem()));
    const std::vector<uint8_t> bytes = form.Encode();
    auto* data = new wxCustomDataObject(GetRearrangeDataFormat());
    data->SetData(bytes.size(), bytes.data());
    event.SetDataObject(data);
    event.SetDragFlags(wxDrag_DefaultMove);
}

void CGraphsList::OnDropPossible(wxDataViewEvent& event)
{
    // Only the rearrange format over an item is accepted here; measured values use the separate
    // drop target.
    if (!event.GetItem().IsOk() || event.GetDataFormat() != GetRearrangeDataFormat())
        event.Veto();
}

void CGraphsList::OnDrop(wxDataViewEvent& event)
{
    TRearrangeDndForm form;
    // Vetoed unless the data is a 12-byte form from this process and this list, with a row still
    // in range.
    if (!event.GetItem().IsOk() || event.GetDataFormat() != GetRearrangeDataFormat() ||
        !form.Decode(event.GetDataBuffer(), event.GetDataSize()) || form.m_ProcessId != GetDndProcessId() ||
        form.m_ListId != m_ListId || form.m_Row >= uint32_t(GetItemCount())) {
        event.Veto();
        return;
    }
    const int from = int(form.m_Row);
    const int to = ItemToRow(event.GetItem());
    if (from == to) {
        event.Veto();
        return;
    }
    // For example, from 4 to 1 swaps (4,3),(3,2),(2,1): row 4 ends at 1 and rows 1 to 3 shift down
    // by one.
    for (const auto& s : RearrangeSwaps(from, to))
        SwapRows(s.first, s.second);
    SelectRow(to);
}

void CGraphsList::OnChar(wxKeyEvent& event)
{
    // Delete removes the selected row; other keys go on to default handling.
    if (event.GetKeyCode() == WXK_DELETE)
        RemoveSelectedRow();
    else
        event.Skip();
}

CGraphsPanel::CGraphsPanel(wxWindow* parent, long border)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, border | wxTAB_TRAVERSAL, "panel")
{
}

void CGraphsPanel::Build(CGraphsList* list)
{
    m_pList = list;
    const int b = FromDIP(5);
    auto* top = new wxBoxSizer(wxVERTICAL);
    // A label too long for a narrow list ends in "…" rather than being clipped.
    m_pLabel = new wxStaticText(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxST_ELLIPSIZE_END);
    top->Add(m_pLabel, 0, wxEXPAND | wxALL, b);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(list, 1, wxEXPAND);
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    m_pButtons = buttons;
    struct {
        int id;
        wxArtID art;
        wxString tip;
    } const tools[] = {{wxID_UP, wxART_GO_UP, _("Hinauf")},
                       {wxID_DOWN, wxART_GO_DOWN, _("Hinunter")},
                       {wxID_DELETE, wxART_DELETE, _("Entfernen")}};
    // Each button gets a standard id, which the update and button handlers below bind to.
    for (const auto& t : tools) {
        auto* button = new wxBitmapButton(this, t.id, wxArtProvider::GetBitmapBundle(t.art, wxART_BUTTON));
        button->SetToolTip(t.tip);
        buttons->Add(button, 0, wxLEFT | wxBOTTOM, b);
    }
    row->Add(buttons);
    top->Add(row, 1, wxEXPAND);
    SetSizer(top);

    // The buttons are enabled from the list's state on each UI update.
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Enable(m_pList->CanMoveUp()); }, wxID_UP);
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Enable(m_pList->CanMoveDown()); }, wxID_DOWN);
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Enable(m_pList->HasSelection()); }, wxID_DELETE);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { m_pList->MoveSelectedRow(-1); }, wxID_UP);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { m_pList->MoveSelectedRow(+1); }, wxID_DOWN);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { m_pList->RemoveSelectedRow(); }, wxID_DELETE);
}

int CGraphsPanel::WidthBesideList() const
{
    // The button column's minimum width plus the panel border on both sides.
    return m_pButtons->CalcMin().x + 2 * GetWindowBorderSize().x;
}

void CGraphsPanel::SetLabel(const wxString& label)
{
    // Before Build there is no label control; the panel label is set either way.
    if (m_pLabel)
        m_pLabel->SetLabel(label);
    wxPanel::SetLabel(label);
}

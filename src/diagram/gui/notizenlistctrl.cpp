/*
 * A virtual report list of notes. It holds only the indices of the notes that pass
 * m_NotizenFilter, and OnGetItemText maps each row through them to its note. NotizenListPos
 * translates between row positions and note indices, so selecting, deleting and refreshing work by
 * note index. Columns start at their character counts, widened where a title needs more. A compact
 * list refits all its columns after every resize, and a full list grows its last column once,
 * while m_bAdjustLastCol is set.
 */
#include "notizenlistctrl.h"

#include "fittext.h"
#include "notizenlistpos.h"

CNotizenListCtrl::CNotizenListCtrl(wxWindow* parent, wxWindowID id, CNotizen* notizen, bool compact)
    : wxListView(parent, id, wxDefaultPosition, wxDefaultSize,
                 wxLC_REPORT | wxLC_VIRTUAL | wxLC_SINGLE_SEL | wxLC_VRULES | (compact ? wxLC_NO_HEADER : 0),
                 wxDefaultValidator, "listCtrl"),
      m_pNotizen(notizen), m_bCompact(compact)
{
    const int charWidth = GetCharWidth();
    for (const TNotizenListColumn& c : GetNotizenListColumns(compact)) {
        // The head shows whole in every language ("CAN-Knoten").
        m_InitialWidths.push_back(WidthForText(this, c.m_Titel, c.m_Zeichen * charWidth));
        AppendColumn(c.m_Titel, wxLIST_FORMAT_LEFT, m_InitialWidths.back());
    }
    Bind(wxEVT_SIZE, &CNotizenListCtrl::OnSize, this);
}

CNotizenListCtrl::~CNotizenListCtrl() = default;

void CNotizenListCtrl::UpdateNotizen()
{
    // The rows are dropped before the indices are replaced, so no row is asked for while the count
    // and the indices disagree.
    SetItemCount(0);
    // Without notes the list stays empty.
    m_NotizIndices = m_pNotizen ? m_pNotizen->GetNotizIndices(m_NotizenFilter) : std::vector<int>();
    SetItemCount(long(m_NotizIndices.size()));
    Refresh();
}

void CNotizenListCtrl::ClearNotizen()
{
    SetItemCount(0);
    m_NotizIndices.clear();
    Refresh();
}

int CNotizenListCtrl::NoteIndexOfItemPos(long pos) const
{
    return NotizenListPos::NoteIndexOfItemPos(m_NotizIndices, pos, m_pNotizen ? m_pNotizen->GetAnzNotizen() : 0);
}

long CNotizenListCtrl::ItemPosOfNoteIndex(int noteIndex) const
{
    return NotizenListPos::ItemPosOfNoteIndex(m_NotizIndices, noteIndex);
}

int CNotizenListCtrl::GetSelectedNotiz() const
{
    return NoteIndexOfItemPos(GetFirstSelected());
}

void CNotizenListCtrl::SelectNotiz(int noteIndex)
{
    const long pos = ItemPosOfNoteIndex(noteIndex);
    // A note filtered out of this list has no row and is ignored.
    if (pos < 0 || pos >= GetItemCount())
        return;
    Focus(pos);
    Select(pos);
    EnsureVisible(pos);
}

bool CNotizenListCtrl::DeleteNotiz(int noteIndex)
{
    const long pos = ItemPosOfNoteIndex(noteIndex);
    if (pos < 0 || pos >= GetItemCount())
        return false;
    // Whether the row was selected is read before the deletion, which may clear the selection.
    const bool wasSelected = IsSelected(pos);
    // Renumber first: a repaint during the deletion already reads the new indices.
    NotizenListPos::DeleteNoteIndex(m_NotizIndices, noteIndex);
    DeleteItem(pos);
    // After the deletion, the next note has moved up into pos. If the deleted note was selected
    // and the focus stayed there, the next note is selected after the current event. The row count
    // is checked again then, since the list may have shrunk meanwhile.
    if (wasSelected && pos < GetItemCount() && GetFocusedItem() == pos) {
        CallAfter([this, pos] {
            if (pos < GetItemCount())
                Select(pos);
        });
    }
    return true;
}

void CNotizenListCtrl::RefreshNotiz(int noteIndex)
{
    const long pos = ItemPosOfNoteIndex(noteIndex);
    // Notes outside this list are not repainted.
    if (pos >= 0 && pos < GetItemCount())
        RefreshItem(pos);
}

wxString CNotizenListCtrl::OnGetItemText(long item, long column) const
{
    const int index = NoteIndexOfItemPos(item);
    // A row with no note behind it shows empty text.
    if (index < 0)
        return wxString();
    return GetNotizItemText((*m_pNotizen)[index], m_bCompact, column);
}

void CNotizenListCtrl::OnSize(wxSizeEvent& event)
{
    event.Skip();
    if (GetColumnCount() == 0)
        return;
    if (m_bCompact) {
        // Deferred, so the columns are fitted to the client width after the layout.
        CallAfter(&CNotizenListCtrl::AdjustColumns);
    } else if (m_bAdjustLastCol) {
        // A one-time adjustment, done after the first resize once the flag is set.
        m_bAdjustLastCol = false;
        CallAfter(&CNotizenListCtrl::AdjustColumns);
    }
}

void CNotizenListCtrl::AdjustColumns()
{
    const int n = GetColumnCount();
    if (n == 0)
        return;
    const int clientWidth = GetClientSize().x;
    if (m_bCompact) {
        const std::vector<int> widths = CompactColumnWidths(m_InitialWidths, clientWidth);
        // Stops at the shorter of the column count and the computed widths.
        for (int i = 0; i < n && size_t(i) < widths.size(); ++i) {
            if (GetColumnWidth(i) != widths[size_t(i)])
                SetColumnWidth(i, widths[size_t(i)]);
        }
        return;
    }
    std::vector<int> widths;
    for (int i = 0; i < n; ++i)
        widths.push_back(GetColumnWidth(i));
    // In a full list, only the last column takes up the leftover width. The others keep the widths
    // they have now.
    const int last = GrownLastColumnWidth(widths, clientWidth);
    if (last != widths.back())
        SetColumnWidth(n - 1, last);
}

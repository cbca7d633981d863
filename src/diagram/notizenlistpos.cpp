/*
 * Keeps a notes list's rows and the collection's note indices in step, and builds the cell texts
 * and column widths without a window. The index vector stays ascending, so a row is found by
 * counting from its end and a note by binary search. Deleting a note shifts the later indices down
 * by one, as the collection does. The width helpers share a client width out among the columns.
 */
#include "notizenlistpos.h"

#include "notizen.h"

#include <wx/intl.h>

#include <algorithm>

namespace NotizenListPos {

int NoteIndexOfItemPos(const std::vector<int>& indices, long pos, int anzNotizen)
{
    const long count = long(indices.size());
    if (pos < 0 || pos >= count)
        return -1;
    // Rows count from the end: with indices {2, 5, 9}, row 0 shows note 9 and row 2 shows note 2.
    const int index = indices[size_t(count - 1 - pos)];
    // An index the collection has since lost, such as 9 when anzNotizen is 8, gives -1.
    return index >= 0 && index < anzNotizen ? index : -1;
}

long ItemPosOfNoteIndex(const std::vector<int>& indices, int noteIndex)
{
    const auto it = std::lower_bound(indices.begin(), indices.end(), noteIndex);
    if (it == indices.end() || *it != noteIndex)
        return -1;
    // The row is the number of listed notes from this one to the end, less one: note 5 in {2, 5,
    // 9} stands at row 1.
    return long(indices.end() - it) - 1;
}

long DeleteNoteIndex(std::vector<int>& indices, int noteIndex)
{
    const long pos = ItemPosOfNoteIndex(indices, noteIndex);
    if (pos < 0)
        return -1;
    auto it = indices.erase(std::lower_bound(indices.begin(), indices.end(), noteIndex));
    // Every later note moves down one place in the collection, so {2, 5, 9} without 5 becomes {2,
    // 8} and stays ascending.
    for (; it != indices.end(); ++it)
        --*it;
    return pos;
}

} // namespace NotizenListPos

std::vector<TNotizenListColumn> GetNotizenListColumns(bool compact)
{
    if (compact)
        return {{_("Zeitpunkt"), 23}, {_("CAN-Knoten"), 8}, {_("Notiz"), 80}};
    return {{_("Zeitpunkt"), 23}, {_("Kategorie"), 20}, {_("CAN-Knoten"), 7}, {_("Autor"), 15}, {_("Notiz"), 80}};
}

wxString FirstLine(const wxString& text)
{
    const size_t end = text.find_first_of("\r\n");
    return end == wxString::npos ? text : text.Left(end);
}

wxString GetNotizItemText(const TNotiz& notiz, bool compact, long column)
{
    if (column == NOTIZCOL_ZEITPUNKT)
        return notiz.m_Datum.StrWochentag() + " " + notiz.m_Uhrzeit.Str(2);
    if (compact) {
        switch (column) {
        case NOTIZCOL_KOMPAKT_KNOTEN:
            return notiz.m_CanKnoten == 0 ? wxString() : wxString::Format("CAN %d", notiz.m_CanKnoten);
        case NOTIZCOL_KOMPAKT_TEXT:
            return FirstLine(notiz.m_Text);
        default:
            return wxString();
        }
    }
    switch (column) {
    case NOTIZCOL_KATEGORIE:
        return GetNotizKategorieTxt(notiz.m_Kategorie);
    case NOTIZCOL_KNOTEN:
        return notiz.m_CanKnoten == 0 ? wxString() : wxString::Format("%d", notiz.m_CanKnoten);
    case NOTIZCOL_AUTOR:
        return notiz.m_Autor;
    case NOTIZCOL_TEXT:
        return FirstLine(notiz.m_Text);
    default:
        return wxString();
    }
}

std::vector<int> CompactColumnWidths(const std::vector<int>& initial, int clientWidth)
{
    std::vector<int> widths(initial.size());
    int left = std::max(clientWidth, 0);
    for (size_t i = 0; i + 1 < initial.size(); ++i) {
        // A negative client width counts as 0. With initial {23, 8, 80} and a client width of 50
        // the widths are {23, 8, 19}.
        widths[i] = std::min(initial[i], left);
        left -= widths[i];
    }
    if (!widths.empty())
        widths.back() = left;
    return widths;
}

int GrownLastColumnWidth(const std::vector<int>& widths, int clientWidth)
{
    if (widths.empty())
        return 0;
    int others = 0;
    for (size_t i = 0; i + 1 < widths.size(); ++i)
        others += widths[i];
    // Never narrows: with {30, 40, 100} the last stays 100 at a client width of 150 and becomes
    // 180 at 250.
    return std::max(widths.back(), clientWidth - others);
}

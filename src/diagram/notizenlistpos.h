// What a notes list shows, without its window: which note stands at which row (the
// newest on top), the row texts and the column widths.
#pragma once

#include <wx/string.h>

#include <vector>

struct TNotiz;

// Indices of the listed notes, ascending; row p shows indices[count - 1 - p].
// Every lookup also takes the collection's current number of notes: an index the
// collection no longer has is never handed out.
namespace NotizenListPos {
// The note at row pos; -1 beyond the list or when the index is no longer a note.
int NoteIndexOfItemPos(const std::vector<int>& indices, long pos, int anzNotizen);
// The row of the note (binary search); -1 when it is not listed.
long ItemPosOfNoteIndex(const std::vector<int>& indices, int noteIndex);
// Removes the note's row and lowers every later index by one, as the collection does
// right after; the row it stood at, -1 when it was not listed (nothing changes).
long DeleteNoteIndex(std::vector<int>& indices, int noteIndex);
} // namespace NotizenListPos

// The columns of the two forms of the list.
enum TNotizenListCol {
    NOTIZCOL_ZEITPUNKT = 0,
    // full form
    NOTIZCOL_KATEGORIE = 1,
    NOTIZCOL_KNOTEN = 2,
    NOTIZCOL_AUTOR = 3,
    NOTIZCOL_TEXT = 4,
    // compact form
    NOTIZCOL_KOMPAKT_KNOTEN = 1,
    NOTIZCOL_KOMPAKT_TEXT = 2,
};

// Header texts (translated) and widths in average character widths of one form.
struct TNotizenListColumn {
    wxString m_Titel;
    int m_Zeichen;
};
std::vector<TNotizenListColumn> GetNotizenListColumns(bool compact);

// The text of one cell; empty for a column the form does not have.
wxString GetNotizItemText(const TNotiz& notiz, bool compact, long column);
// The text up to its first line break.
wxString FirstLine(const wxString& text);

// Compact form: every column but the last gets the smaller of its initial width and
// what is left of the client width; the last gets the rest.
std::vector<int> CompactColumnWidths(const std::vector<int>& initial, int clientWidth);
// Full form: the last column widened to what the others leave, never narrowed.
int GrownLastColumnWidth(const std::vector<int>& widths, int clientWidth);

// A virtual list of the notes in a time range, newest on top: the full form of the
// notes manager (five columns with headers) and the compact form of the notes panel
// (three columns, no header).
#pragma once

#include "notizen.h"

#include <wx/listctrl.h>

#include <vector>

class CNotizenListCtrl : public wxListView {
public:
    CNotizenListCtrl(wxWindow* parent, wxWindowID id, CNotizen* notizen, bool compact);
    ~CNotizenListCtrl() override;

    // Re-reads the notes of m_NotizenFilter.
    void UpdateNotizen();
    // Empties the list (no rows, no indices).
    void ClearNotizen();
    // The note at a row; -1 beyond the list or for an index the notes no longer have.
    int NoteIndexOfItemPos(long pos) const;
    // The row of a note; -1 when it is not listed.
    long ItemPosOfNoteIndex(int noteIndex) const;
    // The note of the selected row, -1 when none is selected.
    int GetSelectedNotiz() const;
    // Focuses, selects and shows the note's row when it is listed.
    void SelectNotiz(int noteIndex);
    // Removes the note's row before the notes delete it; false when it is not listed.
    bool DeleteNotiz(int noteIndex);
    // Redraws the note's row.
    void RefreshNotiz(int noteIndex);
    bool IsCompact() const { return m_bCompact; }

    // The range shown; both dates invalid (all notes) after creation; set by the owner.
    TNotizenFilter m_NotizenFilter;
    // The listed notes' indices, ascending; the owning page marks them in its chart
    // (only those below the notes' count).
    std::vector<int> m_NotizIndices;
    // Full form: widen the last column at the next size event.
    bool m_bAdjustLastCol = false;

protected:
    wxString OnGetItemText(long item, long column) const override;

private:
    void OnSize(wxSizeEvent& event);
    void AdjustColumns();

    CNotizen* m_pNotizen;
    bool m_bCompact;
    std::vector<int> m_InitialWidths;
};

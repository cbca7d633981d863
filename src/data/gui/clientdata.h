// Stable integer indices on the items of a choice or list control: each item
// carries the number of its entry in the caller's data, whatever the control's
// sort order and whatever items are removed.
#pragma once

#include <wx/clntdata.h>
#include <wx/string.h>

class wxArrayString;
class wxItemContainer;

class TIndexClientData : public wxClientData {
public:
    explicit TIndexClientData(int index) : m_Index(index) {}
    int GetIndex() const { return m_Index; }
    void SetIndex(int index) { m_Index = index; }

private:
    int m_Index;
};

// Does not own the control; the control owns the client data. Items appended
// through this wrapper hold the indices 0..count-1.
class TChoicesWithIndexClientData {
public:
    explicit TChoicesWithIndexClientData(wxItemContainer* control) : m_pControl(control) {}

    // Text i gets the index (count before) + i.
    void AppendItems(const wxArrayString& texts);
    // Gets the index = count before; returns the item's position.
    int Append(const wxString& text);
    // Deletes the item carrying index and renumbers the larger indices down by
    // one; returns the deleted item's position, or -1 (asserted) when none has it.
    int Delete(int index);
    // Position of the first item carrying index, or -1 (asserted).
    int Position(int index) const;
    // Index carried by the item at pos, or -1 (asserted) for a bad position.
    int GetIndex(int pos) const;

    wxItemContainer* GetControl() const { return m_pControl; }

private:
    TIndexClientData* Data(int pos) const;

    wxItemContainer* m_pControl;
};

// The window side of a graph list of a profile dialog: a data-view list whose rows
// move by dragging inside the list and by the buttons of its panel, lose a row to
// the Delete key, and take measured values dragged from the dialog's value tree.
// The display-profile lists and the statistics-profile list build on it.
#pragma once

#include "graphsdnd.h"
#include "rgb.h"

#include <wx/dataview.h>
#include <wx/dataobj.h>
#include <wx/dnd.h>
#include <wx/panel.h>

#include <functional>

class wxStaticText;

// Measured values dragged from a value tree, in the form of TMesswDndForm with a
// fixed number of groups.
class TMesswDndDataObject : public wxDataObjectSimple {
public:
    TMesswDndDataObject(const wxString& formatName, size_t nGroups);

    using wxDataObjectSimple::GetDataHere;
    using wxDataObjectSimple::GetDataSize;
    using wxDataObjectSimple::SetData;
    size_t GetDataSize() const override;
    bool GetDataHere(void* buf) const override;
    // False (asserted) unless buf holds exactly the groups.
    bool SetData(size_t len, const void* buf) override;

    TMesswDndForm m_Form; // process id taken at construction

private:
    size_t m_AnzGroups;
};

class CGraphsList;

// The drop target of a list for values from the tree. It takes the data, refuses
// other processes, and leaves the questions and the adding to the list after the
// drop has ended: a message box inside the toolkit's drag protocol can stall it.
class TGraphsDropTarget : public wxDropTarget {
public:
    TGraphsDropTarget(CGraphsList* list, TMesswDndDataObject* data);
    wxDragResult OnData(wxCoord x, wxCoord y, wxDragResult def) override;

private:
    CGraphsList* m_pList;
};

class CGraphsList : public wxDataViewListCtrl {
public:
    CGraphsList(wxWindow* parent, wxWindowID id);

    // The list's own format for rows dragged inside it.
    virtual wxDataFormat GetRearrangeDataFormat() const = 0;
    virtual void SwapGraphs(int a, int b) = 0;
    virtual void RemoveGraph(int row) = 0;
    // A new data object of the values the list takes from the tree.
    virtual TMesswDndDataObject* NewMesswDataObject() const = 0;
    // Values of this process dropped on the list: asks and adds what the list's rules allow.
    virtual void AddDroppedMessw(const TMesswDndForm& form) = 0;
    // Values dropped on the list: false for another process's; else AddDroppedMessw
    // runs once the current event (the drop) has been handled.
    bool AcceptMesswDrop(const TMesswDndForm& form);

    // Makes the list a drag source and drop target of its rearrange format and
    // gives it its drop target for values; derived constructors call it.
    void InitDnd();
    // While values are dragged from the tree, the rows' own drop target is off so
    // that the drop reaches the list's drop target.
    void EnableRearrangeDrop(bool enable);

    // Appends the column of the values' names (cut with an ellipsis where they do not fit).
    void AppendNameColumn(const wxString& title, int width);

    // From now on the name column (the first) gives way when the list is narrow, so
    // that the columns after it (others: their widths) stay in view; wanted gives its
    // width with room to spare. The last column is the empty one that takes what is left.
    void KeepColumnsInView(std::function<int()> wanted, std::vector<int> others);

    void SwapRows(int a, int b);
    // Removes the selected row and selects the one that moves into its place.
    bool RemoveSelectedRow();
    bool HasSelection() const { return GetSelectedRow() != wxNOT_FOUND; }
    bool CanMoveUp() const { return GetSelectedRow() > 0; }
    bool CanMoveDown() const;
    // Moves the selected row by one (-1 up, +1 down), selects it and shows it.
    void MoveSelectedRow(int step);
    void SelectAndShowRow(int row);

    uint32_t GetListId() const { return m_ListId; }
    // The colour of a colour cell (black when it holds none).
    TRgb GetCellColour(int row, int col);

protected:
    void OnItemActivated(wxDataViewEvent& event);
    void OnBeginDrag(wxDataViewEvent& event);
    void OnDropPossible(wxDataViewEvent& event);
    void OnDrop(wxDataViewEvent& event);
    void OnChar(wxKeyEvent& event);

private:
    uint32_t m_ListId;
};

// A panel with a label, a graph list and the buttons up, down and remove.
class CGraphsPanel : public wxPanel {
public:
    explicit CGraphsPanel(wxWindow* parent, long border = wxBORDER_SUNKEN);

    void SetLabel(const wxString& label) override;
    CGraphsList* GetGraphsList() const { return m_pList; }
    wxStaticText* GetLabelCtrl() const { return m_pLabel; }
    // What the panel takes beside its list: the buttons and its border.
    int WidthBesideList() const;

protected:
    // Lays the panel out around list (a child of this panel); derived constructors call it.
    void Build(CGraphsList* list);

private:
    CGraphsList* m_pList = nullptr;
    wxStaticText* m_pLabel = nullptr;
    wxSizer* m_pButtons = nullptr;
};

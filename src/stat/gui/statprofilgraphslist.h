// The graph list of the statistics-profile dialog: at most eight counter values with
// their bar colours, filled from the dialog's tree by button or drag and drop,
// reordered by dragging rows or by the buttons of its panel.
#pragma once

#include "graphslist.h"
#include "statprofile.h"

#include <wx/treebase.h>

#include <vector>

class CDevList;
class TBezeichnungen;
class TCustomColors;
class TSetupData;

// Marks a counter value item of the dialog's tree.
class TStatProfilMesswTreeItemData : public wxTreeItemData {
public:
    TStatProfilMesswTreeItemData(int dev, int mw) : m_iDev(dev), m_iMessw(mw) {}
    int m_iDev;
    int m_iMessw;
};

// Counter values dragged from the tree: format "TStatProfilMesswDndData", u32 process
// id, u32 n and n pairs of u32 device and value index.
class TStatProfilMesswDndData : public TMesswDndDataObject {
public:
    TStatProfilMesswDndData();
    explicit TStatProfilMesswDndData(const TMesswPairs& pairs);
    const TMesswPairs& Messw() const { return m_Form.m_Groups[0]; }
};

// At most eight rows, with the message numbers of a full list and of too many values.
TMesswDropRule StatProfilDropRule(int msgFull, int msgTooMany);

// The list's drop target for values from the tree is the one all graph lists share.
using TStatProfilGraphsDropTarget = TGraphsDropTarget;

class CStatProfilGraphsList : public CGraphsList {
public:
    CStatProfilGraphsList(wxWindow* parent, wxWindowID id, const TSetupData* setupData, const CDevList* devList,
                          const TBezeichnungen* bezeichnungen, TCustomColors* customColors);

    // Appends rows for the graphs that are counter values of the devices, up to eight;
    // defaultColours gives each the default colour of its place.
    void AppendGraphs(const std::vector<TStatProfilGraph>& graphs, bool defaultColours);
    // Appends what still fits of the values, with default colours.
    void AddGraphs(const TMesswPairs& pairs);
    // The graphs with the colours of their rows.
    const std::vector<TStatProfilGraph>& GetGraphs();
    void ClearGraphs();
    // Palette entry i, or the first one no row has while that is taken, else black.
    TRgb DefaultColour(int i) const;
    // The panel's label: the row count of at most eight.
    void UpdateLabel();

    wxDataFormat GetRearrangeDataFormat() const override;
    void SwapGraphs(int a, int b) override;
    void RemoveGraph(int row) override;
    TMesswDndDataObject* NewMesswDataObject() const override { return new TStatProfilMesswDndData; }
    void AddDroppedMessw(const TMesswDndForm& form) override;

    // What the name and colour columns need to show whole.
    int GetColumnsWidth() const { return m_NameColWidth + m_ColourColWidth; }

private:
    bool IsStatMessw(int dev, int mw) const;
    // "%d/" for several devices, the short default name, " - %s" with the user's name.
    wxString MesswText(int dev, int mw) const;

    const TSetupData* m_pSetupData;
    const CDevList* m_pDevList;
    const TBezeichnungen* m_pBezeichnungen;
    TCustomColors* m_pCustomColors;
    // Width of the names' column: grows to the widest name (the toolkit reports
    // a column's width only once it is shown).
    int m_NameColWidth = 0;
    int m_ColourColWidth = 0;
    std::vector<TStatProfilGraph> m_Graphs;  // one per row, in row order
};

// The label, the list and the buttons up, down and remove.
class CStatProfilGraphsCtrl : public CGraphsPanel {
public:
    CStatProfilGraphsCtrl(wxWindow* parent, const TSetupData* setupData, const CDevList* devList,
                          const TBezeichnungen* bezeichnungen, TCustomColors* customColors);
    CStatProfilGraphsList* GetList() const { return static_cast<CStatProfilGraphsList*>(GetGraphsList()); }
};

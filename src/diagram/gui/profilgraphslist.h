// The analog and digital graph lists of the display-profile dialog with their panels,
// and the measured values dragged onto them from the dialog's tree.
#pragma once

#include "graphslist.h"
#include "profile.h"

#include <wx/treebase.h>

#include <vector>

class CDevList;
class TBezeichnungen;
class TCustomColors;
class TSetupData;

// Marks a value item of the dialog's tree.
class TProfilMesswTreeItemData : public wxTreeItemData {
public:
    TProfilMesswTreeItemData(bool analog, int dev, int mw) : m_bAnalog(analog), m_iDev(dev), m_iMessw(mw) {}
    bool m_bAnalog;
    int m_iDev;
    int m_iMessw;
};

// Analog and digital values dragged from the tree: format "TProfilMesswDndData".
class TProfilMesswDndData : public TMesswDndDataObject {
public:
    TProfilMesswDndData();
    TProfilMesswDndData(const TMesswPairs& ana, const TMesswPairs& dig);
    const TMesswPairs& MesswAna() const { return m_Form.m_Groups[0]; }
    const TMesswPairs& MesswDig() const { return m_Form.m_Groups[1]; }
};

// What the graph lists show of the customer (none owned).
struct TProfilGraphsSource {
    const TSetupData* m_pSetupData = nullptr;
    const CDevList* m_pDevList = nullptr;
    const TBezeichnungen* m_pBezeichnungen = nullptr;
    TCustomColors* m_pCustomColors = nullptr; // offered and changed by the colour cells
};

class CProfilGraphsList : public CGraphsList {
public:
    CProfilGraphsList(wxWindow* parent, wxWindowID id, const TProfilGraphsSource& source, bool analog);

    bool IsAnalog() const { return m_bAnalog; }
    TMesswDndDataObject* NewMesswDataObject() const override { return new TProfilMesswDndData; }
    void AddDroppedMessw(const TMesswDndForm& form) override;

    virtual void AddGraphs(const TMesswPairs& pairs) = 0;
    virtual void ClearGraphs() = 0;
    // The panel's label: the row count of at most TAnzProfilGraphsMax.
    void UpdateLabel();
    // What the columns need to show their heads and the names whole.
    int GetColumnsWidth() const { return m_ColumnsWidth; }

protected:
    // "%d/" for several devices, the default designation, " - %s" with the user's name.
    wxString MesswText(int dev, int mw) const;
    bool HasMessw(int dev, int mw) const;

    TProfilGraphsSource m_Source;

private:
    bool m_bAnalog;
    int m_ColumnsWidth = 0;
};

// A list of graphs of one kind (TProfilGraphAna or TProfilGraphDig).
template <class TGraph>
class CProfilGraphsListT : public CProfilGraphsList {
public:
    CProfilGraphsListT(wxWindow* parent, wxWindowID id, const TProfilGraphsSource& source);

    // Appends rows for the graphs the devices have, up to the limit; newColors gives
    // each the default colour of its row.
    void SetGraphs(const std::vector<TGraph>& graphs, bool newColors);
    void AddGraphs(const TMesswPairs& pairs) override;
    // The graphs with the colours (and scalings) of their rows.
    const std::vector<TGraph>& GetGraphs();
    void ClearGraphs() override;

    wxDataFormat GetRearrangeDataFormat() const override;
    void SwapGraphs(int a, int b) override { std::swap(m_Graphs[a], m_Graphs[b]); }
    void RemoveGraph(int row) override;

private:
    std::vector<TGraph> m_Graphs; // one per row, in row order
};

using CProfilGraphsListAna = CProfilGraphsListT<TProfilGraphAna>;
using CProfilGraphsListDig = CProfilGraphsListT<TProfilGraphDig>;

class CProfilGraphsCtrl : public CGraphsPanel {
public:
    CProfilGraphsCtrl(wxWindow* parent, const TProfilGraphsSource& source, bool analog);
    CProfilGraphsList* GetList() const { return static_cast<CProfilGraphsList*>(GetGraphsList()); }
};

class CProfilGraphsCtrlAna : public CProfilGraphsCtrl {
public:
    CProfilGraphsCtrlAna(wxWindow* parent, const TProfilGraphsSource& source) : CProfilGraphsCtrl(parent, source, true) {}
    CProfilGraphsListAna* GetList() const { return static_cast<CProfilGraphsListAna*>(CProfilGraphsCtrl::GetList()); }
};

class CProfilGraphsCtrlDig : public CProfilGraphsCtrl {
public:
    CProfilGraphsCtrlDig(wxWindow* parent, const TProfilGraphsSource& source)
        : CProfilGraphsCtrl(parent, source, false) {}
    CProfilGraphsListDig* GetList() const { return static_cast<CProfilGraphsListDig*>(CProfilGraphsCtrl::GetList()); }
};

/*
 * Keeps the graph list of the statistics profile: each row shows a counter value's name, its
 * colour cell and an empty third column, and m_Graphs holds one graph per row in row order. Graphs
 * enter through AppendGraphs (from a profile) or AddGraphs and AddDroppedMessw (from the tree).
 * Each path drops indices that are not counter values of an existing device and stops at
 * TAnzStatProfilGraphsMax. GetGraphs reads edited colours back from the cells. The SwapGraphs and
 * RemoveGraph overrides keep m_Graphs in step with row moves and removals, and UpdateLabel writes
 * the count into the parent panel's label.
 */
#include "statprofilgraphslist.h"

#include "bezeichnungen.h"
#include "customcolors.h"
#include "devlist.h"
#include "dvcolorrenderer.h"
#include "fittext.h"
#include "profile.h"
#include "setupdata.h"
#include "wxrgb.h"

#include <wx/intl.h>

namespace {

// Column indices of the data view model; the third, empty column has no constant.
constexpr int ColMesswert = 0;
constexpr int ColFarbe = 1;

} // namespace

// A single group: this data object carries one flat list of device and value pairs.
TStatProfilMesswDndData::TStatProfilMesswDndData() : TMesswDndDataObject("TStatProfilMesswDndData", 1) {}

TStatProfilMesswDndData::TStatProfilMesswDndData(const TMesswPairs& pairs) : TStatProfilMesswDndData()
{
    // All pairs go into group 0, which is what Messw() and AddDroppedMessw read.
    m_Form.m_Groups = {pairs};
}

TMesswDropRule StatProfilDropRule(int msgFull, int msgTooMany)
{
    TMesswDropRule rule;
    // Every statistics drop is checked against the same row cap as AppendGraphs.
    rule.m_Max = TAnzStatProfilGraphsMax;
    rule.m_MsgFull = msgFull;
    rule.m_MsgTooMany = msgTooMany;
    return rule;
}

CStatProfilGraphsList::CStatProfilGraphsList(wxWindow* parent, wxWindowID id, const TSetupData* setupData,
                                             const CDevList* devList, const TBezeichnungen* bezeichnungen,
                                             TCustomColors* customColors)
    : CGraphsList(parent, id), m_pSetupData(setupData), m_pDevList(devList), m_pBezeichnungen(bezeichnungen),
      m_pCustomColors(customColors)
{
    InitDnd();
    // Widths in dialog units, as in the display-profile lists; heads whole in every language.
    const auto width = [this](int dlgUnits) { return ConvertDialogToPixels(wxSize(dlgUnits, 0)).x; };
    // Either 145 dialog units or the width the translated head needs, whichever is larger.
    m_NameColWidth = WidthForText(this, _("Messwert"), width(145));
    AppendNameColumn(_("Messwert"), m_NameColWidth);
    m_ColourColWidth = WidthForText(this, _("Farbe"), width(46));
    AppendColumn(new wxDataViewColumn(_("Farbe"), new CDvColorRenderer(m_pCustomColors), ColFarbe, m_ColourColWidth,
                                      wxALIGN_LEFT, wxDATAVIEW_COL_RESIZABLE),
                 "wxColour");
    // Filler column: AppendGraphs puts only an empty string into it, and it cannot be edited.
    AppendTextColumn(wxString(), wxDATAVIEW_CELL_INERT, 0, wxALIGN_LEFT, wxDATAVIEW_COL_RESIZABLE);
    // The lambda reads m_NameColWidth on each call, so the growth done in AppendGraphs is seen
    // without registering again.
    KeepColumnsInView([this] { return m_NameColWidth; }, {m_ColourColWidth});
}

wxDataFormat CStatProfilGraphsList::GetRearrangeDataFormat() const
{
    return wxDataFormat("CStatProfilGraphsList::TRearrangeDndData");
}

bool CStatProfilGraphsList::IsStatMessw(int dev, int mw) const
{
    // Indices from setup files and drop data can be anything: IsDevAnaInDevList
    // takes only those of a device and value that exist (never negative ones).
    if (!m_pDevList || !IsDevAnaInDevList(*m_pDevList, dev, mw))
        return false;
    // Without setup data, log mode 0 is used to judge the value.
    const int logMode = m_pSetupData ? m_pSetupData->GetDevLogMode(dev) : 0;
    return m_pDevList->Dev(dev).IsAnaForStat(mw, logMode);
}

wxString CStatProfilGraphsList::MesswText(int dev, int mw) const
{
    const int logMode = m_pSetupData ? m_pSetupData->GetDevLogMode(dev) : 0;
    wxString text;
    // The device prefix appears only with several devices, e.g. "2/" for device index 1.
    if (m_pDevList->GetAnzDev() > 1)
        text << wxString::Format("%d/", dev + 1);
    text << m_pDevList->Dev(dev).GetStdBezAna(mw, true, logMode);
    // The user's name is added only when the names cover this device and value and the name is not
    // empty.
    if (m_pBezeichnungen && dev < m_pBezeichnungen->AnzDev()) {
        const TBezDev& bez = m_pBezeichnungen->Dev(dev);
        const wxString name = mw < bez.AnzAna() ? bez.GetBezAnalog(mw) : wxString();
        if (!name.empty())
            text << wxString::Format(" - %s", name);
    }
    return text;
}

void CStatProfilGraphsList::AppendGraphs(const std::vector<TStatProfilGraph>& graphs, bool defaultColours)
{
    // Taken by value so the colour can be replaced without touching the caller's vector.
    for (TStatProfilGraph graph : graphs) {
        // The validity check comes before the cap check, so skipped entries do not use up rows.
        if (!IsStatMessw(graph.Dev, graph.Mw))
            continue;
        if (GetItemCount() >= TAnzStatProfilGraphsMax)
            break;
        if (defaultColours)
            graph.Col = DefaultColour(int(m_Graphs.size()));
        m_Graphs.push_back(graph);
        wxVector<wxVariant> row;
        const wxString text = MesswText(graph.Dev, graph.Mw);
        // The column grows to show the graph's name whole.
        const int width = WidthForText(this, text, m_NameColWidth);
        if (width > m_NameColWidth) {
            m_NameColWidth = width;
            if (wxDataViewColumn* column = GetColumn(ColMesswert))
                column->SetWidth(width);
        }
        row.push_back(wxVariant(text));
        wxVariant colour;
        colour << ToWxColour(graph.Col);
        row.push_back(colour);
        row.push_back(wxVariant(wxString()));
        AppendItem(row);
    }
    UpdateLabel();
}

void CStatProfilGraphsList::AddGraphs(const TMesswPairs& pairs)
{
    std::vector<TStatProfilGraph> graphs;
    for (const TMesswPair& p : pairs) {
        // Pre-cap so that no more pairs are built than can fit; AppendGraphs caps again after
        // dropping invalid pairs.
        if (GetItemCount() + int(graphs.size()) >= TAnzStatProfilGraphsMax)
            break;
        // Black is only a placeholder: AppendGraphs is called with default colours and replaces
        // it.
        graphs.emplace_back(p.first, p.second, TRgb(0, 0, 0));
    }
    AppendGraphs(graphs, true);
}

const std::vector<TStatProfilGraph>& CStatProfilGraphsList::GetGraphs()
{
    wxASSERT_MSG(int(m_Graphs.size()) == GetItemCount(), "m_Graphs.GetAnz() == this->GetItemCount()");
    // The smaller count keeps the loop inside both containers if they disagree in a release build.
    const int n = std::min(int(m_Graphs.size()), GetItemCount());
    for (int row = 0; row < n; ++row) {
        // Colours can be changed in the cells, so they are copied back here before the graphs are
        // handed out.
        m_Graphs[row].Col = GetCellColour(row, ColFarbe);
    }
    return m_Graphs;
}

void CStatProfilGraphsList::ClearGraphs()
{
    DeleteAllItems();
    m_Graphs.clear();
    UpdateLabel();
}

TRgb CStatProfilGraphsList::DefaultColour(int i) const
{
    return GetStdGraphColor(m_Graphs, i);
}

void CStatProfilGraphsList::UpdateLabel()
{
    if (GetParent())
        GetParent()->SetLabel(wxString::Format(_("Gesamtzählerstände (%1$d von max. %2$d):"), GetItemCount(),
                                               TAnzStatProfilGraphsMax));
}

void CStatProfilGraphsList::SwapGraphs(int a, int b)
{
    std::swap(m_Graphs[a], m_Graphs[b]);
}

void CStatProfilGraphsList::RemoveGraph(int row)
{
    // Out-of-range rows leave m_Graphs as it is, but the label is refreshed anyway.
    if (row >= 0 && row < int(m_Graphs.size()))
        m_Graphs.erase(m_Graphs.begin() + row);
    UpdateLabel();
}

void CStatProfilGraphsList::AddDroppedMessw(const TMesswDndForm& form)
{
    // Only a single-group form counts; any other form is ignored without a message.
    if (form.m_Groups.size() != 1)
        return;
    const TMesswPairs& pairs = form.m_Groups[0];
    // add is how many leading pairs are taken, given the current row count and the rule's cap and
    // message numbers.
    const int add = DecideMesswDrop(StatProfilDropRule(144, 145), GetItemCount(), int(pairs.size()), 0);
    if (add > 0)
        AddGraphs(TMesswPairs(pairs.begin(), pairs.begin() + add));
}

CStatProfilGraphsCtrl::CStatProfilGraphsCtrl(wxWindow* parent, const TSetupData* setupData, const CDevList* devList,
                                             const TBezeichnungen* bezeichnungen, TCustomColors* customColors)
    : CGraphsPanel(parent, wxBORDER_NONE)
{
    // The panel, as wx parent, owns the list.
    auto* list = new CStatProfilGraphsList(this, wxID_ANY, setupData, devList, bezeichnungen, customColors);
    Build(list);
    // Sets the label's initial count once the panel is built.
    list->UpdateLabel();
}

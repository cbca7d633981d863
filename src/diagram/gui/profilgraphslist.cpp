/*
 * Builds the analog and digital graph lists of the profile dialog on top of CGraphsList, and the
 * drag object that carries tree selections to them. Each list keeps m_Graphs in step with its
 * rows: SetGraphs appends a graph and a row together, GetGraphs reads the colour and scaling cells
 * back into m_Graphs, and ClearGraphs drops both. Drops arrive as a form of two groups, analog
 * first and digital second. AddDroppedMessw takes the list's own group, trimmed by
 * DecideMesswDrop, and passes it through AddGraphs to SetGraphs with fresh colours. Row texts and
 * the check that a device has a value come from the shared TProfilGraphsSource.
 */
#include "profilgraphslist.h"

#include "bezeichnungen.h"
#include "customcolors.h"
#include "devlist.h"
#include "dvcolorrenderer.h"
#include "fittext.h"
#include "messwerte.h"
#include "setupdata.h"
#include "wxrgb.h"

#include <wx/intl.h>

#include <type_traits>

namespace {

// Model column numbers in the order SetGraphs fills each row; the scaling column exists only in
// the analog list, and each row ends with an empty text for the filler column.
constexpr int ColMesswert = 0;
constexpr int ColFarbe = 1;
constexpr int ColSkalierung = 2;

// The rule handed to DecideMesswDrop: at most TAnzProfilGraphsMax rows, three message numbers, and
// a text naming the one kind of value this list accepts.
TMesswDropRule DropRule(bool analog)
{
    TMesswDropRule rule;
    rule.m_Max = TAnzProfilGraphsMax;
    rule.m_MsgFull = 122;
    rule.m_MsgOtherKind = 123;
    rule.m_MsgTooMany = 124;
    rule.m_OtherKindText = analog ? _("Es können nur analoge Messwerte hinzugefügt werden.")
                                  : _("Es können nur digitale Messwerte hinzugefügt werden.");
    return rule;
}

// The scaling column: a value outside the choices, as a profile read from a file
// may hold, shows as the first choice, as GetGraphs reads it back; indexing the
// choices with it is out of their bounds.
class CSkalierungRenderer : public wxDataViewChoiceByIndexRenderer {
public:
    CSkalierungRenderer() : wxDataViewChoiceByIndexRenderer(TxtSkalierungen) {}

    bool SetValue(const wxVariant& value) override
    {
        const wxArrayString& choices = GetChoices();
        // A cell without a long value counts as index 0. Example with four choices: 7 shows
        // choices[0], 2 shows choices[2].
        const long i = value.GetType() == "long" ? value.GetLong() : 0;
        const wxString text = i >= 0 && i < long(choices.size()) ? choices[size_t(i)]
                              : choices.empty()                  ? wxString()
                                                                 : choices[0];
        // Calls the choice renderer's SetValue with the text, past the by-index base's own
        // SetValue, which would index the choices with the raw value.
        return wxDataViewChoiceRenderer::SetValue(wxVariant(text));
    }
};

} // namespace

TProfilMesswDndData::TProfilMesswDndData() : TMesswDndDataObject("TProfilMesswDndData", 2) {}

TProfilMesswDndData::TProfilMesswDndData(const TMesswPairs& ana, const TMesswPairs& dig) : TProfilMesswDndData()
{
    // Group 0 is analog and group 1 digital; MesswAna, MesswDig and AddDroppedMessw all rely on
    // this order.
    m_Form.m_Groups = {ana, dig};
}

CProfilGraphsList::CProfilGraphsList(wxWindow* parent, wxWindowID id, const TProfilGraphsSource& source, bool analog)
    : CGraphsList(parent, id), m_Source(source), m_bAnalog(analog)
{
    // Converts dialog units to pixels so the default widths grow with the dialog font.
    const auto width = [this](int dlgUnits) { return ConvertDialogToPixels(wxSize(dlgUnits, 0)).x; };
    // Heads whole in every language.
    const int nameWidth = WidthForText(this, _("Messwert"), width(145));
    AppendNameColumn(_("Messwert"), nameWidth);
    // others holds the widths of the columns after the name column, in order, for
    // KeepColumnsInView; the scaling width is added only for the analog list.
    std::vector<int> others = {WidthForText(this, _("Farbe"), width(46))};
    AppendColumn(new wxDataViewColumn(_("Farbe"), new CDvColorRenderer(source.m_pCustomColors), ColFarbe, others[0],
                                      wxALIGN_LEFT, wxDATAVIEW_COL_RESIZABLE),
                 "wxColour");
    if (analog) {
        others.push_back(WidthForText(this, _("Skalierung"), width(60)));
        AppendColumn(new wxDataViewColumn(_("Skalierung"), new CSkalierungRenderer, ColSkalierung, others[1],
                                          wxALIGN_LEFT, wxDATAVIEW_COL_RESIZABLE | wxDATAVIEW_COL_REORDERABLE),
                     "long");
    }
    AppendTextColumn(wxString(), wxDATAVIEW_CELL_INERT, 0);
    KeepColumnsInView([nameWidth] { return nameWidth; }, others);
    // The sum of all column widths, e.g. a 200 px name, 60 px colour and 80 px scaling give 340,
    // which GetColumnsWidth reports.
    m_ColumnsWidth = nameWidth;
    for (int width : others)
        m_ColumnsWidth += width;
}

void CProfilGraphsList::AddDroppedMessw(const TMesswDndForm& form)
{
    // A form without exactly the analog and the digital group adds nothing.
    if (form.m_Groups.size() != 2)
        return;
    const TMesswPairs& own = form.m_Groups[m_bAnalog ? 0 : 1];
    const TMesswPairs& other = form.m_Groups[m_bAnalog ? 1 : 0];
    // DecideMesswDrop gets the rule, the rows already present and both group sizes; its result is
    // used as a count, and only that many values from the front of the own group are added, e.g. 3
    // adds the first three dragged values.
    const int add = DecideMesswDrop(DropRule(m_bAnalog), GetItemCount(), int(own.size()), int(other.size()));
    if (add > 0)
        AddGraphs(TMesswPairs(own.begin(), own.begin() + add));
}

void CProfilGraphsList::UpdateLabel()
{
    // Positional %1$d and %2$d let a translation reorder count and maximum.
    const wxString fmt = m_bAnalog ? _("Analog (%1$d von max. %2$d):") : _("Digital (%1$d von max. %2$d):");
    // The label goes on the parent, the panel the list was created in.
    if (GetParent())
        GetParent()->SetLabel(wxString::Format(fmt, GetItemCount(), TAnzProfilGraphsMax));
}

bool CProfilGraphsList::HasMessw(int dev, int mw) const
{
    const CDevList& devs = *m_Source.m_pDevList;
    return m_bAnalog ? IsDevAnaInDevList(devs, dev, mw) : IsDevDigInDevList(devs, dev, mw);
}

wxString CProfilGraphsList::MesswText(int dev, int mw) const
{
    const CDevList& devs = *m_Source.m_pDevList;
    // Without setup data the log mode is 0.
    const int logMode = m_Source.m_pSetupData ? m_Source.m_pSetupData->GetDevLogMode(dev) : 0;
    wxString text;
    // The device number is shown 1-based and only when there are several devices, e.g. device
    // index 1 gives "2/".
    if (devs.GetAnzDev() > 1)
        text << wxString::Format("%d/", dev + 1);
    text << (m_bAnalog ? devs.Dev(dev).GetStdBezAna(mw, false, logMode) : devs.Dev(dev).GetStdBezDig(mw, false, logMode));
    // A user name is appended only when names exist for this device and value index; an empty name
    // adds nothing.
    if (m_Source.m_pBezeichnungen && dev < m_Source.m_pBezeichnungen->AnzDev()) {
        const TBezDev& bez = m_Source.m_pBezeichnungen->Dev(dev);
        const bool named = m_bAnalog ? mw < bez.AnzAna() : mw < bez.AnzDig();
        const wxString name = !named ? wxString() : m_bAnalog ? bez.GetBezAnalog(mw) : bez.GetBezDigital(mw);
        if (!name.empty())
            text << wxString::Format(" - %s", name);
    }
    return text;
}

template <class TGraph>
CProfilGraphsListT<TGraph>::CProfilGraphsListT(wxWindow* parent, wxWindowID id, const TProfilGraphsSource& source)
    : CProfilGraphsList(parent, id, source, std::is_same<TGraph, TProfilGraphAna>::value)
{
    // Called from this constructor rather than the base's, so any virtual call it makes reaches
    // this class's overrides such as GetRearrangeDataFormat.
    InitDnd();
}

template <class TGraph>
wxDataFormat CProfilGraphsListT<TGraph>::GetRearrangeDataFormat() const
{
    // The analog and digital lists give their rearrange drags distinct formats.
    return wxDataFormat(IsAnalog() ? "CProfilGraphsListAna::TRearrangeDndData"
                                   : "CProfilGraphsListDig::TRearrangeDndData");
}

template <class TGraph>
void CProfilGraphsListT<TGraph>::SetGraphs(const std::vector<TGraph>& graphs, bool newColors)
{
    // graph is a copy, so its colour can be replaced without touching the caller's vector.
    for (TGraph graph : graphs) {
        if (!HasMessw(graph.Dev, graph.Mw))
            continue;
        // Stops at TAnzProfilGraphsMax rows; the remaining graphs are dropped.
        if (GetItemCount() >= TAnzProfilGraphsMax)
            break;
        if (newColors)
            graph.Col = GetStdGraphColor(m_Graphs, int(m_Graphs.size()));
        // m_Graphs grows together with the rows, so row i and m_Graphs[i] stay the same graph.
        m_Graphs.push_back(graph);
        wxVector<wxVariant> row;
        row.push_back(wxVariant(MesswText(graph.Dev, graph.Mw)));
        wxVariant colour;
        colour << ToWxColour(graph.Col);
        row.push_back(colour);
        // Only analog rows carry the scaling cell, matching the column built only for the analog
        // list.
        if constexpr (std::is_same<TGraph, TProfilGraphAna>::value)
            row.push_back(wxVariant(long(graph.Skal)));
        row.push_back(wxVariant(wxString()));
        AppendItem(row);
    }
    UpdateLabel();
}

template <class TGraph>
void CProfilGraphsListT<TGraph>::AddGraphs(const TMesswPairs& pairs)
{
    std::vector<TGraph> graphs;
    for (const TMesswPair& p : pairs) {
        // Counts graphs already held plus those queued, so no more than the free rows are handed
        // over; SetGraphs checks the limit again.
        if (int(m_Graphs.size() + graphs.size()) >= TAnzProfilGraphsMax)
            break;
        // The colour given here is replaced in SetGraphs, which is called with newColors true.
        graphs.emplace_back(p.first, p.second, TRgb(0, 0, 0));
    }
    SetGraphs(graphs, true);
}

template <class TGraph>
const std::vector<TGraph>& CProfilGraphsListT<TGraph>::GetGraphs()
{
    wxASSERT_MSG(int(m_Graphs.size()) == GetItemCount(), "m_Graphs.size() == GetItemCount()");
    // If the counts differ, only rows present in both are read back.
    const int n = std::min(int(m_Graphs.size()), GetItemCount());
    for (int row = 0; row < n; ++row) {
        m_Graphs[row].Col = GetCellColour(row, ColFarbe);
        if constexpr (std::is_same<TGraph, TProfilGraphAna>::value) {
            wxVariant v;
            GetValue(v, row, ColSkalierung);
            // A null cell reads as 0, and a scaling outside 0 to AnzSkalFaktoren is stored as 0.
            const long skal = v.IsNull() ? 0 : v.GetLong();
            m_Graphs[row].Skal = skal >= 0 && skal <= AnzSkalFaktoren ? int(skal) : 0;
        }
    }
    return m_Graphs;
}

template <class TGraph>
void CProfilGraphsListT<TGraph>::ClearGraphs()
{
    DeleteAllItems();
    m_Graphs.clear();
    UpdateLabel();
}

template <class TGraph>
void CProfilGraphsListT<TGraph>::RemoveGraph(int row)
{
    // Only m_Graphs changes here; an out-of-range row leaves it as it is, and the label is
    // refreshed either way.
    if (row >= 0 && row < int(m_Graphs.size()))
        m_Graphs.erase(m_Graphs.begin() + row);
    UpdateLabel();
}

// Explicit instantiations, since the template's member definitions are in this file and not in the
// header.
template class CProfilGraphsListT<TProfilGraphAna>;
template class CProfilGraphsListT<TProfilGraphDig>;

CProfilGraphsCtrl::CProfilGraphsCtrl(wxWindow* parent, const TProfilGraphsSource& source, bool analog)
    : CGraphsPanel(parent)
{
    // The cast gives both branches of the conditional the same pointer type.
    CProfilGraphsList* list = analog ? static_cast<CProfilGraphsList*>(new CProfilGraphsListAna(this, wxID_ANY, source))
                                     : new CProfilGraphsListDig(this, wxID_ANY, source);
    Build(list);
    // UpdateLabel writes to this panel, the list's parent, so the count text is set once the panel
    // is built.
    list->UpdateLabel();
}

/*
 * A dialog edits a copy of the statistics profiles: a profile choice with delete and add tools,
 * title and chart-type fields, and a tree of the devices' statistic values beside the current
 * profile's graph list. m_Flows handles choosing, adding and deleting profiles. Through
 * TransferProfil it saves the fields into the current profile and loads them again. Values reach
 * the list from the tree's selection, by the add button or by dragging. After OK the caller takes
 * m_EditProfile and m_CustomColors. Without a stored size the constructor widens the dialog so the
 * tree and the list show whole.
 */
#include "statprofildlg.h"

#include "bezeichnungen.h"
#include "configwindow.h"
#include "devlist.h"
#include "fitlayout.h"
#include "interaction.h"
#include "messwtreepane.h"
#include "okcancelsizer.h"
#include "setupdata.h"
#include "statprofilgraphslist.h"
#include "windowgeometry.h"

#include <algorithm>
#include <wx/artprov.h>
#include <wx/utils.h>
#include <wx/bmpbuttn.h>
#include <wx/choice.h>
#include <wx/intl.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/treectrl.h>

CStatProfilDlg::CStatProfilDlg(wxWindow* parent, const TSetupData* setupData, const CDevList* devList,
                               const TBezeichnungen* bezeichnungen, const TStatProfile& profile,
                               const TCustomColors& colors, TWindowGeometry* geometry)
    : m_EditProfile(profile), m_CustomColors(colors), m_pSetupData(setupData), m_pDevList(devList),
      m_pBezeichnungen(bezeichnungen), m_pGeometry(geometry), m_Flows(this, m_EditProfile, {148, 149, 150})
{
    // At least one profile exists at all times.
    if (m_EditProfile.AnzProfile() == 0)
        m_EditProfile.AddDefaultProfil();
    // The window is created after the profile set has been given at least one profile.
    Create(parent, wxID_ANY, _("Profile verwalten"), wxDefaultPosition, wxDefaultSize,
           wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxMAXIMIZE_BOX | wxRESIZE_BORDER, "dialog");
    CreateControls();
    // The default width grows to what the labels need: the toolkit's fonts may be wider
    // than the ones the size was chosen for.
    wxSize defaultSize = FromDIP(wxSize(440, 345));
    // The width never drops below the best size the controls report.
    defaultSize.x = std::max(defaultSize.x, GetBestSize().x);
    InitProfilDlgGeometry(this, parent, m_pGeometry, defaultSize, [this] { TransferProfil(true); });
    m_Flows.Init(m_pProfilChoice, [this](bool save) { TransferProfil(save); },
                 [this](bool naming, wxString& name, bool& copy) {
                     return CProfilAddDlg::AskName<CStatProfilAddDlg>(this, &m_EditProfile, naming, name, copy);
                 });
    // The choice is filled before the fields are loaded from the current profile.
    m_Flows.Refresh();
    TransferProfil(false);
    // Without a stored size the list shows its columns whole: the heads and the names
    // of the shown profile in the language in use.
    CStatProfilGraphsList* list = m_pGraphs->GetList();
    Layout();
    // The columns, the scroll bar and the list's border.
    const int listWidth = list->GetColumnsWidth() + FromDIP(20) + list->GetSize().x - list->GetClientSize().x;
    if (!m_pGeometry || m_pGeometry->m_Width < 1 || m_pGeometry->m_Height < 1) {
        // Both panes whole side by side, each a third of the dialog at least.
        const int frame = GetSize().x - m_pSplitter->GetClientSize().x + m_pSplitter->GetSashSize() +
                          2 * m_pSplitter->GetBorderSize();
        const int missing = TwoPaneWidth(frame, m_TreeWidth, listWidth + m_pGraphs->WidthBesideList()) - GetSize().x;
        // At most nine tenths of the display: 1728 on a display 1920 wide.
        const int most = wxGetDisplaySize().x * 9 / 10;
        if (missing > 0 && GetSize().x < most) {
            // The dialog grows by what is missing but never past that limit, and it grows only
            // when it is narrower than the limit.
            SetSize(std::min(most, GetSize().x + missing), GetSize().y);
            CentreOverMainWindow(this);
        }
    }
    Layout();
    // Long names must not take the list's room, nor the list the tree's.
    KeepPanesUsable(m_pSplitter, this, [this] { return m_pGraphs->WidthBesideList(); }, m_TreeWidth, listWidth);

    Bind(wxEVT_TREE_BEGIN_DRAG, &CStatProfilDlg::OnTreeBeginDrag, this, ID_STATPROFIL_TREE);
    // The add button is enabled only while at least one value item is selected.
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) {
        TMesswPairs pairs;
        e.Enable(GetSelectedMessw(pairs));
    }, ID_STATPROFIL_MESSW_ADD);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnAdd(); }, ID_STATPROFIL_MESSW_ADD);
    Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { m_Flows.Chosen(); }, ID_STATPROFIL_CHOICE);
    Bind(wxEVT_TOOL, [this](wxCommandEvent&) { m_Flows.Delete(); }, ID_STATPROFIL_DELETE);
    Bind(wxEVT_TOOL, [this](wxCommandEvent&) { m_Flows.DeleteAll(); }, ID_STATPROFIL_DELETE_ALL);
    Bind(wxEVT_TOOL, [this](wxCommandEvent&) { OnProfilAdd(); }, ID_STATPROFIL_ADD);
}

void CStatProfilDlg::CreateControls()
{
    const int b = FromDIP(5);
    auto* top = new wxBoxSizer(wxVERTICAL);

    m_pToolBar = new wxToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                               wxTB_HORIZONTAL | wxTB_FLAT | wxTB_NODIVIDER, "toolbar");
    m_pToolBar->AddControl(new wxStaticText(m_pToolBar, wxID_ANY, _("Anzeigeprofil:")));
    // As wide as in the display-profile dialog: the demonstration's names whole.
    m_pProfilChoice = new wxChoice(m_pToolBar, ID_STATPROFIL_CHOICE, wxDefaultPosition,
                                   wxSize(ConvertDialogToPixels(wxSize(95, 0)).x, -1), 0, nullptr, wxCB_SORT);
    m_pToolBar->AddControl(m_pProfilChoice);
    const wxSize toolSize(16, 16);
    auto art = [&](const wxArtID& id) { return wxArtProvider::GetBitmapBundle(id, wxART_TOOLBAR, toolSize); };
    m_pToolBar->AddTool(ID_STATPROFIL_DELETE, wxString(), art(wxART_DELETE), _("Profil löschen"));
    m_pToolBar->AddTool(ID_STATPROFIL_DELETE_ALL, wxString(), art(wxART_CROSS_MARK), _("Alle Profile löschen"));
    m_pToolBar->AddTool(ID_STATPROFIL_ADD, wxString(), art(wxART_NEW), _("Neues Profil hinzufügen"));
    m_pToolBar->Realize();
    top->Add(m_pToolBar, 0, wxEXPAND | wxLEFT | wxRIGHT, b);

    auto* panel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "panel");
    auto* panelSizer = new wxBoxSizer(wxVERTICAL);
    // Two columns of label and control; the control column takes the extra width.
    auto* grid = new wxFlexGridSizer(2, b, b);
    grid->AddGrowableCol(1);
    grid->Add(new wxStaticText(panel, wxID_ANY, _("Diagrammtitel:")), 0, wxALIGN_CENTER_VERTICAL);
    m_pTxtTitel = new wxTextCtrl(panel, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0,
                                 wxDefaultValidator, "text");
    grid->Add(m_pTxtTitel, 1, wxEXPAND);
    grid->Add(new wxStaticText(panel, wxID_ANY, _("Diagrammtyp:")), 0, wxALIGN_CENTER_VERTICAL);
    // The entries' order matches the type index given to SetDiagrType and read back by
    // GetDiagrType.
    const wxString types[] = {_("Gruppierte Säulen"), _("Gestapelte Säulen"), _("Gestapelte Säulen (100%)")};
    m_pDiagrType = new wxChoice(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize, WXSIZEOF(types), types);
    grid->Add(m_pDiagrType, 0);
    panelSizer->Add(grid, 0, wxEXPAND | wxALL, b);

    auto* splitter = new wxSplitterWindow(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                          wxSP_3D | wxSP_LIVE_UPDATE, "splitter");
    splitter->SetMinimumPaneSize(FromDIP(30));
    wxPanel* left = CreateMesswTreePane(splitter, ID_STATPROFIL_MESSW_ADD, ID_STATPROFIL_TREE, b, m_pTree);

    m_pGraphs = new CStatProfilGraphsCtrl(splitter, m_pSetupData, m_pDevList, m_pBezeichnungen, &m_CustomColors);
    // The value pane shows its label, its add button and the values' names whole in
    // every language.
    FillMesswTree();
    m_TreeWidth = MesswTreePaneWidth(left, FromDIP(190));
    splitter->SplitVertically(left, m_pGraphs, m_TreeWidth);
    m_pSplitter = splitter;
    panelSizer->Add(splitter, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, b);
    panel->SetSizer(panelSizer);
    top->Add(panel, 1, wxEXPAND | wxLEFT | wxRIGHT, b);

    top->Add(CreateOkCancelSizerFocusOk(this), 0, wxEXPAND | wxALL, b);
    SetSizer(top);
}

void CStatProfilDlg::FillMesswTree()
{
    const wxTreeItemId root = m_pTree->AddRoot("hidden_root");
    const int anzDev = m_pDevList->GetAnzDev();
    for (int i = 0; i < anzDev; ++i) {
        const CDevice& dev = m_pDevList->Dev(i);
        // A device gets a designation only when the designations reach its index.
        const TBezDev* bez = m_pBezeichnungen && i < m_pBezeichnungen->AnzDev() ? &m_pBezeichnungen->Dev(i) : nullptr;
        // Devices are numbered from 1 in the label, so index 0 shows as Gerät1.
        wxString text = wxString::Format(_("Gerät%d (%s)"), i + 1, dev.GetStdBez());
        if (bez && !bez->m_Bez.empty())
            text << wxString::Format(" - %s", bez->m_Bez);
        const wxTreeItemId devItem = m_pTree->AppendName(root, text);
        // Without setup data the log mode is 0.
        const int logMode = m_pSetupData ? m_pSetupData->GetDevLogMode(i) : 0;
        for (int mw = 0; mw < dev.GetAnzAnalog(); ++mw) {
            // Only values allowed for statistics in the device's log mode get a tree item.
            if (!dev.IsAnaForStat(mw, logMode))
                continue;
            wxString item = dev.GetStdBezAna(mw, false, logMode);
            const wxString name = bez && mw < bez->AnzAna() ? bez->GetBezAnalog(mw) : wxString();
            if (!name.empty())
                item << wxString::Format(" - %s", name);
            // Only value items carry data, which holds the device and value indices; device items
            // carry none.
            m_pTree->AppendName(devItem, item, new TStatProfilMesswTreeItemData(i, mw));
        }
    }
    // A single device is expanded at once.
    if (anzDev == 1)
        m_pTree->ExpandAll();
}

bool CStatProfilDlg::GetSelectedMessw(TMesswPairs& pairs) const
{
    pairs.clear();
    wxArrayTreeItemIds items;
    m_pTree->GetSelections(items);
    for (size_t k = 0; k < items.size(); ++k) {
        // The cast leaves out device items, so they never reach the pairs.
        if (auto* data = dynamic_cast<TStatProfilMesswTreeItemData*>(m_pTree->GetItemData(items[k])))
            pairs.emplace_back(data->m_iDev, data->m_iMessw);
    }
    return !pairs.empty();
}

void CStatProfilDlg::TransferProfil(bool save)
{
    // A current profile exists because the constructor ensures at least one.
    TStatProfilData& profil = m_EditProfile.AktuellProfil();
    CStatProfilGraphsList* list = m_pGraphs->GetList();
    if (save) {
        profil.DiagrTitel = m_pTxtTitel->GetValue();
        profil.SetDiagrType(m_pDiagrType->GetSelection());
        profil.Graphs = list->GetGraphs();
    } else {
        // ChangeValue sets the text without sending a text event.
        m_pTxtTitel->ChangeValue(profil.DiagrTitel);
        m_pDiagrType->SetSelection(profil.GetDiagrType());
        list->ClearGraphs();
        list->AppendGraphs(profil.Graphs, false);
    }
}

void CStatProfilDlg::OnProfilAdd()
{
    // The title gets focus and selection only when a profile was actually added.
    if (!m_Flows.Add())
        return;
    m_pTxtTitel->SetFocus();
    m_pTxtTitel->SelectAll();
}

void CStatProfilDlg::OnAdd()
{
    TMesswPairs pairs;
    if (!GetSelectedMessw(pairs))
        return;
    CStatProfilGraphsList* list = m_pGraphs->GetList();
    // DecideMesswDrop gives how many of the selected values fit, and the first ones in selection
    // order are added. A result of 0 or less adds nothing.
    const int add = DecideMesswDrop(StatProfilDropRule(146, 147), list->GetItemCount(), int(pairs.size()), 0);
    if (add > 0)
        list->AddGraphs(TMesswPairs(pairs.begin(), pairs.begin() + add));
}

void CStatProfilDlg::OnTreeBeginDrag(wxTreeEvent& event)
{
    // Drags start only from a value item.
    if (!dynamic_cast<TStatProfilMesswTreeItemData*>(m_pTree->GetItemData(event.GetItem())))
        return;
    TMesswPairs pairs;
    if (!GetSelectedMessw(pairs))
        return;
    TStatProfilMesswDndData data(pairs);
    CGraphsList* list = m_pGraphs->GetList();
    // The list's own rearranging is off while the drag runs, so a drop on it comes only from the
    // tree. DoDragDrop returns when the drag ends, and rearranging is switched on again.
    list->EnableRearrangeDrop(false);
    wxDropSource source(data, m_pTree);
    source.DoDragDrop(wxDrag_CopyOnly);
    list->EnableRearrangeDrop(true);
}

// The dialog checks a new name against the existing profiles with CheckProfilName.
CStatProfilAddDlg::CStatProfilAddDlg(wxWindow* parent, const TStatProfile* profile, bool naming)
    : CProfilAddDlg(
          parent, [profile](const wxString& name) { return CheckProfilName(*profile, name); }, naming, 151)
{
}

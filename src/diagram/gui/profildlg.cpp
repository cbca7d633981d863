/*
 * Runs the display-profile dialog: a toolbar with the profile choice and delete/add tools, a title
 * field, a Y standard range with validated limits, and a splitter with a tree of each device's
 * values beside an analog and a digital graph list. It edits its own copy of the profiles,
 * m_EditProfile; TProfilChoiceFlows chooses, deletes and adds profiles and calls TransferProfil to
 * move values between the controls and the current profile. Values reach the lists through the add
 * button or by dragging tree items. InitProfilDlgGeometry, shared by profile dialogs, places the
 * dialog and captures its geometry on closing; CProfilAddDlg asks for a new profile name.
 */
#include "profildlg.h"

#include "bezeichnungen.h"
#include "clientdata.h"
#include "devlist.h"
#include "interaction.h"
#include "messwtreepane.h"
#include "okcancelsizer.h"
#include "profilgraphslist.h"
#include "profilrules.h"
#include "setupdata.h"
#include "windowgeometry.h"

#include <wx/artprov.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/display.h>
#include <wx/intl.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/treectrl.h>
#include <wx/valnum.h>

CProfilDlg::CProfilDlg(wxWindow* parent, const TSetupData& setupData, const CDevList& devList,
                       const TBezeichnungen& bezeichnungen, const TProfile& profile, const TCustomColors& colors,
                       TWindowGeometry* geometry)
    : m_EditProfile(profile), m_CustomColors(colors), m_pSetupData(&setupData), m_pDevList(&devList),
      m_pBezeichnungen(&bezeichnungen), m_pGeometry(geometry), m_Flows(this, m_EditProfile, {68, 69, 126})
{
    // The flows and TransferProfil work on AktuellProfil, so at least one profile must exist; an
    // empty copy gets the default profile.
    if (m_EditProfile.AnzProfile() == 0)
        m_EditProfile.AddDefaultProfil();
    // The window is created only after the members, among them m_Flows holding a reference to
    // m_EditProfile, are initialised.
    Create(parent, wxID_ANY, _("Profile verwalten"), wxDefaultPosition, wxDefaultSize,
           wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxMINIMIZE_BOX | wxRESIZE_BORDER, "dialog");
    CreateControls();
    // On OK the controls are first written into the current profile, then geometry is captured.
    InitProfilDlgGeometry(this, parent, m_pGeometry, ConvertDialogToPixels(wxSize(510, 345)),
                          [this] { TransferProfil(true); });
    // Long names must not take the lists' room, nor the lists the tree's.
    KeepPanesUsable(m_pSplitter, this, [this] { return m_pGraphsAna->WidthBesideList(); }, m_TreeWidth,
                    m_pGraphsAna->GetList()->GetColumnsWidth() + FromDIP(20));
    // Init must come before Refresh, which fills the choice given here.
    m_Flows.Init(m_pProfilChoice, [this](bool save) { TransferProfil(save); },
                 [this](bool naming, wxString& name, bool& copy) {
                     return CProfilAddDlg::AskName<CProfilAddDlg>(this, &m_EditProfile, naming, name, copy);
                 });
    m_Flows.Refresh();
    // Fills the controls from the current profile chosen by Refresh.
    TransferProfil(false);

    Bind(wxEVT_TREE_BEGIN_DRAG, &CProfilDlg::OnTreeBeginDrag, this, ID_PROFIL_TREE);
    // The add button is enabled only while at least one value item is selected; device and group
    // items carry no data.
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) {
        TMesswPairs ana, dig;
        e.Enable(GetSelectedMessw(ana, dig));
    }, ID_PROFIL_MESSW_ADD);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnAdd(); }, ID_PROFIL_MESSW_ADD);
    Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { m_Flows.Chosen(); }, ID_PROFIL_CHOICE);
    Bind(wxEVT_TOOL, [this](wxCommandEvent&) { m_Flows.Delete(); }, ID_PROFIL_DELETE);
    Bind(wxEVT_TOOL, [this](wxCommandEvent&) { m_Flows.DeleteAll(); }, ID_PROFIL_DELETE_ALL);
    Bind(wxEVT_TOOL, [this](wxCommandEvent&) { OnProfilAdd(); }, ID_PROFIL_ADD);
}

void CProfilDlg::CreateControls()
{
    const int b = FromDIP(5);
    auto* top = new wxBoxSizer(wxVERTICAL);

    m_pToolBar = new wxToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                               wxTB_HORIZONTAL | wxTB_FLAT | wxTB_NODIVIDER, "toolbar");
    m_pToolBar->AddControl(new wxStaticText(m_pToolBar, wxID_ANY, _("Anzeigeprofil:")));
    // The choice sorts names, so its positions differ from profile indices;
    // TChoicesWithIndexClientData keeps the mapping.
    m_pProfilChoice = new wxChoice(m_pToolBar, ID_PROFIL_CHOICE, wxDefaultPosition,
                                   wxSize(ConvertDialogToPixels(wxSize(95, 0)).x, -1), 0, nullptr, wxCB_SORT);
    m_pToolBar->AddControl(m_pProfilChoice);
    const wxSize toolSize(16, 16);
    auto art = [&](const wxArtID& id) { return wxArtProvider::GetBitmapBundle(id, wxART_TOOLBAR, toolSize); };
    m_pToolBar->AddTool(ID_PROFIL_DELETE, wxString(), art(wxART_DELETE), _("Profil löschen"));
    m_pToolBar->AddSeparator();
    m_pToolBar->AddTool(ID_PROFIL_DELETE_ALL, wxString(), art(wxART_CROSS_MARK), _("Alle Profile löschen"));
    m_pToolBar->AddTool(ID_PROFIL_ADD, wxString(), art(wxART_NEW), _("Neues Profil hinzufügen"));
    m_pToolBar->Realize();
    top->Add(m_pToolBar, 0, wxEXPAND | wxLEFT | wxRIGHT, b);

    auto* panel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_SUNKEN | wxTAB_TRAVERSAL,
                              "panel");
    auto* panelSizer = new wxBoxSizer(wxVERTICAL);
    auto* titelRow = new wxBoxSizer(wxHORIZONTAL);
    titelRow->Add(new wxStaticText(panel, wxID_ANY, _("Diagrammtitel:")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, b);
    m_pTxtTitel = new wxTextCtrl(panel, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0,
                                 wxDefaultValidator, "text");
    titelRow->Add(m_pTxtTitel, 1);
    panelSizer->Add(titelRow, 0, wxEXPAND | wxALL, b);

    auto* box = new wxStaticBoxSizer(
        new wxStaticBox(panel, wxID_ANY,
                        wxString::Format(_("Standardskalierung Y-Achse (%d ... %d)"), YStdLimitMin, YStdLimitMax),
                        wxDefaultPosition, wxDefaultSize, 0, "groupBox"),
        wxHORIZONTAL);
    // Each field's validator is bound to a member int with the Y limits as range; TransferProfil
    // moves the values explicitly through the validators.
    auto numberField = [&](int* value) {
        wxIntegerValidator<int> validator(value);
        validator.SetRange(YStdLimitMin, YStdLimitMax);
        return new wxTextCtrl(box->GetStaticBox(), wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0,
                              validator);
    };
    box->Add(new wxStaticText(box->GetStaticBox(), wxID_ANY, _("Minimum:")), 0, wxALIGN_CENTER_VERTICAL | wxALL, b);
    m_pTxtYStdMin = numberField(&m_YStdMin);
    box->Add(m_pTxtYStdMin, 0, wxALL, b);
    box->Add(new wxStaticText(box->GetStaticBox(), wxID_ANY, _("Maximum:")), 0, wxALIGN_CENTER_VERTICAL | wxALL, b);
    m_pTxtYStdMax = numberField(&m_YStdMax);
    box->Add(m_pTxtYStdMax, 0, wxALL, b);
    panelSizer->Add(box, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, b);

    auto* splitter = new wxSplitterWindow(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                          wxSP_3D | wxSP_LIVE_UPDATE, "splitter");
    splitter->SetMinimumPaneSize(FromDIP(30));
    wxPanel* left = CreateMesswTreePane(splitter, ID_PROFIL_MESSW_ADD, ID_PROFIL_TREE, b, m_pTree);

    auto* right = new wxSplitterWindow(splitter, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                       wxSP_3D | wxSP_LIVE_UPDATE);
    right->SetMinimumPaneSize(ConvertDialogToPixels(wxSize(0, 16)).y);
    right->SetSashGravity(0.5);
    const TProfilGraphsSource source{m_pSetupData, m_pDevList, m_pBezeichnungen, &m_CustomColors};
    m_pGraphsAna = new CProfilGraphsCtrlAna(right, source);
    m_pGraphsDig = new CProfilGraphsCtrlDig(right, source);
    right->SplitHorizontally(m_pGraphsAna, m_pGraphsDig);
    // The value pane shows its label and add button whole in every language.
    m_TreeWidth = MesswTreePaneWidth(left, ConvertDialogToPixels(wxSize(200, 0)).x);
    splitter->SplitVertically(left, right, m_TreeWidth);
    m_pSplitter = splitter;
    panelSizer->Add(splitter, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, b);
    panel->SetSizer(panelSizer);
    top->Add(panel, 1, wxEXPAND | wxLEFT | wxRIGHT, b);

    top->Add(CreateOkCancelSizer(this), 0, wxEXPAND | wxALL, b);
    SetSizer(top);
    // FillMesswTree runs last, after m_pTree was created by CreateMesswTreePane.
    FindWindow(wxID_OK)->SetFocus();
    FillMesswTree();
}

// Builds a hidden root, one node per device, and under it an analog and a digital group holding a
// leaf per value; only leaves carry TProfilMesswTreeItemData with kind, device and value index.
void CProfilDlg::FillMesswTree()
{
    const wxTreeItemId root = m_pTree->AddRoot("hidden_root");
    const int anzDev = m_pDevList->GetAnzDev();
    for (int i = 0; i < anzDev; ++i) {
        const CDevice& dev = m_pDevList->Dev(i);
        // Names may cover fewer devices or values than exist, so every lookup is checked; e.g. a
        // device with 3 analog values and 2 analog names shows the third value without a name
        // suffix.
        const bool hasBez = i < m_pBezeichnungen->AnzDev();
        const TBezDev* bez = hasBez ? &m_pBezeichnungen->Dev(i) : nullptr;
        wxString text = wxString::Format(_("Gerät%d (%s)"), i + 1, dev.GetStdBez());
        if (bez && !bez->m_Bez.empty())
            text << wxString::Format(" - %s", bez->m_Bez);
        const wxTreeItemId devItem = m_pTree->AppendName(root, text);
        const int logMode = m_pSetupData->GetDevLogMode(i);
        for (const bool analog : {true, false}) {
            const int count = analog ? dev.GetAnzAnalog() : dev.GetAnzDigital();
            // A device without analog or digital values gets no group of that kind.
            if (count <= 0)
                continue;
            const wxTreeItemId group = m_pTree->AppendItem(devItem, analog ? _("Analog") : _("Digital"));
            for (int mw = 0; mw < count; ++mw) {
                wxString item = analog ? dev.GetStdBezAna(mw, false, logMode) : dev.GetStdBezDig(mw, false, logMode);
                const bool named = bez && (analog ? mw < bez->AnzAna() : mw < bez->AnzDig());
                const wxString name = !named ? wxString() : analog ? bez->GetBezAnalog(mw) : bez->GetBezDigital(mw);
                if (!name.empty())
                    item << wxString::Format(" - %s", name);
                m_pTree->AppendName(group, item, new TProfilMesswTreeItemData(analog, i, mw));
            }
            m_pTree->Expand(group);
        }
    }
    // With a single device its node is expanded too; otherwise only the groups are.
    if (anzDev == 1)
        m_pTree->ExpandAll();
}

// Sorts the selected leaves into analog and digital (device, value) pairs, ignoring items without
// data; true when either list is non-empty.
bool CProfilDlg::GetSelectedMessw(TMesswPairs& ana, TMesswPairs& dig) const
{
    ana.clear();
    dig.clear();
    wxArrayTreeItemIds items;
    m_pTree->GetSelections(items);
    for (size_t k = 0; k < items.size(); ++k) {
        const wxTreeItemId id = items[k];
        auto* data = dynamic_cast<TProfilMesswTreeItemData*>(m_pTree->GetItemData(id));
        if (data)
            (data->m_bAnalog ? ana : dig).emplace_back(data->m_iDev, data->m_iMessw);
    }
    return !ana.empty() || !dig.empty();
}

void CProfilDlg::TransferProfil(bool toProfile)
{
    // toProfile true writes the controls into the current profile; false loads it into the
    // controls.
    TProfilData& profil = m_EditProfile.AktuellProfil();
    if (toProfile) {
        profil.DiagrTitel = m_pTxtTitel->GetValue();
        m_pTxtYStdMin->GetValidator()->TransferFromWindow();
        m_pTxtYStdMax->GetValidator()->TransferFromWindow();
        // The limits read from the validators pass through NormalizeYStdRange before they are
        // stored.
        NormalizeYStdRange(m_YStdMin, m_YStdMax);
        profil.YStdMin = m_YStdMin;
        profil.YStdMax = m_YStdMax;
        profil.GraphsAna = m_pGraphsAna->GetList()->GetGraphs();
        profil.GraphsDig = m_pGraphsDig->GetList()->GetGraphs();
    } else {
        // ChangeValue sets the title without sending a text event.
        m_pTxtTitel->ChangeValue(profil.DiagrTitel);
        m_YStdMin = profil.YStdMin;
        m_YStdMax = profil.YStdMax;
        m_pTxtYStdMin->GetValidator()->TransferToWindow();
        m_pTxtYStdMax->GetValidator()->TransferToWindow();
        // Each list is cleared before the profile's graphs are set, so no graphs of the previous
        // profile remain.
        m_pGraphsAna->GetList()->ClearGraphs();
        m_pGraphsAna->GetList()->SetGraphs(profil.GraphsAna, false);
        m_pGraphsDig->GetList()->ClearGraphs();
        m_pGraphsDig->GetList()->SetGraphs(profil.GraphsDig, false);
    }
}

void CProfilDlg::OnProfilAdd()
{
    // After a profile was added, the title is focused and selected for entry.
    if (!m_Flows.Add())
        return;
    m_pTxtTitel->SetFocus();
    m_pTxtTitel->SelectAll();
}

void CProfilDlg::OnAdd()
{
    TMesswPairs ana, dig;
    if (!GetSelectedMessw(ana, dig))
        return;
    CProfilGraphsListAna* listAna = m_pGraphsAna->GetList();
    CProfilGraphsListDig* listDig = m_pGraphsDig->GetList();
    // A non-empty text from ProfilAddLimitText is asked as a question: Cancel stops the whole add,
    // OK adds anyway.
    const wxString text = ProfilAddLimitText(listAna->GetItemCount(), int(ana.size()), listDig->GetItemCount(),
                                             int(dig.size()), TAnzProfilGraphsMax);
    if (!text.empty() && GetInteraction().Message(125, text, wxOK | wxCANCEL | wxICON_EXCLAMATION, this) != wxOK)
        return;
    if (!ana.empty())
        listAna->AddGraphs(ana);
    if (!dig.empty())
        listDig->AddGraphs(dig);
}

void CProfilDlg::OnTreeBeginDrag(wxTreeEvent& event)
{
    // A drag starts only on a value leaf and then carries every selected value, analog and
    // digital.
    if (!dynamic_cast<TProfilMesswTreeItemData*>(m_pTree->GetItemData(event.GetItem())))
        return;
    TMesswPairs ana, dig;
    if (!GetSelectedMessw(ana, dig))
        return;
    TProfilMesswDndData data(ana, dig);
    // Reordering drops in the lists are off while the drag runs; DoDragDrop returns only when it
    // ends, and they are turned on again.
    CGraphsList* lists[] = {m_pGraphsAna->GetList(), m_pGraphsDig->GetList()};
    for (CGraphsList* list : lists)
        list->EnableRearrangeDrop(false);
    wxDropSource source(data, m_pTree);
    source.DoDragDrop(wxDrag_CopyOnly);
    for (CGraphsList* list : lists)
        list->EnableRearrangeDrop(true);
}

void InitProfilDlgGeometry(wxDialog* dlg, wxWindow* parent, TWindowGeometry* geometry, const wxSize& defaultSize,
                           std::function<void()> onOk)
{
    // Stored geometry is placed on the display of the parent; without it the dialog gets the
    // default size at the top left of the client area of the display showing the parent's
    // top-level window, display 0 when there is no parent or none is found.
    const bool stored = geometry && geometry->m_Width > 0 && geometry->m_Height > 0;
    if (stored) {
        dlg->SetSize(GetWindowRectOnDisplayOf(*geometry, parent));
    } else {
        int display = parent ? wxDisplay::GetFromWindow(wxGetTopLevelParent(parent)) : 0;
        if (display == wxNOT_FOUND)
            display = 0;
        dlg->SetSize(wxRect(wxDisplay(display).GetClientArea().GetTopLeft(), defaultSize));
    }
    dlg->Layout();
    // Centred over the main window in both cases, and maximized only afterwards.
    CentreOverMainWindow(dlg);
    if (stored && geometry->m_bMax)
        dlg->Maximize();

    const auto capture = [dlg, geometry] {
        if (geometry)
            CaptureWindowGeometry(*geometry, dlg);
    };
    // OK runs onOk before capturing; Skip lets the dialog's own OK and Cancel handling end it.
    dlg->Bind(wxEVT_BUTTON, [capture, onOk](wxCommandEvent& e) {
        if (onOk)
            onOk();
        capture();
        e.Skip();
    }, wxID_OK);
    dlg->Bind(wxEVT_BUTTON, [capture](wxCommandEvent& e) {
        capture();
        e.Skip();
    }, wxID_CANCEL);
    dlg->Bind(wxEVT_CLOSE_WINDOW, [capture](wxCloseEvent& e) {
        capture();
        e.Skip();
    });
}

// Mode 1 gives the naming form; names are checked against the given profiles with CheckProfilName.
CProfilAddDlg::CProfilAddDlg(wxWindow* parent, const TProfile* profile, int mode)
    : CProfilAddDlg(
          parent, [profile](const wxString& name) { return CheckProfilName(*profile, name); }, mode == 1, 70)
{
}

CProfilAddDlg::CProfilAddDlg(wxWindow* parent, TNameCheck check, bool naming, int existsMsg)
    : wxDialog(parent, wxID_ANY, naming ? _("Profil erstellen") : _("Neues Profil hinzufügen"), wxDefaultPosition,
               wxDefaultSize, wxDEFAULT_DIALOG_STYLE, "dialog"),
      m_Check(std::move(check)), m_ExistsMsg(existsMsg)
{
    const int b = FromDIP(5);
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(this, wxID_ANY, _("Profilname:")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, b);
    m_pTxtName = new wxTextCtrl(this, ID_PROFIL_CHOICE, wxString(), wxDefaultPosition,
                                wxSize(ConvertDialogToPixels(wxSize(100, 0)).x, -1), 0, wxDefaultValidator, "text");
    m_pTxtName->SetMaxLength(ProfilNameMaxLen);
    row->Add(m_pTxtName, 1);
    top->Add(row, 0, wxEXPAND | wxALL, b);
    // The copy check box exists only in the form that adds a new profile.
    if (!naming) {
        m_pChkCopy = new wxCheckBox(this, wxID_ANY, _("Einstellungen vom ausgewählten Profil kopieren"),
                                    wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "check");
        top->Add(m_pChkCopy, 0, wxALL, b);
    }
    top->Add(CreateOkCancelSizer(this), 0, wxEXPAND | wxALL, b);
    m_pBtnOK = static_cast<wxButton*>(FindWindow(wxID_OK));
    // OK stays disabled until the name field has text.
    m_pBtnOK->Disable();
    SetSizerAndFit(top);
    Centre();

    m_pTxtName->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { m_pBtnOK->Enable(!m_pTxtName->IsEmpty()); });
    Bind(wxEVT_BUTTON, &CProfilAddDlg::OnOK, this, wxID_OK);
}

bool CProfilAddDlg::IsCopy() const
{
    // False in the naming form, which has no check box.
    return m_pChkCopy && m_pChkCopy->GetValue();
}

void CProfilAddDlg::OnOK(wxCommandEvent&)
{
    const wxString name = m_pTxtName->GetValue();
    // Only an accepted name ends the dialog; the event is not skipped, so the default OK handling
    // never closes it otherwise.
    switch (m_Check(name)) {
    case ProfilNameOk:
        m_Name = name;
        EndModal(wxID_OK);
        return;
    // An existing name is reported; an empty or too long one only refocuses the field.
    case ProfilNameExists:
        GetInteraction().Message(m_ExistsMsg, wxString::Format(_("Das Profil \"%s\" existiert bereits."), name),
                                 wxOK | wxICON_EXCLAMATION, this);
        break;
    case ProfilNameEmpty:
    case ProfilNameTooLong:
        break;
    }
    m_pTxtName->SetFocus();
    m_pTxtName->SelectAll();
}

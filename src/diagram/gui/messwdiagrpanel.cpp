/*
 * Hosts the measured-value diagram page: a toolbar with a profile choice and a standard-range
 * choice sits above a splitter that holds the diagram canvas and a notes panel. Toolbar commands
 * act on the canvas's CDiagrView, then call the canvas's Sync to repaint what the view marked.
 * Refresh reasons collect as bits in m_RefreshFlags, and DoRefresh carries them all out in one
 * pass. A new start or customer rebuilds the device list, profile choice, log file list and graphs
 * data, while setup and readout reasons do less. The notes panel's filtered list is mirrored into
 * the view as timestamps plus a selected index, so the diagram can mark them.
 */
#include "messwdiagrpanel.h"

#include "clientdata.h"
#include "configdabrel.h"
#include "configwindow.h"
#include "damageddayfiles.h"
#include "datumdlg.h"
#include "devlist.h"
#include "interaction.h"
#include "kunden.h"
#include "messwdiagrcanvas.h"
#include "messwdiagrprintout.h"
#include "profildlg.h"
#include "notizen.h"
#include "notizendsplpanel.h"
#include "notizenlistctrl.h"
#include "setupfile.h"
#include "toolpictures.h"

#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/toolbar.h>

CMesswDiagrPanel::CMesswDiagrPanel(wxWindow* parent, TSetupFile* setupFile, CNotizen* notizen, CConfigMain* cfgMain,
                                   CConfigWindow* cfgWindow)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_SUNKEN | wxTAB_TRAVERSAL | wxWANTS_CHARS,
              "panel"),
      m_pSetupFile(setupFile), m_pNotizen(notizen), m_pCfgMain(cfgMain), m_pCfgWindow(cfgWindow),
      m_DevList(std::make_unique<CDevList>())
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(sizer);
    // Must come before the sizer call and the selection below, because it creates m_pToolBar,
    // m_pProfilChoice and m_pStdXRangeChoice.
    CreateToolBar();
    sizer->Add(m_pToolBar, 0, wxEXPAND);

    // The lambda stores the canvas in m_pCanvas as it creates it, so m_pCanvas is set once this
    // call returns; the tool states and range selection below read the view through it.
    m_pSplitter = CreateCanvasNotesSplitter(
        this, [this](wxSplitterWindow* splitter) { return m_pCanvas = new CMesswDiagrCanvas(splitter, this); },
        notizen, m_pNotizenPanel, m_SashPos);
    sizer->Add(m_pSplitter, 1, wxEXPAND);
    SetTool(ID_NOTIZEN, true);
    // The check tools start from the view's own cursor and grid flags, so toolbar and diagram
    // agree from the first paint.
    SetTool(ID_CURSOR, m_pCanvas->View().m_bCursor);
    SetTool(ID_GRID, m_pCanvas->View().m_bGrid);
    m_pStdXRangeChoice->SetSelection(m_pCanvas->View().GetStdRangeX());

    // All tool clicks land in OnTool; ids it does not know are skipped on to other handlers.
    Bind(wxEVT_TOOL, &CMesswDiagrPanel::OnTool, this);
    BindChartChoice(m_pProfilChoice, m_pCanvas, [this] { OnProfilChoice(); });
    BindChartChoice(m_pStdXRangeChoice, m_pCanvas, [this] { OnStdXRangeChoice(); });
    // Only selections in the notes panel's list, by its ID_LIST id, reach OnNotizSelected.
    Bind(wxEVT_LIST_ITEM_SELECTED, &CMesswDiagrPanel::OnNotizSelected, this, CNotizenDsplPanel::ID_LIST);
}

CMesswDiagrPanel::~CMesswDiagrPanel() = default;

void CMesswDiagrPanel::CreateToolBar()
{
    m_pToolBar = CreatePageToolBar(this, ID_PROFIL_CHOICE, m_pProfilChoice);
    m_pToolBar->AddTool(ID_PROFILE_VERWALTEN, wxString(), ToolPicture(TToolPicture::Curves), _("Profile verwalten") + "...");
    m_pToolBar->AddSeparator();
    m_pToolBar->AddCheckTool(ID_CURSOR, wxString(), ToolPicture(TToolPicture::Cursor), wxNullBitmap, _("Cursor ein-/ausblenden"));
    m_pToolBar->AddCheckTool(ID_GRID, wxString(), ToolPicture(TToolPicture::Grid), wxNullBitmap, _("Raster ein-/ausblenden"));
    m_pToolBar->AddCheckTool(ID_NOTIZEN, wxString(), ToolPicture(TToolPicture::Notes), wxNullBitmap, _("Notizen ein-/ausblenden"));
    m_pToolBar->AddSeparator();
    // The selection index is passed on unchanged as the standard range, so the order of these
    // texts is the order of the range indices.
    m_pStdXRangeChoice = new wxChoice(m_pToolBar, ID_STDXRANGE, wxDefaultPosition, wxDefaultSize,
                                      CDiagrView::GetStdXRangeTexts());
    m_pToolBar->AddControl(m_pStdXRangeChoice);
    m_pToolBar->AddTool(ID_TAG_WAEHLEN, wxString(), ToolPicture(TToolPicture::Calendar), _("Tag wählen") + "...");
    m_pToolBar->AddTool(ID_WOCHE_ZURUECK, wxString(), ToolPicture(TToolPicture::PreviousFar), _("Vorherige Woche"));
    m_pToolBar->AddTool(ID_TAG_ZURUECK, wxString(), ToolPicture(TToolPicture::Previous), _("Vorheriger Tag"));
    m_pToolBar->AddTool(ID_TAG_VOR, wxString(), ToolPicture(TToolPicture::Next), _("Nächster Tag"));
    m_pToolBar->AddTool(ID_WOCHE_VOR, wxString(), ToolPicture(TToolPicture::NextFar), _("Nächste Woche"));
    m_pToolBar->AddSeparator();
    m_pToolBar->AddTool(ID_ZOOM_IN, wxString(), ToolPicture(TToolPicture::ZoomIn), _("Zeitachse hineinzoomen"));
    m_pToolBar->AddTool(ID_ZOOM_OUT, wxString(), ToolPicture(TToolPicture::ZoomOut), _("Zeitachse herauszoomen"));
    m_pToolBar->AddSeparator();
    m_pToolBar->AddTool(ID_AUTOSCALE_Y, wxString(), ToolPicture(TToolPicture::AutoScale), _("Autoskalierung Y-Achse"));
    m_pToolBar->AddTool(ID_STDSCALE_Y, wxString(), ToolPicture(TToolPicture::StdScale), _("Standardskalierung Y-Achse"));
    NameToolsByTips(m_pToolBar);
    // Realize lays out the toolbar and is needed once every tool and control has been added.
    m_pToolBar->Realize();
}

void CMesswDiagrPanel::SetTool(int id, bool on)
{
    SetToolState(m_pToolBar, id, on);
}

// --- refresh ----------------------------------------------------------------------------

void CMesswDiagrPanel::DoRefresh()
{
    // The flags are cleared before the work, so a reason raised while it runs stays set for the
    // next call instead of being lost.
    const int flags = m_RefreshFlags;
    if (flags == 0)
        return;
    m_RefreshFlags = 0;
    CDiagrView& view = m_pCanvas->View();
    // Every pending reason is carried out: a lower one left undone would leave new
    // days unlisted or the notes panel with indices into changed notes.
    if (flags & (REFRESH_START | REFRESH_KUNDE)) {
        m_DevList->Create(m_pSetupFile->m_SetupData);
        RefreshProfilChoice();
        ApplyProfil();
        UpdateLogFileList();
        CreateGraphsData();
        m_pCanvas->RefreshDiagr(0);
    } else {
        if (flags & REFRESH_SETUP) {
            m_DevList->Create(m_pSetupFile->m_SetupData);
            CreateGraphsData();
            m_pCanvas->RefreshDiagr(3);
        }
        if (flags & REFRESH_READOUT) {
            UpdateLogFileList();
            // All loaded days are dropped so they are read again from the new log file list; the
            // cursor is then cleared and moved to the end of all data.
            if (TGraphsData* g = view.GetGraphsData())
                g->MesswTage().DeleteTage(0, g->MesswTage().AnzTage());
            view.ClearCursor();
            view.MoveCursorToTotalEnd();
            m_pCanvas->Sync();
        }
    }
    // The notes panel is refreshed first because CopyNotizenToDiagr reads the list's indices.
    if (flags & (REFRESH_START | REFRESH_KUNDE | REFRESH_NOTIZEN)) {
        m_pNotizenPanel->RefreshNotizen();
        CopyNotizenToDiagr();
        view.RefreshDiagr(4);
        m_pCanvas->Sync();
    }
    // Only the five lowest bits are known reasons.
    wxASSERT_MSG((flags & ~0x1F) == 0, "unknown refresh reason");
}

void CMesswDiagrPanel::UpdateLogFileList()
{
    // Without a main configuration both the customer and the data directory are empty.
    const wxString kunde = m_pCfgMain ? m_pCfgMain->GetKundenCfg().m_Aktuell : wxString();
    m_Source.Init(GetKundeLogXDir(m_pCfgMain ? m_pCfgMain->GetDataDir() : wxString(), kunde));
}

// --- profiles ---------------------------------------------------------------------------

void CMesswDiagrPanel::RefreshProfilChoice()
{
    const TProfile& profile = m_pSetupFile->m_Profile;
    FillProfilChoice(m_pProfilChoice, profile.GetProfilNames(), profile.m_Aktuell, profile.m_bDefaultProfil);
}

void CMesswDiagrPanel::ApplyProfil()
{
    const TProfile& profile = m_pSetupFile->m_Profile;
    // With no profiles the title and the standard Y range keep their values.
    if (profile.AnzProfile() == 0)
        return;
    const TProfilData& p = profile.AktuellProfil();
    CDiagrView& view = m_pCanvas->View();
    view.m_Titel = p.DiagrTitel;
    view.SetStandardRangeY(p.YStdMin, p.YStdMax);
}

void CMesswDiagrPanel::SelectProfil(bool changed)
{
    ApplyProfil();
    CreateGraphsData();
    m_pCanvas->RefreshDiagr(changed ? 2 : 3);
}

void CMesswDiagrPanel::CreateGraphsData()
{
    const TProfile& profile = m_pSetupFile->m_Profile;
    CDiagrView& view = m_pCanvas->View();
    // With no profiles the graphs data is still built, from this default profile.
    static const TProfilData none;
    const TProfilData& p = profile.AnzProfile() > 0 ? profile.AktuellProfil() : none;
    view.SetGraphsData(::CreateGraphsData(p, *m_DevList, m_pSetupFile->m_SetupData, m_pSetupFile->m_Bezeichnungen));
}

void CMesswDiagrPanel::OnProfilChoice()
{
    const int pos = m_pProfilChoice->GetSelection();
    // A negative position means nothing is selected, and the current profile is kept.
    if (pos < 0)
        return;
    // The list position is turned into the profile index through the choice's client data.
    TChoicesWithIndexClientData choices(m_pProfilChoice);
    m_pSetupFile->m_Profile.m_Aktuell = choices.GetIndex(pos);
    SelectProfil(true);
}

// --- data for the canvas ------------------------------------------------------------------

void CMesswDiagrPanel::OnDsplDaysChanged(const TDatum& first, const TDatum& last)
{
    // The notes filter follows the diagram's shown days, so the list and the marks cover the same
    // span.
    m_pNotizenPanel->m_pNotizenListCtrl->m_NotizenFilter.SetZeitraum(first, last);
    m_pNotizenPanel->RefreshNotizen();
    CopyNotizenToDiagr();
}

void CMesswDiagrPanel::CopyNotizenToDiagr()
{
    CDiagrView& view = m_pCanvas->View();
    const CNotizenListCtrl* list = m_pNotizenPanel->m_pNotizenListCtrl;
    view.m_NotizZeitp.clear();
    const int anz = m_pNotizen ? m_pNotizen->GetAnzNotizen() : 0;
    // With the notes pane hidden the timestamp list stays empty and no notes are marked.
    if (m_pSplitter->IsSplit()) {
        for (int index : list->m_NotizIndices)
            // An index the notes no longer have keeps its place but shows nothing.
            view.m_NotizZeitp.push_back(index >= 0 && index < anz ? (*m_pNotizen)[index].GetDatumUhrzeit()
                                                                  : TDatumUhrzeit());
    }
    const long count = long(list->m_NotizIndices.size());
    const long r = list->GetFirstSelected();
    // List rows run opposite to the timestamps: with 5 notes, row 0 selects timestamp 4 and row 4
    // selects 0; no selection or a row out of range gives -1.
    view.m_iNotizSel = r >= 0 && r < count ? int(count - 1 - r) : -1;
}

void CMesswDiagrPanel::OnNotizSelected(wxListEvent& event)
{
    CopyNotizenToDiagr();
    m_pCanvas->RefreshDiagr(4);
    // Skipped so that other handlers of the selection still run.
    event.Skip();
}

void CMesswDiagrPanel::ShowNotizen(bool show)
{
    // The tool is only changed when the pane really changed.
    if (ShowNotizenPane(m_pSplitter, m_pCanvas, m_pNotizenPanel, m_SashPos, show))
        SetTool(ID_NOTIZEN, show);
}

void CMesswDiagrPanel::UpdateToolCursor()
{
    SetTool(ID_CURSOR, m_pCanvas->View().m_bCursor);
}

void CMesswDiagrPanel::UpdateToolGrid()
{
    SetTool(ID_GRID, m_pCanvas->View().m_bGrid);
}

void CMesswDiagrPanel::AddNotiz(const TDatumUhrzeit& zeitp)
{
    CMainWindowServices* services = GetMainWindowServices();
    // The dialog opens only when the main window's services exist and allow a new note.
    if (services && services->CanAddNotiz())
        services->ShowNotizAddDlg(zeitp);
}

// --- commands ---------------------------------------------------------------------------

void CMesswDiagrPanel::OnStdXRangeChoice()
{
    int sel = m_pStdXRangeChoice->GetSelection();
    // An index outside 0 to 3 asserts in debug builds and falls back to range 0.
    if (sel < 0 || sel > 3) {
        wxFAIL_MSG("invalid standard range");
        sel = 0;
    }
    m_pCanvas->View().ChangeStandardRangeX(sel);
    m_pCanvas->Sync();
}

void CMesswDiagrPanel::OnProfileVerwalten()
{
    const wxString before = m_pProfilChoice->GetStringSelection();
    CProfilDlg dlg(this, m_pSetupFile->m_SetupData, *m_DevList, m_pSetupFile->m_Bezeichnungen,
                   m_pSetupFile->m_Profile, m_pCfgMain->GetUserColors(),
                   m_pCfgWindow ? &m_pCfgWindow->ProfilDlg() : nullptr);
    // On cancel the profiles and user colors stay untouched.
    if (dlg.ShowModal() != wxID_OK)
        return;
    m_pSetupFile->m_Profile = dlg.m_EditProfile;
    m_pCfgMain->SetUserColors(dlg.m_CustomColors);
    RefreshProfilChoice();
    // Passes whether the selected profile name changed, which picks RefreshDiagr's mode in
    // SelectProfil.
    SelectProfil(m_pProfilChoice->GetStringSelection() != before);
}

void CMesswDiagrPanel::OnTool(wxCommandEvent& event)
{
    CDiagrView& view = m_pCanvas->View();
    switch (event.GetId()) {
    case ID_PROFILE_VERWALTEN:
        OnProfileVerwalten();
        break;
    case ID_CURSOR:
        // The cursor goes through the canvas, not the view, and the tool is then set from the
        // view's new state.
        m_pCanvas->ShowCursor(!view.m_bCursor);
        UpdateToolCursor();
        break;
    case ID_GRID:
        view.ShowGrid(!view.m_bGrid);
        break;
    case ID_NOTIZEN:
        // Toggles by the splitter's state; the notes are copied again because a hidden pane leaves
        // the timestamp list empty.
        ShowNotizen(!m_pSplitter->IsSplit());
        CopyNotizenToDiagr();
        view.RefreshDiagr(4);
        break;
    case ID_TAG_WAEHLEN:
        OnTagWaehlen();
        break;
    case ID_WOCHE_ZURUECK:
        view.MoveDayBackward(7);
        break;
    case ID_TAG_ZURUECK:
        view.MoveDayBackward(1);
        break;
    case ID_TAG_VOR:
        view.MoveDayForward(1);
        break;
    case ID_WOCHE_VOR:
        view.MoveDayForward(7);
        break;
    case ID_ZOOM_IN:
        view.ZoomInX();
        break;
    case ID_ZOOM_OUT:
        view.ZoomOutX();
        break;
    case ID_AUTOSCALE_Y:
        view.AutoScaleY();
        break;
    case ID_STDSCALE_Y:
        view.SetStandardScaleY();
        break;
    default:
        // Unknown ids return before Sync, so nothing is repainted for them.
        event.Skip();
        return;
    }
    // Every handled command ends here, so the repaint happens once, after the view has changed.
    m_pCanvas->Sync();
}

void CMesswDiagrPanel::LoadMesswTage(TGraphsData& g, const TDatum& first, int n, int minIntervalMs, bool dropAll)
{
    CDiagrSourceHost::LoadMesswTage(g, first, n, minIntervalMs, dropAll);
    // Told once the load and the event that started it (a scroll, a drag) are over.
    if (GetDamagedDayFiles().HasNew())
        CallAfter([this] { ShowDamagedDayFiles(this); });
}

void CMesswDiagrPanel::OnTagWaehlen()
{
    CDiagrView& view = m_pCanvas->View();
    // The dialog starts at the view's first day shifted by its edge offset.
    const TDatum preset = AddDays(view.GetDatumXMin(), view.GetEdgeDayOffset(true, true));
    CDatumDlg dlg(this, preset);
    if (dlg.ShowModal() != wxID_OK)
        return;
    // The cursor keeps its place relative to the shown range: with a = 100 and the cursor on day
    // 102 at one hour, relDay is 2 and time is 3600000 ms, and SetCursorAt puts it on the new
    // first day plus 2 at one hour.
    const int a = view.DayOf(view.m_XMin), b = view.DayOf(view.m_XMax);
    const bool visible = view.HasCursor() && view.m_iCursorTag >= a && view.m_iCursorTag <= b;
    const int relDay = visible ? view.m_iCursorTag - a : 0;
    const int time = visible ? int(view.GetCursorMs() - int64_t(view.m_iCursorTag) * MsPerDay) : 0;
    // The new first day is set before loading data, and the cursor is placed only after the data
    // for that range is loaded.
    view.SetFirstDay(dlg.m_Datum, true, true);
    view.LoadMesswData(false, false);
    view.SetCursorAt(visible, relDay, time);
    view.UpdateDsplDays();
    view.m_bRedraw = true;
    m_pCanvas->Sync();
}

void CMesswDiagrPanel::Print(wxPrintDialogData* data)
{
    const wxString title = wxString::Format("%s - %s", "Dabrel", _("Messwertdiagramm"));
    CMesswDiagrPrintout printout(title, m_pCanvas);
    // Besides the printout built here, the lambda lets PrintMainPage build further printouts of
    // the same canvas under the same title.
    PrintMainPage(this, printout, data, 67, [this, title] { return new CMesswDiagrPrintout(title, m_pCanvas); });
}

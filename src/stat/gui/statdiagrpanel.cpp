/*
 * The statistics page builds a toolbar over a splitter that holds the chart canvas and the notes
 * panel, then drives the chart through pending refresh flags, profile selection and period
 * navigation. DoRefresh turns the collected m_RefreshFlags into a plan and runs its steps in a
 * fixed order: device list, profile choice and chart title and type, log file list and date, graph
 * attributes, data load, canvas refresh and notes. The current profile's shown graphs become the
 * canvas's graph attributes. LoadStatData rebuilds their time points around m_Datum and fills them
 * through CStatDataLoader. Navigation finds a new date and goes through ShowDatum, which reloads
 * and refreshes the canvas with the y axis kept; the canvas calls back through CStatPageHost.
 */
#include "statdiagrpanel.h"

#include "clientdata.h"
#include "configdabrel.h"
#include "configwindow.h"
#include "damageddayfiles.h"
#include "datumdlg.h"
#include "devlist.h"
#include "kunden.h"
#include "notizendsplpanel.h"
#include "notizenlistctrl.h"
#include "setupfile.h"
#include "statdataloader.h"
#include "toolpictures.h"
#include "statdiagrprintout.h"
#include "statnavi.h"
#include "statprofildlg.h"

#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/toolbar.h>
#include <wx/translation.h>

// StatRefreshPlan decodes the flag word by these values, so a changed bit stops the build here
// instead of planning the wrong steps.
static_assert(REFRESH_START == 1 && REFRESH_KUNDE == 2 && REFRESH_SETUP == 4 && REFRESH_READOUT == 8 &&
                  REFRESH_NOTIZEN == 16,
              "StatRefreshPlan reads these bits");

CStatDiagrPanel::CStatDiagrPanel(wxWindow* parent, TSetupFile* setupFile, CNotizen* notizen, CConfigMain* cfgMain,
                                 CConfigWindow* cfgWindow)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_SUNKEN | wxTAB_TRAVERSAL | wxWANTS_CHARS,
              "panel"),
      m_pSetupFile(setupFile), m_pNotizen(notizen), m_pCfgMain(cfgMain), m_pCfgWindow(cfgWindow),
      m_DevList(std::make_unique<CDevList>())
{
    // The canvas exists only after CreateControls, and UpdateToolGrid reads its grid flag. Range 0
    // is the first entry of the range choice, one week.
    CreateControls();
    m_XRange = 0;
    m_pXRangeChoice->SetSelection(0);
    UpdateToolGrid();

    Bind(wxEVT_TOOL, &CStatDiagrPanel::OnTool, this);
    BindChartChoice(m_pProfilChoice, m_pCanvas, [this] { OnProfilChoice(); });
    BindChartChoice(m_pXRangeChoice, m_pCanvas, [this] { OnXRangeChoice(); });
}

CStatDiagrPanel::~CStatDiagrPanel() = default;

void CStatDiagrPanel::CreateControls()
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(sizer);

    // CreatePageToolBar also creates the profile choice under ID_PROFIL_CHOICE and hands it back
    // through m_pProfilChoice.
    m_pToolBar = CreatePageToolBar(this, ID_PROFIL_CHOICE, m_pProfilChoice);
    m_pToolBar->AddTool(ID_PROFILE_VERWALTEN, wxString(), ToolPicture(TToolPicture::Bars),
                        _("Profile verwalten") + "...");
    m_pToolBar->AddCheckTool(ID_GRID, wxString(), ToolPicture(TToolPicture::Grid), wxNullBitmap, _("Raster ein-/ausblenden"));
    m_pToolBar->AddCheckTool(ID_NOTIZEN, wxString(), ToolPicture(TToolPicture::Notes), wxNullBitmap,
                             _("Notizen ein-/ausblenden"));
    // The entries' order is the range index stored in m_XRange: 0 one week, 1 one month, 2 one
    // year, 3 ten years. SetXRange passes the index through StatXRangeEnum.
    wxArrayString ranges;
    ranges.Add(wxString::Format(wxPLURAL("%d Woche", "%d Wochen", 1), 1));
    ranges.Add(wxString::Format(wxPLURAL("%d Monat", "%d Monate", 1), 1));
    ranges.Add(wxString::Format(wxPLURAL("%d Jahr", "%d Jahre", 1), 1));
    ranges.Add(wxString::Format(wxPLURAL("%d Jahr", "%d Jahre", 10), 10));
    m_pXRangeChoice = new wxChoice(m_pToolBar, ID_XRANGE, wxDefaultPosition, wxDefaultSize, ranges, 0,
                                   wxDefaultValidator, "choice");
    m_pToolBar->AddControl(m_pXRangeChoice);
    m_pToolBar->AddTool(ID_TAG_WAEHLEN, wxString(), ToolPicture(TToolPicture::Calendar), _("Tag wählen") + "...");
    m_pToolBar->AddTool(ID_PREV_ZEITRAUM, wxString(), ToolPicture(TToolPicture::Previous), _("Vorheriger Zeitraum"));
    m_pToolBar->AddTool(ID_NEXT_ZEITRAUM, wxString(), ToolPicture(TToolPicture::Next), _("Nächster Zeitraum"));
    m_pToolBar->AddTool(ID_AUTOSCALE_Y, wxString(), ToolPicture(TToolPicture::AutoScale), _("Autoskalierung Y-Achse"));
    NameToolsByTips(m_pToolBar);
    m_pToolBar->Realize();
    sizer->Add(m_pToolBar, 0, wxEXPAND);

    // The factory both creates the canvas and stores it in m_pCanvas, with this page as its
    // CStatPageHost.
    m_pSplitter = CreateCanvasNotesSplitter(
        this, [this](wxSplitterWindow* splitter) { return m_pCanvas = new CStatDiagrCanvas(splitter, this); },
        m_pNotizen, m_pNotizenPanel, m_SashPos);
    sizer->Add(m_pSplitter, 1, wxEXPAND);
    // The notes pane starts shown, so the check tool starts pressed to match.
    SetTool(ID_NOTIZEN, true);
}

void CStatDiagrPanel::SetTool(int id, bool on)
{
    SetToolState(m_pToolBar, id, on);
}

// --- refresh ----------------------------------------------------------------------------

void CStatDiagrPanel::DoRefresh()
{
    // The flags are cleared before any step runs, so flags set while the steps run stay pending
    // for the next call.
    const int flags = m_RefreshFlags;
    if (flags == 0)
        return;
    m_RefreshFlags = 0;
    // Each step needs the ones before it. The profile sets the graphs, the log files and date feed
    // the load, the load reads the graph attributes, and the canvas draws the loaded data.
    const TStatRefreshPlan plan = StatRefreshPlan(flags);
    if (plan.createDevList)
        m_DevList->Create(m_pSetupFile->m_SetupData);
    if (plan.refreshProfilChoice) {
        RefreshProfilChoice();
        ApplyProfil();
    }
    if (plan.updateLogFileList) {
        UpdateLogFileList();
        InitDatum();
    }
    if (plan.createGraphs)
        CreateGraphsAttribute();
    if (plan.load)
        LoadStatData();
    // A negative mode means the plan leaves the canvas as it is.
    if (plan.mode >= 0)
        m_pCanvas->RefreshDiagr(plan.mode);
    if (plan.refreshNotizen)
        m_pNotizenPanel->RefreshNotizen();
}

void CStatDiagrPanel::UpdateLogFileList()
{
    // Without a main configuration both the customer and the data directory are empty strings.
    const wxString kunde = m_pCfgMain ? m_pCfgMain->GetKundenCfg().m_Aktuell : wxString();
    m_LogFiles.Init(GetKundeLogXDir(m_pCfgMain ? m_pCfgMain->GetDataDir() : wxString(), kunde));
}

void CStatDiagrPanel::InitDatum()
{
    // When no day file gives a newest date, the period is built around today.
    if (!StatNewestDatum(m_LogFiles, m_Datum))
        m_Datum.Set(wxDateTime::Today());
}

void CStatDiagrPanel::RefreshProfilChoice()
{
    const TStatProfile& profile = m_pSetupFile->m_StatProfile;
    FillProfilChoice(m_pProfilChoice, profile.GetNames(), profile.m_Aktuell, profile.m_bDefaultProfil);
}

void CStatDiagrPanel::ApplyProfil()
{
    const TStatProfile& profile = m_pSetupFile->m_StatProfile;
    CStatChart& chart = m_pCanvas->Chart();
    // With no profiles the chart has no title and uses grouped bars.
    if (profile.AnzProfile() == 0) {
        chart.m_Titel.clear();
        chart.m_DiagrType = CStatChart::DiagrGruppiert;
        return;
    }
    const TStatProfilData& p = profile.AktuellProfil();
    chart.m_Titel = p.DiagrTitel;
    chart.m_DiagrType = p.GetDiagrType();
}

void CStatDiagrPanel::SelectProfil(bool switched)
{
    ApplyProfil();
    CreateGraphsAttribute();
    LoadStatData();
    // Mode 1 tells the canvas the profile changed and mode 2 that only its graphs did.
    m_pCanvas->RefreshDiagr(switched ? 1 : 2);
}

void CStatDiagrPanel::CreateGraphsAttribute()
{
    const TStatProfile& profile = m_pSetupFile->m_StatProfile;
    // With no profiles the shown graphs come from a default-constructed profile.
    static const TStatProfilData none;
    const TStatProfilData& p = profile.AnzProfile() > 0 ? profile.AktuellProfil() : none;
    const std::vector<TStatProfilGraph> shown = StatShownGraphs(p, *m_DevList, m_pSetupFile->m_SetupData);
    // The canvas makes an attribute set sized to the shown graphs, and the next line fills it.
    TStatGraphsAttribute* graphs = m_pCanvas->CreateGraphsAttribute(int(shown.size()));
    StatFillGraphsAttribute(*graphs, shown, *m_DevList, m_pSetupFile->m_SetupData, m_pSetupFile->m_Bezeichnungen);
}

void CStatDiagrPanel::LoadStatData()
{
    TStatGraphsAttribute* graphs = m_pCanvas->Chart().Graphs();
    // There is nothing to load into until CreateGraphsAttribute has run.
    if (!graphs)
        return;
    // The bar set points into the time points rebuilt here.
    m_pCanvas->BeginLoad();
    TStatZeitpArr& arr = graphs->GetZeitpArr();
    // The kind is set first so the time points are built at the chosen range.
    arr.SetKind(m_XRange);
    // An invalid date falls back to 1 January 2000.
    arr.CreateNewStatZeitp(m_Datum.IsValid() ? m_Datum : TDatum(1, 1, 2000));
    CMainWindowServices* services = GetMainWindowServices();
    // The load is read-only unless the main window services exist and report the customer as
    // writeable.
    const bool readOnly = !(services && services->IsKundeWriteable());
    static const CConfigMain noCfg;
    CStatDataLoader loader(this, readOnly, m_pCfgMain ? *m_pCfgMain : noCfg, *m_pSetupFile, m_LogFiles, *m_DevList);
    loader.LoadGraphsData(*graphs, arr);
    // Told once the load and the event that started it are over.
    if (GetDamagedDayFiles().HasNew())
        CallAfter([this] { ShowDamagedDayFiles(this); });
}

void CStatDiagrPanel::OnProfilChoice()
{
    const int pos = m_pProfilChoice->GetSelection();
    // A selection of -1 (nothing chosen) changes nothing.
    if (pos < 0)
        return;
    // The profile index comes from the items' client data, not from the position, because the
    // shown order can differ from the profiles' order.
    TChoicesWithIndexClientData choices(m_pProfilChoice);
    m_pSetupFile->m_StatProfile.m_Aktuell = choices.GetIndex(pos);
    SelectProfil(true);
}

// --- periods ----------------------------------------------------------------------------

void CStatDiagrPanel::SetXRange(int xRange)
{
    // The old range is kept to compare time resolutions afterwards. The choice is set only when a
    // caller other than the choice changed the range.
    const int old = m_XRange;
    m_XRange = StatXRangeEnum(xRange);
    if (m_pXRangeChoice->GetSelection() != m_XRange)
        m_pXRangeChoice->SetSelection(m_XRange);
    // Before the first refresh only the range is stored, and the first DoRefresh loads with it.
    if (!m_pCanvas->Chart().HasRefreshed())
        return;
    LoadStatData();
    // The same resolution gives mode 3 and keeps the y axis. For example, a week and a month at
    // the same resolution give mode 3, while a change of resolution gives mode 4 and a new y axis.
    m_pCanvas->RefreshDiagr(IsXRangeZtAuflEqual(old, m_XRange) ? 3 : 4);
}

void CStatDiagrPanel::OnXRangeChoice()
{
    SetXRange(m_pXRangeChoice->GetSelection());
}

void CStatDiagrPanel::ShowDatum(const TDatum& datum)
{
    m_Datum = datum;
    LoadStatData();
    m_pCanvas->RefreshDiagr(3);
}

void CStatDiagrPanel::GotoDatum(const TDatum& datum)
{
    ShowDatum(datum);
}

void CStatDiagrPanel::NextZeitraum()
{
    const TStatGraphsAttribute* g = m_pCanvas->Chart().Graphs();
    TDatum d = m_Datum;
    // The move needs loaded graphs and a refreshed chart. StatNextZeitraum returns false when
    // there is no later period, and then the date and chart stay as they were.
    if (g && m_pCanvas->Chart().HasRefreshed() && StatNextZeitraum(m_LogFiles, g->GetZeitpArr(), d))
        ShowDatum(d);
}

void CStatDiagrPanel::PrevZeitraum()
{
    const TStatGraphsAttribute* g = m_pCanvas->Chart().Graphs();
    TDatum d = m_Datum;
    if (g && m_pCanvas->Chart().HasRefreshed() && StatPrevZeitraum(m_LogFiles, g->GetZeitpArr(), d))
        ShowDatum(d);
}

void CStatDiagrPanel::GotoNewest()
{
    TDatum d;
    // Unlike the other moves this one needs no graph attributes, only the log files.
    if (m_pCanvas->Chart().HasRefreshed() && StatNewestDatum(m_LogFiles, d))
        ShowDatum(d);
}

void CStatDiagrPanel::GotoOldest()
{
    const TStatGraphsAttribute* g = m_pCanvas->Chart().Graphs();
    TDatum d;
    if (g && m_pCanvas->Chart().HasRefreshed() && StatOldestDatum(m_LogFiles, g->GetZeitpArr(), d))
        ShowDatum(d);
}

void CStatDiagrPanel::OnDatumWaehlen()
{
    CDatumDlg dlg(this, m_Datum);
    // A date picked before the chart's first refresh is dropped.
    if (dlg.ShowModal() == wxID_OK && m_pCanvas->Chart().HasRefreshed())
        GotoDatum(dlg.m_Datum);
}

// --- notes, grid, profiles ----------------------------------------------------------------

void CStatDiagrPanel::SetNotizenZeitraum(const TDatum& first, const TDatum& last)
{
    // The filter gets the new range before the notes are read again.
    m_pNotizenPanel->m_pNotizenListCtrl->m_NotizenFilter.SetZeitraum(first, last);
    m_pNotizenPanel->RefreshNotizen();
}

void CStatDiagrPanel::ShowNotizen(bool show)
{
    // The tool changes only when the pane actually changed.
    if (ShowNotizenPane(m_pSplitter, m_pCanvas, m_pNotizenPanel, m_SashPos, show))
        SetTool(ID_NOTIZEN, show);
}

void CStatDiagrPanel::UpdateToolGrid()
{
    SetTool(ID_GRID, m_pCanvas->Chart().m_bGrid);
}

void CStatDiagrPanel::OnProfileVerwalten()
{
    // The label shown before the dialog decides whether the profile counts as switched afterwards.
    const wxString before = m_pProfilChoice->GetStringSelection();
    static const TCustomColors noColors;
    CStatProfilDlg dlg(this, &m_pSetupFile->m_SetupData, m_DevList.get(), &m_pSetupFile->m_Bezeichnungen,
                       m_pSetupFile->m_StatProfile, m_pCfgMain ? m_pCfgMain->GetUserColors() : noColors,
                       m_pCfgWindow ? &m_pCfgWindow->StatProfDlg() : nullptr);
    if (dlg.ShowModal() != wxID_OK)
        return;
    // Only OK replaces the page's profiles with the dialog's edited copy, and the user colours too
    // when a configuration exists.
    m_pSetupFile->m_StatProfile = dlg.m_EditProfile;
    if (m_pCfgMain)
        m_pCfgMain->SetUserColors(dlg.m_CustomColors);
    RefreshProfilChoice();
    SelectProfil(m_pProfilChoice->GetStringSelection() != before);
}

void CStatDiagrPanel::OnTool(wxCommandEvent& event)
{
    switch (event.GetId()) {
    case ID_PROFILE_VERWALTEN:
        OnProfileVerwalten();
        break;
    case ID_GRID:
        m_pCanvas->ShowGrid(!m_pCanvas->Chart().m_bGrid);
        break;
    case ID_NOTIZEN:
        // The toggle follows the splitter's real state, not the tool's check state.
        ShowNotizen(!m_pSplitter->IsSplit());
        break;
    case ID_TAG_WAEHLEN:
        OnDatumWaehlen();
        break;
    case ID_PREV_ZEITRAUM:
        PrevZeitraum();
        break;
    case ID_NEXT_ZEITRAUM:
        NextZeitraum();
        break;
    case ID_AUTOSCALE_Y:
        m_pCanvas->AutoScaleY();
        break;
    default:
        // Ids not handled here go on to other handlers.
        event.Skip();
        break;
    }
}

void CStatDiagrPanel::Print(wxPrintDialogData* data)
{
    const wxString title = wxString::Format("%s - %s", "Dabrel", _("Statistik"));
    // This printout serves the print itself. The factory makes further ones with the same title
    // and canvas when PrintMainPage asks for them.
    CStatDiagrPrintout printout(title, m_pCanvas);
    PrintMainPage(this, printout, data, 143, [this, title] { return new CStatDiagrPrintout(title, m_pCanvas); });
}

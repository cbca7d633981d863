/*
 * Edits the wizard's shared TSetupData and CDevList, both held by reference, for data logging: the
 * source, the number of devices, a per-device grid and the storage criterion. Up to three grids
 * are built for the current logger type, and only one is shown at a time. UpdateControls moves the
 * data into the controls. UpdatePageData moves the controls back into the data and ends with
 * Verify. Each control change reads everything back, reacts to the control that changed, then
 * redraws every control from the data. The two buttons exchange the configuration with the logger
 * through FetchLoggerCfg and WriteLoggerCfg.
 */
#include "setupdlgdatenlogging.h"

#include "setuplogger.h"
#include "setuprules.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/grid.h>
#include <wx/intl.h>
#include <wx/radiobut.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/utils.h>

// The Zeit and Temp choices and the DL and CAN grids have no handler here, so changes to them
// reach the setup only with the next UpdatePageData. Of the grids, only the Raven one reacts to a
// cell change.
wxBEGIN_EVENT_TABLE(CSetupPage_Datenlogging, CSetupWizardPage)
    EVT_CHOICE(ID_QUELLE, CSetupPage_Datenlogging::OnCtrlChanged)
    EVT_CHOICE(ID_ANZAHL, CSetupPage_Datenlogging::OnCtrlChanged)
    EVT_RADIOBUTTON(ID_RADIO_ZEIT, CSetupPage_Datenlogging::OnCtrlChanged)
    EVT_RADIOBUTTON(ID_RADIO_TEMP, CSetupPage_Datenlogging::OnCtrlChanged)
    EVT_GRID_CMD_CELL_CHANGED(ID_GRID_RAVEN, CSetupPage_Datenlogging::OnGridChanged)
    EVT_BUTTON(ID_FETCH, CSetupPage_Datenlogging::OnFetchLoggerCfg)
    EVT_BUTTON(ID_WRITE, CSetupPage_Datenlogging::OnWriteLoggerCfg)
wxEND_EVENT_TABLE()

namespace {

// A cell attribute of its own: the grid's attribute cache can otherwise keep the old state.
void SetCellReadOnly(wxGrid* grid, int row, int col, bool readOnly)
{
    // A new attribute on every call; the grid takes it over with SetAttr.
    auto* attr = new wxGridCellAttr;
    attr->SetReadOnly(readOnly);
    grid->SetAttr(row, col, attr);
}

// Returns the cell as an integer, or the fallback when the text is not a number: "" or "12a" both
// give the fallback, so an emptied cell keeps the setup's value.
int CellNumber(wxGrid* grid, int row, int col, int fallback)
{
    long v = 0;
    return grid->GetCellValue(row, col).ToLong(&v) ? static_cast<int>(v) : fallback;
}

// Both ends are included: Numbers(1, 2) gives "1", "2", and Numbers(0, 64) gives 65 entries. When
// from exceeds to, the array is empty.
wxArrayString Numbers(int from, int to)
{
    wxArrayString a;
    for (int i = from; i <= to; ++i)
        a.Add(wxString::Format("%d", i));
    return a;
}

} // namespace

// m_GridLogger records the logger the grids are built for, so that UpdatePage can tell when the
// logger has changed.
CSetupPage_Datenlogging::CSetupPage_Datenlogging(wxWizard* parent, TSetupData& setup, CDevList& devs)
    : CSetupWizardPage(parent), m_Setup(setup), m_DevList(devs), m_GridLogger(setup.GetLogger())
{
    CreateControls();
}

CSetupPage_Datenlogging::~CSetupPage_Datenlogging() = default;

wxString CSetupPage_Datenlogging::GetGeraetTxt()
{
    return _("Gerät");
}

wxString CSetupPage_Datenlogging::GetDatensatzTxt()
{
    return _("Datensatz");
}

// Top to bottom: title, fetch button, source and count choices, grid area, storage-criterion box,
// write button. The grid sizer starts empty and ReCreateDevGrids fills it.
void CSetupPage_Datenlogging::CreateControls()
{
    const int b = FromDIP(5);
    m_pTop = new wxBoxSizer(wxVERTICAL);
    AddTitle(m_pTop, _("Datenaufzeichnung:"));
    m_pFetch = new wxButton(this, ID_FETCH, _("<- Konfiguration vom Logger auslesen"));
    m_pTop->Add(m_pFetch, 0, wxALIGN_RIGHT | wxALL, b);

    auto* grid = new wxFlexGridSizer(2, 0, 0);
    const wxSize choiceMin(ConvertDialogToPixels(wxSize(40, 0)).x, -1);
    m_pQuelleLabel = new wxStaticText(this, wxID_STATIC, _("Quelle:"));
    grid->Add(m_pQuelleLabel, 0, wxALIGN_CENTER_VERTICAL | wxALL, b);
    // The sorted choice does not keep the order of appending, so every entry carries its log mode
    // as client data, and UpdateControls and UpdatePageData go by that instead of by the index.
    m_pQuelle = new wxChoice(this, ID_QUELLE, wxDefaultPosition, wxDefaultSize, 0, nullptr, wxCB_SORT);
    m_pQuelle->SetMinSize(choiceMin);
    grid->Add(m_pQuelle, 0, wxALIGN_CENTER_VERTICAL | wxALL, b);
    grid->Add(new wxStaticText(this, wxID_STATIC, _("Anzahl:")), 0, wxALIGN_CENTER_VERTICAL | wxALL, b);
    m_pAnzahl = new wxChoice(this, ID_ANZAHL);
    m_pAnzahl->SetMinSize(choiceMin);
    grid->Add(m_pAnzahl, 0, wxALIGN_CENTER_VERTICAL | wxALL, b);
    m_pTop->Add(grid, 0, wxALIGN_CENTER_HORIZONTAL);

    m_pGridSizer = new wxBoxSizer(wxVERTICAL);
    m_pTop->Add(m_pGridSizer, 1, wxEXPAND | wxALL, b);

    m_pAbspBox = new wxStaticBoxSizer(wxVERTICAL, this, _("Abspeicherkriterium"));
    // The radio buttons and choices are created as children of the static box, as wxStaticBoxSizer
    // expects.
    wxWindow* box = m_pAbspBox->GetStaticBox();
    auto* abspGrid = new wxFlexGridSizer(2, 0, 0);
    // wxRB_GROUP starts the group, so the Zeit and Temp buttons exclude each other.
    m_pRadioZeit = new wxRadioButton(box, ID_RADIO_ZEIT, _("Zeitintervall:"), wxDefaultPosition, wxDefaultSize,
                                     wxRB_GROUP);
    abspGrid->Add(m_pRadioZeit, 0, wxALIGN_CENTER_VERTICAL | wxALL, b);
    m_pZeit = new wxChoice(box, ID_ZEIT);
    abspGrid->Add(m_pZeit, 0, wxALIGN_CENTER_VERTICAL | wxALL, b);
    m_pRadioTemp = new wxRadioButton(box, ID_RADIO_TEMP, _("Temperaturdifferenz:"));
    abspGrid->Add(m_pRadioTemp, 0, wxALIGN_CENTER_VERTICAL | wxALL, b);
    m_pTemp = new wxChoice(box, ID_TEMP);
    abspGrid->Add(m_pTemp, 0, wxALIGN_CENTER_VERTICAL | wxALL, b);
    m_pAbspBox->Add(abspGrid, 0, wxALIGN_CENTER_HORIZONTAL);
    m_pTop->Add(m_pAbspBox, 0, wxEXPAND | wxALL, b);

    m_pWrite = new wxButton(this, ID_WRITE, _("-> Konfiguration am Logger überschreiben"));
    m_pTop->Add(m_pWrite, 0, wxALIGN_RIGHT | wxALL, b);
    SetSizer(m_pTop);

    // The grids start hidden; one becomes visible only through ShowGrid.
    ReCreateDevGrids();
}

// Builds a hidden grid with one choice editor per column. The lists must have at least as many
// entries as the columns, since each column takes lists[c]. Column widths are given in dialog
// units.
wxGrid* CSetupPage_Datenlogging::CreateGrid(int id, const std::vector<std::pair<wxString, int>>& cols,
                                            const std::vector<wxArrayString>& lists, int rows)
{
    auto* grid = new wxGrid(this, id);
    // The vertical scrollbar's width is added so that the columns still fit when that scrollbar
    // appears.
    wxSize size = ConvertDialogToPixels(wxSize(228, 80));
    size.x += wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this);
    grid->SetInitialSize(size);
    grid->CreateGrid(rows, static_cast<int>(cols.size()), wxGrid::wxGridSelectCells);
    grid->SetDefaultCellAlignment(wxALIGN_LEFT, wxALIGN_CENTER);
    const int h = GetCharHeight() + FromDIP(8);
    // The true also resizes the rows that already exist.
    grid->SetDefaultRowSize(h, true);
    grid->SetColLabelSize(h);
    grid->SetRowLabelSize(ConvertDialogToPixels(wxSize(16, 0)).x);
    grid->SetDefaultCellTextColour(*wxBLACK);
    for (size_t c = 0; c < cols.size(); ++c) {
        grid->SetColLabelValue(static_cast<int>(c), cols[c].first);
        grid->SetColSize(static_cast<int>(c), ConvertDialogToPixels(wxSize(cols[c].second, 0)).x);
        auto* attr = new wxGridCellAttr;
        // false means no text outside the list can be entered.
        attr->SetEditor(new wxGridCellChoiceEditor(lists[c], false));
        grid->SetColAttr(static_cast<int>(c), attr);
    }
    grid->Hide();
    m_pGridSizer->Add(grid, 1, wxEXPAND);
    return grid;
}

// Drops all three grid pointers. Each grid except the shown one is destroyed; the shown one stays
// alive for UpdatePage to destroy after the new grid is visible. Grebe and Stork get a two-row DL
// grid. Stork also gets a CAN grid (device, node 1..62, record 1..2). Raven and RavenSd get a
// Raven grid. Any other logger gets no grid.
void CSetupPage_Datenlogging::ReCreateDevGrids()
{
    const int logger = m_Setup.GetLogger();
    const bool grebeStork = logger == TSetupData::lgrGrebe || logger == TSetupData::lgrStork;
    const bool raven = logger == TSetupData::lgrRaven || logger == TSetupData::lgrRavenSd;
    for (wxGrid** g : {&m_pGridDL, &m_pGridCAN, &m_pGridRaven}) {
        if (*g && *g != m_pShownGrid)
            (*g)->Destroy();
        *g = nullptr;
    }
    if (grebeStork)
        m_pGridDL = CreateGrid(ID_GRID_DL, {{GetGeraetTxt(), 85}}, {GetDevNames(devListDL)}, 2);
    if (logger == TSetupData::lgrStork)
        m_pGridCAN = CreateGrid(ID_GRID_CAN, {{GetGeraetTxt(), 85}, {_("Knoten"), 60}, {GetDatensatzTxt(), 63}},
                                {GetDevNames(devListCAN), Numbers(1, 62), Numbers(1, 2)}, TAnzDevMax);
    if (raven)
        m_pGridRaven = CreateGrid(ID_GRID_RAVEN,
                                  {{GetGeraetTxt(), 85}, {_("Quelle"), 60}, {GetDatensatzTxt(), 63},
                                   {_("Anz. Analog"), 63}, {_("Anz. Digital"), 63}},
                                  {GetDevNames(devListAll), QuelleTexts(), Numbers(1, 2), Numbers(0, 64),
                                   Numbers(0, 64)},
                                  TAnzDevMax);
}

// The result is null when the logger has no grid of that kind, for example after ReCreateDevGrids
// built none.
wxGrid* CSetupPage_Datenlogging::GridToShow() const
{
    if (m_Setup.IsRavenLogger())
        return m_pGridRaven;
    return m_Setup.GetLogMode() == TSetupData::logCAN ? m_pGridCAN : m_pGridDL;
}

// Does nothing when the grid is already shown. Otherwise it hides the old grid, shows the new one
// and lays out the page again.
void CSetupPage_Datenlogging::ShowGrid(wxGrid* grid)
{
    if (grid == m_pShownGrid)
        return;
    if (m_pShownGrid)
        m_pShownGrid->Hide();
    if (grid)
        grid->Show();
    m_pShownGrid = grid;
    Layout();
}

// Clear deletes the old client data that the choice owns. CAN is offered only when
// SetupHasCanSource allows it for the logger.
void CSetupPage_Datenlogging::InitControls()
{
    m_pQuelle->Clear();
    m_pQuelle->Append("DL", new TLogModeClientData(TSetupData::logDL));
    if (SetupHasCanSource(m_Setup.GetLogger()))
        m_pQuelle->Append("CAN", new TLogModeClientData(TSetupData::logCAN));
    InitAnzDevBox();
    m_pZeit->Set(AbspZeitTexts());
    m_pTemp->Set(AbspTempTexts());
}

// Entry i stands for i + 1 devices. With a maximum of 3 the entries are "1", "2", "3", and AnzDev
// 2 selects index 1; UpdateControls subtracts 1 and UpdatePageData adds it back.
void CSetupPage_Datenlogging::InitAnzDevBox()
{
    m_pAnzahl->Clear();
    for (int n = 1; n <= SetupAnzDevMax(m_Setup.GetLogger(), m_Setup.GetLogMode()); ++n)
        m_pAnzahl->Append(wxString::Format("%d", n));
}

// If no source entry carries the setup's log mode, the source selection is left as it is.
void CSetupPage_Datenlogging::UpdateControls()
{
    for (unsigned i = 0; i < m_pQuelle->GetCount(); ++i)
        if (static_cast<TLogModeClientData*>(m_pQuelle->GetClientObject(i))->m_Mode == m_Setup.GetLogMode())
            m_pQuelle->SetSelection(i);
    // AnzDev 0, or a count beyond the list (5 with three entries), leaves no selection.
    const int anz = m_Setup.GetAnzDev() - 1;
    m_pAnzahl->SetSelection(anz >= 0 && anz < static_cast<int>(m_pAnzahl->GetCount()) ? anz : wxNOT_FOUND);
    ShowGrid(GridToShow());
    // The null checks matter: when neither a shown grid nor a DL grid exists, both pointers are
    // null and compare equal.
    if (m_pShownGrid == m_pGridDL && m_pGridDL)
        UpdateDevGridDL(false);
    else if (m_pShownGrid == m_pGridCAN && m_pGridCAN)
        UpdateDevGridCAN(false);
    else if (m_pShownGrid == m_pGridRaven && m_pGridRaven)
        UpdateDevGridRaven(false);

    // Both buttons and both choices are cleared first, so a criterion other than Zeit or TempDiff
    // shows none of them selected.
    m_pRadioZeit->SetValue(false);
    m_pRadioTemp->SetValue(false);
    m_pZeit->SetSelection(wxNOT_FOUND);
    m_pTemp->SetSelection(wxNOT_FOUND);
    if (m_Setup.GetAbspKrit() == TSetupData::abspZeit) {
        m_pRadioZeit->SetValue(true);
        m_pZeit->SetSelection(AbspZeitIndex(m_Setup.GetAbspWert()));
    } else if (m_Setup.GetAbspKrit() == TSetupData::abspTempDiff) {
        m_pRadioTemp->SetValue(true);
        m_pTemp->SetSelection(AbspTempIndex(m_Setup.GetAbspWert()));
    }

    // For Raven loggers the source, the storage box and the write button are hidden. For the other
    // loggers, Temp is selectable only in DL mode, and each value choice is enabled only with its
    // own criterion.
    const bool grebeStork = !m_Setup.IsRavenLogger();
    m_pQuelleLabel->Show(grebeStork);
    m_pQuelle->Show(grebeStork);
    m_pTop->Show(m_pAbspBox, grebeStork);
    m_pWrite->Show(grebeStork);
    if (grebeStork) {
        m_pRadioTemp->Enable(m_Setup.GetLogMode() == TSetupData::logDL);
        m_pZeit->Enable(m_Setup.GetAbspKrit() == TSetupData::abspZeit);
        m_pTemp->Enable(m_Setup.GetAbspKrit() == TSetupData::abspTempDiff);
    }
    Layout();
}

// Every grid keeps all of its rows, and the device count only shows or hides them. With AnzDev 2
// on the CAN grid, rows 0 and 1 are visible and the rest are hidden.
void CSetupPage_Datenlogging::ShowRows(wxGrid* grid)
{
    for (int r = 0; r < grid->GetNumberRows(); ++r) {
        if (r < m_Setup.GetAnzDev())
            grid->ShowRow(r);
        else
            grid->HideRow(r);
    }
    grid->ForceRefresh();
}

// Reading takes only the visible rows (r < AnzDev) back into the setup. Writing fills every row,
// hidden ones included, so that raising the count shows the stored devices.
void CSetupPage_Datenlogging::UpdateDevGridDL(bool read)
{
    wxGrid* g = m_pGridDL;
    for (int r = 0; r < g->GetNumberRows(); ++r) {
        if (read) {
            if (r < m_Setup.GetAnzDev())
                m_Setup.SetDevID(r, GetDevId(g->GetCellValue(r, colGeraet)));
        } else {
            g->SetCellValue(r, colGeraet, GetDevName(m_Setup.GetDevID(r)));
        }
    }
    if (!read)
        ShowRows(g);
}

// Same pattern as DL. The node and record cells fall back to the current setup value when they do
// not hold a number.
void CSetupPage_Datenlogging::UpdateDevGridCAN(bool read)
{
    wxGrid* g = m_pGridCAN;
    for (int r = 0; r < g->GetNumberRows(); ++r) {
        if (read) {
            if (r >= m_Setup.GetAnzDev())
                continue;
            m_Setup.SetDevID(r, GetDevId(g->GetCellValue(r, colGeraet)));
            m_Setup.SetKnoten(r, CellNumber(g, r, colCanKnoten, m_Setup.GetKnoten(r)));
            m_Setup.SetDatensatz(r, CellNumber(g, r, colCanDatensatz, m_Setup.GetDatensatz(r)));
        } else {
            g->SetCellValue(r, colGeraet, GetDevName(m_Setup.GetDevID(r)));
            g->SetCellValue(r, colCanKnoten, wxString::Format("%d", m_Setup.GetKnoten(r)));
            g->SetCellValue(r, colCanDatensatz, wxString::Format("%d", m_Setup.GetDatensatz(r)));
        }
    }
    if (!read)
        ShowRows(g);
}

// Only the first min(AnzDev, rows) rows are read or written. Rows beyond that keep their cells and
// are hidden by ShowRows.
void CSetupPage_Datenlogging::UpdateDevGridRaven(bool read)
{
    wxGrid* g = m_pGridRaven;
    const int n = std::min(m_Setup.GetAnzDev(), g->GetNumberRows());
    if (read) {
        for (int r = 0; r < n; ++r) {
            m_Setup.SetDevID(r, GetDevId(g->GetCellValue(r, colGeraet)));
            int q = 0, k = 0;
            // When the source text does not parse, the log source and node stay unchanged.
            if (ParseQuelle(g->GetCellValue(r, colQuelle), q, k)) {
                m_Setup.SetLogQuelle(r, q);
                m_Setup.SetKnoten(r, k);
            }
            // A record cell emptied for a device without records gives "" and so keeps the current
            // value.
            m_Setup.SetDatensatz(r, CellNumber(g, r, colDatensatz, m_Setup.GetDatensatz(r)));
            m_Setup.SetAnzMwAna(r, CellNumber(g, r, colAnzAna, m_Setup.GetAnzMwAna(r)));
            m_Setup.SetAnzMwDig(r, CellNumber(g, r, colAnzDig, m_Setup.GetAnzMwDig(r)));
        }
        return;
    }
    bool anyDatensatz = false, anyCounts = false;
    for (int r = 0; r < n; ++r) {
        g->SetCellValue(r, colGeraet, GetDevName(m_Setup.GetDevID(r)));
        g->SetCellValue(r, colQuelle, FormatQuelle(m_Setup.GetLogQuelle(r), m_Setup.GetKnoten(r)));
        // The record and count columns depend on the built device list. A row beyond that list,
        // which happens when the list is shorter than AnzDev, gets empty read-only cells.
        const bool hasDatensatz = r < m_DevList.GetAnzDev() && m_DevList[r].HasDatensatz();
        g->SetCellValue(r, colDatensatz, hasDatensatz ? wxString::Format("%d", m_Setup.GetDatensatz(r)) : "");
        SetCellReadOnly(g, r, colDatensatz, !hasDatensatz);
        const bool counts = r < m_DevList.GetAnzDev() && !m_DevList[r].HasAnzMesswFix();
        g->SetCellValue(r, colAnzAna, counts ? wxString::Format("%d", m_Setup.GetAnzMwAna(r)) : "");
        g->SetCellValue(r, colAnzDig, counts ? wxString::Format("%d", m_Setup.GetAnzMwDig(r)) : "");
        SetCellReadOnly(g, r, colAnzAna, !counts);
        SetCellReadOnly(g, r, colAnzDig, !counts);
        anyDatensatz = anyDatensatz || hasDatensatz;
        anyCounts = anyCounts || counts;
    }
    // A column is hidden when none of the written rows uses it.
    if (anyDatensatz)
        g->ShowCol(colDatensatz);
    else
        g->HideCol(colDatensatz);
    for (int c : {colAnzAna, colAnzDig}) {
        if (anyCounts)
            g->ShowCol(c);
        else
            g->HideCol(c);
    }
    ShowRows(g);
}

// Reads the grid of the mode in effect before the source choice is read, so the grid the user just
// edited is the one taken. The remaining controls follow, and Verify comes last.
void CSetupPage_Datenlogging::UpdatePageData()
{
    // Takes the text of a cell still being edited, which would otherwise be lost.
    if (m_pShownGrid)
        m_pShownGrid->SaveEditControlValue();
    if (m_Setup.IsRavenLogger()) {
        if (m_pGridRaven)
            UpdateDevGridRaven(true);
    } else if (m_Setup.GetLogMode() == TSetupData::logDL) {
        if (m_pGridDL)
            UpdateDevGridDL(true);
    } else if (m_pGridCAN) {
        UpdateDevGridCAN(true);
    }
    const int q = m_pQuelle->GetSelection();
    if (q != wxNOT_FOUND)
        m_Setup.SetLogMode(static_cast<TLogModeClientData*>(m_pQuelle->GetClientObject(q))->m_Mode);
    if (m_pAnzahl->GetSelection() != wxNOT_FOUND)
        m_Setup.SetAnzDev(m_pAnzahl->GetSelection() + 1);
    // With neither radio set, the criterion stays unchanged. A set radio without a value selection
    // keeps the old value.
    if (m_pRadioZeit->GetValue()) {
        m_Setup.SetAbspKrit(TSetupData::abspZeit);
        if (m_pZeit->GetSelection() != wxNOT_FOUND)
            m_Setup.SetAbspWert(AbspZeitValue(m_pZeit->GetSelection()));
    } else if (m_pRadioTemp->GetValue()) {
        m_Setup.SetAbspKrit(TSetupData::abspTempDiff);
        if (m_pTemp->GetSelection() != wxNOT_FOUND)
            m_Setup.SetAbspWert(AbspTempValue(m_pTemp->GetSelection()));
    }
    m_Setup.Verify();
}

// Rebuilding the device list from the stored setup is what later pages work from.
void CSetupPage_Datenlogging::StorePageData()
{
    UpdatePageData();
    m_DevList.Create(m_Setup);
}

// Does anything only when the logger changed since the grids were built. The old shown grid
// outlives ReCreateDevGrids and is destroyed only after the new one is visible.
void CSetupPage_Datenlogging::UpdatePage()
{
    if (m_Setup.GetLogger() == m_GridLogger)
        return;
    m_GridLogger = m_Setup.GetLogger();
    wxGrid* old = m_pShownGrid;
    ReCreateDevGrids();
    // Clearing the pointer keeps ShowGrid from hiding the grid that is about to be destroyed, and
    // makes it take the new grid even if no grid exists.
    m_pShownGrid = nullptr;
    ShowGrid(GridToShow());
    if (old)
        old->Destroy();
    // The source list and the count range depend on the logger, so they are refilled before the
    // redraw.
    InitControls();
    UpdateControls();
}

// Reads every control into the setup first, then handles the control that changed. A source change
// refills the count list because the maximum depends on the mode. A count change rebuilds the
// device list. A criterion change resets the value to that criterion's default. UpdateControls
// then shows the grid and enabling for the new state.
void CSetupPage_Datenlogging::OnCtrlChanged(wxCommandEvent& event)
{
    UpdatePageData();
    switch (event.GetId()) {
    case ID_QUELLE:
        InitAnzDevBox();
        break;
    case ID_ANZAHL:
        m_DevList.Create(m_Setup);
        break;
    case ID_RADIO_ZEIT:
    case ID_RADIO_TEMP:
        m_Setup.SetAbspWert(AbspDefault(m_Setup.GetAbspKrit()));
        break;
    }
    UpdateControls();
}

// Only the device column rebuilds the device list. The record and count cells of a row depend on
// its device type and are rewritten by UpdateControls.
void CSetupPage_Datenlogging::OnGridChanged(wxGridEvent& event)
{
    if (event.GetCol() != colGeraet)
        return;
    UpdatePageData();
    m_DevList.Create(m_Setup);
    UpdateControls();
}

void CSetupPage_Datenlogging::OnFetchLoggerCfg(wxCommandEvent&)
{
    // All windows stay disabled for the whole exchange with the logger.
    wxWindowDisabler disabler;
    // The messages belong to the page, the busy cursor to the whole wizard.
    if (!FetchLoggerCfg(m_Setup, this, GetParent()))
        return;
    m_DevList.Create(m_Setup);
    InitControls();
    UpdateControls();
}

void CSetupPage_Datenlogging::OnWriteLoggerCfg(wxCommandEvent&)
{
    // Sends what the page shows: the controls are read back and verified first. The result of
    // WriteLoggerCfg is not used.
    UpdatePageData();
    wxWindowDisabler disabler;
    WriteLoggerCfg(m_Setup, this, GetParent());
}

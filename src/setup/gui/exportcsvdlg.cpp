/*
 * Implements the CSV export dialogs. The two range dialogs preset their date pickers from the day
 * files or notes, falling back to today when there are none or no data is given. On OK they read
 * both pickers and store the selection in m_SelDates or m_SelNotizIdx before ending with wxID_OK.
 * ExportCsvDlg is built for either dates or note indices and starts a 20 ms one-shot timer when
 * shown. It runs the single export in the timer handler and ends with wxID_OK or wxID_CANCEL,
 * while the exporter reports progress through a static callback that moves the gauge.
 */
#include "exportcsvdlg.h"

#include "configdabrel.h"
#include "exportcsv.h"
#include "exportcsvsel.h"
#include "okcancelsizer.h"
#include "rangetexts.h"
#include "repaintnow.h"
#include "setupfile.h"
#include "yield.h"

#include <wx/datectrl.h>
#include <wx/gauge.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace {

TDatum Today()
{
    TDatum today;
    today.Set(wxDateTime::Now());
    return today;
}

TDatum DateOf(const wxDatePickerCtrl* picker)
{
    TDatum d;
    d.Set(picker->GetValue());
    return d;
}

} // namespace

ExportCsvRangeDlg::ExportCsvRangeDlg(wxWindow* parent) : wxDialog(parent, wxID_ANY, _("Export CSV"))
{
    // Only OK is bound. Cancel keeps the toolkit's default, so Select never runs and the selection
    // stays empty.
    Bind(wxEVT_BUTTON, &ExportCsvRangeDlg::OnOK, this, wxID_OK);
}

// Each derived constructor calls this after computing its preset, since the preset needs the
// derived class's data. OnOK later reads the pickers created here.
void ExportCsvRangeDlg::Build(const wxString& text, const TDatum& von, const TDatum& bis)
{
    const int b = FromDIP(5);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new wxStaticText(this, wxID_STATIC, text), 0, wxALL, b);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(this, wxID_STATIC, GetVonTxt()), 0, wxALL | wxALIGN_CENTER_VERTICAL, b);
    m_pDateVon = new wxDatePickerCtrl(this, IdExportDateVon, von.GetDateTime(), wxDefaultPosition, wxDefaultSize,
                                      wxDP_DROPDOWN);
    row->Add(m_pDateVon, 0, wxALL | wxALIGN_CENTER_VERTICAL, b);
    row->AddSpacer(b);
    row->Add(new wxStaticText(this, wxID_STATIC, GetBisTxt()), 0, wxALL | wxALIGN_CENTER_VERTICAL, b);
    m_pDateBis = new wxDatePickerCtrl(this, IdExportDateBis, bis.GetDateTime(), wxDefaultPosition, wxDefaultSize,
                                      wxDP_DROPDOWN);
    row->Add(m_pDateBis, 0, wxALL | wxALIGN_CENTER_VERTICAL, b);
    top->Add(row, 0, wxLEFT | wxRIGHT | wxBOTTOM, b);
    top->Add(CreateOkCancelSizerFocusOk(this), 0, wxALL | wxEXPAND, b);
    SetSizerAndFit(top);
    Centre(wxBOTH);
}

void ExportCsvRangeDlg::OnOK(wxCommandEvent&)
{
    m_Von = DateOf(m_pDateVon);
    m_Bis = DateOf(m_pDateBis);
    // Select runs before EndModal, so the selection is ready when ShowModal returns.
    Select();
    EndModal(wxID_OK);
}

ExportCsvLogsSelDlg::ExportCsvLogsSelDlg(wxWindow* parent, const CLogFileList* logFileList)
    : ExportCsvRangeDlg(parent), m_pLogFileList(logFileList)
{
    // Both ends default to today. A preset that finds nothing returns false and leaves them
    // untouched.
    TDatum von = Today(), bis = Today();
    if (m_pLogFileList)
        GetExportLogsPreset(*m_pLogFileList, von, bis);
    Build(_("Verfügbare Daten aus folgendem Zeitraum exportieren:"), von, bis);
}

void ExportCsvLogsSelDlg::Select()
{
    // Cleared first so that a null list leaves an empty selection.
    m_SelDates.clear();
    if (m_pLogFileList)
        m_SelDates = SelectLogFileDates(*m_pLogFileList, m_Von, m_Bis);
}

ExportCsvNotesSelDlg::ExportCsvNotesSelDlg(wxWindow* parent, const CNotizen* notizen)
    : ExportCsvRangeDlg(parent), m_pNotizen(notizen)
{
    TDatum von = Today(), bis = Today();
    if (m_pNotizen)
        GetExportNotesPreset(*m_pNotizen, von, bis);
    Build(_("Verfügbare Notizen aus folgendem Zeitraum exportieren:"), von, bis);
}

void ExportCsvNotesSelDlg::Select()
{
    m_SelNotizIdx.clear();
    if (m_pNotizen)
        m_SelNotizIdx = SelectNotizIndices(*m_pNotizen, m_Von, m_Bis);
}

ExportCsvDlg::ExportCsvDlg(wxWindow* parent, const std::vector<TDatum>* dates, const wxString& path,
                           const CConfigMain* cfgMain, const TSetupFile* setupFile)
    : wxDialog(parent, wxID_ANY, _("Export CSV"), wxDefaultPosition, wxDefaultSize, wxCAPTION),
      m_pCfgMain(cfgMain), m_pSetupFile(setupFile), m_pDates(dates), m_FilePath(path), m_Timer(this, IdExportCsvTimer)
{
    CreateControls();
}

ExportCsvDlg::ExportCsvDlg(wxWindow* parent, const std::vector<int>* notizIdx, const CNotizen* notizen,
                           const wxString& path, const CConfigMain* cfgMain, const TSetupFile* setupFile)
    : wxDialog(parent, wxID_ANY, _("Export CSV"), wxDefaultPosition, wxDefaultSize, wxCAPTION),
      m_pCfgMain(cfgMain), m_pSetupFile(setupFile), m_pNotizIdx(notizIdx), m_pNotizen(notizen), m_FilePath(path),
      m_Timer(this, IdExportCsvTimer)
{
    CreateControls();
}

void ExportCsvDlg::CreateControls()
{
    const int b = FromDIP(5);
    auto* top = new wxBoxSizer(wxVERTICAL);
    // Only the log constructor sets m_pDates, so it tells the two kinds apart.
    top->Add(new wxStaticText(this, wxID_STATIC, m_pDates ? _("Daten exportieren...") : _("Notizen exportieren...")),
             0, wxALL, b);
    m_pGauge = new wxGauge(this, wxID_ANY, 100, wxDefaultPosition, wxSize(-1, FromDIP(18)), wxGA_HORIZONTAL);
    top->Add(m_pGauge, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, b);
    SetSizerAndFit(top);
    Centre(wxBOTH);

    Bind(wxEVT_INIT_DIALOG, &ExportCsvDlg::OnInitDialog, this);
    Bind(wxEVT_TIMER, &ExportCsvDlg::OnTimer, this, IdExportCsvTimer);
    Bind(wxEVT_CLOSE_WINDOW, &ExportCsvDlg::OnClose, this);
}

void ExportCsvDlg::OnInitDialog(wxInitDialogEvent& event)
{
    m_pGauge->SetValue(0);
    // Reset so that the first progress callback of this showing sets the gauge range.
    m_bFirstCallback = true;
    m_Timer.StartOnce(20);
    event.Skip();
}

void ExportCsvDlg::OnTimer(wxTimerEvent&)
{
    TYieldKeepsEnabled keep(this);
    bool ok = false;
    // Without configuration or setup file, nothing runs and the dialog ends with wxID_CANCEL.
    if (m_pCfgMain && m_pSetupFile) {
        ExportCsv exporter(this, m_pCfgMain->GetDataDir(), false, nullptr);
        const int type = m_pSetupFile->m_ExportCsv.GetExportCsvType();
        // Dates take precedence; notes run only when no dates were given and both note pointers
        // are set. m_pStart is passed as it stands, and stays null unless a caller sets it.
        if (m_pDates)
            ok = exporter.ExportLogs(*m_pDates, m_pStart, m_pCfgMain->GetKundenCfg().m_Aktuell,
                                     m_pSetupFile->m_SetupData, m_pSetupFile->m_Bezeichnungen, m_FilePath, type,
                                     this, WrapperToObjExportCsvCallback);
        else if (m_pNotizIdx && m_pNotizen)
            ok = exporter.ExportNotes(*m_pNotizIdx, *m_pNotizen, m_FilePath, type, this,
                                      WrapperToObjExportCsvCallback);
    }
    EndModal(ok ? wxID_OK : wxID_CANCEL);
}

// The export cannot be stopped; a window manager that still offers a close box is ignored.
void ExportCsvDlg::OnClose(wxCloseEvent& event)
{
    if (event.CanVeto())
        event.Veto();
}

void ExportCsvDlg::WrapperToObjExportCsvCallback(void* pCbkObj, int pos, int total)
{
    // The exporter passes back the pointer given as this. wxCHECK_RET reports a null pointer and
    // returns.
    wxCHECK_RET(pCbkObj, "pCbkObj");
    static_cast<ExportCsvDlg*>(pCbkObj)->OnProgress(pos, total);
}

void ExportCsvDlg::OnProgress(int pos, int total)
{
    // The range is taken from the first callback only, and later totals are ignored.
    if (m_bFirstCallback) {
        m_pGauge->SetRange(total);
        m_pGauge->SetValue(0);
        m_bFirstCallback = false;
    }
    // pos is clamped to the range; for example, range 40 and pos 45 shows 40.
    m_pGauge->SetValue(std::min(pos, m_pGauge->GetRange()));
    Refresh();
    RepaintNow(this);
    YieldThrottled();
}

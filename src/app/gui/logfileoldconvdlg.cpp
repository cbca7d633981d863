/*
 * Runs the conversion of old log files inside a modal progress dialog. Showing the dialog calls
 * OnInitDialog, which resets the labels and starts a one-shot timer. OnTimer then runs the whole
 * conversion on the user-interface thread, one customer after another, through
 * CLogFileOldConvertRun. Progress comes back through the static wrapper, which turns the void
 * pointer back into the dialog and calls ConvertLogCallback; on the first report for each
 * customer, that callback sizes the file counter, and it moves the status gauge on every report.
 * While the loop runs, m_bRunning makes OnClose veto a close, and RegisterConvertDialog lets the
 * interaction layer show the dialog for a conversion question.
 */
#include "logfileoldconvdlg.h"

#include "interaction.h"
#include "kundenverw.h"
#include "logfileoldconvrun.h"
#include "repaintnow.h"
#include "wxinteraction.h"
#include "yield.h"

#include <wx/dcclient.h>
#include <wx/gauge.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/utils.h>

namespace {
// Identifies the one-shot timer, so the bound wxEVT_TIMER handler reacts to this timer only.
constexpr int ID_CONVERT_TIMER = 6163;
}

// kunde is kept as a pointer and not copied, so the caller's string must live as long as the
// dialog; null converts every customer of dataDir. The style wxCAPTION alone asks for no close
// box.
CLogFileOldConvertDlg::CLogFileOldConvertDlg(wxWindow* parent, const wxString& dataDir, const wxString* kunde)
    : wxDialog(parent, wxID_ANY, wxString::Format("%s - %s", "Dabrel", _("Datenkonvertierung")), wxDefaultPosition,
               wxDefaultSize, wxCAPTION),
      m_DataDir(dataDir), m_pKundeName(kunde), m_Timer(this, ID_CONVERT_TIMER)
{
    CreateControls();
    Bind(wxEVT_INIT_DIALOG, &CLogFileOldConvertDlg::OnInitDialog, this);
    Bind(wxEVT_TIMER, &CLogFileOldConvertDlg::OnTimer, this, ID_CONVERT_TIMER);
    Bind(wxEVT_CLOSE_WINDOW, &CLogFileOldConvertDlg::OnClose, this);
}

CLogFileOldConvertDlg::~CLogFileOldConvertDlg()
{
    // Stops the timer, so a StartOnce still pending cannot fire into a dialog that is being
    // destroyed.
    m_Timer.Stop();
}

void CLogFileOldConvertDlg::CreateControls()
{
    // The spacing and the gauge height scale with the display's DPI, while the label widths come
    // from dialog units and so follow the font.
    const int b = FromDIP(5);
    const int gaugeHeight = FromDIP(18);
    auto* top = new wxBoxSizer(wxVERTICAL);
    // wxST_NO_AUTORESIZE keeps the width fixed, so the dialog does not change size as customer
    // names of different lengths appear.
    m_pKunde = new wxStaticText(this, wxID_STATIC, wxString(), wxDefaultPosition,
                                ConvertDialogToPixels(wxSize(220, -1)), wxST_NO_AUTORESIZE);
    top->Add(m_pKunde, 0, wxEXPAND | wxALL, b);
    m_pOverallGauge = new wxGauge(this, wxID_ANY, 100, wxDefaultPosition, wxSize(-1, gaugeHeight));
    top->Add(m_pOverallGauge, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, b);

    auto* box = new wxStaticBoxSizer(wxVERTICAL, this, _("Status"));
    m_pStep = new wxStaticText(box->GetStaticBox(), wxID_STATIC, wxString(), wxDefaultPosition,
                               ConvertDialogToPixels(wxSize(200, -1)));
    box->Add(m_pStep, 0, wxEXPAND | wxALL, b);
    m_pStatusGauge = new wxGauge(box->GetStaticBox(), wxID_ANY, 100, wxDefaultPosition, wxSize(-1, gaugeHeight));
    box->Add(m_pStatusGauge, 0, wxEXPAND | wxALL, b);
    m_pFilesSizer = new wxBoxSizer(wxVERTICAL);
    // The counter is aligned right, shortened at its start and not resized by its label;
    // ConvertLogCallback gives it its minimum width once the number of files is known.
    m_pFiles = new wxStaticText(box->GetStaticBox(), wxID_STATIC, wxString(), wxDefaultPosition, wxDefaultSize,
                                wxALIGN_RIGHT | wxST_ELLIPSIZE_START | wxST_NO_AUTORESIZE);
    m_pFilesSizer->Add(m_pFiles, 0, wxALIGN_CENTER_HORIZONTAL | wxLEFT | wxRIGHT, b);
    box->Add(m_pFilesSizer, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, b);
    top->Add(box, 0, wxEXPAND | wxALL, b);
    SetSizerAndFit(top);
    Centre();
}

void CLogFileOldConvertDlg::OnInitDialog(wxInitDialogEvent& event)
{
    m_pKunde->SetLabel(wxString());
    m_pOverallGauge->SetValue(0);
    ResetStatus();
    // The short delay lets the dialog come up before OnTimer holds the event loop for the whole
    // conversion; Skip keeps the default handling of the init event.
    m_Timer.StartOnce(20);
    event.Skip();
}

// Called before each customer; setting m_bFirstProgress makes the next callback measure the file
// counter again and set a new range on the status gauge.
void CLogFileOldConvertDlg::ResetStatus()
{
    m_pStep->SetLabel(_("Initialisieren..."));
    m_pStatusGauge->SetValue(0);
    m_pFiles->SetLabel(wxString());
    m_bFirstProgress = true;
}

// The conversion runs on the user-interface thread, so without an immediate repaint and a yield no
// change to a label or gauge would show until the conversion ends.
void CLogFileOldConvertDlg::ShowProgress()
{
    RepaintNow(this);
    YieldThrottled();
}

// The overall gauge counts customers. With 3 customers its range is 3; it shows 0, 1 and 2 before
// each customer and 3 at the end. After the end pause and after the report (message 94, only when
// the report is not empty), the dialog ends itself with wxID_OK.
void CLogFileOldConvertDlg::OnTimer(wxTimerEvent&)
{
    TYieldKeepsEnabled keep(this);
    m_bRunning = true;
    CLogFileOldConvertRun run(m_DataDir, m_pKundeName);
    const int count = int(run.GetKunden().size());
    m_pOverallGauge->SetRange(count);
    for (int m = 0; m < count; ++m) {
        ResetStatus();
        m_pKunde->SetLabel(wxString::Format(_("Kunde (%1$d von %2$d): %3$s"), m + 1, count,
                                            KundeDisplayName(run.GetKunden()[m])));
        m_pOverallGauge->SetValue(m);
        ShowProgress();
        // Returns only when this customer is done; meanwhile its progress arrives through the
        // static wrapper, with this dialog as the object.
        run.ConvertKunde(size_t(m), &CLogFileOldConvertDlg::WrapperToObjConvertLogCallback, this);
    }
    m_pOverallGauge->SetValue(count);
    m_pStep->SetLabel(_("Konvertierung beendet."));
    m_pStatusGauge->SetValue(m_pStatusGauge->GetRange());
    m_pFiles->SetLabel(wxString());
    ShowProgress();
    // Keeps the finished state on screen for m_EndPauseMs; the event loop does not run during the
    // sleep.
    wxMilliSleep(m_EndPauseMs);
    // Cleared before the report, so from here on OnClose no longer vetoes.
    m_bRunning = false;
    if (!run.GetReport().empty())
        GetInteraction().Message(94, run.GetReport(), wxOK | wxICON_WARNING, this);
    EndModal(wxID_OK);
}

void CLogFileOldConvertDlg::OnClose(wxCloseEvent& event)
{
    // Some window managers offer a close box all the same.
    if (m_bRunning && event.CanVeto()) {
        event.Veto();
        return;
    }
    // A close that cannot be vetoed, or one after the run, goes on to the default handling.
    event.Skip();
}

void CLogFileOldConvertDlg::WrapperToObjConvertLogCallback(void* pCbkObj, int pos, int max)
{
    // The converter takes a plain function and a void pointer; a null pointer only reports the
    // failed check and returns.
    wxCHECK_RET(pCbkObj, "pCbkObj");
    static_cast<CLogFileOldConvertDlg*>(pCbkObj)->ConvertLogCallback(pos, max);
}

void CLogFileOldConvertDlg::ConvertLogCallback(int pos, int max)
{
    // pos and max count in steps of CLogFileOldConverter::FilePos per file. For example, with a
    // FilePos of 10 and max 250, total is 25 files, and pos 120 shows file 12.
    const int total = max / CLogFileOldConverter::FilePos;
    if (m_bFirstProgress) {
        m_bFirstProgress = false;
        m_pStep->SetLabel(_("Daten konvertieren..."));
        wxClientDC dc(m_pFiles);
        dc.SetFont(m_pFiles->GetFont());
        // The text is measured at its widest form, total of total, so later labels never need more
        // room; a proportional font gets a margin of two more characters.
        wxSize extent = dc.GetTextExtent(FormatFilesText(total, total));
        if (!m_pFiles->GetFont().IsFixedWidth())
            extent.x += 2 * dc.GetCharWidth();
        m_pFiles->SetMinSize(wxSize(extent.x, -1));
        m_pFilesSizer->Layout();
        Layout();
        Refresh();
        // std::max keeps the range at 1 or more when max is 0.
        m_pStatusGauge->SetRange(std::max(max, 1));
        m_pStatusGauge->SetValue(0);
    }
    m_pFiles->SetLabel(FormatFilesText(pos / CLogFileOldConverter::FilePos, total));
    // std::min stops a pos beyond the range from overflowing the gauge.
    m_pStatusGauge->SetValue(std::min(pos, m_pStatusGauge->GetRange()));
    ShowProgress();
}

void RegisterConvertDialog(CWxInteraction& ui)
{
    // The handler relies on the kind name to cast the question. It passes the customer only when
    // m_bAll is false, shows the dialog modally and always reports the question as handled.
    ui.SetQuestionHandler(TLogFileOldConvertQuestion::KindName, [](CQuestion& q, wxWindow* parent) {
        auto& question = static_cast<TLogFileOldConvertQuestion&>(q);
        CLogFileOldConvertDlg dlg(parent, question.m_DataDir, question.m_bAll ? nullptr : &question.m_Kunde);
        dlg.ShowModal();
        return true;
    });
}

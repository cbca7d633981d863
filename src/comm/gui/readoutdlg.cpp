/*
 * Runs an interactive read-out and shows its progress. Once the dialog is up, a one-shot timer
 * runs CReadOut on the current customer's logger inside the handler. Its progress callback updates
 * a status line, a gauge and a transfer text, then repaints and yields. A failed read ends the
 * dialog at once with wxID_CANCEL. After a success the close button is enabled and it ends with
 * wxID_OK. A kept-file rebuild saves what was shown and brings it back when the rebuild is over.
 */
#include "readoutdlg.h"

#include "configdabrel.h"
#include "readout.h"
#include "repaintnow.h"
#include "setupfile.h"
#include "yield.h"

#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/gauge.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

CReadOutDlg::CReadOutDlg(wxWindow* parent, const CConfigMain& cfg, const TSetupFile& setupFile)
    : wxDialog(parent, wxID_ANY, _("Logger auslesen"), wxDefaultPosition, wxDefaultSize, wxCAPTION, "dialog"),
      m_Cfg(cfg),
      m_SetupFile(setupFile),
      m_Timer(this, ID_TIMER)
{
    const int border = FromDIP(5);
    auto* box = new wxStaticBoxSizer(wxVERTICAL, this, _("Status"));
    wxWindow* boxWin = box->GetStaticBox();
    m_pStatus = new wxStaticText(boxWin, wxID_ANY, wxString(), wxDefaultPosition,
                                 wxSize(ConvertDialogToPixels(wxSize(200, 0)).x, -1));
    m_pGauge = new wxGauge(boxWin, wxID_ANY, 100, wxDefaultPosition, wxSize(-1, FromDIP(18)));
    // wxST_NO_AUTORESIZE keeps this field from resizing with each label, so only FitReadStatus
    // widens it. Ellipsizing at the start drops overflowing text from the left.
    m_pReadStatus = new wxStaticText(boxWin, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                                     wxALIGN_RIGHT | wxST_ELLIPSIZE_START | wxST_NO_AUTORESIZE);
    m_pRowSizer = new wxBoxSizer(wxHORIZONTAL);
    // Centred in its row.
    m_pRowSizer->AddStretchSpacer();
    m_pRowSizer->Add(m_pReadStatus, 0, wxLEFT | wxRIGHT, border);
    m_pRowSizer->AddStretchSpacer();
    box->Add(m_pStatus, 0, wxALL | wxEXPAND, border);
    box->Add(m_pGauge, 0, wxALL | wxEXPAND, border);
    box->Add(m_pRowSizer, 0, wxLEFT | wxRIGHT | wxBOTTOM | wxEXPAND, border);

    m_pClose = new wxButton(this, wxID_CLOSE, _("&Schließen"));
    m_pClose->SetDefault();
    // Escape closes as "Schließen" does, so not while it reads.
    SetEscapeId(wxID_CLOSE);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(box, 0, wxALL | wxEXPAND, border);
    sizer->Add(m_pClose, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, border);
    SetSizerAndFit(sizer);
    CentreOnScreen();

    Bind(wxEVT_INIT_DIALOG, &CReadOutDlg::OnInitDialog, this);
    Bind(wxEVT_TIMER, &CReadOutDlg::OnTimer, this, ID_TIMER);
    Bind(wxEVT_BUTTON, &CReadOutDlg::OnClose, this, wxID_CLOSE);
    Bind(wxEVT_CLOSE_WINDOW, &CReadOutDlg::OnCloseWindow, this);
}

void CReadOutDlg::OnInitDialog(wxInitDialogEvent& event)
{
    m_pStatus->SetLabel(wxString());
    m_pReadStatus->SetLabel(wxString());
    m_pGauge->SetValue(0);
    m_bFirstRead = true;
    m_Before.reset();
    m_bDone = false;
    m_pClose->Disable();
    // The read blocks inside the timer handler rather than here, so the dialog is already on
    // screen when it starts.
    m_Timer.StartOnce(20);
    event.Skip();
}

void CReadOutDlg::OnTimer(wxTimerEvent&)
{
    // Only the close button is disabled while it reads; the other windows stay locked.
    TYieldKeepsEnabled keep(this);
    m_bReading = true;
    bool ok;
    {
        // The block scope destroys the CReadOut before m_bReading is cleared and the button state
        // changes.
        CReadOut readOut(this, m_Cfg.GetDataDir(), false, nullptr);
        ok = readOut.ReadOutLoggerToLogFile(m_Cfg.GetKundenCfg().m_Aktuell, m_SetupFile.m_SetupData, this,
                                            WrapperToObjRdOutCallback);
    }
    m_bReading = false;
    // A failed read gives no chance to look at the dialog: it ends at once with wxID_CANCEL.
    if (!ok) {
        EndModal(wxID_CANCEL);
        return;
    }
    m_bDone = true;
    m_pClose->Enable();
    m_pClose->SetFocus();
}

int CReadOutDlg::WrapperToObjRdOutCallback(void* obj, int phase, int done, int total, int kind)
{
    // A null object asserts and returns 0, the same value a normal report gives.
    wxCHECK_MSG(obj, 0, "pCbkObj");
    return static_cast<CReadOutDlg*>(obj)->RdOutCallback(phase, done, total, kind);
}

void CReadOutDlg::FitReadStatus(const wxString& widest)
{
    wxClientDC dc(m_pReadStatus);
    dc.SetFont(m_pReadStatus->GetFont());
    wxSize size = dc.GetTextExtent(widest);
    // Proportional fonts get two extra character widths of slack on top of the measured text.
    if (!m_pReadStatus->GetFont().IsFixedWidth())
        size.x += 2 * dc.GetCharWidth();
    // The field only grows, so a narrower text never shrinks it during the read.
    if (size.x <= m_pReadStatus->GetMinSize().x)
        return;
    m_pReadStatus->SetMinSize(size);
    m_pRowSizer->Layout();
    GetSizer()->Layout();
    Refresh();
}

void CReadOutDlg::ShowGauge(int done, int total)
{
    // A total of zero or less becomes a range of 1 so the gauge never has an empty range. done is
    // clamped into 0..range, so done 150 of total 100 shows a full bar.
    m_pGauge->SetRange(total > 0 ? total : 1);
    m_pGauge->SetValue(std::min(std::max(done, 0), m_pGauge->GetRange()));
}

int CReadOutDlg::RdOutCallback(int phase, int done, int total, int kind)
{
    if (phase == PhaseKeptFileRebuild) {
        ShowKeptFileRebuild(done, total, kind);
    } else {
        // Any other phase drops the state saved by an unfinished rebuild, so it is not restored
        // over the new phase's status.
        m_Before.reset();
        m_pStatus->SetLabel(CReadOut::GetStatusTxt(phase));
    }
    // Only phase 1 sets the transfer text and the gauge. The first report of the read sizes the
    // field and resets the bar to 0.
    if (phase == 1) {
        if (m_bFirstRead) {
            // The widest text of this transfer sizes the field once.
            FitReadStatus(CReadOut::GetReadStatusTxt(total, total, kind));
            ShowGauge(0, total);
            m_bFirstRead = false;
        }
        m_pReadStatus->SetLabel(CReadOut::GetReadStatusTxt(done, total, kind));
        ShowGauge(done, total);
    }
    RepaintNow(this);
    YieldThrottled();
    return 0;
}

void CReadOutDlg::ShowKeptFileRebuild(int done, int total, int kind)
{
    // done >= total ends a rebuild, and the saved state is restored once and then dropped. Without
    // saved state, for example when the first report already has done equal to total, nothing
    // changes.
    if (done >= total) {
        // Over: the window shows again what it showed before.
        if (m_Before) {
            m_pStatus->SetLabel(m_Before->status);
            m_pReadStatus->SetLabel(m_Before->read);
            m_pGauge->SetRange(m_Before->range);
            m_pGauge->SetValue(m_Before->value);
            m_Before.reset();
        }
        return;
    }
    // Only the first report of a rebuild saves the shown state, so later reports cannot overwrite
    // it with rebuild texts. A negative kind leaves the transfer field empty.
    if (!m_Before) {
        m_Before = TShown{m_pStatus->GetLabel(), m_pReadStatus->GetLabel(), m_pGauge->GetRange(), m_pGauge->GetValue()};
        m_pStatus->SetLabel(CReadOut::GetStatusTxt(PhaseKeptFileRebuild));
        if (kind >= 0)
            FitReadStatus(CReadOut::GetReadStatusTxt(total, total, kind));
    }
    m_pReadStatus->SetLabel(kind >= 0 ? CReadOut::GetReadStatusTxt(done, total, kind) : wxString());
    ShowGauge(done, total);
}

void CReadOutDlg::OnClose(wxCommandEvent&)
{
    // The button is enabled only after a successful read, so this always returns wxID_OK.
    EndModal(wxID_OK);
}

void CReadOutDlg::OnCloseWindow(wxCloseEvent& event)
{
    // There is no close box; a close request of the window manager waits for the
    // read-out and then counts as "&Schließen", so the pages still reload.
    if (!m_bDone) {
        if (event.CanVeto()) {
            event.Veto();
            return;
        }
    }
    EndModal(m_bDone ? wxID_OK : wxID_CANCEL);
}

/*
 * Runs the automatic read-out inside a modal progress dialog; the object is both the wxDialog and
 * the CAutostart run. It overrides the CAutostart progress hooks to drive two gauges and three
 * texts. Run shows the dialog, and the init-dialog event starts a 20 ms one-shot timer. The timer
 * handler runs the read-out, keeps the final state visible for CloseDelayMs and ends the modal
 * loop. Each hook repaints at once and calls YieldThrottled, so the window stays current while the
 * run blocks the event loop.
 */
#include "autostartdlg.h"

#include "repaintnow.h"
#include "yield.h"

#include <wx/gauge.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/utils.h>

CAutostartWithinDialog::CAutostartWithinDialog(const CConfigMain* cfgMain,
                                               const wxArrayString* cmdLineKunden)
    : wxDialog(nullptr, wxID_ANY, wxString::Format("%s - %s", "Dabrel", _("Autostart")), wxDefaultPosition,
               wxDefaultSize, wxCAPTION),
      CAutostart(this, cfgMain, cmdLineKunden), m_Timer(this, TimerId)
{
    const int b = FromDIP(5);
    auto* top = new wxBoxSizer(wxVERTICAL);
    // The fixed width and wxST_NO_AUTORESIZE keep changing customer texts from resizing the
    // dialog.
    m_pKundeTxt = new wxStaticText(this, wxID_STATIC, wxString(), wxDefaultPosition, FromDIP(wxSize(220, -1)),
                                   wxST_NO_AUTORESIZE);
    top->Add(m_pKundeTxt, 0, wxEXPAND | wxALL, b);
    m_pKundeGauge = new wxGauge(this, wxID_ANY, 100, wxDefaultPosition, wxSize(-1, FromDIP(18)), wxGA_HORIZONTAL);
    top->Add(m_pKundeGauge, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, b);

    auto* status = new wxStaticBoxSizer(wxVERTICAL, this, _("Status"));
    m_pStatusTxt = new wxStaticText(status->GetStaticBox(), wxID_STATIC, wxString(), wxDefaultPosition,
                                    FromDIP(wxSize(200, -1)));
    status->Add(m_pStatusTxt, 0, wxEXPAND | wxALL, b);
    m_pProgressGauge = new wxGauge(status->GetStaticBox(), wxID_ANY, 100, wxDefaultPosition,
                                   wxSize(-1, FromDIP(18)), wxGA_HORIZONTAL);
    status->Add(m_pProgressGauge, 0, wxEXPAND | wxALL, b);
    m_pDetailSizer = new wxBoxSizer(wxVERTICAL);
    m_pDetailTxt = new wxStaticText(status->GetStaticBox(), wxID_STATIC, wxString(), wxDefaultPosition,
                                    wxDefaultSize, wxALIGN_RIGHT | wxST_NO_AUTORESIZE);
    m_pDetailSizer->Add(m_pDetailTxt, 0, wxALIGN_CENTER_HORIZONTAL | wxLEFT | wxRIGHT, b);
    status->Add(m_pDetailSizer, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, b);
    top->Add(status, 0, wxEXPAND | wxALL, b);

    SetSizerAndFit(top);
    Centre(wxBOTH);

    Bind(wxEVT_INIT_DIALOG, &CAutostartWithinDialog::OnInitDialog, this);
    Bind(wxEVT_TIMER, &CAutostartWithinDialog::OnTimer, this, TimerId);
    Bind(wxEVT_CLOSE_WINDOW, &CAutostartWithinDialog::OnClose, this);
}

void CAutostartWithinDialog::Run()
{
    ShowModal();
}

void CAutostartWithinDialog::OnInitDialog(wxInitDialogEvent& event)
{
    // The run starts from a timer rather than here, so the dialog is on screen before the blocking
    // read-out begins.
    m_Timer.StartOnce(20);
    event.Skip();
}

void CAutostartWithinDialog::OnTimer(wxTimerEvent&)
{
    TYieldKeepsEnabled keep(this);
    CAutostart::Run();
    Repaint();
    // This blocks for CloseDelayMs so the final state can be read before EndModal closes the
    // dialog.
    wxMilliSleep(CloseDelayMs);
    EndModal(wxID_OK);
}

// The run cannot be cancelled; a window manager that still offers a close box is ignored.
void CAutostartWithinDialog::OnClose(wxCloseEvent& event)
{
    if (event.CanVeto())
        event.Veto();
}

void CAutostartWithinDialog::Repaint()
{
    Refresh();
    RepaintNow(this);
}

void CAutostartWithinDialog::SetAnzKunden(int anz)
{
    // The customer gauge counts customers, so its range is their number and SetKunde moves it to
    // nr.
    m_pKundeGauge->SetRange(anz);
}

void CAutostartWithinDialog::SetKunde(int nr, const wxString& txt)
{
    // An empty txt only moves the customer gauge. A new text also resets status, progress and
    // detail for that customer.
    if (!txt.empty()) {
        m_pKundeTxt->SetLabel(txt);
        m_pStatusTxt->SetLabel(_("Initialisieren..."));
        m_pProgressGauge->SetValue(0);
        m_pDetailTxt->SetLabel(wxString());
    }
    m_pKundeGauge->SetValue(nr);
    Repaint();
    YieldThrottled();
}

void CAutostartWithinDialog::SetProgressRange(int total, const wxString& txt)
{
    if (!txt.empty()) {
        // Room for the longest position text of the range, right-aligned.
        wxSize extent = m_pDetailTxt->GetTextExtent(txt);
        if (!m_pDetailTxt->GetFont().IsFixedWidth())
            extent.x += 2 * m_pDetailTxt->GetCharWidth();
        m_pDetailTxt->SetMinSize(wxSize(extent.x, -1));
        // Both the detail sizer and the dialog are laid out so the new minimum width takes effect.
        m_pDetailSizer->Layout();
        Layout();
        Repaint();
    }
    m_pProgressGauge->SetRange(total);
    // Each new range restarts the gauge at 0.
    m_pProgressGauge->SetValue(0);
}

void CAutostartWithinDialog::SetStatusTxt(const wxString& txt)
{
    m_pStatusTxt->SetLabel(txt);
    Repaint();
    YieldThrottled();
}

void CAutostartWithinDialog::SetProgressPos(int pos, const wxString& txt)
{
    if (!txt.empty())
        m_pDetailTxt->SetLabel(txt);
    m_pProgressGauge->SetValue(pos);
    Repaint();
    YieldThrottled();
}

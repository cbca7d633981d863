/*
 * A countdown dialog where a label and a gauge show the seconds left. A one-second timer, started
 * when the dialog is initialised, drives Tick. When the count reaches zero, Tick calls the
 * platform power-off and ends a modal dialog with wxID_OK. Cancel stops the timer, sets the
 * counter to -1 and ends with wxID_CANCEL. m_SecondsLeft is the shared state: Tick counts it down,
 * the gauge shows m_Countdown minus it, and a power-off call that returns false is kept as a flag
 * plus its text.
 */
#include "shutdowndlg.h"

#include "poweroff.h"
#include "repaintnow.h"

#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

// clang-format off
wxBEGIN_EVENT_TABLE(CShutdownDlg, wxDialog)
    EVT_INIT_DIALOG(CShutdownDlg::OnInitDialog)
    EVT_TIMER(CShutdownDlg::TimerId, CShutdownDlg::OnTimer)
    EVT_BUTTON(wxID_CANCEL, CShutdownDlg::OnCancel)
wxEND_EVENT_TABLE()
// clang-format on

CShutdownDlg::CShutdownDlg()
    : wxDialog(nullptr, wxID_ANY, wxString::Format("%s - %s", "Dabrel", _("Computer herunterfahren")),
               wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxSTAY_ON_TOP, "dialog"),
      m_Timer(this, TimerId)
{
    CreateControls();
    // Fit needs the sizer that CreateControls set, so CreateControls must run first; centring
    // comes after, so the fitted size is what gets centred.
    GetSizer()->Fit(this);
    Centre(wxBOTH | wxCENTRE_ON_SCREEN);
}

CShutdownDlg::~CShutdownDlg()
{
    // No tick may reach the dialog once it is being destroyed.
    m_Timer.Stop();
}

wxString CShutdownDlg::UpdateCountdownTxt(int seconds)
{
    // wxPLURAL chooses the singular text for 1 and the plural text otherwise.
    return wxString::Format(wxPLURAL("Der Computer wird in %d Sekunde automatisch heruntergefahren.",
                                     "Der Computer wird in %d Sekunden automatisch heruntergefahren.",
                                     seconds),
                            seconds);
}

void CShutdownDlg::CreateControls()
{
    const int b = FromDIP(5);
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* inner = new wxBoxSizer(wxVERTICAL);
    m_pText = new wxStaticText(this, 5105, UpdateCountdownTxt(m_Countdown));
    inner->Add(m_pText, 0, wxEXPAND | wxALL, b);
    // The range is the full countdown and the value starts at 0, so the bar fills as seconds pass:
    // with 30 seconds, after 10 ticks it shows 10 of 30.
    m_pGauge = new wxGauge(this, wxID_ANY, m_Countdown, wxDefaultPosition, wxSize(-1, FromDIP(12)),
                           wxGA_HORIZONTAL | wxGA_SMOOTH);
    m_pGauge->SetValue(0);
    inner->Add(m_pGauge, 0, wxEXPAND | wxALL, b);
    top->Add(inner, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, b);
    top->Add(new wxButton(this, wxID_CANCEL, _("&Abbrechen")), 0, wxALIGN_CENTER_HORIZONTAL | wxALL, b);
    SetSizer(top);
}

void CShutdownDlg::OnInitDialog(wxInitDialogEvent& event)
{
    // Counting starts when the dialog is initialised for showing, not at construction, so a dialog
    // that is only built does not count down.
    m_Timer.Start(1000);
    event.Skip();
}

void CShutdownDlg::OnTimer(wxTimerEvent&)
{
    Tick();
}

void CShutdownDlg::Tick()
{
    // Zero means the countdown already ended and -1 means it was cancelled; in both cases a late
    // tick does nothing.
    if (m_SecondsLeft <= 0)
        return;
    --m_SecondsLeft;
    m_pText->SetLabel(UpdateCountdownTxt(m_SecondsLeft));
    m_pGauge->SetValue(m_Countdown - m_SecondsLeft);
    if (m_SecondsLeft > 0)
        return;
    // The label and gauge are painted at once, so the finished countdown is visible before the
    // power-off call.
    m_pText->Update();
    RepaintNow(m_pGauge);
    m_Timer.Stop();
    m_bPowerOffRefused = !PlatformPowerOff(&m_PowerOffRefusal);
    // Tick can also run on a dialog that is not shown modally, and EndModal must not be called
    // there.
    if (IsModal())
        EndModal(wxID_OK);
}

void CShutdownDlg::OnCancel(wxCommandEvent&)
{
    m_Timer.Stop();
    m_SecondsLeft = -1; // a late tick must not switch off
    EndModal(wxID_CANCEL);
}

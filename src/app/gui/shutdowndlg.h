// The countdown after an automatic read-out: 30 seconds, then the computer is
// switched off unless the user cancels.
#pragma once

#include <wx/dialog.h>
#include <wx/timer.h>

#include <string>

class wxGauge;
class wxStaticText;

class CShutdownDlg : public wxDialog {
public:
    static constexpr int CountdownSec = 30;
    static constexpr int TimerId = 6190;

    CShutdownDlg();
    ~CShutdownDlg() override;

    static wxString UpdateCountdownTxt(int seconds);

    // One second of the countdown (the timer calls it).
    void Tick();
    int GetSecondsLeft() const { return m_SecondsLeft; }
    wxGauge* GetGauge() const { return m_pGauge; }
    wxStaticText* GetText() const { return m_pText; }
    bool IsCounting() const { return m_Timer.IsRunning(); }
    // The countdown ended and no command switched the computer off; what they answered.
    bool IsPowerOffRefused() const { return m_bPowerOffRefused; }
    const std::string& GetPowerOffRefusal() const { return m_PowerOffRefusal; }

private:
    void CreateControls();
    void OnInitDialog(wxInitDialogEvent& event);
    void OnTimer(wxTimerEvent& event);
    void OnCancel(wxCommandEvent& event);

    int m_Countdown = CountdownSec;
    int m_SecondsLeft = CountdownSec;
    wxTimer m_Timer;
    wxStaticText* m_pText = nullptr;
    wxGauge* m_pGauge = nullptr;
    bool m_bPowerOffRefused = false;
    std::string m_PowerOffRefusal;

    wxDECLARE_EVENT_TABLE();
};

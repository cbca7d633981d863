// The automatic read-out in a modal progress dialog.
#pragma once

#include "autostart.h"

#include <wx/dialog.h>
#include <wx/timer.h>

class wxBoxSizer;
class wxGauge;
class wxStaticText;

class CAutostartWithinDialog : public wxDialog, public CAutostart {
public:
    enum { TimerId = 6163 };
    // After the run the dialog stays this long before it closes itself.
    static constexpr int CloseDelayMs = 500;

    CAutostartWithinDialog(const CConfigMain* cfgMain, const wxArrayString* cmdLineKunden);
    // Shows the dialog modally; the run starts once it is shown and closes it.
    void Run() override;

    wxStaticText* m_pKundeTxt = nullptr;
    wxGauge* m_pKundeGauge = nullptr;
    wxStaticText* m_pStatusTxt = nullptr;
    wxGauge* m_pProgressGauge = nullptr;
    wxBoxSizer* m_pDetailSizer = nullptr;
    wxStaticText* m_pDetailTxt = nullptr;

protected:
    void SetAnzKunden(int anz) override;
    void SetKunde(int nr, const wxString& txt) override;
    void SetProgressRange(int total, const wxString& txt) override;
    void SetStatusTxt(const wxString& txt) override;
    void SetProgressPos(int pos, const wxString& txt) override;

private:
    void OnInitDialog(wxInitDialogEvent& event);
    void OnTimer(wxTimerEvent& event);
    void OnClose(wxCloseEvent& event);
    void Repaint();

    wxTimer m_Timer;
};

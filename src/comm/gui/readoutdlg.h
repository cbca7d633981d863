// The progress dialog of an interactive read-out: it starts the read-out of the open
// customer's logger once it is on screen, shows its phases and the transfer, and is
// closed by the user when the read-out is over.
#pragma once

#include <wx/dialog.h>
#include <wx/timer.h>

#include <optional>

class CConfigMain;
class TSetupFile;
class wxBoxSizer;
class wxButton;
class wxGauge;
class wxStaticText;

class CReadOutDlg : public wxDialog {
public:
    enum { ID_TIMER = 6202 };

    CReadOutDlg(wxWindow* parent, const CConfigMain& cfg, const TSetupFile& setupFile);

    // wxID_OK after a successful (also an incomplete) read-out closed with "&Schließen",
    // wxID_CANCEL after a failed one (the engine has shown why).
    using wxDialog::ShowModal;

    // The read-out's progress report; obj is the dialog.
    static int WrapperToObjRdOutCallback(void* obj, int phase, int done, int total, int kind);
    int RdOutCallback(int phase, int done, int total, int kind);

    bool IsReading() const { return m_bReading; }

private:
    // The field under the bar as wide as this text at least.
    void FitReadStatus(const wxString& widest);
    void ShowGauge(int done, int total);
    // The kept file read whole within another phase: shown as its own work, and what
    // was shown before back when it is over.
    void ShowKeptFileRebuild(int done, int total, int kind);
    void OnInitDialog(wxInitDialogEvent& event);
    void OnTimer(wxTimerEvent& event);
    void OnClose(wxCommandEvent& event);
    void OnCloseWindow(wxCloseEvent& event);

    const CConfigMain& m_Cfg;
    const TSetupFile& m_SetupFile;
    bool m_bFirstRead = true;
    bool m_bReading = false;
    bool m_bDone = false;
    wxTimer m_Timer;
    wxStaticText* m_pStatus;
    wxGauge* m_pGauge;
    wxStaticText* m_pReadStatus;
    wxBoxSizer* m_pRowSizer;
    wxButton* m_pClose;
    struct TShown {
        wxString status, read;
        int range, value;
    };
    std::optional<TShown> m_Before;  // while the kept file is read whole
};

// The progress dialog of the conversion of old monthly log files: it runs the
// conversion of one customer, or of the own and all named customers, from a one-shot
// timer once shown, cannot be cancelled, and reports what was left (message 1.094).
#pragma once

#include <wx/dialog.h>
#include <wx/timer.h>

class CWxInteraction;
class wxGauge;
class wxSizer;
class wxStaticText;

class CLogFileOldConvertDlg : public wxDialog {
public:
    // kunde: the one customer to convert (owned by the caller); null: all of dataDir.
    CLogFileOldConvertDlg(wxWindow* parent, const wxString& dataDir, const wxString* kunde);
    ~CLogFileOldConvertDlg() override;

    static void WrapperToObjConvertLogCallback(void* pCbkObj, int pos, int max);

    wxStaticText* GetKundeText() const { return m_pKunde; }
    wxStaticText* GetFilesText() const { return m_pFiles; }
    wxGauge* GetStatusGauge() const { return m_pStatusGauge; }
    wxGauge* GetOverallGauge() const { return m_pOverallGauge; }
    // Milliseconds shown at the end before the dialog closes (tests shorten it).
    int m_EndPauseMs = 500;

private:
    void CreateControls();
    void OnInitDialog(wxInitDialogEvent& event);
    void OnTimer(wxTimerEvent& event);
    void OnClose(wxCloseEvent& event);
    void ResetStatus();
    void ConvertLogCallback(int pos, int max);
    // Repaints now and lets the event loop run (at most every few seconds).
    void ShowProgress();

    wxString m_DataDir;
    const wxString* m_pKundeName;
    bool m_bFirstProgress = true;
    bool m_bRunning = false;
    wxTimer m_Timer;
    wxStaticText* m_pKunde = nullptr;
    wxGauge* m_pOverallGauge = nullptr;
    wxStaticText* m_pStep = nullptr;
    wxGauge* m_pStatusGauge = nullptr;
    wxStaticText* m_pFiles = nullptr;
    wxSizer* m_pFilesSizer = nullptr;
};

// Lets the start-up check and the basic settings show the dialog (the question kind
// of logfileoldconvrun.h).
void RegisterConvertDialog(CWxInteraction& ui);

// Searches the serial ports for Grebe and Stork loggers; the setup wizard takes the
// port and the kind of the logger the user picks.
#pragma once

#include "lgrsearch.h"

#include <wx/dialog.h>
#include <wx/timer.h>

#include <array>
#include <vector>

class wxButton;
class wxGauge;
class wxListCtrl;
class wxListEvent;
class wxStaticText;

class CLoggerSuchenDlg : public wxDialog {
public:
    enum { ID_LIST = 6188, ID_TIMER = 6189 };

    explicit CLoggerSuchenDlg(wxWindow* parent);

    // The port index of the confirmed row (after wxID_OK).
    int GetSelPort() const { return m_SelPort; }
    // The logger type code found at a port index; -1 where none answered.
    int GetPortLgrTyp(int port) const;
    bool IsSearching() const { return m_bSearching; }

private:
    void OnInitDialog(wxInitDialogEvent& event);
    void OnTimer(wxTimerEvent& event);
    void OnUebernehmen(wxCommandEvent& event);
    void OnItemActivated(wxListEvent& event);
    void OnClose(wxCloseEvent& event);
    void Confirm();
    void Search();

    std::array<int, CLoggerSearch::MaxPorts> m_PortLgrTyp;
    int m_SelPort = -1;
    bool m_bSearching = false;
    wxTimer m_Timer;
    wxStaticText* m_pStatus;
    wxGauge* m_pGauge;
    wxListCtrl* m_pList;
    wxButton* m_pOk;
    wxButton* m_pCancel;
};

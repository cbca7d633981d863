/*
 * Searches the serial ports for loggers and lets the user pick one. At dialog init the buttons are
 * disabled and a one-shot timer starts Search, so the dialog is on screen before the probing runs.
 * Search probes the present ports through CLoggerSearch, updating the status and gauge for each
 * port and adding a row for each logger that answers, then enables the buttons. m_bSearching
 * blocks closing and item activation during a search. Confirm takes the chosen row's port, kept as
 * item data, and ends the dialog.
 */
#include "loggersuchendlg.h"

#include "busycursor.h"
#include "comport.h"
#include "interaction.h"
#include "logger.h"
#include "okcancelsizer.h"
#include "repaintnow.h"
#include "yield.h"

#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/intl.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

CLoggerSuchenDlg::CLoggerSuchenDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, _("Logger suchen"), wxDefaultPosition, wxDefaultSize, wxCAPTION, "dialog"),
      m_Timer(this, ID_TIMER)
{
    // -1 for every port means no logger found.
    m_PortLgrTyp.fill(-1);
    const int border = FromDIP(5);

    auto* box = new wxStaticBoxSizer(wxVERTICAL, this, _("Status"));
    m_pStatus = new wxStaticText(box->GetStaticBox(), wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                                 wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_END);
    m_pGauge = new wxGauge(box->GetStaticBox(), wxID_ANY, 100, wxDefaultPosition, wxSize(-1, FromDIP(18)));
    box->Add(m_pStatus, 0, wxALL | wxEXPAND, border);
    box->Add(m_pGauge, 0, wxALL | wxEXPAND, border);

    const wxSize listSize = ConvertDialogToPixels(wxSize(200, 50));
    m_pList = new wxListCtrl(this, ID_LIST, wxDefaultPosition, listSize,
                             wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES);
    const int portWidth = ConvertDialogToPixels(wxSize(60, 0)).x;
    m_pList->AppendColumn(_("Anschluss"), wxLIST_FORMAT_LEFT, portWidth);
    // The logger column takes the rest of the list width, less 4 pixels.
    m_pList->AppendColumn(_("Logger"), wxLIST_FORMAT_LEFT, listSize.x - portWidth - 4);

    wxStdDialogButtonSizer* buttons = CreateApplyCancelSizer(this);
    m_pOk = buttons->GetAffirmativeButton();
    m_pCancel = buttons->GetCancelButton();

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(box, 0, wxALL | wxEXPAND, border);
    sizer->Add(m_pList, 1, wxALL | wxEXPAND, border);
    sizer->Add(buttons, 0, wxALL | wxEXPAND, border);
    SetSizerAndFit(sizer);
    Centre();

    Bind(wxEVT_INIT_DIALOG, &CLoggerSuchenDlg::OnInitDialog, this);
    Bind(wxEVT_TIMER, &CLoggerSuchenDlg::OnTimer, this, ID_TIMER);
    Bind(wxEVT_BUTTON, &CLoggerSuchenDlg::OnUebernehmen, this, wxID_OK);
    Bind(wxEVT_LIST_ITEM_ACTIVATED, &CLoggerSuchenDlg::OnItemActivated, this, ID_LIST);
    Bind(wxEVT_CLOSE_WINDOW, &CLoggerSuchenDlg::OnClose, this);
}

int CLoggerSuchenDlg::GetPortLgrTyp(int port) const
{
    if (port < 0 || port >= CLoggerSearch::MaxPorts)
        return -1;
    return m_PortLgrTyp[port];
}

void CLoggerSuchenDlg::OnInitDialog(wxInitDialogEvent& event)
{
    m_pStatus->SetLabel(_("Initialisieren..."));
    m_pGauge->SetValue(0);
    m_pList->DeleteAllItems();
    m_pOk->Disable();
    m_pCancel->Disable();
    // Searching also keeps the window from being closed before the timer fires.
    m_bSearching = true;
    // After 20 ms the dialog has been shown and painted. Skip lets the default init handling run
    // as well.
    m_Timer.StartOnce(20);
    event.Skip();
}

void CLoggerSuchenDlg::OnTimer(wxTimerEvent&)
{
    Search();
}

void CLoggerSuchenDlg::Search()
{
    TYieldKeepsEnabled keep(this);
    m_bSearching = true;
    {
        TBusyCursor busy(this);
        // Reset, so a logger from an earlier search does not remain.
        m_PortLgrTyp.fill(-1);
        const std::vector<int> present = CLoggerSearch::PresentPorts(ListSerialPortCandidates());
        // One gauge step per present port.
        m_pGauge->SetRange(static_cast<int>(present.size()));
        CLoggerSearch::Probe(
            present,
            [this](int i, int, int port) {
                m_pStatus->SetLabel(wxString::Format(_("Suche läuft: %s"), CComPort::GetComBez(port)));
                m_pGauge->SetValue(i);
                RepaintNow(this);
                // Painting only: the buttons stay disabled and input waits.
                YieldUI();
            },
            [this](const CLoggerSearch::TFound& f) {
                // Each logger is listed as soon as it answered.
                const long row = m_pList->InsertItem(m_pList->GetItemCount(), CComPort::GetComBez(f.m_Port));
                m_pList->SetItem(row, 1, CLogger::GetStdBez(f.m_Typ));
                // The port goes into the row's item data, so Confirm gets the port rather than the
                // row number.
                m_pList->SetItemData(row, f.m_Port);
                m_PortLgrTyp[f.m_Port] = f.m_Typ;
                RepaintNow(this);
                YieldUI();
            });
        // Shown full once all ports are probed.
        m_pGauge->SetValue(m_pGauge->GetRange());
    }
    const int n = m_pList->GetItemCount();
    if (n == 0) {
        m_pStatus->SetLabel(_("Keinen Logger gefunden!"));
    } else {
        m_pStatus->SetLabel(wxString::Format(wxPLURAL("%d Logger gefunden!", "%d Logger gefunden!", n), n));
        // The last logger found is preselected, so OK takes it at once.
        m_pList->SetItemState(n - 1, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                              wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        m_pList->SetFocus();
        m_pOk->Enable();
    }
    // Cancel is enabled in every case; OK only when a logger was found.
    m_pCancel->Enable();
    m_bSearching = false;
}

void CLoggerSuchenDlg::Confirm()
{
    // The list allows one selection; the first selected row is taken.
    const long row = m_pList->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    if (row < 0) {
        GetInteraction().Message(57, _("Kein Logger ausgewählt."), wxOK | wxICON_WARNING, this);
        return;
    }
    m_SelPort = static_cast<int>(m_pList->GetItemData(row));
    EndModal(wxID_OK);
}

void CLoggerSuchenDlg::OnUebernehmen(wxCommandEvent&)
{
    Confirm();
}

void CLoggerSuchenDlg::OnItemActivated(wxListEvent&)
{
    // An activation during the search is ignored while rows are still being added.
    if (!m_bSearching)
        Confirm();
}

void CLoggerSuchenDlg::OnClose(wxCloseEvent& event)
{
    // No close box, but a window manager may still send a close request.
    if (m_bSearching && event.CanVeto()) {
        // Vetoed only when the request can be vetoed; a forced close still goes through.
        event.Veto();
        return;
    }
    event.Skip();
}

/*
 * Runs the three logger exchanges of the setup: reading the logger's configuration, writing one to
 * it, and reading its value names. Each builds a TLoggerAction, whose Connect opens a channel from
 * the setup, detects the logger type and compares it with the setup's before creating the logger
 * object; each later step uses that channel and object and leaves through Fail on error. The busy
 * cursor starts with the action and is ended before any message or question.
 */
#include "setuplogger.h"

#include "busycursor.h"
#include "interface.h"
#include "setupdata.h"
#include "setuprules.h"

#include <wx/intl.h>

#include <memory>

namespace {

// One logger action: the channel and logger it holds, and its messages, each ending
// the busy cursor first.
class TLoggerAction {
public:
    TLoggerAction(const TSetupData& setup, wxWindow* parent, wxWindow* busyWindow)
        : m_Setup(setup), m_pParent(parent), m_Busy(busyWindow)
    {
    }

    // Ends the busy cursor before the modal message and returns false, so that callers can write
    // return Fail(...).
    bool Fail(int number, const wxString& text)
    {
        m_Busy.End();
        GetInteraction().Message(number, text, wxOK | wxICON_WARNING, m_pParent);
        return false;
    }

    // Opens the channel, identifies the logger and checks its type against the setup.
    bool Connect(int msgOpen, int msgDetect, int msgType)
    {
        // A null channel and a failed Open both end with the open message; only Open's failure
        // reports the channel's own error text.
        m_pCh.reset(CInterface::Create(m_Setup));
        if (!m_pCh)
            return Fail(msgOpen, _("Kommunikation mit Datenlogger nicht möglich."));
        if (!m_pCh->Open())
            return Fail(msgOpen, m_pCh->GetErrTxt());
        int type = CLogger::lgrNone;
        if (!CLogger::DetectType(*m_pCh, type))
            return Fail(msgDetect, _("Kommunikation mit Datenlogger nicht möglich."));
        const int setupType = m_Setup.GetLogger();
        // A setup for a RavenSd also accepts a logger that identifies as a Raven, and every other
        // mismatch fails. The logger object is made from the detected type, so in that case it is
        // a Raven.
        if (type != setupType && !(setupType == CLogger::lgrRavenSd && type == CLogger::lgrRaven))
            return Fail(msgType, _("Typ des Datenloggers stimmt nicht mit Setupeinstellung überein."));
        m_pLgr.reset(CLogger::Create(type));
        return true;
    }

    const TSetupData& m_Setup;
    wxWindow* m_pParent;
    TBusyCursor m_Busy;
    std::unique_ptr<CInterface> m_pCh;
    std::unique_ptr<CLogger> m_pLgr;
};

} // namespace

bool FetchLoggerCfg(TSetupData& setup, wxWindow* parent, wxWindow* busyWindow)
{
    TLoggerAction a(setup, parent, busyWindow);
    // Each action has its own message numbers for open, detection and type failures.
    if (!a.Connect(97, 98, 99))
        return false;
    int mode = -1;
    if (!a.m_pLgr || !a.m_pLgr->GetMode(*a.m_pCh, mode))
        return a.Fail(100, _("Fehler bei Kommunikation mit Datenlogger."));
    // Mode 3, which the message names the transfer mode, is refused here, while WriteLoggerCfg
    // offers to change it.
    if (mode == 3)
        return a.Fail(101, _("Der Stork ist im Transfermodus für Betriebssystem und Funktionsdaten.\nFür den "
                             "Einsatz als Datenlogger muss er im Setup entsprechend konfiguriert werden."));
    CLogger::TLoggingInfo info;
    if (!a.m_pLgr->GetLoggingInfo(*a.m_pCh, info))
        return a.Fail(102, _("Fehler beim Lesen der Konfiguration."));
    int kind = 0, value = 0;
    if (!a.m_pLgr->GetAbspKrit(*a.m_pCh, kind, value))
        return a.Fail(104, _("Fehler beim Lesen der Konfiguration."));
    // The setup is changed only after all three reads have succeeded.
    TakeLoggerCfg(setup, info, kind, value);
    return true;
}

bool WriteLoggerCfg(const TSetupData& setup, wxWindow* parent, wxWindow* busyWindow)
{
    TLoggerAction a(setup, parent, busyWindow);
    if (!a.Connect(105, 106, 107))
        return false;
    int mode = -1;
    if (!a.m_pLgr || !a.m_pLgr->GetMode(*a.m_pCh, mode))
        return a.Fail(108, _("Fehler bei Kommunikation mit Datenlogger."));
    if (mode == 3) {
        // The channel is closed and the cursor ended while the user decides; both are taken up
        // again only on Yes.
        a.m_pCh->Close();
        a.m_Busy.End();
        const wxString q = _("Der Stork ist im Transfermodus für Betriebssystem und Funktionsdaten.\n\nSoll der "
                             "Betriebsmodus geändert werden?\n(Achtung: Dabei gehen alle am Stork gespeicherten "
                             "Daten verloren!)");
        if (GetInteraction().Message(109, q, wxYES_NO | wxNO_DEFAULT | wxICON_WARNING, parent) != wxYES)
            return false;
        a.m_Busy.Begin();
        if (!a.m_pCh->Open())
            return a.Fail(105, a.m_pCh->GetErrTxt());
    }
    // Writes run in the order mode, CAN configuration, storage criterion; a failure stops there
    // without undoing earlier writes.
    if (!a.m_pLgr->SetMode(*a.m_pCh, setup.GetLogMode()))
        return a.Fail(110, _("Fehler beim Schreiben der Konfiguration."));
    if (setup.GetLogMode() == TSetupData::logCAN && !a.m_pLgr->SetCfgCanLog(*a.m_pCh, SetupCfgCanLog(setup)))
        return a.Fail(111, _("Fehler beim Schreiben der Konfiguration."));
    if (!a.m_pLgr->SetAbspKrit(*a.m_pCh, setup.GetAbspKrit(), setup.GetAbspWert()))
        return a.Fail(112, _("Fehler beim Schreiben der Konfiguration."));
    return true;
}

bool ReadLoggerBez(const TSetupData& setup, bool anySet, wxWindow* parent, CLogger::TLoggingInfo& info,
                   bool& replaceAll)
{
    // The parent also carries the busy cursor.
    TLoggerAction a(setup, parent, parent);
    if (!a.Connect(127, 128, 129))
        return false;
    if (!a.m_pLgr || !a.m_pLgr->GetLoggingInfo(*a.m_pCh, info))
        return a.Fail(130, _("Fehler bei Kommunikation mit Datenlogger."));
    // A logger with a per-device source is checked device by device below rather than by its
    // overall mode.
    if (!a.m_pLgr->HasDevLogQuelle() && info.m_Mode != setup.GetLogMode())
        return a.Fail(131, _("Logging-Modus stimmt nicht mit Setupeinstellung überein."));
    if (info.AnzDev() != setup.GetAnzDev())
        return a.Fail(132, _("Anzahl der geloggten Geräte stimmt nicht mit Setupeinstellung überein."));
    for (int i = 0; i < info.AnzDev(); ++i) {
        if (info.m_Devs[i].DevID != setup.GetDevID(i))
            return a.Fail(133, _("Typ der geloggten Geräte stimmt nicht mit Setupeinstellung überein."));
        if (a.m_pLgr->HasDevLogQuelle() && info.m_Devs[i].LogQuelle != setup.GetLogQuelle(i))
            return a.Fail(134, _("Quelle der geloggten Geräte stimmt nicht mit Setupeinstellung überein."));
    }
    // The channel is closed before the question, so the logger is not held while the user answers.
    a.m_pCh->Close();
    a.m_Busy.End();
    // With no designation set there is no question, and only empty designations get filled.
    replaceAll = false;
    if (anySet) {
        TBezReplaceQuestion q;
        if (!GetInteraction().Ask(q, parent))
            return false;
        replaceAll = q.m_Answer == TBezReplaceQuestion::replaceAll;
    }
    return true;
}

/*
 * Asks the logger once for its current values and turns them into display form, and holds the tick
 * logic that repeats such requests. ReadAktMessw opens the link, checks the logger's mode against
 * the setup, reads one block per device and converts it. The caller drives TAktMesswTimer in a
 * fixed order: Init, then Tick each period, and when Tick returns true, ReadAktMessw followed by
 * Done with its outcome; Done returns the next period.
 */
#include "aktmessw.h"

#include "busycursor.h"
#include "bytearray.h"
#include "devlist.h"
#include "interaction.h"
#include "lgrlink.h"
#include "setupdata.h"

#include <wx/intl.h>

int ExpectedLoggerMode(const TSetupData& setup, int anzDev)
{
    if (setup.GetLogMode() == TSetupData::logCAN)
        return 2;
    if (setup.GetLogMode() == TSetupData::logDL && anzDev == 1)
        return 0;
    if (setup.GetLogMode() == TSetupData::logDL && anzDev == 2)
        return 1;
    // Example: data line mode with three devices gives -2, so the mode check in ReadAktMessw
    // rejects every mode the logger reports except -2.
    return -2;
}

namespace {

// The logger's block of a device in display form.
TMesswerte DisplayValues(const CDevice& dev, const TByteArray& block)
{
    // Three steps: the logger's block becomes a record of GetLogMesswSize bytes, that record
    // becomes logged values with the device's analog and digital counts, and those become display
    // values.
    TByteArray record(dev.GetLogMesswSize());
    dev.GetDevMessw(record, block);
    TMesswerte logged(dev.GetAnzAnalog(), dev.GetAnzDigital());
    dev.GetLogMessw(logged, record);
    return TMesswerte::FromLogged(logged);
}

} // namespace

bool ReadAktMessw(const TSetupData& setup, const CDevList& devs, int selDev, TAktMessw& result, wxWindow* parent)
{
    // Reset first, so every false return and every wait answer leave no values from an earlier
    // call.
    result = TAktMessw();
    // Nothing to index: no device, or on the CAN bus no page selected.
    const int anzDev = devs.GetAnzDev();
    const bool can = setup.GetLogMode() == TSetupData::logCAN;
    // The data line modes index only devices 0 and 1, which the mode check below guarantees exist;
    // on the CAN bus, selDev is checked here before devs[selDev] is used.
    if (anzDev == 0 || (can && (selDev < 0 || selDev >= anzDev)))
        return false;

    TBusyCursor busy;
    TLgrLinkMsgs msgs;
    msgs.open = 29;
    msgs.detect = 30;
    msgs.mismatch = 31;
    TLgrLink link;
    if (!link.Open(setup, msgs, parent, busy))
        return false;
    std::unique_ptr<CLogger> logger = link.CreateLogger();
    int mode = -1;
    if (!logger || !logger->GetMode(link.Ch(), mode)) {
        ReportLgrMessage(32, _("Fehler bei Kommunikation mit Datenlogger."), parent, busy);
        return false;
    }
    if (mode == 3) {
        ReportLgrMessage(33,
                         _("Der Stork ist im Transfermodus für Betriebssystem und Funktionsdaten.\nFür den Einsatz "
                           "als Datenlogger muss er im Setup entsprechend konfiguriert werden."),
                         parent, busy);
        return false;
    }
    if (mode == -1) {
        ReportLgrMessage(34, _("Unbekannter, nicht unterstützter Logging-Modus."), parent, busy);
        return false;
    }
    // Passing this check ties the mode to the device count: mode 0 needs exactly one device, mode
    // 1 exactly two, and mode 2 the CAN bus.
    if (mode != ExpectedLoggerMode(setup, anzDev)) {
        ReportLgrMessage(35, _("Logging-Modus stimmt nicht mit Setupeinstellung überein."), parent, busy);
        return false;
    }

    std::vector<int> read;
    if (mode == 0)
        read = {0};
    else if (mode == 1)
        read = {0, 1};
    else
        read = {selDev};
    // blocks[k] belongs to device read[k]; each block is sized by that device's logger block size
    // before the read fills it.
    std::vector<TByteArray> blocks;
    for (int iDev : read)
        blocks.emplace_back(devs[iDev].GetLoggerMesswSize());
    int wait = 0;
    int res;
    if (mode == 0)
        res = logger->ReadAktMessw1Dev(link.Ch(), blocks[0], devs[0], wait);
    else if (mode == 1)
        res = logger->ReadAktMessw2Dev(link.Ch(), blocks[0], devs[0], blocks[1], devs[1], wait);
    else
        res = logger->ReadAktMesswCanDev(link.Ch(), selDev, blocks[0], devs[selDev], wait);
    // Codes 1 to 3 are communication errors, 4 is a device type that differs from the setup, and
    // any other non-zero code is unknown; each is reported and returns false.
    if (res >= 1 && res <= 3) {
        ReportLgrMessage(36, _("Fehler bei Kommunikation mit Datenlogger."), parent, busy);
        return false;
    }
    if (res == 4) {
        ReportLgrMessage(37, _("Typ der geloggten Geräte stimmt nicht mit Setupeinstellung überein."), parent, busy);
        return false;
    }
    if (res != 0) {
        ReportLgrMessage(38, _("Unbekannter Fehler."), parent, busy);
        return false;
    }
    // A wait answer is a success without values: result holds only m_Wait, and the timer schedules
    // the next request after that many seconds.
    if (wait > 0) {
        result.m_Wait = wait;
        return true;
    }
    for (size_t k = 0; k < read.size(); ++k) {
        result.m_Devs.push_back(read[k]);
        result.m_Messw.push_back(DisplayValues(devs[read[k]], blocks[k]));
    }
    return true;
}

void TAktMesswTimer::Init()
{
    // A countdown of 1 makes the very next Tick return true, so the first request follows the
    // first tick.
    m_State = StateCountdown;
    m_WaitSum = 0;
    m_Countdown = 1;
}

bool TAktMesswTimer::Tick()
{
    // Example: after Done sets 30, ticks lower it to 1 and return false 29 times; the 30th tick
    // returns true and leaves it at 1.
    if (m_Countdown > 1) {
        --m_Countdown;
        return false;
    }
    return true;
}

int TAktMesswTimer::Done(bool ok, int wait, wxWindow* parent)
{
    if (!ok) {
        m_State = StateStopped;
        return 0;
    }
    if (wait > 0) {
        // The sum is checked before the new wait is added, so it may pass WaitSumMax once: waits
        // of 20, 20 and 20 are all accepted (sum 60), and a fourth wait stops the refresh.
        if (m_WaitSum >= WaitSumMax) {
            GetInteraction().Message(39, _("Keine aktuellen Messwerte verfügbar."), wxOK | wxICON_WARNING, parent);
            m_State = StateStopped;
            return 0;
        }
        m_State = StateWait;
        m_WaitSum += wait;
        m_Countdown = wait;
        return TickMs;
    }
    // Values arrived: the waits start over from zero, and the next request comes after
    // IntervalTicks ticks.
    m_State = StateCountdown;
    m_WaitSum = 0;
    m_Countdown = IntervalTicks;
    return TickMs;
}

wxString TAktMesswTimer::StatusTxt() const
{
    const wxString countdown =
        wxString::Format(wxPLURAL("Aktualisierung in %d Sekunde", "Aktualisierung in %d Sekunden", m_Countdown),
                         m_Countdown);
    switch (m_State) {
    case StateCountdown:
        return countdown + "...";
    case StateWait:
        return _("Messwerte anfordern") + "... (" + countdown + ")";
    case StateStopped:
        return _("Aktualisierung wegen Fehler gestoppt!");
    }
    // Reached only with an m_State outside the three states.
    wxFAIL_MSG("TAktMesswTimer::StatusTxt");
    return wxString();
}

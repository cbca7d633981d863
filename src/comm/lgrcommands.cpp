/*
 * Decides whether the logger commands are enabled, builds the address of a network logger's web
 * interface, and clears a logger's memory. Host names are checked label by label before they go
 * into an address. On the portal, the serial number must also pass as a single label, so that it
 * forms exactly one name under the portal host. The clear runs through TLgrLink, which opens the
 * channel and picks the logger, and each failure ends with a numbered message.
 */
#include "lgrcommands.h"

#include "busycursor.h"
#include "commsettings.h"
#include "interaction.h"
#include "interfacehttp.h"
#include "ipadr.h"
#include "lgrlink.h"
#include "setupdata.h"
#include "webportal.h"

#include <wx/intl.h>

namespace {

// One DNS label: 1 to 63 ASCII letters, digits or hyphens, with no hyphen at either end. "log-1"
// passes; "-log", "lög" and "" fail.
bool IsHostLabel(const wxString& label)
{
    if (label.empty() || label.length() > 63 || label.StartsWith("-") || label.EndsWith("-"))
        return false;
    for (wxUniChar c : label) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
        if (!ok)
            return false;
    }
    return true;
}

// An empty text passes, but IsValidHostName rejects empty hosts before calling this.
bool IsDigitsAndDots(const wxString& text)
{
    for (wxUniChar c : text)
        if (!((c >= '0' && c <= '9') || c == '.'))
            return false;
    return true;
}

} // namespace

bool CanEditLoggerSettings(const TSetupData& setup)
{
    return setup.GetLogger() == TSetupData::lgrStork;
}

bool CanOpenLoggerWebUI(const TSetupData& setup)
{
    const int iface = setup.GetInterface();
    return (iface == TSetupData::ifEthernet || iface == TSetupData::ifWebportal) &&
           setup.GetLogger() == TSetupData::lgrRaven;
}

bool IsValidHostName(const wxString& host)
{
    if (host.empty() || host.length() > 253)
        return false;
    // A text made only of digits and dots must parse as an IPv4 address. "1.2.3" therefore fails
    // here and never reaches the label check.
    if (IsDigitsAndDots(host)) {
        TIPv4Adr ip;
        return ip.SetFromString(host);
    }
    // The '\0' escape turns off escaping. A doubled or trailing dot yields an empty label, so
    // "a..b" and "logger." are rejected.
    const wxArrayString labels = wxSplit(host, '.', '\0');
    for (const wxString& label : labels)
        if (!IsHostLabel(label))
            return false;
    return true;
}

bool GetLoggerWebUrl(const TSetupData& setup, wxString& url)
{
    url.clear();
    if (setup.GetInterface() == TSetupData::ifWebportal) {
        const wxString serNo = setup.GetLgrSerNo();
        // The serial number becomes a name under the portal's domain.
        if (!CHttpPortWebPortal::IsValidSerNo(serNo) || !IsHostLabel(serNo))
            return false;
        url = wxString::Format("https://%s.%s/webi/index.cgi", serNo.Lower(), GetCommSettings().m_PortalHost);
        return true;
    }
    wxString host = setup.GetIP();
    if (host.StartsWith("https://"))
        host = host.Mid(8);
    const int port = setup.GetHttpPort();
    // A port outside 1 to 65535 would produce an address that names no port.
    if (!IsValidHostName(host) || port < 1 || port > 65535)
        return false;
    url = CHttpPortLocal::GetBaseUrl(setup.GetIP(), port);
    return true;
}

bool ConfirmDeleteLoggerData(wxWindow* parent)
{
    return GetInteraction().Message(17, _("Datenspeicher des Loggers wirklich löschen?"),
                                    wxYES_NO | wxNO_DEFAULT | wxICON_EXCLAMATION, parent) == wxYES;
}

bool DeleteLoggerData(const TSetupData& setup, wxWindow* parent)
{
    // The busy cursor is passed on, so the link and the reports can deal with it before any
    // message is shown.
    TBusyCursor busy;
    TLgrLinkMsgs msgs;
    // The message numbers that TLgrLink::Open uses for its own failures in this command.
    msgs.open = 18;
    msgs.detect = 19;
    msgs.unknown = 20;
    TLgrLink link;
    if (!link.Open(setup, msgs, parent, busy))
        return false;
    std::unique_ptr<CLogger> logger = link.CreateLogger();
    int mode = -1;
    // A logger that could not be created and a mode that could not be read both end with message
    // 21.
    if (!logger || !logger->GetMode(link.Ch(), mode)) {
        ReportLgrMessage(21, _("Fehler bei Kommunikation mit Datenlogger."), parent, busy);
        return false;
    }
    // Mode 3 is refused with message 22 before anything is sent to clear the memory.
    if (mode == 3) {
        ReportLgrMessage(22,
                         _("Der Stork ist im Transfermodus für Betriebssystem und Funktionsdaten.\nFür den Einsatz "
                           "als Datenlogger muss er im Setup entsprechend konfiguriert werden."),
                         parent, busy);
        return false;
    }
    if (!logger->DeleteLoggedData(link.Ch())) {
        ReportLgrMessage(23, _("Der Datenspeicher des Loggers konnte nicht gelöscht werden."), parent, busy);
        return false;
    }
    return true;
}

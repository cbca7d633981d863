/*
 * Moves a Stork logger's CAN node and network settings between the logger, these members and the
 * dialog's text fields. Read fetches both settings over a TLgrLink and stores them only when both
 * arrive. CheckInput parses the fields back into the members and stops at the first bad one. Write
 * runs CheckInput before it opens the link, so invalid input sends nothing, then writes the node
 * and the network settings in that order.
 */
#include "lgrstorkcfg.h"

#include "busycursor.h"
#include "interaction.h"
#include "ipadr.h"
#include "lgrgrebe.h"
#include "lgrlink.h"

#include <wx/intl.h>

namespace {

// A whole decimal number within min..max, as the integer fields accept it.
bool ParseInt(const wxString& text, int min, int max, int& value)
{
    wxString t = text;
    // Spaces at either end are dropped, so " 12 " passes. ToLong fails on anything that is not
    // wholly a number, such as "12a".
    t.Trim(true).Trim(false);
    long v = 0;
    if (t.empty() || !t.ToLong(&v, 10) || v < min || v > max)
        return false;
    // The range test above keeps v within min..max, so the cast to int keeps the value.
    value = static_cast<int>(v);
    return true;
}

} // namespace

CStorkCfg::TInput CStorkCfg::GetInput() const
{
    TInput in;
    const TLgrCfgEthernet& e = m_CfgEthernet;
    in.m_Knoten = wxString::Format("%d", m_Knoten);
    // Four decimal parts, as TIPv4Adr::SetFromString must parse them back in CheckInput.
    in.m_IP = wxString::Format("%d.%d.%d.%d", e.m_IP[0], e.m_IP[1], e.m_IP[2], e.m_IP[3]);
    in.m_StorkNr = wxString::Format("%d", e.m_StorkNr);
    in.m_HttpPort = wxString::Format("%d", e.m_HttpPort);
    in.m_QvPort = wxString::Format("%d", e.m_QvPort);
    return in;
}

bool CStorkCfg::Read(const TSetupData& setup, wxWindow* busyWindow, wxWindow* msgParent)
{
    TBusyCursor busy(busyWindow);
    TLgrLinkMsgs msgs;
    // Only Read sets the detect and mismatch message numbers; Write sets just the open one.
    msgs.open = 58;
    msgs.detect = 59;
    msgs.mismatch = 60;
    TLgrLink link;
    if (!link.Open(setup, msgs, msgParent, busy))
        return false;
    int knoten = 0;
    if (!CLgrStork::GetCanKnoten(link.Ch(), knoten)) {
        ReportLgrMessage(61, _("Fehler bei Kommunikation mit Datenlogger."), msgParent, busy);
        return false;
    }
    TLgrCfgEthernet cfg;
    if (!CLgrStork::GetCfgEthernet(link.Ch(), cfg)) {
        ReportLgrMessage(62, _("Fehler bei Kommunikation mit Datenlogger."), msgParent, busy);
        return false;
    }
    // The members change only after both reads succeed, so a failed Read leaves the previous
    // values in place.
    m_Knoten = knoten;
    m_CfgEthernet = cfg;
    return true;
}

wxString CStorkCfg::CheckInput(const TInput& input)
{
    // Each field is written into its member as soon as it passes, so a later bad field leaves the
    // earlier ones already changed. For example, node "5" with IP "x" stores 5 and returns the IP
    // text.
    if (!ParseInt(input.m_Knoten, 1, 62, m_Knoten))
        return _("Ungültige CAN-Knotennummer.");
    TIPv4Adr ip;
    if (!ip.SetFromString(input.m_IP))
        return _("Ungültige IP-Adresse.");
    // The address is copied only after it has parsed as a whole, so a bad address leaves m_IP
    // unchanged.
    for (int i = 0; i < 4; ++i)
        m_CfgEthernet.m_IP[i] = ip[i];
    if (!ParseInt(input.m_StorkNr, 0, 255, m_CfgEthernet.m_StorkNr))
        return _("Ungültige Stork-Nummer.");
    if (!ParseInt(input.m_HttpPort, 0, 65535, m_CfgEthernet.m_HttpPort))
        return _("Ungültiger HTTP-Port.");
    if (!ParseInt(input.m_QvPort, 0, 65535, m_CfgEthernet.m_QvPort))
        return _("Ungültiger QV-Port.");
    return wxString();
}

bool CStorkCfg::Write(const TSetupData& setup, const TInput& input, wxWindow* busyWindow, wxWindow* msgParent)
{
    const wxString problem = CheckInput(input);
    if (!problem.empty()) {
        // The problem is shown before the busy cursor and the link exist.
        GetInteraction().Message(63, problem, wxOK | wxICON_WARNING, msgParent);
        return false;
    }
    TBusyCursor busy(busyWindow);
    TLgrLinkMsgs msgs;
    msgs.open = 64;
    TLgrLink link;
    if (!link.Open(setup, msgs, msgParent, busy))
        return false;
    if (!CLgrStork::SetCanKnoten(link.Ch(), m_Knoten)) {
        ReportLgrMessage(65, _("Fehler bei Kommunikation mit Datenlogger."), msgParent, busy);
        return false;
    }
    if (!CLgrStork::SetCfgEthernet(link.Ch(), m_CfgEthernet)) {
        ReportLgrMessage(66, _("Fehler bei Kommunikation mit Datenlogger."), msgParent, busy);
        return false;
    }
    return true;
}

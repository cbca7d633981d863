/*
 * Opens a channel from the setup and asks which logger answers on it, reporting each failing step
 * under the caller's own message number. The detected type is kept in m_Typ and decides which
 * logger object CreateLogger makes.
 */
#include "lgrlink.h"

#include "busycursor.h"
#include "interaction.h"
#include "setupdata.h"

#include <wx/intl.h>

void ReportLgrMessage(int number, const wxString& text, wxWindow* parent, TBusyCursor& busy)
{
    busy.End();
    GetInteraction().Message(number, text, wxOK | wxICON_WARNING, parent);
}

bool TLgrLink::Open(const TSetupData& setup, const TLgrLinkMsgs& msgs, wxWindow* parent, TBusyCursor& busy)
{
    // Reset so that a failed or repeated Open never keeps the type of an earlier link.
    m_Typ = -1;
    m_pCh.reset(CInterface::Create(setup));
    // A setup that names no known connection counts as a channel that does not open.
    if (!m_pCh) {
        ReportLgrMessage(msgs.open, _("Kommunikation mit Datenlogger nicht möglich."), parent, busy);
        return false;
    }
    if (!m_pCh->Open()) {
        ReportLgrMessage(msgs.open, m_pCh->GetErrTxt(), parent, busy);
        return false;
    }
    // With detection left out the channel is open but m_Typ stays -1, so CreateLogger gives null.
    if (msgs.detect == 0)
        return true;
    int typ = -1;
    if (!CLogger::DetectType(*m_pCh, typ)) {
        ReportLgrMessage(msgs.detect, _("Kommunikation mit Datenlogger nicht möglich."), parent, busy);
        return false;
    }
    if (typ == -1 && msgs.unknown != 0) {
        ReportLgrMessage(msgs.unknown, _("Typ des Datenloggers wird nicht unterstützt."), parent, busy);
        return false;
    }
    // When unknown is 0, an unknown type -1 also reaches this check and is reported as a mismatch
    // unless the setup also gives -1.
    if (msgs.mismatch != 0 && typ != setup.GetLogger()) {
        ReportLgrMessage(msgs.mismatch, _("Typ des Datenloggers stimmt nicht mit Setupeinstellung überein."),
                         parent, busy);
        return false;
    }
    m_Typ = typ;
    return true;
}

std::unique_ptr<CLogger> TLgrLink::CreateLogger() const
{
    if (m_Typ == -1)
        return nullptr;
    return std::unique_ptr<CLogger>(CLogger::Create(m_Typ));
}

/*
 * Fills a TLoggerInfo by opening a link from the setup, detecting the logger kind and asking a
 * logger object of that kind for its versions, which that object turns into firmware and
 * boot-sector text.
 */
#include "lgrinfo.h"

#include "busycursor.h"
#include "lgrlink.h"

#include <wx/intl.h>

bool ReadLoggerInfo(const TSetupData& setup, TLoggerInfo& info, wxWindow* busyWindow, wxWindow* msgParent)
{
    // Reset first so that every early return leaves type -1 and empty texts.
    info = TLoggerInfo();
    TBusyCursor busy(busyWindow);
    TLgrLinkMsgs msgs;
    msgs.open = 53;
    msgs.detect = 54;
    msgs.unknown = 55;
    TLgrLink link;
    if (!link.Open(setup, msgs, msgParent, busy))
        return false;
    std::unique_ptr<CLogger> logger = link.CreateLogger();
    int firmware = 0;
    int bootsektor = 0;
    if (!logger || !logger->ReadVersion(link.Ch(), firmware, bootsektor)) {
        ReportLgrMessage(56, _("Fehler bei Kommunikation mit Datenlogger."), msgParent, busy);
        return false;
    }
    info.m_Typ = link.GetTyp();
    info.m_Name = CLogger::GetStdBez(info.m_Typ);
    info.m_Firmware = logger->GetFirmwareTxt(firmware);
    info.m_Bootsektor = logger->GetBootsektorTxt(bootsektor);
    return true;
}

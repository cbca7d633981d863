/*
 * Turns the setup's interface kind into one concrete channel and hands it only the settings that
 * kind needs, such as the COM port, the IP with a port, the serial number or the SD-card folder.
 */
#include "interface.h"

#include "comport.h"
#include "interfacehttp.h"
#include "setupdata.h"
#include "tcpport.h"
#include "webportal.h"

#include <wx/debug.h>

CInterface* CInterface::Create(const TSetupData& setup)
{
    switch (setup.GetInterface()) {
    case TSetupData::ifSeriell:
        return new CComPort(setup.GetUsbCom());
    case TSetupData::ifEthernet:
        // On Ethernet, a Raven is reached over HTTP on the HTTP port, and every other logger gets
        // a raw TCP channel on the plain port.
        if (setup.GetLogger() == TSetupData::lgrRaven)
            return new CHttpPortLocal(setup.GetIP(), setup.GetHttpPort());
        return new CTcpPort(setup.GetIP(), setup.GetPort());
    case TSetupData::ifWebportal:
        return new CHttpPortWebPortal(setup.GetLgrSerNo());
    case TSetupData::ifSdCard:
        return new CHttpPortSdCard(setup.GetSdCardPath());
    default:
        wxFAIL_MSG("CInterface::Create");
        return nullptr;
    }
}

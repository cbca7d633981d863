/*
 * Checks that CInterface::Create picks the channel class from the logger type and the interface in
 * TSetupData, and hands it the matching connection setting. All settings are filled in once, and
 * only the logger and the interface change between cases, so each case also shows which of those
 * settings its channel takes.
 */
#include "interface.h"

#include "comport.h"
#include "interfacehttp.h"
#include "setupdata.h"
#include "tcpport.h"
#include "webportal.h"

#include <gtest/gtest.h>

#include <memory>

TEST(InterfaceCreate, ChannelFollowsTheConnectionSettings)
{
    TSetupData setup;
    setup.SetUsbCom(4);
    setup.SetIP("10.0.0.7");
    setup.SetPort(40001);
    setup.SetHttpPort(8080);
    setup.SetLgrSerNo("RVN001234");
    setup.SetSdCardPath("/media/card");

    // Grebe on a serial interface gets a CComPort with the index set by SetUsbCom.
    setup.SetLogger(TSetupData::lgrGrebe);
    setup.SetInterface(TSetupData::ifSeriell);
    std::unique_ptr<CInterface> channel(CInterface::Create(setup));
    auto* com = dynamic_cast<CComPort*>(channel.get());
    ASSERT_NE(com, nullptr);
    EXPECT_EQ(com->GetIndex(), 4);

    // Raven on Ethernet goes over HTTP and takes the HTTP port 8080, not 40001.
    setup.SetLogger(TSetupData::lgrRaven);
    setup.SetInterface(TSetupData::ifEthernet);
    channel.reset(CInterface::Create(setup));
    auto* local = dynamic_cast<CHttpPortLocal*>(channel.get());
    ASSERT_NE(local, nullptr);
    EXPECT_EQ(local->GetHost(), "10.0.0.7");
    EXPECT_EQ(local->GetPort(), 8080);

    // Ethernet is still set from the case above; Stork gets a plain TCP port with 40001 instead.
    setup.SetLogger(TSetupData::lgrStork);
    channel.reset(CInterface::Create(setup));
    auto* tcp = dynamic_cast<CTcpPort*>(channel.get());
    ASSERT_NE(tcp, nullptr);
    EXPECT_EQ(tcp->GetHost(), "10.0.0.7");
    EXPECT_EQ(tcp->GetPort(), 40001);

    setup.SetLogger(TSetupData::lgrRaven);
    setup.SetInterface(TSetupData::ifWebportal);
    channel.reset(CInterface::Create(setup));
    auto* portal = dynamic_cast<CHttpPortWebPortal*>(channel.get());
    ASSERT_NE(portal, nullptr);
    EXPECT_EQ(portal->GetSerNo(), "RVN001234");

    // An SD-card Raven reads from the card folder, not over a network.
    setup.SetLogger(TSetupData::lgrRavenSd);
    setup.SetInterface(TSetupData::ifSdCard);
    channel.reset(CInterface::Create(setup));
    auto* card = dynamic_cast<CHttpPortSdCard*>(channel.get());
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->GetFolder(), "/media/card");
}

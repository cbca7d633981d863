/*
 * Tests CTcpPort against a TTcpPeer on a local port, which follows a script of steps such as
 * expecting bytes, sending bytes, holding or closing. The tests cover a byte exchange, failure on
 * a refused or never-accepted connection, a read timing out with -1, a peer closing mid-reply,
 * dropping a late reply, and reopening.
 */
#include "tcpport.h"

#include "commtest.h"
#include "interaction.h"
#include "scriptedinteraction.h"

#include <gtest/gtest.h>

TEST(TcpPort, ExchangesBytesWithThePeer)
{
    TTcpPeer peer({"expect:4", "send:0f a8 01 02 03"});
    CTcpPort port("127.0.0.1", peer.Port());
    EXPECT_EQ(port.GetAnzTries(), 1);
    ASSERT_TRUE(port.Open());
    ExpectExchange(port, peer.Process(), "2010aa00", "0fa8010203");
}

TEST(TcpPort, RefusedConnectionFailsAtOnce)
{
    int port;
    {
        // The peer is destroyed at the end of this block, so nothing listens on its port any more
        // and the connect is refused.
        TTcpPeer gone({"close"});
        port = gone.Port();
    }
    CTcpPort tcp("127.0.0.1", port);
    TStopwatch watch;
    EXPECT_FALSE(tcp.Open());
    EXPECT_LT(watch.Ms(), 2000);
    EXPECT_EQ(tcp.GetErrTxt(), "Verbindung konnte nicht hergestellt werden.");
}

TEST(TcpPort, HostThatNeverAnswersGivesUpAfterElevenWaits)
{
    TTcpPeer peer({"--no-accept"});
    CScriptedInteraction scripted;
    TInteractionScope scope(scripted);
    CTcpPort port("127.0.0.1", peer.Port());
    TStopwatch watch;
    EXPECT_FALSE(port.Open());
    // The event loop yields ConnectWaits - 1 times, so about that many seconds pass: with eleven
    // waits, 10 s to 17 s.
    EXPECT_GE(watch.Ms(), (CTcpPort::ConnectWaits - 1) * 1000);
    EXPECT_LT(watch.Ms(), (CTcpPort::ConnectWaits + 6) * 1000);
    // The event loop ran between the waits.
    EXPECT_EQ(scripted.Yields(), CTcpPort::ConnectWaits - 1);
}

TEST(TcpPort, SilentPeerTimesOutWithMinusOne)
{
    TTcpPeer peer({"hold"});
    CTcpPort port("127.0.0.1", peer.Port());
    ASSERT_TRUE(port.Open());
    unsigned char reply[18];
    TStopwatch watch;
    EXPECT_EQ(port.Read(reply, 18), -1);
    // The timeout depends on the requested length, 18 bytes here, with 50 ms of slack below it.
    EXPECT_GE(watch.Ms(), CTcpPort::TimeoutSeconds(18) * 1000 - 50);
    EXPECT_LT(watch.Ms(), CTcpPort::TimeoutSeconds(18) * 1000 + 3000);
}

TEST(TcpPort, PeerClosingMidReplyIsAFailedRead)
{
    TTcpPeer peer({"expect:1", "send:414243", "close"});
    CTcpPort port("127.0.0.1", peer.Port());
    ASSERT_TRUE(port.Open());
    const unsigned char request = 0x18;
    ASSERT_EQ(port.Write(&request, 1), 1);
    unsigned char reply[10];
    TStopwatch watch;
    // Only 3 of the 10 bytes arrive before the close, and the read must fail at once instead of
    // waiting out the timeout.
    EXPECT_EQ(port.Read(reply, 10), -1);
    EXPECT_LT(watch.Ms(), 2000);
}

TEST(TcpPort, WriteThrowsAwayALateReplyFirst)
{
    TTcpPeer peer(LateReplyScript());
    CTcpPort port("127.0.0.1", peer.Port());
    ASSERT_TRUE(port.Open());
    ExpectLateReplyDropped(port);
}

TEST(TcpPort, ReopensAndClosesWhenDeleted)
{
    // Two connections let the peer accept the reopen. It prints CLOSED each time a connection
    // ends, including the close done by the destructor.
    TTcpPeer peer({"--connections", "2", "hold"});
    {
        CTcpPort port("127.0.0.1", peer.Port());
        ASSERT_TRUE(port.Open());
        port.Close();
        EXPECT_TRUE(peer.Process().WaitLine("CLOSED"));
        ASSERT_TRUE(port.Open());
    }
    EXPECT_TRUE(peer.Process().WaitLine("CLOSED"));
}

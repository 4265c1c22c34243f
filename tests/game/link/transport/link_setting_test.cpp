// The link's settings and power-on as the cabinet shows them: the own
// address named as the peer ends the network check NG with its error and
// reason, its lines printed once; a lossy link while the cabinet powers on
// leaves it to show its network check. Real UDP sockets on 127.0.0.1 and
// 127.0.0.2 (free ports), damage through the test relay.
#include <cstdlib>
#include <string>

#include "game/link/net_check/net_negotiation.h"
#include "tests/game/link/link_fixture.h"
#include "tests/support/debug_capture.h"
#include "tests/support/link_peer.h"
#include "tests/support/link_wire.h"
#include "tests/support/udp_relay.h"

namespace {

using link_test::LinkTest;

class LinkSetting : public LinkTest {
protected:
    void TearDown() override {
        delete m_screen;
        m_screen = nullptr;
        m_pair.Destroy();
        CPrivateNetworkMgr::Destroy();
        unsetenv("GAME_LINK_PORT");
        unsetenv("GAME_LINK_PEER");
        LinkTest::TearDown();
    }
    // The root in mode 1 with the network check screen, as the root makes it
    // after power-on.
    void StartCheck() {
        StartRoot(1);
        m_screen = new CNetNegotiation(m_root);
    }
    std::string State() const { return m_screen->GetStateName(); }
    std::string Shown(int32_t n) const {
        std::string s = m_screen->GetText().Shown(n);
        return s.substr(0, s.find_last_not_of(' ') + 1);
    }
    static int32_t Count(const DebugCapture& capture, const std::string& text) {
        int32_t n = 0;
        for (const std::string& piece : capture.Pieces()) n += piece.find(text) != std::string::npos ? 1 : 0;
        return n;
    }

    CNetNegotiation* m_screen = nullptr;
    LinkCabinetPair m_pair;
};

// The peer named as this cabinet's own address and port: the socket is
// refused with one line, the board's address line runs once, and the check
// sends nothing, runs its time out and ends NG with the time-out's number and name, taking
// the error so that the link never turns to the link-error mode.
TEST_F(LinkSetting, TheOwnAddressAsPeerEndsTheCheckNGWithItsReasonAndPrintsItsLinesOnce) {
    const uint16_t port = LinkFreePort();
    ASSERT_NE(port, 0);
    setenv("GAME_LINK_PORT", std::to_string(port).c_str(), 1);
    setenv("GAME_LINK_PEER", ("127.0.0.1:" + std::to_string(port)).c_str(), 1);
    DebugCapture capture;
    StartRoot(0);
    CPrivateNetworkMgr::Create(LINK_TRANSPORT_UDP);
    for (int32_t f = 0; f < 120; ++f) CPrivateNetworkMgr::Exec();  // power-on
    ASSERT_EQ(CPrivateNetworkMgr::IsOpen(), 1);
    StartCheck();
    int32_t frames = 0;
    for (; frames < 700 && State() != "CNetNegotiation::ResultNG"; ++frames) {
        CPrivateNetworkMgr::Exec();
        m_screen->Main();
        // No socket: the check sends nothing, and counts nothing sent.
        if (frames == 300) {
            EXPECT_EQ(Shown(2), "0 SEND   0 RECV   0 LOST   0");
        }
    }
    ASSERT_EQ(State(), "CNetNegotiation::ResultNG") << capture.Text();
    EXPECT_EQ(frames, 601);
    EXPECT_EQ(Shown(1), "NETWORK CHECK    -   NG");
    EXPECT_EQ(Shown(2), "ERROR 6381");
    EXPECT_EQ(Shown(3), "CHECK_TIMEOUT");
    for (int32_t f = 0; f < 30; ++f) {
        CPrivateNetworkMgr::Exec();
        m_screen->Main();
    }
    EXPECT_EQ(State(), "CNetNegotiation::ResultNG");
    EXPECT_EQ(CPrivateNetworkMgr::IsError(), 0);
    EXPECT_EQ(m_root->GetRequestPending(), 0);
    EXPECT_EQ(Count(capture, "[cmd] not run: ifconfig eth0 10.0.0.1 netmask 255.255.255.0"), 1) << capture.Text();
    EXPECT_EQ(Count(capture, "link: the link peer 127.0.0.1:" + std::to_string(port) +
                                 " is this cabinet's own address and port"),
              1)
        << capture.Text();
}

// A fifth of the other cabinet's datagrams lost while this one powers on:
// the lost packets raise PACKETLOST, which no screen takes then, yet the
// cabinet does not turn to the link-error mode; it goes on to its network
// check, shows it, and, the wire clean again, links with the other.
TEST_F(LinkSetting, ALossyPowerOnShowsTheNetworkCheck) {
    m_clock.SetStep(1000);
    StartRoot(0);
    m_pair.Create();
    UdpRelay relay;
    std::string error;
    ASSERT_TRUE(m_pair.MakeSocketsThrough(relay, &error)) << error;
    // The other cabinet checks the link all along, as its screens do.
    const auto peerFrame = [&] {
        m_pair.Use(1);
        const int32_t s = CPrivateNetworkMgr::GetState();
        if (CPrivateNetworkMgr::IsSynchronous() == 0 && s != CPrivateNetworkMgr::STATE_CHECK &&
            s != CPrivateNetworkMgr::STATE_WAIT_GAME_ASSIGN)
            CPrivateNetworkMgr::SetCheck();
        CPrivateNetworkMgr::TakeErrorFlag();
        CPrivateNetworkMgr::Exec();
        relay.Pump();
    };
    relay.SetPlan({5, 2, 20, 0, 0, 0});
    bool lost = false;
    for (int32_t f = 0; f < 600; ++f) {
        m_pair.Exec(0);
        relay.Pump();
        lost = lost || CPrivateNetworkMgr::GetErrorCode() == NET_ERROR_PACKETLOST;
        peerFrame();
        ASSERT_EQ(m_root->GetRequestPending(), 0) << "frame " << f;
    }
    EXPECT_TRUE(lost);
    EXPECT_GT(relay.Counts().dropped, 0);
    m_pair.Use(0);
    EXPECT_EQ(CPrivateNetworkMgr::IsError(), 0);

    // Power-on done: the network check, on a clean wire.
    relay.SetPlan({5, 0, 0, 0, 0, 0});
    StartCheck();
    bool counted = false;
    for (int32_t f = 0; f < 1300 && (f == 0 || State() == "CNetNegotiation::Check"); ++f) {
        m_pair.Exec(0);
        m_screen->Main();
        if (f == 0) {
            EXPECT_EQ(State(), "CNetNegotiation::Check");
            EXPECT_EQ(Shown(0), "CABINET ID       -   1");
            EXPECT_EQ(Shown(1), "NETWORK CHECK    -   10");
        }
        counted = counted || Shown(2).find("SEND") != std::string::npos;
        relay.Pump();
        peerFrame();
    }
    EXPECT_TRUE(counted);
    EXPECT_EQ(State(), "CNetNegotiation::ResultOK");
    EXPECT_EQ(Shown(1), "NETWORK CHECK    -   OK");
    EXPECT_EQ(m_root->GetRequestPending(), 0);
}

// An error raised while the cabinet powers on: those of a received datagram
// (a lost packet, the other screen class) are dropped, the network check that
// follows showing what it finds; any other, an unreadable cabinet id, turns
// the cabinet to the link-error mode with its own number.
TEST_F(LinkSetting, PowerOnDropsOnlyTheDatagramsErrors) {
    struct Case {
        int32_t code;
        bool shown;
    };
    for (const Case c : {Case{NET_ERROR_PACKETLOST, false}, Case{NET_ERROR_DIFFERENT_RESOLUTION, false},
                         Case{NET_ERROR_CABINET_ID, true}}) {
        SCOPED_TRACE(c.code);
        StartRoot(0);
        CPrivateNetworkMgr::Create(LINK_TRANSPORT_UDP);
        CFakeLinkTransport transport;
        LinkTestAccess::Force(&transport, CPrivateNetworkMgr::STATE_OFF, 0);
        CPrivateNetworkMgr::FatalError(c.code, "networkmgr", 123);
        for (int32_t f = 0; f < 20; ++f) CPrivateNetworkMgr::Exec();
        EXPECT_EQ(CPrivateNetworkMgr::IsError(), c.shown ? 1 : 0);
        EXPECT_EQ(m_root->GetRequestPending(), c.shown ? 1 : 0);
        if (c.shown) {
            EXPECT_EQ(m_root->GetRequestedMode(), 7);
            EXPECT_EQ(GetErrorName(CPrivateNetworkMgr::GetErrorCode()).number, 6382);
        }
        CPrivateNetworkMgr::Destroy();
    }
}

}  // namespace

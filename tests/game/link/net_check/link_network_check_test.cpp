// Two cabinets' network checks (mode 1) on a wire that loses datagrams: a
// check that a lost datagram or a silent peer ended NG comes back, on both
// cabinets, once the wire is clean, with no one restarting either. On a wire
// in memory and on real UDP sockets through the test relay on loopback.
#include <string>

#include "framework/core/debug.h"
#include "game/link/net_check/net_negotiation.h"
#include "tests/game/link/link_fixture.h"
#include "tests/support/link_wire.h"
#include "tests/support/udp_relay.h"

namespace {

using link_test::LinkTest;

constexpr const char* kNG = "CNetNegotiation::ResultNG";
constexpr const char* kEnd = "CNetNegotiation::End";

class LinkBattleEndNetworkCheck : public LinkTest {
protected:
    void SetUp() override {
        LinkTest::SetUp();
        m_level = PlDebugGetLevel();
        PlDebugSetLevel(0);  // "PACKET LOST!!" by the hundred
        StartRoot(1);
        m_pair.Create();
    }
    void TearDown() override {
        for (CNetNegotiation*& screen : m_screen) {
            delete screen;
            screen = nullptr;
        }
        m_pair.Destroy();
        PlDebugSetLevel(m_level);
        LinkTest::TearDown();
    }
    // Each cabinet's network check, as the root makes it after power-on.
    void StartChecks() {
        for (int32_t id = 0; id < 2; ++id) {
            m_pair.Use(id);
            m_screen[id] = new CNetNegotiation(m_root);
        }
    }
    std::string Screen(int32_t id) const { return m_screen[id]->GetStateName(); }
    // One frame of both programs: the link's step, the screen, then the
    // relay (when there is one) passes on what was sent. A cabinet whose
    // check has handed over stands for the attract cycle that follows: it
    // takes link errors and checks a link that is down again.
    void Frame() {
        for (int32_t id = 0; id < 2; ++id) {
            m_pair.Exec(id);
            m_screen[id]->Main();
            if (Screen(id) == kEnd) {
                CPrivateNetworkMgr::TakeErrorFlag();
                if (CPrivateNetworkMgr::IsSynchronous() == 0 && CPrivateNetworkMgr::IsState4() == 0 &&
                    CPrivateNetworkMgr::IsState9() == 0)
                    CPrivateNetworkMgr::SetCheck();
            }
            if (m_relay != nullptr) m_relay->Pump();
            ASSERT_FALSE(CPrivateNetworkMgr::IsError()) << "cabinet " << id;
        }
    }
    // Frames until each cabinet has shown NG (at most `frames`); which did.
    int32_t RunUntilBothNG(int32_t frames) {
        int32_t ng = 0;
        for (int32_t f = 0; f < frames && ng != 3; ++f) {
            Frame();
            if (HasFatalFailure()) return ng;
            for (int32_t id = 0; id < 2; ++id) ng |= Screen(id) == kNG ? 1 << id : 0;
        }
        return ng;
    }
    // The wire clean: both cabinets come back to a finished check (End,
    // which only OK leads to), both links up, and hand over to the next mode.
    void ExpectBothComeBack() {
        const auto done = [&] {
            return Screen(0) == kEnd && Screen(1) == kEnd &&
                   m_pair.State(0) == CPrivateNetworkMgr::STATE_NON_SYNCH_ON &&
                   m_pair.State(1) == CPrivateNetworkMgr::STATE_NON_SYNCH_ON;
        };
        for (int32_t f = 0; f < 4000 && !done(); ++f) {
            Frame();
            if (HasFatalFailure()) return;
        }
        for (int32_t id = 0; id < 2; ++id) {
            EXPECT_EQ(Screen(id), kEnd) << "cabinet " << id;
            EXPECT_EQ(m_pair.State(id), CPrivateNetworkMgr::STATE_NON_SYNCH_ON) << "cabinet " << id;
        }
        for (int32_t f = 0; f < 12; ++f) Frame();
        EXPECT_EQ(m_root->GetRequestPending(), 1);
        EXPECT_EQ(m_root->GetRequestedMode(), 2);
    }

    LinkCabinetPair m_pair;
    CNetNegotiation* m_screen[2] = {};
    UdpRelay* m_relay = nullptr;
    int32_t m_level = 0;
};

// Both checks start on a wire in memory that loses datagrams (both ways or
// one cabinet's only), or cut (the other cabinet silent): each cabinet that
// ends NG stays out of the link-error mode, and once the wire is clean both
// come back to OK and hand over.
TEST_F(LinkBattleEndNetworkCheck, ChecksEndedNGOnALossyWireComeBackOnceItIsClean) {
    struct Case {
        const char* name;
        int32_t lossPercent;
        int32_t lossy;    // bit n: cabinet n's datagrams are lost
        int32_t mustNG;   // bit n: cabinet n must have shown NG
        bool cut;
    };
    const Case cases[] = {
        {"5 % both ways", 5, 3, 3, false},  {"30 % both ways", 30, 3, 3, false},
        {"30 % of the master's", 30, 1, 2, false}, {"30 % of the slave's", 30, 2, 1, false},
        {"cut", 0, 0, 3, true},
    };
    uint32_t seed = 11;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (CNetNegotiation*& screen : m_screen) {
            delete screen;
            screen = nullptr;
        }
        m_pair.Destroy();
        m_pair.Create();
        m_root->SetRequestPending(0);
        m_pair.Open(CPrivateNetworkMgr::STATE_WAIT_CHECK);
        for (int32_t id = 0; id < 2; ++id) {
            LinkWireEnd& wire = m_pair.cab[id].wire;
            wire.lossPercent = (c.lossy >> id & 1) != 0 ? c.lossPercent : 0;
            wire.lossDraw.seed(seed++);
            wire.cut = c.cut;
        }
        StartChecks();
        const int32_t ng = RunUntilBothNG(1500);
        EXPECT_EQ(ng & c.mustNG, c.mustNG) << "NG shown: " << ng;
        for (LinkCabinetPair::Cabinet& cab : m_pair.cab) {
            cab.wire.lossPercent = 0;
            cab.wire.cut = false;
        }
        ExpectBothComeBack();
    }
}

// The same through the relay on loopback, as two programs meet: real UDP
// sockets on 127.0.0.1 and 127.0.0.2, the relay dropping 30 % of the
// datagrams both ways until both checks ended NG, then none.
TEST_F(LinkBattleEndNetworkCheck, ThroughARelayOnLoopbackBothComeBackOnceTheWireIsClean) {
    UdpRelay relay;
    std::string error;
    ASSERT_TRUE(m_pair.MakeSocketsThrough(relay, &error)) << error;
    m_relay = &relay;
    relay.SetPlan({7, 3, 30, 0, 0, 0});
    StartChecks();
    EXPECT_EQ(RunUntilBothNG(1500), 3);
    EXPECT_GT(relay.Counts().dropped, 0);
    relay.SetPlan({7, 3, 0, 0, 0, 0});
    ExpectBothComeBack();
    m_relay = nullptr;
}

}  // namespace

// Two link managers on real UDP sockets (127.0.0.1 and 127.0.0.2, free
// ports) through the relay: passing everything they check each other and run
// in lockstep as on a direct link; a relay that drops, repeats or reorders the
// master's datagrams makes the slave report PACKETLOST and, untaken, turn to
// the link-error mode.
#include <cstdlib>
#include <string>

#include "tests/game/link/link_fixture.h"
#include "tests/support/debug_capture.h"
#include "tests/support/link_wire.h"
#include "tests/support/udp_relay.h"

namespace {

using link_test::LinkTest;

class LinkRelayTest : public LinkTest {
protected:
    void SetUp() override {
        LinkTest::SetUp();
        m_clock.SetStep(1000);  // a wait that finds nothing ends on the program's clock
        StartRoot(3);
        m_pair.Create();
        m_pair.cab[0].settings.matchCount = 3;
        m_pair.cab[1].settings.matchCount = 1;
        std::string error;
        ASSERT_TRUE(m_pair.MakeSocketsThrough(m_relay, &error)) << error;
    }
    void TearDown() override {
        m_pair.Destroy();
        LinkTest::TearDown();
    }
    void Frame() {
        for (int32_t id = 0; id < 2; ++id) {
            m_pair.Exec(id);
            m_relay.Pump();
        }
    }
    // The check of both, as their network check screens start it, until
    // both are linked (at most 1300 frames); false if they are not.
    bool Check() {
        for (int32_t id = 0; id < 2; ++id) {
            m_pair.Use(id);
            CPrivateNetworkMgr::SetCheck();
        }
        for (int32_t f = 0; f < 1300; ++f) {
            Frame();
            if (m_pair.State(0) == CPrivateNetworkMgr::STATE_NON_SYNCH_ON &&
                m_pair.State(1) == CPrivateNetworkMgr::STATE_NON_SYNCH_ON)
                return true;
        }
        return false;
    }
    // Both into lockstep; false if they do not get there.
    bool StartLockstep() {
        for (int32_t id = 0; id < 2; ++id) {
            m_pair.Use(id);
            const uint8_t on = 1;
            PlayerSync::WriteStatus(&on, PLAYER_STATUS_LINK_PLAY, 1, 0);
            CPrivateNetworkMgr::SetSynchWait();
        }
        // The slave sees the master's first wait record, then the master the
        // slave's: both start under value 1.
        Frame();
        m_pair.Exec(0);
        m_relay.Pump();
        return m_pair.State(0) == CPrivateNetworkMgr::STATE_SYNCH_ON &&
               m_pair.State(1) == CPrivateNetworkMgr::STATE_SYNCH_ON;
    }
    // One lockstep frame of a cabinet up to its wait: the two inputs of the
    // last frame taken, the step, this frame's input and value sent.
    void LockstepSend(int32_t id, int32_t frame) {
        m_pair.Use(id);
        m_had[id][0] = CPrivateNetworkMgr::GetInput(0, &m_got[id][0]);
        m_had[id][1] = CPrivateNetworkMgr::GetInput(1, &m_got[id][1]);
        CPrivateNetworkMgr::Exec();
        InputFrame mine = {};
        mine.x = int16_t(frame * 2 + id);
        mine.stamp = 1.0f;
        CPrivateNetworkMgr::SendInput(0, &mine);
        CPrivateNetworkMgr::SendSynchValue();
        m_relay.Pump();
    }
    void LockstepWait(int32_t id) {
        m_pair.Use(id);
        CPrivateNetworkMgr::WaitSynch();
        m_relay.Pump();
    }
    // Lockstep frames with the master one frame ahead, as the wait allows:
    // the slave's frame f, the master's wait for it, the master's frame
    // f + 1, the slave's wait. Stops when the slave leaves SynchOn; the frames
    // run.
    int32_t Lockstep(int32_t frames) {
        LockstepSend(0, 1);
        int32_t f = 1;
        for (; f <= frames; ++f) {
            LockstepSend(1, f);
            LockstepWait(0);
            LockstepSend(0, f + 1);
            LockstepWait(1);
            if (m_pair.State(1) != CPrivateNetworkMgr::STATE_SYNCH_ON) break;
            if (f > 1) {
                EXPECT_EQ(m_had[1][0] + m_had[1][1], 2) << f;
                EXPECT_EQ(m_got[1][0].x, (f - 1) * 2 + 1) << f;  // the slave's own
                EXPECT_EQ(m_got[1][1].x, (f - 1) * 2) << f;      // the master's
                EXPECT_EQ(m_had[0][0] + m_had[0][1], 2) << f;
                EXPECT_EQ(m_got[0][1].x, f * 2 + 1) << f;  // the master's remote: the slave's of this frame
            }
        }
        return f;
    }

    void Damaged(const UdpRelayPlan& plan);

    LinkCabinetPair m_pair;
    UdpRelay m_relay;
    InputFrame m_got[2][2] = {};
    int32_t m_had[2][2] = {};
};

TEST_F(LinkRelayTest, PassingEverythingTheCabinetsLinkAndRunInLockstep) {
    ASSERT_TRUE(Check());
    m_pair.Use(1);
    EXPECT_EQ(CBackupMgr::GetSettings()->matchCount, 3);  // the master's
    ASSERT_TRUE(StartLockstep());
    EXPECT_EQ(Lockstep(300), 301);
    for (int32_t id = 0; id < 2; ++id) {
        m_pair.Use(id);
        EXPECT_EQ(CPrivateNetworkMgr::GetErrorCode(), 0) << id;
        EXPECT_EQ(CPrivateNetworkMgr::IsState6(), 1) << id;
    }
    EXPECT_GT(m_relay.Counts().passed, 1000);
    EXPECT_EQ(m_relay.Counts().dropped + m_relay.Counts().duplicated + m_relay.Counts().reordered, 0);
}

// The master's datagrams damaged by the plan in lockstep: the slave reports
// PACKETLOST and leaves; the master sees it leave, without an error; nobody
// takes the slave's error, so ten frames on its link turns to Error and the
// root to the link-error mode.
void LinkRelayTest::Damaged(const UdpRelayPlan& plan) {
    ASSERT_TRUE(Check());
    ASSERT_TRUE(StartLockstep());
    m_relay.SetPlan(plan);
    EXPECT_LT(Lockstep(1000), 1000);
    LockstepWait(0);
    m_pair.Use(1);
    EXPECT_EQ(CPrivateNetworkMgr::GetErrorCode(), NET_ERROR_PACKETLOST);
    EXPECT_EQ(CPrivateNetworkMgr::GetState(), CPrivateNetworkMgr::STATE_OFF);
    m_pair.Use(0);
    EXPECT_EQ(CPrivateNetworkMgr::GetErrorCode(), 0);
    EXPECT_EQ(CPrivateNetworkMgr::GetState(), CPrivateNetworkMgr::STATE_NON_SYNCH_ON);
    for (int32_t f = 0; f < 10; ++f) m_pair.Exec(1);
    EXPECT_EQ(CPrivateNetworkMgr::IsError(), 1);
    EXPECT_EQ(m_root->GetRequestPending(), 1);
    EXPECT_EQ(m_root->GetRequestedMode(), 7);
}

TEST_F(LinkRelayTest, DroppedDatagramsEndInPacketLostAndTheLinkErrorMode) {
    Damaged({7, 1, 5, 0, 0, 0});
    EXPECT_GT(m_relay.Counts().dropped, 0);
}

TEST_F(LinkRelayTest, RepeatedDatagramsEndInPacketLostAndTheLinkErrorMode) {
    Damaged({11, 1, 0, 5, 0, 0});
    EXPECT_GT(m_relay.Counts().duplicated, 0);
}

TEST_F(LinkRelayTest, ReorderedDatagramsEndInPacketLostAndTheLinkErrorMode) {
    Damaged({13, 1, 0, 0, 5, 0});
    EXPECT_GT(m_relay.Counts().reordered, 0);
}

// With GAME_TRACE_LINK=1 both cabinets print the same CRC of the two inputs
// applied every 60 lockstep frames, and the status bytes at the run's end.
class LinkRelayTraceTest : public LinkRelayTest {
protected:
    void SetUp() override {
        setenv("GAME_TRACE_LINK", "1", 1);
        LinkRelayTest::SetUp();
        unsetenv("GAME_TRACE_LINK");
    }
};

TEST_F(LinkRelayTraceTest, BothCabinetsTraceTheSameInputsAndTheirStatusBytes) {
    ASSERT_TRUE(Check());
    ASSERT_TRUE(StartLockstep());
    DebugCapture capture;
    EXPECT_EQ(Lockstep(130), 131);
    for (int32_t id = 0; id < 2; ++id) {
        m_pair.Use(id);
        const uint8_t wins = uint8_t(3 + id);
        PlayerSync::WriteStatus(&wins, 16, 1, 0);
        CPrivateNetworkMgr::SetNonSynchOn();
    }
    std::vector<std::string> inputs;
    std::vector<std::string> battles;
    for (const std::string& piece : capture.Pieces()) {
        if (piece.rfind("link: inputs ", 0) == 0) inputs.push_back(piece);
        if (piece.rfind("link: battle ", 0) == 0) battles.push_back(piece);
    }
    // Values 60 and 120, each once by each cabinet, in the same words.
    ASSERT_EQ(inputs.size(), 4u) << capture.Text();
    EXPECT_EQ(inputs[0].substr(0, 16), "link: inputs 60 ");
    EXPECT_EQ(inputs[0], inputs[1]);
    EXPECT_EQ(inputs[2], inputs[3]);
    EXPECT_NE(inputs[0].substr(16), inputs[2].substr(16));
    ASSERT_EQ(battles.size(), 2u) << capture.Text();
    // One block serves both cabinets here: each wrote its own slot 0 first.
    EXPECT_EQ(battles[0].substr(0, 21), "link: battle slot0 3 ");
    EXPECT_EQ(battles[1].substr(0, 21), "link: battle slot0 4 ");
}

}  // namespace

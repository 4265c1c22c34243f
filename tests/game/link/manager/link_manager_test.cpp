// The link manager: two managers in one process joined by a wire in memory,
// each with its own settings, run frame by frame.
#include <cstring>
#include <memory>

#include "tests/game/link/link_fixture.h"
#include "tests/support/debug_capture.h"
#include "tests/support/link_wire.h"

namespace {

using link_test::LinkTest;

// Drives the link from stand-alone through the check, the copied settings and lockstep to its
// timeouts, with no real network or waiting. The manager's calls are static and act on the cabinet
// last chosen, so a test picks one with Use before it calls them directly. A cabinet moves on only
// when its own frame is run, which lets a test hold one still while the other steps. The root task
// started in SetUp is there to receive the mode request that a link error ends in.
class LinkManagerTest : public LinkTest {
protected:
    void SetUp() override {
        LinkTest::SetUp();
        StartRoot(3);
        m_pair.Create();
        // Different assignments: the slave must end with the master's.
        m_cab[0].settings.versusDifficulty = 3;
        m_cab[0].settings.matchCount = 2;
        m_cab[1].settings.versusDifficulty = 1;
        m_cab[1].settings.matchCount = 4;
    }
    void TearDown() override {
        // The pair goes before the base fixture deletes the root and the backup manager, the
        // reverse of the order in SetUp.
        m_pair.Destroy();
        LinkTest::TearDown();
    }
    void Use(int32_t id) { m_pair.Use(id); }
    void Open(int32_t state) { m_pair.Open(state); }
    void Exec(int32_t id) { m_pair.Exec(id); }
    void Frame() {
        Exec(0);
        Exec(1);
    }
    int32_t State(int32_t id) { return m_pair.State(id); }

    LinkCabinetPair m_pair;
    // Points into m_pair, so it must stay declared after it: members are initialised in
    // declaration order.
    LinkCabinetPair::Cabinet* const m_cab = m_pair.cab;
};

TEST_F(LinkManagerTest, StandAloneStaysOffAndClosed) {
    CBackupMgr::GetSettings()->communicationMode = 0;
    // The fixture turns network mode on, so both the shared settings and cabinet 0's own copy have
    // to be cleared.
    m_cab[0].settings.communicationMode = 0;
    for (int i = 0; i < 5; ++i) Exec(0);
    EXPECT_EQ(CPrivateNetworkMgr::GetState(), CPrivateNetworkMgr::STATE_OFF);
    EXPECT_EQ(CPrivateNetworkMgr::IsOpen(), 0);
    CPrivateNetworkMgr::SetCheck();
    EXPECT_EQ(CPrivateNetworkMgr::SetSynchWait(), 0);
    const int32_t words[4] = {1, 2, 3, 4};
    CPrivateNetworkMgr::SendGameData(words);
    EXPECT_EQ(CPrivateNetworkMgr::GetState(), CPrivateNetworkMgr::STATE_OFF);
    EXPECT_EQ(CPrivateNetworkMgr::IsSynchronous(), 0);
    // Nothing reached the other cabinet, so the check, the lockstep request and the game data were
    // all dropped while Off.
    EXPECT_TRUE(m_cab[1].wire.inbox.empty());
}

TEST_F(LinkManagerTest, CheckThenAssignmentsThenNonSynchOnWithTheMastersSettings) {
    Open(CPrivateNetworkMgr::STATE_OFF);
    Use(0);
    CPrivateNetworkMgr::SetCheck();  // the slave joins on the master's first class record
    int frames = 0;
    // 1300 frames bound the wait; the asserts below tell a finished handshake from an expired one
    // and print the frame reached.
    for (; frames < 1300 && !(State(0) == 7 && State(1) == 7); ++frames) Frame();
    ASSERT_EQ(State(0), CPrivateNetworkMgr::STATE_NON_SYNCH_ON) << frames;
    ASSERT_EQ(State(1), CPrivateNetworkMgr::STATE_NON_SYNCH_ON);
    Use(0);
    const NetCheckCounters check = CPrivateNetworkMgr::GetCheckCounters();
    EXPECT_EQ(check.phase, 2);
    EXPECT_GE(check.received, 100);
    EXPECT_EQ(check.lost, 0);
    EXPECT_EQ(CPrivateNetworkMgr::GetErrorCode(), 0);
    Use(1);
    // The slave started with 1 and 4, so reading 3 and 2 here shows that the master's assignments
    // replaced its own.
    EXPECT_EQ(CBackupMgr::GetSettings()->versusDifficulty, 3);
    EXPECT_EQ(CBackupMgr::GetSettings()->matchCount, 2);
    EXPECT_EQ(CPrivateNetworkMgr::GetRole(), 1);
}

TEST_F(LinkManagerTest, AThousandLockstepFramesRunOnEachOthersInputsAndTheLargerStep) {
    Open(CPrivateNetworkMgr::STATE_NON_SYNCH_ON);
    for (int32_t id = 0; id < 2; ++id) {
        Use(id);
        const uint8_t on = 1;
        PlayerSync::WriteStatus(&on, PLAYER_STATUS_LINK_PLAY, 1, 0);
        EXPECT_EQ(CPrivateNetworkMgr::SetSynchWait(), 1);
    }
    Frame();   // the slave sees the master's type 4: SynchOn under 1
    Exec(0);   // the master sees the slave's
    ASSERT_EQ(State(0), CPrivateNetworkMgr::STATE_SYNCH_ON);
    ASSERT_EQ(State(1), CPrivateNetworkMgr::STATE_SYNCH_ON);
    InputFrame sent[2] = {};
    bool haveSent = false;
    for (int32_t f = 0; f < 1000; ++f) {
        InputFrame got[2][2] = {};
        float steps[2] = {};
        for (int32_t id = 0; id < 2; ++id) {
            Use(id);
            // Exchange: the two records sampled last frame.
            const int32_t own = CPrivateNetworkMgr::GetInput(0, &got[id][0]);
            const int32_t remote = CPrivateNetworkMgr::GetInput(1, &got[id][1]);
            // The first pass has no earlier frame to read, so its inputs are left unchecked.
            if (haveSent) {
                ASSERT_EQ(own, 1) << f;
                ASSERT_EQ(remote, 1) << f;
                const float a = got[id][0].stamp, b = got[id][1].stamp;
                // Both cabinets must reach the same step from the same two stamps: 1.0 and 1.5
                // give 1.5 on each side. A stamp under 1 falls back to 1.
                steps[id] = a >= 1.0f && b >= 1.0f ? std::max(a, b) : 1.0f;
            }
            CPrivateNetworkMgr::Exec();
            InputFrame mine = {};
            // The value names both frame and sender: frame 5 sends 10 from cabinet 0 and 11 from
            // cabinet 1.
            mine.x = int16_t(f * 2 + id);
            // Stamps cycle through 1.0, 1.5 and 2.0 with the cabinets one place apart, so the two
            // always differ and the larger comes from either side.
            mine.stamp = 1.0f + float((f + id) % 3) * 0.5f;
            CPrivateNetworkMgr::SendInput(0, &mine);
            sent[id] = mine;
            CPrivateNetworkMgr::SendSynchValue();
        }
        // The waits need a loop of their own: within the loop above, cabinet 0 would wait for a
        // value that cabinet 1 had not yet sent.
        for (int32_t id = 0; id < 2; ++id) {
            Use(id);
            CPrivateNetworkMgr::WaitSynch();
            ASSERT_EQ(CPrivateNetworkMgr::IsState6(), 1) << f;
        }
        if (haveSent) {
            EXPECT_EQ(got[0][1].x, got[1][0].x) << f;  // each side's remote is the other's own
            EXPECT_EQ(got[1][1].x, got[0][0].x) << f;
            // Inputs are used one frame late: at frame 6 cabinet 0 reads 11, which cabinet 1 sent
            // at frame 5.
            EXPECT_EQ(got[0][1].x, (f - 1) * 2 + 1) << f;
            EXPECT_EQ(steps[0], steps[1]) << f;
        }
        haveSent = true;
    }
    Use(0);
    EXPECT_EQ(CPrivateNetworkMgr::GetErrorCode(), 0);
    // Lockstep began under 1 and each of the 1000 frames adds one.
    EXPECT_EQ(LinkTestAccess::SynchValue(), 1001);
}

TEST_F(LinkManagerTest, KeepAliveOnFrameSixtyOneAndASilentPeerTimesOutOnSixHundredOne) {
    Open(CPrivateNetworkMgr::STATE_OFF);
    Use(0);
    CPrivateNetworkMgr::SetCheck();
    auto keepAlives = [this] {
        int32_t n = 0;
        // Cabinet 1 is never run in this test, so its inbox keeps what the master sent and can be
        // counted; the record's type is the word at byte 8.
        for (const auto& p : m_cab[1].wire.inbox)
            n += LinkReadWord(p.data() + 8) == uint32_t(LINK_RECORD_KEEP_ALIVE) ? 1 : 0;
        return n;
    };
    m_cab[1].wire.cut = true;  // the slave never answers
    for (int f = 1; f <= 60; ++f) Exec(0);
    EXPECT_EQ(keepAlives(), 0);
    Exec(0);
    EXPECT_EQ(keepAlives(), 1);

    // A synchronous link whose peer falls silent.
    Use(0);
    // Going Off starts the silence afresh: the 61 unanswered frames above do not count towards the
    // 600 below.
    CPrivateNetworkMgr::SetOff();
    LinkTestAccess::Force(&m_cab[0].wire, CPrivateNetworkMgr::STATE_NON_SYNCH_ON, 0);
    for (int f = 1; f <= 600; ++f) Exec(0);
    EXPECT_EQ(CPrivateNetworkMgr::GetErrorCode(), 0);
    Exec(0);
    EXPECT_EQ(CPrivateNetworkMgr::GetErrorCode(), NET_ERROR_CONNECTION_TIMEOUT);
    EXPECT_EQ(CPrivateNetworkMgr::GetState(), CPrivateNetworkMgr::STATE_OFF);
    // Untaken for ten frames, the error becomes the Error state and mode 7.
    for (int f = 0; f < 10; ++f) Exec(0);
    EXPECT_EQ(CPrivateNetworkMgr::IsError(), 1);
    EXPECT_EQ(m_root->GetRequestPending(), 1);
}

TEST_F(LinkManagerTest, APeerLeavingSynchOnDuringTheWaitGivesNonSynchOnWithoutError) {
    Open(CPrivateNetworkMgr::STATE_SYNCH_ON);
    Exec(0);
    Use(0);
    CPrivateNetworkMgr::SendSynchValue();
    Use(1);
    CPrivateNetworkMgr::SetNonSynchOn();  // sends type 3
    Use(0);
    // Cabinet 0 runs no frame after the peer left, so the wait itself has to take in the type 3
    // record. The peer never sent its value, so nothing else but the timeout could end the wait.
    CPrivateNetworkMgr::WaitSynch();
    EXPECT_EQ(CPrivateNetworkMgr::GetState(), CPrivateNetworkMgr::STATE_NON_SYNCH_ON);
    EXPECT_EQ(CPrivateNetworkMgr::GetErrorCode(), 0);
}

TEST_F(LinkManagerTest, AWaitWithoutThePeerEndsOnTheProgramsClockWithSynchTimeout) {
    Open(CPrivateNetworkMgr::STATE_SYNCH_ON);
    Exec(0);
    // The replaced clock otherwise stands still, and the wait would never reach its bound.
    m_clock.SetStep(1000);  // every read moves the clock 1 ms
    Use(0);
    CPrivateNetworkMgr::WaitSynch();
    // At 1 ms a read, 2100 reads hold the wait to about 2.1 seconds of program time.
    EXPECT_LE(m_clock.Reads(), 2100u);
    EXPECT_EQ(CPrivateNetworkMgr::GetState(), CPrivateNetworkMgr::STATE_OFF);
    EXPECT_EQ(CPrivateNetworkMgr::GetErrorCode(), NET_ERROR_SYNCH_TIMEOUT);
}

}  // namespace

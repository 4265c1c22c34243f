// The network check screen over a link in memory: the countdown and status
// lines, the decisions of the check, the result lines and the hand-over to
// the next mode; two cabinets checking each other through a wire.
#include "game/link/net_check/net_negotiation.h"

#include <string>

#include "tests/game/link/link_fixture.h"
#include "tests/support/link_wire.h"

namespace {

using link_test::LinkTest;

class NetCheckTest : public LinkTest {
protected:
    void SetUp() override {
        LinkTest::SetUp();
        StartRoot(1);
    }
    void TearDown() override {
        delete m_screen;
        m_screen = nullptr;
        LinkTest::TearDown();
    }
    // The screen under the root on a link in the state (0: no link).
    void Start(int32_t linkState) {
        Peer().SetState(linkState);
        m_screen = new CNetNegotiation(m_root);
    }
    // The game's order: the link's step, then the screen's.
    void Frame() {
        CPrivateNetworkMgr::Exec();
        m_screen->Main();
    }
    // A line as the screen pads it.
    static std::string Line(std::string text) {
        text.resize(41, ' ');
        return text;
    }
    std::string State() const { return m_screen->GetStateName(); }
    std::string Shown(int32_t n) const { return m_screen->GetText().Shown(n); }
    // The peer's packet with a sequence of its choice.
    void PeerPacket(int32_t sequence, int32_t type, std::vector<int32_t> words = {}) {
        const std::vector<uint8_t> r = LinkRecord(type, words);
        Peer().transport.Push(LinkPacket(sequence, r.data(), int32_t(r.size())));
    }
    // Runs frames until the screen is in the state (at most `limit`); the
    // frames run.
    int32_t RunUntil(const std::string& state, int32_t limit) {
        int32_t n = 0;
        while (State() != state && n < limit) {
            Frame();
            ++n;
        }
        return n;
    }
    // Lost packet: the screen shows NG.
    void ToResultNG() {
        Frame();
        PeerPacket(0, LINK_RECORD_KEEP_ALIVE);
        PeerPacket(5, LINK_RECORD_KEEP_ALIVE);
        Frame();  // the link raises PACKETLOST
        Frame();  // the check sees it
        Frame();
        ASSERT_EQ(State(), "CNetNegotiation::ResultNG");
    }

    CNetNegotiation* m_screen = nullptr;
};

TEST_F(NetCheckTest, StandAloneDrawsNothingAndAsksForTheNextModeOnItsTwelfthFrame) {
    for (const bool withManager : {false, true}) {
        SCOPED_TRACE(withManager);
        Peer().SetState(0);
        m_root->SetRequestPending(0);
        if (withManager) {
            // Stand-alone: the link goes Off in its first frame and never opens.
            CBackupMgr::GetSettings()->communicationMode = 0;
            CPrivateNetworkMgr::Create(LINK_TRANSPORT_UDP);
            CPrivateNetworkMgr::Exec();
            ASSERT_EQ(CPrivateNetworkMgr::IsOpen(), 0);
        }
        delete m_screen;
        m_screen = new CNetNegotiation(m_root);
        for (int32_t f = 1; f <= 11; ++f) {
            Frame();
            EXPECT_EQ(State(), "CNetNegotiation::End");
            EXPECT_EQ(m_screen->GetText().Count(), 0);
            ASSERT_EQ(m_root->GetRequestPending(), 0) << f;
        }
        Frame();
        EXPECT_EQ(m_root->GetRequestPending(), 1);
        EXPECT_EQ(m_root->GetRequestedMode(), 2);
    }
}

TEST_F(NetCheckTest, TheCountdownBlinksItsDashAndTheStatusLineCounts) {
    Start(CPrivateNetworkMgr::STATE_OFF);
    struct Case {
        int32_t frame;
        const char* countdown;
    };
    // Frame 1 shows 600 frames left, frame 2 599, frame 11 590, frame 21 580.
    const Case cases[] = {{1, "NETWORK CHECK    -   10"},
                          {2, "NETWORK CHECK        9"},
                          {11, "NETWORK CHECK        9"},
                          {21, "NETWORK CHECK    -   9"}};
    int32_t frame = 0;
    for (const Case& c : cases) {
        while (frame < c.frame) {
            Frame();
            ++frame;
        }
        EXPECT_EQ(Shown(0), Line("CABINET ID       -   1")) << c.frame;
        EXPECT_EQ(Shown(1), Line(c.countdown)) << c.frame;
    }
    EXPECT_EQ(State(), "CNetNegotiation::Check");
    EXPECT_EQ(CPrivateNetworkMgr::GetState(), CPrivateNetworkMgr::STATE_CHECK);
    // Nobody answers: phase 0, one class record a frame since the check began.
    const CNetCheckText& text = m_screen->GetText();
    ASSERT_EQ(text.Count(), 1 + 4 + 1 + 11 + 1);
    EXPECT_EQ(text.At(0).x, 400);
    EXPECT_EQ(text.At(0).y, 200);
    const NetTextLine& status = text.At(text.Count() - 1);
    EXPECT_EQ(status.x, 310);
    EXPECT_EQ(status.y, 720);
    EXPECT_STREQ(status.text, "0 SEND  20 RECV   0 LOST   0");
    for (int32_t n = 0; n + 1 < text.Count(); ++n) EXPECT_EQ(std::string(text.At(n).text).size(), 41u) << n;
}

TEST_F(NetCheckTest, ANarrowScreenPlacesTheTextAndStatusLineElsewhere) {
    CBackupMgr::Destroy();
    CBackupMgr::Create(640, 480);
    CBackupMgr::Load();
    CBackupMgr::GetSettings()->communicationMode = 1;
    Start(CPrivateNetworkMgr::STATE_OFF);
    Frame();
    const CNetCheckText& text = m_screen->GetText();
    ASSERT_GT(text.Count(), 1);
    EXPECT_EQ(text.At(0).x, 200);
    EXPECT_EQ(text.At(0).y, 60);
    EXPECT_EQ(text.At(text.Count() - 1).x, 155);
    EXPECT_EQ(text.At(text.Count() - 1).y, 384);
}

TEST_F(NetCheckTest, ALostPacketEndsTheCheckInNGWithPacketLost) {
    Start(CPrivateNetworkMgr::STATE_OFF);
    ToResultNG();
    EXPECT_EQ(Shown(1), Line("NETWORK CHECK    -   NG"));
    EXPECT_EQ(Shown(2), Line("ERROR 6389"));
    EXPECT_EQ(Shown(3), Line("PACKETLOST"));
    EXPECT_EQ(CPrivateNetworkMgr::GetState(), CPrivateNetworkMgr::STATE_OFF);
    // The screen takes the error flag: the link never turns to its Error state.
    for (int32_t f = 0; f < 30; ++f) Frame();
    EXPECT_EQ(CPrivateNetworkMgr::IsError(), 0);
    EXPECT_EQ(m_root->GetRequestPending(), 0);
    EXPECT_EQ(State(), "CNetNegotiation::ResultNG");
}

TEST_F(NetCheckTest, NGShowsTheRecordedCodeOrUnknown) {
    struct Case {
        int32_t code;
        const char* number;
        const char* name;
    };
    const Case cases[] = {{NET_ERROR_PACKETLOST, "ERROR 6389", "PACKETLOST"},
                          {NET_ERROR_CHECK_TIMEOUT, "ERROR 6381", "CHECK_TIMEOUT"},
                          {NET_ERROR_DIFFERENT_RESOLUTION, "ERROR 6383", "DIFFERENT_RESOLUTION"},
                          {NET_ERROR_CONNECTION_TIMEOUT, "ERROR 6380", "UNKNOWN"},
                          {NET_ERROR_NONE, "ERROR 6380", "UNKNOWN"},
                          {99, "ERROR 6380", "UNKNOWN"}};
    Start(CPrivateNetworkMgr::STATE_OFF);
    ToResultNG();
    for (const Case& c : cases) {
        CPrivateNetworkMgr::TakeErrorFlag();
        CPrivateNetworkMgr::FatalError(c.code, "test", 1);
        Frame();
        EXPECT_EQ(Shown(2).substr(0, 10), c.number) << c.code;
        EXPECT_EQ(Shown(3).substr(0, std::string(c.name).size()), c.name) << c.code;
    }
}

TEST_F(NetCheckTest, TheCheckTimesOutAfterSixHundredFramesWithCheckTimeout) {
    Start(CPrivateNetworkMgr::STATE_OFF);
    const int32_t frames = RunUntil("CNetNegotiation::ResultNG", 700);
    EXPECT_EQ(frames, 601);  // the time runs out in the 600th frame of Check
    EXPECT_EQ(CPrivateNetworkMgr::GetErrorCode(), NET_ERROR_CHECK_TIMEOUT);
    EXPECT_STREQ(CPrivateNetworkMgr::GetErrorFile(), "netcheck");
    EXPECT_EQ(Shown(2).substr(0, 10), "ERROR 6381");
    EXPECT_EQ(Shown(3).substr(0, 13), "CHECK_TIMEOUT");
    for (int32_t f = 0; f < 30; ++f) Frame();
    EXPECT_EQ(CPrivateNetworkMgr::IsError(), 0);
}

TEST_F(NetCheckTest, NGChecksAgainWhenThePeerStartsACheck) {
    Start(CPrivateNetworkMgr::STATE_OFF);
    ToResultNG();
    Frame();
    EXPECT_EQ(State(), "CNetNegotiation::ResultNG");
    // The peer's class record finds the link Off: the link checks again.
    PeerPacket(100, LINK_RECORD_SCREEN_CLASS, {1});
    Frame();
    EXPECT_EQ(CPrivateNetworkMgr::IsState4(), 1);
    Frame();
    EXPECT_EQ(State(), "CNetNegotiation::Check");
    EXPECT_EQ(m_screen->GetTimer(), 599);
    EXPECT_EQ(CPrivateNetworkMgr::GetErrorCode(), 0);
}

TEST_F(NetCheckTest, ALinkUpGivesOKForOneHundredEightyOneFramesThenTheNextMode) {
    Start(CPrivateNetworkMgr::STATE_OFF);
    Frame();
    LinkTestAccess::Force(&Peer().transport, CPrivateNetworkMgr::STATE_NON_SYNCH_ON, 0);
    Frame();  // the check sees the link up
    int32_t ok = 0;
    for (Frame(); State() == "CNetNegotiation::ResultOK"; Frame()) {
        ++ok;
        EXPECT_EQ(Shown(1), Line("NETWORK CHECK    -   OK"));
    }
    EXPECT_EQ(ok, 181);
    EXPECT_EQ(State(), "CNetNegotiation::End");
    EXPECT_EQ(m_screen->GetText().Count(), 0);
    int32_t f = 1;  // End's first frame has run
    while (m_root->GetRequestPending() == 0 && f < 30) {
        Frame();
        ++f;
    }
    EXPECT_EQ(f, 12);
    EXPECT_EQ(Peer().SentCount(LINK_RECORD_ATTRACT_RESTART), 1);
    Frame();  // asked again every frame until the root replaces the mode
    EXPECT_EQ(Peer().SentCount(LINK_RECORD_ATTRACT_RESTART), 2);
}

// Two cabinets, each with its screen, on a wire.
class NetCheckPairTest : public NetCheckTest {
protected:
    void SetUp() override {
        NetCheckTest::SetUp();
        m_pair.Create();
        m_pair.Open(CPrivateNetworkMgr::STATE_OFF);
        m_pair.cab[0].settings.versusDifficulty = 3;
        m_pair.cab[0].settings.matchCount = 2;
        m_pair.cab[1].settings.matchCount = 4;
        for (int32_t id = 0; id < 2; ++id) {
            m_pair.Use(id);
            m_screens[id] = new CNetNegotiation(m_root);
        }
    }
    void TearDown() override {
        for (CNetNegotiation*& s : m_screens) {
            delete s;
            s = nullptr;
        }
        m_pair.Destroy();
        NetCheckTest::TearDown();
    }
    void PairFrame() {
        for (int32_t id = 0; id < 2; ++id) {
            m_pair.Exec(id);
            m_screens[id]->Main();
        }
    }
    // Frames until both screens have left Check (at most 1000).
    int32_t CheckFrames() {
        int32_t n = 0;
        for (; n < 1000; ++n) {
            PairFrame();
            if (std::string(m_screens[0]->GetStateName()) != "CNetNegotiation::Check" &&
                std::string(m_screens[1]->GetStateName()) != "CNetNegotiation::Check")
                break;
        }
        return n + 1;
    }

    LinkCabinetPair m_pair;
    CNetNegotiation* m_screens[2] = {};
};

TEST_F(NetCheckPairTest, BothCabinetsPassTheCheckAndTheSlaveTakesTheMastersSettings) {
    const int32_t frames = CheckFrames();
    EXPECT_LT(frames, 300);
    for (int32_t id = 0; id < 2; ++id) {
        EXPECT_STREQ(m_screens[id]->GetStateName(), "CNetNegotiation::ResultOK") << id;
        EXPECT_EQ(m_pair.State(id), CPrivateNetworkMgr::STATE_NON_SYNCH_ON) << id;
    }
    m_pair.Use(1);
    EXPECT_EQ(CBackupMgr::GetSettings()->versusDifficulty, 3);
    EXPECT_EQ(CBackupMgr::GetSettings()->matchCount, 2);
    EXPECT_EQ(m_screens[1]->GetText().Shown(0), Line("CABINET ID       -   2"));
}

TEST_F(NetCheckPairTest, CabinetsHeldWaitingForTheAssignmentsUntilTheTimeIsUpGiveOK) {
    // A master's match count out of range: the slave never takes it.
    m_pair.cab[0].settings.matchCount = 9;
    const int32_t frames = CheckFrames();
    EXPECT_EQ(frames, 601);
    for (int32_t id = 0; id < 2; ++id) {
        EXPECT_STREQ(m_screens[id]->GetStateName(), "CNetNegotiation::ResultOK") << id;
        EXPECT_EQ(m_pair.State(id), CPrivateNetworkMgr::STATE_WAIT_GAME_ASSIGN) << id;
        EXPECT_GT(m_screens[id]->GetAssignCounter(), 400) << id;
    }
}

TEST_F(NetCheckPairTest, WhileTheLinkWaitsForTheAssignmentsTheStatusLineSaysSo) {
    m_pair.cab[0].settings.matchCount = 9;
    for (int32_t f = 0; f < 400; ++f) PairFrame();
    m_pair.Use(0);
    ASSERT_EQ(CPrivateNetworkMgr::IsState9(), 1);
    const CNetCheckText& text = m_screens[0]->GetText();
    const std::string status = text.At(text.Count() - 1).text;
    EXPECT_EQ(status, "GAME ASSIGN WAIT " + std::to_string(m_screens[0]->GetAssignCounter() - 1));
}

}  // namespace

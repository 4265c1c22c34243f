// Two cabinets' link managers in one process at the end of a linked battle:
// both judge the battle's last frame alike whatever the order in which the
// other's records arrive.
#include <random>

#include "framework/core/debug.h"
#include "game/chara/player_sync/player_sync_internal.h"
#include "game/flow/game_timer/game_timer.h"
#include "game/flow/game_timer/linked_time_up.h"
#include "tests/game/link/link_fixture.h"
#include "tests/support/link_wire.h"

namespace {

using link_test::LinkTest;

class LinkBattleEnd : public LinkTest {
protected:
    void SetUp() override {
        LinkTest::SetUp();
        m_level = PlDebugGetLevel();
        PlDebugSetLevel(0);
        m_pair.Create();
    }
    void TearDown() override {
        m_pair.Destroy();
        DropBlocks();
        PlDebugSetLevel(m_level);
        LinkTest::TearDown();
    }
    // Each cabinet's own player block (the program's while it runs).
    void UseCabinet(int32_t id) {
        m_pair.Use(id);
        g_PlayerSyncBlock = m_block[id];
    }
    // A fresh player block for each cabinet.
    void MakeBlocks() {
        DropBlocks();
        PlayerSync::Destroy();
        for (int32_t id = 0; id < 2; ++id) {
            g_PlayerSyncBlock = nullptr;
            PlayerSync::Create();
            m_block[id] = g_PlayerSyncBlock;
        }
        for (int32_t id = 0; id < 2; ++id) {
            UseCabinet(id);
            const uint8_t on = 1;
            PlayerSync::WriteStatus(&on, PLAYER_STATUS_LINK_PLAY, 1, 0);
            PlayerSync::SetSampling(0, 0);
            PlayerSync::SetSampling(1, 0);
        }
    }
    void DropBlocks() {
        if (m_block[1] == nullptr) return;
        g_PlayerSyncBlock = m_block[1];
        PlayerSync::Destroy();
        g_PlayerSyncBlock = m_block[0];
        m_block[1] = nullptr;
    }

    // A cabinet in a linked battle whose own battle clock (`limit` frames)
    // started at lockstep frame `start`: its stage start waited for its own
    // background and cover, so the two clocks start apart.
    struct Battle {
        int32_t start = 0;
        int32_t limit = 0;
        bool waiting = false;   // its frame ran, its lockstep wait is due
        int32_t sent = 0;       // the synchronisation value it last sent
        bool on = false;        // it has been in SynchOn
        bool left = false;      // it has left SynchOn since
        int32_t judged = -1;    // the lockstep frame its game main judged
        int32_t endRemaining = 0;  // its clock's remaining frames then
        bool leftUnjudged = false;
    };
    void Note(Battle& b) {
        const bool now = CPrivateNetworkMgr::IsState6() != 0;
        if (b.on && !now) b.left = true;
        b.on = b.on || now;
    }
    // The frame of a cabinet's program up to its lockstep wait: the exchange,
    // the link's step, sampling, then the game main's judgement in play
    // (whose end of play leaves the lockstep) and the synchronisation value.
    void BattleBody(int32_t id) {
        Battle& b = m_battle[id];
        UseCabinet(id);
        PlayerSync::Exchange();
        CPrivateNetworkMgr::Exec();
        PlayerSync::SampleAll();
        // Its own clock: stopped until its start and once it has judged
        // (left as the battle ended it), running in between.
        const int32_t value = LinkTestAccess::SynchValue();
        const bool running = b.on && !b.left && b.judged < 0 && value > b.start;
        const int32_t run = running ? value - b.start : 0;
        GameTimerSetLimit(float(b.judged >= 0 ? b.endRemaining : run < b.limit ? b.limit - run : 0) / 60.0f);
        if (running) {
            GameTimerStart();
        } else {
            GameTimerStop();
        }
        GameTimerShareTimeUp();
        // Its game main judges in play, which begins with its clock.
        if (CPrivateNetworkMgr::IsState6() != 0 && b.judged < 0 && value > b.start && GameTimerTimeIsUp()) {
            b.judged = value;
            b.endRemaining = run < b.limit ? b.limit - run : 0;
            CPrivateNetworkMgr::SetNonSynchOn();
        }
        CPrivateNetworkMgr::SendSynchValue();
        b.sent = CPrivateNetworkMgr::IsState6() != 0 ? LinkTestAccess::SynchValue() : 0;
        Note(b);
        b.waiting = true;
    }
    // A battle from the lockstep's start until both have left it, the two
    // programs' frames interleaved by the draw.
    void PlayBattle(std::minstd_rand& order) {
        for (int32_t id = 0; id < 2; ++id) {
            UseCabinet(id);
            CPrivateNetworkMgr::SetSynchWait();
        }
        for (int32_t step = 0; step < 2000 && !(m_battle[0].left && m_battle[1].left); ++step) {
            const int32_t id = int32_t(order() % 2);
            if (!m_battle[id].waiting) {
                BattleBody(id);
            } else if (!BattleWait(id)) {
                // It waits for the other cabinet's frame.
                if (m_battle[1 - id].waiting) {
                    ASSERT_TRUE(BattleWait(1 - id));
                } else {
                    BattleBody(1 - id);
                }
            }
        }
        // Both finish their frame.
        for (int32_t id = 0; id < 2; ++id) {
            if (m_battle[id].waiting) BattleWait(id);
        }
    }
    // Its lockstep wait, once the other cabinet has sent what it waits for
    // (its value, or its leaving); false while it has not.
    bool BattleWait(int32_t id) {
        Battle& b = m_battle[id];
        const Battle& peer = m_battle[1 - id];
        UseCabinet(id);
        const bool inPlay = CPrivateNetworkMgr::IsState6() != 0;
        if (inPlay && !peer.left && peer.sent < b.sent) return false;
        CPrivateNetworkMgr::WaitSynch();
        if (inPlay && CPrivateNetworkMgr::IsState6() == 0 && b.judged < 0) b.leftUnjudged = true;
        Note(b);
        b.waiting = false;
        return true;
    }

    LinkCabinetPair m_pair;
    PlayerSyncBlock* m_block[2] = {};
    Battle m_battle[2];
    int32_t m_level = 0;
};

// A linked battle that ends by its time-out, the two cabinets' clocks
// started a few lockstep frames apart (each way), the two programs' frames
// interleaved in many orders (either cabinet first, either one a frame
// ahead). Both judge the same last frame, and neither leaves the lockstep
// because the other left before its own game main judged (which opens the
// sorry screen and, on a clean wire, ends on a link-error screen).
TEST_F(LinkBattleEnd, BothCabinetsJudgeTheTimeOutInTheSameFrameInEveryOrder) {
    StartRoot(4);
    TGameTimer::Create(m_root);
    struct Case {
        int32_t masterStart, slaveStart;
    };
    for (const Case c : {Case{5, 7}, Case{7, 5}, Case{3, 4}, Case{6, 6}}) {
        for (uint32_t seed = 1; seed <= 12; ++seed) {
            m_pair.Destroy();
            DropBlocks();
            m_pair.Create();
            for (LinkCabinetPair::Cabinet& cab : m_pair.cab) cab.wire.inbox.clear();
            m_pair.Open(CPrivateNetworkMgr::STATE_NON_SYNCH_ON);
            MakeBlocks();
            std::minstd_rand order(seed);
            // Two battles of a match: the first clock's end is no end of the
            // second battle.
            for (int32_t battle = 0; battle < 2; ++battle) {
                SCOPED_TRACE(testing::Message() << "clocks " << c.masterStart << "/" << c.slaveStart << " seed "
                                                << seed << " battle " << battle);
                for (int32_t id = 0; id < 2; ++id) {
                    m_battle[id] = Battle{};
                    m_battle[id].limit = 120;
                }
                m_battle[0].start = c.masterStart;
                m_battle[1].start = c.slaveStart;
                PlayBattle(order);
                ASSERT_FALSE(HasFatalFailure());
                EXPECT_GE(m_battle[0].judged, 120);
                EXPECT_EQ(m_battle[0].judged, m_battle[1].judged);
                EXPECT_FALSE(m_battle[0].leftUnjudged);
                EXPECT_FALSE(m_battle[1].leftUnjudged);
            }
        }
    }
}

}  // namespace

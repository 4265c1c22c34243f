// Two cabinets' link managers in one process at the end of a linked battle:
// both judge the battle's last frame alike whatever the order in which the
// other's records arrive, and a sorry screen the other cabinet never answers
// ends on a numbered link error (never 7000, "no error").
#include <algorithm>
#include <iterator>
#include <random>
#include <vector>

#include "engine/job_queue/job_que.h"
#include "framework/core/debug.h"
#include "game/chara/life_bullet/life_bullet.h"
#include "game/chara/player_sync/player_sync_internal.h"
#include "game/flow/game_timer/game_timer.h"
#include "game/flow/game_timer/linked_time_up.h"
#include "game/link/screens/net_error_mode.h"
#include "game/link/screens/net_sorry_task.h"
#include "tests/game/link/link_fixture.h"
#include "tests/support/bank_services.h"
#include "tests/support/gl_graphics.h"
#include "tests/support/link_wire.h"
#include "tests/support/temp_dir.h"
#include "tools/formats/link_spr_bank.h"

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
        LifeBullet::Destroy();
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
        int32_t killAt = 0;     // the master's shot takes the slave's life at this frame
        int32_t giveUpAt = 0;   // the master's wait for this frame runs out if it must wait
        bool gaveUp = false;
        int32_t bodies = 0;     // its frames run
        bool waiting = false;   // its frame ran, its lockstep wait is due
        int32_t sent = 0;       // the synchronisation value it last sent
        bool on = false;        // it has been in SynchOn
        bool left = false;      // it has left SynchOn since
        int32_t judged = -1;    // the lockstep frame its game main judged
        int32_t endRemaining = 0;  // its clock's remaining frames then
        int32_t outcome = 0;    // its game main's outcome byte then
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
        const int32_t outcome = CPrivateNetworkMgr::IsState6() != 0 && b.judged < 0 && value > b.start ? Judge() : 0;
        if (outcome != 0) {
            b.judged = value;
            b.outcome = outcome;
            b.endRemaining = run < b.limit ? b.limit - run : 0;
            CPrivateNetworkMgr::SetNonSynchOn();
        }
        // The master's shot lands in its Main pass: the life goes out with
        // its next frame's shared block.
        if (id == 0 && value == b.killAt && b.killAt > 0) LifeBullet::SetLife(1, 0);
        CPrivateNetworkMgr::SendSynchValue();
        b.sent = CPrivateNetworkMgr::IsState6() != 0 ? LinkTestAccess::SynchValue() : 0;
        Note(b);
        ++b.bodies;
        b.waiting = true;
    }
    // The game main's versus judgement in its Prepare: its outcome byte, 0
    // while the battle goes on.
    static int32_t Judge() {
        const int32_t a = LifeBullet::GetLife(0), b = LifeBullet::GetLife(1);
        if (b > 0 && a <= 0) return 2;
        if (b <= 0 && a > 0) return 1;
        if (a <= 0 && b <= 0) return 5;
        if (GameTimerTimeIsUp()) return a > b ? 3 : a < b ? 4 : 6;
        return 0;
    }
    // The outcome byte as the other cabinet, whose fighter is slot 0, has it.
    static int32_t Mirrored(int32_t outcome) {
        static const int32_t other[7] = {0, 2, 1, 4, 3, 5, 6};
        return outcome >= 0 && outcome <= 6 ? other[outcome] : -1;
    }
    // Whether the cabinet can go on in the battle: its frame is due, or what
    // its lockstep wait waits for (the other's value, or its leaving) has
    // been sent. Once it has left the lockstep its battle is over.
    bool CanGoOn(int32_t id) {
        const Battle& b = m_battle[id];
        const Battle& peer = m_battle[1 - id];
        if (!b.waiting) return !b.left;
        UseCabinet(id);
        return CPrivateNetworkMgr::IsState6() == 0 || peer.left || peer.sent >= b.sent || GivesUp(id);
    }
    // Whether its lockstep wait runs out: the other cabinet stalls before
    // sending the frame's value.
    bool GivesUp(int32_t id) const {
        const Battle& b = m_battle[id];
        return b.giveUpAt > 0 && b.sent == b.giveUpAt && !m_battle[1 - id].left && m_battle[1 - id].sent < b.sent;
    }
    // A battle from the lockstep's start until both have left it, the two
    // programs' frames interleaved: where both could go on, `choose` names
    // the one that does.
    template <class Choose>
    void PlayBattle(Choose choose) {
        for (int32_t id = 0; id < 2; ++id) {
            UseCabinet(id);
            CPrivateNetworkMgr::SetSynchWait();
        }
        for (int32_t step = 0; step < 4000 && !(m_battle[0].left && m_battle[1].left); ++step) {
            const bool can[2] = {CanGoOn(0), CanGoOn(1)};
            ASSERT_TRUE(can[0] || can[1]) << "each cabinet waits for the other";
            const int32_t id = can[0] && can[1] ? choose() : can[0] ? 0 : 1;
            if (!m_battle[id].waiting) {
                BattleBody(id);
            } else {
                ASSERT_TRUE(BattleWait(id));
            }
        }
        // Both finish their frame.
        for (int32_t id = 0; id < 2; ++id) {
            if (m_battle[id].waiting) BattleWait(id);
        }
    }
    // Both managers fresh, open and synchronous, each with its player block;
    // the master's lives (the shared block's): its own full, the slave's
    // `slaveLife`.
    void NewPair(int32_t slaveLife = 100) {
        m_pair.Destroy();
        DropBlocks();
        m_pair.Create();
        for (LinkCabinetPair::Cabinet& cab : m_pair.cab) cab.wire.inbox.clear();
        m_pair.Open(CPrivateNetworkMgr::STATE_NON_SYNCH_ON);
        MakeBlocks();
        for (int32_t id = 0; id < 2; ++id) {
            UseCabinet(id);
            LifeBullet::SetLife(0, 100);
            LifeBullet::SetLife(1, slaveLife);
        }
    }
    // Its lockstep wait, once the other cabinet has sent what it waits for
    // (its value, or its leaving); false while it has not.
    bool BattleWait(int32_t id) {
        Battle& b = m_battle[id];
        const Battle& peer = m_battle[1 - id];
        UseCabinet(id);
        const bool inPlay = CPrivateNetworkMgr::IsState6() != 0;
        if (inPlay && GivesUp(id)) {
            // The program's clock runs on while it waits: its bound is reached.
            b.gaveUp = true;
            m_clock.SetStep(100000);
            CPrivateNetworkMgr::WaitSynch();
            m_clock.SetStep(0);
        } else if (inPlay && !peer.left && peer.sent < b.sent) {
            return false;
        }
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
    LifeBullet::Create();
    struct Case {
        int32_t masterStart, slaveStart;
    };
    for (const Case c : {Case{5, 7}, Case{7, 5}, Case{3, 4}, Case{6, 6}}) {
        for (uint32_t seed = 1; seed <= 12; ++seed) {
            NewPair();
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
                PlayBattle([&order] { return int32_t(order() % 2); });
                ASSERT_FALSE(HasFatalFailure());
                EXPECT_GE(m_battle[0].judged, 120);
                EXPECT_EQ(m_battle[0].judged, m_battle[1].judged);
                EXPECT_EQ(m_battle[1].outcome, Mirrored(m_battle[0].outcome));
                EXPECT_FALSE(m_battle[0].leftUnjudged);
                EXPECT_FALSE(m_battle[1].leftUnjudged);
                // The frames between two battles (results, loading), in
                // which each link takes what the other sent at the end.
                for (int32_t f = 0; f < 10; ++f) {
                    for (int32_t id = 0; id < 2; ++id) m_pair.Exec(id);
                }
            }
        }
    }
}

// Every order in which the two programs' last frames of a battle can run:
// the battle ends by a shot or by its time-out (the clocks started apart
// either way), and from two frames before its end every choice of which
// cabinet goes on, where both could, is played (so the master's leaving the
// lockstep reaches the slave before its frame, during it or in its wait,
// together with its last value or after it, and the same the other way).
// Both cabinets judge the same last frame to the same outcome and neither
// leaves the lockstep unjudged. Where the master's wait for the frame before
// the last runs out (the slave stalled before sending it), neither judges
// the last frame: both leave without a result and show the sorry screen.
TEST_F(LinkBattleEnd, BothCabinetsJudgeTheLastFrameAlikeInEveryOrderOfItsEvents) {
    StartRoot(4);
    TGameTimer::Create(m_root);
    LifeBullet::Create();
    struct Case {
        const char* name;
        int32_t masterStart, slaveStart, limit, killAt, slaveLife, masterOutcome, giveUpAt;
    };
    const Case cases[] = {
        {"shot", 4, 6, 600, 20, 100, 1, 0},
        {"time-out, the slave's clock later", 4, 6, 12, 0, 100, 6, 0},
        {"time-out, the master's clock later", 6, 4, 12, 0, 60, 3, 0},
        {"shot, the master's wait before it running out", 4, 6, 600, 20, 100, 1, 21},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One order: the choices taken where both could go on, from the
        // master's frame `from` on (before it the one behind goes on, the
        // master when neither is).
        std::vector<int32_t> path;
        int32_t from = 1 << 30, orders = 0, gaveUp = 0;
        const auto play = [&] {
            NewPair(c.slaveLife);
            for (int32_t id = 0; id < 2; ++id) {
                m_battle[id] = Battle{};
                m_battle[id].limit = c.limit;
                m_battle[id].killAt = c.killAt;
            }
            m_battle[0].start = c.masterStart;
            m_battle[0].giveUpAt = c.giveUpAt;
            m_battle[1].start = c.slaveStart;
            size_t at = 0;
            PlayBattle([&] {
                if (m_battle[0].bodies < from) return m_battle[1].bodies < m_battle[0].bodies ? 1 : 0;
                if (at == path.size()) path.push_back(0);
                return path[at++];
            });
        };
        play();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_GT(m_battle[0].judged, 0);
        from = m_battle[0].judged - 2;
        path.clear();
        do {
            SCOPED_TRACE(testing::Message() << "order " << orders);
            play();
            ASSERT_FALSE(HasFatalFailure());
            ++orders;
            EXPECT_EQ(m_battle[0].judged, m_battle[1].judged);
            EXPECT_EQ(m_battle[1].outcome, Mirrored(m_battle[0].outcome));
            if (m_battle[0].gaveUp) {
                ++gaveUp;
                EXPECT_EQ(m_battle[0].judged, -1);
            } else {
                EXPECT_EQ(m_battle[0].outcome, c.masterOutcome);
                EXPECT_FALSE(m_battle[0].leftUnjudged);
                EXPECT_FALSE(m_battle[1].leftUnjudged);
                // The frames between two battles (results, loading), in
                // which each link takes what the other sent at the end.
                for (int32_t f = 0; f < 10; ++f) {
                    for (int32_t id = 0; id < 2; ++id) m_pair.Exec(id);
                }
            }
            if (HasFailure()) return;
            // The next order, depth first.
            while (!path.empty() && path.back() == 1) path.pop_back();
            if (!path.empty()) path.back() = 1;
        } while (!path.empty());
        EXPECT_GE(orders, 100);
        EXPECT_EQ(gaveUp > 0, c.giveUpAt > 0) << gaveUp;
    }
}

// The end of the filed soak's battle: the master went on after its win while
// the slave, which had left the lockstep without a result, showed the sorry
// screen; its link came back (the master answers the check) but the master,
// with no sorry screen of its own, never agrees. The slave's time runs out
// and, 10 seconds later, the master's link finds the slave silent. Each
// cabinet's link-error screen shows a numbered error, never 7000 (the number
// of "no error").
TEST_F(LinkBattleEnd, ACabinetWhoseSorryScreenThePeerNeverAnswersShowsANumberedErrorNeverErrorZero) {
    GlGraphics gl(64, 64);
    REQUIRE_GL_GRAPHICS(gl);
    TempDir dir;
    ASSERT_TRUE(LinkSprBankWrite(dir.Path()));
    BankServices services;
    ASSERT_TRUE(services.Start(dir.Path()));
    CJobQue_Create();
    SAppMode modes[APP_MODE_COUNT];
    std::copy(std::begin(link_test::g_modes), std::end(link_test::g_modes), modes);
    modes[7].factory = CNetErrorModeCreate;
    delete m_root;
    m_root = new TSystemRoot(&m_system, modes, 4);
    m_pair.Open(CPrivateNetworkMgr::STATE_NON_SYNCH_ON);
    m_pair.Use(1);
    CNetSorryTask::Create(m_root, 1);
    int32_t shown[2] = {-1, -1};  // the number each link's error state records
    int32_t screenNumber = -1, screenDigit = -1;  // what the slave's error screen shows
    for (int32_t f = 0; f < 2000 && shown[0] < 0; ++f) {
        for (int32_t id = 0; id < 2; ++id) {
            m_pair.Exec(id);
            if (id == 1) {
                // The slave's program: its task passes (the sorry screen,
                // then the link-error mode the root changes to).
                m_system.RunPrepare();
                m_system.RunMain();
                CJobQue::DoAllJobs();
                m_system.RunFinish();
                m_system.DeleteKilled();
                const auto* screen = dynamic_cast<const CNetErrorMode*>(m_root->GetModeTask());
                if (screenNumber < 0 && screen != nullptr) {
                    screenNumber = GetErrorName(screen->GetCode()).number;
                    screenDigit = screen->GetDigit();
                }
            }
            if (shown[id] < 0 && m_pair.State(id) == CPrivateNetworkMgr::STATE_ERROR)
                shown[id] = GetErrorName(CPrivateNetworkMgr::GetErrorCode()).number;
        }
    }
    EXPECT_EQ(shown[1], GetErrorName(NET_ERROR_CHECK_TIMEOUT).number);
    EXPECT_EQ(screenNumber, shown[1]);
    EXPECT_EQ(screenDigit, shown[1] % 10);
    EXPECT_EQ(shown[0], GetErrorName(NET_ERROR_CONNECTION_TIMEOUT).number);
    m_pair.Use(1);
    delete m_root;
    m_root = nullptr;
    CJobQue_Delete();
    services.Stop();
}

}  // namespace

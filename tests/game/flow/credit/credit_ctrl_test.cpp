// The game credit front end over the credit engine: cost indexes of the cost
// scheme, payments and checks, free play, coin and credit sounds, the
// credit-change notice, the credit numbers and the start lamp's decisions.
#include "game/flow/credit/credit_ctrl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/backup/backup_mgr.h"
#include "board/credit/am_credit.h"
#include "board/io/board.h"
#include "framework/core/clock.h"
#include "framework/core/fake_clock.h"
#include "framework/task/task.h"
#include "game/chara/player_sync/player_sync.h"
#include "tests/support/game_main_scope.h"
#include "game/flow/game_sequence/game_sequence.h"
#include "game/flow/attract/advts_ctrl.h"
#include "tests/support/link_peer.h"
#include "sound/manager/sound_manager.h"
#include "tests/support/sound_test_manager.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int64_t kBase = 5000000000;

// The board polling with the given coin settings in its state block and the
// credit engine started on them; the game's backup manager ready on defaults.
class CreditCtrlTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlSysClockInit();
        CBackupMgr::Create(640, 480);
        CBackupMgr::Load();  // board still disabled: defaults, normal operation
        SetBoardEnabled(1);
        SetBoardPolling(1);
        CBoard::Create();
        *BoardIoGetBlock() = BoardIoState{};
        SetAttract(true);  // the attract cycle runs
        Configure(1, 1, 1);
        CCreditCtrl::Create();
        CCreditCtrl::Update();  // enables
        m_sound.LoadCommonSheet({CREDIT_CUE_COIN, CREDIT_CUE_CREDIT});
        TakeCues();
    }
    void TearDown() override {
        SetBoardPolling(0);
        SetBoardEnabled(0);
        amCreditExit();
        CBackupMgr::Destroy();
        SetAttract(false);
        LinkPeer::Get().SetState(0);
        PlayerSync::Destroy();
        SetCost1(0);
        SetCost2(0);
        SetCost3(0);
        SetCost4(0);
    }

    // An attract controller showing the information pages, or none.
    void SetAttract(bool running) {
        delete m_attract;
        m_attract = nullptr;
        if (!running) return;
        m_attract = new TAdvtsCtrl(&m_taskRoot, ADVTS_START_INFO);
        m_attract->SetState(4);
        ASSERT_EQ(TAdvtsCtrl::GetCurrentStep(), 0);
    }

    // COST1 to COST4 (COST8 derived), coins per credit, free play; the cost
    // copies as the backup manager keeps them.
    void Configure(int cost1, int cost3, int coinsPerCredit, int freePlay = 0, int cost2 = 1,
                   int cost4 = 1, uint8_t chuteType = 0, uint8_t players = 1) {
        CoinConfig& c = BoardIoGetBlock()->coin.coin;
        c = amCreditDefaultConfig();
        c.maxCredits = 24;
        c.players = players;
        c.chuteType = chuteType;
        c.freePlay = uint8_t(freePlay);
        c.coinToCredit = uint8_t(coinsPerCredit);
        c.cost[0] = uint8_t(cost1);
        c.cost[1] = uint8_t(cost2);
        c.cost[2] = uint8_t(cost3);
        c.cost[3] = uint8_t(cost4);
        c.cost[7] = uint8_t(cost1 > cost3 ? cost1 - cost3 : cost3 > cost1 ? cost3 - cost1 : 1);
        ASSERT_EQ(amCreditInit(&c, nullptr, nullptr), 0);
        SetCost1(freePlay ? 0 : cost1);
        SetCost2(freePlay ? 0 : cost2);
        SetCost3(freePlay ? 0 : cost3);
        SetCost4(freePlay ? 0 : cost4);
    }
    int Credits(int player = 0) {
        CreditPlayerRecord r[4] = {};
        amCreditGetPlayerRecords(r);
        return r[player].credits;
    }
    // The start lamp after an update in the blink's on half (or off half).
    bool LampAfterUpdate(bool onPhase = true) {
        m_clock.Set(kBase + (onPhase ? 100000 : 600000));
        CCreditCtrl::Update();
        return (CBoard::GetOutputs() & BOARD_OUT_START_LAMP) != 0;
    }

    // The cues the sub player started since the last take.
    std::vector<uint32_t> TakeCues() { return m_sound.TakeCues(SoundGetSubPlayer()); }

    ScopedStateDir m_state;
    MlTaskSystem m_tasks;
    MlTask m_taskRoot{&m_tasks};
    TAdvtsCtrl* m_attract = nullptr;
    PlFakeClock m_clock{kBase, 0};
    SoundTestManager m_sound;
};

}  // namespace

TEST_F(CreditCtrlTest, CostIndexesFollowTheCostScheme) {
    struct Case {
        int cost1, cost3, event, kind, index;
    } cases[] = {
        {2, 1, 0, 400, 2}, {2, 1, 0, 100, 7},   {2, 1, 0, 200, 300},  // story cheaper
        {1, 2, 0, 400, 0}, {1, 2, 0, 100, 300}, {1, 2, 0, 200, 7},    // versus cheaper
        {1, 1, 0, 400, 0}, {1, 1, 0, 100, 300}, {1, 1, 0, 200, 300},
        {2, 1, 1, 400, 0},                   // event operation: always COST1
        {2, 1, 0, 1, 1},   {2, 1, 0, 3, 3},  // continues
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cost1 << " " << c.cost3 << " " << c.kind);
        SetCost1(c.cost1);
        SetCost3(c.cost3);
        CBackupMgr::GetSettings()->operationMode = uint8_t(c.event);
        EXPECT_EQ(CCreditCtrl::GetCostIndex(c.kind), c.index);
    }
}

TEST_F(CreditCtrlTest, StartThenDearerModeChargesTheDifference) {
    Configure(2, 1, 1);
    amCreditInsertCoins(0, 2);
    EXPECT_EQ(CCreditCtrl::Check(400), 2);
    EXPECT_EQ(CCreditCtrl::Pay(400), 1);  // the story price, 1
    EXPECT_EQ(Credits(), 1);
    EXPECT_EQ(CCreditCtrl::Pay(200), 1);  // story: nothing more
    EXPECT_EQ(Credits(), 1);
    EXPECT_EQ(CCreditCtrl::Pay(100), 1);  // versus: COST8 = 1 more
    EXPECT_EQ(Credits(), 0);
    EXPECT_EQ(CCreditCtrl::Check(400), 0);
    EXPECT_EQ(CCreditCtrl::Pay(400), 0);

    Configure(1, 1, 1);
    amCreditInsertCoins(0, 1);
    EXPECT_EQ(CCreditCtrl::Pay(400), 1);
    EXPECT_EQ(CCreditCtrl::Check(100), 2);  // costs nothing
    EXPECT_EQ(CCreditCtrl::Pay(100), 1);
    EXPECT_EQ(CCreditCtrl::Pay(200), 1);
    EXPECT_EQ(Credits(), 0);
}

TEST_F(CreditCtrlTest, NothingIsPaidBeforeTheFirstUpdateWithTheBoardPolling) {
    amCreditInsertCoins(0, 3);
    CCreditCtrl::Create();
    EXPECT_EQ(CCreditCtrl::Pay(400), 0);
    SetBoardPolling(0);
    CCreditCtrl::Update();
    // Without the board there are no coin settings: the game runs free.
    EXPECT_EQ(CCreditCtrl::Pay(400), 2);
    EXPECT_EQ(Credits(), 3);
    SetBoardPolling(1);
    EXPECT_EQ(CCreditCtrl::Pay(400), 0);  // still not enabled
    CCreditCtrl::Update();
    EXPECT_EQ(CCreditCtrl::Pay(400), 1);
    EXPECT_EQ(Credits(), 2);
}

TEST_F(CreditCtrlTest, FreePlayPaysWithoutTouchingCredits) {
    Configure(1, 1, 1, 1);
    EXPECT_EQ(CCreditCtrl::IsFreePlay(), 1);
    EXPECT_EQ(CCreditCtrl::Pay(400), 2);
    EXPECT_EQ(CCreditCtrl::Check(3), 2);
    EXPECT_EQ(CCreditCtrl::GetCreditText(0), nullptr);
    int32_t credits = -5, numerator = -5, denominator = -5;
    CCreditCtrl::GetCreditCount(&credits, &numerator, &denominator);
    EXPECT_EQ(credits, 0);
    EXPECT_EQ(numerator, 0);
    EXPECT_EQ(denominator, 1);
    amCreditInsertCoins(0, 1);
    CCreditCtrl::Update();
    EXPECT_EQ(CCreditCtrl::HasCreditChanged(), 0);
    EXPECT_EQ(Credits(), 0);
    // Without the board there are no coin settings: -1.
    SetBoardPolling(0);
    EXPECT_EQ(CCreditCtrl::IsFreePlay(), -1);
}

TEST_F(CreditCtrlTest, CoinAndCreditSoundsAndTheCreditChangeNotice) {
    Configure(1, 1, 2);
    CCreditCtrl::Update();  // takes the starting texts
    amCreditInsertCoins(0, 1);
    CCreditCtrl::Update();
    EXPECT_EQ(TakeCues(), std::vector<uint32_t>{CREDIT_CUE_COIN});
    EXPECT_EQ(CCreditCtrl::HasCreditChanged(), 1);
    EXPECT_EQ(CCreditCtrl::Get()->m_changedPlayer, 0);
    CCreditCtrl::Update();
    EXPECT_EQ(CCreditCtrl::HasCreditChanged(), 0);
    EXPECT_TRUE(TakeCues().empty());
    amCreditInsertCoins(0, 1);
    CCreditCtrl::Update();
    EXPECT_EQ(TakeCues(), std::vector<uint32_t>{CREDIT_CUE_CREDIT});
    EXPECT_EQ(CCreditCtrl::HasCreditChanged(), 1);

    // Test mode: no sound, no change reported.
    CCreditCtrl::Update();
    BoardIoGetBlock()->testMode = 1;
    amCreditInsertCoins(0, 1);
    CCreditCtrl::Update();
    EXPECT_TRUE(TakeCues().empty());
    EXPECT_EQ(CCreditCtrl::HasCreditChanged(), 0);
    BoardIoGetBlock()->testMode = 0;

    // One record per player: every player's text is watched.
    Configure(1, 1, 1, 0, 1, 1, 1, 2);
    CCreditCtrl::Update();
    amCreditInsertCoins(1, 1);
    CCreditCtrl::Update();
    EXPECT_EQ(CCreditCtrl::HasCreditChanged(), 1);
    EXPECT_EQ(CCreditCtrl::Get()->m_changedPlayer, 1);
}

TEST_F(CreditCtrlTest, CreditTextAsNumbers) {
    struct Case {
        int perCredit, coins;
        const char* text;
        int credits, numerator, denominator;
    } cases[] = {
        {1, 3, "3 ", 3, -1, -1},    {2, 7, "3 1/2", 3, 1, 2}, {2, 1, "1/2", 0, 1, 2},
        {1, 12, "12 ", 12, -1, -1}, {3, 0, "0/3", 0, 0, 3},   {2, 25, "12 1/2", 12, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Configure(1, 1, c.perCredit);
        amCreditInsertCoins(0, c.coins);
        ASSERT_NE(CCreditCtrl::GetCreditText(0), nullptr);
        EXPECT_EQ(std::string(CCreditCtrl::GetCreditText(0)), c.text);
        int32_t credits = -5, numerator = -5, denominator = -5;
        CCreditCtrl::GetCreditCount(&credits, &numerator, &denominator);
        EXPECT_EQ(credits, c.credits);
        EXPECT_EQ(numerator, c.numerator);
        EXPECT_EQ(denominator, c.denominator);
    }
}

TEST_F(CreditCtrlTest, StartLampBlinksWhileAStartCanBePaid) {
    EXPECT_FALSE(LampAfterUpdate());  // no credit
    amCreditInsertCoins(0, 1);
    EXPECT_TRUE(LampAfterUpdate());
    EXPECT_FALSE(LampAfterUpdate(false));  // the blink's off half
    EXPECT_TRUE(LampAfterUpdate());

    // No attract controller and no continue screen: off.
    SetAttract(false);
    EXPECT_FALSE(LampAfterUpdate());
    // The game sequence waiting for its first game: the lamp blinks regardless.
    MlTaskSystem system;
    TGameSequence* sequence = TGameSequence::Create(new MlTask(&system));
    ASSERT_NE(sequence, nullptr);
    sequence->Main();
    ASSERT_EQ(TGameSequence::GetState(), 1);
    amCreditPay(0, 0);
    EXPECT_TRUE(LampAfterUpdate());
    EXPECT_FALSE(LampAfterUpdate(false));
}

TEST_F(CreditCtrlTest, FreePlayAlwaysOffersAStart) {
    Configure(1, 1, 1, 1);
    EXPECT_TRUE(LampAfterUpdate());
}

TEST_F(CreditCtrlTest, EventModeOffersAStartOnlyWhileTheLinkIsSynchronous) {
    Configure(2, 1, 1);
    CBackupMgr::GetSettings()->operationMode = 1;
    amCreditInsertCoins(0, 1);
    EXPECT_FALSE(LampAfterUpdate());  // link not synchronous
    LinkPeer::Get().SetState(7);  // in versus, not yet in lockstep
    EXPECT_FALSE(LampAfterUpdate());  // COST1 (2) not there
    amCreditInsertCoins(0, 1);
    EXPECT_TRUE(LampAfterUpdate());
    LinkPeer::Get().SetState(0);
    EXPECT_FALSE(LampAfterUpdate());
}

TEST_F(CreditCtrlTest, ContinueScreenChecksTheContinuePriceOfTheGameKind) {
    Configure(1, 1, 1, 0, /*cost2=*/1, /*cost4=*/3);
    GameMainScope gameMain(17);
    SetAttract(false);  // no attract during a game
    amCreditInsertCoins(0, 2);
    ASSERT_EQ(PlayerSync::Create(), 1);
    const uint8_t story = 0, versus = 1;
    PlayerSync::WriteStatus(&story, 1, 1, 0);
    EXPECT_FALSE(LampAfterUpdate());  // story continue: COST4 = 3
    PlayerSync::WriteStatus(&versus, 1, 1, 0);
    EXPECT_TRUE(LampAfterUpdate());  // versus continue: COST2 = 1
    PlayerSync::WriteStatus(&story, 1, 1, 0);
    amCreditInsertCoins(0, 1);
    EXPECT_TRUE(LampAfterUpdate());
    PlayerSync::Destroy();  // no block: a story game
    EXPECT_TRUE(LampAfterUpdate());
}

TEST_F(CreditCtrlTest, StartPossibleFlagSetByTheGameLightsTheLampOnce) {
    CCreditCtrl::SetStartPossible(0);
    CCreditCtrl::SetStartPossible(3);  // no such flag: ignored
    m_clock.Set(kBase + 100000);
    // The update's own check finds nothing to pay, so the game's flag lights it.
    CCreditCtrl::Get()->m_enabled = 0;
    CCreditCtrl::Update();
    EXPECT_NE(CBoard::GetOutputs() & BOARD_OUT_START_LAMP, 0u);
    CCreditCtrl::Update();
    EXPECT_EQ(CBoard::GetOutputs() & BOARD_OUT_START_LAMP, 0u);
}

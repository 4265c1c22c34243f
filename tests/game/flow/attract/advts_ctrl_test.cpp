// The attract controller: the chain of screens from each start point (each
// screen finished by the test as soon as it is up), coins in every state,
// START with and without credit, the rotation counters, the link record
// and the single-cabinet notice.
#include "game/flow/attract/advts_ctrl.h"

#include <string>
#include <vector>

#include "board/credit/am_credit.h"
#include "game/flow/credit/credit_ctrl.h"
#include "tests/game/flow/attract/attract_fixture.h"

namespace {

// Drives the attract controller under a real mode root, one frame at a time, and checks its state
// number, current screen and the mode it requests. A test sets the link, settings and credit
// first, then calls StartAttract, and usually PastBanks so that the bank wait is over before it
// acts. Some tests then run whole frames, while others force a state and call Main once to isolate
// a single decision. Turns, settings, link state and credit live outside the controller, so they
// survive a restart and the loops set them again for each case.
class AdvtsCtrlTest : public AttractTest {
protected:
    void TearDown() override {
        // This also runs after tests that never called StartCredit, and once more after the pay
        // test, which already exits the engine at the end of each case.
        amCreditExit();
        SetBoardPolling(0);
        AttractTest::TearDown();
    }
    // The screens in the order they came up, each as "state name", until the
    // controller asks for mode 3 (or frames run out).
    std::vector<std::string> RunCycle() {
        std::vector<std::string> seen;
        // A new screen may take the address of one deleted before it: a frame
        // without a screen forgets the last one.
        MlTask* finished = nullptr;
        // The frame limit keeps a stuck controller from hanging the test; the list then comes back
        // short and the comparison fails.
        for (int frame = 0; frame < 2000 && Ctrl() != nullptr; ++frame) {
            FlowFrame();
            if (m_flowRoot->GetRequestPending() != 0) break;
            // The explanation's game does not run here: it reports itself
            // set up and finished at once.
            if (MlTask* exp = Ctrl()->GetGameExp(); exp != nullptr && Ctrl()->GetState() == 7)
                exp->SetStatusWord(exp->GetStatusWord() | ADVTS_GAME_EXP_READY | ML_TASK_STATUS_FINISHED);
            MlTask* s = Ctrl()->GetCurrentScreen();
            if (s == nullptr) finished = nullptr;
            // A finished screen can stay current for further frames. Comparing it with the last
            // one finished records it once.
            if (s != nullptr && s != finished) {
                seen.push_back(std::to_string(Ctrl()->GetState()) + " " + ScreenName(s));
                // Finish only sets the status flag; the controller acts on it in a later frame.
                Finish(s);
                finished = s;
            }
        }
        return seen;
    }
    // The credit engine on the board with COST1 = COST3 = 1, one coin a credit.
    void StartCredit(int freePlay) {
        SetBoardPolling(1);
        CBoard::Create();
        // A reference into the board block, so the assignments below change the block itself and
        // not a copy.
        CoinConfig& c = BoardIoGetBlock()->coin.coin;
        // This overwrites the whole configuration, so the individual settings have to come after
        // it.
        c = amCreditDefaultConfig();
        c.maxCredits = 24;
        c.players = 1;
        c.freePlay = uint8_t(freePlay);
        c.coinToCredit = 1;
        for (int i = 0; i < 4; ++i) c.cost[i] = 1;
        c.cost[7] = 1;
        // A failed ASSERT leaves only this helper, and the calling test carries on. It also
        // requires the helper to return void.
        ASSERT_EQ(amCreditInit(&c, nullptr, nullptr), 0);
        SetCost1(freePlay ? 0 : 1);
        SetCost3(freePlay ? 0 : 1);
        CCreditCtrl::Create();
        CCreditCtrl::Update();
    }
    static int Credits() {
        CreditPlayerRecord r[4] = {};
        amCreditGetPlayerRecords(r);
        return r[0].credits;
    }
    // The pay test writes 0 with the same arguments one frame later, so that the press does not
    // reach the next case.
    static void PressStart() {
        const uint8_t one = 1;
        PlayerSync::WriteInputBytes(&one, 12, 1, 0);
    }
};

// Region 1 inserts the rating between title and demonstration when starting from point 0. Points 1
// and 2 enter near the end of the chain and run in mode 5, yet they too end by asking for mode 3.
TEST_F(AdvtsCtrlTest, EachStartPointChainsItsScreensAndEndsAskingForModeThree) {
    const struct {
        int32_t startPoint, region, mode;
        std::vector<std::string> screens;
    } cases[] = {
        {0, 0, 3, {"4 info", "5 movie", "6 title", "8 demo", "9 ranking"}},
        {0, 1, 3, {"4 info", "5 movie", "6 title", "13 rating", "8 demo", "9 ranking"}},
        {1, 0, 5, {"9 ranking"}},
        {2, 1, 5, {"14 rating", "9 ranking"}},
    };
    for (const auto& c : cases) {
        // Constructing a controller advances both turns, so starting from 0 makes this cycle use
        // turn 1.
        AdvtsSetTurns(0, 0);
        // Cleared so that start points 1 and 2 can be seen to leave the requested kind alone.
        RankingRequestKind(RANKING_KIND_NONE);
        StartAttract(c.startPoint, c.region, c.mode);
        EXPECT_EQ(RunCycle(), c.screens) << "start point " << c.startPoint << ", region " << c.region;
        EXPECT_EQ(m_flowRoot->GetRequestPending(), 1);
        EXPECT_EQ(m_flowRoot->GetRequestedMode(), 3);
        // The demonstration's cycle set the ranking kind from turn 1: {0, 1, 0, 2}[1].
        EXPECT_EQ(Ranking::GetRequestedKind(), c.startPoint == 0 ? 1 : RANKING_KIND_NONE);
        // Destroying the root takes the controller with it, which the next check relies on.
        m_flowRoot.reset();
        EXPECT_EQ(TAdvtsCtrl::GetCurrentStep(), 9) << "no controller, no step";
    }
}

TEST_F(AdvtsCtrlTest, ACoinJumpsToTheTitleOutsideTheWaitTitleAndStartStates) {
    StartCredit(0);
    StartAttract(0);
    ASSERT_TRUE(PastBanks());
    const struct {
        int32_t state;
        bool jumps;
    } cases[] = {{2, false}, {3, false}, {4, true},  {5, true},  {6, false}, {7, true},
                 {8, true},  {9, true},  {10, false}, {13, true}, {14, true}};
    for (const auto& c : cases) {
        StartAttract(0);
        ASSERT_TRUE(PastBanks());
        Ctrl()->SetState(c.state);
        // Stands in for a coin. It is set for a single Main call and then cleared, so the next
        // case starts without a credit change.
        CCreditCtrl::Get()->m_creditChanged = 1;
        Ctrl()->Main();
        CCreditCtrl::Get()->m_creditChanged = 0;
        const bool title = dynamic_cast<TAdvtsTitle*>(Ctrl()->GetCurrentScreen()) != nullptr;
        EXPECT_EQ(title, c.jumps) << "state " << c.state;
        // The state is compared only after a jump, because in the other cases Main may move the
        // state on by itself.
        if (c.jumps) {
            EXPECT_EQ(Ctrl()->GetState(), 6) << "state " << c.state;
        }
    }
}

// One coin buys one credit and a start costs one, so a successful start leaves 0. In event mode
// with the link absent the start is refused and the credit remains 1.
TEST_F(AdvtsCtrlTest, StartPaysAndHandsOverToTheNextMode) {
    const struct {
        const char* what;
        int freePlay, coins, eventMode, link;
        bool starts;
        int creditsAfter;
    } cases[] = {
        {"with credit", 0, 1, 0, 0, true, 0},
        {"without credit", 0, 0, 0, 0, false, 0},
        {"free play", 1, 0, 0, 0, true, 0},
        {"event mode, link absent", 0, 1, 1, 0, false, 1},
        {"event mode, link in step", 0, 1, 1, 6, true, 0},
    };
    for (const auto& c : cases) {
        StartCredit(c.freePlay);
        if (c.coins > 0) amCreditInsertCoins(0, c.coins);
        CBackupMgr::GetSettings()->communicationMode = uint8_t(c.eventMode);
        CBackupMgr::GetSettings()->operationMode = uint8_t(c.eventMode);
        LinkPeer::Get().SetState(c.link);
        StartAttract(0);
        ASSERT_TRUE(PastBanks()) << c.what;
        PressStart();
        FlowFrame();
        const uint8_t none = 0;
        PlayerSync::WriteInputBytes(&none, 12, 1, 0);
        // Compared as equal truth values, so a refused start must also stay out of state 15 and
        // must not request mode 4.
        EXPECT_EQ(Ctrl()->GetState() == 15, c.starts) << c.what;
        EXPECT_EQ(m_flowRoot->GetRequestPending() == 1 && m_flowRoot->GetRequestedMode() == 4, c.starts) << c.what;
        // Free play takes no credit, so the creditsAfter entry in its row is not used.
        if (c.freePlay == 0) {
            EXPECT_EQ(Credits(), c.creditsAfter) << c.what;
        }
        m_flowRoot.reset();
        // The next case initialises the engine again with its own free play setting and coins.
        amCreditExit();
    }
}

TEST_F(AdvtsCtrlTest, EachControllerAdvancesTheRotationCounters) {
    MlTask parent(m_system.get());
    // From the fixture's 0 and 0, the ranking turn wraps after four controllers (1, 2, 3, 0) and
    // the demo turn after three (1, 2, 0, 1).
    const int32_t expected[4][2] = {{1, 1}, {2, 2}, {3, 0}, {0, 1}};
    for (const auto& e : expected) {
        // Deleted at once without running a frame: construction alone advances the counters.
        delete new TAdvtsCtrl(&parent, ADVTS_START_INFO);
        EXPECT_EQ(AdvtsGetRankingTurn(), e[0]);
        EXPECT_EQ(AdvtsGetDemoTurn(), e[1]);
    }
}

// The accepted rows reach the upper ends: state 15, ranking turn 3, demo turn 2. The refused rows
// each break one field, including state 11, which is refused although it lies between accepted
// values.
TEST_F(AdvtsCtrlTest, LinkRecordsOutOfRangeAreDroppedAndCabinetOneFollowsItsPartner) {
    const struct {
        AdvtsLinkRecord record;
        bool accepted;
    } cases[] = {
        {{1, 4, 2, 1}, true},   {{0, 0, 0, 0}, true},   {{1, 15, 3, 2}, true},
        {{2, 4, 0, 0}, false},  {{1, 11, 0, 0}, false}, {{1, -1, 0, 0}, false},
        {{1, 4, 4, 0}, false},  {{1, 4, -1, 0}, false}, {{1, 4, 0, 3}, false},
    };
    for (int32_t cabinet : {0, 1}) {
        CBackupMgr::GetSettings()->cabinetId = uint8_t(cabinet);
        for (const auto& c : cases) {
            AdvtsClearPartnerRecord();
            // Starting from 1 and 1 shows who follows: after the record {1, 4, 2, 1}, cabinet 1
            // has ranking turn 2 while cabinet 0 keeps 1.
            AdvtsSetTurns(1, 1);
            AdvtsApplyLinkRecord(c.record);
            const AdvtsLinkRecord& p = AdvtsGetPartnerRecord();
            const bool stored = p.active == c.record.active && p.state == c.record.state &&
                                p.rankingTurn == c.record.rankingTurn && p.demoTurn == c.record.demoTurn;
            EXPECT_EQ(stored, c.accepted) << "state " << c.record.state;
            const bool follows = cabinet == 1 && c.accepted;
            EXPECT_EQ(AdvtsGetRankingTurn(), follows ? c.record.rankingTurn : 1);
            EXPECT_EQ(AdvtsGetDemoTurn(), follows ? c.record.demoTurn : 1);
        }
    }
}

TEST_F(AdvtsCtrlTest, ThePartnerStartsTheInformationPagesOrSixtyFramesDo) {
    LinkPeer::Get().SetState(6);
    StartAttract(0);
    ASSERT_TRUE(PastBanks());
    FlowFrame();
    ASSERT_EQ(Ctrl()->GetState(), 3) << "in step: waiting for the partner";
    AdvtsApplyLinkRecord({1, 3, 0, 0});
    FlowFrame();
    EXPECT_EQ(Ctrl()->GetState(), 4);
    int32_t words[5] = {};
    ASSERT_EQ(LinkPeer::Get().TakeSent(LINK_RECORD_GAME_DATA, words, sizeof words), 1);
    EXPECT_EQ(words[1], 1);
    // The controller is already in state 4, but the record still carries 3, the state it had when
    // the frame began.
    EXPECT_EQ(words[2], 3) << "the record sent before the state ran";

    // The link is still in step, so the old partner record must go, or it would start the pages at
    // once and the timeout would not be measured.
    AdvtsClearPartnerRecord();
    StartAttract(0);
    ASSERT_TRUE(PastBanks());
    int frames = 0;
    while (Ctrl()->GetState() != 4 && frames < 100) {
        FlowFrame();
        ++frames;
    }
    // The fixture's frame step is 1.0, so 60 advances give exactly 60, which is not enough; one
    // entry frame plus 61 advances makes 62.
    EXPECT_EQ(frames, 62) << "state 3 from the first frame, its timer above 60 after the 61st advance";
}

TEST_F(AdvtsCtrlTest, TheNoticeShowsWhileTheLinkIsOpenButNotInStepOutsideTheRating) {
    StartAttract(0);
    ASSERT_TRUE(PastBanks());
    // One controller serves all rows, and the last repeats the first to show that a hidden notice
    // comes back.
    const struct {
        int32_t link, state;
        bool shown;
    } cases[] = {{4, 5, true}, {6, 5, false}, {4, 13, false}, {4, 14, false}, {0, 5, false}, {4, 5, true}};
    for (const auto& c : cases) {
        LinkPeer::Get().SetState(c.link);
        Ctrl()->SetState(c.state);
        Ctrl()->Main();
        EXPECT_EQ(Ctrl()->IsNoticeShown() != 0, c.shown) << "link " << c.link << ", state " << c.state;
    }
}

TEST_F(AdvtsCtrlTest, TheCurrentStepFollowsTheState) {
    StartAttract(0);
    // Indexed by state, with 9 meaning no step. Both rating states, 13 and 14, share step 8.
    const int32_t steps[16] = {9, 9, 9, 9, 0, 1, 2, 6, 4, 5, 9, 9, 9, 8, 8, 9};
    for (int32_t state = 0; state < 16; ++state) {
        Ctrl()->SetState(state);
        EXPECT_EQ(TAdvtsCtrl::GetCurrentStep(), steps[state]) << "state " << state;
    }
}

}  // namespace

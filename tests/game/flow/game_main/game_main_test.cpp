// The game main's paths: a story stage won and retried, a start through the
// loader screen, a linked restart waiting for the other cabinet; status byte
// 28 against the state, the outcome byte and kind, the first game's lose
// delay, and the queries without a game main.
#include <algorithm>

#include "game/flow/game_data/game_data.h"
#include "game/flow/game_sequence/game_sequence.h"
#include "game/flow/judge/stage_prologue.h"
#include "game/link/manager/private_network_mgr.h"
#include "game/stage/scene/scene_table.h"
#include "tests/game/flow/game_main/game_main_fixture.h"
#include "tests/support/link_peer.h"

namespace {

using States = std::vector<int32_t>;

// A story scene whose mission waits after a clear (lose delay above 0).
int32_t StoryScene() {
    for (int32_t n = 0; n < SCENE_COUNT; ++n) {
        // The delay must be above 0 because the won-stage test expects to stay in state 20 for a
        // while before the result.
        if (SceneGetResultDelay(n) > 0 && SceneIsSpecialKind(n) == 0 && SceneGetKindAny(n) != 15) return n;
    }
    // Reached when no scene fits; scene 0 is then used although it failed the conditions itself.
    return 0;
}

// Follows a win from play to the set-up of the next stage. The clear is reported between two
// frames, and the next frame turns it into the outcome byte and state 20, where the delay runs
// before the result in 23.
TEST_F(GameMainTest, AStoryStageWonGoesThroughTheResultToTheNextStage) {
    SetSceneNo(StoryScene());
    GameDataSetMissionPoints(3);
    Make(GAME_MAIN_NORMAL);
    // RunTo also finishes the stage start task whenever there is one; plain Frame calls would
    // leave it running.
    ASSERT_TRUE(RunTo(GAME_MAIN_STATE_PLAY));
    EXPECT_NE(m_main->GetStatusWord() & GAME_MAIN_INTRO_END, 0u);
    EXPECT_EQ(GameDataGetStatus(25), 1) << "play running";
    for (int i = 0; i < 5; ++i) Frame();
    ASSERT_EQ(m_main->GetStateValue(), GAME_MAIN_STATE_PLAY) << "nothing decided yet";
    SceneCheckClear(1, 0.0f);  // the rivals are down: result 0
    Frame();
    EXPECT_EQ(GameDataGetStatus(GAME_STATUS_OUTCOME), 1);
    ASSERT_EQ(m_main->GetStateValue(), 20);
    EXPECT_GT(m_main->GetDelay(), 0.0f);
    ASSERT_TRUE(RunTo(23));
    ASSERT_NE(m_main->GetStageResult(), nullptr);
    const int32_t* record = dynamic_cast<TStagePrologue*>(m_main->GetStageResult())->GetRecord();
    EXPECT_EQ(record[0], 1);
    EXPECT_EQ(record[4], 1);
    EXPECT_EQ(m_main->IsPlayStopped(), 1);
    ASSERT_TRUE(RunTo(1));
    // States 21 and 24 follow the result, and the second 1 is the next stage asking for its
    // set-up.
    EXPECT_EQ(Traced(), (States{0, 1, 5, 7, 8, 11, 12, 20, 23, 21, 24, 1}));
    EXPECT_EQ(m_main->GetSetUp(), nullptr) << "the stage's set-up is gone";
}

TEST_F(GameMainTest, AStoryStageLostRetriesThroughTwentyTwo) {
    SetSceneNo(StoryScene());
    GameDataSetMissionPoints(3);
    Make(GAME_MAIN_NORMAL);
    ASSERT_TRUE(RunTo(GAME_MAIN_STATE_PLAY));
    // Frame writes this member into the life before each exchange, so a life set directly through
    // LifeBullet would be overwritten with 100 again.
    m_life0 = 0;  // slot 0's character is down
    Frame();
    Frame();
    EXPECT_EQ(SceneGetResult(), 1);
    ASSERT_TRUE(RunTo(1));
    const States states = Traced();
    // Compared with a win, play goes straight to 23 without the delay of state 20, and 22 takes
    // the place of 21.
    EXPECT_EQ(states, (States{0, 1, 5, 7, 8, 11, 12, 23, 22, 24, 1}));
}

TEST_F(GameMainTest, StatusByte28FollowsTheStateExceptDuringTheEnding) {
    SetSceneNo(StoryScene());
    GameDataSetMissionPoints(3);
    Make(GAME_MAIN_NORMAL);
    // Twelve frames take in the opening states, and the byte must agree after each of them, not
    // just at the end.
    for (int i = 0; i < 12; ++i) {
        if (m_main->GetStageStart() != nullptr) Finish(m_main->GetStageStart());
        Frame();
        EXPECT_EQ(GameDataGetStatus(GAME_MAIN_STATUS_STATE), m_main->GetStateValue()) << i;
        EXPECT_EQ(TGameMain::GetState(), m_main->GetStateValue());
    }
    // State 18 is forced by hand. One frame carries it on to 19, and the byte keeps the 18 written
    // before.
    m_main->SetState(18);
    Frame();
    EXPECT_EQ(m_main->GetStateValue(), 19);
    EXPECT_EQ(GameDataGetStatus(GAME_MAIN_STATUS_STATE), 18) << "19 is not written";
}

// With a start argument the game main begins in 24 instead of 0 and reaches play by way of 9 and
// 10, where an ordinary start passes through 8.
TEST_F(GameMainTest, AStartArgumentBeginsByLeavingWithTheLoaderScreen) {
    SetSceneNo(StoryScene());
    Make(GAME_MAIN_NORMAL, 1);
    EXPECT_EQ(m_main->GetStateValue(), 24);
    ASSERT_NE(m_main->GetLoaderScreen(), nullptr);
    ASSERT_TRUE(RunTo(9, 20));
    ASSERT_NE(m_main->GetLoaderScreen(), nullptr);
    const auto* loader = dynamic_cast<const TGameMainLoader*>(m_main->GetLoaderScreen());
    ASSERT_NE(loader, nullptr);
    // Two frames beyond the countdown leave room for the phase to change.
    for (int i = 0; i < TGameMainLoader::kCountdown + 2; ++i) Frame();
    EXPECT_EQ(loader->GetPhase(), 1) << "the start banner after 70 frames";
    // RunTo finishes only stage start tasks, so the loader screen has to be finished by hand.
    Finish(m_main->GetLoaderScreen());  // the banner has played
    Frame();
    Frame();
    ASSERT_TRUE(RunTo(GAME_MAIN_STATE_PLAY, 20));
    EXPECT_EQ(Traced(), (States{24, 1, 5, 7, 9, 10, 11, 12}));
}

TEST_F(GameMainTest, ALinkedRestartWaitsForTheOtherCabinetAndTheLink) {
    LinkPeer::Get().SetState(6, 0);
    SetByte(GAME_STATUS_LINK_BATTLE, 1);
    SetByte(GAME_STATUS_PLAY_MODE, 1);
    Make(GAME_MAIN_NORMAL);
    ASSERT_TRUE(RunTo(3, 20));
    // With slot 1's state byte not yet at 3, the game main must stay where it is however many
    // frames pass.
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(m_main->GetStateValue(), 3);
    // The last argument selects slot 1, the other cabinet's status; the exchange at the head of
    // the next frame passes it on.
    SetByte(GAME_MAIN_STATUS_STATE, 3, 1);  // the other game main waits too
    Frame();
    EXPECT_EQ(m_main->GetStateValue(), 4);
    LinkPeer::Get().SetState(6, 0);  // synchronous
    Frame();
    EXPECT_EQ(m_main->GetStateValue(), 7);
    EXPECT_EQ(CPrivateNetworkMgr::TakeErrorFlag(), 0);
    const States states = Traced();
    EXPECT_EQ(States(states.begin(), states.begin() + 7), (States{0, 1, 5, 2, 3, 4, 7}));
    // The link peer is shared by the whole test program, so it is put back for the tests that
    // follow.
    LinkPeer::Get().SetState(0);
}

// The word of the shared area that tells the other cabinet the battle clock
// has run out is written in every frame of the game main, not only in play:
// the word the last battle's end left is gone before the next battle's
// lockstep, so it cannot end that battle at its start.
TEST_F(GameMainTest, TheClocksEndSharedByTheLastBattleIsClearedBeforeTheNext) {
    const uint8_t up[4] = {1, 0, 0, 0};
    PlayerSync::WriteShared(up, 12, 4);  // the last battle's time-out
    // A limit of 0 means the time is up, but the clock is stopped. Only a clock that is both
    // running and run out may set the word, so the 1 written above must turn to 0.
    GameTimerSetLimit(0.0f);
    GameTimerStop();
    SetByte(GAME_STATUS_LINK_BATTLE, 1);
    SetByte(GAME_STATUS_PLAY_MODE, 1);
    Make(GAME_MAIN_NORMAL);
    ASSERT_TRUE(RunTo(3, 20));
    EXPECT_EQ(PlayerSync::GetBlock()->sharedOut[12], 0);
    // A running clock that has run out is shared.
    GameTimerStart();
    Frame();
    EXPECT_EQ(PlayerSync::GetBlock()->sharedOut[12], 1);
    GameTimerStop();
    Frame();
    EXPECT_EQ(PlayerSync::GetBlock()->sharedOut[12], 0);
}

// The other cabinet never answers here, so the game main waits in state 3 and reports the missing
// partner a single time.
TEST_F(GameMainTest, ALinkedRestartReportsOneLinkErrorAfter1000Frames) {
    LinkPeer::Get().SetState(6, 0);
    // Drops an error flag that an earlier test may have left, which would otherwise be counted
    // below.
    CPrivateNetworkMgr::TakeErrorFlag();
    SetByte(GAME_STATUS_LINK_BATTLE, 1);
    SetByte(GAME_STATUS_PLAY_MODE, 1);
    Make(GAME_MAIN_NORMAL);
    ASSERT_TRUE(RunTo(3, 20));
    int32_t errors = 0, firstAt = -1;
    // The loop goes 100 frames past the expected report so that a second one would be seen.
    for (int i = 0; i < 1100; ++i) {
        Frame();
        if (CPrivateNetworkMgr::TakeErrorFlag() != 0) {
            ++errors;
            if (firstAt < 0) firstAt = i;
        }
        // The report does not end the wait; the state stays 3 before and after it.
        ASSERT_EQ(m_main->GetStateValue(), 3);
    }
    EXPECT_EQ(errors, 1) << "once, not every frame after 1000";
    // The index counts from 0 and the wait may begin slightly before the loop, hence a narrow
    // range instead of one exact frame.
    EXPECT_GE(firstAt, 995);
    EXPECT_LE(firstAt, 1001);
    EXPECT_EQ(CPrivateNetworkMgr::GetErrorCode(), 3);
    EXPECT_EQ(CPrivateNetworkMgr::GetErrorLine(), 790);
    EXPECT_STREQ(CPrivateNetworkMgr::GetErrorFile(), "game/game_main");
    LinkPeer::Get().SetState(0);
}

TEST_F(GameMainTest, TheFirstGamesLoseDelayIsZero) {
    SetSceneNo(StoryScene());
    TGameSequence* sequence = TGameSequence::Create(m_root);
    Frame();
    ASSERT_EQ(TGameSequence::GetState(), 1);
    // The sequence makes its own game main. Frame and RunTo work on m_main, so without this no
    // set-up task would be handed over and state 1 would never end.
    m_main = sequence->GetGameMain();
    ASSERT_NE(m_main, nullptr);
    ASSERT_TRUE(RunTo(GAME_MAIN_STATE_PLAY));
    SceneCheckClear(1, 0.0f);
    Frame();
    ASSERT_EQ(m_main->GetStateValue(), 20);
    // The same scene gives a delay above 0 when the game main is made without a sequence.
    EXPECT_EQ(m_main->GetDelay(), 0.0f);
    Frame();
    EXPECT_EQ(m_main->GetStateValue(), 23) << "no delay: the result in the next frame";
}

TEST_F(GameMainTest, TheOutcomeByteAndKindInVersus) {
    struct Case {
        int32_t a, b;
        bool timeUp;
        int32_t outcome, kind;
    } cases[] = {
        {0, 50, false, 2, 2}, {50, 0, false, 1, 1}, {0, 0, false, 5, 3},
        {50, 40, true, 3, 1}, {40, 50, true, 4, 2}, {50, 50, true, 6, 3}, {50, 50, false, 0, 0},
    };
    Make(GAME_MAIN_NORMAL);
    for (const Case& c : cases) {
        SetByte(GAME_STATUS_PLAY_MODE, 1);
        // The byte is cleared so that a case cannot pass on the outcome of the one before.
        SetByte(GAME_STATUS_OUTCOME, 0);
        LifeBullet::SetLife(0, c.a);
        LifeBullet::SetLife(1, c.b);
        // No frame runs in this test, so the lives need an exchange of their own before Prepare
        // reads them.
        PlayerSync::Exchange();
        GameTimerSetLimit(c.timeUp ? 0.0f : 60.0f);
        m_main->SetState(GAME_MAIN_STATE_PLAY);
        // Prepare makes the decision by itself, which spares each case the way through the opening
        // states.
        m_main->Prepare();
        EXPECT_EQ(GameDataGetStatus(GAME_STATUS_OUTCOME), c.outcome) << c.a << " " << c.b << " " << c.timeUp;
        EXPECT_EQ(m_main->GetOutcomeKind(), c.kind) << c.a << " " << c.b;
        if (c.timeUp && c.outcome != 0) {
            EXPECT_EQ(m_main->GetTimeOut(), 1);
        }
    }
}

TEST_F(GameMainTest, TheOutcomeByteAndKindInStory) {
    struct Case {
        bool clear;  // the scene module's clear check (result 0), else its fail check (result 1)
        int32_t condition;
        int32_t mode;
        int32_t outcome, kind;
    } cases[] = {
        {true, 1, GAME_MAIN_NORMAL, 1, 4},  {true, 14, GAME_MAIN_NORMAL, 3, 4},
        {false, 1, GAME_MAIN_NORMAL, 2, 5}, {false, 8, GAME_MAIN_NORMAL, 4, 5},
        {false, 1, GAME_MAIN_PRACTICE, 2, 4},
    };
    const int32_t scene = StoryScene();
    int32_t decided = 0;
    for (const Case& c : cases) {
        SetSceneNo(scene);
        Make(c.mode);
        SetByte(GAME_STATUS_OUTCOME, 0);
        LifeBullet::SetLife(0, 100);
        PlayerSync::Exchange();
        if (c.clear) {
            SceneCheckClear(c.condition, 0.0f);
        } else {
            SceneCheckFail(c.condition, 0.0f);
        }
        m_main->SetState(GAME_MAIN_STATE_PLAY);
        m_main->Prepare();
        if (SceneGetResult() != 2) {  // conditions 8 and 14 decide only where the mission's masks say
            ++decided;
            EXPECT_EQ(GameDataGetStatus(GAME_STATUS_OUTCOME), c.outcome) << c.clear << " " << c.condition;
            EXPECT_EQ(m_main->GetOutcomeKind(), c.kind) << c.clear << " " << c.condition;
            EXPECT_EQ(m_main->GetTimeOut(), c.condition == 8 ? 1 : 0);
        }
        m_main->Kill();
        // The killed game main is deleted in this frame, and Frame then clears m_main, so the next
        // case starts with none.
        Frame();
    }
    // The three cases with condition 1 must decide in any mission. Without this check, cases
    // skipped as undecided could let the test pass with nothing compared.
    EXPECT_GE(decided, 3);
}

TEST_F(GameMainTest, WithoutAGameMainTheQueriesAnswerNone) {
    EXPECT_EQ(TGameMain::GetState(), GAME_MAIN_NO_STATE);
    EXPECT_EQ(TGameMain::GetMode(), GAME_MAIN_NONE);
    // Without a game main the answer points straight into the sync block, and a slot beyond the
    // two players gives null. Once one exists, the address differs because its own snapshot is
    // returned.
    EXPECT_EQ(TGameMain::GetInputFrame(0), &PlayerSync::GetBlock()->slot[0].input);
    EXPECT_EQ(TGameMain::GetInputFrame(2), nullptr);
    Make(GAME_MAIN_PRACTICE);
    EXPECT_EQ(TGameMain::GetMode(), GAME_MAIN_PRACTICE);
    EXPECT_NE(TGameMain::GetInputFrame(1), &PlayerSync::GetBlock()->slot[1].input) << "the snapshot";
    m_main->Kill();
    Frame();
    EXPECT_EQ(TGameMain::GetState(), GAME_MAIN_NO_STATE);
    EXPECT_EQ(GameDataGetStatus(GAME_STATUS_LINK_BATTLE), 0);
}

}  // namespace

// The stage start: the versus intro flight only in a match's first battle and
// ended by START on either slot, the opening event of a story stage, and a
// mission of kind 4 that shows no start mark but starts the timer.
#include <gtest/gtest.h>

#include <string>

#include "framework/task/task.h"
#include "game/chara/player_sync/input_frame.h"
#include "game/chara/player_sync/player_sync.h"
#include "game/flow/game_timer/game_timer.h"
#include "game/flow/stage_start/stage_start.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "game/sprite/banner/tc_spr_battle_banner.h"
#include "game/sprite/indicator/tc_spr_target.h"
#include "game/stage/event/event_scene.h"
#include "tests/game/flow/flow_fixture.h"
#include "tests/support/debug_capture.h"
#include "tests/support/task_frame.h"

namespace {

// Walks a stage start through its numbered states while the test plays the parts around it:
// OpenCover raises the cover bit, Finish ends a banner or mark, and PressStart gives a slot's
// input. State 1 waits for the cover, 4 runs the intro flight or opening event, 7 the banner, 8
// the start mark, and 9 is the end, with the timer running. Battle number and input are shared
// state outside the task, so tests set them before the frame that reads them.
class StageStartTest : public FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        m_root = new MlTask(&m_system);
        TGameTimer::Create(m_root);
        GimMgrCreate(m_root);
        GameTimerSetLimit(60.0f);
    }
    void TearDown() override {
        // The tasks are killed and deleted by a frame before the base takes down the state they
        // use.
        m_root->KillDescendants();
        TaskSystemFrame(m_system);
        FlowTest::TearDown();
    }
    TStageStart* Make(int32_t versus, int32_t openingEvent = 0) {
        // The task belongs to m_root. A second Make only moves m_start to the new task, so a loop
        // has to kill the old one first.
        m_start = TStageStart::Create(m_root, {versus, 0, 0, 0, openingEvent, 0});
        return m_start;
    }
    void Frame() { TaskSystemFrame(m_system); }
    // The bit is added to the word so that others, such as READY, stay set.
    void OpenCover() { m_start->SetStatusWord(m_start->GetStatusWord() | STAGE_START_COVER_OPEN); }
    static void SetByte(int32_t n, int32_t value) {
        const uint8_t b = uint8_t(value);
        PlayerSync::WriteStatus(&b, n, 1, 0);
    }
    static void PressStart(int32_t slot, bool on) {
        InputFrame frame{};
        // The rest of the frame is zero, so a call with on false clears the slot's whole input.
        frame.extra1Pressed = on ? 1 : 0;
        PlayerSync::WriteInput(&frame, slot);
    }
    static void Finish(MlTask* task) {
        // ASSERT leaves only this helper; the calling test goes on to its next check.
        ASSERT_NE(task, nullptr);
        task->SetStatusWord(task->GetStatusWord() | ML_TASK_STATUS_FINISHED);
    }
    // Frames until the state is reached (at most 20).
    bool RunTo(int32_t state) {
        // The state is tested before each frame, so no frame is spent when it has already been
        // reached.
        for (int i = 0; i < 20 && m_start->GetState() != state; ++i) Frame();
        return m_start->GetState() == state;
    }

    MlTaskSystem m_system;
    MlTask* m_root = nullptr;
    TStageStart* m_start = nullptr;
};

TEST_F(StageStartTest, ASecondVersusBattleHasNoFlightAndGoesToTheBannerAndTheStartMark) {
    SetByte(GAME_STATUS_BATTLE_NUMBER, 2);
    Make(1);
    Frame();
    EXPECT_EQ(m_start->GetIntroCamera(), nullptr);
    EXPECT_NE(m_start->GetStatusWord() & ML_TASK_STATUS_READY, 0u);
    EXPECT_EQ(GimMgrGetEnable(), 0) << "gimmicks are not drawn while the stage starts";
    // A further frame without the cover shows that the start really holds in state 1.
    Frame();
    EXPECT_EQ(m_start->GetState(), 1) << "waits for the cover";
    OpenCover();
    ASSERT_TRUE(RunTo(7));
    ASSERT_NE(m_start->GetBanner(), nullptr);
    EXPECT_EQ(m_start->GetBanner()->GetVariant(), 2);
    // The scene's result argument and the timer both stay off during the banner, and are on once
    // the start mark has finished.
    EXPECT_EQ(GetSceneResultArg(), 0);
    EXPECT_EQ(GameTimerIsRunning(), 0);
    Finish(m_start->GetBanner());
    ASSERT_TRUE(RunTo(8));
    ASSERT_NE(m_start->GetStartMark(), nullptr);
    EXPECT_EQ(m_start->GetStartMark()->GetKind(), STAGE_START_MARK_KIND);
    Finish(m_start->GetStartMark());
    ASSERT_TRUE(RunTo(9));
    EXPECT_NE(m_start->GetStatusWord() & ML_TASK_STATUS_FINISHED, 0u);
    EXPECT_EQ(GameTimerIsRunning(), 1);
    EXPECT_EQ(GetSceneResultArg(), 1);
    m_start->Kill();
    // Drawing of gimmicks comes back when the task is deleted, not when it reaches state 9.
    Frame();
    EXPECT_EQ(GimMgrGetEnable(), 1);
}

TEST_F(StageStartTest, StartOnEitherSlotEndsTheFirstBattlesFlight) {
    for (int32_t slot : {0, 1}) {
        SCOPED_TRACE(slot);
        SetByte(GAME_STATUS_BATTLE_NUMBER, 1);
        // Both slots are cleared so that a press left over from before cannot end this flight.
        PressStart(0, false);
        PressStart(1, false);
        Make(1);
        Frame();
        ASSERT_NE(m_start->GetIntroCamera(), nullptr);
        OpenCover();
        ASSERT_TRUE(RunTo(4));
        for (int i = 0; i < 5; ++i) Frame();
        EXPECT_EQ(m_start->GetState(), 4) << "the flight goes on without START";
        PressStart(slot, true);
        // One frame is enough: the same pass that reads START removes the camera and moves on to
        // state 5.
        Frame();
        EXPECT_EQ(m_start->GetIntroCamera(), nullptr);
        EXPECT_EQ(m_start->GetState(), 5);
        PressStart(slot, false);
        m_start->Kill();
        Frame();
    }
}

TEST_F(StageStartTest, AStoryStageOfMissionKindFourShowsNoStartMarkButStartsTheTimer) {
    const int32_t scene = FindScene(4, 0, 0);
    // The tables are the game's own data, so a missing kind skips the test instead of failing it.
    if (scene < 0) GTEST_SKIP() << "no mission of kind 4 in the tables";
    SetSceneNo(scene);
    Make(0);
    Frame();
    OpenCover();
    // Reached without a call to Finish, since there is neither banner nor mark to wait for.
    ASSERT_TRUE(RunTo(9));
    EXPECT_EQ(m_start->GetStartMark(), nullptr);
    EXPECT_EQ(m_start->GetBanner(), nullptr);
    EXPECT_EQ(GameTimerIsRunning(), 1);
}

TEST_F(StageStartTest, AStoryOpeningEventRunsWhenTheCoverOpensAndEndsBeforePlay) {
    const int32_t scene = FindScene(0, 0, 0);
    ASSERT_GE(scene, 0);
    SetSceneNo(scene);
    Make(0, 1);
    Frame();
    // The event is created when the cover opens, not when the stage start is made.
    EXPECT_EQ(m_start->GetEvent(), nullptr);
    OpenCover();
    Frame();
    ASSERT_NE(m_start->GetEvent(), nullptr);
    EXPECT_EQ(m_start->GetEvent()->GetKind(), 6);
    EXPECT_EQ(m_start->GetState(), 4);
    // The event's bank is not loaded here: it plays nothing and runs until stopped.
    Frame();
    EXPECT_EQ(m_start->GetState(), 4);
    // Stands for the event's own end; the stage start then drops its pointer and goes on to state
    // 7.
    TEventScene::Stop(m_start->GetEvent());
    ASSERT_TRUE(RunTo(7));
    EXPECT_EQ(m_start->GetEvent(), nullptr);
}

// An event without a scene has a skip time but nothing to skip to: START
// stops it (a skip would leave it running for ever), and it says so.
TEST_F(StageStartTest, StartStopsAnOpeningEventThatHasNoSceneDespiteItsSkipTime) {
    const int32_t scene = FindScene(0, 0, 0);
    ASSERT_GE(scene, 0);
    SetSceneNo(scene);
    Make(0, 1);
    Frame();
    OpenCover();
    std::string said;
    {
        DebugCapture capture;
        Frame();
        // Copied out before the capture ends with its scope, so only the output of this one frame
        // is examined.
        said = capture.Text();
    }
    TEventScene* event = m_start->GetEvent();
    ASSERT_NE(event, nullptr);
    ASSERT_EQ(event->GetEffectA(), nullptr);
    // Together with the missing effect this is the case under test: a skip is allowed, yet there
    // is no scene to skip in.
    ASSERT_EQ(TEventScene::CanSkip(event), 1);
    EXPECT_NE(said.find("has no scene: it waits for START"), std::string::npos) << said;
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(m_start->GetState(), 4);
    // START is held for a single frame, so the states that follow are reached without it.
    PressStart(0, true);
    Frame();
    PressStart(0, false);
    ASSERT_TRUE(RunTo(7));
    EXPECT_EQ(m_start->GetEvent(), nullptr);
}

}  // namespace

// The game timer on a paused frame timer with a chosen step: counting up to
// the limit and never past it, restarts, the total play time with its freeze,
// save and restore, and the answers without a timer.
#include "game/flow/game_timer/game_timer.h"

#include <gtest/gtest.h>

#include "framework/core/frame_timer.h"

namespace {

class TimerRoot : public MlTask {
public:
    explicit TimerRoot(MlTaskSystem* system) : MlTask(system) {}
};

class GameTimerTest : public ::testing::Test {
protected:
    void SetUp() override {
        CFrameTimer::SetGameRate();  // makes the frame timer
        CFrameTimer::Pause();
        SetStep(1.0f);
        GameTimerClearTotal();
        m_timer = TGameTimer::Create(m_root);
        ASSERT_NE(m_timer, nullptr);
    }
    void TearDown() override {
        CFrameTimer::Destroy();
        GameTimerClearTotal();
    }
    static void SetStep(float step) { CFrameTimer::SetPausedStep(step); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) m_system.RunMain();
    }

    MlTaskSystem m_system;
    TimerRoot* m_root = new TimerRoot(&m_system);
    TGameTimer* m_timer = nullptr;
};

TEST_F(GameTimerTest, CountsByStepAndSpeedUpToTheLimitExactly) {
    GameTimerSetLimit(2.0f / 60.0f);  // 2 frames
    GameTimerStart();
    SetStep(2.5f);
    Frames(1);
    EXPECT_EQ(GameTimerGetElapsed(), 2.0f);
    EXPECT_EQ(GameTimerGetRemain(), 0.0f);
    Frames(3);
    EXPECT_EQ(GameTimerGetElapsed(), 2.0f);

    GameTimerSetLimit(1.0f);
    EXPECT_EQ(GameTimerGetLimit(), 60.0f);
    EXPECT_EQ(GameTimerGetElapsed(), 0.0f);
    SetStep(1.0f);
    CFrameTimer::SetSpeedScale(0.5f);
    Frames(4);
    EXPECT_EQ(GameTimerGetElapsed(), 2.0f);
    GameTimerStop();
    EXPECT_EQ(GameTimerIsRunning(), 0);
    Frames(4);
    EXPECT_EQ(GameTimerGetElapsed(), 2.0f);
    EXPECT_EQ(GameTimerGetRemain(), 58.0f);
}

TEST_F(GameTimerTest, ALimitOfZeroNeverCounts) {
    GameTimerSetLimit(0.0f);
    GameTimerStart();
    Frames(5);
    EXPECT_EQ(GameTimerGetElapsed(), 0.0f);
    EXPECT_EQ(GameTimerGetRemain(), 0.0f);
}

TEST_F(GameTimerTest, RestartKeepsARunOutCountdownRunOut) {
    GameTimerSetLimit(3.0f / 60.0f);
    GameTimerStart();
    Frames(2);
    GameTimerRestart();  // still counting: from the full limit again
    EXPECT_EQ(GameTimerGetElapsed(), 0.0f);
    EXPECT_EQ(GameTimerGetRemain(), 3.0f);
    Frames(5);
    EXPECT_EQ(GameTimerGetRemain(), 0.0f);
    GameTimerRestart();
    EXPECT_EQ(GameTimerGetRemain(), 0.0f);
}

TEST_F(GameTimerTest, TheTotalAddsTheBattleOnceAndIsPutBackAroundARetry) {
    GameTimerSetLimit(10.0f);
    GameTimerStart();
    Frames(30);
    EXPECT_EQ(GameTimerGetTotal(), 30.0f);  // unfrozen: the running battle counts
    GameTimerStop();
    GameTimerAddToTotal();
    EXPECT_EQ(GameTimerGetTotal(), 30.0f);
    EXPECT_EQ(GameTimerGetTotal(), 30.0f);  // read twice, added once
    GameTimerAddToTotal();
    EXPECT_EQ(GameTimerGetTotal(), 30.0f);

    GameTimerSaveTotal();
    GameTimerSetLimit(10.0f);  // the retried stage: unfrozen again
    GameTimerStart();
    Frames(12);
    EXPECT_EQ(GameTimerGetTotal(), 42.0f);
    GameTimerAddToTotal();
    EXPECT_EQ(GameTimerGetTotal(), 42.0f);
    GameTimerRestoreTotal();  // the checkpoint's value, frozen
    Frames(5);
    EXPECT_EQ(GameTimerGetTotal(), 30.0f);
    GameTimerRestart();
    EXPECT_EQ(GameTimerGetTotal(), 30.0f);  // elapsed back to 0, unfrozen
    Frames(3);
    EXPECT_EQ(GameTimerGetTotal(), 33.0f);
    GameTimerClearTotal();
    GameTimerStop();
    GameTimerRestoreTotal();
    EXPECT_EQ(GameTimerGetTotal(), 0.0f);
}

TEST(GameTimerNone, SettersDoNothingAndFloatGettersAnswerMinusOne) {
    GameTimerClearTotal();
    GameTimerSetLimit(5.0f);
    GameTimerStart();
    GameTimerRestart();
    GameTimerAddToTotal();
    EXPECT_EQ(GameTimerIsRunning(), 0);
    EXPECT_EQ(GameTimerGetElapsed(), -1.0f);
    EXPECT_EQ(GameTimerGetLimit(), -1.0f);
    EXPECT_EQ(GameTimerGetRemain(), -1.0f);
    EXPECT_EQ(GameTimerGetTotal(), 0.0f);
}

}  // namespace

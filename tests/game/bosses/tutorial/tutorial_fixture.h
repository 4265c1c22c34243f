// The tutorial task under a task system of the test's own, without a
// game-play set-up: the scene table on the tutorial scene, the player
// synchronisation block (the live record the test writes), the fade, and a
// paused frame timer at step 1. A probe class reaches the records and the
// lesson number.
#pragma once

#include <gtest/gtest.h>

#include "board/io/board.h"
#include "engine/fade/fade.h"
#include "framework/core/frame_timer.h"
#include "framework/task/task.h"
#include "game/bosses/tutorial/tutorial.h"
#include "game/chara/player_sync/player_sync.h"
#include "game/fighter/zp/zp.h"
#include "game/stage/scene/scene_table.h"

class TutorialProbe : public CTutorial2 {
public:
    using CTutorial2::CTutorial2;
    InputFrame& PlayerRecord() { return m_PlayerFrame; }
    InputFrame& RivalRecord() { return m_RivalFrame; }
    void SetLessonNo(int32_t n) { m_LessonNo = n; }
    void SetTotalTimer(float t) { m_TotalTimer = t; }
    void SetCharacters(CZp* player, CZp* rival) {
        m_Player = player;
        m_Rival = rival;
    }
    void SetPhase(int32_t phase) { m_Step = phase; }
    void SetCursorOn(int32_t on) { m_CursorOn = on; }
    void SetFireTimer(float frames) { m_FireTimer = frames; }
    using CTutorial2::WaitDataExec;
};

// A character whose action state and jump hit the test sets; it does not
// run a frame of its own.
class ScriptedChara : public CZp {
public:
    ScriptedChara(MlTask* parent, int32_t side)
        : CZp(parent, {12, 0, side, side, side + 1, 0, 0}, MotionSetupRecord{}, nullptr) {}
    int32_t state = 2;  // BaseWait
    int32_t GetActionState() const override { return state; }
    void SetJumpHit(int32_t on) { m_jumpHit = on; }
    void Prepare() override {}
    void Main() override {}
    void Finish() override {}
};

// The set-up on a test base of the caller's choice (a bank test's GL window
// and data banks, or nothing).
template <class Base>
class TutorialTestOn : public Base {
protected:
    void SetUp() override {
        Base::SetUp();
        if (this->IsSkipped() || this->HasFatalFailure()) return;
        m_started = true;
        CFrameTimer::SetGameRate();
        CFrameTimer::Pause();
        CFrameTimer::SetPausedStep(1.0f);
        CFrameTimer::SetSpeedScale(1.0f);
        SceneTableCreate();
        SetSceneNo(0);
        ASSERT_NE(PlayerSync::Create(), 0);
        Fade_Create();
        CBoard::SetOutputs(0);
        m_root = new MlTask(&m_system);
    }
    void TearDown() override {
        if (m_started) {
            m_system.KillAll();
            m_system.DeleteKilled();
            Fade_Destroy();
            PlayerSync::Destroy();
            SceneTableRelease();
            CFrameTimer::SetSpeedScale(1.0f);
            CFrameTimer::Resume();
        }
        Base::TearDown();
    }
    TutorialProbe* Make() { return new TutorialProbe(m_root); }
    static void Live(const InputFrame& frame) { PlayerSync::WriteInput(&frame, 0); }
    // One frame of the tutorial's passes.
    void Frame() {
        m_system.RunPrepare();
        m_system.RunMain();
        Fade_Update();
    }

    MlTaskSystem m_system;
    MlTask* m_root = nullptr;
    bool m_started = false;
};

using TutorialTest = TutorialTestOn<::testing::Test>;

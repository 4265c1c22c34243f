// The end-of-fight tasks under a task root, with what they read: the
// synchronisation block and settings, a frame step of 1 at speed 1, a HUD
// manager whose win-symbol slot holds a win symbol, and the player slots'
// characters (in a task system of their own that no frame runs) whose
// result value a test sets. Marks are not built here (no HUD bank): a test
// finishes them by hand.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "framework/core/frame_timer.h"
#include "framework/task/task.h"
#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/chara/player_sync/player_sync.h"
#include "game/fighter/zp/zp.h"
#include "game/flow/game_data/game_data.h"
#include "game/sprite/hud/hud_mgr.h"
#include "game/sprite/win_symbol/tc_spr_win_symbol.h"
#include "tests/game/flow/flow_fixture.h"
#include "tests/support/hud_mgr_scope.h"
#include "tests/support/task_frame.h"

// A character whose result value the test sets.
class ResultChara : public CZp {
public:
    using CZp::CZp;
    void SetResult(int32_t value) { m_result = value; }
};

class JudgeTest : public FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        m_root = new MlTask(&m_system);
        CFrameTimer::SetGameRate();
        CFrameTimer::Pause();
        CFrameTimer::SetPausedStep(1.0f);
        CFrameTimer::SetSpeedScale(1.0f);
        m_hud = std::make_unique<HudMgrScope>();
        m_symbol = m_hud->Place(HUD_SLOT_WIN_SYMBOL, 0, [](MlTask* parent) {
            static const float kAt[4] = {0.0f, 0.0f, 0.0f, 1.0f};
            return new TCSprWinSymbol(parent, kAt, 0);
        });
        m_charaRoot = new MlTask(&m_charaSystem);
        CCharaMgr::Create(m_charaRoot);
    }
    void TearDown() override {
        m_root->KillDescendants();
        TaskSystemFrame(m_system);
        m_hud.reset();
        m_charaSystem.KillAll();
        m_charaSystem.DeleteKilled();
        CFrameTimer::Destroy();
        FlowTest::TearDown();
    }
    // A character of the type in the player slot.
    ResultChara* MakeChara(int32_t slot, int32_t type) {
        return new ResultChara(m_charaRoot, {0, type, slot, slot, slot, 0, 0}, MotionSetupRecord{}, nullptr);
    }
    void Frame(bool start = false) {
        InputFrame input{};
        input.extra1Pressed = start ? 1 : 0;
        PlayerSync::WriteInput(&input, 0);
        TaskSystemFrame(m_system);
    }
    static void Finish(MlTask* task) {
        ASSERT_NE(task, nullptr);
        task->SetStatusWord(task->GetStatusWord() | ML_TASK_STATUS_FINISHED);
    }
    static bool IsFinished(const MlTask* task) { return (task->GetStatusWord() & ML_TASK_STATUS_FINISHED) != 0; }
    static void SetByte(int32_t n, int32_t value, int32_t slot = 0) {
        const uint8_t b = uint8_t(value);
        PlayerSync::WriteStatus(&b, n, 1, slot);
    }

    MlTaskSystem m_system;
    MlTask* m_root = nullptr;
    MlTaskSystem m_charaSystem;
    MlTask* m_charaRoot = nullptr;
    std::unique_ptr<HudMgrScope> m_hud;
    TCSprWinSymbol* m_symbol = nullptr;
};

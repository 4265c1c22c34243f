// HUD sprite tasks on our own banks 487 and 211 (every name they are read
// by): the data-bank manager with its job queue, the synchronisation block
// and the life and bullet store, a task tree the sprites live under, and a
// current draw context whose sprite quads a recorder keeps. A frame runs the
// four passes with the job queue run dry after Main, then the delete pass.
// A HUD manager (its own task system, never run) answers the sprites'
// questions; tests place sprites into its slots.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/job_queue/job_que.h"
#include "framework/core/frame_timer.h"
#include "framework/task/task.h"
#include "game/chara/life_bullet/life_bullet.h"
#include "game/chara/player_sync/player_sync.h"
#include "game/sprite/hud/hud_mgr.h"
#include "game/sprite/task/tc_spr.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "tests/engine/data_bank/bank_fixture.h"
#include "tests/graphics/sprite/player/spr_prim_recorder.h"
#include "tests/support/hud_mgr_scope.h"
#include "tests/support/lck_runtime_scope.h"
#include "tools/formats/hud_spr_banks.h"

class HudTaskTest : public BankTest {
protected:
    void SetUp() override {
        BankTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(m_runtime.Ok());
        ASSERT_TRUE(HudSprBanksWrite(m_dir.Path()));
        CJobQue_Create();
        ASSERT_EQ(PlayerSync::Create(), 1);
        ASSERT_EQ(LifeBullet::Create(), 1);
        m_context = new HyDrawContext(256);
        HyDrawContextSetCurrent(m_context);
        m_system = std::make_unique<MlTaskSystem>();
        m_root = new MlTask(m_system.get());
        m_recorder = std::make_unique<SprPrimRecorder>();
        m_hud = std::make_unique<HudMgrScope>();
    }
    void TearDown() override {
        m_hud.reset();
        m_recorder.reset();
        m_system.reset();
        HyDrawContextSetCurrent(nullptr);
        delete m_context;
        LifeBullet::Destroy();
        PlayerSync::Destroy();
        CJobQue_Delete();
        CFrameTimer::Destroy();
        TCSpr::ShowAll();
        THudMgr::SetDrawEnabled(1);
        BankTest::TearDown();
    }

    void Frame() {
        m_system->RunPrepare();
        m_system->RunMain();
        CJobQue::DoAllJobs();
        m_system->RunDraw();
        m_system->RunFinish();
        m_system->DeleteKilled();
    }
    // Every frame step is `step` (the timer paused at it), the speed scale 1.
    static void SetFrameStep(float step) {
        CFrameTimer::SetGameRate();
        CFrameTimer::Pause();
        CFrameTimer::SetPausedStep(step);
    }
    // Frames until the task reaches step 3 (at most 10), then one more so
    // that it has animated once; false if it does not get there.
    template <class Task>
    bool BuildFrames(Task* task) {
        for (int i = 0; i < 10 && task->GetStep() < 3; ++i) Frame();
        if (task->GetStep() < 3) return false;
        Frame();
        return true;
    }
    // Sprite lists drawn by one Draw pass.
    size_t DrawnLists() {
        m_recorder->lists.clear();
        m_system->RunDraw();
        return m_recorder->lists.size();
    }
    // The player's quads are written into the recorder per draw: the first
    // vertex of list n.
    const HyPrimVertex& FirstVertex(size_t n) const { return m_recorder->lists.at(n).batches.at(0).vertices.at(0); }

    LckRuntimeScope m_runtime;
    HyDrawContext* m_context = nullptr;
    std::unique_ptr<MlTaskSystem> m_system;
    MlTask* m_root = nullptr;
    std::unique_ptr<SprPrimRecorder> m_recorder;
    std::unique_ptr<HudMgrScope> m_hud;
};

// The game frame under Xvfb with the sample data set's boss banks 101 to 104
// loaded, the stage's lights installed, the "Game" pass seen from in front
// and a task system for the boss; Frames draws until no shader variant is
// left to build and leaves the last frame open for reading.
#pragma once

#include <gtest/gtest.h>

#include "engine/data_bank/data_bank.h"
#include "engine/job_queue/data_bank_request.h"
#include "engine/job_queue/job_que.h"
#include "engine/view/pass_view_table.h"
#include "framework/task/task.h"
#include "graphics/lib/shader/qv_shader_cache.h"
#include "graphics/objects/camera/hy_camera.h"
#include "tests/engine/game_frame_fixture.h"
#include "tests/engine/render_pass/game_pass_front_view.h"
#include "tests/support/stage_set_up.h"

class BossFrameTest : public GameFrameTest {
protected:
    void SetUp() override {
        GameFrameTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        m_stage.Install();
        for (int32_t bank = 101; bank <= 104; ++bank) ASSERT_EQ(DataBank_RequestLoad("test", bank), 1);
        CJobQue::DoAllJobs();
        for (int32_t bank = 101; bank <= 104; ++bank) ASSERT_TRUE(DataBank_IsReady(bank)) << bank;
        ASSERT_NE(GamePassFrontView(kW, kH), nullptr);
        m_root = new MlTask(&m_system);
    }
    void TearDown() override {
        m_system.KillAll();
        m_system.DeleteKilled();
        m_stage.Remove();
        GameFrameTest::TearDown();
    }
    // Draw passes and game frames until no shader variant is left to build;
    // the last one is read before its end.
    void Frames() {
        for (int i = 0; i < 6; ++i) {
            m_system.RunDraw();
            Frame();
            if ((i >= 1 && qvShaderPendingCount() == 0) || i == 5) return;
            EndFrame();
        }
    }
    // The "Game" pass's camera at the eye looking at the point.
    static void LookAt(const QvVector4& eye, const QvVector4& at) {
        HyCamera* camera = ViewMgr_GetPassCamera(RENDER_PASS_GAME);
        camera->SetPositionXYZ(eye.x, eye.y, eye.z);
        camera->SetTargetXYZ(at.x, at.y, at.z);
    }

    StageSetUp m_stage;
    MlTaskSystem m_system;
    MlTask* m_root = nullptr;
};

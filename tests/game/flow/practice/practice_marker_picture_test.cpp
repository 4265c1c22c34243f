// The practice's marker drawn in the game frame under Xvfb: lesson 0's
// marker (the writer-made quad at item 116 of bank 475) over a grey wall,
// seen head-on by the "Game" pass's camera, read from the back buffer before
// the swap at two lesson times 15 frames apart (the pulse at its top and at
// its bottom).
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/data_bank/data_bank.h"
#include "engine/job_queue/data_bank_request.h"
#include "engine/job_queue/job_que.h"
#include "engine/render_pass/render_pass_mgr.h"
#include "framework/core/frame_timer.h"
#include "game/flow/practice/practice_lessons.h"
#include "game/flow/practice/practice_target.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "game/stage/scene/scene_table.h"
#include "graphics/lib/shader/qv_shader_cache.h"
#include "graphics/objects/camera/hy_camera.h"
#include "tests/engine/game_frame_fixture.h"
#include "tests/engine/render_pass/game_pass_front_view.h"
#include "tests/game/flow/practice/practice_fixture.h"

namespace {

constexpr int32_t kMarkerBank = 475;

class PracticeMarkerPicture : public GameFrameTest {
protected:
    void SetUp() override {
        GameFrameTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_EQ(DataBank_RequestLoad("test", kMarkerBank), 1);
        CJobQue::DoAllJobs();
        ASSERT_TRUE(DataBank_IsReady(kMarkerBank));
        CFrameTimer::Pause();
        CFrameTimer::SetPausedStep(1.0f);
        CFrameTimer::SetSpeedScale(1.0f);
        // The marker's gimmick standing in the manager's registry.
        m_gimRoot = new MlTask(&m_gimSystem);
        if (GimMgrGet() == nullptr) {
            ASSERT_NE(GimMgrCreate(m_gimRoot), nullptr);
        }
        for (int32_t i = 0; i < 14; ++i) CGimmickMgr::Register(new PracticeGimmick(m_gimRoot, i));
        ASSERT_NE(GimMgrGetAt(PracticeMarkerOf(0).gimmickIndex), nullptr);
        // The camera 40 units in front of lesson 0's marker.
        HyCamera* camera = GamePassFrontView(kW, kH);
        ASSERT_NE(camera, nullptr);
        const float* at = PracticeMarkerOf(0).position;
        camera->SetPositionXYZ(at[0], at[1], at[2] + 40.0f);
        camera->SetTargetXYZ(at[0], at[1], at[2]);
        m_target = new TPracticeTarget(new MlTask(&m_system));
    }
    void TearDown() override {
        m_system.KillAll();
        m_system.DeleteKilled();
        m_gimSystem.KillAll();
        m_gimSystem.DeleteKilled();
        CFrameTimer::Resume();
        GameFrameTest::TearDown();
    }
    // Frames with the marker queued until no shader variant is left to
    // build; the centre pixel of the last one, read before its end.
    uint32_t CentreAfterFrames() {
        uint32_t centre = 0;
        for (int i = 0; i < 6; ++i) {
            GameQuad(0.0f, 0.0f, float(kW), float(kH), 0xFF808080u, -60.0f);
            m_target->Draw();
            Frame();
            centre = GlGraphics::Pixel(kW / 2, kH / 2);
            if ((i >= 1 && qvShaderPendingCount() == 0) || i == 5) break;
            EndFrame();
        }
        return centre;
    }
    static int Brightness(uint32_t pixel) {
        return int((pixel >> 16) & 0xFFu) + int((pixel >> 8) & 0xFFu) + int(pixel & 0xFFu);
    }

    MlTaskSystem m_system, m_gimSystem;
    MlTask* m_gimRoot = nullptr;
    TPracticeTarget* m_target = nullptr;
};

TEST_F(PracticeMarkerPicture, TheCurrentLessonsMarkerPulses) {
    m_target->Main();  // set-up: the markers fetched
    const uint32_t wall = CentreAfterFrames();
    EndFrame();
    SetSceneResultArg(1);  // the mission starts
    m_target->Main();
    m_target->Main();
    ASSERT_EQ(m_target->GetState(), TPracticeTarget::kLessons);
    ASSERT_EQ(m_target->GetCurrentLesson(), 0);
    ASSERT_NE(m_target->GetInstruction(), nullptr);
    // The pulse at its top (a whole period in) and 15 frames later at its
    // bottom.
    while (m_target->GetLessonTimer() < 30.0f - 0.5f) m_target->Main();
    const float top = m_target->GetLessonTimer();
    const uint32_t bright = CentreAfterFrames();
    EndFrame();
    for (int i = 0; i < 15; ++i) m_target->Main();
    EXPECT_FLOAT_EQ(m_target->GetLessonTimer(), top + 15.0f);
    const uint32_t dark = CentreAfterFrames();
    EndFrame();
    std::printf("marker: wall %06x, top %06x (%.2f), bottom %06x (%.2f)\n", wall & 0xFFFFFFu, bright & 0xFFFFFFu,
                TPracticeTarget::MarkerAlpha(top), dark & 0xFFFFFFu, TPracticeTarget::MarkerAlpha(top + 15.0f));
    EXPECT_NE(bright, wall) << "the marker is drawn";
    EXPECT_NE(Brightness(bright), Brightness(dark)) << "15 frames apart the pulse changes the marker's brightness";
}

}  // namespace

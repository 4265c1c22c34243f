// Slot 0's follow view under Xvfb over two sample characters drawn in the
// "Game" pass: the rival stands near the screen centre and the own
// character's shoulder at the side the view is shifted away from.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/view/pass_view_table.h"
#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/fighter/csd/csd_table.h"
#include "game/fighter/types/zp_skeleton.h"
#include "game/fighter/zp/zp.h"
#include "game/stage/camera/camera_task.h"
#include "game/stage/camera/duel_views.h"
#include "game/stage/scene_fx/scene_effect_ctrl.h"
#include "graphics/lib/shader/qv_shader_cache.h"
#include "graphics/objects/camera/hy_camera.h"
#include "graphics/objects/system/hy_system.h"
#include "tests/engine/game_frame_fixture.h"
#include "tests/engine/render_pass/game_pass_front_view.h"
#include "tests/support/sample_chara_banks.h"
#include "tests/support/stage_set_up.h"

namespace {

uint32_t Channel(uint32_t rgba, int shift) { return (rgba >> shift) & 0xFF; }
// The sample body's blue.
bool BodyColoured(uint32_t p) { return Channel(p, 8) > Channel(p, 24) + 60; }

class FollowViewPicture : public GameFrameTest {
protected:
    void SetUp() override {
        GameFrameTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        m_stage.Install();
        m_stage.Get()->sceneEffect = &m_sceneEffect;
        // A grey background for the far rival, which draws dark (the root
        // task clears to black).
        const float grey[3] = {0.5f, 0.5f, 0.5f};
        HySetClearColor(grey);
        CsdLoad();
        ASSERT_NE(CsdGetRecord(0), nullptr);
        ASSERT_NE(CCharaMgr::Create(new MlTask(&m_charaSystem)), nullptr);
        SampleCharaTypeData(0, true);
        ASSERT_TRUE(CCharaMgr::IsDataReady());
        ASSERT_NE(GamePassFrontView(kW, kH), nullptr);  // the light
    }
    void TearDown() override {
        CCharaMgr::DataRelease();
        m_cameraSystem.KillAll();
        m_cameraSystem.DeleteKilled();
        m_charaSystem.KillAll();
        m_charaSystem.DeleteKilled();
        CJobQue::DoAllJobs();
        m_stage.Remove();
        GameFrameTest::TearDown();
    }
    // Slot 0's character at the origin and slot 1's 60 away along -z, both
    // facing +z.
    void Place() {
        CCharaMgr::EntryChara({0, 0, 0, 0, 1, 0, 0});
        CCharaMgr::EntryChara({0, 0, 1, 1, 2, 0, 0});
        m_own = CCharaMgr::GetPlayerChara(0);
        m_rival = CCharaMgr::GetPlayerChara(1);
        ASSERT_NE(m_own, nullptr);
        ASSERT_NE(m_rival, nullptr);
        // No action state for either: the bodies keep their rest pose and
        // places (the base states would play motions and run to a base).
        m_rival->SetRequestNumbers(0, 0);
        m_rival->Reset({0, 0, 0, 0, 0});
        m_rival->SetLocalPosition({0, 0, -60, 1});
        m_rival->SetKeepOnBase(0);  // waits where placed, away from its base point
    }
    // The own character on the cover side, at the origin; its motion-request
    // word 1 (0 holds the cameras).
    void Cover(int32_t side) {
        m_own->SetRequestNumbers(0, 0);
        m_own->Reset({0, 0, side, 0, 0});
        m_own->SetLocalPosition({0, 0, 0, 1});
        m_own->SetMotionRequest(1);
    }
    // At least n frames, more while shader variants are still being built;
    // the last is left open for reading.
    void Frames(int n) {
        for (int i = 0;; ++i) {
            for (MlTaskSystem* s : {&m_charaSystem, &m_cameraSystem}) {
                s->RunPrepare();
                s->RunMain();
            }
            m_charaSystem.RunDraw();
            for (MlTaskSystem* s : {&m_charaSystem, &m_cameraSystem}) {
                s->RunFinish();
                s->DeleteKilled();
            }
            Frame();
            if (i + 1 >= n && (qvShaderPendingCount() == 0 || i >= n + 8)) return;
            EndFrame();
        }
    }
    static void PixelOf(const QvVector4& p, int* x, int* y) { GamePassPixelOf(p, kH, x, y); }

    StageSetUp m_stage;
    MlTaskSystem m_effectTasks;  // holds the post-effect control's parent
    TSceneEffectCtrl m_sceneEffect{new MlTask(&m_effectTasks)};
    MlTaskSystem m_charaSystem, m_cameraSystem;
    CZp* m_own = nullptr;
    CZp* m_rival = nullptr;
};

TEST_F(FollowViewPicture, RivalNearTheCentreOwnShoulderAtItsOffset) {
    Place();
    TCamera* camera = TCamera::Create(new MlTask(&m_cameraSystem), 0);
    m_stage.Get()->cameras[0] = camera;
    camera->SetStartFlag();
    ASSERT_EQ(camera->GetGameCamera(), ViewMgr_GetPassCamera(RENDER_PASS_GAME));
    int shoulderX[2] = {};
    for (int32_t side : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "cover side " << side);
        Cover(side);
        camera->SetFlags(~0u, CAM_FLAG_SNAP);  // land on the goals at once
        camera->RequestState(1, 0, 0);
        Frames(4);
        ASSERT_NE(dynamic_cast<TCamStateFollow*>(camera->GetMainState()), nullptr);

        QvVector4 head, arm;
        m_rival->GetBonePosition(&head, ZpSkeleton::kHead);
        int x = 0, y = 0;
        PixelOf(head, &x, &y);
        EXPECT_LT(std::abs(x - kW / 2), kW / 16) << x;
        EXPECT_LT(std::abs(y - kH / 2), kH / 8) << y;
        // Drawn over the background beside it.
        EXPECT_NE(GlGraphics::Pixel(x, y), GlGraphics::Pixel(x + kW / 10, y)) << std::hex << GlGraphics::Pixel(x, y);
        // The own upper arm nearer the eye, on the side away from the shift.
        m_own->GetBonePosition(&arm, side == 0 ? ZpSkeleton::kLeftUpperArm : ZpSkeleton::kRightUpperArm);
        PixelOf(arm, &x, &y);
        EXPECT_TRUE(x >= 0 && x < kW && y >= 0 && y < kH) << x << ", " << y;
        EXPECT_TRUE(BodyColoured(GlGraphics::Pixel(x, y))) << std::hex << GlGraphics::Pixel(x, y);
        EXPECT_GT(std::abs(x - kW / 2), kW / 4) << "the shift of 6 puts it well to the side: " << x;
        shoulderX[side] = x;
        EndFrame();
        camera->RequestState(0, 0, 0);
    }
    // Mirrored sides of the screen.
    EXPECT_TRUE((shoulderX[0] - kW / 2) * (shoulderX[1] - kW / 2) < 0) << shoulderX[0] << " " << shoulderX[1];
}

}  // namespace

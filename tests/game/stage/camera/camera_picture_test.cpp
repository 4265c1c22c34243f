// Under Xvfb, through the game's frame, read back before the frame ends: the
// win shot of camera slot 0 played from bank 161 on a character's body part
// frames the quad standing there, and a zoom view narrowed onto the quad
// fills the screen with it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/data_bank/data_bank.h"
#include "engine/job_queue/data_bank_request.h"
#include "engine/job_queue/job_que.h"
#include "engine/view/mode_stack.h"
#include "engine/view/pass_view_table.h"
#include "framework/task/task.h"
#include "game/chara/model_obj/model_obj.h"
#include "game/flow/game_data/game_data.h"
#include "game/stage/camera/camera_task.h"
#include "tests/support/zoom_ctrl_scope.h"
#include "tests/engine/game_frame_fixture.h"
#include "tests/engine/render_pass/game_pass_front_view.h"
#include "tests/support/bare_chara.h"
#include "tests/support/stage_set_up.h"
#include "tools/formats/bank_writer.h"
#include "tools/formats/quad_model.h"
#include "tools/formats/sample_banks.h"
#include "tools/formats/sample_camera_motions.h"

namespace {

int ChannelOf(uint32_t rgba, int shift) { return int((rgba >> shift) & 0xFF); }

class CameraPicture : public GameFrameTest {
protected:
    void SetUp() override {
        GameFrameTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        m_stage.Install();
        ASSERT_NE(GamePassFrontView(kW, kH), nullptr);
        // Bank 161: the sample quad drawn in the opaque pass (object 0) and
        // the sample camera motions at their items.
        const float* c = SAMPLE_COMMON_QUAD_COLOUR;
        ModelDesc quad = QuadModel(1.0f, c[0], c[1], c[2]);
        quad.flags = 1;
        BankWriter w;
        ASSERT_EQ(w.AddModel(0, quad), 1);
        for (int32_t item : SampleCameraMotionItems()) {
            while (w.ItemCount() < item) w.AddEmpty(0);
            w.AddRaw(0, "HCAM", SampleCameraMotion());
        }
        ASSERT_TRUE(w.WriteFile(m_dir.File("fs/test/" + std::string(DataBank_GetName(SAMPLE_BANK_COMMON)) + ".bnk")));
        ASSERT_EQ(DataBank_RequestLoad("test", SAMPLE_BANK_COMMON), 1);
        for (int frame = 0; !DataBank_IsReady(SAMPLE_BANK_COMMON); ++frame) {
            ASSERT_LT(frame, 100);
            Frame();
            EndFrame();
        }
        ModeStack_Reset(ModeStack_Get());
        m_quad.SetModel(SAMPLE_BANK_COMMON, 0);
        ASSERT_NE(m_quad.GetObject(), nullptr);
        m_camera = TCamera::Create(new MlTask(&m_system), 0);
        m_camera->SetStartFlag();
    }
    void TearDown() override {
        m_system.KillAll();
        m_system.DeleteKilled();
        // The quad and its bank while the object manager lives.
        m_quad.ReleaseModel();
        DataBank_RequestRelease("test", SAMPLE_BANK_COMMON);
        CJobQue::DoAllJobs();
        m_stage.Remove();
        ModeStack_Reset(ModeStack_Get());
        GameFrameTest::TearDown();
    }
    // One game frame with the camera task's passes and the quad drawn at the
    // origin; the pixel at window point (x, y), y down, before the frame ends.
    uint32_t FrameAt(int x, int y) {
        m_system.RunPrepare();
        m_system.RunMain();
        m_system.RunFinish();
        m_system.DeleteKilled();
        EXPECT_NE(RenderPassMgr_SetCurrent(RENDER_PASS_GAME), nullptr);
        LightEnv_ApplyToPass(RENDER_PASS_GAME, 0, 0.0f, 0.0f, 0.0f);
        m_quad.Draw();
        Frame();
        const uint32_t pixel = GlGraphics::Pixel(x, kH - 1 - y);
        EndFrame();
        return pixel;
    }
    // The quad's blue well over its red and over the background's blue.
    static bool IsQuad(uint32_t pixel, uint32_t background) {
        return ChannelOf(pixel, 8) > ChannelOf(pixel, 24) + 50 && ChannelOf(pixel, 8) > ChannelOf(background, 8) + 100;
    }

    StageSetUp m_stage;
    MlTaskSystem m_system;
    CModelObj m_quad;
    TCamera* m_camera = nullptr;
};

TEST_F(CameraPicture, TheWinShotFramesTheWinnersBodyPart) {
    BareChara chara;  // player 0 at the origin
    chara->SetMotionRequest(1);
    const uint32_t away = FrameAt(kW / 2, kH / 2);  // the camera starts out of sight
    m_camera->RequestState(6, 0, 0);
    uint32_t shot = 0;
    for (int i = 0; i < 12; ++i) shot = FrameAt(kW / 2, kH / 2);
    EXPECT_TRUE(IsQuad(shot, away)) << std::hex << shot << " " << away;
    EXPECT_EQ(m_camera->GetGameCamera()->GetFovy(), SAMPLE_CAMERA_MOTION_FOV);
    m_system.KillAll();
    m_system.DeleteKilled();
}

TEST_F(CameraPicture, AZoomViewNarrowedOntoTheTargetFillsTheScreenWithIt) {
    HyCamera* game = m_camera->GetGameCamera();
    GameAimRecord* aim = GameDataGetAimRecord(0);
    ASSERT_NE(aim, nullptr);
    aim->x = kW / 2;
    aim->y = kH / 2;
    FrameAt(0, 0);  // started
    game->SetPositionXYZ(0, 0, 40);
    game->SetTargetXYZ(0, 0, 0);
    m_camera->Finish();
    const uint32_t centre = FrameAt(kW / 2, kH / 2);
    const uint32_t aside = FrameAt(kW / 2 + 150, kH / 2 + 100);
    EXPECT_TRUE(IsQuad(centre, aside)) << std::hex << centre << " " << aside;
    ZoomCtrlScope zoom;
    zoom.SetTarget(0, 2, 0, {0, 0, 0, 1.0f});
    m_camera->RequestState(2, 0, 0);
    uint32_t zoomed = 0;
    for (int i = 0; i < 6; ++i) zoomed = FrameAt(kW / 2 + 150, kH / 2 + 100);
    EXPECT_EQ(game->GetFovy(), 455);
    EXPECT_TRUE(IsQuad(zoomed, aside)) << std::hex << zoomed << " " << aside;
}

}  // namespace

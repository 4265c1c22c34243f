// Text models and the screen shatter in the game frame under Xvfb, on the
// sample banks and the game-play set-up's lights: a text shows in its colour
// each frame until hidden, and the shatter queues nothing in the frame it
// starts, then shows its model, textured with the copied frame, in pass 14,
// falling with its motion.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>


#include "engine/data_bank/data_bank.h"
#include "engine/job_queue/data_bank_request.h"
#include "engine/job_queue/job_que.h"
#include "engine/light_fog/light_mgr.h"
#include "engine/render_pass/render_pass_mgr.h"
#include "engine/view/pass_view_table.h"
#include "framework/task/task.h"
#include "game/stage/screen_shatter/screen_shatter.h"
#include "game/stage/string_model/string_model.h"
#include "graphics/lib/gl/qv_gl_entry.h"
#include "graphics/lib/shader/qv_shader_cache.h"
#include "graphics/objects/camera/hy_camera.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/object/hy_object.h"
#include "graphics/objects/render_attr/hy_render_attr.h"
#include "graphics/objects/shader/hy_std_shader.h"
#include "graphics/objects/texture/hy_texture.h"
#include "tests/engine/game_frame_fixture.h"
#include "tests/graphics/objects/model/std_shader_picture.h"
#include "tests/support/stage_set_up.h"
#include "tools/formats/sample_banks.h"

namespace {

class DressingPicture : public GameFrameTest {
protected:
    void SetUp() override {
        GameFrameTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        if (qvgl::glCreateProgramObjectARB == nullptr) GTEST_SKIP() << "no GLSL program objects";
        StartStdShaderFromSources();
        m_shader = true;
        for (int32_t bank : {SAMPLE_BANK_COMMON, SAMPLE_BANK_SERIF3D}) {
            ASSERT_EQ(DataBank_RequestLoad("test", bank), 1);
            CJobQue::DoAllJobs();
            ASSERT_TRUE(DataBank_IsReady(bank)) << bank;
        }
        m_stage = std::make_unique<StageSetUp>();  // the text's light set reaches its pass through it
        m_stage->Install();
        ASSERT_EQ(LightMgr_CreateLights(3, 1, 0), 1);
        ASSERT_EQ(LightMgr_SetAmbient(3, 0.5f, 0.5f, 0.5f), 1);
        ASSERT_EQ(LightMgr_SetParallel(3, 1, 0.8f, 0.8f, 0.8f, -0.5f, -0.5f, -0.7f), 1);
        LightMgr_EnableLight(3, 0);
        LightMgr_EnableLight(3, 1);
        m_root = new MlTask(&m_system);
    }
    void TearDown() override {
        m_system.KillAll();
        m_system.DeleteKilled();
        m_stage.reset();
        if (m_shader) {
            HyStdShader_Shutdown();
            HyStdShader_Release();
            HySetShaderBuildDeferred(nullptr);
        }
        GameFrameTest::TearDown();
    }
    void TaskFrame() {
        m_system.RunPrepare();
        m_system.RunMain();
        m_system.RunDraw();
        m_system.RunFinish();
        m_system.DeleteKilled();
        Frame();
    }
    static void LookFrom(int32_t pass, float x, float y, float z, float tx, float ty, float tz) {
        HyCamera* camera = ViewMgr_GetPassCamera(pass);
        ASSERT_NE(camera, nullptr);
        camera->SetPositionXYZ(x, y, z);
        camera->SetTargetXYZ(tx, ty, tz);
        camera->SetUpVectorXYZ(0.0f, 1.0f, 0.0f);
        camera->SetAspect(float(kW) / float(kH));
        ASSERT_EQ(ViewMgr_BindPass(RenderPassMgr_Get(pass), pass), 1);
    }
    // A task frame over a blue game pass far behind everything; answers the
    // window pixel at (x, y) (from the bottom left), read before the frame end.
    uint32_t ShownFrame(int x = kW / 2, int y = kH / 2) {
        GameQuad(0.0f, 0.0f, float(kW), float(kH), kBlue, -1000.0f);
        TaskFrame();
        const uint32_t pixel = GlGraphics::Pixel(x, y);
        EndFrame();
        return pixel;
    }
    static constexpr uint32_t kBlue = 0xFF0000FFu;       // as the quad takes it
    static constexpr uint32_t kBlueShown = 0x0000FFFFu;  // as read back
    static int Channel(uint32_t rgba, int i) { return int((rgba >> (24 - 8 * i)) & 0xFF); }
    static bool Near(uint32_t rgba, const float* colour, int tolerance) {
        for (int i = 0; i < 3; ++i) {
            if (std::abs(Channel(rgba, i) - int(colour[i] * 255.0f + 0.5f)) > tolerance) return false;
        }
        return true;
    }

    std::unique_ptr<StageSetUp> m_stage;
    MlTaskSystem m_system;
    MlTask* m_root = nullptr;
    bool m_shader = false;
};

TEST_F(DressingPicture, ATextDrawsEveryFrameUntilHiddenAndAgainWhenShown) {
    auto* text = new CStringModel(m_root, {{0, 0, 0, 1}, 3.0f, 0});
    LookFrom(RENDER_PASS_GAME, 0.0f, 0.0f, 300.0f, 0.0f, 0.0f, 0.0f);
    for (int i = 0; i < 5; ++i) {  // the load task, then the display
        TaskFrame();
        EndFrame();
    }
    // Text 0's quad, lit by the set-up's light set 3, over the middle; the
    // game pass around it.
    const uint32_t middle = ShownFrame();
    EXPECT_GT(Channel(middle, 0), 2 * Channel(middle, 1)) << std::hex << middle << ": text 0 is red";
    EXPECT_GT(Channel(middle, 0), 2 * Channel(middle, 2)) << std::hex << middle;
    EXPECT_EQ(ShownFrame(20, 20), kBlueShown);
    ASSERT_EQ(text->GetState(), CStringModel::STATE_RUNNING);
    ASSERT_EQ(text->GetDisplayTask()->GetState(), TStringModelDisp::STATE_READY);
    int32_t draws = text->GetDisplayTask()->GetDraws();
    EXPECT_GT(draws, 0);
    // Seen from the side, the text has turned to face the camera.
    LookFrom(RENDER_PASS_GAME, 300.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    GameQuad(0.0f, 0.0f, float(kW), float(kH), kBlue, -1000.0f);
    TaskFrame();
    EXPECT_EQ(text->GetDisplayTask()->GetDraws(), draws + 1);
    EXPECT_EQ(RenderPassMgr_Get(RENDER_PASS_GAME)->CurrentAttr()->priority, TStringModelDisp::kPriority);
    const uint32_t side = GlGraphics::Pixel(kW / 2, kH / 2);
    EndFrame();
    EXPECT_GT(Channel(side, 0), 2 * Channel(side, 2)) << std::hex << side << ": the text faces the side camera";

    // Hidden: no draw from the next frame on; shown: drawn again, no reload.
    draws = text->GetDisplayTask()->GetDraws();
    text->Hide();
    EXPECT_EQ(ShownFrame(), kBlueShown) << "hidden";
    EXPECT_EQ(text->GetDisplayTask()->GetDraws(), draws);
    text->Show();
    EXPECT_NE(ShownFrame(), kBlueShown) << "shown again";
    EXPECT_EQ(text->GetDisplayTask()->GetDraws(), draws + 1);
    EXPECT_EQ(text->GetLoadTask()->GetRequests(), 0);
}

TEST_F(DressingPicture, TheShatterDrawsItsModelInPassFourteenFromItsSecondFrameTexturedWithTheCopy) {
    TScreenShatter* shatter = TScreenShatter::Create(m_root);
    ASSERT_NE(shatter, nullptr);
    HyObject* object = shatter->GetObject();
    ASSERT_NE(object, nullptr);
    ASSERT_NE(object->GetTexList(), nullptr);
    const HyTexSurface* copy = RenderPassMgr_GetCopyTexture(TScreenShatter::kCopyHolder);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(object->GetTexList()->GetUnit(0), copy->GetUnit()) << "textured with the copied frame";
    EXPECT_EQ(object->GetEndFrameOfMotion(), SAMPLE_SHATTER_END_FRAME);
    HyDrawContext* pass = RenderPassMgr_Get(TScreenShatter::kPass);
    ASSERT_NE(pass, nullptr);

    m_system.RunPrepare();
    m_system.RunMain();
    m_system.RunDraw();
    EXPECT_EQ(shatter->GetState(), 1);
    EXPECT_EQ(pass->PacketCount(), 0) << "nothing drawn in the frame it starts";
    m_system.RunFinish();
    Frame();  // the copy is made after the sprite pass
    EndFrame();
    m_system.RunPrepare();
    m_system.RunMain();
    m_system.RunDraw();
    EXPECT_EQ(shatter->GetState(), 2);
    EXPECT_EQ(shatter->GetFrame(), 0.0f) << "the animation starts in the next Main";
    EXPECT_GT(pass->PacketCount(), 0) << "the shatter model";
    m_system.RunFinish();
    GameQuad(0.0f, 0.0f, float(kW), float(kH), kBlue, -1000.0f);
    Frame();
    // The sample model (its own colour whatever the lights) covers the
    // middle and its upper part; the game pass shows beside it.
    const uint32_t middle = GlGraphics::Pixel(kW / 2, kH / 2);
    const uint32_t upper = GlGraphics::Pixel(kW / 2, kH - 60);
    const uint32_t beside = GlGraphics::Pixel(20, kH / 2);
    EndFrame();
    EXPECT_TRUE(Near(middle, SAMPLE_SHATTER_COLOUR, 8)) << std::hex << middle;
    EXPECT_TRUE(Near(upper, SAMPLE_SHATTER_COLOUR, 8)) << std::hex << upper;
    EXPECT_EQ(beside, kBlueShown);

    int frames = 0;
    uint32_t upperLater = 0;
    bool killed = false;
    while (!killed && frames < 60) {
        ++frames;
        GameQuad(0.0f, 0.0f, float(kW), float(kH), kBlue, -1000.0f);
        m_system.RunPrepare();
        m_system.RunMain();
        killed = shatter->IsKilled();
        m_system.RunDraw();
        m_system.RunFinish();
        Frame();
        if (frames == 15) upperLater = GlGraphics::Pixel(kW / 2, kH - 60);
        EndFrame();
    }
    EXPECT_EQ(frames, 30) << "it ends itself at the end of its motion";
    EXPECT_EQ(upperLater, kBlueShown) << "halfway through its motion the model has fallen below";
}

}  // namespace

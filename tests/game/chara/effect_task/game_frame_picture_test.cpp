// Model objects and effect tasks through the game's frame under Xvfb, read
// back from GL_BACK before any swap: the sample bank's quad drawn by a model
// object in the "Game" pass plainly and at opacity 0.5, and the sample
// effect's leaves drawn by an effect task at its stored matrix until the
// task is killed or the mode stack stops it.
#include <gtest/gtest.h>

#include <memory>

#include "engine/data_bank/data_bank.h"
#include "engine/effect_scene/avp_scene.h"
#include "engine/effect_scene/obj_cache.h"
#include "engine/job_queue/data_bank_request.h"
#include "engine/view/mode_stack.h"
#include "engine/view/pass_view_table.h"
#include "game/chara/effect_task/draw_task.h"
#include "game/chara/model_obj/model_obj.h"
#include "framework/task/task.h"
#include "graphics/objects/render_attr/hy_render_attr.h"
#include "tests/engine/game_frame_fixture.h"
#include "tests/engine/render_pass/game_pass_front_view.h"
#include "tests/support/stage_set_up.h"
#include "tools/formats/bank_writer.h"
#include "tools/formats/quad_model.h"
#include "tools/formats/sample_banks.h"

namespace {

int PictureChannel(uint32_t rgba, int shift) { return int((rgba >> shift) & 0xFF); }

class GameFramePicture : public GameFrameTest {
protected:
    void SetUp() override {
        GameFrameTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        m_stage.Install();
        m_camera = GamePassFrontView(kW, kH);
        ASSERT_NE(m_camera, nullptr);
        PrepareBank();
        ASSERT_EQ(DataBank_RequestLoad("test", SAMPLE_BANK_COMMON), 1);
        for (int frame = 0; !DataBank_IsReady(SAMPLE_BANK_COMMON); ++frame) {
            ASSERT_LT(frame, 100);
            Frame();
            EndFrame();
        }
        ModeStack_Reset(ModeStack_Get());
    }
    void TearDown() override {
        m_system.reset();
        m_stage.Remove();
        ModeStack_Reset(ModeStack_Get());
        GameFrameTest::TearDown();
    }
    virtual void PrepareBank() {}
    // Window pixel (y up) of a world point through the pass camera.
    void PixelOf(float x, float y, int* px, int* py) {
        float sx = 0.0f, sy = 0.0f;
        const QvVector point{x, y, 0.0f};
        EXPECT_EQ(m_camera->ProjectPoint(&point, &sx, &sy, ViewMgr_GetPassScreen(RENDER_PASS_GAME)),
                  1);
        *px = int(sx);
        *py = kH - 1 - int(sy);
    }
    uint32_t PixelAt(float x, float y) {
        int px = 0, py = 0;
        PixelOf(x, y, &px, &py);
        return GlGraphics::Pixel(px, py);
    }
    // One game frame with the task passes and `draw` in the "Game" pass; the
    // pixel at (x, y) before the frame ends.
    template <typename Draw>
    uint32_t FrameAt(float x, float y, Draw draw) {
        EXPECT_NE(RenderPassMgr_SetCurrent(RENDER_PASS_GAME), nullptr);
        LightEnv_ApplyToPass(RENDER_PASS_GAME, 0, 0.0f, 0.0f, 0.0f);
        draw();
        if (m_system) {
            m_system->RunPrepare();
            m_system->RunMain();
            m_system->RunDraw();
            m_system->RunFinish();
            m_system->DeleteKilled();
        }
        Frame();
        const uint32_t pixel = PixelAt(x, y);
        m_otherPixel = PixelAt(m_other.x, m_other.y);
        EndFrame();
        return pixel;
    }

    StageSetUp m_stage;
    HyCamera* m_camera = nullptr;
    // A second point each frame reads, and its pixel in the last frame.
    struct {
        float x, y;
    } m_other = {0.0f, 0.0f};
    uint32_t m_otherPixel = 0;
    std::unique_ptr<MlTaskSystem> m_system;
};

// The sample bank's quad has no pass flag: the queue draws it only
// translucent. Here bank 161 holds the same quad drawn in the opaque pass and
// blended by its alpha.
class ModelObjPicture : public GameFramePicture {
protected:
    void PrepareBank() override {
        const float* c = SAMPLE_COMMON_QUAD_COLOUR;
        ModelDesc quad = QuadModel(1.0f, c[0], c[1], c[2]);
        quad.flags = 1;                           // drawn in the opaque pass
        quad.materials[0].blend.flags = 0x11;     // blending and depth test on
        quad.materials[0].blend.srcRgb = 0x0302;  // GL_SRC_ALPHA
        quad.materials[0].blend.dstRgb = 0x0303;  // GL_ONE_MINUS_SRC_ALPHA
        BankWriter w;
        ASSERT_EQ(w.AddModel(0, quad), 1);
        ASSERT_TRUE(w.WriteFile(
            m_dir.File("fs/test/" + std::string(DataBank_GetName(SAMPLE_BANK_COMMON)) + ".bnk")));
    }
};

TEST_F(ModelObjPicture, AModelObjectDrawsPlainlyAndAtHalfOpacity) {
    CModelObj obj;
    obj.SetModel(SAMPLE_BANK_COMMON, 0);
    ASSERT_NE(obj.GetObject(), nullptr);
    QvMatrix at = kQvMtxIdentity;
    at.m[0] = at.m[5] = at.m[10] = 0.5f;
    at.m[12] = 1.0f;  // the quad over x in [0.5, 1.5]
    obj.SetMatrix(at);
    m_other = {-1.0f, 0.0f};  // nothing there
    // The first draws build the shader variants they need.
    for (int i = 0; i < 6; ++i) FrameAt(1.0f, 0.0f, [&] { obj.Draw(); });
    for (int i = 0; i < 6; ++i) FrameAt(1.0f, 0.0f, [&] { obj.DrawTranslucent(0.5f); });

    const uint32_t plain = FrameAt(1.0f, 0.0f, [&] { obj.Draw(); });
    const uint32_t background = m_otherPixel;
    EXPECT_GT(PictureChannel(plain, 8), PictureChannel(background, 8) + 100) << std::hex << plain;
    EXPECT_GT(PictureChannel(plain, 8), PictureChannel(plain, 24));  // the quad's blue over its red

    HyDrawContext* game = RenderPassMgr_Get(RENDER_PASS_GAME);
    const uint32_t half = FrameAt(1.0f, 0.0f, [&] {
        const HyRenderAttr before = *game->CurrentAttr();
        obj.DrawTranslucent(0.5f);
        // The bracket is closed again after the draw.
        EXPECT_EQ(game->CurrentAttr()->flags, before.flags);
        EXPECT_EQ(game->CurrentAttr()->depthWriteOffOpaque,
                  before.depthWriteOffOpaque != 0 ? 1 : 0);
        EXPECT_EQ(game->CurrentAttr()->depthWriteOffTranslucent, before.depthWriteOffTranslucent);
    });
    // Blended halfway into the background.
    for (int shift : {24, 16, 8}) {
        const int expected = (PictureChannel(plain, shift) + PictureChannel(background, shift)) / 2;
        EXPECT_NEAR(PictureChannel(half, shift), expected, 3) << std::hex << half;
    }

    obj.SetVisible(0);
    EXPECT_EQ(FrameAt(1.0f, 0.0f, [&] { obj.Draw(); }), m_otherPixel);
}

TEST_F(GameFramePicture, AnEffectTaskDrawsItsLeavesAtItsMatrixUntilKilled) {
    ObjCache_Acquire(SAMPLE_BANK_COMMON, SAMPLE_EFFECT_DATA_ITEM, SAMPLE_EFFECT_RESOURCE_ITEM);
    CAvpDiamante* scene = ObjCache_Find(SAMPLE_BANK_COMMON, SAMPLE_EFFECT_DATA_ITEM);
    ASSERT_NE(scene, nullptr);
    m_system = std::make_unique<MlTaskSystem>();
    MlTask* root = new MlTask(m_system.get());
    QvMatrix at = kQvMtxIdentity;
    at.m[12] = -1.5f;
    TDrawTask* task = TDrawTask::CreateLinked(root, scene->GetDataSet(), 0, at);
    ASSERT_NE(task, nullptr);
    // A second task at (1.5, 0.9) keeps the pass drawing.
    at.m[12] = 1.5f;
    at.m[13] = 0.9f;
    TDrawTask* other = TDrawTask::CreateLinked(root, scene->GetDataSet(), 0, at);
    ASSERT_NE(other, nullptr);
    m_other = {1.5f, -1.0f};  // nothing there

    uint32_t leaves = 0;
    for (int frame = 0; frame < 12; ++frame) leaves = FrameAt(-1.5f, 0.0f, [] {});
    EXPECT_NEAR(PictureChannel(leaves, 24), SAMPLE_EFFECT_COLOUR[0], 3) << std::hex << leaves;
    EXPECT_NEAR(PictureChannel(leaves, 16), SAMPLE_EFFECT_COLOUR[1], 3) << std::hex << leaves;
    EXPECT_NEAR(PictureChannel(leaves, 8), SAMPLE_EFFECT_COLOUR[2], 3) << std::hex << leaves;
    const uint32_t background = m_otherPixel;
    EXPECT_NE(background, leaves);
    EXPECT_EQ(FrameAt(1.5f, 0.9f, [] {}), leaves);

    // While the mode stack is not below 1 no task draws.
    ASSERT_EQ(ModeStack_Push(1), 1);
    EXPECT_NE(FrameAt(-1.5f, 0.0f, [] {}), leaves);
    EXPECT_NE(FrameAt(1.5f, 0.9f, [] {}), leaves);
    ASSERT_EQ(ModeStack_Pop(), 1);
    EXPECT_EQ(FrameAt(-1.5f, 0.0f, [] {}), leaves);

    // Killed before the frame's passes: nothing of it in that frame, while
    // the other task still draws.
    m_other = {1.5f, 0.9f};
    const uint32_t killed = FrameAt(-1.5f, 0.0f, [&] { task->Kill(); });
    EXPECT_EQ(killed, background) << std::hex << killed;
    EXPECT_EQ(m_otherPixel, leaves);
    m_system.reset();
    ObjCache_Release(SAMPLE_BANK_COMMON, SAMPLE_EFFECT_DATA_ITEM);
}

}  // namespace

// The stage background in the game frame under Xvfb, on the sample data's
// stage banks: the warehouse drawn by the model task with a caster's shadow
// on its floor (shadow slot 0, light from above and behind), then the ship's
// deck carried by area matrix 1 as the ship bobs.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include "engine/data_bank/data_bank.h"
#include "engine/job_queue/data_bank_request.h"
#include "engine/job_queue/job_que.h"
#include "engine/light_fog/light_mgr.h"
#include "engine/render_pass/render_pass_mgr.h"
#include "engine/shadow/shadow_mgr.h"
#include "engine/view/pass_view_table.h"
#include "framework/task/task.h"
#include "game/collision/hit_mgr/hit_mgr.h"
#include "game/collision/stage/coll_mgr.h"
#include "game/stage/bg_ctrl/bg_ctrl.h"
#include "game/stage/bg_ctrl/bg_model.h"
#include "game/stage/scene/scene_table.h"
#include "graphics/lib/shader/qv_shader_cache.h"
#include "graphics/objects/camera/hy_camera.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/object/hy_object.h"
#include "game/chara/player_sync/player_sync.h"
#include "graphics/lib/gl/qv_gl_entry.h"
#include "graphics/objects/shader/hy_std_shader.h"
#include "tests/engine/game_frame_fixture.h"
#include "tests/support/shadow_light.h"
#include "tests/graphics/objects/model/std_shader_picture.h"
#include "tests/support/stage_set_up.h"
#include "tools/formats/sample_stage_banks.h"

namespace {


uint32_t StageChannel(uint32_t rgba, int shift) { return (rgba >> shift) & 0xFF; }
uint32_t Brightness(uint32_t rgba) {
    return StageChannel(rgba, 24) + StageChannel(rgba, 16) + StageChannel(rgba, 8);
}
bool DeckColoured(uint32_t rgba) { return StageChannel(rgba, 24) > StageChannel(rgba, 8) + 30; }

// Stands in for a character's shadow caster: the warehouse's upper floor
// (object 101) at a fifth of its size, a slab 40 wide and 200 deep at
// height 40 over x = -80, drawn into shadow pass 1 as the characters draw
// theirs.
class StageCaster : public MlTask {
public:
    explicit StageCaster(MlTask* parent) : MlTask(parent) {}
    void Draw() override {
        HyObject* quad = DataBank_GetObject(475, 101);
        if (quad == nullptr || ShadowMgr_IsCaster(4, 0) == 0) return;
        HyDrawContext* before = HyDrawContextGetCurrent();
        HyDrawContext* pass = RenderPassMgr_SetCurrent(1);
        QvMatrix m = kQvMtxIdentity;
        m.m[0] = m.m[5] = m.m[10] = 0.2f;
        HyRenderAttr* attr = pass->WritableAttr();
        attr->flags |= 0x200000;
        if (pass->PushMatrix() != nullptr) {
            pass->LoadMatrix(m.m);
            quad->Draw();
            pass->PopMatrix();
        }
        attr->flags &= ~0x200000u;
        HyDrawContextSetCurrent(before);
    }
};

class BGPicture : public GameFrameTest {
protected:
    void SetUp() override {
        GameFrameTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        if (qvgl::glCreateProgramObjectARB == nullptr) GTEST_SKIP() << "no GLSL program objects";
        // The standard shader from our sources: its variants receive shadows.
        StartStdShaderFromSources();
        m_shader = true;
        const uint8_t story = 0;
        PlayerSync::WriteStatus(&story, PLAYER_STATUS_PLAY_TYPE, 1, 0);
        m_stage.Install();
        for (int32_t bank : {475, 474}) {
            ASSERT_EQ(DataBank_RequestLoad("test", bank), 1);
            CJobQue::DoAllJobs();
            ASSERT_TRUE(DataBank_IsReady(bank)) << bank;
        }
        HyCamera* camera = ViewMgr_GetPassCamera(RENDER_PASS_GAME);
        ASSERT_NE(camera, nullptr);
        camera->SetPositionXYZ(0.0f, 150.0f, 300.0f);
        camera->SetTargetXYZ(0.0f, 0.0f, 0.0f);
        camera->SetUpVectorXYZ(0.0f, 1.0f, 0.0f);
        camera->SetAspect(float(kW) / float(kH));
        // Light set 3, the stage's: some ambient and a white light from above.
        ASSERT_EQ(LightMgr_CreateLights(3, 1, 0), 1);
        ASSERT_EQ(LightMgr_SetAmbient(3, 0.4f, 0.4f, 0.4f), 1);
        ASSERT_EQ(LightMgr_SetParallel(3, 1, 0.8f, 0.8f, 0.8f, 0.0f, -1.0f, 0.0f), 1);
        LightMgr_EnableLight(3, 0);
        LightMgr_EnableLight(3, 1);
        m_root = new MlTask(&m_system);
        m_control = TBGCtrl::Create(m_root);
    }
    void TearDown() override {
        m_system.KillAll();
        m_system.DeleteKilled();
        EXPECT_EQ(CCollMgr::Count(1), 0) << "the control removes its colliders";
        EXPECT_EQ(CHitMgr::Count(), 0u);
        ShadowMgr_Disable(0);
        m_stage.Remove();
        SceneReset();
        TBGCtrl::s_shipBobTime = 0.0f;
        if (m_shader) {
            HyStdShader_Shutdown();
            HyStdShader_Release();
            HySetShaderBuildDeferred(nullptr);
        }
        GameFrameTest::TearDown();
    }
    // One frame of the tasks and the game frame.
    void TaskFrame() {
        m_system.RunPrepare();
        m_system.RunMain();
        m_system.RunDraw();
        Frame();
    }
    // Frames until no shader variant is left to build; the last is left open.
    void Frames() {
        for (int i = 0; i < 8; ++i) {
            TaskFrame();
            if ((i >= 1 && qvShaderPendingCount() == 0) || i == 7) return;
            EndFrame();
        }
    }
    // Frames until the control has built its stage and the model its parts.
    void Build(int32_t stage) {
        m_control->SetStage(stage);
        for (int i = 0; i < 8 && (m_control->IsReady() == 0 || m_control->GetModel()->GetState() == 0); ++i) {
            TaskFrame();
            EndFrame();
        }
    }
    // The screen's brightness on a grid over the middle of the picture.
    static std::vector<uint32_t> Grid() {
        std::vector<uint32_t> g;
        for (int y = kH / 8; y < kH * 7 / 8; y += 6)
            for (int x = kW / 8; x < kW * 7 / 8; x += 6) g.push_back(Brightness(GlGraphics::Pixel(x, y)));
        return g;
    }
    // The first row from the top of the centre column whose pixel is the deck's.
    static int DeckTop() {
        for (int y = kH - 1; y >= 0; --y)
            if (DeckColoured(GlGraphics::Pixel(kW / 10, y))) return kH - 1 - y;
        return -1;
    }

    StageSetUp m_stage;
    MlTaskSystem m_system;
    MlTask* m_root = nullptr;
    TBGCtrl* m_control = nullptr;
    bool m_shader = false;
};

}  // namespace

TEST_F(BGPicture, TheWarehouseFloorTakesACastersShadow) {
    Build(0);
    ASSERT_EQ(m_control->IsReady(), 1);
    ASSERT_EQ(m_control->GetModel()->GetCount(), 6);
    EXPECT_NE(m_control->GetModel()->GetPart(4), nullptr);
    EXPECT_EQ(CCollMgr::Count(1), 2);  // 372, 375
    EXPECT_EQ(CCollMgr::Count(4), 1);
    EXPECT_EQ(CCollMgr::Count(8), 1);
    EXPECT_EQ(CHitMgr::Count(), 1u);

    Frames();
    const uint32_t floor = GlGraphics::Pixel(kW / 2, kH / 3);
    EXPECT_GT(Brightness(floor), 150u) << std::hex << floor << ": the lit floor";
    const std::vector<uint32_t> plain = Grid();
    EndFrame();

    // Shadow slot 0: a light above and behind the caster, looking down at it.
    const float light[3] = {0.0f, 400.0f, 400.0f}, down[3] = {0.0f, -0.70710678f, -0.70710678f};
    const ShadowParam p = PerspectiveShadowLight(light, down, 10.0f, 2000.0f);
    ASSERT_EQ(ShadowMgr_SetupProjection(0, &p), 1);
    ASSERT_EQ(ShadowMgr_Enable(0), 1);
    new StageCaster(m_root);
    Frames();
    const std::vector<uint32_t> shadowed = Grid();
    EndFrame();
    int darker = 0, lighter = 0;
    for (size_t i = 0; i < plain.size(); ++i) {
        if (shadowed[i] + 60 < plain[i]) ++darker;
        if (shadowed[i] > plain[i] + 60) ++lighter;
    }
    EXPECT_GT(darker, 20) << "the caster's shadow on the floor";
    EXPECT_EQ(lighter, 0);
}

TEST_F(BGPicture, TheShipsDeckFollowsAreaMatrixOne) {
    SetSceneNo(4);  // wave C only: bob -50, period 600
    Build(7);
    ASSERT_EQ(m_control->IsReady(), 1);
    m_control->StartSound();
    TBGCtrl::s_shipBobTime = 0.0f;  // sway at its peak, no bob
    Frames();
    const int level = DeckTop();
    EndFrame();
    ASSERT_GE(level, 0) << "the deck on the screen";

    TBGCtrl::s_shipBobTime = 75.0f;  // a quarter period on: 50 lower, swayed toward the camera
    Frames();
    const int lowered = DeckTop();
    EndFrame();
    EXPECT_NEAR(TBGCtrl::GetMatrix(1)->m[13], -50.0f, 1.0f);
    EXPECT_GT(lowered, level + 3) << "the deck's far edge moves down the screen";
}

// The character's Draw in the game frame under Xvfb, on writer-made banks: a
// red body quad, a larger shadow caster quad and a green second model, the
// character at the origin facing the camera. On an ordinary stage the body
// shows in the "Game" pass and the caster fills shadow pass 1's depth map
// (slot 0 active); on stage 7 no shadow is cast and the second model draws
// into pass 3. The linked draw tasks of requests 64 and 79 come from the
// cached scene of bank 320.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/data_bank/data_bank.h"
#include "engine/effect_scene/avp_scene.h"
#include "engine/effect_scene/obj_cache.h"
#include "engine/job_queue/data_bank_request.h"
#include "engine/job_queue/job_que.h"
#include "engine/shadow/shadow_mgr.h"
#include "engine/view/pass_view_table.h"
#include "game/stage/mirror_view/mirror_view.h"
#include "game/chara/effect_task/draw_task.h"
#include "game/chara/motion/motion_player.h"
#include "game/fighter/zp/zp.h"
#include "tests/support/bg_ctrl_rig.h"
#include "framework/task/task.h"
#include "graphics/lib/shader/qv_shader_cache.h"
#include "graphics/objects/camera/hy_camera.h"
#include "graphics/objects/texture/hy_texture.h"
#include "tests/effects/runtime/lck_effect_fixture.h"
#include "tests/engine/game_frame_fixture.h"
#include "tests/support/shadow_light.h"
#include "tests/engine/render_pass/game_pass_front_view.h"
#include "tests/support/stage_set_up.h"
#include "tools/formats/bank_writer.h"
#include "tools/formats/effect_data_writer.h"
#include "tools/formats/quad_model.h"

namespace {

constexpr int32_t kBodyBank = 107;   // "ch2_zp01a"
constexpr int32_t kSceneBank = 320;  // "player_common"

uint32_t PictureChannel(uint32_t rgba, int shift) { return (rgba >> shift) & 0xFF; }
bool Reddish(uint32_t rgba) { return PictureChannel(rgba, 24) > PictureChannel(rgba, 16) + 60; }

// Texels of a pass's texture, read back from GL.
template <class T>
std::vector<T> TextureTexels(const HyTexSurface* texture, GLenum format, GLenum type, int* width,
                             int* height) {
    glBindTexture(GL_TEXTURE_2D, texture->GetGLName());
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, height);
    std::vector<T> texels(size_t(*width) * size_t(*height) * (format == GL_RGBA ? 4 : 1));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, format, type, texels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    return texels;
}

// A quad of the opaque object pass (model flag 1).
ModelDesc PictureQuad(float h, float red = 0.8f, float green = 0.8f, float blue = 0.8f) {
    ModelDesc d = QuadModel(h, red, green, blue);
    d.flags = 1;
    return d;
}

class ZpPicture : public GameFrameTest {
protected:
    void SetUp() override {
        GameFrameTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        m_stage.Install();

        BankWriter w;
        ASSERT_EQ(w.AddModel(0, PictureQuad(0.5f, 1.0f, 0.1f, 0.1f)), 1);  // body
        ASSERT_EQ(w.AddModel(0, PictureQuad(1.0f)), 1);                    // shadow caster
        ASSERT_EQ(w.AddModel(0, PictureQuad(0.5f, 0.1f, 1.0f, 0.1f)), 1);  // second model
        PutBank(kBodyBank, w);

        // Game and pass 3 look at the origin from (0, 0, 10), one white light
        // along -z.
        ASSERT_NE(GamePassFrontView(kW, kH), nullptr);
        for (int32_t pass : {3, RENDER_PASS_GAME}) {
            HyCamera* camera = ViewMgr_GetPassCamera(pass);
            ASSERT_NE(camera, nullptr);
            camera->SetPositionXYZ(0.0f, 0.0f, 10.0f);
            camera->SetTargetXYZ(0.0f, 0.0f, 0.0f);
            camera->SetUpVectorXYZ(0.0f, 1.0f, 0.0f);
            camera->SetAspect(640.0f / 480.0f);
        }
        // Pass 3 keeps this camera: the game's mirror view, which would copy
        // the Game camera's reflection into it every frame, goes first.
        ASSERT_EQ(MirrorViewDestroy(), 1);
        ASSERT_EQ(RenderPassMgr_CreateTargets(3, kW, kH, 0), 1);
        // Shadow slot 0: a light at (0, 0, 20) looking down -z.
        const float light[3] = {0.0f, 0.0f, 20.0f}, along[3] = {0.0f, 0.0f, -1.0f};
        const ShadowParam p = PerspectiveShadowLight(light, along, 1.0f, 100.0f);
        ASSERT_EQ(ShadowMgr_SetupProjection(0, &p), 1);
        ASSERT_EQ(ShadowMgr_Enable(0), 1);

        MotionSetupRecord s = {};
        for (MotionItemRef& part : s.parts) part = {kBodyBank, 0};
        s.shadowCaster = {kBodyBank, 1};
        s.secondExtra = {kBodyBank, 2};
        s.sharedSkeleton = {kBodyBank, 0};
        s.faceNode = -1;
        s.variantFirst = s.variantEnd = 1;
        m_root = new MlTask(&m_system);
        m_zp = new CZp(m_root, {0, 0, 0, 0, 1, 0, 0}, s, nullptr);
        m_zp->Reset({12, 0, 0, 0, 0});
        ASSERT_NE(m_zp->GetMotionPlayer()->GetModel(), nullptr);
        ASSERT_NE(m_zp->GetMotionPlayer()->GetShadowCaster(), nullptr);
        ASSERT_NE(m_zp->GetMotionPlayer()->GetSecondExtra(), nullptr);
    }
    void TearDown() override {
        m_system.KillAll();
        m_system.DeleteKilled();
        m_background.Remove();
        m_stage.Remove();
        GameFrameTest::TearDown();
    }

    // A bank in the folder the game reads, loaded through the job queue.
    void PutBank(int32_t bank, BankWriter& w) {
        ASSERT_TRUE(
            w.WriteFile(m_dir.File("fs/test/" + std::string(DataBank_GetName(bank)) + ".bnk")));
        ASSERT_EQ(DataBank_RequestLoad("test", bank), 1);
        CJobQue::DoAllJobs();
        ASSERT_TRUE(DataBank_IsReady(bank));
    }

    // Frames of the character's passes and the game frame until no shader
    // variant is left to build; the last one is read before its end.
    void Frames() {
        for (int i = 0; i < 6; ++i) {
            m_system.RunPrepare();
            m_system.RunMain();
            // The stage's light for pass 3, as the stage light task gives it.
            RenderPassMgr_SetCurrent(3);
            LightEnv_ApplyToPass(3, 0, 0.0f, 0.0f, 0.0f);
            m_system.RunDraw();
            Frame();
            if ((i >= 1 && qvShaderPendingCount() == 0) || i == 5) return;
            EndFrame();
        }
    }
    // Whether the shadow map of pass 1 holds a nearer depth than the clear
    // value at its centre, and the clear value at a corner.
    static void ShadowMap(float* centre, float* corner) {
        const HyTexSurface* map = RenderPassMgr_GetTexture2(1);
        ASSERT_NE(map, nullptr);
        int w = 0, h = 0;
        const std::vector<float> depth =
            TextureTexels<float>(map, GL_DEPTH_COMPONENT, GL_FLOAT, &w, &h);
        ASSERT_GT(w, 8);
        *centre = depth[size_t(h / 2) * size_t(w) + size_t(w / 2)];
        *corner = depth[size_t(4) * size_t(w) + 4];
    }
    // Pass 3's colour texture at its centre and near a corner.
    static void Pass3(uint32_t* centre, uint32_t* corner) {
        const HyTexSurface* texture = RenderPassMgr_GetTexture(3);
        ASSERT_NE(texture, nullptr);
        int w = 0, h = 0;
        const std::vector<uint8_t> t =
            TextureTexels<uint8_t>(texture, GL_RGBA, GL_UNSIGNED_BYTE, &w, &h);
        ASSERT_GT(w, 8);
        auto at = [&](int x, int y) {
            const uint8_t* p = &t[(size_t(y) * size_t(w) + size_t(x)) * 4];
            return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
        };
        *centre = at(w / 2, h / 2);
        *corner = at(4, 4);
    }

    StageSetUp m_stage;
    MlTaskSystem m_system;
    BGCtrlRig m_background;
    MlTask* m_root = nullptr;
    CZp* m_zp = nullptr;
};

TEST_F(ZpPicture, TheBodyInTheGamePassAndItsCasterInShadowPass1) {
    Frames();
    const uint32_t body = GlGraphics::Pixel(kW / 2, kH / 2);
    EXPECT_TRUE(Reddish(body)) << std::hex << body << " background " << GlGraphics::Pixel(20, 20);
    EXPECT_FALSE(Reddish(GlGraphics::Pixel(20, 20))) << "away from the character";
    float centre = 1.0f, corner = 0.0f;
    ShadowMap(&centre, &corner);
    EXPECT_LT(centre, 0.999f) << "the caster in the light's depth map";
    EXPECT_EQ(corner, 1.0f);
    uint32_t second = 0, none = 0;
    Pass3(&second, &none);
    EXPECT_LT(PictureChannel(second, 16), 128u)
        << "no second model off stage 7: " << std::hex << second;
    EndFrame();

    // Display 0 hides the character.
    m_zp->SetDisp(0);
    Frames();
    EXPECT_FALSE(Reddish(GlGraphics::Pixel(kW / 2, kH / 2)));
    EndFrame();
}

TEST_F(ZpPicture, OnStage7OnlyTheSecondModelInPass3AndNoShadow) {
    m_background.Create()->SetStage(7);
    Frames();
    EXPECT_TRUE(Reddish(GlGraphics::Pixel(kW / 2, kH / 2))) << "the body still shows";
    float centre = 0.0f, corner = 0.0f;
    ShadowMap(&centre, &corner);
    EXPECT_EQ(centre, 1.0f) << "no caster drawn";
    uint32_t second = 0, none = 0;
    Pass3(&second, &none);
    EXPECT_GT(PictureChannel(second, 16), PictureChannel(second, 24) + 60) << std::hex << second;
    EXPECT_LT(PictureChannel(none, 16), 128u) << std::hex << none;
    EndFrame();
}

TEST_F(ZpPicture, AttachmentRequestsMakeLinkedDrawTasksOfTheCachedScene) {
    // 27 effects of one emitter and leaf, and an empty resource list.
    std::vector<EffectDesc> effects(27, LckTestEffect({LckTestModule(1, 0.0f, -1.0f)}));
    BankWriter w;
    w.AddChunk(0, WriteEffectData(effects));
    w.AddChunk(0, WriteEffectResources({}));
    PutBank(kSceneBank, w);
    ObjCache_Acquire(kSceneBank, 0, 1);
    ASSERT_NE(ObjCache_Find(kSceneBank, -1), nullptr);

    m_zp->RequestDefault(64);
    TDrawTask* first = m_zp->GetAttachmentSlot(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetParent(), m_zp) << "it follows the character";
    m_zp->RequestDefault(64);
    EXPECT_EQ(m_zp->GetAttachmentSlot(0), first) << "an occupied slot stays";
    m_zp->RequestDefault(79);
    TDrawTask* second = m_zp->GetAttachmentSlot(1);
    ASSERT_NE(second, nullptr);
    m_zp->RequestDefault(79);
    EXPECT_NE(m_zp->GetAttachmentSlot(1), nullptr);
    EXPECT_NE(second->GetFlags() & ML_TASK_KILLED, 0u) << "request 79 replaces the task";
    m_zp->RequestDefault(65);
    m_zp->RequestDefault(80);
    EXPECT_EQ(m_zp->GetAttachmentSlot(0), nullptr);
    EXPECT_EQ(m_zp->GetAttachmentSlot(1), nullptr);
    EXPECT_NE(first->GetFlags() & ML_TASK_KILLED, 0u);
    m_system.DeleteKilled();
    ObjCache_Release(kSceneBank, 0);
}

}  // namespace

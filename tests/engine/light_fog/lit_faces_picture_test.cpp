// The game frame under Xvfb: a grey box lit by the stage's light set (3)
// with an ambient light and a key light pointing down, seen once from above
// and once from below through the "Game" pass's camera. The top face reads
// the key light plus the ambient term; the bottom face the ambient term only.
#include <gtest/gtest.h>

#include <vector>

#include "engine/light_fog/light_mgr.h"
#include "engine/render_pass/render_pass_mgr.h"
#include "engine/view/pass_view_table.h"
#include "framework/app/screen_mode.h"
#include "game/flow/app/app_main.h"
#include "graphics/lib/mesh/qv_model_draw.h"
#include "graphics/objects/camera/hy_camera.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/gl_state/hy_gl_state.h"
#include "graphics/objects/model/hy_model.h"
#include "tests/support/gl_graphics.h"
#include "tests/support/stage_set_up.h"
#include "tools/formats/model_writer.h"
#include "tools/formats/quad_model.h"

namespace {

constexpr int32_t kStageLightSet = 3;
constexpr float kAmbient = 0.3f, kGrey = 0.45f;
constexpr float kMaterialAmbient = 0.2f;  // the writer's default material

HyModel* g_box = nullptr;

void DrawBox(HyDrawPacket*, HyDrawContext* context, int32_t pass) {
    if (pass != 1 || g_box == nullptr) return;
    HyGLStateApply();
    qvModelDrawAt(g_box->GetModelObject(), context->GetViewMatrix(), nullptr, kQvPassAllModel, 0, 0);
}

// The red channel of the frame's centre with the camera at the eye looking
// at the box's middle, light set `set` applied for a thing at `at`.
int CentreRedFrom(HyCamera* camera, const float eye[3], const float up[3], int32_t set, const float at[3]) {
    camera->SetPositionXYZ(eye[0], eye[1], eye[2]);
    camera->SetTargetXYZ(0.0f, 0.0f, 0.0f);
    camera->SetUpVectorXYZ(up[0], up[1], up[2]);
    HyDrawContext* game = RenderPassMgr_SetCurrent(RENDER_PASS_GAME);
    EXPECT_NE(game, nullptr);
    if (game == nullptr) return -1;
    LightEnv_ApplyToPass(RENDER_PASS_GAME, set, at[0], at[1], at[2]);
    HyDrawPacket* packet = game->NewPrimPacket();
    EXPECT_NE(packet, nullptr);
    if (packet == nullptr) return -1;
    packet->callback = DrawBox;
    AppFrame();
    const int red = int(GlGraphics::Pixel(320, 240) >> 24);
    HyFrameEnd();
    return red;
}

int CentreRed(HyCamera* camera, float eyeY) {
    const float eye[3] = {0.0f, eyeY, 0.0f}, up[3] = {0.0f, 0.0f, -1.0f}, at[3] = {0.0f, 0.0f, 0.0f};
    return CentreRedFrom(camera, eye, up, kStageLightSet, at);
}

}  // namespace

TEST(LitFacesPicture, AnUpFacingFaceTakesTheDownwardKeyLightAndADownFacingOneOnlyTheAmbient) {
    ScreenModeInit(0, nullptr, 1, 640);
    GlGraphics gl(640, 480);
    REQUIRE_GL_GRAPHICS(gl);
    AppSetExtraServiceCount(0);
    InitDeviceObjects(0);
    StageSetUp stage;
    stage.Install();

    HyCamera* camera = ViewMgr_GetPassCamera(RENDER_PASS_GAME);
    ASSERT_NE(camera, nullptr);
    camera->SetAspect(640.0f / 480.0f);
    ASSERT_EQ(LightMgr_CreateLights(kStageLightSet, 1, 0), 1);
    ASSERT_EQ(LightMgr_SetAmbient(kStageLightSet, kAmbient, kAmbient, kAmbient), 1);
    ASSERT_EQ(LightMgr_SetParallel(kStageLightSet, 1, 1.0f, 1.0f, 1.0f, 0.0f, -1.0f, 0.0f), 1);
    LightMgr_EnableLight(kStageLightSet, 0);
    LightMgr_EnableLight(kStageLightSet, 1);

    const float lo[3] = {-1.0f, -1.0f, -1.0f}, hi[3] = {1.0f, 1.0f, 1.0f};
    const std::vector<uint8_t> file = ModelWriteFile(BoxModel(lo, hi, kGrey, kGrey, kGrey));
    g_box = new HyModel(file.data(), file.size(), 0);
    ASSERT_EQ(g_box->GetState(), HY_RESOURCE_READY);

    const float ambientOnly = kAmbient * kMaterialAmbient * 255.0f;
    const int top = CentreRed(camera, 5.0f);
    const int bottom = CentreRed(camera, -5.0f);
    EXPECT_NEAR(top, ambientOnly + kGrey * 255.0f, 3.0f);
    EXPECT_NEAR(bottom, ambientOnly, 3.0f);

    stage.Remove();
    g_box->Release();
    g_box = nullptr;
    AppReleaseDeviceObjects();
}

// Light mode 1 (the sun at (0, 44, 180)) on light set 0: the face of a thing
// turned toward the sun is lit by the key light, the face turned away takes
// only the ambient term.
TEST(LitFacesPicture, InSunModeTheFaceTowardTheSunIsLit) {
    ScreenModeInit(0, nullptr, 1, 640);
    GlGraphics gl(640, 480);
    REQUIRE_GL_GRAPHICS(gl);
    AppSetExtraServiceCount(0);
    InitDeviceObjects(0);
    StageSetUp stage;
    stage.Install();

    HyCamera* camera = ViewMgr_GetPassCamera(RENDER_PASS_GAME);
    ASSERT_NE(camera, nullptr);
    camera->SetAspect(640.0f / 480.0f);
    constexpr int32_t kSunSet = 0;
    ASSERT_EQ(LightMgr_CreateLights(kSunSet, 1, 0), 1);
    ASSERT_EQ(LightMgr_SetAmbient(kSunSet, kAmbient, kAmbient, kAmbient), 1);
    ASSERT_EQ(LightMgr_SetParallel(kSunSet, 1, 1.0f, 1.0f, 1.0f, 0.0f, -1.0f, 0.0f), 1);
    LightMgr_EnableLight(kSunSet, 0);
    LightMgr_EnableLight(kSunSet, 1);
    LightMgr_SetMode(1);

    const float lo[3] = {-1.0f, -1.0f, -1.0f}, hi[3] = {1.0f, 1.0f, 1.0f};
    const std::vector<uint8_t> file = ModelWriteFile(BoxModel(lo, hi, kGrey, kGrey, kGrey));
    g_box = new HyModel(file.data(), file.size(), 0);
    ASSERT_EQ(g_box->GetState(), HY_RESOURCE_READY);

    // The thing stands 100 in front of the sun along -z: its +z face looks
    // at the sun.
    const float at[3] = {0.0f, 44.0f, 80.0f}, up[3] = {0.0f, 1.0f, 0.0f};
    const float front[3] = {0.0f, 0.0f, 5.0f}, back[3] = {0.0f, 0.0f, -5.0f};
    const float ambientOnly = kAmbient * kMaterialAmbient * 255.0f;
    const int facing = CentreRedFrom(camera, front, up, kSunSet, at);
    const int away = CentreRedFrom(camera, back, up, kSunSet, at);
    EXPECT_GT(facing, ambientOnly + 0.4f * kGrey * 255.0f) << "lit by the sun";
    EXPECT_NEAR(away, ambientOnly, 3.0f);

    LightMgr_SetMode(0);
    stage.Remove();
    g_box->Release();
    g_box = nullptr;
    AppReleaseDeviceObjects();
}

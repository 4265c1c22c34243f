// The game frame under Xvfb with one shadow slot: an occluder drawn from the
// light camera in pass 1 fills the shadow map, and a floor drawn through the
// standard shader in the "Game" pass with slot 0's receive bit is darkened
// by the slot's shadow colour where the occluder hides it from the light,
// and nowhere else.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/render_pass/render_pass_mgr.h"
#include "engine/shadow/shadow_mgr.h"
#include "engine/view/pass_view_table.h"
#include "graphics/objects/camera/hy_camera.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/model/hy_model.h"
#include "graphics/objects/model/hy_model_holder.h"
#include "tests/engine/game_frame_fixture.h"
#include "tests/support/shadow_light.h"
#include "tests/graphics/lib/gl/one_light.h"
#include "tests/graphics/objects/model/quad_model.h"
#include "tests/graphics/objects/model/std_shader_picture.h"
#include "tools/formats/model_writer.h"

namespace {

HyModel* g_floor = nullptr;     // 4 x 4 at z = 0
HyModel* g_occluder = nullptr;  // 1 x 1 at z = 5
constexpr float kOccluderZ = 5.0f;

void DrawAt(HyModel* model, HyDrawContext* context, float z) {
    QvMatrix place = kQvMtxIdentity, modelView;
    place.m[14] = z;
    qvMtxMultiply(&modelView, context->GetViewMatrix(), &place);
    model->GetHolder()->DrawShaded(nullptr, &modelView);
}

void DrawOccluder(HyDrawPacket*, HyDrawContext* context, int32_t pass) {
    if (pass == 1) DrawAt(g_occluder, context, kOccluderZ);
}

QvLightState g_lightsBefore{};

// The floor lit by one white light along +z (the standard shader's one
// parallel light).
void DrawFloor(HyDrawPacket*, HyDrawContext* context, int32_t pass) {
    if (pass != 1) return;
    g_lightsBefore = SetOneWhiteLight(0.0f, 0.0f, 1.0f);
    DrawAt(g_floor, context, 0.0f);
}

uint32_t ShadowChannel(uint32_t rgba, int shift) { return (rgba >> shift) & 0xFF; }

using ShadowPicture = GameFrameTest;

TEST_F(ShadowPicture, TheFloorDarkensOnlyWhereTheOccluderHidesTheLight) {
    if (qvgl::glCreateProgramObjectARB == nullptr) GTEST_SKIP() << "no GLSL program objects";

    // The standard shader from our sources, variants built as models appear.
    StartStdShaderFromSources();

    HyCamera* camera = ViewMgr_GetPassCamera(RENDER_PASS_GAME);
    ASSERT_NE(camera, nullptr);
    camera->SetPositionXYZ(0.0f, 0.0f, 10.0f);
    camera->SetTargetXYZ(0.0f, 0.0f, 0.0f);
    camera->SetUpVectorXYZ(0.0f, 1.0f, 0.0f);
    camera->SetAspect(640.0f / 480.0f);

    // Slot 0: a perspective light at (0.5, 0, 20) looking down -z; shadow
    // colour 0.5.
    const float light[3] = {0.5f, 0.0f, 20.0f}, along[3] = {0.0f, 0.0f, -1.0f};
    const ShadowParam p = PerspectiveShadowLight(light, along, 1.0f, 100.0f);
    ASSERT_EQ(ShadowMgr_SetupProjection(0, &p), 1);
    ASSERT_EQ(ShadowMgr_Enable(0), 1);

    const std::vector<uint8_t> floorFile = ModelWriteFile(QuadModel(2.0f, 0.2f, 0.6f, 1.0f));
    const std::vector<uint8_t> occluderFile = ModelWriteFile(QuadModel(0.5f));
    g_floor = new HyModel(floorFile.data(), floorFile.size(), 0);
    g_occluder = new HyModel(occluderFile.data(), occluderFile.size(), 0);
    ASSERT_EQ(g_floor->GetState(), HY_RESOURCE_READY);
    ASSERT_EQ(g_occluder->GetState(), HY_RESOURCE_READY);
    EXPECT_EQ(qvShaderPendingCount(), 0);

    HyDrawContext* caster = RenderPassMgr_SetCurrent(1);
    ASSERT_NE(caster, nullptr);
    caster->NewPrimPacket()->callback = DrawOccluder;
    HyDrawContext* game = RenderPassMgr_SetCurrent(RENDER_PASS_GAME);
    ASSERT_NE(game, nullptr);
    ShadowMgr_SetReceive(game, 0);
    EXPECT_EQ(game->CurrentAttr()->flags & SHADOW_RECEIVE_FIELD, SHADOW_RECEIVE_BIT);

    game->NewPrimPacket()->callback = DrawFloor;
    ShadowMgr_ClearReceive(game);
    Frame();

    // The occluder's shadow on the floor: its corners seen from the light,
    // scaled by 20 / 15 about the light's foot (0.5, 0): x from -0.83 to 0.5,
    // y from -0.67 to 0.67.
    struct Case {
        const char* what;
        float x, y;
        bool shadowed;
    };
    const Case cases[] = {
        {"shadow centre", -0.17f, 0.0f, true}, {"shadow, lower left", -0.7f, -0.5f, true},
        {"floor right", 1.5f, 0.0f, false},    {"floor left", -1.5f, 0.0f, false},
        {"floor above", -0.17f, 1.3f, false},  {"floor below", -0.17f, -1.3f, false},
    };
    for (const Case& c : cases) {
        const QvVector point{c.x, c.y, 0.0f};
        float sx = 0.0f, sy = 0.0f;
        ASSERT_EQ(camera->ProjectPoint(&point, &sx, &sy, ViewMgr_GetPassScreen(RENDER_PASS_GAME)), 1);
        const uint32_t pixel = GlGraphics::Pixel(int(sx), 480 - 1 - int(sy));
        const uint32_t scale = c.shadowed ? 2 : 1;  // shadow colour 0.5
        EXPECT_NEAR(ShadowChannel(pixel, 24), 51 / scale, 3) << c.what;
        EXPECT_NEAR(ShadowChannel(pixel, 16), 153 / scale, 3) << c.what;
        EXPECT_NEAR(ShadowChannel(pixel, 8), 255 / scale, 3) << c.what;
    }

    EndFrame();
    *qvLightStateMutable() = g_lightsBefore;
    g_floor->Release();
    g_occluder->Release();
    g_floor = g_occluder = nullptr;
    HyStdShader_Shutdown();
    HyStdShader_Release();
    HySetShaderBuildDeferred(nullptr);
}

}  // namespace

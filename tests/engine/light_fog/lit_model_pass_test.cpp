// The game frame under Xvfb: a writer-made model drawn in the "Game" pass by
// a packet callback, from the pass's camera, lit by light set 0 applied to
// the pass; the front-lit face has the lit colour and the camera's
// projection of a corner lands where the corner is drawn.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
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
#include "graphics/objects/screen/hy_screen.h"
#include "tests/graphics/objects/model/quad_model.h"
#include "tests/support/gl_graphics.h"
#include "tests/support/stage_set_up.h"
#include "tools/formats/model_writer.h"

namespace {

// A quad over x, y in [-1, 1] at z = 0 facing +z, diffuse (0.2, 0.6, 1.0).
ModelDesc Quad() { return QuadModel(1.0f, 0.2f, 0.6f, 1.0f); }

HyModel* g_model = nullptr;

// Pass 1: the state the packet captured, then the model at the origin.
void DrawModel(HyDrawPacket*, HyDrawContext* context, int32_t pass) {
    if (pass != 1 || g_model == nullptr) return;
    HyGLStateApply();
    qvModelDrawAt(g_model->GetModelObject(), context->GetViewMatrix(), nullptr, kQvPassAllModel, 0,
                  0);
}

uint32_t LitChannel(uint32_t rgba, int shift) { return (rgba >> shift) & 0xFF; }

}  // namespace

TEST(LitModelPass, AModelLitByLightSetZeroFromTheGameCamera) {
    ScreenModeInit(0, nullptr, 1, 640);
    GlGraphics gl(640, 480);
    REQUIRE_GL_GRAPHICS(gl);
    AppSetExtraServiceCount(0);
    InitDeviceObjects(0);

    StageSetUp stage;
    stage.Install();

    HyCamera* camera = ViewMgr_GetPassCamera(4);
    ASSERT_NE(camera, nullptr);
    camera->SetPositionXYZ(0.0f, 0.0f, 5.0f);
    camera->SetTargetXYZ(0.0f, 0.0f, 0.0f);
    camera->SetUpVectorXYZ(0.0f, 1.0f, 0.0f);
    camera->SetAspect(640.0f / 480.0f);

    ASSERT_EQ(LightMgr_CreateLights(0, 1, 0), 1);
    ASSERT_EQ(LightMgr_SetAmbient(0, 0.0f, 0.0f, 0.0f), 1);
    ASSERT_EQ(LightMgr_SetParallel(0, 1, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, -1.0f), 1);
    LightMgr_EnableLight(0, 0);  // a black ambient light: no ambient term at all
    LightMgr_EnableLight(0, 1);

    const std::vector<uint8_t> file = ModelWriteFile(Quad());
    g_model = new HyModel(file.data(), file.size(), 0);
    ASSERT_EQ(g_model->GetState(), HY_RESOURCE_READY);

    HyDrawContext* game = RenderPassMgr_SetCurrent(4);
    ASSERT_NE(game, nullptr);
    LightEnv_ApplyToPass(4, 0, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(game->CurrentLight()->lights[0], LightMgr_GetSet(0)->lights[1]);
    HyDrawPacket* packet = game->NewPrimPacket();
    ASSERT_NE(packet, nullptr);
    packet->callback = DrawModel;
    AppFrame();

    const uint32_t centre = GlGraphics::Pixel(320, 240);
    EXPECT_NEAR(LitChannel(centre, 24), 51, 3);
    EXPECT_NEAR(LitChannel(centre, 16), 153, 3);
    EXPECT_NEAR(LitChannel(centre, 8), 255, 3);

    // The corner (1, 1, 0) on the pass's screen: the last lit pixel of the
    // middle row and column (window rows count upwards).
    float x = 0.0f, y = 0.0f;
    const QvVector corner{1.0f, 1.0f, 0.0f};
    ASSERT_EQ(camera->ProjectPoint(&corner, &x, &y, ViewMgr_GetPassScreen(4)), 1);
    auto lit = [](int px, int py) { return LitChannel(GlGraphics::Pixel(px, py), 8) > 128; };
    int right = 320;
    while (right + 1 < 640 && lit(right + 1, 240)) ++right;
    int top = 240;  // window row
    while (top + 1 < 480 && lit(320, top + 1)) ++top;
    EXPECT_NEAR(float(right) + 0.5f, x, 1.0f);
    EXPECT_NEAR(480.0f - (float(top) + 0.5f), y, 1.0f);

    HyFrameEnd();
    stage.Remove();
    g_model->Release();
    g_model = nullptr;
    AppReleaseDeviceObjects();
}

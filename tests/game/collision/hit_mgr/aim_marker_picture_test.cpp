// Picture check under Xvfb: the debug aim marker's two rings around the aimed
// pixel in the "Game" pass, read from GL_BACK before any swap.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include "engine/post_effect_placeholder.h"
#include "engine/render_pass/render_pass_mgr.h"
#include "framework/app/screen_mode.h"
#include "game/collision/geometry/vec4_ops.h"
#include "game/collision/hit_mgr/hit_mgr.h"
#include "game/collision/hit_shape/screen_ray.h"
#include "graphics/objects/camera/hy_camera.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/system/hy_error.h"
#include "tests/support/gl_graphics.h"

namespace {

constexpr int kWidth = 640, kHeight = 480;

// Whether any pixel of the 5 x 5 block around screen pixel (x, y) (y down)
// is lit.
bool LitNear(float x, float y) {
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            const int px = int(x) + dx, py = kHeight - 1 - (int(y) + dy);
            if (px < 0 || py < 0 || px >= kWidth || py >= kHeight) continue;
            if ((GlGraphics::Pixel(px, py) & 0xFFFFFF00u) != 0) return true;
        }
    }
    return false;
}

}  // namespace

TEST(AimMarkerPicture, TwoRingsAroundTheAimedPixel) {
    using namespace Vec4Ops;
    ScreenModeInit(0, nullptr, 1, kWidth);
    GlGraphics gl(kWidth, kHeight);
    if (!gl.Window().Skip().empty()) GTEST_SKIP() << gl.Window().Skip();
    ASSERT_TRUE(gl.Window().Ok()) << gl.Window().Error();
    ASSERT_TRUE(gl.Started()) << HyErrorLastReport().code;
    PostEffectPlaceholderSet(0, -1);
    RenderPassMgr_Create();
    {
        HyCamera camera;
        const QvVector eye = {0, 5, 40}, target = {0, 0, 0};
        camera.SetPosition(&eye);
        camera.SetTarget(&target);
        HyDrawContext* game = RenderPassMgr_SetCurrent(RENDER_PASS_GAME);
        ASSERT_NE(game, nullptr);
        game->SetCamera(&camera);

        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        const float ax = 400, ay = 200;
        CHitMgr::DrawAimMarker(ax, ay);
        RenderPassMgr_Render(RENDER_PASS_GAME);

        // Points of the two circles (radii 0.4 and 0.1 about the ray's point,
        // across the ray) land on lit pixels; the centre and the gap between
        // the rings stay dark.
        QvVector4 point, dir;
        Camera::ScreenRay(&point, &dir, ax, ay, game->GetScreen(), &camera);
        const QvVector4 across = Normalise(Cross(dir, Make(0, 1, 0)));
        const QvVector4 up = Normalise(Cross(across, dir));
        for (float radius : {0.4f, 0.1f}) {
            for (const QvVector4& axis : {across, up}) {
                for (float sign : {1.0f, -1.0f}) {
                    const QvVector4 p = AddScaled(point, axis, sign * radius);
                    const QvVector v = {p.x, p.y, p.z};
                    float x = 0, y = 0;
                    ASSERT_EQ(1, camera.ProjectPoint(&v, &x, &y, game->GetScreen()));
                    EXPECT_TRUE(LitNear(x, y)) << radius << " at " << x << ", " << y;
                }
            }
        }
        EXPECT_FALSE(LitNear(ax, ay));
        const QvVector4 gap = AddScaled(point, across, 0.25f);
        const QvVector g = {gap.x, gap.y, gap.z};
        float gx = 0, gy = 0;
        ASSERT_EQ(1, camera.ProjectPoint(&g, &gx, &gy, game->GetScreen()));
        EXPECT_FALSE(LitNear(gx, gy));
        EXPECT_FALSE(LitNear(100, 400));
        game->SetCamera(nullptr);
        HyDrawContextSetCurrent(nullptr);
    }
    RenderPassMgr_Destroy();
    PostEffectPlaceholderSet(0, -1);
}

// Picture check under Xvfb: a B-spline path drawn for debugging in the
// "Game" pass lights the pixels where the camera projects positions sampled
// along it, read from GL_BACK before any swap.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/render_pass/render_pass_mgr.h"
#include "framework/app/screen_mode.h"
#include "game/collision/path/c_path.h"
#include "graphics/objects/camera/hy_camera.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/screen/hy_screen.h"
#include "graphics/objects/system/hy_error.h"
#include "tests/support/gl_graphics.h"

namespace {

constexpr int kWidth = 640, kHeight = 480;

QvVector4 P(float x, float y, float z) { return {x, y, z, 1.0f}; }

// Any pixel of the 5 x 5 block around (x, y) (screen pixels, y down) whose
// RGBA passes the check.
template <typename Check>
bool AnyNear(float x, float y, Check check) {
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            const int px = int(x) + dx, py = kHeight - 1 - (int(y) + dy);
            if (px < 0 || py < 0 || px >= kWidth || py >= kHeight) continue;
            if (check(GlGraphics::Pixel(px, py))) return true;
        }
    }
    return false;
}

bool LitNear(float x, float y) {
    return AnyNear(x, y, [](uint32_t rgba) { return (rgba & 0xFFFFFF00u) != 0; });
}

bool RedNear(float x, float y) {
    return AnyNear(x, y,
                   [](uint32_t rgba) { return rgba >> 24 > 200 && (rgba >> 16 & 0xFF) < 50; });
}

}  // namespace

TEST(PathDrawDebug, ABSplinePathLightsThePixelsOfItsSampledPositions) {
    ScreenModeInit(0, nullptr, 1, kWidth);
    GlGraphics gl(kWidth, kHeight);
    if (!gl.Window().Skip().empty()) GTEST_SKIP() << gl.Window().Skip();
    ASSERT_TRUE(gl.Window().Ok()) << gl.Window().Error();
    ASSERT_TRUE(gl.Started()) << HyErrorLastReport().code;
    RenderPassMgr_Create();
    {
        HyCamera camera;
        const QvVector eye = {0, 60, 220}, target = {0, 0, 0};
        camera.SetPosition(&eye);
        camera.SetTarget(&target);
        HyDrawContext* game = RenderPassMgr_Get(RENDER_PASS_GAME);
        ASSERT_NE(game, nullptr);
        game->SetCamera(&camera);

        CPath path;
        const QvVector4 points[] = {P(-60, 0, 0), P(-30, 20, 10), P(0, -10, 0), P(30, 15, -10),
                                    P(60, 0, 0)};
        for (const QvVector4& p : points) path.AddPoint(&p);
        path.Finish();
        const float length = path.BuildSplineKeys();

        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        path.DrawDebug(nullptr, CPath::kBSpline, 0xFFFF0000u);  // red markers, white lines
        RenderPassMgr_Render(RENDER_PASS_GAME);

        int samples = 0;
        for (float s = 1.0f; s < length - 1.0f; s += 5.0f) {
            QvVector4 at;
            path.GetPosition(CPath::kBSpline, &at, s);
            const QvVector v = {at.x, at.y, at.z};
            float x = 0, y = 0;
            ASSERT_EQ(1, camera.ProjectPoint(&v, &x, &y, game->GetScreen())) << s;
            EXPECT_TRUE(LitNear(x, y)) << "parameter " << s << " at " << x << ", " << y;
            ++samples;
        }
        EXPECT_GT(samples, 20);
        // The marker of the phantom end slot, well beyond the polyline's end,
        // in the given colour.
        const QvVector4& end = path.GetPoint(path.GetCount() + 1)->position;
        const QvVector e = {end.x, end.y, end.z};
        float x = 0, y = 0;
        ASSERT_EQ(1, camera.ProjectPoint(&e, &x, &y, game->GetScreen()));
        EXPECT_TRUE(RedNear(x, y)) << x << ", " << y;
        // Away from the path the picture stays dark.
        EXPECT_FALSE(LitNear(320, 60));
        EXPECT_FALSE(LitNear(320, 420));
        game->SetCamera(nullptr);
    }
    RenderPassMgr_Destroy();
}

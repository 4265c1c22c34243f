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
#include "tests/game/collision/game_pass_picture.h"
#include "tests/support/gl_graphics.h"

namespace {

using GamePassPicture::AnyNear;
using GamePassPicture::LitNear;

QvVector4 PathPoint(float x, float y, float z) { return {x, y, z, 1.0f}; }

bool RedNear(float x, float y) {
    return AnyNear(x, y,
                   [](uint32_t rgba) { return rgba >> 24 > 200 && (rgba >> 16 & 0xFF) < 50; });
}

}  // namespace

class PathDrawDebug : public GamePassPicture::Scene {};

TEST_F(PathDrawDebug, ABSplinePathLightsThePixelsOfItsSampledPositions) {
    Look({0, 60, 220}, {0, 0, 0});
    HyCamera& camera = *m_camera;
    HyDrawContext* game = m_game;

    CPath path;
    const QvVector4 points[] = {PathPoint(-60, 0, 0), PathPoint(-30, 20, 10), PathPoint(0, -10, 0), PathPoint(30, 15, -10),
                                PathPoint(60, 0, 0)};
    for (const QvVector4& p : points) path.AddPoint(&p);
    path.Finish();
    const float length = path.BuildSplineKeys();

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
}

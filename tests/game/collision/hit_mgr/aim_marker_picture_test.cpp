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
#include "tests/game/collision/game_pass_picture.h"
#include "tests/support/gl_graphics.h"

using GamePassPicture::LitNear;

class AimMarkerPicture : public GamePassPicture::Scene {};

TEST_F(AimMarkerPicture, TwoRingsAroundTheAimedPixel) {
    using namespace Vec4Ops;
    Look({0, 5, 40}, {0, 0, 0});
    HyCamera& camera = *m_camera;
    ASSERT_EQ(m_game, RenderPassMgr_SetCurrent(RENDER_PASS_GAME));
    const float ax = 400, ay = 200;
    CHitMgr::DrawAimMarker(ax, ay);
    RenderPassMgr_Render(RENDER_PASS_GAME);

    // Points of the two circles (radii 0.4 and 0.1 about the ray's point,
    // across the ray) land on lit pixels; the centre and the gap between the
    // rings stay dark.
    QvVector4 point, dir;
    Camera::ScreenRay(&point, &dir, ax, ay, m_game->GetScreen(), &camera);
    const QvVector4 across = Normalise(Cross(dir, Make(0, 1, 0)));
    const QvVector4 up = Normalise(Cross(across, dir));
    for (float radius : {0.4f, 0.1f}) {
        for (const QvVector4& axis : {across, up}) {
            for (float sign : {1.0f, -1.0f}) {
                const QvVector4 p = AddScaled(point, axis, sign * radius);
                const QvVector v = {p.x, p.y, p.z};
                float x = 0, y = 0;
                ASSERT_EQ(1, camera.ProjectPoint(&v, &x, &y, m_game->GetScreen()));
                EXPECT_TRUE(LitNear(x, y)) << radius << " at " << x << ", " << y;
            }
        }
    }
    EXPECT_FALSE(LitNear(ax, ay));
    const QvVector4 gap = AddScaled(point, across, 0.25f);
    const QvVector g = {gap.x, gap.y, gap.z};
    float gx = 0, gy = 0;
    ASSERT_EQ(1, camera.ProjectPoint(&g, &gx, &gy, m_game->GetScreen()));
    EXPECT_FALSE(LitNear(gx, gy));
    EXPECT_FALSE(LitNear(100, 400));
}

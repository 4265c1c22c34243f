// Picture check under Xvfb: a holder's debug outline lights each polygon's
// edges at their screen coordinates, read from GL_BACK before any swap.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/post_effect_placeholder.h"
#include "engine/render_pass/render_pass_mgr.h"
#include "framework/app/screen_mode.h"
#include "game/collision/area/area_shape.h"
#include "graphics/objects/camera/hy_camera.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/system/hy_error.h"
#include "tests/support/gl_graphics.h"
#include "tools/formats/area_set_writer.h"

namespace {

constexpr int kWidth = 640, kHeight = 480;

// Whether a pixel within `reach` of screen pixel (x, y) (y down) is lit.
bool LitNear(float x, float y, int reach) {
    for (int dy = -reach; dy <= reach; ++dy) {
        for (int dx = -reach; dx <= reach; ++dx) {
            const int px = int(x) + dx, py = kHeight - 1 - (int(y) + dy);
            if (px < 0 || py < 0 || px >= kWidth || py >= kHeight) continue;
            if ((GlGraphics::Pixel(px, py) & 0xFFFFFF00u) != 0) return true;
        }
    }
    return false;
}

}  // namespace

TEST(AreaShapePicture, OutlinesLieAtTheirScreenCoordinates) {
    ScreenModeInit(0, nullptr, 1, kWidth);
    GlGraphics gl(kWidth, kHeight);
    if (!gl.Window().Skip().empty()) GTEST_SKIP() << gl.Window().Skip();
    ASSERT_TRUE(gl.Window().Ok()) << gl.Window().Error();
    ASSERT_TRUE(gl.Started()) << HyErrorLastReport().code;
    PostEffectPlaceholderSet(0, -1);
    RenderPassMgr_Create();
    {
        AreaWriterPolygon triangle;
        triangle.identifier = 2;
        triangle.vertices = {{420, 80}, {580, 120}, {470, 300}};
        std::vector<uint8_t> data =
            WriteAreaSet({AreaRectangle(1, 0, 100, 150, 300, 350), triangle});
        CAreaShape holder;
        ASSERT_EQ(1, CAreaShape::Init(&holder, data.data(), uint32_t(data.size())));

        HyCamera camera;
        const QvVector eye = {3, 5, 40}, target = {0, 1, 0};
        camera.SetPosition(&eye);
        camera.SetTarget(&target);
        HyDrawContext* game = RenderPassMgr_SetCurrent(RENDER_PASS_GAME);
        ASSERT_NE(game, nullptr);
        game->SetCamera(&camera);

        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        holder.Draw();
        RenderPassMgr_Render(RENDER_PASS_GAME);

        for (int32_t i = 0; i < holder.GetSet()->polygonCount; ++i) {
            const SAreaPolygon* polygon = AreaSet::GetPolygon(holder.GetSet(), i);
            const SAreaPoint* v = AreaSet::GetVertices(polygon);
            const int32_t n = polygon->vertexCount;
            for (int32_t k = 0; k < n; ++k) {
                const SAreaPoint a = v[k], b = v[(k + 1) % n];
                for (float t : {0.25f, 0.5f, 0.75f}) {
                    const float x = a.x + (b.x - a.x) * t, y = a.y + (b.y - a.y) * t;
                    EXPECT_TRUE(LitNear(x, y, 1)) << "polygon " << i << " edge " << k << " at "
                                                  << x << ", " << y;
                }
            }
        }
        EXPECT_FALSE(LitNear(200, 250, 3)) << "the rectangle's inside";
        EXPECT_FALSE(LitNear(480, 160, 3)) << "the triangle's inside";
        EXPECT_FALSE(LitNear(600, 420, 3));
        game->SetCamera(nullptr);
        HyDrawContextSetCurrent(nullptr);
    }
    RenderPassMgr_Destroy();
    PostEffectPlaceholderSet(0, -1);
}

// Picture check under Xvfb: a holder's debug outline lights each polygon's
// edges at their screen coordinates (within one pixel), read from GL_BACK
// before any swap.
#include <vector>

#include "game/collision/area/area_shape.h"
#include "tests/game/collision/game_pass_picture.h"
#include "tools/formats/area_set_writer.h"

namespace {

using namespace GamePassPicture;

// Whether a pixel within one of screen pixel (x, y) (y down) is lit.
bool LitWithinOne(float x, float y) {
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const int px = int(x) + dx, py = kHeight - 1 - (int(y) + dy);
            if (px < 0 || py < 0 || px >= kWidth || py >= kHeight) continue;
            if ((GlGraphics::Pixel(px, py) & 0xFFFFFF00u) != 0) return true;
        }
    }
    return false;
}

class AreaShapePicture : public Scene {};

TEST_F(AreaShapePicture, OutlinesLieAtTheirScreenCoordinates) {
    AreaWriterPolygon triangle;
    triangle.identifier = 2;
    triangle.vertices = {{420, 80}, {580, 120}, {470, 300}};
    std::vector<uint8_t> data = WriteAreaSet({AreaRectangle(1, 0, 100, 150, 300, 350), triangle});
    CAreaShape holder;
    ASSERT_EQ(1, CAreaShape::Init(&holder, data.data(), uint32_t(data.size())));
    Look({3, 5, 40}, {0, 1, 0});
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
                EXPECT_TRUE(LitWithinOne(x, y))
                    << "polygon " << i << " edge " << k << " at " << x << ", " << y;
            }
        }
    }
    EXPECT_FALSE(LitNear(200, 250)) << "the rectangle's inside";
    EXPECT_FALSE(LitNear(480, 160)) << "the triangle's inside";
    EXPECT_FALSE(LitNear(600, 420));
}

}  // namespace

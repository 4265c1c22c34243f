// Debug colours and wireframes on the driver.
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "graphics/lib/debug/qv_debug_bounds.h"
#include "graphics/lib/debug/qv_debug_color.h"
#include "graphics/lib/debug/qv_debug_model_bounds.h"
#include "graphics/lib/model/qv_model_file.h"
#include "tools/formats/model_writer.h"
#include "graphics/lib/gl/qv_gl_entry.h"
#include "graphics/lib/gl/qv_library.h"
#include "graphics/lib/math/qv_matrix_rotate.h"
#include "graphics/lib/shader/qv_shader_cache.h"
#include "graphics/lib/view/qv_view.h"
#include "tests/graphics/lib/gl/gl_view_test.h"
#include "tests/graphics/lib/gl/picture_check.h"

namespace {

// Runs in a GL window, so colours are read back from GL state and lines from the picture.
class QvDebugDrawGl : public GlViewTest {
protected:
    QvDebugDrawGl() : GlViewTest(0x4000) {}
    static std::array<float, 4> Current() {
        // Asks GL for the colour now in force, so a test judges what a call left behind and needs
        // no return value.
        std::array<float, 4> c{};
        glGetFloatv(GL_CURRENT_COLOR, c.data());
        return c;
    }
};

TEST_F(QvDebugDrawGl, ColoursFromNumbersAndTables) {
    qvDebugRandomColor(3, 4, 5);
    const auto a = Current();
    // Moves the generator elsewhere first, so the equal colour below comes from the triple and not
    // from leftover state.
    qvDebugColorSeed(1);
    qvDebugRandomColor(3, 4, 5);
    EXPECT_EQ(Current(), a);  // same seed, same colour
    // The triple 3, 4, 5 makes the seed 30021 + 28 + 5 = 30054.
    qvDebugColorSeed(3 * 10007 + 4 * 7 + 5);
    EXPECT_EQ(Current(), a);  // the seed form of the triple
    const uint32_t key[4] = {0, 0x036DB6D8, 0, 0};
    qvDebugHashColor(4, key);
    const auto h = Current();
    qvDebugHashColor(4, key);
    EXPECT_EQ(Current(), h);
    // Differs from key in the first word only, which must be enough to change the colour.
    const uint32_t other[4] = {1, 0x036DB6D8, 0, 0};
    qvDebugHashColor(4, other);
    EXPECT_NE(Current(), h);

    qvDebugColorIndex(200);
    EXPECT_EQ(Current(), (std::array<float, 4>{1, 1, 1, 1}));
    qvDebugColorIndex(2);
    EXPECT_EQ(Current(), (std::array<float, 4>{0, 1, 1, 1}));

    const float pink[4] = {1, 0.5f, 0.5f, 1};
    const float before = qvDebugGetColor(QV_DEBUG_NODE_TABLE, 0)[0];
    qvDebugSetColor(128, 0, pink);  // not a settable kind
    EXPECT_EQ(qvDebugGetColor(QV_DEBUG_NODE_TABLE, 0)[0], before);
    // Compared with the red read from the node table, so entry 0 of both tables has to start with
    // the same red.
    EXPECT_EQ(qvDebugGetColor(QV_DEBUG_MESH_TABLE, 0)[0], before);
    qvDebugSetColor(QV_DEBUG_MESH_TABLE, 8, pink);  // outside the table
    const float saved[4] = {qvDebugGetColor(QV_DEBUG_MESH_TABLE, 7)[0], 0, 0, 0};
    qvDebugSetColor(QV_DEBUG_MESH_TABLE, 7, pink);
    EXPECT_EQ(qvDebugGetColor(QV_DEBUG_MESH_TABLE, 7)[1], 0.5f);
    qvDebugSetColor(QV_DEBUG_MESH_TABLE, 7, saved);

    // Pairs of value and expected index. Bits take precedence over each other: 32 alone gives 4
    // but 34 (32 + 2) gives 3, the same as 2 alone, while 17 (16 + 1) gives 2 and 1 alone gives 1.
    const uint32_t values[][2] = {{0, 0}, {1, 1}, {2, 3}, {34, 3}, {4, 5}, {17, 2}, {32, 4},
                                  {8, 6}, {0x11, 2}};
    for (const auto& v : values) EXPECT_EQ(qvDebugTestColorIndex(v[0]), int32_t(v[1])) << v[0];
}

TEST_F(QvDebugDrawGl, ABoxWireframeDrawsItsEdgesOnly) {
    qvDebugDrawBegin();
    const QvVector centre = {0, 0, -4};
    const float yellow[4] = {1, 1, 0, 1};
    qvDebugDrawBox(&centre, 1, 1, 1, nullptr, yellow, 0);
    qvDebugDrawEnd();
    // The front face (z = -3) spans about a third of the screen around the
    // centre; its outline is yellow, its inside stays clear.
    const std::vector<uint8_t> pixels = PictureReadBack({0, 0, kSize, kSize});
    auto at = [&](int x, int y) { return &pixels[size_t(y * kSize + x) * 4]; };
    // A filled front face would colour the centre pixel.
    EXPECT_EQ(at(32, 32)[0], 0);
    int yellowPixels = 0;
    for (int i = 0; i < kSize * kSize; ++i) {
        if (pixels[size_t(i) * 4] > 200 && pixels[size_t(i) * 4 + 1] > 200) ++yellowPixels;
    }
    EXPECT_GT(yellowPixels, 40);
    EXPECT_LT(yellowPixels, 600);
    // A vertical edge of the front face crosses the row through the centre.
    int edges = 0;
    // The row must meet the left and the right edge, hence at least 2; lines wider than a pixel or
    // edges of the back face may add more.
    for (int x = 0; x < kSize; ++x) edges += at(x, 32)[0] > 200;
    EXPECT_GE(edges, 2);
}

// Lit pixels in screen columns [x0, x1).
int LitColumns(int x0, int x1) {
    const std::vector<uint8_t> pixels = PictureReadBack({x0, 0, x1 - x0, GlViewTest::kSize});
    int lit = 0;
    // Adds red, green and blue and ignores alpha. The low limit of 60 out of 765 lets dim or
    // smoothed lines count while a black background does not.
    for (size_t i = 0; i < pixels.size(); i += 4) lit += pixels[i] + pixels[i + 1] + pixels[i + 2] > 60;
    return lit;
}

// Node 0 has radius 1 around x = 0. Its child sits at x = 3 with radius 0.5, so it reaches from
// 2.5 to 3.5, far enough right to be told apart by screen column.
TEST_F(QvDebugDrawGl, NodeBoundsSkipAHiddenNodeUnlessAllAreShown) {
    ModelDesc d;
    d.nodes.resize(2);
    d.nodes[0].boundRadius = 1.0f;
    d.nodes[1].parent = 0;
    d.nodes[1].flags = 0x10;  // hidden
    d.nodes[1].translation[0] = 3.0f;
    d.nodes[1].boundRadius = 0.5f;
    std::vector<uint8_t> image = ModelWriteFile(d);
    const QvObject* model = qvModelFileLoad(image.data(), image.size());
    ASSERT_NE(model, nullptr);
    QvMatrix base = kQvMtxIdentity;
    // Element 14 is the z translation, which moves the model 6 units in front of the eye.
    base.m[14] = -6.0f;
    qvDebugDrawBegin();
    qvDebugDrawModelBounds(model, &base, nullptr, QV_BOUNDS_NODES);
    EXPECT_GT(LitColumns(20, 44), 0);  // node 0 around the centre
    EXPECT_EQ(LitColumns(44, kSize), 0);
    // Draws over the first picture without a clear; that does no harm, because the columns checked
    // next were empty until now.
    qvDebugDrawModelBounds(model, &base, nullptr, QV_BOUNDS_NODES | QV_BOUNDS_SHOW_ALL);
    EXPECT_GT(LitColumns(44, kSize), 0);
    // Cleared so that the call without the nodes bit is measured alone.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    qvDebugDrawModelBounds(model, &base, nullptr, 0);
    EXPECT_EQ(LitColumns(0, kSize), 0);
    qvDebugDrawEnd();
}

}  // namespace

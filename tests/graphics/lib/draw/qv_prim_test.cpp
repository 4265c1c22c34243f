// Simple primitives on the driver: screen primitives land on exact pixels,
// the depth window, blending modes and polygon primitives under the view
// matrix (pictures read from GL_BACK before any swap).
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "graphics/lib/draw/qv_prim.h"
#include "graphics/lib/gl/qv_gl_entry.h"
#include "graphics/lib/gl/qv_library.h"
#include "graphics/lib/math/qv_matrix_rotate.h"
#include "graphics/lib/shader/qv_shader_cache.h"
#include "graphics/lib/view/qv_view.h"
#include "tests/graphics/lib/gl/gl_view_test.h"
#include "tests/graphics/lib/gl/picture_check.h"

namespace {

struct Vertex2D {
    float x, y;
};

class QvPrimGl : public GlViewTest {
protected:
    QvPrimGl() : GlViewTest(0x2000) {}
    void SetUp() override {
        GlViewTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        qvDrawSetBlendMode(1);
        qvDrawSetTexture(nullptr, -1);
    }
    void TearDown() override {
        GlViewTest::TearDown();
        qvDrawSetBlendMode(1);
    }
    // A quad over screen pixels [x0, x1) x [y0, y1), y downwards.
    static void Quad(float x0, float y0, float x1, float y1, float z) {
        const Vertex2D v[4] = {{x0, y0}, {x0, y1}, {x1, y0}, {x1, y1}};
        qvDrawPrimitives(1, v, 4, z);
    }
    // GL rectangle of screen pixels [x0, x1) x [y0, y1).
    static PictureRect Screen(int x0, int y0, int x1, int y1) {
        return {x0, kSize - y1, x1 - x0, y1 - y0};
    }
};

TEST_F(QvPrimGl, AScreenQuadCoversExactlyItsPixels) {
    const float red[4] = {1, 0, 0, 1};
    qvDrawSetState2DColor(0, red, 0);
    Quad(10, 20, 30, 28, -5.0f);
    qvDrawEnd2D();
    EXPECT_TRUE(PictureMatchesColour(Screen(10, 20, 30, 28), 255, 0, 0, 2));
    EXPECT_TRUE(PictureMatchesColour(Screen(9, 20, 10, 28), 0, 0, 0, 2));
    EXPECT_TRUE(PictureMatchesColour(Screen(30, 20, 31, 28), 0, 0, 0, 2));
    EXPECT_TRUE(PictureMatchesColour(Screen(10, 19, 30, 20), 0, 0, 0, 2));
    EXPECT_TRUE(PictureMatchesColour(Screen(10, 28, 30, 29), 0, 0, 0, 2));
}

TEST_F(QvPrimGl, NothingIsDrawnInFrontOfTheNearDistance) {
    const float green[4] = {0, 1, 0, 1};
    qvDrawSetState2DColor(0, green, 0);
    Quad(0, 0, kSize, kSize, -0.5f);
    EXPECT_TRUE(PictureMatchesColour(Screen(0, 0, kSize, kSize), 0, 0, 0, 0));
    Quad(0, 0, 8, 8, -1.0f);  // at -near: drawn
    qvDrawEnd2D();
    EXPECT_TRUE(PictureMatchesColour(Screen(0, 0, 8, 8), 0, 255, 0, 2));
}

TEST_F(QvPrimGl, ReverseSubtractBlendingAndBackToAdd) {
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    const float red[4] = {1, 0, 0, 1};
    qvDrawSetBlendMode(2);
    qvDrawSetState2DColor(0, red, 1);
    Quad(0, 0, 16, 16, -2.0f);
    EXPECT_TRUE(PictureMatchesColour(Screen(0, 0, 16, 16), 0, 255, 255, 2));
    GLint equation = 0;
    glGetIntegerv(GL_BLEND_EQUATION_RGB, &equation);
    EXPECT_EQ(equation, GL_FUNC_REVERSE_SUBTRACT);
    qvDrawSetBlendMode(1);
    const float half[4] = {0, 0, 1, 0.5f};
    qvDrawSetState2DColor(0, half, 1);
    glGetIntegerv(GL_BLEND_EQUATION_RGB, &equation);
    EXPECT_EQ(equation, GL_FUNC_ADD);
    Quad(32, 0, 48, 16, -2.0f);
    qvDrawEnd2D();
    EXPECT_TRUE(PictureMatchesColour(Screen(32, 0, 48, 16), 128, 128, 255, 3));
}

TEST_F(QvPrimGl, PerVertexColourLayoutAndPolygonLines) {
    struct Vertex {
        float x, y;
        uint32_t colour;
    };
    const Vertex v[4] = {{40, 40, 0x00FF00FFu}, {40, 50, 0x00FF00FFu}, {50, 40, 0x00FF00FFu},
                         {50, 50, 0x00FF00FFu}};
    qvDrawSetState2D(1, 0);
    qvDrawPrimitives(1, v, 4, -3.0f);
    qvDrawEnd2D();
    EXPECT_TRUE(PictureMatchesColour(Screen(40, 40, 50, 50), 0, 255, 0, 2));

    // A polygon-primitive triangle under a view matrix that moves it back.
    QvMatrix view;
    qvMtxIdentity(&view);
    view.m[14] = -10.0f;
    qvDrawSetViewMatrix(&view);
    const float blue[4] = {0, 0, 1, 1};
    qvDrawSetColorState(blue, 0);
    const float tri[9] = {-1, -1, 0, 1, -1, 0, 0, 1, 0};
    qvDrawTriangleArray(0, tri, 3);
    qvPolyEnd();
    // The centre pixel of the screen lies inside the triangle.
    EXPECT_TRUE(PictureMatchesColour(Screen(31, 31, 33, 33), 0, 0, 255, 2));
    qvMtxIdentity(&view);
    qvDrawSetViewMatrix(&view);
}

// Quads of one draw: the pixels of the same quads drawn one by one (more
// quads than one array holds, one behind the far distance left out, a
// translucent one blended); the arrays a mesh left set up are the caller's
// again afterwards, and the current colour is the last vertex's.
TEST_F(QvPrimGl, ScreenQuadsInOneDrawMatchQuadsDrawnOneByOne) {
    struct Vertex {
        float x, y;
        uint32_t colour;
    };
    constexpr int kQuads = 300;
    std::vector<Vertex> v;
    std::vector<float> depths;
    for (int q = 0; q < kQuads; ++q) {
        const float x = float(q % 30) * 2.0f, y = float(q / 30) * 3.0f;
        const uint32_t colour = q == 150 ? 0x2080FF80u : 0x10203FFFu + uint32_t(q) * 0x01071300u;
        v.push_back({x, y, colour});
        v.push_back({x + 2, y, colour});
        v.push_back({x + 2, y + 3, colour});
        v.push_back({x, y + 3, colour});
        depths.push_back(q == 7 ? -1000.0f : -2.0f - float(q % 3));
    }
    const PictureRect all = Screen(0, 0, kSize, kSize);
    glClearColor(0.1f, 0.2f, 0.3f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    qvDrawSetState2D(1, 1);
    for (int q = 0; q < kQuads; ++q) qvDrawPrimitivesMode(GL_QUADS, &v[size_t(q) * 4], 4, depths[size_t(q)]);
    qvDrawEnd2D();
    const std::vector<uint8_t> oneByOne = PictureReadBack(all);

    const float normals[3] = {0, 0, 1};
    glEnableClientState(GL_NORMAL_ARRAY);
    glNormalPointer(GL_FLOAT, 0, normals);
    glDisableClientState(GL_COLOR_ARRAY);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    qvDrawSetState2D(1, 1);
    qvDrawScreenQuads(v.data(), depths.data(), kQuads);
    qvDrawEnd2D();
    EXPECT_TRUE(PictureMatches(all, oneByOne, 0, true));

    EXPECT_TRUE(glIsEnabled(GL_NORMAL_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_COLOR_ARRAY));
    void* pointer = nullptr;
    glGetPointerv(GL_NORMAL_ARRAY_POINTER, &pointer);
    EXPECT_EQ(pointer, static_cast<const void*>(normals));
    glDisableClientState(GL_NORMAL_ARRAY);
    float current[4] = {};
    glGetFloatv(GL_CURRENT_COLOR, current);
    const uint32_t last = v.back().colour;
    EXPECT_FLOAT_EQ(current[0], float(last >> 24) / 255.0f);
    EXPECT_FLOAT_EQ(current[3], float(last & 0xFF) / 255.0f);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// Quads of one draw whose four vertex alphas are 0 leave nothing while the
// alpha test drops alpha 0 (an opaque quad behind them still shows), but
// write depth where the test passes every alpha; a quad with one visible
// corner is drawn.
TEST_F(QvPrimGl, ClearScreenQuadsLeaveNothingOnlyWhereTheAlphaTestDropsThem) {
    struct Vertex {
        float x, y;
        uint32_t colour;
    };
    const auto QuadAt = [](float x0, float y0, float x1, float y1, uint32_t colour, uint32_t lastColour) {
        return std::vector<Vertex>{{x0, y0, colour}, {x1, y0, colour}, {x1, y1, colour}, {x0, y1, lastColour}};
    };
    const struct {
        GLenum function;
        bool clearWritesDepth;
    } cases[] = {{GL_GREATER, false}, {GL_ALWAYS, true}};
    for (const auto& c : cases) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        qvDrawSetAlphaTest(c.function, 0.0f);
        std::vector<Vertex> front = QuadAt(8, 8, 24, 24, 0xFF000000u, 0xFF000000u);
        const std::vector<Vertex> corner = QuadAt(40, 8, 56, 24, 0x0000FF00u, 0x0000FFFFu);
        front.insert(front.end(), corner.begin(), corner.end());
        const float nearDepths[2] = {-2.0f, -2.0f};
        qvDrawSetState2D(1, 1);
        qvDrawScreenQuads(front.data(), nearDepths, 2);
        const std::vector<Vertex> behind = QuadAt(0, 0, 64, 32, 0x00FF00FFu, 0x00FF00FFu);
        const float farDepth = -10.0f;
        qvDrawScreenQuads(behind.data(), &farDepth, 1);
        qvDrawEnd2D();
        const int green = c.clearWritesDepth ? 0 : 255;
        EXPECT_TRUE(PictureMatchesColour(Screen(10, 10, 22, 22), 0, green, 0, 2)) << c.function;
        EXPECT_TRUE(PictureMatchesColour(Screen(0, 0, 64, 6), 0, 255, 0, 2)) << c.function;
        // The corner quad wrote depth wherever its alpha passed the test.
        EXPECT_FALSE(PictureMatchesColour(Screen(40, 8, 56, 24), 0, 255, 0, 2)) << c.function;
    }
    qvDrawSetAlphaTest(GL_GREATER, 0.0f);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

}  // namespace

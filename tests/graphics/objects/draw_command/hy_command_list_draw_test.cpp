// Drawing queued commands under Xvfb: groups, the pass filter, screen-space
// commands ignoring the view, the blend byte fallback, lines in the command
// colour where the camera projects them.
#include "graphics/lib/draw/qv_prim.h"
#include "graphics/objects/draw_command/hy_draw_command.h"
#include "graphics/objects/render_attr/hy_render_attr.h"
#include "graphics/objects/shape/hy_shape.h"
#include "graphics/objects/system/hy_error.h"
#include "tests/graphics/objects/draw_command/gl_scene.h"

namespace {

struct V16 {
    float x, y, z;
    uint32_t colour;
};

using CommandDrawGl = GlScene;

}  // namespace

TEST_F(CommandDrawGl, SevenVerticesInGroupsOfThreeDrawTwoTriangles) {
    // Two triangles left and right of the centre; the seventh vertex with the
    // first two of a third group would cover the middle.
    const V16 v[7] = {{-3, -1, 0, 0xFFFF0000u}, {-1, -1, 0, 0xFFFF0000u}, {-2, 1, 0, 0xFFFF0000u},
                      {1, -1, 0, 0xFF00FF00u},  {3, -1, 0, 0xFF00FF00u},  {2, 1, 0, 0xFF00FF00u},
                      {0, 3, 0, 0xFF0000FFu}};
    ASSERT_EQ(HyDrawCmd0(v, 7, 3, 0), 1);
    m_context->Execute(1);
    int lx, ly, rx, ry;
    Project(-2, -0.5f, 0, &lx, &ly);
    Project(2, -0.5f, 0, &rx, &ry);
    EXPECT_EQ(GlGraphics::Pixel(lx, ly) >> 8, 0xFF0000u);
    EXPECT_EQ(GlGraphics::Pixel(rx, ry) >> 8, 0x00FF00u);
    EXPECT_EQ(GlGraphics::Pixel(32, 32) >> 8, 0u);
}

TEST_F(CommandDrawGl, ATranslucentCommandDrawsInPassTwoOnly) {
    const V16 v[4] = {{0, 0, -5, 0xFFFFFFFFu},
                      {64, 0, -5, 0xFFFFFFFFu},
                      {0, 64, -5, 0xFFFFFFFFu},
                      {64, 64, -5, 0xFFFFFFFFu}};
    ASSERT_EQ(HyDrawCmd7(v, 4, 1), 1);
    HyDrawPacket* packet = m_context->Packet(0);
    LoadProjection();
    HyCommandListDraw(packet, m_context, 1);
    EXPECT_EQ(GlGraphics::Pixel(32, 32) >> 8, 0u);
    HyCommandListDraw(packet, m_context, 2);
    EXPECT_EQ(GlGraphics::Pixel(32, 32) >> 8, 0xFFFFFFu);
    // Drawn once: the vertices are dropped after drawing.
    EXPECT_EQ(static_cast<const HyDrawCommand*>(packet->userData)->vertices, nullptr);
}

TEST_F(CommandDrawGl, AScreenSpaceLineIgnoresTheView) {
    // The camera looks away from the origin: a 3-D line there is not seen,
    // the screen line lands on its pixels all the same.
    const QvVector eye = {50, 0, 0}, target = {100, 0, 0};
    m_camera.SetPosition(&eye);
    m_camera.SetTarget(&target);
    m_context->WritableAttr()->commandColour = 0xFF00FF00u;
    const V16 line[2] = {{4, 20, -5, 0}, {60, 20, -5, 0}};
    ASSERT_EQ(HyDrawCmd17(line, 2, 0), 1);
    m_context->Execute(1);
    EXPECT_EQ(Screen(32, 20) >> 8, 0x00FF00u);
    EXPECT_EQ(Screen(32, 40) >> 8, 0u);
}

TEST_F(CommandDrawGl, BlendByteSevenReports119AndBlendsAsAlpha) {
    const V16 under[4] = {{0, 0, -6, 0xFFFF0000u},
                          {64, 0, -6, 0xFFFF0000u},
                          {0, 64, -6, 0xFFFF0000u},
                          {64, 64, -6, 0xFFFF0000u}};
    const V16 over[4] = {{0, 0, -5, 0x800000FFu},
                         {64, 0, -5, 0x800000FFu},
                         {0, 64, -5, 0x800000FFu},
                         {64, 64, -5, 0x800000FFu}};
    ASSERT_EQ(HyDrawCmd7(under, 4, 0), 1);
    m_context->WritableAttr()->blendMode = 7;
    ASSERT_EQ(HyDrawCmd7(over, 4, 1), 1);
    m_context->Execute(1);
    EXPECT_EQ(HyErrorLastReport().code, HY_ERR_NOT_IMPLEMENTED);
    const uint32_t p = GlGraphics::Pixel(32, 32);
    EXPECT_NEAR(Red(p), 127, 2);  // source alpha over the red: mode 1
    EXPECT_NEAR(Blue(p), 128, 2);
}

TEST_F(CommandDrawGl, AWireBoxAndAGridLandWhereTheCameraProjectsThemInTheCommandColour) {
    const QvVector4 lo = {-2, -2, -2, 1}, hi = {2, 2, 2, 1};
    const HyBoxRecord box = {lo, hi, 0xFF00FF00u};
    ASSERT_EQ(HyDrawBox(&box, 0), 1);
    const QvVector4 origin = {0, 0, 0, 1};
    HyGridRecord grid = {origin, 2, 2, 1.0f, 1, 0xFFFF0000u};
    ASSERT_EQ(HyDrawGridXY(&grid, 0), 1);
    m_context->Execute(1);
    int x, y;
    for (float cx : {-2.0f, 2.0f}) {
        for (float cy : {-2.0f, 2.0f}) {
            for (float cz : {-2.0f, 2.0f}) {
                Project(cx, cy, cz, &x, &y);
                EXPECT_TRUE(NearPixel(x, y, 0x00FF0000u)) << cx << " " << cy << " " << cz;
            }
        }
    }
    Project(-1, -1, 0, &x, &y);
    EXPECT_TRUE(NearPixel(x, y, 0xFF000000u));
    Project(1, 1, 0, &x, &y);
    EXPECT_TRUE(NearPixel(x, y, 0xFF000000u));
    Project(0.5f, 0.5f, 0, &x, &y);  // inside a cell: clear
    EXPECT_EQ(GlGraphics::Pixel(x, y) >> 8, 0u);
}

// The runtime's primitive drawers on the driver: pictures read from GL_BACK
// before any swap.
#include <gtest/gtest.h>

#include <cmath>

#include "effects/base/heap/lck_heap.h"
#include "effects/base/maths/lck_matrix.h"
#include "effects/base/view/lck_view.h"
#include "effects/runtime/prim/lck_prim_draw.h"
#include "tests/effects/runtime/prim/prim_gl_test.h"
#include "tests/graphics/lib/gl/one_light.h"

namespace {

// Draws primitives in small batches and checks the pixels that come out. Each test builds a few
// vertices or billboards, passes a drawer to the fixture's Batch, which sets mode, texture and
// blend around it, and then reads the picture back. World-space shapes are compared at places
// found by projecting eye-space points, screen-space ones at exact pixel rectangles with y
// downwards. Tests that draw more than once clear in between, because a picture left from an
// earlier batch would satisfy or spoil the next check.
constexpr uint32_t kWhite = 0xFFFFFFFF;

// Adds single-pixel reads and a check of a projected rectangle's extent to the batch fixture.
class LckPrimPictureGl : public PrimGlTest {
protected:
    // RGBA of a window pixel.
    static uint32_t Pixel(int x, int y) {
        const std::vector<uint8_t> p = PictureReadBack({x, y, 1, 1});
        // Red goes in the top byte, the same layout as the vertex colours, so a pixel can be
        // compared directly with a constant such as 0x00FF00FF, alpha included.
        return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
    }

    // The pixels of an eye-space rectangle at depth z: those wholly inside
    // (inner) and the ring just outside it (outer).
    struct Footprint {
        int x0, y0, x1, y1;  // inner, GL window pixels [x0, x1) x [y0, y1)
    };
    // Projects two opposite corners and rounds inwards, low edges up and high edges down, so that
    // pixels cut by an edge are left out. Edges at 8.8 and 55.2 give [9, 55).
    Footprint Inner(float halfW, float halfH, float z) const {
        float ax, ay, bx, by;
        Project(-halfW, -halfH, z, &ax, &ay);
        Project(halfW, halfH, z, &bx, &by);
        return {int(std::ceil(ax)), int(std::ceil(ay)), int(std::floor(bx)), int(std::floor(by))};
    }
    // Everything inside is the colour; one pixel further out on each side is
    // black.
    ::testing::AssertionResult Covers(const Footprint& f, uint8_t r, uint8_t g, uint8_t b) {
        if (auto in = PictureMatchesColour({f.x0, f.y0, f.x1 - f.x0, f.y1 - f.y0}, r, g, b, 2); !in) {
            return in;
        }
        // The pixel next to the inner area may be cut by the edge and have either colour, so the
        // ring skips it. With x0 = 9 and x1 = 55, columns 8 and 55 are skipped and columns 7 and
        // 56 must be black.
        const PictureRect ring[4] = {{f.x0 - 2, f.y0, 1, f.y1 - f.y0}, {f.x1 + 1, f.y0, 1, f.y1 - f.y0},
                                     {f.x0, f.y0 - 2, f.x1 - f.x0, 1}, {f.x0, f.y1 + 1, f.x1 - f.x0, 1}};
        for (const PictureRect& p : ring) {
            if (auto out = PictureMatchesColour(p, 0, 0, 0, 2); !out) return out;
        }
        return ::testing::AssertionSuccess();
    }
};

TEST_F(LckPrimPictureGl, ABillboardTurnedAQuarterExchangesWidthAndHeight) {
    for (int32_t rotation : {0, 0x4000}) {
        SCOPED_TRACE(rotation);
        // Without this the first, wider picture would still be there when the turned one is
        // checked.
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        LckBillboard b = {0, 0, -10, kWhite, 6, 3, 0, 0, 1, 1, rotation, 0};
        Batch(LCK_PRIM_BILLBOARDS, list_, 3, 0, [&] { LckPrimDrawBillboards(&b, 1, nullptr); });
        const bool turned = rotation != 0;
        // The billboard is 6 by 3, so its half sizes are 3 and 1.5; 0x4000 is a quarter of the
        // 65536 steps in a full turn and swaps them.
        EXPECT_TRUE(Covers(Inner(turned ? 1.5f : 3.0f, turned ? 3.0f : 1.5f, -10), 255, 255, 255));
    }
}

TEST_F(LckPrimPictureGl, BillboardsFollowTheViewAndNodeMatricesOnTheProcessor) {
    LckMatrix viewMatrix, node;
    // The view supplies the depth and the node the sideways offset: the billboard's own position
    // is the origin, so its centre must land at (2, 1, -10).
    LckMtxTranslateXyz(&viewMatrix, 0, 0, -10, LckMtxIdentityConst());
    LckMtxTranslateXyz(&node, 2, 1, 0, LckMtxIdentityConst());
    view_->SetMatrix(&viewMatrix);
    LckBillboard b = {0, 0, 0, 0xFF0000FF, 2, 2, 0, 0, 1, 1, 0, 0};
    Batch(LCK_PRIM_BILLBOARDS, list_, 3, 0, [&] { LckPrimDrawBillboards(&b, 1, &node); });
    Footprint f = Inner(1, 1, -10);
    float dx, dy, cx, cy;
    Project(2, 1, -10, &dx, &dy);
    Project(0, 0, -10, &cx, &cy);
    // At one fixed depth a sideways move shifts every projected point equally. The expected area
    // is therefore the centred footprint moved by the distance between the two projected centres,
    // in whole pixels.
    const int sx = int(std::lround(dx - cx)), sy = int(std::lround(dy - cy));
    EXPECT_TRUE(Covers({f.x0 + sx, f.y0 + sy, f.x1 + sx, f.y1 + sy}, 255, 0, 0));
}

TEST_F(LckPrimPictureGl, StripsTakeRgbaBytesUnderTheViewAndNodeMatrices) {
    LckMatrix viewMatrix, node;
    LckMtxTranslateXyz(&viewMatrix, 0, 0, -10, LckMtxIdentityConst());
    LckMtxTranslateXyz(&node, -1, 0, 0, LckMtxIdentityConst());
    view_->SetMatrix(&viewMatrix);
    // Two unit squares, side by side with a gap: one strip each.
    const uint32_t green = 0x00FF00FF;
    // In x the squares run from -2 to 0 and from 2 to 4; the node's -1 brings them to -3 to -1 and
    // 1 to 3.
    LckStripVertex v[8] = {{-2, 1, 0, green, 0, 0}, {-2, -1, 0, green, 0, 1}, {0, 1, 0, green, 1, 0},
                           {0, -1, 0, green, 1, 1},  {2, 1, 0, green, 0, 0},  {2, -1, 0, green, 0, 1},
                           {4, 1, 0, green, 1, 0},   {4, -1, 0, green, 1, 1}};
    // Eight vertices at four per strip make two separate strips, with no triangles joining the
    // fourth vertex to the fifth.
    Batch(LCK_PRIM_STRIPS, list_, 3, 0, [&] { LckPrimDrawStrips(v, 8, 4, &node); });
    float ax, ay, bx, by, cx, cy;
    Project(-2.5f, 0, -10, &ax, &ay);  // inside the first, moved by -1
    Project(1.0f, 0, -10, &bx, &by);   // the gap
    Project(2.5f, 0, -10, &cx, &cy);   // inside the second
    EXPECT_EQ(Pixel(int(ax), int(ay)), 0x00FF00FFu);
    // The shift drops alpha, so only the colour has to be black here.
    EXPECT_EQ(Pixel(int(bx), int(by)) >> 8, 0u);
    EXPECT_EQ(Pixel(int(cx), int(cy)), 0x00FF00FFu);

    glClear(GL_COLOR_BUFFER_BIT);
    // Without a node matrix the square stays at -2 to 0, so the point probed next, -1, is now its
    // middle.
    Batch(LCK_PRIM_STRIPS, list_, 3, 0, [&] { LckPrimDrawStrip(v, 4, nullptr); });
    Project(-1.0f, 0, -10, &ax, &ay);
    EXPECT_EQ(Pixel(int(ax), int(ay)), 0x00FF00FFu);
}

TEST_F(LckPrimPictureGl, AFourVertexScreenStripIsARectangleScaledAboutItsMovedCentre) {
    // Pixels (10, 10) to (30, 20); the matrix doubles and moves by (5, 3):
    // centre (25, 18), 40 by 20.
    LckStripVertex v[4] = {{10, 10, 0, kWhite, 0, 0}, {10, 20, 0, kWhite, 0, 1},
                           {30, 10, 0, kWhite, 1, 0}, {30, 20, 0, kWhite, 1, 1}};
    LckMatrix m;
    LckMtxScaleXyz(&m, 2, 2, 2, LckMtxIdentityConst());
    // Written straight into the matrix after the scaling, so the translation is exactly (5, 3) and
    // not doubled.
    m.m[12] = 5, m.m[13] = 3;
    Batch(LCK_PRIM_SCREEN, list_, 3, 0, [&] { LckPrimDrawScreenStrip(v, 4, &m); });
    // The size doubles about the rectangle's own centre: (20, 15) moves to (25, 18), and 20 by 10
    // becomes 40 by 20. Scaling about the screen origin would have put the centre at (45, 33). The
    // four checks that follow are one pixel wide, so an error of a single pixel on any side shows.
    EXPECT_TRUE(PictureMatchesColour(Screen(5, 8, 45, 28), 255, 255, 255, 2));
    EXPECT_TRUE(PictureMatchesColour(Screen(4, 8, 5, 28), 0, 0, 0, 2));
    EXPECT_TRUE(PictureMatchesColour(Screen(45, 8, 46, 28), 0, 0, 0, 2));
    EXPECT_TRUE(PictureMatchesColour(Screen(5, 7, 45, 8), 0, 0, 0, 2));
    EXPECT_TRUE(PictureMatchesColour(Screen(5, 28, 45, 29), 0, 0, 0, 2));

    // Any other count is a strip through the vertices' own pixels.
    glClear(GL_COLOR_BUFFER_BIT);
    LckStripVertex tri[3] = {{0, 0, 0, kWhite, 0, 0}, {0, 64, 0, kWhite, 0, 1}, {64, 0, 0, kWhite, 1, 0}};
    // The same matrix is passed again, but with three vertices it must have no effect.
    Batch(LCK_PRIM_SCREEN, list_, 3, 0, [&] { LckPrimDrawScreenStrip(tri, 3, &m); });
    EXPECT_TRUE(PictureMatchesColour(Screen(1, 1, 20, 20), 255, 255, 255, 2));
    // The triangle's long side is x + y = 64, so this corner lies outside it. Doubled and moved by
    // the matrix, the triangle would cover it.
    EXPECT_TRUE(PictureMatchesColour(Screen(40, 40, 64, 64), 0, 0, 0, 2));
}

TEST_F(LckPrimPictureGl, ScreenQuadsDrawEachGroupAsARectangle) {
    LckStripVertex v[10] = {};
    const float origin[2][2] = {{4, 4}, {40, 30}};
    for (int q = 0; q < 2; ++q) {
        const float x = origin[q][0], y = origin[q][1];
        // Groups are five vertices apart although only the first four make the rectangle.
        LckStripVertex* g = v + q * 5;
        g[0] = {x, y, 0, 0x00FF00FF, 0, 0};
        g[1] = {x, y + 10, 0, 0x00FF00FF, 0, 1};
        g[2] = {x + 10, y, 0, 0x00FF00FF, 1, 0};
        g[3] = {x + 10, y + 10, 0, 0x00FF00FF, 1, 1};
        g[4] = {0, 0, 0, 0xFFFFFFFF, 0, 0};  // the group's fifth, unused
    }
    Batch(LCK_PRIM_SCREEN, list_, 3, 0, [&] { LckPrimDrawScreenQuads(v, 10, 5, nullptr); });
    EXPECT_TRUE(PictureMatchesColour(Screen(4, 4, 14, 14), 0, 255, 0, 2));
    EXPECT_TRUE(PictureMatchesColour(Screen(40, 30, 50, 40), 0, 255, 0, 2));
    // If the ten vertices were run as one strip, a triangle such as (14, 14), (0, 0), (40, 30)
    // would colour part of this area.
    EXPECT_TRUE(PictureMatchesColour(Screen(20, 14, 40, 30), 0, 0, 0, 2));
}

TEST_F(LckPrimPictureGl, AScreenFillIsAnUntexturedStripMovedByTheTranslation) {
    LckStripVertex v[4] = {{8, 8, 0, 0xFF0000FF, 0, 0}, {8, 24, 0, 0xFF0000FF, 0, 0},
                           {40, 8, 0, 0xFF0000FF, 0, 0}, {40, 24, 0, 0xFF0000FF, 0, 0}};
    LckMatrix m;
    LckMtxTranslateXyz(&m, 10, 20, 0, LckMtxIdentityConst());
    // Had this factor been applied, the left edge would be at 8 * 3 + 10 = 34 and not at 18.
    m.m[0] = 3;  // only the translation counts
    // With a null list, Batch selects texture index -1, which suits the untextured mode.
    Batch(LCK_PRIM_SCREEN_UNTEXTURED, nullptr, 3, 0, [&] { LckPrimDrawScreenFill(v, 4, &m); });
    EXPECT_TRUE(PictureMatchesColour(Screen(18, 28, 50, 44), 255, 0, 0, 2));
    EXPECT_TRUE(PictureMatchesColour(Screen(17, 28, 18, 44), 0, 0, 0, 2));
    EXPECT_TRUE(PictureMatchesColour(Screen(50, 28, 51, 44), 0, 0, 0, 2));
    EXPECT_TRUE(PictureMatchesColour(Screen(18, 44, 50, 45), 0, 0, 0, 2));
}

TEST_F(LckPrimPictureGl, AScreenFillWithoutItsWorkListDrawsNothing) {
    LckStripVertex v[4] = {{8, 8, 0, 0xFF0000FF, 0, 0}, {8, 24, 0, 0xFF0000FF, 0, 0},
                           {40, 8, 0, 0xFF0000FF, 0, 0}, {40, 24, 0, 0xFF0000FF, 0, 0}};
    LckHeap* heap = LckHeapGetCurrent();
    // With no current heap the fill cannot get memory for its work list, and it must then leave
    // the picture alone.
    LckHeapSetCurrent(nullptr);
    Batch(LCK_PRIM_SCREEN_UNTEXTURED, nullptr, 3, 0, [&] { LckPrimDrawScreenFill(v, 4, nullptr); });
    // Put back before the check, so that whatever runs later, TearDown included, finds the heap
    // again.
    LckHeapSetCurrent(heap);
    EXPECT_TRUE(PictureMatchesColour(Screen(0, 0, kSize, kSize), 0, 0, 0, 0));
}

TEST_F(LckPrimPictureGl, ALineArrayIsDrawnInOneColourUnderTheViewAndNodeMatrices) {
    LckMatrix node;
    LckMtxTranslateXyz(&node, 0, 1, -10, LckMtxIdentityConst());
    // Plain x, y, z triples: the drawer takes one colour for the whole array and a count of
    // points, here 2. The ends at -20 and 20 reach past both sides of the window at this depth, so
    // the line crosses every column.
    const float line[6] = {-20, 0, 0, 20, 0, 0};
    const float blue[4] = {0, 0, 1, 1};
    Batch(LCK_PRIM_STRIPS, list_, 3, 0, [&] { LckPrimDrawLineArray(line, blue, 2, &node); });
    float x, y, bx, by;
    Project(0, 1, -10, &x, &y);
    Project(0, 0, -10, &bx, &by);
    // The line's row lies within a pixel of the projected point.
    auto blueNear = [](int px, float py) {
        for (int row = int(py) - 1; row <= int(py) + 1; ++row) {
            if (Pixel(px, row) == 0x0000FFFFu) return true;
        }
        return false;
    };
    EXPECT_TRUE(blueNear(int(x), y));
    EXPECT_TRUE(blueNear(5, y));
    // The row at height 0 must stay dark; the line would be there if the node's move by 1 were
    // lost.
    EXPECT_FALSE(blueNear(int(bx), by));
}

TEST_F(LckPrimPictureGl, LitBillboardsAreShadedApartByTheirTilt) {
    glMatrixMode(GL_MODELVIEW);
    // OpenGL transforms a light's position by the modelview matrix current when it is set, so the
    // matrix has to be the identity before the light is placed.
    glLoadIdentity();
    const QvLightState lights = SetOneWhiteLight(0, 0, 1);
    // The two differ only in x and in the last field, the tilt: 0x3000 of 65536 steps is 67.5
    // degrees.
    LckLitBillboard b[2] = {{-3, 0, -10, kWhite, 4, 4, 0, 0, 1, 1, 0, 0, 0},
                            {3, 0, -10, kWhite, 4, 4, 0, 0, 1, 1, 0, 0, 0x3000}};
    Batch(LCK_PRIM_LIT_BILLBOARDS, list_, 3, 0, [&] { LckPrimDrawLitBillboards(b, 2, nullptr); });
    float lx, ly, rx, ry;
    Project(-3, 0, -10, &lx, &ly);
    Project(3, 0, -10, &rx, &ry);
    const uint32_t facing = Pixel(int(lx), int(ly));
    const uint32_t tilted = Pixel(int(rx), int(ry));
    *qvLightStateMutable() = lights;
    glDisable(GL_LIGHT0);
    // Facing the light: full white; tilted by 67.5 degrees: cos = 0.38.
    EXPECT_GE(facing >> 24, 250u);
    // 255 * cos(67.5 degrees) is about 98, and 6 either way allows for rounding in the lighting.
    EXPECT_NEAR(double(tilted >> 24), 255.0 * std::cos(0x3000 * 2 * M_PI / 65536), 6.0);
    // A white light on a white surface must shade to grey, so red equals green.
    EXPECT_EQ(tilted >> 24, (tilted >> 16) & 0xFF);
}

TEST_F(LckPrimPictureGl, NothingIsDrawnWithoutAViewOrWhileItsSuppressionWordsAreSet) {
    LckBillboard b = {0, 0, -10, kWhite, 6, 3, 0, 0, 1, 1, 0, 0};
    LckLitBillboard lit = {0, 0, -10, kWhite, 6, 3, 0, 0, 1, 1, 0, 0, 0};
    LckStripVertex v[4] = {{10, 10, 0, kWhite, 0, 0}, {10, 20, 0, kWhite, 0, 1},
                           {30, 10, 0, kWhite, 1, 0}, {30, 20, 0, kWhite, 1, 1}};
    LckStripVertex w[4] = {{-2, 2, -10, kWhite, 0, 0}, {-2, -2, -10, kWhite, 0, 1},
                           {2, 2, -10, kWhite, 1, 0}, {2, -2, -10, kWhite, 1, 1}};
    const float line[6] = {-20, 0, -10, 20, 0, -10};
    const float white[4] = {1, 1, 1, 1};
    // Runs every drawer under test once, each in a batch of the mode it belongs to, so one blank
    // picture answers for all of them.
    auto drawAll = [&] {
        Batch(LCK_PRIM_BILLBOARDS, list_, 3, 0, [&] { LckPrimDrawBillboards(&b, 1, nullptr); });
        Batch(LCK_PRIM_LIT_BILLBOARDS, list_, 3, 0, [&] { LckPrimDrawLitBillboards(&lit, 1, nullptr); });
        Batch(LCK_PRIM_STRIPS, list_, 3, 0, [&] {
            LckPrimDrawStrip(w, 4, nullptr);
            LckPrimDrawStrips(w, 4, 4, nullptr);
        });
        Batch(LCK_PRIM_STRIPS, list_, 3, 0, [&] { LckPrimDrawLineArray(line, white, 2, nullptr); });
        Batch(LCK_PRIM_SCREEN, list_, 3, 0, [&] {
            LckPrimDrawScreenStrip(v, 4, nullptr);
            LckPrimDrawScreenQuads(v, 4, 4, nullptr);
        });
        Batch(LCK_PRIM_SCREEN_UNTEXTURED, nullptr, 3, 0, [&] { LckPrimDrawScreenFill(v, 4, nullptr); });
    };
    struct Case {
        const char* name;
        bool noView;
        int32_t suppress[2];
    };
    // Either word suppresses by itself, and any value but 0 counts, as the 1 and the -1 show.
    const Case kCases[] = {{"no view", true, {0, 0}}, {"first word", false, {1, 0}},
                           {"second word", false, {0, -1}}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        view_->drawSuppress[0] = c.suppress[0];
        view_->drawSuppress[1] = c.suppress[1];
        LckSetCurrentView(c.noView ? nullptr : view_);
        drawAll();
        // Tolerance 0 over the whole window: not even a faint pixel may appear.
        EXPECT_TRUE(PictureMatchesColour(Screen(0, 0, kSize, kSize), 0, 0, 0, 0));
    }
    view_->drawSuppress[0] = view_->drawSuppress[1] = 0;
    LckSetCurrentView(view_);
    // The counter-check: with a view current and both words 0, the same calls must leave something
    // in the picture. Otherwise the cases above would also pass if no drawer ever drew.
    drawAll();
    EXPECT_FALSE(PictureMatchesColour(Screen(0, 0, kSize, kSize), 0, 0, 0, 0));
}

}  // namespace

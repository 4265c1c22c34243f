// Primitive lists drawn under Xvfb: textured and coloured screen quads, the
// pass of translucent batches, the cube-map cross and the GLSL form.
#include <GL/gl.h>
#include <GL/glext.h>

#include <utility>
#include <vector>

#include "graphics/lib/draw/qv_tex_state.h"
#include "graphics/lib/gl/qv_gl_entry.h"
#include "graphics/objects/prim_list/hy_prim_list.h"
#include "graphics/objects/render_attr/hy_render_attr.h"
#include "graphics/objects/system/hy_error.h"
#include "graphics/objects/texture/hy_tex_unit.h"
#include "graphics/objects/texture/hy_texture.h"
#include "tests/graphics/lib/gl/picture_check.h"
#include "tests/graphics/objects/draw_command/gl_scene.h"

namespace {

using PrimListGl = GlScene;

// The 5 x 5 pixels around screen (x, y) (y downwards) against one colour.
::testing::AssertionResult Around(int x, int y, uint32_t rgb) {
    // GL counts rows from the bottom, so y is flipped before stepping back 2 to the rectangle's
    // lower corner. On a 64-pixel screen y = 32 becomes row 31 and the rectangle covers rows 29 to
    // 33. The point must lie at least 2 pixels inside the screen.
    const PictureRect r = {x - 2, GlScene::kSize - 1 - y - 2, 5, 5};
    return PictureMatchesColour(r, uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb), 1);
}

// A quad over the screen rectangle (x0, y0)-(x1, y1) at depth z, vertices
// in the order top left, top right, bottom left, bottom right.
void Quad(HyPrimColorVertex out[4], float x0, float y0, float x1, float y1, float z,
          uint32_t colour) {
    out[0] = {x0, y0, z, colour};
    out[1] = {x1, y0, z, colour};
    out[2] = {x0, y1, z, colour};
    out[3] = {x1, y1, z, colour};
}

// Queues one complete list of coloured vertices, four to a primitive. The results are joined
// bitwise, so a 0 from a single step makes the whole result 0.
int ColourList(int32_t type, int32_t translucent, const HyPrimColorVertex* v, int32_t count) {
    return HyPrimBegin() & HyPrimSetType(type, translucent) &
           HyPrimAddBatchColor(v, count, 4, nullptr) & HyPrimEnd();
}

}  // namespace

TEST_F(PrimListGl, ATexturedQuadShowsItsTexelsInVertexOrder) {
    HyTexSurface texture(2, 1, 0xF5000000u, nullptr);
    ASSERT_NE(texture.GetGLName(), 0u);
    // Texels and vertex colours use opposite channel orders: as a texel 0xFF0000FF is red, while a
    // vertex colour has red in bits 16 to 23, so there 0xFFFF0000 is red.
    const uint32_t texels[2] = {0xFF0000FFu, 0xFFFF0000u};  // red, blue (bytes R, G, B, A)
    glBindTexture(GL_TEXTURE_2D, texture.GetGLName());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    // The u coordinate runs from 0 to 1 between x = 8 and x = 56, which puts the border between
    // the two texels at x = 32. The rectangles checked below span x 10 to 27 and 36 to 53, clear
    // of that border and of the quad's edges.
    const HyPrimVertex v[4] = {{8, 8, -5, 0, 0, 0xFFFFFFFFu},
                               {56, 8, -5, 1, 0, 0xFFFFFFFFu},
                               {8, 56, -5, 0, 1, 0xFFFFFFFFu},
                               {56, 56, -5, 1, 1, 0xFFFFFFFFu}};
    ASSERT_EQ(HyPrimBegin(), 1);
    ASSERT_EQ(HyPrimSetType(3, 0), 1);
    HyTexSurface* const surfaces[1] = {&texture};
    HyTexture list(surfaces, 1);
    // The list holds one surface, so 0 is its only valid index. The refused calls leave the open
    // list usable, as the steps after them show.
    EXPECT_EQ(HyPrimSetTextureFromList(&list, 1), 0);  // outside its units
    EXPECT_EQ(HyPrimSetTextureFromList(&list, -1), 0);
    ASSERT_EQ(HyPrimSetTextureFromList(&list, 0), 1);
    // Linear filtering would blend red into blue across the quad and the flat halves could not be
    // checked.
    ASSERT_EQ(HyPrimSetModeC(0), 1);  // nearest
    ASSERT_EQ(HyPrimAddBatch(v, 4, 4, nullptr), 1);
    ASSERT_EQ(HyPrimEnd(), 1);
    m_context->Execute(1);
    EXPECT_TRUE(PictureMatchesColour({10, 12, 18, 40}, 255, 0, 0, 1));  // left half
    EXPECT_TRUE(PictureMatchesColour({36, 12, 18, 40}, 0, 0, 255, 1));  // right half
    EXPECT_TRUE(Around(3, 3, 0));
}

// A batch draws whole primitives only: 10 vertices at 4 each give 2 quads, and the last 2 vertices
// are ignored.
TEST_F(PrimListGl, TenVerticesAtFourAPrimitiveDrawTwoQuadsFlatInTheFirstColour) {
    HyPrimColorVertex v[10];
    Quad(v, 0, 0, 20, 20, -5, 0xFFFF0000u);
    Quad(v + 4, 24, 0, 44, 20, -5, 0xFF00FF00u);
    v[3].colour = 0xFF0000FFu;  // flat: the first vertex's colour fills the quad
    // The leftover vertices span x 48 to 64, so the probe at (56, 10) would turn white if they
    // were drawn.
    v[8] = {48, 0, -5, 0xFFFFFFFFu};
    v[9] = {64, 20, -5, 0xFFFFFFFFu};
    ASSERT_EQ(ColourList(4, 0, v, 10), 1);
    m_context->Execute(1);
    // The shift drops the low byte of the pixel value and leaves red, green and blue for the
    // comparison.
    EXPECT_EQ(Screen(10, 10) >> 8, 0xFF0000u);
    // This point lies next to the blue corner v[3]; smooth shading would show blue here.
    EXPECT_EQ(Screen(18, 18) >> 8, 0xFF0000u);
    EXPECT_EQ(Screen(34, 10) >> 8, 0x00FF00u);
    EXPECT_EQ(Screen(56, 10) >> 8, 0u);
}

// The pass, not the queue order, decides when a batch is drawn. Alpha 0x80 is 128 of 255, so blue
// contributes 128 and the red beneath keeps 255 - 128 = 127. Drawn in queue order, the blue would
// have no red to blend with.
TEST_F(PrimListGl, ATranslucentQuadBlendsOverAnOpaqueOneDrawnLater) {
    HyPrimColorVertex over[4], under[4];
    Quad(over, 0, 0, 64, 64, -5, 0x800000FFu);
    Quad(under, 0, 0, 64, 64, -6, 0xFFFF0000u);
    ASSERT_EQ(ColourList(4, 1, over, 4), 1);  // queued first, drawn in pass 2
    ASSERT_EQ(ColourList(4, 0, under, 4), 1);
    m_context->Execute(1);
    const uint32_t p = GlGraphics::Pixel(32, 32);
    EXPECT_NEAR(Red(p), 127, 2);
    EXPECT_NEAR(Blue(p), 128, 2);
}

// Each list is drawn by calling HyPrimListDraw directly, once per pass, so that the picture of one
// pass can be judged without the other.
TEST_F(PrimListGl, TranslucentBatchesDrawInPassTwoUnlessTheFlagsMakeThemOpaque) {
    HyPrimColorVertex v[4];
    Quad(v, 0, 0, 64, 64, -5, 0xFFFFFFFFu);
    struct Case {
        uint32_t flags;
        int32_t translucent;
        bool pass1, pass2;
    };
    // Either the list's own setting or bit 3 of the packet flags is enough to move a batch to pass
    // 2. Bit 25 or bit 27 alone overrides the list's setting and brings it back to pass 1.
    const Case cases[] = {
        {0, 1, false, true},        {1u << 3, 0, false, true},  // the packet's translucent flag
        {1u << 25, 1, true, false}, {1u << 27, 1, true, false}, {0, 0, true, false},
    };
    // The draws below do not go through Execute, so the projection is loaded here by hand.
    LoadProjection();
    for (const Case& c : cases) {
        ASSERT_EQ(ColourList(4, c.translucent, v, 4), 1);
        // The list just closed is the context's newest packet. Its flags are replaced as a whole,
        // so a case tests exactly the bits it names.
        HyDrawPacket* packet = m_context->Packet(m_context->PacketCount() - 1);
        packet->flags = c.flags;
        for (int32_t pass = 1; pass <= 2; ++pass) {
            // Clearing before each pass keeps white pixels from pass 1 from counting as drawn in
            // pass 2, and old depth values from rejecting the quad.
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            HyPrimListDraw(packet, m_context, pass);
            const bool drawn = (GlGraphics::Pixel(32, 32) >> 8) == 0xFFFFFFu;
            EXPECT_EQ(drawn, pass == 1 ? c.pass1 : c.pass2) << c.flags << " pass " << pass;
        }
    }
}

TEST_F(PrimListGl, UnclosedListsAndType23AtThreeAPrimitiveDrawNothingAndOtherTypesReport119) {
    HyPrimColorVertex v[4];
    // The quad is white and fills the screen, so if one of the three lists below did draw, the
    // centre pixel would show it.
    Quad(v, 0, 0, 64, 64, -5, 0xFFFFFFFFu);
    ASSERT_EQ(HyPrimBegin(), 1);
    ASSERT_EQ(HyPrimSetType(4, 0), 1);
    ASSERT_EQ(HyPrimAddBatchColor(v, 4, 4, nullptr), 1);
    // After the reset the next HyPrimBegin succeeds, although the list before it never reached
    // HyPrimEnd.
    HyPrimSystemReset();  // never closed
    ASSERT_EQ(HyPrimBegin(), 1);
    ASSERT_EQ(HyPrimSetType(23, 0), 1);
    // The same type draws the cube cross in the next test, where it is given four vertices a
    // primitive.
    ASSERT_EQ(HyPrimAddBatchColor(v, 3, 3, nullptr), 1);
    ASSERT_EQ(HyPrimEnd(), 1);
    // Queuing type 5 succeeds; the failure is visible only in the error report and in the empty
    // picture.
    ASSERT_EQ(ColourList(5, 0, v, 4), 1);
    m_context->Execute(1);
    EXPECT_EQ(GlGraphics::Pixel(32, 32) >> 8, 0u);
    EXPECT_EQ(HyErrorLastReport().code, HY_ERR_NOT_IMPLEMENTED);
}

// The quad is 48 pixels wide and high and is divided into 4 columns of 12 and 3 rows of 16. Cell
// centres therefore lie at x = 14, 26, 38, 50 and y = 16, 32, 48, which are the points probed
// below.
TEST_F(PrimListGl, TheCubeCrossShowsEachFaceInItsCell) {
    GLuint cube = 0;
    glGenTextures(1, &cube);
    glBindTexture(GL_TEXTURE_CUBE_MAP, cube);
    // +X red, -X green, +Y blue, -Y yellow, +Z magenta, -Z cyan (bytes R, G, B, A).
    const uint32_t faces[6] = {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u,
                               0xFF00FFFFu, 0xFFFF00FFu, 0xFFFFFF00u};
    // The cube face enumerants are consecutive in the order +X, -X, +Y, -Y, +Z, -Z, so the index
    // into the colour array can be added to the first one.
    for (int f = 0; f < 6; ++f) {
        glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + GLenum(f), 0, GL_RGBA, 1, 1, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, &faces[f]);
    }
    // The default minifying filter needs mipmaps. With only level 0 loaded the texture would be
    // incomplete and could not be sampled.
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // The list takes no texture of its own here; the cube map is bound through this extra sampler,
    // which outlives the list and is reset at the end of the test.
    qvTexSetExtraSampler(4, cube);
    HyPrimColorVertex v[4];
    Quad(v, 8, 8, 56, 56, -5, 0xFFFFFFFFu);
    ASSERT_EQ(ColourList(23, 0, v, 4), 1);
    m_context->Execute(1);
    struct Cell {
        const char* face;
        int x, y;
        uint32_t rgb;
    };
    // The last entry probes a corner of the quad outside the cross, which must stay black.
    const Cell cells[] = {
        {"-X", 14, 32, 0x00FF00u},        {"+Z", 26, 32, 0xFF00FFu}, {"+X", 38, 32, 0xFF0000u},
        {"-Z", 50, 32, 0x00FFFFu},        {"+Y", 26, 16, 0x0000FFu}, {"-Y", 26, 48, 0xFFFF00u},
        {"beside +Y", 14, 16, 0x000000u},
    };
    for (const Cell& c : cells) EXPECT_TRUE(Around(c.x, c.y, c.rgb)) << c.face;
    // The sampler lets go of the texture name before it is deleted, so later draws do not refer to
    // a dead name.
    qvTexSetExtraSampler(4, 0);
    glDeleteTextures(1, &cube);
}

TEST_F(PrimListGl, AGlslListWritesItsFloatUniform) {
    // The shader calls go through function pointers, so a missing entry point has to stop the test
    // before the first call.
    ASSERT_NE(qvgl::glCreateProgramObjectARB, nullptr);
    const char* vs = "void main() { gl_Position = ftransform(); }";
    const char* fs =
        "uniform float level; void main() { gl_FragColor = vec4(level, 0.0, 0.0, 1.0); }";
    GLhandleARB program = qvgl::glCreateProgramObjectARB();
    // Compile and link status are not queried. If either fails, "level" has no valid location and
    // the assertion on floatLocations[0] below stops the test.
    for (auto [kind, text] : {std::pair{GLenum(GL_VERTEX_SHADER_ARB), vs},
                              std::pair{GLenum(GL_FRAGMENT_SHADER_ARB), fs}}) {
        GLhandleARB shader = qvgl::glCreateShaderObjectARB(kind);
        qvgl::glShaderSourceARB(shader, 1, &text, nullptr);
        qvgl::glCompileShaderARB(shader);
        qvgl::glAttachObjectARB(program, shader);
    }
    qvgl::glLinkProgramARB(program);
    HyPrimParams params;
    params.program = int32_t(program);
    params.samplerLocation = -1;
    params.intCount = 1000;  // bounded to the block's 4 entries
    // GL silently ignores a uniform location of -1, so the unused entries have no effect on the
    // program.
    for (int i = 0; i < 4; ++i) params.intLocations[i] = -1, params.intValues[i] = 0;
    params.floatCount = 1;
    for (int i = 0; i < 32; ++i) params.floatLocations[i] = -1, params.floatValues[i] = 0.0f;
    params.floatLocations[0] = qvgl::glGetUniformLocationARB(program, "level");
    params.floatValues[0] = 0.5f;
    ASSERT_GE(params.floatLocations[0], 0);
    const HyPrimVertex v[4] = {{8, 8, -5, 0, 0, 0xFFFFFFFFu},
                               {56, 8, -5, 1, 0, 0xFFFFFFFFu},
                               {8, 56, -5, 0, 1, 0xFFFFFFFFu},
                               {56, 56, -5, 1, 1, 0xFFFFFFFFu}};
    ASSERT_EQ(HyPrimBegin(), 1);
    ASSERT_EQ(HyPrimSetType(21, 0), 1);
    ASSERT_EQ(HyPrimSetParams(&params), 1);
    ASSERT_EQ(HyPrimAddBatch(v, 4, 4, nullptr), 1);
    ASSERT_EQ(HyPrimEnd(), 1);
    m_context->Execute(1);
    const uint32_t p = Screen(32, 32);
    // Level 0.5 scales to 127.5 of 255, hence 128 with a tolerance of 2.
    EXPECT_NEAR(Red(p), 128, 2);
    EXPECT_EQ(Green(p), 0);
    EXPECT_EQ(Screen(2, 2) >> 8, 0u);
    qvgl::glDeleteObjectARB(program);
}

namespace {

// A scene of lists in runs of the same settings and mixed: overlapping
// coloured quads (some translucent), textured quads, line strips. With
// ownRecords every list takes its own attribute record (mode A set to its
// own value), so no two lists share a state run and each is drawn with its
// whole set-up; without, lists in a run draw as one.
void QueueMixedScene(HyTexSurface* texture, bool ownRecords) {
    // The function returns void because the ASSERT macros leave it with a plain return on failure.
    HyPrimColorVertex c[4];
    for (int i = 0; i < 44; ++i) {
        // Positions depend on the index alone, so both calls queue the same scene. For example, i
        // = 5 gives x = 55 % 50 = 5 and y = 35.
        const float x = float((i * 11) % 50), y = float((i * 7) % 50);
        // Lists 0 to 15 are coloured quads, 16 to 23 textured quads and 24 to 29 line strips. From
        // 30 on the kind changes with every list, so neighbours there never share their settings.
        const int kind = i < 16 ? 0 : i < 24 ? 1 : i < 30 ? 2 : i % 3;
        // From i = 6 on the product spills into the alpha byte, which the first term already holds
        // at 0xFF. The last term keeps each channel at 0x40 or more, so no list is black on the
        // black background.
        const uint32_t colour = 0xFF000000u | uint32_t(i * 0x2F1D37) | 0x404040u;
        ASSERT_EQ(HyPrimBegin(), 1);
        if (ownRecords) {
            ASSERT_EQ(HyPrimSetModeA(3), 1);
        }
        if (kind == 1) {
            const HyPrimVertex v[4] = {{x, y, -5, 0, 0, colour},
                                       {x + 14, y, -5, 1, 0, colour},
                                       {x, y + 14, -5, 0, 1, colour},
                                       {x + 14, y + 14, -5, 1, 1, colour}};
            ASSERT_EQ(HyPrimSetType(3, 0), 1);
            ASSERT_EQ(HyPrimSetTexture(texture), 1);
            ASSERT_EQ(HyPrimSetModeC(0), 1);
            ASSERT_EQ(HyPrimAddBatch(v, 4, 4, nullptr), 1);
        } else if (kind == 2) {
            const HyPrimColorVertex line[3] = {{x, y, -5, colour}, {x + 12, y + 3, -5, colour},
                                               {x + 4, y + 12, -5, colour}};
            ASSERT_EQ(HyPrimSetType(8, 0), 1);
            ASSERT_EQ(HyPrimAddBatchColor(line, 3, 3, nullptr), 1);
        } else {
            // Among the coloured quads this picks lists 0, 5, 10, 15 and 30, so translucent lists
            // also interrupt the first run of opaque ones. Their alpha byte is replaced by 0x80.
            const bool translucent = i % 5 == 0;
            Quad(c, x, y, x + 12, y + 10, -5, translucent ? (colour & 0x00FFFFFFu) | 0x80000000u : colour);
            ASSERT_EQ(HyPrimSetType(4, translucent ? 1 : 0), 1);
            ASSERT_EQ(HyPrimAddBatchColor(c, 4, 4, nullptr), 1);
        }
        ASSERT_EQ(HyPrimEnd(), 1);
    }
}

// Reads the back buffer, bottom row first. Both pictures are read this way, so they can be
// compared element by element.
std::vector<uint32_t> WholeScreen() {
    std::vector<uint32_t> pixels(size_t(GlScene::kSize) * GlScene::kSize);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, GlScene::kSize, GlScene::kSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

}  // namespace

TEST_F(PrimListGl, ListsDrawnInARunShowTheSamePixelsAsListsSetUpOneByOne) {
    HyTexSurface texture(2, 2, 0xF5000000u, nullptr);
    ASSERT_NE(texture.GetGLName(), 0u);
    // Four different texels make a wrong texture or coordinate visible in the comparison.
    const uint32_t texels[4] = {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u, 0xFFFFFFFFu};
    glBindTexture(GL_TEXTURE_2D, texture.GetGLName());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);

    QueueMixedScene(&texture, true);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    m_context->Execute(1);
    // The first picture is copied out before HyFrameEnd closes its frame.
    const std::vector<uint32_t> oneByOne = WholeScreen();
    HyFrameEnd();

    // The context is made current again before the lists of the second frame are queued.
    HyDrawContextSetCurrent(m_context);
    QueueMixedScene(&texture, false);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    m_context->Execute(1);
    const std::vector<uint32_t> inRuns = WholeScreen();

    size_t lit = 0;
    for (uint32_t p : inRuns) lit += (p >> 8) != 0 ? 1 : 0;
    EXPECT_GT(lit, inRuns.size() / 3) << "the scene covers the screen";
    // The comparison is exact and includes alpha: joining lists into runs may not change a single
    // pixel.
    EXPECT_EQ(oneByOne, inRuns);
}

// The animated corner quad (type 611): corner movement and fades a step
// late, scrolling ranges and the wrap of the whole rectangle, the
// renderer's colour, the screen-strip command; and the view-colour module
// (type 607).
#include "effects/modules/trail/lck_mod_mpbe611.h"

#include <gtest/gtest.h>

#include "effects/base/view/lck_view.h"
#include "effects/modules/trail/lck_mod_mbgc607.h"
#include "tests/effects/modules/particle/particle_fixture.h"
#include "tools/formats/effect_block_writer.h"
#include "tools/formats/trail_block_writer.h"

namespace {

// Corner i from (10 i, 0) to (10 i + 40, 100) over frames 0 to 4, red to
// blue over frames 0 to 2 (A, R, G, B).
LckCornerRecord Corner(int i) {
    // Colours run from 0 to 255 in the order A, R, G, B, so index 3 is blue. moveFirst, fadeFirst
    // and the start y stay 0.
    LckCornerRecord c{};
    c.start[0] = 10.0f * float(i);
    c.end[0] = c.start[0] + 40.0f;
    c.end[1] = 100.0f;
    c.moveLast = 4;
    c.startColour[0] = c.endColour[0] = 255.0f;
    c.startColour[1] = 255.0f;
    c.endColour[3] = 255.0f;
    c.fadeLast = 2;
    return c;
}

LckCornerQuadBlock Quad() {
    LckCornerQuadBlock b{};
    b.blendMode = 2;
    // Equal first and last frames switch scrolling off, so tests that do not set a range see a
    // still rectangle.
    b.scrollFirst = 0;
    b.scrollLast = 0;
    b.rect[2] = b.rect[3] = 1.0f;
    return b;
}

struct QuadRig : ParticleRigOf<LckModMPBE611> {
    explicit QuadRig(const LckCornerQuadBlock& b, std::array<LckCornerRecord, 4> c = {Corner(0), Corner(1), Corner(2), Corner(3)})
        : ParticleRigOf(CornerQuadModule(b, c)) {
        M().OnBegin(Leaf(), 1.0f);
    }
    // The update at module time `frame`, then the draw.
    void At(float frame) {
        M().SetTime(frame);
        Frame(1.0f);
    }
    const LckScreenStripsCommand* Screen() const {
        return static_cast<const LckScreenStripsCommand*>(quad->Command(LCK_QUAD_SCREEN_STRIPS));
    }
};

TEST(LckCornerQuadTest, CornersMoveAndFadeOneUpdateLate) {
    QuadRig rig(Quad());
    ASSERT_FALSE(rig.M().IsStopped());
    // Frame 0: at or before the first frame nothing changes.
    rig.At(0.0f);
    const LckScreenStripsCommand* c = rig.Screen();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->count, 4);
    EXPECT_EQ(c->textureIndex, -1);
    EXPECT_EQ(c->useNodeMatrix, 1);
    EXPECT_EQ(rig.quad->blendMode, 2);
    EXPECT_EQ(c->vertices[1].x, 10.0f);
    EXPECT_EQ(c->vertices[1].colour, 0xFF0000FFu);
    // Frame 1: the first animated update keeps the start values.
    rig.At(1.0f);
    EXPECT_EQ(rig.Screen()->vertices[1].x, 10.0f);
    EXPECT_EQ(rig.Screen()->vertices[1].colour, 0xFF0000FFu);
    // Frame 2: one step of 4 moved, one of 2 faded.
    rig.At(2.0f);
    // What is shown lags one step, so at frame 2 one step counts: 10 + 40 / 4 = 20, 100 / 4 = 25,
    // and red and blue at 127.5, cut to 0x7F.
    EXPECT_FLOAT_EQ(rig.Screen()->vertices[1].x, 20.0f);
    EXPECT_FLOAT_EQ(rig.Screen()->vertices[1].y, 25.0f);
    EXPECT_EQ(rig.Screen()->vertices[1].colour, 0x7F007FFFu);
    // Past the last frame: the end values, inactive.
    rig.At(5.0f);
    // Frames 3 and 4 were skipped, so the end values are set outright and not reached by adding
    // steps: 30 + 40 = 70.
    EXPECT_FLOAT_EQ(rig.Screen()->vertices[3].x, 70.0f);
    EXPECT_FLOAT_EQ(rig.Screen()->vertices[3].y, 100.0f);
    EXPECT_EQ(rig.Screen()->vertices[3].colour, 0x0000FFFFu);
    EXPECT_EQ(rig.M().Positions()[3].active, 0u);
}

TEST(LckCornerQuadTest, EqualMovementFramesNeverMove) {
    std::array<LckCornerRecord, 4> c = {Corner(0), Corner(1), Corner(2), Corner(3)};
    // A movement of no length has no step size; the corner is inactive from the begin and stays at
    // its start (20, 0), even past frame 3.
    c[2].moveFirst = c[2].moveLast = 3;
    QuadRig rig(Quad(), c);
    EXPECT_EQ(rig.M().Positions()[2].active, 0u);
    for (float f : {1.0f, 3.0f, 4.0f, 9.0f}) {
        rig.At(f);
        EXPECT_EQ(rig.Screen()->vertices[2].x, 20.0f) << f;
        EXPECT_EQ(rig.Screen()->vertices[2].y, 0.0f) << f;
    }
}

TEST(LckCornerQuadTest, ScrollRanges) {
    struct Case {
        int32_t first, last;
        float frame;
        bool scrolls;
    };
    // Both ends of the range count, and a last frame of -1 leaves it open. Equal ends do not
    // scroll even on that very frame.
    const Case cases[] = {{2, -1, 1.0f, false}, {2, -1, 2.0f, true},  {2, -1, 500.0f, true},
                          {2, 4, 4.0f, true},   {2, 4, 5.0f, false},  {3, 3, 3.0f, false}};
    for (const Case& k : cases) {
        LckCornerQuadBlock b = Quad();
        b.scroll[0] = 0.25f;
        b.scrollFirst = k.first;
        b.scrollLast = k.last;
        QuadRig rig(b);
        rig.At(k.frame);
        // One update at the given frame is one scroll step, which moves u down: 0 - 0.25.
        EXPECT_FLOAT_EQ(rig.Screen()->vertices[0].u, k.scrolls ? -0.25f : 0.0f) << k.first << ".." << k.last << " at " << k.frame;
    }
}

TEST(LckCornerQuadTest, ScrolledRectangleWrapsWhole) {
    LckCornerQuadBlock b = Quad();
    b.scroll[0] = 0.3f;
    b.scrollLast = -1;
    QuadRig rig(b);
    for (int i = 0; i < 4; ++i) rig.At(float(i));
    const LckStripVertex* v = rig.Screen()->vertices;
    // Four steps of 0.3 bring the left edge to -1.2 and the right to -0.2. Both get the same + 1,
    // which keeps the width at 1; wrapping each edge by itself would leave both at -0.2 and the
    // picture without width.
    EXPECT_NEAR(v[0].u, -0.2f, 1e-5f);
    EXPECT_NEAR(v[1].u, -0.2f, 1e-5f);
    EXPECT_NEAR(v[2].u, 0.8f, 1e-5f);
    EXPECT_NEAR(v[3].u, 0.8f, 1e-5f);
    EXPECT_EQ(v[1].v, 1.0f) << "t does not scroll";
}

TEST(LckCornerQuadTest, RendererColourHidesTheRunningFades) {
    LckCornerQuadBlock b = Quad();
    b.rendererColour = 1;
    b.matrixMode = 2;
    QuadRig rig(b);
    rig.quad->colour2[0] = 0.0f;
    rig.quad->colour2[1] = 1.0f;
    rig.quad->colour2[2] = 0.0f;
    rig.quad->colour2[3] = 0.5f;
    for (int f = 0; f < 3; ++f) rig.At(float(f));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(rig.Screen()->vertices[i].colour, 0x00FF007Fu) << i;
    // Red stands at 255 - 255 / 2 after one of its two steps, although the vertices show the
    // renderer's colour.
    EXPECT_FLOAT_EQ(rig.M().Colours()[0].current[1], 127.5f) << "the fade still runs";
    // Matrix mode 2 turns the node matrix off; mode 0, as in the first test, leaves it on.
    EXPECT_EQ(rig.Screen()->useNodeMatrix, 0);
}

TEST(LckCornerQuadTest, EmptyCornerListFailsTheModule) {
    EffectModuleDesc d = CornerQuadModule(Quad(), {Corner(0), Corner(1), Corner(2), Corner(3)});
    // Corner list 3's count word set to 0.
    const uint32_t field = offsetof(LckCornerQuadBlock, corners) + 12;
    uint32_t head = 0;
    for (const EffectBlockLink& l : d.dataLinks) {
        if (l.field == field) head = l.target;
    }
    // 0 stands for no link found; without this check the write would hit the start of the data.
    ASSERT_NE(head, 0u);
    d.data[head] = 0;
    ParticleRigOf<LckModMPBE611> rig(d);
    rig.M().OnBegin(rig.Leaf(), 1.0f);
    EXPECT_TRUE(rig.M().IsStopped());
    rig.Frame(1.0f);
    EXPECT_EQ(rig.quad->CommandCount(), 0);
}

TEST(LckViewColourTest, NodeColourPackedIntoTheView) {
    ParticleRigOf<LckModMBGC607> rig(EffectBlockModule(607, uint32_t(0)));
    const float colour[4] = {1.0f, 0.5f, 0.0f, 1.0f};
    for (int i = 0; i < 4; ++i) rig.quad->colour[i] = colour[i];
    rig.Frame(1.0f);
    ASSERT_NE(LckGetCurrentView(), nullptr);
    // Red is in the top byte and alpha in the lowest; 0.5 is cut to 0x7F, not rounded to 0x80.
    EXPECT_EQ(LckGetCurrentView()->colourWords[0], 0xFF7F00FFu);
}

}  // namespace

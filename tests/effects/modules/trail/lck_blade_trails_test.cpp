// The blade trail (type 120) and the camera-facing ribbon (type 122): fade
// rates, sampling per time unit and per update, paused steps, the end and
// fade-out, group boundaries and their texture cells, events.
#include "effects/modules/trail/lck_blade_trails.h"

#include <gtest/gtest.h>

#include "tests/effects/modules/particle/particle_fixture.h"
#include "tests/effects/modules/trail/trail_owner.h"
#include "tools/formats/effect_block_writer.h"

namespace {

// History 2, one segment (2 rows); edge A on node 0 with alpha 1, edge B on
// node 1 with alpha 1; end 10, fade-out 2.
LckBladeBlock Blade() {
    // Fields not set here are 0, among them the texture mode and the draw kind. The end at 10
    // keeps the short runs below clear of the fade.
    LckBladeBlock b{};
    b.end = 10.0f;
    b.fadeOut = 2.0f;
    b.history = 2;
    b.segments = 1;
    b.nodeB = 1;
    b.edgeA = {{1.0f, 0.0f, 0.0f}, 1.0f, 0, 0.0f, 0.0f};
    b.edgeB = {{0.0f, 0.0f, 1.0f}, 1.0f, 0, 0.0f, 0.0f};
    return b;
}

template <class Module>
struct TrailRig : ParticleRigOf<Module> {
    template <class Block>
    explicit TrailRig(const Block& b) : ParticleRigOf<Module>(EffectBlockModule(Module::kTypeId, b)) {
        this->emitter.attachSource = &owner;
        this->M().OnBegin(this->Leaf(), 1.0f);
    }
    // The owner is a member of this rig and dies before the base's emitter, so the emitter must
    // let go of it first.
    ~TrailRig() { this->emitter.attachSource = nullptr; }
    // The update at module time `frame` with the step, then the draw.
    void At(float frame, float step = 1.0f) {
        // Time and step are set apart, so a test can let the time run while the step is 0.
        this->M().SetTime(frame);
        this->Frame(step);
    }
    const LckStripsCommand* Strips() const {
        return static_cast<const LckStripsCommand*>(this->quad->Command(LCK_QUAD_STRIPS));
    }
    TrailOwner owner;
};
using BladeRig = TrailRig<LckModMBBT120>;
using FacingRig = TrailRig<LckModMBBT122>;

TEST(LckBladeTrailTest, FadeRates) {
    struct Case {
        float alpha, length;
        int32_t rate;
    };
    // The rates follow 255 / length, rounded: 127.5 becomes 128, and a length of 0.5 gives 510. A
    // length of 0 or less gives 255, the whole range in one unit, and a tiny one is held at the
    // largest int32_t.
    const Case cases[] = {{1.0f, 2.0f, 128}, {1.0f, 3.0f, 85}, {0.5f, 2.0f, 128}, {1.0f, 0.5f, 510},
                          {1.0f, 1.0f, 255}, {1.0f, 0.0f, 255}, {1.0f, -4.0f, 255},
                          {1.0f, 1.0e-30f, 2147483647}};
    for (const Case& c : cases) EXPECT_EQ(LckTrailFadeRate(c.alpha, c.length), c.rate) << c.alpha << " over " << c.length;
    LckBladeBlock b = Blade();
    b.edgeB.alpha = 0.25f;
    BladeRig rig(b);
    EXPECT_EQ(rig.M().FadeRate(), 128) << "the larger head alpha";
}

TEST(LckBladeTrailTest, HeadRowFollowsTheNodes) {
    BladeRig rig(Blade());
    ASSERT_FALSE(rig.M().IsStopped());
    rig.At(0.0f);
    EXPECT_EQ(rig.quad->CommandCount(), 0) << "one valid sample";
    rig.owner.x = 3.0f;
    rig.At(1.0f);
    const LckStripsCommand* s = rig.Strips();
    ASSERT_NE(s, nullptr);
    // Two rows of two vertices, from the newest row on, edge A before edge B: 0 and 1 are the
    // head, 2 and 3 the tail.
    EXPECT_EQ(s->count, 4);
    EXPECT_NE(rig.quad->renderFlags & LCK_NODE_WORLD_COMMANDS, 0u);
    // Row 0 at the newest sample: A (3, 0, 0), B (3, 1, 0).
    EXPECT_NEAR(s->vertices[0].x, 3.0f, 1e-3f);
    EXPECT_NEAR(s->vertices[0].y, 0.0f, 1e-3f);
    EXPECT_NEAR(s->vertices[1].x, 3.0f, 1e-3f);
    EXPECT_NEAR(s->vertices[1].y, 1.0f, 1e-3f);
    // Red is the top byte and alpha the lowest, so edge A is opaque red and edge B opaque blue.
    EXPECT_EQ(s->vertices[0].colour, 0xFF0000FFu);
    EXPECT_EQ(s->vertices[1].colour, 0x0000FFFFu);
    // Texture mode 0: u along the ribbon, v across it.
    EXPECT_EQ(s->vertices[0].u, 0.0f);
    EXPECT_EQ(s->vertices[1].v, 1.0f);
    EXPECT_EQ(s->vertices[2].u, 1.0f);
}

// The block's draw kind goes into the render node's kind word at the start
// and again with each drawn strip.
TEST(LckBladeTrailTest, TheDrawKindGoesIntoTheRenderNodesKindWord) {
    LckBladeBlock b = Blade();
    b.drawKind = 6;
    BladeRig rig(b);
    EXPECT_EQ(rig.quad->kindWord, 6) << "at the start";
    // Cleared so that the 6 seen below can only come from the draw. Two updates follow because a
    // single sample draws nothing.
    rig.quad->kindWord = 0;
    rig.At(0.0f);
    rig.At(1.0f);
    ASSERT_NE(rig.Strips(), nullptr);
    EXPECT_EQ(rig.quad->kindWord, 6) << "with the drawn strip";
}

TEST(LckBladeTrailTest, PausedStepsStoreButDoNotGrow) {
    BladeRig rig(Blade());
    rig.At(0.0f);
    // With a step of 0 the count of valid samples stays at 1 however far the time runs, so there
    // is still no strip to draw.
    for (int i = 1; i < 5; ++i) rig.At(float(i), 0.0f);
    EXPECT_EQ(rig.M().History().ValidCount(), 1u);
    EXPECT_EQ(rig.quad->CommandCount(), 0);
    rig.At(5.0f, 1.0f);
    EXPECT_EQ(rig.M().History().ValidCount(), 2u);
}

TEST(LckBladeTrailTest, FadesAfterTheEndAndRecordsForeverWithoutOne) {
    LckBladeBlock b = Blade();
    b.end = 2.0f;
    BladeRig rig(b);
    rig.At(0.0f);
    rig.At(1.0f);  // trail time 2: the end
    EXPECT_EQ(rig.Strips()->vertices[0].colour & 0xFF, 0xFFu);
    rig.At(2.0f);  // 1 past the end: 255 - 128
    EXPECT_EQ(rig.Strips()->vertices[0].colour & 0xFF, 127u);
    rig.At(3.0f);
    // 2 past the end takes 2 x 128 from 255; the result is held at 0 and does not wrap round to a
    // bright value.
    EXPECT_EQ(rig.Strips()->vertices[0].colour & 0xFF, 0u);

    // A fade-out of 0 takes the rate of 255 seen in the fade-rate cases, so one unit past the end
    // is enough to clear both rows.
    b.fadeOut = 0.0f;
    BladeRig sudden(b);
    for (int i = 0; i < 3; ++i) sudden.At(float(i));
    EXPECT_EQ(sudden.Strips()->vertices[0].colour & 0xFF, 0u) << "no fade-out length: gone at once";
    EXPECT_EQ(sudden.Strips()->vertices[3].colour & 0xFF, 0u);

    // A negative end means none; sixty updates go far beyond the end and fade-out used above.
    b.end = -1.0f;
    BladeRig forever(b);
    for (int i = 0; i < 60; ++i) {
        forever.owner.x = float(i);
        forever.At(float(i));
    }
    ASSERT_NE(forever.Strips(), nullptr);
    EXPECT_NEAR(forever.Strips()->vertices[0].x, 59.0f, 1e-2f) << "still recording";
    EXPECT_EQ(forever.Strips()->vertices[0].colour & 0xFF, 0xFFu);
}

TEST(LckBladeTrailTest, NothingWithoutAnAttachedObjectOrATarget) {
    BladeRig rig(Blade());
    // Taken away after the begin, so this covers an object lost later on: updates without one add
    // no samples.
    rig.emitter.attachSource = nullptr;
    for (int i = 0; i < 3; ++i) rig.At(float(i));
    EXPECT_EQ(rig.M().History().ValidCount(), 0u);
    LckBladeBlock b = Blade();
    b.segments = 0;
    BladeRig bad(b);
    EXPECT_TRUE(bad.M().IsStopped()) << "fewer than two rows";
}

// One segment per group of two groups, 4 segments (5 rows, 2 per group);
// texture mode 1 over the cell 0 to 1; the point follows the leaf.
LckFacingRibbonBlock Facing() {
    // As node is -1, the tests move the leaf and not the owner. The ribbon lives for 3 up to the
    // end plus 2 of fade-out.
    LckFacingRibbonBlock b{};
    b.end = 3.0f;
    b.fadeOut = 2.0f;
    b.history = 4;
    b.segments = 4;
    b.texMode = 1;
    b.node = -1;
    b.headWidth = 2.0f;
    b.tailWidth = 2.0f;
    b.linear = 1;
    b.colour[0] = 1.0f;
    b.alpha = 1.0f;
    b.groups = 2;
    return b;
}

TEST(LckFacingRibbonTest, GroupBoundariesWrittenTwice) {
    FacingRig rig(Facing());
    ASSERT_FALSE(rig.M().IsStopped());
    EXPECT_EQ(rig.M().RowsPerGroup(), 2u);
    for (int i = 0; i < 3; ++i) {
        rig.MoveLeaf(float(i), 0.0f, 0.0f);
        rig.At(float(i));
    }
    const LckStripsCommand* s = rig.Strips();
    ASSERT_NE(s, nullptr);
    // The boundary row needs two copies since a vertex has only one u: it is 1 as the end of the
    // first group and 0 as the start of the second. That makes 6 rows of 2 vertices.
    EXPECT_EQ(s->count, 12) << "5 rows and the boundary row again";
    // Rows 0, 1, 2 | 2 again, 3, 4: u 0, 0.5, 1 | 0, 0.5, 1.
    const float u[6] = {0.0f, 0.5f, 1.0f, 0.0f, 0.5f, 1.0f};
    for (int r = 0; r < 6; ++r) {
        EXPECT_FLOAT_EQ(s->vertices[2 * r].u, u[r]) << r;
        EXPECT_EQ(s->vertices[2 * r].v, 0.0f) << r;
        EXPECT_EQ(s->vertices[2 * r + 1].v, 1.0f) << r;
    }
    EXPECT_EQ(s->vertices[4].x, s->vertices[6].x) << "the same row";
    EXPECT_EQ(s->vertices[5].y, s->vertices[7].y);
}

TEST(LckFacingRibbonTest, DeadAfterEndAndFadeOut) {
    FacingRig rig(Facing());
    for (int i = 0; i < 5; ++i) {
        rig.At(float(i));
        // The trail time is one step ahead of i, so the last pass is at 5, exactly end plus
        // fade-out, and still alive.
        EXPECT_EQ(rig.M().GetFlags() & LCK_OBJECT_ENDED, 0) << i;
    }
    rig.At(5.0f);  // trail time 6 > 3 + 2
    EXPECT_NE(rig.M().GetFlags() & LCK_OBJECT_ENDED, 0);
    // A plain fraction, alpha 1 over length 2, where the blade trail keeps its rate in steps of a
    // 0 to 255 alpha.
    EXPECT_FLOAT_EQ(rig.M().FadeRate(), 0.5f);
}

TEST(LckFacingRibbonTest, EventShiftsEveryHistoryPoint) {
    FacingRig rig(Facing());
    for (int i = 0; i < 3; ++i) {
        rig.MoveLeaf(float(i), 0.0f, 0.0f);
        rig.At(float(i));
    }
    const float shift[3] = {0.0f, 10.0f, -2.0f};
    // The event argument carries the address of the three floats, so the array has to live through
    // the call.
    rig.M().OnEvent(0, reinterpret_cast<uintptr_t>(shift));
    for (uint32_t i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(rig.M().History().points[0][i].x, float(i)) << i;
        EXPECT_FLOAT_EQ(rig.M().History().points[0][i].y, 10.0f) << i;
        EXPECT_FLOAT_EQ(rig.M().History().points[0][i].z, -2.0f) << i;
    }
    // The same shift is sent again, so an event wrongly accepted would read 20.
    rig.M().OnEvent(1, reinterpret_cast<uintptr_t>(shift));
    EXPECT_FLOAT_EQ(rig.M().History().points[0][0].y, 10.0f) << "other events change nothing";
}

TEST(LckFacingRibbonTest, GroupCountBelowOneFails) {
    LckFacingRibbonBlock b = Facing();
    b.groups = 0;
    FacingRig rig(b);
    EXPECT_TRUE(rig.M().IsStopped());
}

}  // namespace

// The ribbon trail emitter (type 102): ribbons worked by hand, the clamped
// speed factor, the life of a trail, spawn windows, the pre-roll, the
// vertex buffer's capacity and faults in the block.
#include "effects/modules/trail/lck_mod_mpbe102.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/effects/modules/particle/particle_fixture.h"
#include "tools/formats/trail_block_writer.h"

namespace {

// Checks a ribbon trail emitter by stepping one module frame by frame and comparing its trail
// list, strip vertices and draw commands with values worked by hand. A test starts from the plain
// block of Ribbon(), alters the fields it is about and hands it to a RibbonRig, whose constructor
// begins the module. Frame() then advances the module by a step, after which Strips() gives what
// was queued for drawing and M() the trails behind it. State carries over from one Frame() to the
// next, so the order and number of calls are part of each expected value.
const std::vector<TrailColourKey> kRibbonRedToBlue = {{0.0f, 1.0f, 0.0f, 0.0f, 1.0f}, {4.0f, 0.0f, 0.0f, 1.0f, 1.0f}};

// One trail of 3 points and width 2 at the origin, moving +1 in x a frame,
// spawned by the first update, living 100.
LckRibbonBlock Ribbon() {
    LckRibbonBlock b{};
    b.ribbon = 1;
    b.points = 3;
    b.width = 2.0f;
    b.blendMode = 1;
    b.spawnDuration = -1.0f;
    b.spawnInterval = 100.0f;
    b.life = 100.0f;
    b.perSpawn = 1;
    b.velocity[0] = b.velocity[1] = 1.0f;
    return b;
}

// Beginning the module in the constructor means that a refused block already reads as stopped, and
// a pre-roll has already run, before a test calls Frame().
struct RibbonRig : ParticleRigOf<LckModMPBE102> {
    explicit RibbonRig(const LckRibbonBlock& b, const std::vector<TrailColourKey>& keys = kRibbonRedToBlue)
        : ParticleRigOf(RibbonTrailModule(b, keys)) {
        M().OnBegin(Leaf(), 1.0f);
    }
    const LckStripsCommand* Strips() const {
        return static_cast<const LckStripsCommand*>(quad->Command(LCK_QUAD_STRIPS));
    }
    // Reads the first trail in the list, which is the newest one, and dereferences it unchecked:
    // call it only while a trail is alive.
    float HeadX() const { return M_().Trails()->points[0].x; }
    const LckModMPBE102& M_() const { return *static_cast<const LckModMPBE102*>(module); }
};

TEST(LckRibbonTrailTest, RibbonAfterTwoFramesFacesTheCamera) {
    RibbonRig rig(Ribbon());
    ASSERT_FALSE(rig.M().IsStopped());
    rig.Frame(1.0f);
    // A fresh trail: only the head has moved; the tail pairs have no width.
    const LckStripVertex* v = rig.Strips()->vertices;
    EXPECT_FLOAT_EQ(v[0].x, 1.0f);
    EXPECT_FLOAT_EQ(v[0].y, -1.0f);
    EXPECT_FLOAT_EQ(v[1].y, 1.0f);
    // Points 1 and 2 still sit at the origin after one frame, so both vertices of each pair
    // coincide there instead of lying 1 to either side.
    for (int i = 2; i < 6; ++i) EXPECT_EQ(v[i].x + v[i].y + v[i].z, 0.0f) << i;
    rig.Frame(1.0f);
    const LckStripsCommand* strips = rig.Strips();
    ASSERT_NE(strips, nullptr);
    EXPECT_EQ(strips->count, 6);
    EXPECT_EQ(strips->perStrip, 6);
    EXPECT_EQ(rig.quad->blendMode, 1);
    // Points (2, 1, 0) in x; the view (0, 0, -1) x (1, 0, 0) gives the side
    // (0, -1, 0); age 2 of 4: half way from red to blue.
    for (int j = 0; j < 3; ++j) {
        // Each point gives two neighbouring vertices, so point j owns 2j and 2j + 1 and 3 points
        // make the 6 vertices of a strip. Along the trail v runs 0, 0.5, 1 from head to tail. Half
        // of 255 is cut to 0x7F, hence 0x7F007FFF for red and blue at half with full alpha.
        const LckStripVertex& left = strips->vertices[2 * j];
        const LckStripVertex& right = strips->vertices[2 * j + 1];
        EXPECT_FLOAT_EQ(left.x, float(2 - j)) << j;
        EXPECT_FLOAT_EQ(left.y, -1.0f) << j;
        EXPECT_FLOAT_EQ(right.y, 1.0f) << j;
        EXPECT_EQ(left.colour, 0x7F007FFFu) << j;
        EXPECT_EQ(right.colour, 0x7F007FFFu) << j;
        EXPECT_EQ(left.u, 0.0f);
        EXPECT_EQ(right.u, 1.0f);
        EXPECT_FLOAT_EQ(left.v, float(j) / 2.0f);
    }
}

TEST(LckRibbonTrailTest, AStillTrailHasNoLength) {
    LckRibbonBlock b = Ribbon();
    b.velocity[0] = b.velocity[1] = 0.0f;
    b.centre[0] = 5.0f;
    RibbonRig rig(b);
    rig.Frame(1.0f);
    rig.Frame(1.0f);
    for (int i = 0; i < 6; ++i) {
        EXPECT_FLOAT_EQ(rig.Strips()->vertices[i].x, 5.0f) << i;
        // With all the points at one place there is no direction to take a side from, so y stays 0
        // rather than going to -1 and 1.
        EXPECT_FLOAT_EQ(rig.Strips()->vertices[i].y, 0.0f) << i;
    }
}

TEST(LckRibbonTrailTest, ClampedSpeedFactorStopsTheHead) {
    // k = -0.5: factor 0.5 at age 1, 0 at age 2, -0.5 at age 3.
    for (uint32_t clamp : {1u, 0u}) {
        LckRibbonBlock b = Ribbon();
        b.speedRate = -0.5f;
        b.clamp = clamp;
        RibbonRig rig(b);
        rig.Frame(1.0f);
        EXPECT_FLOAT_EQ(rig.HeadX(), 0.5f);
        rig.Frame(1.0f);
        EXPECT_FLOAT_EQ(rig.HeadX(), 0.5f) << "stopped at age 2";
        rig.Frame(1.0f);
        rig.Frame(1.0f);
        // Unclamped, the four steps add 0.5, 0, -0.5 and -1, which ends at -1; clamped, the
        // negative factors count as 0 and the head stays at 0.5.
        EXPECT_FLOAT_EQ(rig.HeadX(), clamp == 1 ? 0.5f : -1.0f) << "clamp " << clamp;
    }
}

TEST(LckRibbonTrailTest, FlagClearKeepsTrailsButNeverDraws) {
    LckRibbonBlock b = Ribbon();
    b.ribbon = 0;
    b.life = 2.0f;
    b.spawnInterval = 1.0f;
    RibbonRig rig(b);
    for (int i = 0; i < 5; ++i) {
        rig.Frame(1.0f);
        EXPECT_EQ(rig.quad->CommandCount(), 0);
    }
    // A trail has age 1 after the update that spawns it and age 2, its whole life, after the next;
    // the update after that removes it. After frame 5 the list therefore holds the trails of
    // frames 4 and 5.
    EXPECT_EQ(rig.M().TrailCount(), 2u) << "one spawned, one dead but still stepped";
    EXPECT_FLOAT_EQ(rig.HeadX(), 1.0f) << "the newest trail moved once";
    EXPECT_EQ(rig.M().Vertices(), nullptr);
}

TEST(LckRibbonTrailTest, DeadTrailIsDrawnOnceMoreThenRemoved) {
    LckRibbonBlock b = Ribbon();
    b.life = 2.0f;
    RibbonRig rig(b);
    rig.Frame(1.0f);
    rig.Frame(1.0f);
    // Death only marks the trail. It stays in the list until the next update, which is why its
    // strip is still queued in this frame.
    EXPECT_EQ(rig.M().Trails()->dead, 1u);
    ASSERT_NE(rig.Strips(), nullptr) << "drawn in the frame it died";
    rig.Frame(1.0f);
    EXPECT_EQ(rig.M().Trails(), nullptr);
    EXPECT_EQ(rig.quad->CommandCount(), 0);
}

TEST(LckRibbonTrailTest, SpawnDurationBoundsTheSpawning) {
    struct Case {
        float duration;
        double time;
        bool spawns;
    };
    // A negative duration sets no limit. Otherwise the end is inclusive: a duration of 3 still
    // spawns at 3.0 but not at 3.5, and a duration of 0 spawns at time 0 alone.
    const Case cases[] = {{-1.0f, 0.0, true}, {-1.0f, 500.0, true}, {0.0f, 0.0, true}, {0.0f, 1.0, false},
                          {3.0f, 3.0, true}, {3.0f, 3.5, false}};
    for (const Case& c : cases) {
        LckRibbonBlock b = Ribbon();
        b.spawnDuration = c.duration;
        RibbonRig rig(b);
        // The time is set after the module has begun and before its first update, so that update
        // makes its spawn decision at the case's time.
        rig.M().SetTime(float(c.time));
        rig.Frame(1.0f);
        EXPECT_EQ(rig.M().Trails() != nullptr, c.spawns) << c.duration << " at " << c.time;
    }
}

TEST(LckRibbonTrailTest, PreRollAdvancesWithoutWritingVertices) {
    LckRibbonBlock b = Ribbon();
    b.preRoll = 3.0f;
    RibbonRig rig(b);
    EXPECT_FLOAT_EQ(rig.HeadX(), 3.0f) << "three whole updates of step 1";
    // The trail has already moved to 3 while its vertex still reads 0; the first real frame then
    // writes 4, the pre-roll's distance plus one step.
    EXPECT_EQ(rig.M().Vertices()[0].x, 0.0f) << "no vertices during the pre-roll";
    rig.Frame(1.0f);
    EXPECT_FLOAT_EQ(rig.Strips()->vertices[0].x, 4.0f);
}

TEST(LckRibbonTrailTest, LiveTrailsStayWithinTheBuffer) {
    // An interval below the pre-roll's step of 1.0, and an interval of 0
    // (sized as 1.0): whatever the steps, the trails never pass the buffer.
    for (float interval : {0.25f, 0.0f, -2.0f}) {
        LckRibbonBlock b = Ribbon();
        b.spawnInterval = interval;
        b.life = 1.0f;
        b.perSpawn = 2;
        b.preRoll = 5.0f;
        RibbonRig rig(b);
        ASSERT_FALSE(rig.M().IsStopped());
        // The buffer holds life / interval + 1 spawns of 2 trails: 1 / 0.25 + 1 = 5 for the first
        // interval, and 1 / 1 + 1 = 2 for the others. Three points a trail give the factor of 6
        // vertices below.
        const uint32_t capacity = interval > 0.0f ? 2u * 5u : 2u * 2u;
        EXPECT_EQ(rig.M().Capacity(), capacity) << interval;
        for (float step : {0.1f, 2.0f, 0.3f, 1.0f, 0.05f}) {
            rig.Frame(step);
            EXPECT_LE(rig.M().TrailCount(), capacity) << interval << " step " << step;
            if (const LckStripsCommand* s = rig.Strips()) {
                EXPECT_LE(uint32_t(s->count), capacity * 6u);
            }
        }
    }
}

TEST(LckRibbonTrailTest, FaultsInTheBlock) {
    {
        RibbonRig rig(Ribbon(), {});
        EXPECT_TRUE(rig.M().IsStopped()) << "an empty colour key list";
    }
    {
        RibbonRig rig(Ribbon(), {{-1.0f, 1, 1, 1, 1}, {1.0f, 1, 1, 1, 1}});
        EXPECT_TRUE(rig.M().IsStopped()) << "a negative key duration";
    }
    {
        LckRibbonBlock b = Ribbon();
        b.points = 0;
        // A block asking for 0 points gets 2, the fewest that span a length, and so 4 vertices.
        RibbonRig rig(b, {{0.0f, 1.0f, 1.0f, 1.0f, 1.0f}});
        rig.Frame(1.0f);
        EXPECT_EQ(rig.M().PointsPerTrail(), 2u);
        EXPECT_EQ(rig.Strips()->count, 4);
        EXPECT_EQ(rig.Strips()->vertices[0].colour, 0xFFFFFFFFu) << "one key: its colour";
    }
    {
        LckRibbonBlock b = Ribbon();
        // Trails times points comes to about 2^47 for a single spawn, which does not fit in 32
        // bits, so a wrapped product must not pass for a small buffer.
        b.perSpawn = 0x7FFFFFFF;
        b.points = 0x10000;
        RibbonRig rig(b);
        EXPECT_TRUE(rig.M().IsStopped()) << "a buffer too large to ask for";
    }
    {
        RibbonRig rig(Ribbon());
        rig.Frame(0.0f);
        EXPECT_EQ(rig.M().Trails(), nullptr) << "a step of 0 does nothing";
    }
}

}  // namespace

// A corrupt block asking a long pre-roll over many live trails is refused
// before it runs; a large list that does run counts its trails as it goes.
TEST(LckRibbonTrailTest, APreRollOfTooMuchWorkIsRefusedAndALargeListRuns) {
    LckRibbonBlock b = Ribbon();
    b.spawnInterval = 1.0f;
    b.life = 10000.0f;
    b.perSpawn = 6;
    b.preRoll = 10000.0f;
    {
        RibbonRig rig(b);
        EXPECT_TRUE(rig.M().IsStopped()) << "10,000 steps over 60,000 trails";
        // The empty list shows that the refusal comes before the first pre-roll step, not part of
        // the way through.
        EXPECT_EQ(rig.M().Trails(), nullptr);
    }
    b.preRoll = 400.0f;
    b.perSpawn = 1;
    b.life = 1000.0f;
    RibbonRig rig(b);
    ASSERT_FALSE(rig.M().IsStopped()) << "400 steps over 1,001 trails";
    // One trail is spawned in each of the 400 steps and none reaches its life of 1000, so the
    // count equals the number of steps and the next frame makes it 401.
    EXPECT_EQ(rig.M().TrailCount(), 400u);
    rig.Frame(1.0f);
    EXPECT_EQ(rig.M().TrailCount(), 401u);
}

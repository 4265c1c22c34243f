// The particle emitter (type 101): vertices worked by hand, spawning and its
// limits, the pre-roll, scale curves, colours, velocity angles, sprite
// sheets, orientation 1 and frozen frames; faults in the block.
#include "effects/modules/particle/lck_mod_mpbe101.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/effects/modules/particle/particle_fixture.h"

namespace {

// Offsets of type 101's block.
enum : uint32_t {
    k1Orient = 0,
    k1Shape = 28,
    k1Space = 32,
    // The centre's x; y follows at + 4.
    k1Centre = 36,
    k1Radius = 52,
    k1Width = 68,
    k1Height = 76,
    k1HeightFollows = 84,
    k1ScaleAnim = 88,
    k1ScaleKeys = 92,
    k1ScaleLoop = 96,
    k1ColourMode = 100,
    k1Blend = 104,
    k1Pool = 108,
    k1Interval = 112,
    k1Burst = 116,
    k1LimitKind = 120,
    k1Limit = 124,
    // Lower and upper bound in degrees, as with the other ranges written by Pair.
    k1Angle = 128,
    k1Rotation = 136,
    k1VelocityMode = 140,
    k1Velocity = 144,
    k1Accel = 176,
    k1Death = 200,
    k1Life = 204,
    k1PreRoll = 208,
    // The loop flag of the colour keys is at + 4.
    k1ColourKeys = 212,
    // The switch for the sprite sheet. The entry in the texture list is at + 4 and the texture
    // index handed to the quad at + 8, and both are used without a sheet too.
    k1Sheet = 220,
    k1Interval2 = 232,
    k1SheetLoop = 236,
    k1Columns = 240,
    k1Rows = 244,
    k1First = 248,
    k1Last = 252,
    k1Order = 256,
};

// A key's duration is the time taken to reach it from the key before, so red is at age 0 and blue
// at age 4. Colours pack red into the top byte and alpha into the lowest, and fractions are cut
// off: at age 2, 127.5 becomes 0x7F and the word is 0x7F007FFF.
const std::vector<std::vector<float>> kRedToBlue = {{0.0f, 1.0f, 0.0f, 0.0f, 1.0f},
                                                    {4.0f, 0.0f, 0.0f, 1.0f, 1.0f}};

// One particle of 2 x 2 at the origin, standing still, never dying, spawned
// by the first update; rotation mode 1 with angle 0 (corners unturned).
ParticleBlock Block101() {
    // A pool of 1 and an interval of 100 keep the tests to a single particle, so the first four
    // vertices are its quad. Tests with more particles must raise the pool as well as lower the
    // interval.
    ParticleBlock b(LCK_MPBE101_BLOCK_BYTES);
    b.Pair(k1Width, 2.0f, 2.0f)
        .Pair(k1Height, 2.0f, 2.0f)
        .U(k1Blend, 1)
        .U(k1Pool, 1)
        .F(k1Interval, 100.0f);
    b.U(k1Burst, 1).U(k1Rotation, 1).U(k1Death, 3).Keys(k1ColourKeys, kRedToBlue);
    return b;
}

struct Rig101 : ParticleRigOf<LckModMPBE101> {
    using ParticleRigOf::ParticleRigOf;
    const LckStripsCommand* Strips() const {
        return static_cast<const LckStripsCommand*>(quad->Command(LCK_QUAD_STRIPS));
    }
};

// Positions pass through a rotation and get a tolerance. Colours and texture coordinates are
// compared exactly, so the expected coordinates should be values that a float holds without
// rounding.
void ExpectVertex(const LckStripVertex& v, float x, float y, float z, uint32_t colour, float s,
                  float t, const char* what) {
    EXPECT_NEAR(v.x, x, 1e-3f) << what;
    EXPECT_NEAR(v.y, y, 1e-3f) << what;
    EXPECT_NEAR(v.z, z, 1e-3f) << what;
    EXPECT_EQ(v.colour, colour) << what;
    EXPECT_EQ(v.u, s) << what;
    EXPECT_EQ(v.v, t) << what;
}

// The centre's x is 100 from the leaf, 10 from the block and 2 x 1 from two drawn frames, giving
// 112. Corner 0 at (-2, 1) turns to (-1, -2) and lands on (111, 18). The quad shows 90 degrees
// after two draws, not 180: mode 0 turns fresh corners at each draw and adds nothing up.
TEST(LckModMPBE101Test, OneParticleQuadAfterTwoFrames) {
    // 4 x 2 at (10, 20, 0), moving +1 in x a frame, turned by 90 degrees at
    // every draw, under a leaf at (100, 0, 0); red to blue over 4 frames.
    ParticleBlock b = Block101();
    b.Pair(k1Width, 4.0f, 4.0f)
        .U(k1Rotation, 0)
        .Pair(k1Angle, 90.0f, 90.0f)
        .Pair(k1Velocity, 1.0f, 1.0f);
    b.F(k1Centre, 10.0f).F(k1Centre + 4, 20.0f).U(k1Sheet + 8, 3);
    Rig101 rig(b);
    rig.MoveLeaf(100.0f, 0.0f, 0.0f);
    rig.M().OnBegin(rig.Leaf(), 1.0f);
    ASSERT_FALSE(rig.M().IsStopped());
    EXPECT_EQ(rig.quad->GetTextureIndex(), 3);
    rig.Frame(1.0f);
    rig.Frame(1.0f);
    const LckStripsCommand* strips = rig.Strips();
    ASSERT_NE(strips, nullptr);
    EXPECT_EQ(strips->count, 4);
    EXPECT_EQ(strips->perStrip, 4);
    EXPECT_EQ(rig.quad->blendMode, 1);
    EXPECT_EQ(rig.M().StoredStep(), 0.0f) << "the draw consumed the step";
    // Centre (112, 20): corner (x, y) turned to (-y, x); age 2 of 4 is half
    // way: (127, 0, 127, 255).
    const uint32_t colour = 0x7F007FFFu;
    const LckStripVertex* v = strips->vertices;
    ExpectVertex(v[0], 111.0f, 18.0f, 0.0f, colour, 0.0f, 0.0f, "corner 0 (-2, 1)");
    ExpectVertex(v[1], 113.0f, 18.0f, 0.0f, colour, 0.0f, 1.0f, "corner 1 (-2, -1)");
    ExpectVertex(v[2], 111.0f, 22.0f, 0.0f, colour, 1.0f, 0.0f, "corner 2 (2, 1)");
    ExpectVertex(v[3], 113.0f, 22.0f, 0.0f, colour, 1.0f, 1.0f, "corner 3 (2, -1)");
}

TEST(LckModMPBE101Test, RotationModeOneTurnsTheCornersOnceAtSpawn) {
    // The same turn as above, applied at spawn: the same quad.
    ParticleBlock b = Block101();
    b.Pair(k1Width, 4.0f, 4.0f).Pair(k1Angle, 90.0f, 90.0f);
    Rig101 rig(b);
    rig.M().OnBegin(rig.Leaf(), 1.0f);
    rig.Frame(1.0f);
    const LckStripVertex* v = rig.Strips()->vertices;
    // The particle stands at the origin, so these are the turned corners themselves: (-2, 1) gives
    // (-1, -2) and (2, -1) gives (1, 2).
    const float expected[4][2] = {{-1.0f, -2.0f}, {1.0f, -2.0f}, {-1.0f, 2.0f}, {1.0f, 2.0f}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(v[i].x, expected[i][0], 1e-3f) << i;
        EXPECT_NEAR(v[i].y, expected[i][1], 1e-3f) << i;
    }
}

// Particles in these cases never die and the pool of 20 is never filled, so the live count equals
// the number spawned. afterBegin is what the pre-roll alone has made before the first update.
TEST(LckModMPBE101Test, SpawningByIntervalBurstAndLimit) {
    struct Case {
        const char* name;
        float interval;
        uint32_t burst, limitKind;
        float limit, preRoll;
        uint32_t afterBegin;
        std::vector<uint32_t> afterUpdates;
    };
    // An update and the pre-roll treat a fractional count limit differently: with 2.5, updates
    // refuse the third particle while the pre-roll still takes it. A limit of 6 with bursts of 4
    // cuts the second burst to 2. Under the time limit of 2 only the first update spawns, although
    // the interval of 1 would allow one in each.
    const Case cases[] = {
        {"interval 0: a full burst every update, no pre-roll",
         0.0f,
         3,
         0,
         0.0f,
         50.0f,
         0,
         {3, 6, 9}},
        {"interval 2: a burst every other update", 2.0f, 2, 0, 0.0f, 0.0f, 0, {2, 2, 4, 4}},
        {"count limit 2.5 stops updates at 2", 1.0f, 1, 1, 2.5f, 0.0f, 0, {1, 2, 2, 2}},
        {"count limit 2.5 stops the pre-roll at 3", 1.0f, 1, 1, 2.5f, 10.0f, 3, {3, 3}},
        {"count limit inside a burst", 1.0f, 4, 1, 6.0f, 0.0f, 0, {4, 6, 6}},
        {"time limit 2", 1.0f, 1, 2, 2.0f, 0.0f, 0, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        ParticleBlock b = Block101();
        b.U(k1Pool, 20)
            .F(k1Interval, c.interval)
            .U(k1Burst, c.burst)
            .U(k1LimitKind, c.limitKind)
            .F(k1Limit, c.limit);
        b.F(k1PreRoll, c.preRoll);
        Rig101 rig(b);
        rig.M().OnBegin(rig.Leaf(), 1.0f);
        EXPECT_EQ(rig.M().SpawnedCount(), c.afterBegin) << c.name;
        std::vector<uint32_t> counts;
        for (size_t i = 0; i < c.afterUpdates.size(); ++i) {
            rig.Frame(1.0f);
            counts.push_back(rig.M().LiveCount());
        }
        EXPECT_EQ(counts, c.afterUpdates) << c.name;
    }
}

TEST(LckModMPBE101Test, AFullPoolStillRestartsTheSpawnInterval) {
    ParticleBlock b = Block101();
    // Death kind 0 ends a particle by age. A life of 3.5 lies between whole frames, so a particle
    // outlives its third draw and passes the limit in its fourth, with no equality to depend on.
    b.U(k1Pool, 2).F(k1Interval, 2.0f).U(k1Death, 0).F(k1Life, 3.5f);
    Rig101 rig(b);
    rig.M().OnBegin(rig.Leaf(), 1.0f);
    // Updates 1 and 3 spawn; 5 finds the pool full but restarts the interval;
    // the first particle dies in the draw of frame 4 and is reaped in 5, so
    // the next spawn is at 7, not at 6.
    std::vector<uint32_t> counts;
    for (int i = 0; i < 7; ++i) {
        rig.Frame(1.0f);
        counts.push_back(rig.M().LiveCount());
    }
    // In update 5 the spawn attempt comes before the dead particle is taken out; the other way
    // round, a slot would be free and the count would stay at 2. The second particle, spawned in
    // 3, dies in draw 6 and is taken out in 7, the same update that spawns the third, so the count
    // stays at 1.
    EXPECT_EQ(counts, (std::vector<uint32_t>{1, 1, 2, 2, 1, 1, 1}));
    EXPECT_EQ(rig.M().SpawnedCount(), 3u);
}

TEST(LckModMPBE101Test, PreRollFilledSystemIsMovedAndAgedOnItsFirstFrame) {
    ParticleBlock b = Block101();
    // The pre-roll of 2 fills the pool of 2, so the first update has no room to spawn and the
    // drawn particles are the pre-rolled ones.
    b.U(k1Pool, 2).F(k1Interval, 1.0f).F(k1PreRoll, 2.0f).Pair(k1Velocity, 1.0f, 1.0f);
    Rig101 rig(b);
    rig.M().OnBegin(rig.Leaf(), 1.0f);
    ASSERT_EQ(rig.M().LiveCount(), 2u);
    rig.Frame(1.0f);
    // Newest first: pre-rolled for 1 and 2 frames, then one drawn frame.
    const LckStripVertex* v = rig.Strips()->vertices;
    // Each particle takes four vertices, so index 4 is corner 0 of the older one. Subtracting 1 in
    // the x checks goes from the centre to the left edge of a quad 2 wide.
    ASSERT_EQ(rig.Strips()->count, 8);
    EXPECT_NEAR(v[0].x, 2.0f - 1.0f, 1e-4f);
    EXPECT_EQ(v[0].colour, 0x7F007FFFu) << "age 2";
    EXPECT_NEAR(v[4].x, 3.0f - 1.0f, 1e-4f);
    EXPECT_EQ(v[4].colour, 0x3F00BFFFu) << "age 3";
}

TEST(LckModMPBE101Test, TwoKeyScaleGrowsLinearlyAndClampsOrRestarts) {
    // Keys (duration 2, scale 1 x 1) and (duration 4, scale 3 x 5): 6 frames,
    // slopes 0.5 and 1.
    for (uint32_t loop : {0u, 1u}) {
        ParticleBlock b = Block101();
        b.U(k1ScaleAnim, 1).U(k1ScaleLoop, loop);
        // The durations add up to the length of the curve, 2 + 4 = 6, but the slope divides by the
        // second one alone: (3 - 1) / 4 = 0.5 and (5 - 1) / 4 = 1. The line starts at age 0, so
        // age 4 gives 1 + 4 x 0.5 = 3 and 1 + 4 x 1 = 5, and age 6 gives 4 in x.
        b.Keys(k1ScaleKeys, {{2.0f, 1.0f, 1.0f, 0, 0, 0, 0, 0}, {4.0f, 3.0f, 5.0f, 0, 0, 0, 0, 0}});
        Rig101 rig(b);
        rig.M().OnBegin(rig.Leaf(), 1.0f);
        const LckVec3 at4 = rig.M().LinearScale(4.0f);
        EXPECT_EQ(at4.x, 3.0f);
        EXPECT_EQ(at4.y, 5.0f);
        std::vector<float> widths;
        for (int i = 0; i < 8; ++i) {
            rig.Frame(1.0f);
            widths.push_back(rig.Strips()->vertices[2].x * 2.0f);  // corner 2 is (+w/2, +h/2)
        }
        const std::vector<float> clamped = {3.0f, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f, 8.0f, 8.0f};
        // Widths are 2 x (1 + 0.5 x age). Age 6 still shows the full 8; the frame after it goes
        // back to age 0 and width 2, dropping the 1 by which it passed the end.
        const std::vector<float> looped = {3.0f, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f, 2.0f, 3.0f};
        EXPECT_EQ(widths, loop != 0 ? looped : clamped) << "loop " << loop;
    }
}

TEST(LckModMPBE101Test, ColourModes) {
    // Key values above 1: mode 0 wraps each channel, 2 and 3 clamp.
    const std::vector<std::vector<float>> bright = {{0.0f, 1.5f, 0.5f, 2.0f, 1.0f},
                                                    {10.0f, 1.5f, 0.5f, 2.0f, 1.0f}};
    struct Case {
        uint32_t mode;
        float tint[4];
        uint32_t colour;
    };
    // Mode 0 keeps the low 8 bits of each product with 255: 382 is 0x17E and leaves 0x7E. Mode 2
    // adds the renderer's colour to the key. In mode 3 the green of 0x7F rules out a sum, which
    // would clamp to 0xFF. Mode 7 ignores the tint of 0.4.
    const Case cases[] = {
        {0, {0.4f, 0.4f, 0.4f, 1.0f}, 0x7E7FFEFFu},  // 382, 127, 510, 255 in 8 bits
        {1, {0.4f, 0.2f, 1.0f, 0.5f}, 0x6633FF7Fu},  // the renderer's colour alone
        {2, {0.4f, 0.4f, 0.4f, 1.0f}, 0xFFE5FFFFu},  // (1.9, 0.9, 2.4, 2) clamped
        {3, {1.0f, 1.0f, 1.0f, 1.0f}, 0xFF7FFFFFu},  // (1.5, 0.5, 2, 1) clamped
        {7, {0.4f, 0.4f, 0.4f, 1.0f}, 0xFF7FFFFFu},  // other modes clamp the key colour
    };
    for (const Case& c : cases) {
        ParticleBlock b = Block101();
        b.U(k1ColourMode, c.mode).Keys(k1ColourKeys, bright);
        Rig101 rig(b);
        for (int i = 0; i < 4; ++i) rig.quad->colour[i] = c.tint[i];
        rig.M().OnBegin(rig.Leaf(), 1.0f);
        EXPECT_EQ(rig.M().EvalColour(3.0f), c.colour) << "mode " << c.mode;
    }
}

TEST(LckModMPBE101Test, ColourKeysWalkLoopAndHold) {
    struct Case {
        uint32_t loop;
        std::vector<float> ages;
        std::vector<uint32_t> colours;
    };
    // Looping keeps the remainder over the total of 4, even across several rounds: 5 and 9 both
    // become 1, where red is 0.75 x 255 = 191 or 0xBF. Without looping, age 9 holds the last key.
    const Case cases[] = {
        {0, {0.0f, 2.0f, 4.0f, 9.0f}, {0xFF0000FFu, 0x7F007FFFu, 0x0000FFFFu, 0x0000FFFFu}},
        {1, {1.0f, 5.0f, 9.0f}, {0xBF003FFFu, 0xBF003FFFu, 0xBF003FFFu}},
    };
    for (const Case& c : cases) {
        ParticleBlock b = Block101();
        b.U(k1ColourKeys + 4, c.loop);
        Rig101 rig(b);
        rig.M().OnBegin(rig.Leaf(), 1.0f);
        std::vector<uint32_t> colours;
        for (float age : c.ages) {
            LckParticle p{};
            p.age = age;
            // The wrapped age is written back into the particle, and EvalColour then reads it;
            // calling EvalColour alone would not show the loop.
            rig.M().WrapColourAge(&p);
            colours.push_back(rig.M().EvalColour(p.age));
        }
        EXPECT_EQ(colours, c.colours) << "loop " << c.loop;
    }
}

TEST(LckModMPBE101Test, VelocityAngles) {
    struct Case {
        uint32_t mode;
        LckVec3 velocity;
        int32_t lo, hi;
    };
    // Angles count 65536 to a full turn. Mode 3 is only close to the true angle: its diagonal rows
    // fit k x (c - 1), so -27000 x (0.7071 - 1) is about 7908 where an exact eighth is 8192.
    // Straight up gives 0, yet the smallest lean to the right jumps to nearly half a turn, so the
    // two must not be merged into one case.
    const Case cases[] = {
        {2, {0.0f, 1.0f, 0.0f, 0.0f}, 0, 0},            // straight up the screen
        {2, {0.001f, 1.0f, 0.0f, 0.0f}, 32700, 32767},  // slightly right: nearly half a turn
        {2, {-1.0f, 1.0f, 0.0f, 0.0f}, 8191, 8192},     // up and left: an eighth
        {2, {1.0f, 1.0f, 0.0f, 0.0f}, 24575, 24576},    // up and right: three eighths
        {3, {0.0f, 1.0f, 0.0f, 0.0f}, 0, 0},
        {3, {0.001f, 1.0f, 0.0f, 0.0f}, 32766, 32768},
        {3, {1.0f, 1.0f, 0.0f, 0.0f}, 24240, 24241},  // c -0.7071, k -14200
        {3, {-1.0f, 1.0f, 0.0f, 0.0f}, 7907, 7908},   // c 0.7071, k -27000
    };
    for (const Case& c : cases) {
        ParticleBlock b = Block101();
        b.U(k1Rotation, c.mode);
        Rig101 rig(b);
        rig.M().OnBegin(rig.Leaf(), 1.0f);
        // VelocityAngle measures against axes that the update takes from the camera, so one update
        // has to run first.
        rig.M().OnUpdate(rig.Leaf(), 1.0f);  // the camera axes
        const int32_t angle = rig.M().VelocityAngle(c.velocity);
        EXPECT_GE(angle, c.lo) << "mode " << c.mode << " v " << c.velocity.x << ", "
                               << c.velocity.y;
        EXPECT_LE(angle, c.hi) << "mode " << c.mode << " v " << c.velocity.x << ", "
                               << c.velocity.y;
    }
}

TEST(LckModMPBE101Test, SheetCellOrders) {
    // 3 x 3 cells (rows 0: as many as columns).
    struct Case {
        const char* name;
        uint32_t first, last, order, loop;
        std::vector<int32_t> cells;  // after each advance from the first cell
    };
    // Cells run from 0 to 8, and play that leaves one end comes in at the other: forward from 8 to
    // 0, backward from 0 to 8. On reaching the last cell, looping returns to the first one, not to
    // 0, and playing once stays on the last.
    const Case cases[] = {
        {"5 to 2 forward plays through the end", 5, 2, 0, 1, {6, 7, 8, 0, 1, 2, 5, 6}},
        {"5 to 2 forward, once", 5, 2, 0, 0, {6, 7, 8, 0, 1, 2, 2}},
        {"1 to 3 forward", 1, 3, 0, 1, {2, 3, 1}},
        {"1 to 3 forward, once", 1, 3, 0, 0, {2, 3, 3}},
        {"2 to 6 backward through the start", 2, 6, 1, 0, {1, 0, 8, 7, 6, 6}},
        {"6 to 4 backward", 6, 4, 1, 1, {5, 4, 6}},
        {"an unknown order plays forward", 1, 3, 9, 0, {2, 3, 3}},
    };
    for (const Case& c : cases) {
        ParticleBlock b = Block101();
        b.U(k1Sheet, 1)
            .F(k1Interval2, 1.0f)
            .U(k1SheetLoop, c.loop)
            .U(k1Columns, 3)
            .U(k1First, c.first)
            .U(k1Last, c.last);
        b.U(k1Order, c.order);
        Rig101 rig(b);
        rig.M().OnBegin(rig.Leaf(), 1.0f);
        ASSERT_FALSE(rig.M().IsStopped()) << c.name;
        LckParticle p{};
        p.cell = int32_t(c.first);
        std::vector<int32_t> cells;
        for (size_t i = 0; i < c.cells.size(); ++i) {
            rig.M().AdvanceCell(&p);
            cells.push_back(p.cell);
        }
        EXPECT_EQ(cells, c.cells) << c.name;
    }
}

TEST(LckModMPBE101Test, SheetCellsGiveTheQuadsTextureCorners) {
    ParticleBlock b = Block101();
    // Cell 6 in 4 columns is column 2 of row 1, so u starts at 2 / 4 = 0.5 and v at 1 / 2 = 0.5;
    // cell 7 starts at u 0.75. A cell is 0.25 wide and 0.5 high. These are exact in binary, so
    // plain equality works.
    b.U(k1Sheet, 1)
        .F(k1Interval2, 2.0f)
        .U(k1SheetLoop, 1)
        .U(k1Columns, 4)
        .U(k1Rows, 2)
        .U(k1First, 6)
        .U(k1Last, 7);
    Rig101 rig(b);
    rig.M().OnBegin(rig.Leaf(), 1.0f);
    // Timer 2 runs down by 1, then the cell advances: 6, 7, 7, 6.
    const float s0[] = {0.5f, 0.75f, 0.75f, 0.5f};
    for (float s : s0) {
        rig.Frame(1.0f);
        const LckStripVertex* v = rig.Strips()->vertices;
        EXPECT_EQ(v[0].u, s);
        EXPECT_EQ(v[3].u, s + 0.25f);
        EXPECT_EQ(v[0].v, 0.5f);
        EXPECT_EQ(v[3].v, 1.0f);
    }
}

TEST(LckModMPBE101Test, UprightOrientationKeepsOnlyCornerZerosX) {
    // Orientation 1 with the corners turned at spawn by 90 degrees: the
    // corners' x become +-(corner 0's turned x) along the camera's right.
    ParticleBlock b = Block101();
    b.U(k1Orient, 1).Pair(k1Width, 4.0f, 4.0f).Pair(k1Angle, 90.0f, 90.0f);
    Rig101 rig(b);
    rig.M().OnBegin(rig.Leaf(), 1.0f);
    rig.Frame(1.0f);
    const LckStripVertex* v = rig.Strips()->vertices;
    // The turned corners have x of -1, 1, -1, 1. Orientation 1 puts corner 0's -1 on the first two
    // and its negative on the last two, while y stays as turned. Corners 0 and 1 then coincide, as
    // do 2 and 3, and this quad shrinks to a line.
    const float expected[4][2] = {{-1.0f, -2.0f}, {-1.0f, -2.0f}, {1.0f, 2.0f}, {1.0f, 2.0f}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(v[i].x, expected[i][0], 1e-3f) << i;
        EXPECT_NEAR(v[i].y, expected[i][1], 1e-3f) << i;
    }
}

TEST(LckModMPBE101Test, ParticlesFreezeWithoutTextureOrCamera) {
    ParticleBlock b = Block101();
    b.Pair(k1Velocity, 1.0f, 1.0f);
    Rig101 rig(b);
    rig.M().OnBegin(rig.Leaf(), 1.0f);
    rig.Frame(1.0f);
    EXPECT_NEAR(rig.M().LiveHead()->position.x, 1.0f, 1e-6f);
    rig.quad->texture = nullptr;
    rig.Frame(1.0f);
    rig.Frame(1.0f);
    EXPECT_NEAR(rig.M().LiveHead()->position.x, 1.0f, 1e-6f) << "no texture: frozen";
    EXPECT_EQ(rig.quad->CommandCount(), 0);
    rig.NoCamera();
    // The texture comes back while the camera is gone, so the camera is the only thing missing in
    // the next frame.
    rig.quad->texture = rig.texture;
    rig.Frame(1.0f);
    EXPECT_NEAR(rig.M().LiveHead()->position.x, 1.0f, 1e-6f) << "no camera: frozen";
    rig.Camera();
    rig.Frame(1.0f);
    // Three frames passed frozen, yet the particle moves by 1 and not by 4: steps of frames that
    // could not draw are dropped, not saved up.
    EXPECT_NEAR(rig.M().LiveHead()->position.x, 2.0f, 1e-6f) << "one step again";
    // An update without its draw leaves a step pending, so finish is called in the middle of a
    // frame.
    rig.module->OnUpdate(rig.Leaf(), 1.0f);
    rig.module->OnFinish(rig.Leaf(), 1.0f);
    EXPECT_EQ(rig.M().LiveHead(), nullptr) << "finish releases every particle";
    EXPECT_EQ(rig.M().Vertices(), nullptr);
}

TEST(LckModMPBE101Test, FaultsInTheBlockFailTheModule) {
    struct Case {
        const char* name;
        // The edits capture nothing, so the lambdas convert to plain function pointers. A case
        // that needed a captured value would not compile with this field.
        void (*edit)(ParticleBlock&);
        bool failsAtConstruction, failsAtBegin;
    };
    // Scale animation 1 with a single key already fails in the constructor, while mode 2 fails
    // only at begin. First cell 4 lies outside a 2 x 2 sheet, whose cells are 0 to 3. With three
    // keys, animation 1 is accepted and becomes a curve in place of the two-key line.
    const Case cases[] = {
        {"no colour keys", [](ParticleBlock& b) { b.Keys(k1ColourKeys, {}); }, false, true},
        {"negative colour duration",
         [](ParticleBlock& b) {
             b.Keys(k1ColourKeys, {{0, 1, 1, 1, 1}, {-1, 1, 1, 1, 1}});
         },
         false, true},
        {"one scale key, animation on",
         [](ParticleBlock& b) {
             b.U(k1ScaleAnim, 1).Keys(k1ScaleKeys, {{1, 1, 1, 0, 0, 0, 0, 0}});
         },
         true, true},
        {"one scale key as a curve only",
         [](ParticleBlock& b) {
             b.U(k1ScaleAnim, 2).Keys(k1ScaleKeys, {{1, 1, 1, 0, 0, 0, 0, 0}});
         },
         false, true},
        {"first cell outside the sheet",
         [](ParticleBlock& b) { b.U(k1Sheet, 1).U(k1Columns, 2).U(k1First, 4); }, false, true},
        {"texture entry beyond the list", [](ParticleBlock& b) { b.U(k1Sheet + 4, 1); }, false,
         true},
        {"empty pool", [](ParticleBlock& b) { b.U(k1Pool, 0); }, false, true},
        {"three scale keys make a curve",
         [](ParticleBlock& b) {
             b.U(k1ScaleAnim, 1)
                 .Keys(k1ScaleKeys, {{1, 1, 1, 0, 0, 0, 0, 0},
                                     {1, 2, 2, 0, 0, 0, 0, 0},
                                     {1, 3, 3, 0, 0, 0, 0, 0}});
         },
         false, false},
    };
    for (const Case& c : cases) {
        ParticleBlock b = Block101();
        c.edit(b);
        Rig101 rig(b);
        EXPECT_EQ(rig.M().IsStopped(), c.failsAtConstruction) << c.name;
        rig.M().OnBegin(rig.Leaf(), 1.0f);
        EXPECT_EQ(rig.M().IsStopped(), c.failsAtBegin) << c.name;
        // The frame runs for failed modules too: a stopped module must take its update and draw
        // without submitting a command.
        rig.Frame(1.0f);
        EXPECT_EQ(rig.quad->CommandCount(), c.failsAtBegin ? 0 : 1) << c.name;
    }
}

TEST(LckModMPBE101Test, OpenValuesActAsTheDefaults) {
    // Height following a zero width minimum takes the height minimum; an
    // unknown orientation faces the camera; an unknown velocity mode stands
    // still.
    ParticleBlock b = Block101();
    b.Pair(k1Width, 0.0f, 4.0f)
        .Pair(k1Height, 6.0f, 8.0f)
        .U(k1HeightFollows, 1)
        .U(k1Orient, 9)
        .U(k1VelocityMode, 5);
    b.Pair(k1Velocity, 1.0f, 1.0f);
    Rig101 rig(b);
    rig.M().OnBegin(rig.Leaf(), 1.0f);
    rig.Frame(1.0f);
    const LckParticle* p = rig.M().LiveHead();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->height, 6.0f);
    EXPECT_EQ(p->velocity.x, 0.0f);
    // Corner 2's y is half the height, 6 / 2 = 3. Its x is left unchecked because the width may
    // fall anywhere between 0 and 4.
    EXPECT_NEAR(rig.Strips()->vertices[2].y, 3.0f, 1e-5f);
}

TEST(LckModMPBE101Test, PreRollOfACorruptBlockStops) {
    ParticleBlock b = Block101();
    // In single precision 1e30 - 0.001 is still 1e30, so counting the time down by intervals would
    // never finish. OnBegin has to end the pre-roll some other way and leave the module running,
    // with the one particle its pool can hold.
    b.F(k1Interval, 0.001f).F(k1PreRoll, 1e30f);
    Rig101 rig(b);
    rig.M().OnBegin(rig.Leaf(), 1.0f);
    EXPECT_FALSE(rig.M().IsStopped());
    EXPECT_EQ(rig.M().LiveCount(), 1u);
}

TEST(LckModMPBE101Test, OwnOrientationTurnsTheQuadOntoItsAxis) {
    // Axis +x: (0, 0, 1) turned onto it; the quad's x goes to -z.
    ParticleBlock b = Block101();
    // Offsets 4 and 8 are the two bounds of the axis's x, both 1.
    b.U(k1Orient, 2).F(4, 1.0f).F(8, 1.0f);
    Rig101 rig(b);
    rig.M().OnBegin(rig.Leaf(), 1.0f);
    rig.Frame(1.0f);
    const LckStripVertex* v = rig.Strips()->vertices;
    EXPECT_NEAR(v[2].x, 0.0f, 1e-3f);
    EXPECT_NEAR(v[2].y, 1.0f, 1e-3f);
    // Corner 2 starts at (1, 1, 0): its x moves into depth and its y stays. The absolute value
    // accepts either sign of z.
    EXPECT_NEAR(std::fabs(v[2].z), 1.0f, 1e-3f);
}

}  // namespace

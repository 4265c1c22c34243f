// The billboard emitters: type 103 (spaces, leaf scale, bursts under a
// limit) and type 105 (the path, the zero-step latch, the start delay,
// shifts by event); their billboards and the kind-1 command.
#include <gtest/gtest.h>

#include <vector>

#include "effects/base/maths/lck_matrix.h"
#include "effects/modules/particle/lck_mod_mpbp103.h"
#include "effects/modules/particle/lck_mod_mpbt105.h"
#include "effects/runtime/curve/lck_spline.h"
#include "tests/effects/modules/particle/particle_fixture.h"

namespace {

// A key is a duration followed by red, green, blue and alpha. With one opaque white key there is
// nothing to blend towards, so billboards must come out as 0xFFFFFFFF.
const std::vector<std::vector<float>> kWhiteKey = {{0.0f, 1.0f, 1.0f, 1.0f, 1.0f}};

// Type 103's block: one 2 x 2 particle a burst at the centre, standing still,
// never dying.
enum : uint32_t {
    k3Space = 4,
    k3Centre = 8,
    k3Width = 40,
    k3Height = 48,
    k3Blend = 76,
    k3Pool = 80,
    k3Interval = 84,
    k3Burst = 88,
    k3LimitKind = 92,
    k3Limit = 96,
    k3Velocity = 116,
    k3Death = 172,
    k3ColourKeys = 184,
    k3TextureIndex = 200,
};

// Both ends of each size range are equal, so the sizes are the same on every run. An interval of
// 100 leaves one burst in a test of a few frames; tests that need more bursts lower it. Texture
// index 5 is there to be found again in the billboard's word.
ParticleBlock Block103() {
    ParticleBlock b(LCK_MPBP103_BLOCK_BYTES);
    b.Pair(k3Width, 2.0f, 2.0f)
        .Pair(k3Height, 2.0f, 2.0f)
        .U(k3Blend, 2)
        .U(k3Pool, 16)
        .F(k3Interval, 100.0f);
    b.U(k3Burst, 1).U(k3Death, 3).U(k3TextureIndex, 5).Keys(k3ColourKeys, kWhiteKey);
    return b;
}

using Rig103 = ParticleRigOf<LckModMPBP103>;

TEST(LckModMPBP103Test, SpacesCarryOrLeaveTheParticles) {
    // Centre (1, 0, 0); the leaf at (10, 0, 0) scaled by 2 spawns, then moves
    // to (50, 0, 0). The leaf's scale sizes the billboards in every space.
    struct Case {
        uint32_t space;
        float x1, x2, width;
    };
    // Spaces 0 and 2 take the centre through the whole leaf matrix: 10 + 2 x 1 = 12, then 50 + 2 =
    // 52. Spaces 1 and 3 add only the translation at spawn, so 10 + 1 = 11 stays 11 after the
    // move.
    const Case cases[] = {
        {0, 12.0f, 52.0f, 4.0f},  // carried by the leaf's matrix
        {1, 11.0f, 11.0f, 4.0f},  // left where spawned (translation only)
        {2, 12.0f, 52.0f, 4.0f},
        {3, 11.0f, 11.0f, 4.0f},
    };
    for (const Case& c : cases) {
        ParticleBlock b = Block103();
        b.U(k3Space, c.space).F(k3Centre, 1.0f);
        Rig103 rig(b);
        LckMtxScaleXyz(rig.Leaf(), 2.0f, 2.0f, 2.0f, nullptr);
        rig.MoveLeaf(10.0f, 0.0f, 0.0f);
        rig.M().OnBegin(rig.Leaf(), 1.0f);
        ASSERT_FALSE(rig.M().IsStopped());
        rig.Frame(1.0f);
        ASSERT_EQ(rig.M().BillboardCount(), 1u);
        EXPECT_NEAR(rig.M().Billboards()[0].x, c.x1, 1e-4f) << "space " << c.space;
        rig.MoveLeaf(50.0f, 0.0f, 0.0f);
        rig.Frame(1.0f);
        const LckBillboard& bb = rig.M().Billboards()[0];
        EXPECT_NEAR(bb.x, c.x2, 1e-4f) << "space " << c.space;
        EXPECT_NEAR(bb.width, c.width, 1e-4f) << "space " << c.space;
        EXPECT_EQ(bb.word, 5u);
        EXPECT_EQ(bb.colour, 0xFFFFFFFFu);
    }
}

// 0x4000 is a quarter turn, as a full turn is 0x10000. Space 2 turns the velocity into the leaf's
// axes when the particle spawns, so (1, 0) ends up along y; space 0 keeps it as given in the
// block. The absolute value of y leaves the direction of the turn open.
TEST(LckModMPBP103Test, TurnedSpacesTurnRangeVelocities) {
    for (uint32_t space : {0u, 2u}) {
        ParticleBlock b = Block103();
        b.U(k3Space, space).Pair(k3Velocity, 1.0f, 1.0f);
        Rig103 rig(b);
        LckMtxRotateZ(rig.Leaf(), 0x4000, nullptr);
        rig.M().OnBegin(rig.Leaf(), 1.0f);
        rig.Frame(1.0f);
        const LckParticle* p = rig.M().LiveHead();
        ASSERT_NE(p, nullptr);
        EXPECT_NEAR(p->velocity.x, space == 2 ? 0.0f : 1.0f, 1e-4f) << space;
        EXPECT_NEAR(std::fabs(p->velocity.y), space == 2 ? 1.0f : 0.0f, 1e-4f) << space;
    }
}

// The limit is tested before a burst, not inside it: 5 is below 7, so a second whole burst goes
// out, and 10 then stops the rest. Type 101 differs here, as it cuts a burst short at its limit.
TEST(LckModMPBP103Test, CountLimitStopsWholeBursts) {
    ParticleBlock b = Block103();
    b.F(k3Interval, 1.0f).U(k3Burst, 5).U(k3LimitKind, 1).F(k3Limit, 7.0f);
    Rig103 rig(b);
    rig.M().OnBegin(rig.Leaf(), 1.0f);
    for (int i = 0; i < 4; ++i) rig.Frame(1.0f);
    EXPECT_EQ(rig.M().SpawnedCount(), 10u);
    EXPECT_EQ(rig.M().LiveCount(), 10u);
}

TEST(LckModMPBP103Test, DrawSubmitsTheBillboardsAsOneCommand) {
    ParticleBlock b = Block103();
    b.F(k3Interval, 1.0f).U(k3Burst, 3);
    Rig103 rig(b);
    rig.M().OnBegin(rig.Leaf(), 1.0f);
    rig.Frame(1.0f);
    const auto* command =
        static_cast<const LckBillboardsCommand*>(rig.quad->Command(LCK_QUAD_BILLBOARDS));
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(rig.quad->CommandCount(), 1);
    EXPECT_EQ(command->count, 3);
    // The command points at the module's own billboard array and holds no copy, so the array has
    // to stay in place until the command has been drawn.
    EXPECT_EQ(command->records, rig.M().Billboards());
    EXPECT_EQ(rig.quad->blendMode, 2);
    EXPECT_NE(rig.quad->renderFlags & LCK_NODE_WORLD_COMMANDS, 0u);
    // The draw takes the step that the update stored and leaves zero behind.
    EXPECT_EQ(rig.M().StoredStep(), 0.0f);
}

// Type 105's block: k = 1 per update, straight path, 2 x 2 particles
// standing still, never dying.
enum : uint32_t {
    k5Path = 0,
    k5Delay = 4,
    k5Min = 8,
    k5Max = 12,
    k5Follow = 16,
    k5Width = 32,
    k5Height = 40,
    k5Pool = 72,
    k5Death = 156,
    k5ColourKeys = 164,
};

ParticleBlock Block105() {
    ParticleBlock b(LCK_MPBT105_BLOCK_BYTES);
    b.U(k5Min, 1)
        .U(k5Max, 1)
        .U(k5Follow, uint32_t(-1))
        .Pair(k5Width, 2.0f, 2.0f)
        .Pair(k5Height, 2.0f, 2.0f);
    b.U(k5Pool, 64).U(k5Death, 3).Keys(k5ColourKeys, kWhiteKey);
    return b;
}

struct Rig105 : ParticleRigOf<LckModMPBT105> {
    using ParticleRigOf::ParticleRigOf;
    // x of the newest n particles, newest first.
    std::vector<float> NewestX(uint32_t n) {
        // The live list starts at the newest particle, so the walk goes back in time. It ends
        // early when fewer than n are alive, which is why the caller checks the size before
        // comparing.
        std::vector<float> xs;
        for (const LckParticle* p = M().LiveHead(); p != nullptr && xs.size() < n; p = p->next)
            xs.push_back(p->position.x);
        return xs;
    }
};

// A zero step still spawns if the step before it was not zero, and then shuts off further zero
// steps until time moves again. Steps 1, 0, 0, 0, 1, 0 therefore add 1, 1, 0, 0, 1, 1.
TEST(LckModMPBT105Test, ZeroStepsInARowSpawnOnlyOnTheFirst) {
    Rig105 rig(Block105());
    rig.M().OnBegin(rig.Leaf(), 1.0f);
    std::vector<uint32_t> spawned;
    for (float step : {1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f}) {
        rig.Frame(step);
        spawned.push_back(rig.M().SpawnedCount());
    }
    EXPECT_EQ(spawned, (std::vector<uint32_t>{1, 2, 2, 2, 3, 4}));
}

// Nine steps of 1 stay under the delay of 10 and the tenth reaches it. Updates 11 and 12 spawn at
// once, because the accumulated time is kept and the delay is not waited for again.
TEST(LckModMPBT105Test, StartDelayCountsOnANeverResetAccumulator) {
    ParticleBlock b = Block105();
    b.F(k5Delay, 10.0f);
    Rig105 rig(b);
    rig.M().OnBegin(rig.Leaf(), 1.0f);
    std::vector<uint32_t> spawned;
    for (int i = 0; i < 12; ++i) {
        rig.Frame(1.0f);
        spawned.push_back(rig.M().SpawnedCount());
    }
    EXPECT_EQ(spawned, (std::vector<uint32_t>{0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3}));
}

TEST(LckModMPBT105Test, PathSamplesBetweenTheNewestPoints) {
    // The leaf moves +10 in x an update; k per update; samples of the update
    // that fills the path, newest particle (last sample) first.
    struct Case {
        const char* name;
        uint32_t mode, updates, min, max;
        std::vector<float> xs;
    };
    // Sample 0 lies on the newest point and later samples reach back. Straight, with points 20 and
    // 10 and k = 4, sample 3 is 20 - 0.75 x 10 = 12.5. The Bezier over 30, 20, 10 with k = 2 has
    // its last sample at t = 0.25, which is 30 - 0.25 x 20 = 25.
    const Case cases[] = {
        {"straight: t = i / k", 0, 2, 4, 4, {12.5f, 15.0f, 17.5f, 20.0f}},
        {"a maximum below the minimum spawns the minimum", 0, 2, 3, 1, {13.3333f, 16.6667f, 20.0f}},
        {"Bezier over the first half: t = i x 0.5 / k", 1, 3, 2, 2, {25.0f, 30.0f}},
    };
    for (const Case& c : cases) {
        ParticleBlock b = Block105();
        b.U(k5Path, c.mode).U(k5Min, c.min).U(k5Max, c.max);
        Rig105 rig(b);
        rig.M().OnBegin(rig.Leaf(), 1.0f);
        for (uint32_t i = 1; i <= c.updates; ++i) {
            rig.MoveLeaf(10.0f * float(i), 0.0f, 0.0f);
            rig.Frame(1.0f, false);
        }
        const std::vector<float> xs = rig.NewestX(uint32_t(c.xs.size()));
        ASSERT_EQ(xs.size(), c.xs.size()) << c.name;
        for (size_t i = 0; i < xs.size(); ++i)
            EXPECT_NEAR(xs[i], c.xs[i], 1e-3f) << c.name << " " << i;
    }
}

TEST(LckModMPBT105Test, SplinePathSpacesItsSamplesByAFifthOverK) {
    ParticleBlock b = Block105();
    b.U(k5Path, 2).U(k5Min, 4).U(k5Max, 4);
    Rig105 rig(b);
    rig.M().OnBegin(rig.Leaf(), 1.0f);
    for (uint32_t i = 1; i <= 5; ++i) {
        // y grows with the square of i, so the points do not lie on one line and a straight path
        // could not pass for the spline.
        rig.MoveLeaf(10.0f * float(i), 2.0f * float(i * i), 0.0f);
        rig.Frame(1.0f, false);
    }
    EXPECT_EQ(rig.M().SpawnedCount(), 1u + 3 * 4 + 4)
        << "one point, then straight until the path is full";
    // The reference spline has the path points at 0, 0.2, 0.4, 0.6 and 0.8, newest first. The four
    // samples at 0, 0.05, 0.1 and 0.15 stay below 0.2, so x must lie between the two newest
    // points, 40 and 50.
    LckSplineKey keys[5];
    for (int i = 0; i < 5; ++i) {
        const LckVec3& p = rig.M().PathPoint(uint32_t(i));
        LckSplineKey::Set(&keys[i], 0.2f * float(i), p.x, p.y, p.z, 0, 0, 0, 0, 0);
    }
    EXPECT_EQ(rig.M().PathPoint(0).x, 50.0f);
    EXPECT_EQ(rig.M().PathPoint(1).x, 40.0f);
    LckSpline spline(keys, 5);
    const LckParticle* p = rig.M().LiveHead();
    // The last sample spawned is the head of the list, so j counts down while p moves on.
    for (int j = 3; j >= 0; --j, p = p->next) {
        float x = 0, y = 0, z = 0;
        spline.Evaluate(float(j) * (0.2f / 4.0f), &x, &y, &z);
        EXPECT_NEAR(p->position.x, x, 1e-3f) << j;
        EXPECT_NEAR(p->position.y, y, 1e-3f) << j;
        EXPECT_GT(p->position.x, 40.0f - 1e-3f) << j;
        EXPECT_LE(p->position.x, 50.0f + 1e-3f) << j;
    }
}

TEST(LckModMPBT105Test, MovesInTheDrawPassAndShiftsByEvent) {
    ParticleBlock b = Block105();
    b.F(100, 1.0f).F(104, 1.0f);  // velocity x 1
    Rig105 rig(b);
    rig.M().OnBegin(rig.Leaf(), 1.0f);
    rig.Frame(1.0f, false);
    EXPECT_EQ(rig.M().LiveHead()->position.x, 0.0f) << "not moved by the update";
    rig.module->OnDraw(rig.Leaf(), 1.0f);
    EXPECT_EQ(rig.M().LiveHead()->position.x, 1.0f);
    EXPECT_EQ(rig.M().BillboardCount(), 1u);
    EXPECT_NE(rig.quad->Command(LCK_QUAD_BILLBOARDS), nullptr);
    EXPECT_NE(rig.quad->renderFlags & LCK_NODE_WORLD_COMMANDS, 0u);
    rig.NoCamera();
    rig.Frame(1.0f);
    // The update still spawned a particle in this frame, so the one that had moved to 1 is now
    // second in the list.
    EXPECT_EQ(rig.M().LiveHead()->next->position.x, 1.0f) << "no camera: frozen";
    const float shift[3] = {0.0f, 5.0f, 0.0f};
    rig.module->OnEvent(1, reinterpret_cast<uintptr_t>(shift));
    EXPECT_EQ(rig.M().LiveHead()->position.y, 0.0f) << "other events are ignored";
    // Event 0 carries a pointer to three floats and moves the live particles and the stored path
    // points together. If the path stayed behind, the next samples would stretch from the old
    // place to the new one.
    rig.module->OnEvent(0, reinterpret_cast<uintptr_t>(shift));
    EXPECT_EQ(rig.M().LiveHead()->position.y, 5.0f);
    EXPECT_EQ(rig.M().PathPoint(0).y, 5.0f);
}

// The path starts at the origin in OnBegin, and the leaf moves to 10 afterwards. With a source
// attached, a follow value of 0 leaves the newest point at 0, while -1 lets the update record 10.
TEST(LckModMPBT105Test, AttachedEmitterKeepsItsPathUnlessAskedToFollow) {
    for (int32_t follow : {0, -1}) {
        ParticleBlock b = Block105();
        b.U(k5Follow, uint32_t(follow));
        Rig105 rig(b);
        LckNode* source = rig.quad;
        rig.emitter.attachSource = source;
        rig.M().OnBegin(rig.Leaf(), 1.0f);
        rig.MoveLeaf(10.0f, 0.0f, 0.0f);
        rig.Frame(1.0f, false);
        EXPECT_EQ(rig.M().PathPoint(0).x, follow < 0 ? 10.0f : 0.0f) << follow;
        rig.emitter.attachSource = nullptr;
    }
}

}  // namespace

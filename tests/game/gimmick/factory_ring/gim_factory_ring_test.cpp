// The factory's ring over the sample factory bank: the turn a hit gives by
// the quarter it strikes, the pace and the limits of the turn, the floor it
// rides and the contacts that turn it.
#include <gtest/gtest.h>

#include "engine/data_bank/data_bank.h"
#include "game/gimmick/factory_ring/gim_factory_ring.h"
#include "tests/game/gimmick/factory_ring/factory_fixture.h"

namespace {

// Checks the ring by placing one on the fixture, sending it contacts and running frames, then
// comparing its target yaw with its actual yaw. A contact moves the target by one signed step at
// the next frame, and the actual yaw follows at a limited pace, so tests that check the final
// angle run extra frames first. Shots and body contacts both reach the same target, but only shots
// raise a cue. Yaw is in integer units, 65536 to a full turn.
constexpr int32_t kStep = CGimFactoryRing::kStep;

class FactoryRingTest : public FactoryTest {
protected:
    // The state check is an EXPECT because gtest's ASSERT macros need a function returning void. A
    // failed placement therefore comes back as null, and callers must test for it.
    CGimFactoryRing* PlaceRing(int32_t area = 1, float yawDegrees = 0.0f) {
        auto* ring = PlaceOne<CGimFactoryRing>(Ring(0.0f, 0.0f, area, yawDegrees));
        if (ring != nullptr) {
            EXPECT_EQ(ring->GetRingState(), 2);
        }
        return ring;
    }
};

// The sign comes from the hit's x and z in the ring's own frame: equal signs give +kStep, opposite
// signs -kStep, and zero counts as positive. Height plays no part, as the y values 5, 0 and 30
// show. With the ring at 90 degrees, world (10, 10) has opposite signs locally, hence -kStep.
TEST_F(FactoryRingTest, TheQuarterHitGivesTheSideOfTheStep) {
    struct Case {
        const char* what;
        float yaw;  // degrees
        QvVector4 hit;
        int32_t step;
    } cases[] = {
        {"x and z positive", 0, {10, 5, 10, 1}, kStep},
        {"x and z negative", 0, {-10, 0, -10, 1}, kStep},
        {"x positive, z negative", 0, {10, 0, -10, 1}, -kStep},
        {"x negative, z positive", 0, {-10, 30, 10, 1}, -kStep},
        {"on the local z axis: x counts as positive", 0, {0, 0, 10, 1}, kStep},
        {"on the local x axis: z counts as positive", 0, {10, 0, 0, 1}, kStep},
        {"z = 0 with x negative", 0, {-10, 0, 0, 1}, -kStep},
        {"a quarter turn swaps the quarters", 90, {10, 0, 10, 1}, -kStep},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CGimFactoryRing* ring = PlaceRing(1, c.yaw);
        ASSERT_NE(ring, nullptr);
        EXPECT_EQ(ring->StepForHit(c.hit), c.step);
        // StepForHit is asked first, while the ring is still at its base yaw; the same point is
        // then shot, to show that the real hit path agrees.
        Shoot(ring->GetHitColl(), 1.0f, c.hit);
        Frame();
        EXPECT_EQ(ring->GetTargetYaw(), ring->GetBaseYaw() + c.step);
        EXPECT_EQ(LastCues(), std::vector<uint32_t>{CGimFactoryRing::kCueHit});
        EXPECT_EQ(ring->GetHp(), SAMPLE_FACTORY_RING_HP) << "the ring takes no damage";
        EXPECT_EQ(ring->GetState(), 0) << "the hit mark lasts only within the frame";
        Remove(ring);
    }
}

TEST_F(FactoryRingTest, TurnsFourHundredNineAFrameUpToItsTarget) {
    CGimFactoryRing* ring = PlaceRing();
    ASSERT_NE(ring, nullptr);
    Shoot(ring->GetHitColl(), 1.0f, {10, 0, 10, 1});
    // Five frames of 409 reach 2045, and the sixth adds only the remaining 3, so the ring never
    // overshoots 2048.
    const int32_t expected[] = {409, 818, 1227, 1636, 2045, 2048, 2048};
    for (int32_t yaw : expected) {
        Frame();
        EXPECT_EQ(ring->GetRotY(), yaw);
    }
    // At half a step a frame, 204 a frame.
    CFrameTimer::SetPausedStep(0.5f);
    Shoot(ring->GetHitColl(), 1.0f, {10, 0, -10, 1});
    Frame();
    EXPECT_EQ(ring->GetRotY(), 2048 - 204);
}

TEST_F(FactoryRingTest, OppositeQuartersCancelAndRepeatedHitsStopAtAnEighth) {
    CGimFactoryRing* ring = PlaceRing(1, 45);
    ASSERT_NE(ring, nullptr);
    const int32_t base = ring->GetBaseYaw();
    // 45 * 182.04445 comes to about 8192, an eighth of a turn.
    EXPECT_EQ(base, int32_t(45.0f * 182.04445f));
    // Hits placed in the ring's own frame: world points through its matrix.
    auto world = [&](float x, float z) {
        // Uses the matrix of the moment, so a point stays in its intended quarter even while the
        // ring is part way through a turn.
        QvVector4 out{};
        const QvVector4 local{x, 0.0f, z, 1.0f};
        qvMtxTransformPoint(&out, ring->GetMatrix(), &local);
        return out;
    };
    Shoot(ring->GetHitColl(), 1.0f, world(10, 10));
    Frame();
    Frame();
    EXPECT_EQ(ring->GetTargetYaw(), base + kStep);
    Shoot(ring->GetHitColl(), 1.0f, world(-10, 10));
    Frame();
    EXPECT_EQ(ring->GetTargetYaw(), base);
    Frames(8);
    EXPECT_EQ(ring->GetRotY(), base) << "turned back where it was";
    // Six steps of 2048 ask for 12288, more than the limit lets through.
    for (int hit = 0; hit < 6; ++hit) {
        Shoot(ring->GetHitColl(), 1.0f, world(-10, -10));
        Frame();
    }
    EXPECT_EQ(ring->GetTargetYaw(), base + CGimFactoryRing::kLimit);
    // Thirty frames at 409 allow 12270 units, enough for the yaw to catch up with the target.
    Frames(30);
    EXPECT_EQ(ring->GetRotY(), base + CGimFactoryRing::kLimit);
    // Nine steps give 18432 units of travel, which has to cover the whole span from +kLimit to
    // -kLimit.
    for (int hit = 0; hit < 9; ++hit) {
        Shoot(ring->GetHitColl(), 1.0f, world(10, -10));
        Frame();
    }
    EXPECT_EQ(ring->GetTargetYaw(), base - CGimFactoryRing::kLimit);
}

TEST_F(FactoryRingTest, RidesTheFloorOfItsAreaButAreaThreeHasNone) {
    BareBackground();
    qvMtxIdentity(AreaMatrix(1));
    qvMtxIdentity(AreaMatrix(2));
    AreaMatrix(1)->m[14] = -300.0f;
    AreaMatrix(2)->m[14] = -700.0f;
    AreaMatrix(2)->m[12] = 55.0f;  // only z is taken
    struct Case {
        int32_t area;
        float offset;
    } cases[] = {{1, -300.0f}, {2, -700.0f}, {3, 0.0f}, {0, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.area);
        CGimFactoryRing* ring = PlaceOne<CGimFactoryRing>(Ring(20.0f, 100.0f, c.area), 3);
        ASSERT_NE(ring, nullptr);
        EXPECT_EQ(ring->GetFloorOffset(), c.offset);
        EXPECT_EQ(ring->GetMatrix()->m[12], 20.0f);
        // Area 1 gives 100 - 300 = -200 and area 2 gives 100 - 700 = -600, while areas 3 and 0
        // leave z at 100.
        EXPECT_EQ(ring->GetMatrix()->m[14], 100.0f + c.offset);
        Remove(ring);
    }
}

TEST_F(FactoryRingTest, KicksOfSomeAttackCodesTurnItSilently) {
    struct Case {
        int32_t code;
        bool turns;
    } cases[] = {{3, true}, {5, true}, {13, true}, {1, false}, {9, false}, {15, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        CGimFactoryRing* ring = PlaceRing();
        ASSERT_NE(ring, nullptr);
        ASSERT_NE(ring->GetBodyColl(), nullptr);
        // Inside the ring's box, in one quarter.
        const QvVector4 at{SAMPLE_FACTORY_RING_HALF / 2.0f, 10.0f, SAMPLE_FACTORY_RING_HALF / 2.0f, 1.0f};
        BodyHitInfo info;
        BodyHitInfo::Set(&info, 0x5152, 50.0f, c.code, 0, &at);
        CBodyMgr::TestAll(&at, 5.0f, &info);
        Frame();
        // The contact lies at positive x and z and the base yaw is 0, so a turning code gives
        // exactly kStep.
        EXPECT_EQ(ring->GetTargetYaw(), c.turns ? kStep : 0);
        EXPECT_TRUE(LastCues().empty());
        Remove(ring);
    }
}

TEST_F(FactoryRingTest, DrawsBothBankObjectsAndWithoutItsRecordsStaysInert) {
    CGimFactoryRing* ring = PlaceRing();
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->GetDrawObject(), DataBank_GetObject(469, CGimFactoryRing::kObject));
    EXPECT_EQ(ring->GetSecondObject(), DataBank_GetObject(469, CGimFactoryRing::kObject2));
    EXPECT_NE(ring->GetWallColl(), nullptr);
    EXPECT_NE(ring->GetSightColl(), nullptr);
    EXPECT_TRUE(ring->CanHoldHide());
    EXPECT_FALSE(ring->IsDamageable());
    GimEntityDesc bare = Ring(0, 0, 1);
    // Without its parameter the entity is still created, but it stays in state 0, with no hit
    // collider and not visible.
    bare.parameter.clear();
    auto* inert = PlaceOne<CGimFactoryRing>(bare);
    ASSERT_NE(inert, nullptr);
    EXPECT_EQ(inert->GetRingState(), 0);
    EXPECT_EQ(inert->GetHitColl(), nullptr);
    EXPECT_EQ(inert->IsVisible(), 0);
}

}  // namespace

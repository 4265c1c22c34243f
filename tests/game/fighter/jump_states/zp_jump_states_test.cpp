// The leaps: the refill at the end of a shooting leap, the counters' refill
// at their start, the one reverse of a dive, the looping dive, and the jump
// route along the covers.
#include <gtest/gtest.h>

#include <cmath>

#include "game/chara/life_bullet/life_bullet.h"
#include "tests/game/fighter/base_states/react_fixture.h"

namespace {

using namespace DuelFixture;
using namespace ZpAction;

// Sound 0 stands for the refill here. A leap with one bullet left must sound it once, on reaching
// phase 4, while a full magazine passes the same phase in silence.
TEST_F(React, AShootingLeapRefillsAtPhaseFourOnlyWhenTheMagazineIsNotFull) {
    struct Case {
        const char* what;
        bool full;
        int refills;
    } cases[] = {{"full magazine", true, 0}, {"one bullet left", false, 1}};
    for (const Case& c : cases) {
        ReactZp* zp = MakeReact();
        const int32_t magazine = zp->GetMagazineSize();
        // With a magazine of one, the single bullet of the second row would already be full and
        // the row would prove nothing.
        ASSERT_GT(magazine, 1);
        if (!c.full) LifeBullet::SetBullets(0, 1);
        zp->RequestDefault(24);
        Frame();
        ASSERT_EQ(zp->GetActionState(), JumpAttack) << c.what;
        EXPECT_EQ(zp->GetPhase(), 1) << c.what;
        // The check comes before each step, so every frame up to phase 4 is covered and phase 4
        // itself is not. The limit of 80 frames ends the loop if the phase never comes, and the
        // assertion after it then fails.
        for (int i = 0; i < 80 && zp->GetActionState() == JumpAttack && zp->GetPhase() != 4; ++i) {
            EXPECT_EQ(zp->Sounds(0), 0) << c.what << ": no refill before phase 4";
            Frame();
        }
        ASSERT_EQ(zp->GetPhase(), 4) << c.what;
        EXPECT_EQ(zp->Sounds(0), c.refills) << c.what;
        EXPECT_EQ(LifeBullet::GetBullets(0), magazine) << c.what;
        Frames(3);
        EXPECT_EQ(zp->Sounds(0), c.refills) << c.what << ": once";
        zp->Kill();
    }
}

// Unlike the shooting leap, a counter refills in the very frame that enters it, so a single Frame
// is enough to see the bullets and the sound.
TEST_F(React, CountersStartWithAFullMagazine) {
    struct Case {
        int32_t request;
        int32_t state;
    } cases[] = {{26, CounterAttack}, {27, CounterDefense}};
    for (const Case& c : cases) {
        ReactZp* zp = MakeReact();
        LifeBullet::SetBullets(0, 1);
        zp->RequestDefault(c.request);
        Frame();
        ASSERT_EQ(zp->GetActionState(), c.state);
        EXPECT_EQ(LifeBullet::GetBullets(0), zp->GetMagazineSize()) << c.state;
        EXPECT_EQ(zp->Sounds(0), 1) << c.state;
        zp->Kill();
    }
}

TEST_F(React, ADiveReversesOnceForBothPedalsWithinItsWindow) {
    struct Case {
        const char* what;
        // Frames spent in the dive before the pedals are pressed; 22 lies outside the window of
        // 20.
        int32_t delay;
        uint8_t a, b;
        bool reversed;
        int32_t coverSide;
    } cases[] = {
        {"both pedals: press side 2", 0, 1, 1, true, 0},
        {"no pedal", 0, 0, 0, false, 0},
        {"the cover side's pedal", 0, 1, 0, false, 0},
        {"the other pedal turns the landing side instead", 0, 0, 1, false, 1},
        {"both pedals after the window (word 65, 20 frames)", 22, 1, 1, false, 0},
    };
    for (const Case& c : cases) {
        ReactZp* zp = MakeReact(1, 0);
        zp->RequestDefault(25);
        Frame();
        ASSERT_EQ(zp->GetActionState(), JumpDefense) << c.what;
        Frames(c.delay);
        zp->feed.pedalAPressed = zp->feed.pedalAHeld = c.a;
        zp->feed.pedalBPressed = zp->feed.pedalBHeld = c.b;
        Frame();
        // The feed is cleared after one frame, so the press is over and a later one counts as new.
        zp->feed = InputFrame{};
        ASSERT_EQ(zp->GetActionState(), JumpDefense) << c.what;
        // A reverse shows in two places: the side switch is set and track 0 changes from the long
        // motion to the other one. The cover side changes only in the row where the other pedal is
        // pressed alone.
        EXPECT_EQ(zp->GetSideSwitch(), c.reversed ? 1 : 0) << c.what;
        EXPECT_EQ(zp->TrackParam(0)->number, c.reversed ? MotionFixture::kStand : MotionFixture::kLong60) << c.what;
        EXPECT_EQ(zp->GetCoverSide(), c.coverSide) << c.what;
        if (c.reversed) {
            // Only one reverse: the motion plays on.
            const float frame = zp->TrackFrame();
            // A second press of both pedals must not restart the motion, so the track frame has to
            // keep rising.
            zp->feed.pedalAPressed = zp->feed.pedalBPressed = 1;
            Frame();
            EXPECT_GT(zp->TrackFrame(), frame) << c.what;
        }
        zp->Kill();
    }
}

TEST_F(React, ALoopingDiveGoesOnForWholeCyclesWhileTheRouteLasts) {
    struct Case {
        const char* what;
        bool pressing;
        bool goesOn;
    } cases[] = {{"the cover side's pedal pressed", true, true}, {"no pedal", false, false}};
    for (const Case& c : cases) {
        ReactZp* zp = MakeReact(1, 0);
        // The looping dive is chosen before the request, as the state picks up its motion on
        // entry.
        zp->dive = &ReactZp::kLoopDive;
        zp->RequestDefault(25);
        Frame();
        ASSERT_EQ(zp->GetActionState(), JumpDefense) << c.what;
        // The feed is left alone during the loop below, so the pedal reads as pressed in each
        // frame.
        if (c.pressing) zp->feed.pedalAPressed = zp->feed.pedalAHeld = 1;
        // One cycle of 60 frames at rate 1.2 is 50 frames.
        int32_t frames = 0;
        // 120 frames are more than two cycles of 50. The pressing row must still be diving at the
        // end, while the other leaves after its first cycle.
        while (frames < 120 && zp->GetActionState() == JumpDefense) {
            Frame();
            ++frames;
        }
        if (c.goesOn) {
            EXPECT_EQ(zp->GetActionState(), JumpDefense) << c.what;
        } else {
            EXPECT_EQ(zp->GetActionState(), MoveNear) << c.what;
            EXPECT_GE(frames, 49) << c.what << ": a whole cycle";
            EXPECT_LE(frames, 52) << c.what;
        }
        zp->feed = InputFrame{};
        zp->Kill();
    }
}

TEST_F(React, TheDiveSoundPlaysOncePastFrameForty) {
    ReactZp* zp = MakeReact();
    zp->RequestDefault(25);
    Frame();
    ASSERT_EQ(zp->Sounds(3), 1);  // the dive's own sound
    // Sound 1 must stay silent for as long as the track has not passed frame 40. The state test
    // keeps the loop from running on if the dive ends early.
    while (zp->TrackFrame() <= 40.0f && zp->GetActionState() == JumpDefense) {
        EXPECT_EQ(zp->Sounds(1), 0);
        Frame();
    }
    // Five frames more give a repeated sound the chance to show; the count must still be 1.
    Frames(5);
    EXPECT_EQ(zp->Sounds(1), 1);
}

TEST_F(React, TheJumpRouteRunsAlongTheCoversByTheMotionsPathLength) {
    // Covers along x (second points at their positions): the jump line is
    // the chain's line (across the cover the side searches find), the landing the
    // path length on from the character's x.
    ReactZp* zp = MakeReact(1, 0);
    // The character starts 7 off the covers' line in z, so a route that merely kept its own z
    // would fail the second point's check.
    zp->SetLocalPosition({-3.0f, 0.0f, kChainZ + 7.0f, 1.0f});
    zp->Enter(JumpDefense);
    ASSERT_EQ(zp->GetActionState(), JumpDefense);
    const CZpRouteBuilder& route = zp->GetRoute();
    ASSERT_EQ(route.count, 2);
    const float length = zp->TrackParam(0)->pathLength;
    // Without a real length, a route that goes nowhere along x would pass the distance check.
    ASSERT_GT(length, 1.0f);
    EXPECT_NEAR(route.points[0].z, kChainZ + 7.0f, 1e-3f) << "from the character";
    EXPECT_NEAR(route.points[1].z, kChainZ, 1e-3f) << "on the line through the covers";
    // Only the distance along x is compared, so the dive may run either way along the covers.
    EXPECT_NEAR(std::fabs(route.points[1].x - route.points[0].x), length, 1e-3f);
    EXPECT_EQ(route.closing, 0) << "a dive does not shoot";
    EXPECT_FLOAT_EQ(route.offset, 10.0f);
}

}  // namespace

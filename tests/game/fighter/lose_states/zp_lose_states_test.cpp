// The defeats and their result word, the defeat sound and face, the fall
// out of the stage and the run off along a vanishing route.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "tests/game/fighter/base_states/react_fixture.h"

namespace {

using namespace DuelFixture;
using namespace ZpAction;

// Requests defeats by number through RequestDefault, lets the state machine take them up on its
// next step, and follows the result word, flags and track speed from there. The blow-off defeat
// passes through flight and landing with result 0 before it reports 1 and then 2, while the plain
// defeat and the fall report 1 from their first frame. The vanishing test calls the machine, exec
// and check steps by hand instead of Frame, so that a pending request can be read between them.
TEST_F(React, ABlowOffDefeatReportsItsResultWordFromLoseFaceUp) {
    AddFloor();
    ReactZp* zp = MakeReact();
    zp->SetKnockBack(6, {0, 0, 30.0f, 1}, 2.0f);
    zp->RequestDefault(48);
    std::vector<std::pair<int32_t, int32_t>> seen;  // state, result word
    int faceUpFrames = 0;
    for (int i = 0; i < 300 && zp->GetResultValue() != 2; ++i) {
        Frame();
        const std::pair<int32_t, int32_t> now{zp->GetActionState(), zp->GetResultValue()};
        // Only changes are recorded, so the expected list fixes the order without depending on how
        // long each state lasts.
        if (seen.empty() || seen.back() != now) seen.push_back(now);
        faceUpFrames += now.first == LoseFaceUp;
    }
    EXPECT_EQ(seen, (std::vector<std::pair<int32_t, int32_t>>{
                        {GoOffStart, 0}, {GoOffEnd, 0}, {LoseFaceUp, 1}, {LoseFaceUp, 2}}));
    EXPECT_GE(faceUpFrames, 10) << "2 once the second motion begins";
    // A defeated character takes no further defeat.
    zp->RequestDefault(48);
    Frame();
    EXPECT_EQ(zp->GetActionState(), LoseFaceUp);
}

TEST_F(React, TheDefeatSoundPlaysOnceAtFrame66AndTheFaceByPriority) {
    struct Case {
        const char* what;
        int32_t faceBefore;
        int32_t faceAfter;
    } cases[] = {{"neutral face", 0, 1}, {"a face of higher priority stays", 2, 2}};
    static constexpr MotionRequest kLoop600{0, MotionFixture::kCommonBank, MotionFixture::kLong600};
    // Both halves of the pair loop the same long motion, so the track can come round to frame 66 a
    // second time within one state.
    static constexpr ZpMotionPair kLoopingLose{{kLoop600, kLoop600}};
    for (const Case& c : cases) {
        ReactZp* zp = MakeReact();
        zp->lose = &kLoopingLose;
        if (c.faceBefore != 0) zp->RequestFace(c.faceBefore);
        zp->RequestDefault(47);
        Frame();
        ASSERT_EQ(zp->GetActionState(), LoseNormal) << c.what;
        EXPECT_EQ(zp->GetResultValue(), 1) << c.what;
        EXPECT_EQ(zp->GetFaceMotionNo(), c.faceAfter) << c.what;
        while (zp->TrackFrame() < 66.0f) {
            ASSERT_EQ(zp->GetSideSwitch(), 0) << c.what << " at " << zp->TrackFrame();
            Frame();
        }
        // The loop stops with the track at 66 or later; the switch is read after one more frame.
        Frame();
        EXPECT_EQ(zp->GetSideSwitch(), 1) << c.what;
        // Past the motion's wrap and frame 66 again: the flag holds it to once.
        float last = zp->TrackFrame();
        bool wrapped = false;
        for (int i = 0; i < 700 && !(wrapped && zp->TrackFrame() > 70.0f); ++i) {
            Frame();
            // A track frame lower than the last one means the motion has wrapped. Going on past 70
            // after that covers frame 66 again.
            wrapped = wrapped || zp->TrackFrame() < last;
            last = zp->TrackFrame();
            ASSERT_EQ(zp->GetSideSwitch(), 1) << c.what;
        }
        EXPECT_TRUE(wrapped) << c.what;
        EXPECT_EQ(zp->GetActionState(), LoseNormal) << c.what;
        zp->Kill();
    }
}

TEST_F(React, AFallKeepsBothCollisionFlagsClearFor30Frames) {
    ReactZp* zp = MakeReact();
    zp->RequestDefault(53);
    for (int frame = 1; frame <= 32; ++frame) {
        Frame();
        ASSERT_EQ(zp->GetActionState(), LoseFall) << frame;
        // Frames 1 to 30 expect 0 and frames 31 and 32 expect 1. The camera follow flag is the
        // inverse, so it drops to 0 on the frame the collision flags come back.
        const int32_t expected = frame <= 30 ? 0 : 1;
        EXPECT_EQ(zp->GetWallCollisionFlag(), expected) << frame;
        EXPECT_EQ(zp->GetFloorCollisionFlag(), expected) << frame;
        EXPECT_EQ(zp->GetCameraFollow(), 1 - expected) << frame;
        EXPECT_EQ(zp->GetResultValue(), 1) << frame;
    }
}

TEST_F(React, VanishingRunsFasterLateAndReturnsToTheCoversOnceRule103IsLeft) {
    ReactZp* zp = MakeReact();
    zp->SetRouteRules({103});
    zp->RequestDefault(55);
    zp->StepMachine();
    ASSERT_EQ(zp->GetActionState(), Vanish);
    // Word 51: 20 frames at rate 1.0, then word 50 (2.0).
    for (int frame = 1; frame < 25; ++frame) {
        // The speed is compared with the timer read at the same moment, before the step below
        // moves it on. The 24 passes reach beyond 20, so both speeds are seen.
        EXPECT_FLOAT_EQ(zp->TrackSpeed(), zp->GetStateTimer() < 20.0f ? 1.0f : 2.0f) << frame;
        zp->StateExec(Vanish);
        ASSERT_EQ(zp->GetActionMachine().GetRequested().id, 0) << frame;
    }
    EXPECT_FLOAT_EQ(zp->TrackSpeed(), 2.0f);
    // A held pedal re-bases and starts the timer over.
    zp->feed.pedalBHeld = 1;
    // The order matters: the input is copied first, the pedals are worked out from the copy, and
    // then the check can react to them.
    zp->CopyInput();
    zp->StepPedals();
    zp->StateCheck(Vanish);
    EXPECT_EQ(zp->GetCoverSide(), 1);
    EXPECT_FLOAT_EQ(zp->GetStateTimer(), 0.0f);
    // With rule 103 in force the steps above requested nothing; once it is gone, a single step
    // requests MoveNear.
    zp->SetRouteRules({});
    zp->StateExec(Vanish);
    EXPECT_EQ(zp->GetActionMachine().GetRequested().id, MoveNear);
}

}  // namespace

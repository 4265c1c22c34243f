// The first story fight and a boss fight played through player 0's gun as
// WholeGameWithTheGun plays them: the rival, standing, running, hiding,
// stepping out or aiming, holds his arms down or forward, never out level to
// the sides (the rest pose of the arms). The sample motions' channels used
// to be written in the order they were added, not sorted by node, and the
// sampler's single pass in node order skipped every channel after one of a
// higher node: the run, the hide and the step-out lost their shoulder keys
// and the rival ran and crouched with his arms held out level. The boss's
// sample motions keyed no arms at all.
#include <gtest/gtest.h>

#include <cmath>

#include "game/fighter/types/zp_skeleton.h"
#include "game/fighter/zp/zp_action_table.h"
#include "tests/engine/game_frame_fixture.h"
#include "tests/game/flow/whole_game/gun_player.h"
#include "tests/game/flow/whole_game/traced_target.h"
#include "tests/game/flow/whole_game/unshaded_frames.h"

namespace {

// The first story fight, and a boss, who stands on the same sample body.
constexpr int32_t kScenes[] = {24, 41};
constexpr int kFrames = 600;
// The arms swing through level in a hit, a fall or a lost fight's end;
// held there this long outside them, they are in the rest pose.
constexpr int kHeldLevelFrames = 4;

class StoryPicturesOfTheRivalsPose : public GameFrameTest {
private:
    UnshadedFrames m_unshaded;
};

// The arm from shoulder to hand out to the side (along the chest's x axis)
// and level.
bool ArmOutLevel(const CZp* f, int32_t shoulder, int32_t hand) {
    QvMatrix chest, s, h;
    f->GetBoneWorldMatrix(&chest, ZpSkeleton::kChest);
    f->GetBoneWorldMatrix(&s, shoulder);
    f->GetBoneWorldMatrix(&h, hand);
    const float d[3] = {h.m[12] - s.m[12], h.m[13] - s.m[13], h.m[14] - s.m[14]};
    const float length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    const float axis = std::sqrt(chest.m[0] * chest.m[0] + chest.m[1] * chest.m[1] + chest.m[2] * chest.m[2]);
    if (!(length > 0.0f) || !(axis > 0.0f)) return false;
    const float sideways = std::fabs(d[0] * chest.m[0] + d[1] * chest.m[1] + d[2] * chest.m[2]) / (length * axis);
    return sideways > 0.9f && std::fabs(d[1]) / length < 0.3f;
}

// Scene played through the gun: the rival's arms never held out level
// outside a hit, a fall or a lost fight's end.
void ExpectNoArmHeldOutLevel(int32_t sceneNumber) {
    PlayedScene scene;
    ASSERT_TRUE(scene.Start(sceneNumber));
    CZp* player = SceneRunner::Fighter(0);
    CZp* rival = SceneRunner::Fighter(1);
    ASSERT_NE(player, nullptr);
    ASSERT_NE(rival, nullptr);
    GunPlayer gun(false);
    gun.Begin();
    PlayedScene::ActivateFighters();
    scene.Frame();
    int held = 0, longest = 0, longestAt = 0, longestState = 0, checked = 0;
    for (int n = 1; n < kFrames; ++n) {
        scene.Frame();
        const int32_t state = rival->GetActionState();
        const bool reacting = rival->IsHitReacting() || rival->IsDown() ||
                              (state >= ZpAction::LoseFix && state <= ZpAction::LoseFaceUp);
        if (!reacting) ++checked;
        const bool level = ArmOutLevel(rival, ZpSkeleton::kLeftShoulder, ZpSkeleton::kLeftHand) ||
                           ArmOutLevel(rival, ZpSkeleton::kRightShoulder, ZpSkeleton::kRightHand);
        held = level && !reacting ? held + 1 : 0;
        if (held > longest) {
            longest = held;
            longestAt = n;
            longestState = rival->GetActionState();
        }
        gun.Next(n, player, TraceTargetNow());
    }
    EXPECT_GT(checked, kFrames / 4) << "the rival seen out of his hit reactions";
    EXPECT_LT(longest, kHeldLevelFrames) << "an arm held out level for " << longest << " frames up to frame "
                                         << longestAt << " (action state " << longestState << ")";
}

TEST_F(StoryPicturesOfTheRivalsPose, HeHoldsHisArmsDownOrForwardAndNeverOutLevelOutsideAHit) {
    for (const int32_t sceneNumber : kScenes) {
        SCOPED_TRACE(testing::Message() << "scene " << sceneNumber);
        ExpectNoArmHeldOutLevel(sceneNumber);
    }
}

}  // namespace

// The enemy crowd's mission (scene 126) played through player 0's gun as
// WholeGameWithTheGun plays it, from random seeds other than the scene
// runner's: on each seed every pedal move runs on to its cover, and the
// crowd falls to its kill count within the time limit. On seeds 3 and 6 the
// fighter used to stop in the run 20 to 30 units short of his cover for
// good: the aim pose, at full weight while the gun was on the screen, took
// the root node too, and its still root replaced the run's root travel.
#include <gtest/gtest.h>

#include "game/collision/vector/game_vector.h"
#include "game/gimmick/enemys/gim_enemys.h"
#include "game/stage/scene/scene_table.h"
#include "tests/engine/game_frame_fixture.h"
#include "tests/game/flow/whole_game/gun_player.h"
#include "tests/game/flow/whole_game/traced_target.h"

namespace {

constexpr int32_t kCrowdScene = 126;
constexpr int kStallFrames = 120;   // in the run without getting anywhere: stopped
constexpr float kStallDistance = 1.0f;

class CrowdCoverRun : public GameFrameTest {
protected:
    CrowdCoverRun() { m_unshaded = true; }
};

TEST_F(CrowdCoverRun, EveryPedalMoveReachesItsCoverOnSeedsThatStoppedHimShort) {
    for (const uint32_t seed : {3u, 6u}) {
        SCOPED_TRACE(testing::Message() << "random seed " << seed);
        PlayedScene scene;
        ASSERT_TRUE(scene.Start(kCrowdScene));
        SceneRunner::SeedRandom(seed);
        CZp* player = SceneRunner::Fighter(0);
        ASSERT_NE(player, nullptr);
        const int limit = int(SceneGetMission(kCrowdScene)->timeLimit);
        const auto won = [] { return SceneGetClearCondition() == CGimEnemys::kKillCondition; };
        GunPlayer gun(true);
        gun.Begin();
        PlayedScene::ActivateFighters();
        scene.Frame();
        int n = 1, still = 0, arrivals = 0, previous = player->GetActionState();
        bool ran = false;
        QvVector4 anchor{};
        for (; n < limit && !won() && SceneGetFailCondition() == 0; ++n) {
            scene.Frame();
            const int state = player->GetActionState();
            QvVector4 at{};
            player->GetWorldPosition(&at);
            // A run that ends with him waiting behind his cover.
            if (state == ZpAction::MoveLoop) ran = true;
            if (ran && state == ZpAction::BaseWait && previous != ZpAction::BaseWait) {
                ran = false;
                if (Vec3::DistanceXZ(player->GetLocalPosition(), player->GetBasePoint()) < 10.0f) ++arrivals;
            }
            previous = state;
            if (state != ZpAction::MoveLoop || Vec3::DistanceXZ(&at, &anchor) >= kStallDistance) {
                anchor = at;
                still = 0;
            } else if (++still >= kStallFrames) {
                break;
            }
            gun.Next(n, player, TraceTargetNow());
        }
        if (still >= kStallFrames) {
            ADD_FAILURE() << "stopped in the run at frame " << n << ", (" << anchor.x << ", " << anchor.z << "), "
                          << Vec3::DistanceXZ(player->GetLocalPosition(), player->GetBasePoint())
                          << " from his cover (base " << player->GetBaseId() << ")";
            continue;
        }
        EXPECT_TRUE(won()) << "the crowd's kill count within " << limit << " frames (" << n << " played, "
                           << gun.taps << " pedal taps, " << arrivals << " runs ended at a cover)";
        EXPECT_GT(arrivals, 0) << "no run ended at a cover: the seed no longer tests the run";
        EXPECT_EQ(SceneGetFailCondition(), 0);
    }
}

}  // namespace

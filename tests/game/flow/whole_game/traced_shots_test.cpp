// Story missions in process, player 0's camera directed by the game main as
// in play, shot as the whole-story script shoots: every other frame a shot
// of player 0's fighter through the pixel the flow's target trace names.
// Each mission is won that way within its time limit and nothing fails it:
// on the ship (scene 114) the rival falls (nothing on the deck stops the
// shots), at the hostage group (scene 120) the seven figures fall and the
// character whose death fails the mission is never traced, the rival's
// car of the drive mission (scene 123) blows up, the enemy crowd (scene
// 126) falls to its kill count; the final boss
// (scene 131) is downed, and a shot through the pixel where his body is
// drawn (his waist node under his world matrix) strikes him.
#include <gtest/gtest.h>

#include <string>

#include "engine/maths/project_to_screen.h"
#include "game/chara/life_bullet/life_bullet.h"
#include "game/fighter/types/zp_skeleton.h"
#include "game/gimmick/enemys/gim_enemys.h"
#include "game/gimmick/hostage/gim_hostage.h"
#include "game/stage/camera/camera_access.h"
#include "game/stage/scene/scene_table.h"
#include "graphics/objects/object/hy_object.h"
#include "tests/engine/game_frame_fixture.h"
#include "tests/game/flow/whole_game/traced_target.h"
#include "tests/game/flow/whole_game/unshaded_frames.h"

namespace {

struct TracedMission {
    int32_t scene;
    const char* won;             // what winning is
    bool (*done)();              // won
};

class TracedShots : public GameFrameTest, public testing::WithParamInterface<TracedMission> {
private:
    UnshadedFrames m_unshaded;
};

TEST_P(TracedShots, ShotsAtTheTracedPixelWinTheMissionInTime) {
    const TracedMission& m = GetParam();
    PlayedScene scene;
    ASSERT_TRUE(scene.Start(m.scene));
    CZp* player = SceneRunner::Fighter(0);
    ASSERT_NE(player, nullptr);
    const int limit = int(SceneGetMission(m.scene)->timeLimit);
    scene.Frame();  // the lives in force are exchanged in the frame
    ASSERT_FALSE(m.done()) << m.won << " before a shot";
    int n = 1, shots = 0, hits = 0;
    for (; n < limit && !m.done() && SceneGetFailCondition() == 0; ++n) {
        scene.Frame();
        const TracedTarget t = TraceTargetNow();
        if (t.x < 0 || n % 2 != 0) continue;
        ++shots;
        hits += player->Shoot(float(t.x), float(t.y), 0);
    }
    EXPECT_TRUE(m.done()) << m.won << " within " << limit << " frames: " << shots << " shots, " << hits
                          << " struck something";
    EXPECT_EQ(hits, shots) << "every shot at a traced pixel strikes";
    EXPECT_EQ(SceneGetFailCondition(), 0) << "failed at frame " << n;
}

class FinalBoss : public GameFrameTest {
private:
    UnshadedFrames m_unshaded;
};

TEST_F(FinalBoss, AShotThroughHisDrawnWaistStrikesHim) {
    PlayedScene scene;
    ASSERT_TRUE(scene.Start(131));
    CZp* player = SceneRunner::Fighter(0);
    CZp* boss = SceneRunner::Fighter(1);
    ASSERT_NE(player, nullptr);
    ASSERT_NE(boss, nullptr);
    int aimed = 0, struck = 0;
    for (int n = 0; n < 120; ++n) {
        scene.Frame();
        const HyObject* body = boss->GetMotionPlayer()->GetModel();
        ASSERT_NE(body, nullptr) << "the boss has a body model";
        const HyNodeMatrices* nodes = body->GetOwnNodeMatrices();
        ASSERT_TRUE(nodes != nullptr && nodes->nodeCount > ZpSkeleton::kWaist);
        QvMatrix world, waist;
        boss->GetWorldMatrix(&world);
        qvMtxMultiply(&waist, &world, &nodes->matrices[ZpSkeleton::kWaist]);
        const QvVector4 at = {waist.m[12], waist.m[13], waist.m[14], 1.0f};
        int32_t x = -1, y = -1;
        if (n % 10 != 0 || ProjectToScreen(&x, &y, GetPlayerCamera(0), &at) == 0) continue;
        ++aimed;
        CHitCollider* hit = ShotStrikes(player, x, y);
        if (hit != nullptr && hit->GetOwner() == boss->GetHandle()) ++struck;
        else ADD_FAILURE() << "frame " << n << ": the shot at his waist (" << x << ", " << y << ") struck "
                           << (hit != nullptr ? "something else" : "nothing");
    }
    EXPECT_GT(aimed, 0) << "his waist never on the window";
    EXPECT_EQ(struck, aimed);
}

INSTANTIATE_TEST_SUITE_P(
    Missions, TracedShots,
    testing::Values(TracedMission{114, "the ship's rival down", [] { return LifeBullet::GetLife(1) < 1; }},
                    TracedMission{120, "the hostage figures down",
                                  [] { return SceneGetClearCondition() == CGimHostage::kClearCondition; }},
                    TracedMission{123, "the driven car blown up", [] { return SceneGetClearCondition() == 6; }},
                    TracedMission{126, "the crowd's kill count reached",
                                  [] { return SceneGetClearCondition() == CGimEnemys::kKillCondition; }},
                    TracedMission{131, "the boss down", [] { return LifeBullet::GetLife(1) < 1; }}),
    [](const testing::TestParamInfo<TracedMission>& info) { return "Scene" + std::to_string(info.param.scene); });

}  // namespace

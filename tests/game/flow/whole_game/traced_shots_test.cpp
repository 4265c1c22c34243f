// Story missions in process, player 0's camera directed by the game main as
// in play, shot as the whole-story script shoots: every other frame a shot
// of player 0's fighter through the pixel the flow's target trace names.
// Each mission is won that way within its time limit and nothing fails it:
// on the ship (scene 114) the rival falls (nothing on the deck stops the
// shots), at the hostage group (scene 120) the seven figures fall and the
// character whose death fails the mission is never traced.
#include <gtest/gtest.h>

#include <string>

#include "game/chara/life_bullet/life_bullet.h"
#include "game/gimmick/hostage/gim_hostage.h"
#include "game/stage/scene/scene_table.h"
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
    int n = 0, shots = 0, hits = 0;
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

INSTANTIATE_TEST_SUITE_P(
    Missions, TracedShots,
    testing::Values(TracedMission{114, "the ship's rival down", [] { return LifeBullet::GetLife(1) < 1; }},
                    TracedMission{120, "the hostage figures down",
                                  [] { return SceneGetClearCondition() == CGimHostage::kClearCondition; }}),
    [](const testing::TestParamInfo<TracedMission>& info) { return "Scene" + std::to_string(info.param.scene); });

}  // namespace

// The valve on the generated warehouse prop scene, run through the game's
// frame: a harness shot bursts it and its steam wall holds a detour rule
// where the fighter's way runs past it, until the steam (the stage's effect
// 0) runs out by itself.
#include <gtest/gtest.h>

#include "game/gimmick/effect_task/gim_effect_task.h"
#include "game/gimmick/valve/gim_vulve.h"
#include "game/stage/scene/scene_table.h"
#include "tests/engine/game_frame_fixture.h"
#include "tests/game/gimmick/warehouse_stage.h"
#include "tools/formats/sample_warehouse_placement.h"
#include "tools/formats/sample_warehouse_props.h"

namespace {

class ValveStageTest : public GameFrameTest {
protected:
    // The tests follow the game's state; no picture is read.
    ValveStageTest() { m_unshaded = true; }
};

TEST_F(ValveStageTest, AShotBurstsTheValveAndItsSteamWallBlocksTheWayUntilTheSteamEnds) {
    GimmickStage stage;
    ASSERT_TRUE(stage.Start(kWarehousePropScene));
    SetSceneResultArg(1);
    const std::vector<CGimVulve*> valves = GimRegistered<CGimVulve>();
    ASSERT_EQ(valves.size(), 1u);
    CGimVulve* valve = valves[0];
    CZp* player = SceneRunner::Fighter(0);
    ASSERT_NE(player, nullptr);
    stage.Frames(3);
    const float* v = SAMPLE_PROP_VALVE_POS;
    // The wall stands 10 out from the valve along -x (the valve's x < 0).
    const QvVector4 way{v[0] - 10.0f, 0.0f, v[2], 1.0f};
    auto blocked = [&] {
        WarehouseStand(player, way);
        stage.Frame();
        return player->RouteHasFlag(SAMPLE_STEAM_WALL_RULE);
    };
    EXPECT_FALSE(blocked()) << "no wall before the burst";
    const QvVector4 at{v[0], v[1], v[2], 1.0f};
    ASSERT_TRUE(stage.LookAt({at.x, at.y, at.z + 120.0f, 1.0f}, at));
    ASSERT_NE(stage.Shoot(at), nullptr);
    stage.Frame();
    EXPECT_EQ(stage.Last(valve)->hp, 0);
    // The steam is the warehouse scene's effect 0, which runs out by itself.
    TGimEffectTask* steam = valve->GetSteamTask();
    ASSERT_NE(steam, nullptr);
    EXPECT_TRUE(steam->HasEffect()) << "the stage's effect scene carries the steam";
    int frames = 0;
    for (; frames < 300; ++frames) {
        const bool wall = blocked();
        if (stage.Last(valve)->state == 3) break;
        ASSERT_TRUE(wall) << "frame " << frames;
    }
    EXPECT_EQ(stage.Last(valve)->state, 3) << "the steam ends by itself";
    EXPECT_GE(frames, 30) << "the steam lasts its effect's life";
    EXPECT_FALSE(blocked()) << "the wall leaves with the steam";
}

}  // namespace

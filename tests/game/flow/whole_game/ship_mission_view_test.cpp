// The ship's special mission (scene 115) in process: once it stands and its
// prologue is over, the doors' waves bring the rival to the door centres,
// and player 0's camera, directed by the game main as in play, keeps him in
// view (the flow's target trace finds him) on most frames.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "game/flow/game_main/game_main.h"
#include "game/flow/root/system_root.h"
#include "game/stage/scene/scene_table.h"
#include "tests/engine/game_frame_fixture.h"
#include "tests/support/game_main_scope.h"
#include "tests/support/scene_runner.h"

namespace {

constexpr int32_t kShipScene = 115;
constexpr int kShipReadyFrames = 1200;
constexpr int kShipPlayFrames = 600;  // two waves and more
constexpr int kGameMainPlay = 12;

using ShipMissionView = GameFrameTest;

// Player 0's traced target of this frame: true when a rival shows.
bool ShipRivalTraced() {
    testing::internal::CaptureStdout();
    GameMainTraceTarget();
    const std::string line = testing::internal::GetCapturedStdout();
    int x = -1, y = -1, bullets = 0;
    EXPECT_EQ(std::sscanf(line.c_str(), "flow: target %d %d %d", &x, &y, &bullets), 3) << line;
    return x >= 0;
}

TEST_F(ShipMissionView, TheRivalStaysInThePlayersViewWhileTheDoorsOpen) {
    SceneRunner scene;
    ASSERT_TRUE(scene.StartStory(kShipScene));
    ASSERT_TRUE(scene.RunToReady(kShipReadyFrames));
    scene.StartStage();
    GameMainScope main(kGameMainPlay);
    SetSceneResultArg(1);  // the prologue is over: the waves start
    AppSetTraceFlow(1);
    int seen = 0;
    for (int n = 0; n < kShipPlayFrames; ++n) {
        scene.Frame();
        main.Get()->DirectCamera(0);
        seen += ShipRivalTraced() ? 1 : 0;
    }
    AppSetTraceFlow(0);
    EXPECT_GT(seen, kShipPlayFrames * 9 / 10) << "the rival in view on " << seen << " of " << kShipPlayFrames;
}

}  // namespace

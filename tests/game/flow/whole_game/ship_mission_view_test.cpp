// The ship's special mission (scene 115) in process: once it stands and its
// prologue is over, the doors' waves bring the rival to the door centres,
// and player 0's camera, directed by the game main as in play, keeps him in
// view on most frames: the flow's target trace finds him, and a shot of
// player 0 through the traced pixel strikes him (nothing on the deck stands
// between).
#include <gtest/gtest.h>

#include "tests/engine/game_frame_fixture.h"
#include "tests/game/flow/whole_game/traced_target.h"

namespace {

constexpr int32_t kShipScene = 115;
constexpr int kShipPlayFrames = 600;  // two waves and more

using ShipMissionView = GameFrameTest;

// Player 0's traced target of this frame: true when a rival shows; a shot
// of player 0 through the pixel must strike him.
bool ShipRivalTraced() {
    const TracedTarget t = TraceTargetNow();
    if (t.x < 0) return false;
    QvVector4 point{};
    CHitCollider* struck = ShotStrikes(SceneRunner::Fighter(0), t.x, t.y, &point);
    EXPECT_TRUE(struck != nullptr && struck->GetOwner() == SceneRunner::Fighter(1)->GetHandle())
        << t.line << "strikes " << (struck != nullptr ? struck->GetOwner() : -1) << " at " << point.x << ", "
        << point.y << ", " << point.z;
    return true;
}

TEST_F(ShipMissionView, TheRivalStaysInThePlayersViewWhileTheDoorsOpen) {
    PlayedScene scene;
    ASSERT_TRUE(scene.Start(kShipScene));  // the prologue over: the waves start
    int seen = 0;
    for (int n = 0; n < kShipPlayFrames; ++n) {
        scene.Frame();
        seen += ShipRivalTraced() ? 1 : 0;
    }
    EXPECT_GT(seen, kShipPlayFrames * 9 / 10) << "the rival in view on " << seen << " of " << kShipPlayFrames;
}

}  // namespace

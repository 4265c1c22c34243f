// The ship's runs between area 1's covers (scene 31): the side view that
// follows the run keeps the camera's eye out of the deck's boxes. The iron
// box's hiding place stood on its -x side, level with the box's middle, so
// the run from the crate's hiding place climbed toward the crate's face and
// the eye, 8 to that side, went inside the crate.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "game/chara/player_sync/player_sync.h"
#include "game/fighter/zp/zp.h"
#include "game/stage/camera/camera_access.h"
#include "graphics/objects/camera/hy_camera.h"
#include "tests/engine/game_frame_fixture.h"
#include "tests/game/flow/whole_game/traced_target.h"
#include "tests/game/stage/fight_picture/shoulder_checks.h"
#include "tests/support/scene_runner.h"

namespace {

constexpr int32_t kShipRunScene = 31;
constexpr int kShipRunAimFrames = 100;  // out of cover, aiming, before the first step
constexpr int kShipRunStepFrames = 150;  // a run to the next cover and a rest

class ShipRunView : public GameFrameTest {
protected:
    // Only the camera's eye is read; no picture.
    ShipRunView() { m_unshaded = true; }
    void TearDown() override {
        PlayerSync::SetSampling(0, 1);
        GameFrameTest::TearDown();
    }
};

TEST_F(ShipRunView, TheRunsBetweenAreaOnesCoversKeepTheEyeOutOfTheCrate) {
    PlayedScene play;
    ASSERT_TRUE(play.Start(kShipRunScene));
    CZp* player = SceneRunner::Fighter(0);
    ASSERT_NE(player, nullptr);
    PlayerSync::SetSampling(0, 0);
    PlayedScene::ActivateFighters();
    InputFrame gun{};
    gun.onScreen = 1;
    gun.x = 480;
    gun.y = 240;
    for (int i = 0; i < kShipRunAimFrames; ++i) {
        PlayerSync::WriteInput(&gun, 0);
        play.Frame();
    }
    QvVector4 start{};
    player->GetWorldPosition(&start);
    float farthest = 0.0f;
    std::string faults;
    // Pedal A to the iron box's cover, pedal B back to the crate's.
    for (const bool a : {true, false}) {
        for (int i = 0; i < kShipRunStepFrames; ++i) {
            gun.pedalAPressed = gun.pedalAHeld = uint8_t(i == 0 && a);
            gun.pedalBPressed = gun.pedalBHeld = uint8_t(i == 0 && !a);
            PlayerSync::WriteInput(&gun, 0);
            play.Frame();
            QvVector4 eye{}, at{};
            GetPlayerCamera(0)->GetPosition(&eye);
            player->GetWorldPosition(&at);
            farthest = std::max(farthest, ShoulderChecks::Distance(at, start));
            float surface = 0.0f;
            if (ShoulderChecks::Inside(ShoulderChecks::kSolidLists, eye, &surface) && faults.size() < 600) {
                char text[200];
                std::snprintf(text, sizeof text, "pedal %c frame %d: eye (%.1f %.1f %.1f) inside (top %.1f), fighter (%.1f %.1f)\n",
                              a ? 'A' : 'B', i, eye.x, eye.y, eye.z, surface, at.x, at.z);
                faults += text;
            }
        }
    }
    EXPECT_GT(farthest, 40.0f) << "the fighter ran to the next cover";
    EXPECT_TRUE(faults.empty()) << faults;
}

}  // namespace

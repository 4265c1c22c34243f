// The desert car's drive scenes (56 and 123) stood up by the game-play
// set-up on the sample data and run through the game's frame: the car hides
// while the scene-result argument is negative, drives once it is positive,
// and its explosion stops the mission's timer and moves the car to where
// its body ended.
#include <gtest/gtest.h>

#include "game/flow/game_timer/game_timer.h"
#include "game/gimmick/car/gim_car.h"
#include "game/gimmick/car/gim_car_body.h"
#include "game/stage/scene/scene_table.h"
#include "tests/engine/game_frame_fixture.h"
#include "tests/game/gimmick/gimmick_stage.h"

namespace {

class CarDriveSceneTest : public GameFrameTest {
protected:
    // The tests follow the game's state; no picture is read.
    CarDriveSceneTest() { m_unshaded = true; }
};

TEST_F(CarDriveSceneTest, TheCarHidesDrivesAndItsExplosionStopsTheTimerAndMovesIt) {
    for (int32_t scene : {56, 123}) {
        SCOPED_TRACE(scene);
        GimmickStage stage;
        ASSERT_TRUE(stage.Start(scene)) << "the scene stands up";
        SetSceneResultArg(-1);
        stage.Frames(4);
        const std::vector<CGimCar*> cars = GimRegistered<CGimCar>();
        ASSERT_EQ(cars.size(), 1u);
        CGimCar* car = cars[0];
        CGimCarBody* body = car->GetBody();
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->IsAlwaysShown(), 0);
        EXPECT_EQ(body->IsPartVisible(), 0) << "hidden while the argument is negative";
        const QvVector4 start = *car->GetPosition();
        SetSceneResultArg(1);
        stage.Frames(30);
        EXPECT_EQ(body->IsPartVisible(), 1);
        EXPECT_GT(body->GetMotionFrame(), 0.0f) << "driving";
        EXPECT_NE(body->GetLifeBar(), nullptr);
        // The mission's timer in this test's task tree, as the fight starts it.
        if (GameTimerIsRunning() == 0) {
            TGameTimer::Create(stage.Runner().Root());
            GameTimerSetLimit(float(SceneGetTimeLimit(scene) / 60));
            GameTimerStart();
        }
        ASSERT_NE(GameTimerIsRunning(), 0);
        // The rival's car (area 2, which player 0's shots may finish): its
        // life set to zero as enough of his shots would.
        EXPECT_EQ(car->GetAreaNo(), 2);
        *body->HpWord() = 0;
        stage.Frames(2);
        EXPECT_EQ(body->IsExploded(), 1);
        EXPECT_EQ(GameTimerIsRunning(), 0) << "the explosion stops the timer";
        const QvMatrix* m = body->GetMatrix();
        EXPECT_NEAR(car->GetPosition()->x, m->m[12], 1e-3f);
        EXPECT_NEAR(car->GetPosition()->z, m->m[14], 1e-3f);
        EXPECT_FALSE(car->GetPosition()->x == start.x && car->GetPosition()->z == start.z)
            << "the car moved to where its drive took it";
    }
}

}  // namespace

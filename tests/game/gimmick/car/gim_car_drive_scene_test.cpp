// The desert car's drive scenes (56 and 123) stood up by the game-play
// set-up on the sample data and run through the game's frame: the car hides
// while the scene-result argument is negative, drives once it is positive,
// and its explosion stops the mission's timer and moves the car to where
// its body ended. The charge scene (32): the rival rides the car, which
// charges back and forth along the player's line of sight, and its wreck
// clears the mission as the rider's fall does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/fighter/zp/zp.h"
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

    static constexpr int32_t kChargeScene = 32;
    // Stands the charge scene up with the fight started; its one car, null
    // when the scene does not stand or holds no car with a body.
    static CGimCar* StartChargeScene(GimmickStage* stage) {
        if (!stage->Start(kChargeScene)) return nullptr;
        SetSceneResultArg(1);
        stage->Frames(4);
        const std::vector<CGimCar*> cars = GimRegistered<CGimCar>();
        return cars.size() == 1 && cars[0]->GetBody() != nullptr ? cars[0] : nullptr;
    }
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

// Scene 32: its camera looks at the scene's target point, and a held zoom
// stays where it narrowed: the rival rides the car (frame 1) there, and the
// car's runs carry him along the line from the player's chest through that
// point, never off the zoomed view (its half height at that distance, some
// 12 units). Before, the rival sat in the world frame at the origin, off
// that line, and the car charged in the player's own area beside him: a
// zoom held there showed the empty sand.
TEST_F(CarDriveSceneTest, TheChargingCarCarriesItsRiderAlongThePlayersLineOfSight) {
    constexpr float kMostOff = 10.0f;
    GimmickStage stage;
    CGimCar* car = StartChargeScene(&stage);
    ASSERT_NE(car, nullptr) << "the scene stands up with one car";
    EXPECT_EQ(car->GetAreaNo(), 2) << "the rival's car, which player 0's shots may finish";
    CZp* player = SceneRunner::Fighter(0);
    CZp* rider = SceneRunner::Fighter(1);
    ASSERT_NE(player, nullptr);
    ASSERT_NE(rider, nullptr);
    EXPECT_EQ(rider->GetFrameIndex(), 1) << "the rider sits in the car's frame";
    const auto chest = [](const CZp* fighter) {
        QvMatrix m;
        fighter->GetPartMatrix(&m, 0);
        return QvVector4{m.m[12], m.m[13], m.m[14], 1.0f};
    };
    float look[4];
    SceneGetTargetPos(look);
    const QvVector4 eye = chest(player);
    const float line[3] = {look[0] - eye.x, look[1] - eye.y, look[2] - eye.z};
    const float length = std::sqrt(line[0] * line[0] + line[1] * line[1] + line[2] * line[2]);
    ASSERT_GT(length, 0.0f);
    float mostOff = 0.0f, nearest = 1e9f, farthest = 0.0f;
    // Three runs and a half at double speed.
    for (int f = 0; f < 100; ++f) {
        stage.Frame();
        const QvVector4 at = chest(rider);
        const float v[3] = {at.x - eye.x, at.y - eye.y, at.z - eye.z};
        const float along = (v[0] * line[0] + v[1] * line[1] + v[2] * line[2]) / length;
        const float off =
            std::sqrt(std::max(0.0f, v[0] * v[0] + v[1] * v[1] + v[2] * v[2] - along * along));
        mostOff = std::max(mostOff, off);
        nearest = std::min(nearest, along);
        farthest = std::max(farthest, along);
    }
    EXPECT_LT(mostOff, kMostOff) << "the rider left the line of sight";
    EXPECT_GT(farthest - nearest, 30.0f) << "the car charges with its rider";
    EXPECT_GT(nearest, 60.0f) << "nor comes near the player";
}

// The charging car's wreck reports clear condition 6, which the charge
// mission's clear mask takes besides every rival down: with 0x4 alone the
// wrecked car left the mission standing until the time ran out.
TEST_F(CarDriveSceneTest, TheChargingCarsWreckClearsItsMission) {
    GimmickStage stage;
    CGimCar* car = StartChargeScene(&stage);
    ASSERT_NE(car, nullptr) << "the scene stands up with one car";
    CGimCarBody* body = car->GetBody();
    *body->HpWord() = 0;
    for (int f = 0; f < 120 && SceneGetResult() == SCENE_RESULT_RUNNING; ++f) stage.Frame();
    EXPECT_EQ(body->IsExploded(), 1);
    EXPECT_EQ(SceneGetResult(), SCENE_RESULT_CLEARED);
    EXPECT_EQ(SceneGetClearCondition(), 6);
}

}  // namespace

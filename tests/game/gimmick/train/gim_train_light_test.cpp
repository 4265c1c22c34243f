// The timed subway train's head-light on the generated scene 78, whose
// set-up caches bank 477's effect scene: once a train runs with its first
// effect (477/2) alive, light 3 of set 3 (the stage's light set) is a point
// light riding 10 above the train's light point, following it.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/light_fog/light_mgr.h"
#include "game/flow/game_timer/game_timer.h"
#include "game/gimmick/train/gim_train.h"
#include "game/stage/scene/scene_table.h"
#include "tests/engine/game_frame_fixture.h"
#include "tests/game/gimmick/gimmick_stage.h"

namespace {

constexpr int32_t kLitTrainScene = 78;
constexpr int32_t kLitLightSet = 3, kLitLightSlot = 3;

class TrainHeadLightTest : public GameFrameTest {};

TEST_F(TrainHeadLightTest, ARunningTrainWithItsFirstEffectCarriesThePointLight) {
    GimmickStage stage;
    ASSERT_TRUE(stage.Start(kLitTrainScene));
    SetSceneResultArg(1);
    // The game timer the timetable reads (the runner has no game flow).
    TGameTimer::Create(stage.Runner().Root());
    GameTimerSetLimit(99.0f);
    GameTimerStart();
    const LightSet* set = LightMgr_GetSet(kLitLightSet);
    ASSERT_NE(set, nullptr);
    const LightValues& light = set->records[kLitLightSlot].current;
    CGimTrain* lit = nullptr;
    for (int f = 0; f < 600 && lit == nullptr; ++f) {
        EXPECT_EQ(light.enable, 0) << "no light before a train runs, frame " << f;
        stage.Frame();
        for (int32_t i = 0, n = GimMgrGetCount(); i < n; ++i) {
            auto* train = dynamic_cast<CGimTrain*>(GimMgrGetAt(i));
            if (train != nullptr && train->IsMoving()) {
                ASSERT_NE(train->GetEffect(0).IsEmitterAlive(-1), 0) << "bank 477's effect 2 is bound and alive";
                lit = train;
            }
        }
    }
    ASSERT_NE(lit, nullptr);
    EXPECT_NE(light.enable, 0);
    for (int f = 0; f < 30; ++f) {
        const QvMatrix& head = lit->GetLightMatrix();
        EXPECT_NEAR(light.vector[0], head.m[12], 0.01f);
        EXPECT_NEAR(light.vector[1], head.m[13] + 10.0f, 0.01f);
        EXPECT_NEAR(light.vector[2], head.m[14], 0.01f);
        stage.Frame();
    }
}

}  // namespace

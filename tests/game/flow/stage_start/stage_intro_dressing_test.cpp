// The versus intro flight on the desert stage draws the desert dressing: an
// endless effect task under the flight, bound to effect 7 of the cached
// "stage_desert" scene, which dies with the flight.
#include <gtest/gtest.h>

#include "engine/effect_scene/obj_cache.h"
#include "game/chara/effect_task/draw_task.h"
#include "game/flow/app/app_task_system.h"
#include "game/flow/game_data/game_data.h"
#include "game/flow/stage_start/stage_start.h"
#include "tests/engine/game_frame_fixture.h"
#include "tests/support/scene_runner.h"

namespace {

constexpr int kDressingReadyFrames = 1200;  // the set-up's loads under load
constexpr int32_t kDesertBattle = 1;        // the sample match's desert battle

using StageIntroDressing = GameFrameTest;

TEST_F(StageIntroDressing, TheDesertFlightDrawsItsDressing) {
    SceneRunner scene;
    ASSERT_TRUE(scene.StartVersus(0, kDesertBattle));
    ASSERT_EQ(GameDataGetMissionStage(0, kDesertBattle), TStageIntroCamera::kDesertStage);
    ASSERT_TRUE(scene.RunToReady(kDressingReadyFrames));
    scene.Release();
    auto* flight = new TStageIntroCamera(scene.Root(), TStageIntroCamera::kDesertStage, 1);
    for (int i = 0; i < 60 && flight->GetState() < 2; ++i) scene.Frame();
    ASSERT_EQ(flight->GetState(), 2) << "the flight has begun";
    TDrawTask* dressing = flight->GetDressing();
    ASSERT_NE(dressing, nullptr);
    EXPECT_EQ(dressing->GetParent(), flight);
    EXPECT_EQ(dressing->GetModelHolder()->GetNumber(), TStageIntroCamera::kDressingNumber);
    EXPECT_NE(dressing->GetModelHolder()->GetEffect(), nullptr) << "the desert scene holds the dressing";
    scene.Frames(3);
    EXPECT_EQ(flight->GetDressing(), dressing) << "it lasts while the flight runs";
    flight->Kill();
    scene.Frames(2);
}

// The game's teardown (the task system's kill and delete of every task)
// destroys the set-up, an earlier sibling of the stage start, with its cache
// references before the flight: the desert scene must stay until the
// dressing's effect has ended, since ending it reads the scene's data set.
TEST_F(StageIntroDressing, TheDesertSceneOutlivesTheDressing) {
    {
        SceneRunner scene;
        ASSERT_TRUE(scene.StartVersus(0, kDesertBattle));
        ASSERT_TRUE(scene.RunToReady(kDressingReadyFrames));
        scene.Release();
        auto* flight = new TStageIntroCamera(scene.Root(), TStageIntroCamera::kDesertStage, 1);
        for (int i = 0; i < 60 && flight->GetState() < 2; ++i) scene.Frame();
        ASSERT_EQ(flight->GetState(), 2) << "the flight has begun";
        ASSERT_NE(flight->GetDressing(), nullptr);
        CAvpDiamante* desert = ObjCache_Find(TStageIntroCamera::kDesertBank, -1);
        ASSERT_NE(desert, nullptr);
        // The set-up goes first, as in the teardown; the flight stays.
        scene.SetUp()->Kill();
        AppGetTaskSystem(0)->DeleteKilled();
        EXPECT_EQ(ObjCache_Find(TStageIntroCamera::kDesertBank, -1), desert)
            << "the set-up's reference has gone, the flight's holds the scene";
        ASSERT_NE(flight->GetDressing(), nullptr);
        EXPECT_NE(flight->GetDressing()->GetModelHolder()->GetEffect(), nullptr);
    }  // the rest of the teardown: the flight, its dressing, then the flight's reference
    EXPECT_EQ(ObjCache_Find(TStageIntroCamera::kDesertBank, -1), nullptr) << "the last user let the scene go";
}

}  // namespace

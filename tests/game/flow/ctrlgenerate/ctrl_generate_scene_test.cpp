// The game-play set-up on the sample data set, run by the scene runner
// through the game's frame: the first story mission and a versus game
// stand up with their cameras, zoom controllers, stage tasks, placed
// gimmicks and characters, freeze and report ready; play then runs.
#include <gtest/gtest.h>

#include <vector>

#include "engine/shadow/shadow_mgr.h"
#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/flow/game_data/game_data.h"
#include "game/gimmick/gim_mgr_placeholder.h"
#include "game/stage/bg_ctrl/bg_ctrl.h"
#include "game/stage/camera/camera_task.h"
#include "game/stage/entity/entity_loader.h"
#include "game/stage/scene/scene_table.h"
#include "game/stage/zoom_ctrl_placeholder.h"
#include "tests/engine/game_frame_fixture.h"
#include "tests/support/scene_runner.h"

namespace {

// The story character of the sample data and the first mission of a story
// game (the outline takes the column before it).
constexpr int32_t kStoryCharacter = 0;
constexpr int32_t kFirstMissionColumn = 2;

class SceneSetUp : public GameFrameTest {
protected:
    static int32_t Count(const TCtrlGenerate* setUp, bool (*is)(const MlTask*)) {
        int32_t n = 0;
        for (const MlTask* t = setUp->GetFirstChild(); t != nullptr; t = t->GetNext()) n += is(t) ? 1 : 0;
        return n;
    }
    static bool IsCamera(const MlTask* t) { return dynamic_cast<const TCamera*>(t) != nullptr; }
    static bool IsZoom(const MlTask* t) { return dynamic_cast<const TZoomCtrl*>(t) != nullptr; }
};

TEST_F(SceneSetUp, TheFirstStoryMissionStandsFrozenWithThePlacedGimmicks) {
    SceneRunner scene;
    const int32_t first = SceneNoLookup(kStoryCharacter, kFirstMissionColumn);
    ASSERT_TRUE(scene.StartStory(first));
    ASSERT_TRUE(scene.RunToReady()) << "stopped in state " << scene.SetUp()->GetState();
    TCtrlGenerate* setUp = scene.SetUp();
    EXPECT_EQ(setUp->GetState(), 7);
    EXPECT_EQ(setUp->GetFlags() & TCtrlGenerate::kFreezeBits, TCtrlGenerate::kFreezeBits);
    EXPECT_EQ(GetSceneNo(), first);
    EXPECT_EQ(setUp->GetStage(), SceneGetStageNo(first));

    // One camera, zoom controller and character per character of the mission.
    const int32_t rivals = SceneGetRivalCount(first);
    EXPECT_EQ(setUp->GetCharaCount(), rivals + 1);
    EXPECT_EQ(Count(setUp, IsCamera), rivals + 1);
    EXPECT_EQ(Count(setUp, IsZoom), rivals + 1);
    for (int32_t slot = 0; slot <= rivals; ++slot) {
        EXPECT_NE(setUp->cameras[slot], nullptr) << slot;
        EXPECT_NE(SceneRunner::Fighter(slot), nullptr) << slot;
    }
    // The stage tasks, the background on the scene's stage.
    EXPECT_NE(setUp->light, nullptr);
    EXPECT_NE(setUp->shadow, nullptr);
    EXPECT_NE(setUp->fog, nullptr);
    EXPECT_NE(setUp->sceneFx, nullptr);
    EXPECT_NE(setUp->sceneEffect, nullptr);
    ASSERT_NE(setUp->background, nullptr);
    EXPECT_EQ(setUp->background->IsReady(), 1);
    EXPECT_EQ(setUp->missionSprites != nullptr, SceneGetKindAny(first) == 17);

    // Every gimmick of the mission's placement files registered (the sample
    // files hold three each beside a static model).
    const char* names[2];
    int32_t files = 0;
    SceneGetPlacementFiles(first, 2, &files, names);
    ASSERT_GT(files, 0);
    ASSERT_NE(setUp->GetLoaderList(), nullptr);
    for (int32_t i = 0; i < files; ++i) EXPECT_NE(setUp->GetLoaderList()->GetSlot(i), nullptr);
    EXPECT_EQ(GimMgrGetPlacedCount(), 3 * files);

    // Frozen: more frames change nothing on the characters' side.
    const int32_t frames = CCharaMgr::GetFrameCounter();
    scene.Frames(3);
    EXPECT_EQ(CCharaMgr::GetFrameCounter(), frames);
    scene.Release();
    scene.Frames(3);
    EXPECT_GT(CCharaMgr::GetFrameCounter(), frames);
}

TEST_F(SceneSetUp, AMissionWithoutRivalsOrWithTwoHasAViewAndACharacterForEach) {
    // Scene 16: kind 17 without rivals; scene 120: two rivals.
    for (const int32_t n : {16, 120}) {
        SCOPED_TRACE(n);
        SceneRunner scene;
        ASSERT_TRUE(scene.StartStory(n));
        ASSERT_TRUE(scene.RunToReady()) << "stopped in state " << scene.SetUp()->GetState();
        TCtrlGenerate* setUp = scene.SetUp();
        const int32_t rivals = SceneGetRivalCount(n);
        EXPECT_EQ(rivals, n == 16 ? 0 : 2);
        EXPECT_EQ(setUp->GetCharaCount(), rivals + 1);
        EXPECT_EQ(Count(setUp, IsCamera), rivals + 1);
        EXPECT_EQ(Count(setUp, IsZoom), rivals + 1);
        for (int32_t slot = 0; slot < 3; ++slot) {
            EXPECT_EQ(SceneRunner::Fighter(slot) != nullptr, slot <= rivals) << slot;
            EXPECT_EQ(setUp->cameras[slot] != nullptr, slot <= rivals) << slot;
        }
        for (int32_t i = 1; i <= rivals; ++i) {
            CZp* rival = SceneRunner::Fighter(i);
            ASSERT_NE(rival, nullptr);
            EXPECT_EQ(CCharaMgr::GetRivalChara(i), rival) << "side " << i;
        }
        EXPECT_EQ(SceneGetKindAny(n) == 17, n == 16);
        EXPECT_EQ(setUp->missionSprites != nullptr, n == 16) << "the arrow pair of kind 17";
    }
}

TEST_F(SceneSetUp, AVersusGamePutsBothFightersOnTheStageOfTheTable) {
    SceneRunner scene;
    ASSERT_TRUE(scene.StartVersus(kStoryCharacter, 0));
    ASSERT_TRUE(scene.RunToReady()) << "stopped in state " << scene.SetUp()->GetState();
    TCtrlGenerate* setUp = scene.SetUp();
    EXPECT_EQ(setUp->GetStage(), GameDataGetMissionStage(kStoryCharacter, 0));
    EXPECT_EQ(setUp->GetCharaCount(), 2);
    EXPECT_EQ(Count(setUp, IsCamera), 2);
    EXPECT_EQ(Count(setUp, IsZoom), 2);
    ASSERT_NE(SceneRunner::Fighter(0), nullptr);
    ASSERT_NE(SceneRunner::Fighter(1), nullptr);
    EXPECT_EQ(SceneRunner::Fighter(1)->GetCharaType(), GameDataGetStatus(11));
}

TEST_F(SceneSetUp, TheShadowWindowFollowsPlayerZerosDepth) {
    SceneRunner scene;
    ASSERT_TRUE(scene.StartStory(SceneNoLookup(kStoryCharacter, kFirstMissionColumn)));
    ASSERT_TRUE(scene.RunToReady());
    scene.Release();
    scene.Frames(2);
    CZp* player = SceneRunner::Fighter(0);
    ASSERT_NE(player, nullptr);
    CCharaMgr::Get()->Pause();  // the character stays where it is put
    for (const float z : {0.0f, 250.0f, -375.0f}) {
        SCOPED_TRACE(z);
        player->SetLocalPosition({0.0f, 0.0f, z, 1.0f});
        scene.Frame();
        const QvVector4 origin{0.0f, 0.0f, 0.0f, 1.0f};
        QvVector4 world{};
        player->LocalToWorld(&world, &origin);
        const ShadowSceneBox& box = ShadowMgr_Get()->bounds;
        EXPECT_FLOAT_EQ(box.minZ, world.z - 500.0f);
        EXPECT_FLOAT_EQ(box.maxZ, world.z + 500.0f);
        EXPECT_FLOAT_EQ(box.minX, -450.0f);
        EXPECT_FLOAT_EQ(box.maxX, 500.0f);
    }
}

}  // namespace

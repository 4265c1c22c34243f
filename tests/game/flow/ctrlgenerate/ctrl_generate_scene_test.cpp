// The game-play set-up on the sample data set, run by the scene runner
// through the game's frame: story missions with none, one and two rivals and
// a versus game stand up with their cameras, zoom controllers, stage tasks,
// placed gimmicks and characters, freeze and report ready; play then runs,
// the shadow window follows player 0 and the stage, read back from the
// back buffer, changes with the light configuration.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/shadow/shadow_mgr.h"
#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/flow/game_data/game_data.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "game/stage/bg_ctrl/bg_ctrl.h"
#include "game/stage/camera/camera_access.h"
#include "game/stage/camera/camera_task.h"
#include "game/stage/entity/entity_loader.h"
#include "game/stage/light/light_task.h"
#include "game/stage/scene/scene_table.h"
#include "game/stage/zoom/zoom_ctrl.h"
#include "graphics/lib/shader/qv_shader_cache.h"
#include "graphics/objects/camera/hy_camera.h"
#include "tests/engine/game_frame_fixture.h"
#include "tests/support/scene_runner.h"
#include "tools/formats/sample_placement_files.h"

namespace {

// The story character of the sample data and the first mission of a story
// game (the outline takes the column before it).
constexpr int32_t kStoryCharacter = 0;
constexpr int32_t kFirstMissionColumn = 2;

class SceneSetUp : public GameFrameTest {
protected:
    // The back buffer after the frame.
    static std::vector<uint8_t> BackBuffer() {
        std::vector<uint8_t> pixels(size_t(kW) * kH * 4);
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kW, kH, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }
    static int32_t Differences(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
        int32_t n = 0;
        for (size_t i = 0; i < a.size(); i += 4) n += a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2];
        return n;
    }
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
    // files hold three each beside a static model, then the rival's hiding
    // places).
    const char* names[2];
    int32_t files = 0;
    SceneGetPlacementFiles(first, 2, &files, names);
    ASSERT_GT(files, 0);
    ASSERT_NE(setUp->GetLoaderList(), nullptr);
    int32_t gimmicks = 0;
    for (int32_t i = 0; i < files; ++i) {
        EXPECT_NE(setUp->GetLoaderList()->GetSlot(i), nullptr);
        gimmicks += 3 + int32_t(SampleRivalHideCount(names[i]));
    }
    EXPECT_EQ(GimMgrGetCount(), gimmicks);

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

// A linked battle's stage is drawn at random from the first eight (the
// versus battles' stages): each must stand up on the sample data, or both
// cabinets wait on their loading screens.
TEST_F(SceneSetUp, EveryVersusStageStandsReady) {
    for (int32_t battle = 0; battle < 8; ++battle) {
        const int32_t stage = GameDataGetMissionStage(kStoryCharacter, battle);
        SCOPED_TRACE(stage);
        SceneRunner scene;
        ASSERT_TRUE(scene.StartVersus(kStoryCharacter, battle));
        EXPECT_TRUE(scene.RunToReady(1200)) << "stopped in state " << scene.SetUp()->GetState() << " on bank "
                                            << scene.SetUp()->GetUnreadableBank();
        EXPECT_EQ(scene.SetUp()->GetStage(), stage);
    }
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

TEST_F(SceneSetUp, TheLitStageChangesWithTheLightConfiguration) {
    SceneRunner scene;
    ASSERT_TRUE(scene.StartStory(SceneNoLookup(kStoryCharacter, kFirstMissionColumn)));
    ASSERT_TRUE(scene.RunToReady());
    scene.Release(false);
    CCharaMgr::Get()->Pause();
    const StageLightConfig* stage = StageLightGetConfig(scene.SetUp()->GetStage());
    ASSERT_NE(stage, nullptr);
    StageLightConfig lit = *stage;
    StageLightConfig red = *stage;
    for (StageLightParams (&group)[STAGE_LIGHT_LIGHTS] : red.groups) {
        for (int32_t light = 0; light < 3; ++light) {  // ambient and the two parallel lights
            group[light].enable = 1;
            group[light].p[0] = 1.0f;
            group[light].p[1] = 0.0f;
            group[light].p[2] = 0.0f;
        }
    }
    // The player's camera above the stage looking down on the fighters; the
    // frame read back before its end, once the shader variants are built.
    HyCamera* camera = GetPlayerCamera0();
    ASSERT_NE(camera, nullptr);
    auto picture = [&scene, camera](const StageLightConfig& config) {
        camera->SetPositionXYZ(0.0f, 300.0f, 500.0f);
        camera->SetTargetXYZ(0.0f, 0.0f, 0.0f);
        camera->SetUpVectorXYZ(0.0f, 1.0f, 0.0f);
        camera->SetAspect(float(kW) / float(kH));
        TLight::ApplyConfig(config);
        for (int i = 0; i < 400 && (i < 2 || qvShaderPendingCount() != 0); ++i) scene.Frame();
        AppFrame();
        std::vector<uint8_t> pixels = BackBuffer();
        HyFrameEnd();
        return pixels;
    };
    const std::vector<uint8_t> first = picture(lit);
    const std::vector<uint8_t> second = picture(red);
    const std::vector<uint8_t> again = picture(lit);
    int32_t coloured = 0;
    for (size_t k = 0; k < first.size(); k += 4) coloured += (first[k] | first[k + 1] | first[k + 2]) != 0;
    EXPECT_GT(coloured, kW * kH / 10) << "the stage is in the picture";
    EXPECT_GT(Differences(first, second), kW * kH / 100) << "the stage is lit differently";
    EXPECT_EQ(Differences(first, again), 0) << "the same lights draw the same picture";
}

}  // namespace

// Every mission of the game on the sample data set, in process: each scene of
// each character's story (the special missions and the boss among them), the
// tutorial, the practice and each versus stage is set up by the game-play
// set-up, stands ready, plays three seconds undecided and without an error
// line (but the known gaps below), then ends through its own clear condition: the rivals brought down
// where the mission is cleared by that (condition 2), otherwise the first
// condition of its clear mask. Two tests per story character (ten missions
// each) and one for the rest, so that CTest runs them side by side.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/chara/life_bullet/life_bullet.h"
#include "game/fighter/zp/zp.h"
#include "game/gimmick/base/gim_base.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "game/flow/game_data/game_data.h"
#include "game/stage/scene/scene_table.h"
#include "tests/engine/game_frame_fixture.h"
#include "tests/support/debug_capture.h"
#include "tests/support/scene_runner.h"
#include "tests/game/flow/whole_game/unshaded_frames.h"

namespace {

constexpr int kPlayFrames = 180;     // three seconds
constexpr int kReadyFrames = 1200;   // the set-up's loads under load
constexpr int kClearCondition = 2;   // every rival down
constexpr int kVersusBattles = 8;
constexpr int kFirstMissionStep = 2;  // steps 0 and 1: tutorial and practice

// The condition a mission is cleared by: all rivals down where its mask has
// it and it has rivals, else the lowest condition of its mask (1 for none).
int32_t ClearConditionOf(int32_t scene) {
    const MissionRecord* m = SceneGetMission(scene);
    if (m == nullptr) return 1;
    if ((m->clearMask >> kClearCondition & 1u) != 0 && SceneGetRivalCount(scene) > 0) return kClearCondition;
    for (int32_t c = 0; c < 32; ++c) {
        if ((m->clearMask >> c & 1u) != 0) return c;
    }
    return 1;
}

// Every story fighter has a start that places him (the reset places nobody:
// a start request 0 would leave him at the origin). One that starts at a
// gimmick stands at it when its mission stands: the gimmick is in the
// fighter's area and the fighter is off the origin, within reach of the
// gimmick's position.
void ExpectOnStartGimmicks(int32_t scene) {
    for (int32_t slot = 0; slot <= SceneGetRivalCount(scene); ++slot) {
        const MissionCharaEntry* entry = SceneGetCharaEntryAny(slot == 0 ? 1 : 0, scene, slot == 0 ? 0 : slot - 1);
        const CZp* fighter = CCharaMgr::GetPlayerChara(slot);
        if (entry == nullptr || fighter == nullptr) continue;
        SCOPED_TRACE("slot " + std::to_string(slot));
        EXPECT_NE(entry->request, 0) << "a start request that places the fighter nowhere";
        if (entry->request != 7) continue;
        const CGimBase* base = GimMgrFindInArea(fighter->GetAreaNo(), entry->startGimmick);
        ASSERT_NE(base, nullptr) << "no start gimmick " << entry->startGimmick << " in area " << fighter->GetAreaNo();
        QvVector4 at{};
        fighter->GetWorldPosition(&at);
        const QvVector4* want = base->GetPosition();
        EXPECT_GT(std::fabs(at.x) + std::fabs(at.z), 1.0f) << "at the origin";
        EXPECT_LT(std::fabs(at.x - want->x) + std::fabs(at.z - want->z), 40.0f)
            << "at " << at.x << ", " << at.z << ", its gimmick at " << want->x << ", " << want->z;
    }
}

class WholeGame : public GameFrameTest, public ::testing::WithParamInterface<int> {
protected:
    // Stands the started scene up, plays it and ends it through its clear
    // condition; `what` names it in failures.
    static void PlayToClear(SceneRunner* scene, int32_t n, const std::string& what) {
        SCOPED_TRACE(what);
        DebugCapture errors(1);
        ASSERT_TRUE(scene->RunToReady(kReadyFrames)) << "stopped in state " << scene->SetUp()->GetState();
        if (n >= 0) ExpectOnStartGimmicks(n);
        scene->Release();
        scene->Frames(kPlayFrames);
        EXPECT_EQ(SceneGetResult(), SCENE_RESULT_RUNNING) << "decided during play, condition "
                                                          << SceneGetFailCondition();
        if (n >= 0) {
            const int32_t condition = ClearConditionOf(n);
            if (condition == kClearCondition) {
                for (int32_t i = 1; i <= SceneGetRivalCount(n); ++i) LifeBullet::SetLife(i, 0);
            }
            SceneCheckClear(condition, 60.0f);
            EXPECT_EQ(SceneGetResult(), SCENE_RESULT_CLEARED) << "condition " << condition;
            EXPECT_EQ(SceneGetClearCondition(), condition);
            scene->Frames(90);  // the result's delay runs out with the scene still standing
            EXPECT_EQ(SceneIsDelayOver(), 1);
        }
        EXPECT_EQ(errors.Text(), "");
    }

private:
    UnshadedFrames m_unshaded;
};

// Parameter 2c + h: the first (h 0) or second half of character c's missions.
TEST_P(WholeGame, EveryMissionOfTheStoryStandsPlaysAndIsCleared) {
    const int32_t character = GetParam() / 2;
    const int32_t middle = (kFirstMissionStep + SCENE_STEPS) / 2;
    const int32_t first = GetParam() % 2 == 0 ? kFirstMissionStep : middle;
    const int32_t last = GetParam() % 2 == 0 ? middle : SCENE_STEPS;
    for (int32_t step = first; step < last; ++step) {
        const int32_t n = SceneNoLookup(character, step);
        SceneRunner scene;
        ASSERT_TRUE(scene.StartStory(n));
        PlayToClear(&scene, n, "character " + std::to_string(character) + " step " + std::to_string(step) +
                                   " scene " + std::to_string(n));
    }
}

INSTANTIATE_TEST_SUITE_P(Stories, WholeGame, ::testing::Range(0, 2 * SCENE_ROWS));

using WholeGameRest = WholeGame;

TEST_F(WholeGameRest, TheTutorialThePracticeAndEveryVersusStageStand) {
    for (int32_t step = 0; step < kFirstMissionStep; ++step) {
        const int32_t n = SceneNoLookup(0, step);
        SceneRunner scene;
        ASSERT_TRUE(scene.StartStory(n));
        PlayToClear(&scene, n, "scene " + std::to_string(n));
    }
    for (int32_t battle = 0; battle < kVersusBattles; ++battle) {
        SceneRunner scene;
        ASSERT_TRUE(scene.StartVersus(0, battle));
        PlayToClear(&scene, -1, "versus battle " + std::to_string(battle) + " stage " +
                                    std::to_string(GameDataGetMissionStage(0, battle)));
    }
}

}  // namespace

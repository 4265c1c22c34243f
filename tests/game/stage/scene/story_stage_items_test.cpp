// Stage items that story scenes use beside their stage's own: the subway's
// floor items of scenes 13, 78 and 79 and the ship's door leaves of the
// special mission (scene 71).
#include <gtest/gtest.h>

#include <string>

#include "engine/data_bank/data_bank.h"
#include "game/collision/stage/coll_mgr.h"
#include "game/flow/special_mission/door_layout.h"
#include "game/flow/special_mission/mission_door.h"
#include "game/fighter/zp/zp.h"
#include "tests/engine/game_frame_fixture.h"
#include "graphics/objects/model/hy_model.h"
#include "graphics/objects/object/hy_object.h"
#include "tests/support/scene_runner.h"

namespace {

constexpr int kItemsReadyFrames = 1200;  // the set-up's loads under load
constexpr uint32_t kItemsRunLists = 3;    // the lists a running fighter's ground probe reads

class StoryStageItems : public GameFrameTest, public ::testing::WithParamInterface<int32_t> {
protected:
    // The tests follow the game's state; no picture is read.
    StoryStageItems() { m_unshaded = true; }
};

// The scene's play begun.
void StartPlay(SceneRunner& runner, int32_t scene) {
    ASSERT_TRUE(runner.StartStory(scene));
    ASSERT_TRUE(runner.RunToReady(kItemsReadyFrames));
    runner.StartStage();
    runner.Frames(2);
}

// The scenes whose characters' list names its own floor item (13: 334,
// 78: 330, 79: 332): a fighter's run probes that list for the platform
// under him; without the item he fell through it on every run between
// covers, and the camera, following him, stared at the platform.
TEST_P(StoryStageItems, TheRunsGroundProbeFindsThePlatformUnderEachFighter) {
    const int32_t scene = GetParam();
    SceneRunner runner;
    ASSERT_NO_FATAL_FAILURE(StartPlay(runner, scene));
    for (int32_t slot = 0; slot < 2; ++slot) {
        SCOPED_TRACE("slot " + std::to_string(slot));
        const CZp* fighter = SceneRunner::Fighter(slot);
        ASSERT_NE(fighter, nullptr);
        QvVector4 at{};
        fighter->GetWorldPosition(&at);
        // As a step of a run: from just above the feet to just below them.
        const SCollSegment segment{{at.x, at.y + 1.0f, at.z, 1.0f}, {at.x, at.y - 2.0f, at.z, 1.0f}};
        SHitResult hit{};
        ASSERT_NE(CCollMgr::NearestSegment(kItemsRunLists, &segment, &hit), 0)
            << "no floor under (" << at.x << ", " << at.y << ", " << at.z << ")";
        EXPECT_NEAR(hit.point.y, 0.0f, 0.01f);
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, StoryStageItems, ::testing::Values(13, 78, 79));

// The mission's camera target lies on the wall of doors, where a held zoom
// stays: each leaf is a model the size of its collider (the items were
// empty, and the zoom showed one plain field).
TEST_F(StoryStageItems, TheSpecialMissionsDoorLeavesAreDrawn) {
    SceneRunner runner;
    ASSERT_NO_FATAL_FAILURE(StartPlay(runner, 71));
    for (int32_t door = 0; door < MISSION_DOOR_COUNT; ++door) {
        const MissionDoorPlace place = MissionDoorLayout(door);
        for (int32_t item : {place.itemA, place.itemB}) {
            HyObject* leaf = DataBank_GetObject(TMissionDoor::kBank, item);
            ASSERT_NE(leaf, nullptr) << "item " << item;
            ASSERT_NE(leaf->GetModel(), nullptr) << "item " << item;
            EXPECT_GT(leaf->GetModel()->GetRadius(), 19.0f) << "door " << door << ", item " << item;
            EXPECT_GT(leaf->GetNodeCount(), 1) << "a leaf with its panels, item " << item;
        }
    }
}

}  // namespace

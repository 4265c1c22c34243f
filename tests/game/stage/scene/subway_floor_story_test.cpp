// The subway's story scenes whose characters' list names its own floor item
// (scene 13: 334, 78: 330, 79: 332): a fighter's run probes that list for
// the platform under him; without the item he fell through it on every run
// between covers, and the camera, following him, stared at the platform.
#include <gtest/gtest.h>

#include <string>

#include "game/collision/stage/coll_mgr.h"
#include "game/fighter/zp/zp.h"
#include "tests/engine/game_frame_fixture.h"
#include "tests/support/scene_runner.h"

namespace {

constexpr int kSubwayReadyFrames = 1200;  // the set-up's loads under load
constexpr uint32_t kSubwayRunLists = 3;    // the lists a running fighter's ground probe reads

class SubwayFloorStory : public GameFrameTest, public ::testing::WithParamInterface<int32_t> {
protected:
    // The tests follow the game's state; no picture is read.
    SubwayFloorStory() { m_unshaded = true; }
};

TEST_P(SubwayFloorStory, TheRunsGroundProbeFindsThePlatformUnderEachFighter) {
    const int32_t scene = GetParam();
    SceneRunner runner;
    ASSERT_TRUE(runner.StartStory(scene));
    ASSERT_TRUE(runner.RunToReady(kSubwayReadyFrames));
    runner.StartStage();
    runner.Frames(2);
    for (int32_t slot = 0; slot < 2; ++slot) {
        SCOPED_TRACE("slot " + std::to_string(slot));
        const CZp* fighter = SceneRunner::Fighter(slot);
        ASSERT_NE(fighter, nullptr);
        QvVector4 at{};
        fighter->GetWorldPosition(&at);
        // As a step of a run: from just above the feet to just below them.
        const SCollSegment segment{{at.x, at.y + 1.0f, at.z, 1.0f}, {at.x, at.y - 2.0f, at.z, 1.0f}};
        SHitResult hit{};
        ASSERT_NE(CCollMgr::NearestSegment(kSubwayRunLists, &segment, &hit), 0)
            << "no floor under (" << at.x << ", " << at.y << ", " << at.z << ")";
        EXPECT_NEAR(hit.point.y, 0.0f, 0.01f);
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, SubwayFloorStory, ::testing::Values(13, 78, 79));

}  // namespace

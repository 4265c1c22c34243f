// The factory's line in story play: once the mission's play starts, the
// background carries each area's platform along the line, and the player
// (area 1) and the rival (area 2) ride their platforms with the cover they
// start at, as both players do in versus play.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/fighter/zp/zp.h"
#include "game/gimmick/base/gim_base.h"
#include "game/stage/bg_ctrl/bg_ctrl.h"
#include "tests/engine/game_frame_fixture.h"
#include "tests/support/scene_runner.h"

namespace {

constexpr int kReadyFrames = 1200;  // the set-up's loads under load
constexpr int kRideFrames = 240;    // about 220 units along the line at the start speed

class FactoryLineStory : public GameFrameTest, public ::testing::WithParamInterface<int32_t> {
protected:
    // The tests follow the game's state; no picture is read.
    FactoryLineStory() { m_unshaded = true; }
};

// The fighter of `slot` stands beside his start gimmick (its placement
// point carried by its area's platform), in the platform's frame.
void ExpectBesideStartGimmick(int32_t scene, int32_t slot) {
    SCOPED_TRACE("slot " + std::to_string(slot));
    const MissionCharaEntry* entry = SceneGetCharaEntryAny(slot == 0 ? 1 : 0, scene, slot == 0 ? 0 : slot - 1);
    CZp* fighter = SceneRunner::Fighter(slot);
    ASSERT_NE(entry, nullptr);
    ASSERT_NE(fighter, nullptr);
    EXPECT_EQ(fighter->GetFrameIndex(), fighter->GetAreaNo()) << "in his platform's frame";
    CGimBase* base = GimMgrFindInArea(fighter->GetAreaNo(), entry->startGimmick);
    ASSERT_NE(base, nullptr);
    const QvVector4 cover = *base->GetAreaPoint();
    QvVector4 at{};
    fighter->GetWorldPosition(&at);
    EXPECT_LT(std::fabs(at.x - cover.x) + std::fabs(at.z - cover.z), 40.0f)
        << "at " << at.x << ", " << at.z << ", his cover at " << cover.x << ", " << cover.z;
}

TEST_P(FactoryLineStory, ThePlayerAndTheRivalRideTheLineWithTheirCover) {
    const int32_t scene = GetParam();
    SceneRunner runner;
    ASSERT_TRUE(runner.StartStory(scene));
    ASSERT_TRUE(runner.RunToReady(kReadyFrames));
    runner.StartStage();
    // Play begins: the game main starts the background's line.
    TBGCtrl* background = TBGCtrl::GetInstance();
    ASSERT_NE(background, nullptr);
    ASSERT_EQ(SceneGetMission(scene)->flags & 0x80, 0) << "a mission that starts the line";
    background->StartSound();
    runner.Frames(kRideFrames);
    for (int32_t area = 1; area <= 2; ++area)
        EXPECT_LT(TBGCtrl::GetMatrix(area)->m[14], -150.0f) << "platform " << area << " carried along";
    ExpectBesideStartGimmick(scene, 0);
    ExpectBesideStartGimmick(scene, 1);
}

// The short line (scene 17) and the long one (scene 38).
INSTANTIATE_TEST_SUITE_P(Scenes, FactoryLineStory, ::testing::Values(17, 38));

}  // namespace

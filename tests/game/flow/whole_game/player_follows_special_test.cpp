// Every special mission of the six stories (mission flag bit 0: the
// "_ex" missions and the enemy crowd's) in process as the game main plays
// it, with the outside player's hand aiming at what the flow's target trace
// names and never pulling the trigger: within its first five seconds the
// mission shows what it wants shot (the trace names a target: a bomb in
// flight, a crowd member, a case, a part of the time bomb, a car, the
// rival), and when it ends its special record, which the final result page
// shows, counts only what the player did: nothing shot, no damage done, and
// where it measures the seconds lasted, the seconds the fight ran. A
// mission whose clear wants shots (every one but the factory's, won by
// lasting out its time) is not won without a shot: the Japan bomb missions
// (scenes 27 and 73) are lost to the first bomb that lands. Scene 73 had no
// thrower in the sample data: nothing to shoot for 20 s, then MISSION
// COMPLETE with 20 of 20. The fight's timer runs at most 12 s (past the
// latest first landing: a throw within 200 frames, a flight of at most 360).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "game/flow/game_timer/game_timer.h"
#include "game/flow/score/score.h"
#include "game/stage/scene/scene_table.h"
#include "tests/engine/game_frame_fixture.h"
#include "tests/game/flow/whole_game/gun_player.h"
#include "tests/game/flow/whole_game/traced_target.h"

namespace {

struct SpecialScene {
    int32_t scene;
    bool wantsShots;  // lost when no shot is fired
    bool crowd = false;  // the enemy crowd's: the hand steps on after 2 s with nothing in sight
};

constexpr int kShowsWithin = 300;        // frames: five seconds
constexpr float kClockSeconds = 12.0f;   // the fight's timer at most
constexpr int kSpecialJudgeFrames = 150;        // past the timer: the result's report
// Special kinds that count what was shot or damaged (crowd kills, time bomb
// cuts, case targets, the car's and the rival's damage); 1 and 6 measure the
// seconds lasted.
bool CountsShots(int32_t kind) { return kind != 1 && kind != 6; }

class PlayerFollows : public GameFrameTest, public testing::WithParamInterface<SpecialScene> {
protected:
    PlayerFollows() { m_unshaded = true; }
};

TEST_P(PlayerFollows, ASpecialMissionShowsWhatItWantsAndItsPageCountsOnlyWhatThePlayerDid) {
    const SpecialScene& m = GetParam();
    ASSERT_NE(SceneGetFlags(m.scene) & 1, 0) << "scene " << m.scene << " is no special mission";
    PlayedScene::LeaveAFarTargetPoint();
    PlayedScene scene;
    ASSERT_TRUE(scene.Start(m.scene));
    CZp* player = SceneRunner::Fighter(0);
    ASSERT_NE(player, nullptr);
    ScoreResetStory();
    ScoreBeginMission();
    ScoreBeginStage(0);
    GunPlayer gun(GunPlayer::Third::Middle, false,
                  m.crowd ? GunPlayer::kOutsideCrowdStepAfter : GunPlayer::kOutsideStepAfter);
    gun.Begin();
    PlayedScene::ActivateFighters();
    const float seconds = std::min(kClockSeconds, float(SceneGetTimeLimit(m.scene) / 60));
    scene.StartTheClock(m.scene, seconds);
    const int32_t bullets = player->GetBullets(), shotsBefore = player->GetShotCount();
    const int limit = int(seconds * 60.0f) + kSpecialJudgeFrames;
    int firstTraced = -1, n = 1;
    for (; n < limit && SceneGetResult() == SCENE_RESULT_RUNNING; ++n) {
        scene.Frame();
        const TracedTarget t = TraceTargetNow();
        if (firstTraced < 0 && t.x >= 0) firstTraced = n;
        gun.Next(n, player, t);
    }
    EXPECT_GE(firstTraced, 0) << "nothing to shoot in " << n << " frames";
    EXPECT_LT(firstTraced, kShowsWithin) << "the first target traced at frame " << firstTraced;
    ASSERT_NE(SceneGetResult(), SCENE_RESULT_RUNNING) << "undecided after " << n << " frames";
    ASSERT_EQ(player->GetBullets(), bullets) << "a shot was fired";
    ASSERT_EQ(player->GetShotCount(), shotsBefore);

    ScoreComputeStage(1);
    const SMissionTotal page = ScoreGetTotalRecord();
    const bool won = SceneGetResult() == SCENE_RESULT_CLEARED;
    std::printf("special: scene %d first target at frame %d; %s at frame %d (condition %d); kind %d: %d of %d\n",
                m.scene, firstTraced, won ? "won" : "lost", n,
                won ? SceneGetClearCondition() : SceneGetFailCondition(), page.kind, page.measured, page.reference);
    EXPECT_EQ(page.scene, m.scene);
    ASSERT_GE(page.kind, 0) << "mission kind " << SceneGetKindAny(m.scene) << " has no special record";
    if (m.wantsShots) {
        EXPECT_FALSE(won) << "won without a shot (clear condition " << SceneGetClearCondition() << ") after "
                          << n << " frames";
        EXPECT_EQ(page.bonus, 0) << "a clear bonus without a shot";
    }
    if (CountsShots(page.kind)) {
        EXPECT_EQ(page.measured, 0) << "counted without a shot (special kind " << page.kind << ")";
        EXPECT_EQ(page.points, 0);
    } else {
        // The seconds lasted: those the fight's timer ran, less than the
        // reference where a landed bomb ended it.
        EXPECT_EQ(page.measured, int32_t(double(GameTimerGetElapsed()) / 60.0));
        if (m.wantsShots) {
            EXPECT_LT(page.measured, page.reference) << "lasted out without a shot";
        }
    }
}

// With the mission's whole time on the fight's timer, as the game main starts
// it: what the mission wants shot shows within five seconds. (The ship's case
// throwers throw at marks of the remaining time, 20 s and less: with 33 s on
// the clock the first case flew 13 s in, and the deck showed nothing to
// shoot until then.)
TEST_P(PlayerFollows, ASpecialMissionShowsItsFirstTargetWithinFiveSecondsOfItsWholeTime) {
    const SpecialScene& m = GetParam();
    PlayedScene::LeaveAFarTargetPoint();
    PlayedScene scene;
    ASSERT_TRUE(scene.Start(m.scene));
    CZp* player = SceneRunner::Fighter(0);
    ASSERT_NE(player, nullptr);
    GunPlayer gun(GunPlayer::Third::Middle, false,
                  m.crowd ? GunPlayer::kOutsideCrowdStepAfter : GunPlayer::kOutsideStepAfter);
    gun.Begin();
    PlayedScene::ActivateFighters();
    scene.StartTheClock(m.scene);
    ASSERT_FLOAT_EQ(GameTimerGetLimit(), float(SceneGetTimeLimit(m.scene) / 60 * 60));
    int n = 1;
    TracedTarget t;
    for (; n <= kShowsWithin && SceneGetResult() == SCENE_RESULT_RUNNING; ++n) {
        scene.Frame();
        t = TraceTargetNow();
        if (t.x >= 0) break;
        gun.Next(n, player, t);
    }
    EXPECT_GE(t.x, 0) << "nothing to shoot in the first " << n - 1 << " frames of "
                      << SceneGetTimeLimit(m.scene) << " (result " << SceneGetResult() << ")";
    std::printf("special: scene %d, %d s on the clock: first target at frame %d\n", m.scene,
                SceneGetTimeLimit(m.scene) / 60, t.x >= 0 ? n : -1);
}

// The special missions by story (rows 0 to 5), one process each.
std::string SceneName(const testing::TestParamInfo<SpecialScene>& info) {
    return "Scene" + std::to_string(info.param.scene);
}
INSTANTIATE_TEST_SUITE_P(Story1, PlayerFollows,
                         testing::Values(SpecialScene{6, true}, SpecialScene{10, true}, SpecialScene{16, true, true}),
                         SceneName);
INSTANTIATE_TEST_SUITE_P(Story2, PlayerFollows,
                         testing::Values(SpecialScene{27, true}, SpecialScene{37, true, true}, SpecialScene{39, false}),
                         SceneName);
INSTANTIATE_TEST_SUITE_P(Story3, PlayerFollows,
                         testing::Values(SpecialScene{56, true}, SpecialScene{59, true, true}, SpecialScene{61, false}),
                         SceneName);
INSTANTIATE_TEST_SUITE_P(Story4, PlayerFollows,
                         testing::Values(SpecialScene{73, true}, SpecialScene{79, true}, SpecialScene{82, true, true}),
                         SceneName);
INSTANTIATE_TEST_SUITE_P(Story5, PlayerFollows,
                         testing::Values(SpecialScene{94, true}, SpecialScene{98, true}, SpecialScene{104, true, true}),
                         SceneName);
INSTANTIATE_TEST_SUITE_P(Story6, PlayerFollows,
                         testing::Values(SpecialScene{118, true}, SpecialScene{123, true},
                                         SpecialScene{126, true, true}),
                         SceneName);

}  // namespace

// Story missions in process, player 0's camera directed by the game main as
// in play, played through player 0's gun as a player plays them: the gun on
// the screen (the fighter steps out of his cover), the trigger pulled ten
// times a second at the pixel the flow's target trace names, off the screen
// to reload when the gun is empty, and in the enemy crowd's mission, whose
// members come from every part of the warehouse, a pedal tapped to move to
// the next cover when nothing has shown for a second (back the other way
// once a tap no longer moves him); the gun's own rules fire the shots.
// Each mission is won that way within its time limit and nothing fails it:
// on the ship (scene 114) the rival falls (nothing on the deck stops the
// shots), at the hostage group (scene 120) the seven figures fall and the
// character whose death fails the mission is never traced, the rival's car
// of the drive mission (scene 123) drives in before the player's row and
// blows up, the enemy crowd (scene 126) falls to its kill count, and the
// three bosses (scenes 129, 130 and the final one, 131) go down; a shot
// through the pixel where the final boss's body is drawn (his waist node
// under his world matrix) strikes him. The fourth character's duel behind
// the low rail (scene 83) is won with two pulls a second, a player's steady
// hand: his rival goes down to a few hits like every story rival.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

#include "engine/maths/project_to_screen.h"
#include "game/chara/life_bullet/life_bullet.h"
#include "game/fighter/types/zp_skeleton.h"
#include "game/flow/rank/rank.h"
#include "game/gimmick/bomber/bomber_bomb.h"
#include "game/gimmick/enemys/gim_enemys.h"
#include "game/gimmick/hostage/gim_hostage.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "game/stage/camera/camera_access.h"
#include "game/stage/scene/scene_table.h"
#include "graphics/objects/object/hy_object.h"
#include "tests/engine/game_frame_fixture.h"
#include "tests/support/gl_graphics.h"
#include "tests/game/flow/whole_game/gun_player.h"
#include "tests/game/flow/whole_game/traced_target.h"
#include "tests/game/flow/whole_game/unshaded_frames.h"

namespace {

struct GunMission {
    int32_t scene;
    const char* won;      // what winning is
    bool (*done)();       // won
    bool pedals = false;  // the player moves along his covers to find targets
    int pullEvery = GunPlayer::kTriggerEvery;  // frames from one pull of the trigger to the next
};

// The story's difficulty rank in force, as the mode select starts it for a
// story (the rivals' lives are those of their rank); after it, as before
// the first start: no level, not adjusting.
struct StoryRank {
    StoryRank() { RankStartStory(); }
    ~StoryRank() {
        RankStartVersus();
        RankSetLevel(-1);
    }
    StoryRank(const StoryRank&) = delete;
    StoryRank& operator=(const StoryRank&) = delete;
};

class WholeGameWithTheGun : public GameFrameTest, public testing::WithParamInterface<GunMission> {
private:
    UnshadedFrames m_unshaded;
    StoryRank m_rank;
};

TEST_P(WholeGameWithTheGun, APlayerWinsTheMissionInTime) {
    const GunMission& m = GetParam();
    PlayedScene scene;
    ASSERT_TRUE(scene.Start(m.scene));
    CZp* player = SceneRunner::Fighter(0);
    ASSERT_NE(player, nullptr);
    const int limit = int(SceneGetMission(m.scene)->timeLimit);
    GunPlayer gun(m.pedals, m.pullEvery);  // the test's gun stands in for the board's
    gun.Begin();
    PlayedScene::ActivateFighters();
    scene.Frame();  // the lives in force are exchanged in the frame
    ASSERT_FALSE(m.done()) << m.won << " before a shot";
    const int32_t struckBefore = player->GetShotCount(), targetsBefore = player->GetShotHits();
    int n = 1, shots = 0;
    for (; n < limit && !m.done() && SceneGetFailCondition() == 0; ++n) {
        const int32_t bullets = player->GetBullets();
        scene.Frame();
        shots += player->GetBullets() < bullets ? 1 : 0;
        gun.Next(n, player, TraceTargetNow());
    }
    const int32_t struck = player->GetShotCount() - struckBefore;
    EXPECT_TRUE(m.done()) << m.won << " within " << limit << " frames: " << shots << " shots, " << struck
                          << " struck something, " << player->GetShotHits() - targetsBefore
                          << " a target; rival's life " << LifeBullet::GetLife(1) << "; " << gun.taps
                          << " pedal taps (" << gun.turns << " turns)";
    // The aim is a frame old when the shot goes: a target may just move off it.
    EXPECT_GE(struck * 10, shots * 9) << "the shots at traced pixels strike";
    EXPECT_EQ(SceneGetFailCondition(), 0) << "failed at frame " << n;
}

// The special missions of a story (character 1's: the bomb thrower's,
// scene 27; the enemy crowd's, 37; the factory line's, 39), played with the
// gun as above, the fight's timer running and the game main's story checks
// judging: the flow's target trace names targets in the view (a bomb in
// flight, a crowd member, the rival), the shots at them strike, and the
// mission is cleared (the time lasted out with no bomb landed, or the
// crowd's kill count) before its limit runs far out. On the factory line
// the player steps to his next cover with a pedal: he walks on the floor
// (never falls through it, where his view was black) and finds his target
// again. The bomb thrower's mission is drawn shaded: where a bomb is traced,
// its glowing orange shows on the picture (a bomb lit by its pass alone was
// near black against the dark walls, seen from below).
struct SpecialMission {
    int32_t scene;
    bool pedals;
    int32_t clearedBy;   // the clear condition
    int stepAt = -1;     // the frame of a pedal step, or -1
    bool looks = false;  // drawn shaded: the bombs' pixels read where they are traced
};

class PlayerNeverWaitsOnSpecialMissions : public GameFrameTest, public testing::WithParamInterface<SpecialMission> {
public:
    PlayerNeverWaitsOnSpecialMissions() {
        if (!GetParam().looks) m_unshaded.emplace();
    }

private:
    std::optional<UnshadedFrames> m_unshaded;
};

// Whether a bomb in flight lies within a few pixels of the window point in
// player 0's view: the trace names it there.
bool ABombIsAt(int32_t x, int32_t y) {
    for (int32_t i = 0; i < GimMgrGetCount(); ++i) {
        const CGimBase* gimmick = GimMgrGetAt(i);
        for (MlTask* child = gimmick != nullptr ? gimmick->GetFirstChild() : nullptr; child != nullptr;
             child = child->GetNext()) {
            const auto* bomb = dynamic_cast<const TBomberBomb*>(child);
            if (bomb == nullptr || bomb->IsKilled()) continue;
            QvVector4 at = bomb->GetBombPos();
            at.w = 1.0f;
            int32_t bx = -1, by = -1;
            if (ProjectToScreen(&bx, &by, GetPlayerCamera(0), &at) != 0 && std::abs(bx - x) <= 2 &&
                std::abs(by - y) <= 2)
                return true;
        }
    }
    return false;
}

// Whether the bomb's glowing orange shows in the picture about the window
// point (rows of the back buffer from the bottom).
bool OrangeAbout(int32_t x, int32_t y, int32_t height) {
    for (int32_t dy = -2; dy <= 2; ++dy) {
        for (int32_t dx = -2; dx <= 2; ++dx) {
            const uint32_t p = GlGraphics::Pixel(x + dx, height - 1 - (y + dy));
            const int32_t r = int32_t(p >> 24), b = int32_t((p >> 8) & 0xFF);
            if (r > 150 && r > b + 80) return true;
        }
    }
    return false;
}

constexpr int32_t kTimeRanOut = 14;
constexpr int kJudgeFrames = 120;  // past the limit: the result's report
constexpr float kBelowTheFloor = -5.0f;

TEST_P(PlayerNeverWaitsOnSpecialMissions, TheirTargetsShowAndTheGunClearsThem) {
    const SpecialMission& m = GetParam();
    PlayedScene scene;
    ASSERT_TRUE(scene.Start(m.scene));
    CZp* player = SceneRunner::Fighter(0);
    ASSERT_NE(player, nullptr);
    const int limit = int(SceneGetMission(m.scene)->timeLimit) + kJudgeFrames;
    GunPlayer gun(m.pedals);
    gun.Begin();
    PlayedScene::ActivateFighters();
    scene.StartTheClock(m.scene);
    const int32_t struckBefore = player->GetShotCount();
    int n = 1, shots = 0, traced = 0, tracedAfterStep = 0;
    float lowest = 0.0f;
    int bombsTraced = 0, bombsSeen = 0;
    for (; n < limit && SceneGetResult() == SCENE_RESULT_RUNNING; ++n) {
        const int32_t bullets = player->GetBullets();
        TracedTarget t;
        if (m.looks) {
            // The trace of the frame drawn, read on its picture.
            scene.Frame([&] {
                t = TraceTargetNow();
                if (t.x < 0 || !ABombIsAt(t.x, t.y)) return;
                ++bombsTraced;
                bombsSeen += OrangeAbout(t.x, t.y, kH) ? 1 : 0;
            });
        } else {
            scene.Frame();
            t = TraceTargetNow();
        }
        shots += player->GetBullets() < bullets ? 1 : 0;
        traced += t.x >= 0 ? 1 : 0;
        tracedAfterStep += m.stepAt >= 0 && n > m.stepAt && t.x >= 0 ? 1 : 0;
        QvVector4 at{};
        player->GetWorldPosition(&at);
        lowest = std::min(lowest, at.y);
        gun.Next(n, player, t, n == m.stepAt);
    }
    EXPECT_GT(lowest, kBelowTheFloor) << "the player's fighter fell through the floor";
    if (m.stepAt >= 0) {
        EXPECT_GT(tracedAfterStep, 0) << "no target after the pedal step";
    }
    if (m.looks) {
        EXPECT_GT(bombsTraced, 0) << "no bomb traced";
        EXPECT_GE(bombsSeen * 10, bombsTraced * 9) << "the bombs show where they are traced: " << bombsSeen << " of "
                                                   << bombsTraced << " frames";
    }
    const int32_t struck = player->GetShotCount() - struckBefore;
    EXPECT_GT(traced, 0) << "no target in the view";
    EXPECT_GT(shots, 0);
    EXPECT_GE(struck * 10, shots * 9) << "the shots at traced pixels strike: " << struck << " of " << shots;
    EXPECT_EQ(SceneGetFailCondition(), 0) << "failed at frame " << n;
    EXPECT_EQ(SceneGetResult(), SCENE_RESULT_CLEARED) << "after " << n << " frames, " << traced << " traced";
    EXPECT_EQ(SceneGetClearCondition(), m.clearedBy);
}

INSTANTIATE_TEST_SUITE_P(, PlayerNeverWaitsOnSpecialMissions,
                         testing::Values(SpecialMission{27, false, kTimeRanOut, -1, true},
                                         SpecialMission{37, true, CGimEnemys::kKillCondition},
                                         SpecialMission{39, false, kTimeRanOut, 300}),
                         [](const testing::TestParamInfo<SpecialMission>& info) {
                             return "Scene" + std::to_string(info.param.scene);
                         });

class FinalBoss : public GameFrameTest {
private:
    UnshadedFrames m_unshaded;
};

TEST_F(FinalBoss, AShotThroughHisDrawnWaistStrikesHim) {
    PlayedScene scene;
    ASSERT_TRUE(scene.Start(131));
    CZp* player = SceneRunner::Fighter(0);
    CZp* boss = SceneRunner::Fighter(1);
    ASSERT_NE(player, nullptr);
    ASSERT_NE(boss, nullptr);
    int aimed = 0, struck = 0;
    for (int n = 0; n < 120; ++n) {
        scene.Frame();
        const HyObject* body = boss->GetMotionPlayer()->GetModel();
        ASSERT_NE(body, nullptr) << "the boss has a body model";
        const HyNodeMatrices* nodes = body->GetOwnNodeMatrices();
        ASSERT_TRUE(nodes != nullptr && nodes->nodeCount > ZpSkeleton::kWaist);
        QvMatrix world, waist;
        boss->GetWorldMatrix(&world);
        qvMtxMultiply(&waist, &world, &nodes->matrices[ZpSkeleton::kWaist]);
        const QvVector4 at = {waist.m[12], waist.m[13], waist.m[14], 1.0f};
        int32_t x = -1, y = -1;
        if (n % 10 != 0 || ProjectToScreen(&x, &y, GetPlayerCamera(0), &at) == 0) continue;
        ++aimed;
        CHitCollider* hit = ShotStrikes(player, x, y);
        if (hit != nullptr && hit->GetOwner() == boss->GetHandle()) ++struck;
        else ADD_FAILURE() << "frame " << n << ": the shot at his waist (" << x << ", " << y << ") struck "
                           << (hit != nullptr ? "something else" : "nothing");
    }
    EXPECT_GT(aimed, 0) << "his waist never on the window";
    EXPECT_EQ(struck, aimed);
}

INSTANTIATE_TEST_SUITE_P(
    , WholeGameWithTheGun,
    testing::Values(GunMission{83, "the rival behind the rail down", [] { return LifeBullet::GetLife(1) < 1; }, false,
                               GunPlayer::kHumanPullEvery},
                    GunMission{114, "the ship's rival down", [] { return LifeBullet::GetLife(1) < 1; }},
                    GunMission{120, "the hostage figures down",
                               [] { return SceneGetClearCondition() == CGimHostage::kClearCondition; }},
                    GunMission{123, "the driven car blown up", [] { return SceneGetClearCondition() == 6; }},
                    GunMission{126, "the crowd's kill count reached",
                               [] { return SceneGetClearCondition() == CGimEnemys::kKillCondition; }, true},
                    GunMission{129, "the first boss down", [] { return LifeBullet::GetLife(1) < 1; }},
                    GunMission{130, "the second boss down", [] { return LifeBullet::GetLife(1) < 1; }},
                    GunMission{131, "the final boss down", [] { return LifeBullet::GetLife(1) < 1; }}),
    [](const testing::TestParamInfo<GunMission>& info) { return "Scene" + std::to_string(info.param.scene); });

}  // namespace

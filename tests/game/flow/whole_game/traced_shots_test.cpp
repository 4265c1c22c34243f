// Story missions in process, player 0's camera directed by the game main as
// in play, played through player 0's gun as the whole-story script plays it:
// the gun on the screen (the fighter steps out of his cover), the trigger
// pulled ten times a second at the pixel the flow's target trace names, and
// off the screen to reload when the gun is empty; the gun's own rules fire
// the shots. (Only the drive mission is still shot straight from the
// fighter every other frame: stepped out, his view never shows the car.)
// Each mission is won that way within its time limit and nothing
// fails it: on the ship (scene 114) the rival falls (nothing on the deck
// stops the shots), at the hostage group (scene 120) the seven figures fall
// and the character whose death fails the mission is never traced, the
// rival's car of the drive mission (scene 123) blows up, the enemy crowd
// (scene 126) falls to its kill count; the final boss (scene 131) is
// downed, and a shot through the pixel where his body is drawn (his waist
// node under his world matrix) strikes him.
#include <gtest/gtest.h>

#include <string>

#include "engine/maths/project_to_screen.h"
#include "framework/app/screen_mode.h"
#include "game/chara/player_sync/player_sync.h"
#include "game/chara/life_bullet/life_bullet.h"
#include "game/fighter/types/zp_skeleton.h"
#include "game/gimmick/enemys/gim_enemys.h"
#include "game/gimmick/hostage/gim_hostage.h"
#include "game/stage/camera/camera_access.h"
#include "game/stage/scene/scene_table.h"
#include "graphics/objects/object/hy_object.h"
#include "tests/engine/game_frame_fixture.h"
#include "tests/game/flow/whole_game/traced_target.h"
#include "tests/game/flow/whole_game/unshaded_frames.h"

namespace {

struct TracedMission {
    int32_t scene;
    const char* won;             // what winning is
    bool (*done)();              // won
    bool throughGun = true;      // false: shots straight from the fighter, who stays where play put him
};

class TracedShots : public GameFrameTest, public testing::WithParamInterface<TracedMission> {
protected:
    static constexpr int kReloadFrames = 11;  // the gun off the screen to reload
    static constexpr int kTriggerEvery = 6;   // frames from one pull to the next (ten a second)
    static constexpr int kDirectEvery = 2;    // frames from one straight shot to the next

    void TearDown() override {
        PlayerSync::SetSampling(0, 1);
        GameFrameTest::TearDown();
    }

private:
    UnshadedFrames m_unshaded;
};

TEST_P(TracedShots, ShotsAtTheTracedPixelWinTheMissionInTime) {
    const TracedMission& m = GetParam();
    PlayedScene scene;
    ASSERT_TRUE(scene.Start(m.scene));
    CZp* player = SceneRunner::Fighter(0);
    ASSERT_NE(player, nullptr);
    const int limit = int(SceneGetMission(m.scene)->timeLimit);
    PlayerSync::SetSampling(0, 0);  // the test's gun stands in for the board's
    if (m.throughGun) PlayedScene::ActivateFighters();
    int32_t width = 640, height = 480;
    ScreenModeGetSize(&width, &height);
    InputFrame gun{};
    gun.onScreen = 1;
    gun.x = int16_t(width / 2);
    gun.y = int16_t(height / 2);
    PlayerSync::WriteInput(&gun, 0);
    scene.Frame();  // the lives in force are exchanged in the frame
    ASSERT_FALSE(m.done()) << m.won << " before a shot";
    const int32_t struckBefore = player->GetShotCount();
    int n = 1, shots = 0, offScreen = 0;
    for (; n < limit && !m.done() && SceneGetFailCondition() == 0; ++n) {
        const int32_t bullets = player->GetBullets();
        scene.Frame();
        shots += player->GetBullets() < bullets ? 1 : 0;
        const TracedTarget t = TraceTargetNow();
        if (!m.throughGun) {
            if (t.x < 0 || n % kDirectEvery != 0) continue;
            ++shots;
            player->Shoot(float(t.x), float(t.y), 0);
            continue;
        }
        // The next frame's gun: off the screen for a while when empty (the
        // fighter hides and reloads), else on it, at the traced pixel with
        // the trigger pulled every kTriggerEvery frames while a target shows.
        gun.triggerPressed = gun.triggerHeld = 0;
        if (offScreen > 0) {
            gun.onScreen = --offScreen == 0 ? 1 : 0;
        } else if (t.bullets == 0) {
            gun.onScreen = 0;
            offScreen = kReloadFrames;
        } else if (t.x >= 0) {
            gun.x = int16_t(t.x);
            gun.y = int16_t(t.y);
            gun.triggerPressed = gun.triggerHeld = n % kTriggerEvery == 0 ? 1 : 0;
        }
        PlayerSync::WriteInput(&gun, 0);
    }
    const int32_t struck = player->GetShotCount() - struckBefore;
    EXPECT_TRUE(m.done()) << m.won << " within " << limit << " frames: " << shots << " shots, " << struck
                          << " struck something";
    // The aim is a frame old when the shot goes: a target may just move off it.
    EXPECT_GE(struck * 10, shots * 9) << "the shots at traced pixels strike";
    EXPECT_EQ(SceneGetFailCondition(), 0) << "failed at frame " << n;
}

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
    Missions, TracedShots,
    testing::Values(TracedMission{114, "the ship's rival down", [] { return LifeBullet::GetLife(1) < 1; }},
                    TracedMission{120, "the hostage figures down",
                                  [] { return SceneGetClearCondition() == CGimHostage::kClearCondition; }},
                    TracedMission{123, "the driven car blown up", [] { return SceneGetClearCondition() == 6; }, false},
                    TracedMission{126, "the crowd's kill count reached",
                                  [] { return SceneGetClearCondition() == CGimEnemys::kKillCondition; }},
                    TracedMission{131, "the boss down", [] { return LifeBullet::GetLife(1) < 1; }}),
    [](const testing::TestParamInfo<TracedMission>& info) { return "Scene" + std::to_string(info.param.scene); });

}  // namespace

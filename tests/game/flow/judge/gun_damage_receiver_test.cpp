// The gun damage receiver: a gun hit with a body part asks the player's
// camera for the shake (state 5 with damage x 10 and the body part); one
// without prints its error line; other record kinds do nothing. It enters
// and leaves the slot's character's listener table.
#include "game/fighter/zp/zp_damage.h"
#include "game/flow/judge/gun_damage_receiver.h"
#include "game/stage/camera/camera_access.h"
#include "game/stage/camera/camera_task.h"
#include "tests/game/flow/judge/judge_fixture.h"
#include "tests/support/debug_capture.h"
#include "tests/support/player_camera_scope.h"

namespace {

using GunDamageTest = JudgeTest;

TEST_F(GunDamageTest, AGunHitOnABodyPartShakesTheCamera) {
    ResultChara* chara = MakeChara(0, 1);
    PlayerCameraScope cameras;
    CGunDamageReceiver receiver(0);
    EXPECT_NE(receiver.GetTable(), nullptr) << "entered in the character's table";
    TCamera* camera = GetCameraTask(0);
    ASSERT_NE(camera, nullptr);
    CZpDamageResult damage{};
    damage.hitType = 1;
    damage.zone = 3;
    damage.frameDamage = 7;
    receiver.OnHitPart(chara, &damage);
    EXPECT_EQ(camera->IsOverlayRequested(), 1);
    EXPECT_EQ(camera->GetRequestKind(), CGunDamageReceiver::kShakeState);
    EXPECT_EQ(camera->GetRequestA(), 70);
    EXPECT_EQ(camera->GetRequestB(), 3);
}

TEST_F(GunDamageTest, RecordKindsOtherThanGunHitsDoNothing) {
    ResultChara* chara = MakeChara(0, 1);
    PlayerCameraScope cameras;
    CGunDamageReceiver receiver(0);
    DebugCapture capture(3);
    for (int32_t kind : {0, 3, 4}) {
        CZpDamageResult damage{};
        damage.hitType = kind;
        damage.zone = 0;
        receiver.OnHitPart(chara, &damage);
    }
    EXPECT_EQ(GetCameraTask(0)->IsOverlayRequested(), 0);
    EXPECT_TRUE(capture.Text().empty()) << capture.Text();
}

TEST_F(GunDamageTest, AGunHitWithoutABodyPartPrintsTheErrorLine) {
    ResultChara* chara = MakeChara(1, 1);
    CGunDamageReceiver receiver(1);
    DebugCapture capture(3);
    CZpDamageResult damage{};
    damage.hitType = 2;
    damage.zone = 0;
    damage.frameDamage = 5;
    receiver.OnHitPart(chara, &damage);
    EXPECT_TRUE(capture.Contains("(1)GUN DAMAGE ERROR:ZpBodyPart_Null")) << capture.Text();
}

TEST_F(GunDamageTest, WithoutTheCharacterItIsInNoTable) {
    CGunDamageReceiver receiver(2);
    EXPECT_EQ(receiver.GetTable(), nullptr);
    EXPECT_EQ(receiver.GetSlot(), 2);
}

}  // namespace

// From the gun to the reaction, headless: a character on the cabinet's link
// controller reads scripted gun frames from the synchronisation block; its
// screen point is picked through a placed camera at another character's hit
// shapes, which record the shots; that character's frames turn them into a
// flinch, a damage request when its stagger fills and a lose request when
// its life runs out, with the life store and the stage counters following.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "framework/app/screen_mode.h"
#include "game/collision/hit_mgr/hit_mgr.h"
#include "graphics/objects/camera/hy_camera.h"
#include "graphics/objects/screen/hy_screen.h"
#include "tests/game/fighter/damage/rival_shapes.h"
#include "tests/game/fighter/damage/zp_damage_fixture.h"

namespace {

using namespace DamageFixture;
using namespace ZpAction;

class DamageFlow : public DamageTest {
protected:
    void SetUp() override {
        DamageTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        CHitMgr::Destroy();
        ScreenModeInit(0, nullptr, 1, 640);
        m_shooter = MakeAt(0, 0, 12, 0, 0);  // the cabinet's own gun
        m_shooter->SetActive(1);
        m_target = MakeAt(1, 1);
        m_target->DropOwnShapes();
        // The target's body: part 1 is a sphere 3 to its right.
        m_shapes = std::make_unique<RivalShapes>(m_target);
        const QvVector eye{0, 0, 30.0f}, target{0, 0, 0};
        m_camera.SetPosition(&eye);
        m_camera.SetTarget(&target);
        m_screen.SetViewport(0, 0, 640, 480);
        m_screen.SetCenter(320, 240);
        const QvVector part{3.0f, 0, 0};
        ASSERT_EQ(m_camera.ProjectPoint(&part, &m_aimX, &m_aimY, &m_screen), 1);
    }
    void TearDown() override {
        m_shapes.reset();
        CHitMgr::Destroy();
        DamageTest::TearDown();
    }
    void PlaceShapes() { m_shapes->Place(); }
    // One frame: the block's exchange, the scripted gun frame in slot 0, the
    // shooter's Prepare reads it; each shot picks the shooter's screen point
    // and hands the hit to what it found; then Main and Finish.
    void Frame(int shots, float strength) {
        PlayerSync::Exchange();
        InputFrame gun{};
        gun.x = static_cast<int16_t>(m_aimX);
        gun.y = static_cast<int16_t>(m_aimY);
        gun.onScreen = 1;
        gun.triggerPressed = gun.triggerHeld = shots > 0 ? 1 : 0;
        PlayerSync::WriteInput(&gun, 0);
        m_system->RunPrepare();
        const InputFrame& read = m_shooter->GetInput();
        ASSERT_EQ(read.triggerPressed, shots > 0 ? 1 : 0);
        for (int i = 0; i < shots; ++i) {
            SHitQuery query{};
            query.ownerId = m_shooter->GetHandle();
            query.kind = 1;
            std::memcpy(&query.value, &strength, sizeof strength);
            SHitResult result{};
            CHitCollider* hit = nullptr;
            ASSERT_EQ(CHitMgr::PickScreen(read.x, read.y, &m_screen, &m_camera, &query, &result, &hit), 1);
            ASSERT_EQ(CHitMgr::Broadcast(hit, &query, &result), 1);
        }
        m_system->RunMain();
        PlaceShapes();
        m_system->RunFinish();
    }

    DamageZp* m_shooter = nullptr;
    DamageZp* m_target = nullptr;
    std::unique_ptr<RivalShapes> m_shapes;
    HyCamera m_camera;
    HyScreen m_screen;
    float m_aimX = 0, m_aimY = 0;
};

TEST_F(DamageFlow, ShotsFlinchThenStaggerThenKill) {
    SetLife(1, 30);
    Frame(0, 0.0f);
    EXPECT_EQ(LifeBullet::GetSentLife(1), 30);

    // One shot: a flinch on track 6; the character stays in BaseWait.
    Frame(1, 2.0f);
    EXPECT_EQ(LifeBullet::GetSentLife(1), 28);
    EXPECT_EQ(m_target->GetDamageArray()->hitType, 0) << "cleared by Finish";
    EXPECT_EQ(m_target->GetHitInfo()->hitType, 0) << "a flinch keeps no last reaction";
    EXPECT_FLOAT_EQ(m_target->GetFlinchTimer(), 10.0f);
    EXPECT_EQ(m_target->GetActionState(), BaseWait);
    EXPECT_EQ(m_target->Requested(), 0);
    EXPECT_EQ(ScoreGetCount(1), 1) << "side 1's longest combo";
    Frame(0, 0.0f);
    EXPECT_GT(m_target->GetFlinchWeight(), 0.0f);

    // Five shots in a frame fill the stagger gauge: request 14 from BaseWait.
    Frame(5, 2.0f);
    EXPECT_EQ(LifeBullet::GetSentLife(1), 18);
    EXPECT_EQ(m_target->GetActionState(), MoveDamage);
    EXPECT_EQ(m_target->GetHitInfo()->reaction, 4);
    EXPECT_EQ(m_target->GetHitInfo()->part, 1);
    EXPECT_EQ(m_target->GetHitInfo()->attackerHandle, m_shooter->GetHandle());
    EXPECT_EQ(m_target->GetStagger(), 0.0f) << "emptied by reaction 4";
    EXPECT_EQ(ScoreGetCount(1), 6);

    // The life runs out: request 47.
    Frame(1, 20.0f);
    EXPECT_EQ(LifeBullet::GetSentLife(1), 0);
    EXPECT_EQ(m_target->GetActionState(), LoseNormal);
    EXPECT_EQ(m_target->GetLosePending(), 0);
}

}  // namespace

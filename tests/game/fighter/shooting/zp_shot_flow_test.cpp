// From the trigger to the rival's loss, headless: player 1's character in
// BaseAttack reads scripted gun frames from the synchronisation block and
// fires by itself through camera slot 0; each shot is picked at the rival's
// hit shapes, which record it; the rival's frames take its life to 0 and
// request 47. Its own shot and hit counts follow the script; request 56 then
// refills the emptied magazine at the end of ReloadStart.
#include <gtest/gtest.h>

#include <memory>

#include "framework/app/screen_mode.h"
#include "game/collision/hit_mgr/hit_mgr.h"
#include "game/stage/camera/camera_access.h"
#include "graphics/objects/camera/hy_camera.h"
#include "graphics/objects/screen/hy_screen.h"
#include "tests/game/fighter/damage/rival_shapes.h"
#include "tests/game/fighter/damage/zp_damage_fixture.h"
#include "tests/support/player_camera_scope.h"

namespace {

using namespace DamageFixture;
using namespace ZpAction;

// Its reload motion from the test bank (10 frames).
class ShooterZp : public DamageZp {
public:
    using DamageZp::DamageZp;
    ZpReloadRecord reload{2.0f, {1, MotionFixture::kBodyBank, MotionFixture::kStand}, 0, nullptr};
    const ZpReloadRecord* GetReloadMotionAlt() const override { return &reload; }
};

class ShotFlow : public DamageTest {
protected:
    void SetUp() override {
        DamageTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        CHitMgr::Destroy();
        ScreenModeInit(0, nullptr, 1, 640);
        m_cameras = std::make_unique<PlayerCameraScope>();
        // The cabinet's own gun (controller type 0), slot 0, side 0.
        m_shooter = new ShooterZp(m_root, {0, 0, 0, 0, 1, 0, 0}, MotionFixture::BodySetup(), &kDamageTypeTable);
        m_shooter->OnCreate();
        m_shooter->Reset(Start(12));
        m_shooter->SetActive(1);
        m_shooter->Enter(BaseAttack);
        m_rival = MakeAt(1, 1);
        m_rival->DropOwnShapes();
        m_shapes = std::make_unique<RivalShapes>(m_rival);
        HyCamera* camera = GetPlayerCamera(0);
        HyScreen* screen = GetPlayerCameraView(0);
        ASSERT_NE(camera, nullptr);
        ASSERT_NE(screen, nullptr);
        const QvVector eye{0, 0, 30.0f}, target{0, 0, 0};
        camera->SetPosition(&eye);
        camera->SetTarget(&target);
        const QvVector part{3.0f, 0, 0};
        ASSERT_EQ(camera->ProjectPoint(&part, &m_aimX, &m_aimY, screen), 1);
    }
    void TearDown() override {
        m_shapes.reset();
        m_cameras.reset();
        CHitMgr::Destroy();
        DamageTest::TearDown();
    }
    void PlaceShapes() { m_shapes->Place(); }
    // One frame with the gun at (x, y) (the rival's part 1 unless given).
    void Frame(bool press, bool onRival = true) {
        PlayerSync::Exchange();
        InputFrame gun{};
        gun.x = static_cast<int16_t>(onRival ? m_aimX : 20.0f);
        gun.y = static_cast<int16_t>(onRival ? m_aimY : 20.0f);
        gun.onScreen = 1;
        gun.triggerPressed = gun.triggerHeld = press ? 1 : 0;
        PlayerSync::WriteInput(&gun, 0);
        m_system->RunPrepare();
        m_system->RunMain();
        PlaceShapes();
        m_system->RunFinish();
    }

    std::unique_ptr<PlayerCameraScope> m_cameras;
    ShooterZp* m_shooter = nullptr;
    DamageZp* m_rival = nullptr;
    std::unique_ptr<RivalShapes> m_shapes;
    float m_aimX = 0, m_aimY = 0;
};

TEST_F(ShotFlow, ShotsEmptyTheRivalAndRequest56Reloads) {
    SetLife(1, 25);
    for (int i = 0; i < 4; ++i) Frame(false);  // on screen: exposed
    ASSERT_EQ(m_shooter->GetExposure(), 1);
    const int32_t full = m_shooter->GetBullets();
    ASSERT_GE(full, 5);

    Frame(true, false);  // a miss: a bullet, no count
    EXPECT_EQ(m_shooter->GetBullets(), full - 1);
    EXPECT_EQ(m_shooter->GetShotCount(), 0);

    for (int shot = 0; shot < 3; ++shot) {
        Frame(true);
        Frame(false);
    }
    EXPECT_EQ(m_shooter->GetShotCount(), 3);
    EXPECT_EQ(m_shooter->GetShotHits(), 3);
    EXPECT_FLOAT_EQ(m_shooter->GetHitRatio(), 1.0f);
    EXPECT_EQ(LifeBullet::GetSentLife(1), 0);
    EXPECT_EQ(m_rival->GetActionState(), LoseNormal);
    EXPECT_EQ(m_rival->GetLosePending(), 0);

    m_shooter->SetBullets(0);
    m_shooter->RequestDefault(56);
    int frames = 0;
    while (m_shooter->GetBullets() == 0 && frames < 200) {
        Frame(false);
        ++frames;
    }
    EXPECT_EQ(m_shooter->GetBullets(), m_shooter->GetMagazineSize());
    EXPECT_GE(frames, 10);  // after the reload motion
    EXPECT_TRUE(m_shooter->IsReloading()) << "refilled at the end of ReloadStart";
}

}  // namespace
